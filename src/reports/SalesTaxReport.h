#pragma once

#include "reports/ReportModule.h"

// The Sales Tax report (code 8116): for each project selected on the Sales Tax screen its
// last payment date, tax, taxable, non-taxable and billed amounts, and the four totals.
TReportRoutines SalesTaxReport();

// One project's sales tax, every step cut to cents.
struct TSalesTaxAmounts
{
    double tax = 0;
    double taxable = 0;
    double nonTaxable = 0;
    double billed = 0;
};
// A taxed line item's rate and whether its tax option is on.
struct TSalesTaxLine
{
    double rate = 0;
    bool taxed = false;
};
// discountIsAmount: the project's discount type is the currency character, so the
// discount is an amount rather than a percent of the base rate.
TSalesTaxAmounts ComputeSalesTax(
    double baseRate, double salesTaxRate, double discount, bool discountIsAmount, const QList<TSalesTaxLine> &lines);
