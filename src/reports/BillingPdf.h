#pragma once

class TForm_ReportSelection;

// "Save as PDF per customer" of the invoice and deposit-request screens: the selected
// projects' document once per customer, each written as a PDF named after the customer
// and the run into a folder the user picks, ready to go out by e-mail. Written files are
// not a printed run: no billing table is kept and no project is stamped.
void SaveBillingPdfPerCustomer(TForm_ReportSelection &screen);
