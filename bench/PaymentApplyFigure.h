#pragma once

// Applying one payment spread over 20 projects through ProcessPayment, divided by the
// same payment rows, project updates and customer update run bare in one transaction;
// medians of several runs on a fresh SQLite database.
double PaymentApplyRatio();
