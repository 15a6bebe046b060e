#pragma once

#include "reports/ReportModule.h"

#include <QString>

// PLDReportModuleInvoiceBilling (report code 8115) and PLDReportModuleDepositRequest
// (8117): one invoice or deposit request per customer of the projects selected on their
// report screens, customers in key order, each on a page of its own. Every printed
// project is written to the run's billing table (reports/BillingTable.h).
TReportRoutines InvoiceBillingReport();
TReportRoutines DepositRequestReport();

// The billing table the last run made, handed to the one who decides its fate (the
// Print button); empty when no run made one since.
QString TakeBillingTableName();

// Limits the next runs to the projects of one customer (0: every selected customer),
// for the PDF written per customer.
void SetBillingCustomer(int customerKey);
