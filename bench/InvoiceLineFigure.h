#pragma once

// Posting one line on an invoice of 50 lines on the acquire screen (the line, the total
// re-posted in the same unit of work, the lines read again), divided by the same writes
// done bare in one transaction: an INSERT of the line, a SELECT of the line sum and an
// UPDATE of the invoice total. Medians of several runs on the shop's open database.
double InvoiceLinePostRatio();
