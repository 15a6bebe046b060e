#pragma once

#include <QString>

#include <vector>

class TDataSet;

// What a project charges, line by line, as the receipts and the billing documents print
// it: the base rate less a discount taxed with it, the taxable line items, the sales tax,
// then the other line items. A discount on an untaxed project is not among the lines: it
// comes off after them (a credit on the receipt, a line of its own on the invoice).

struct TProjectLineItem
{
    QString key;
    double rate = 0;
    bool taxed = false;
};

struct TChargeLine
{
    QString description;
    double amount = 0;
    bool lineItem = false; // the documents keep more lines free before an item
};

struct TProjectCharges
{
    std::vector<TChargeLine> lines; // the taxed discount, taxable items, tax, other items
    double taxable = 0; // base rate, the taxed discount and the taxable line items
    double nonTaxable = 0;
    double tax = 0;
    double untaxedDiscount = 0; // positive; 0 on a taxed project
    QString discountText; // " Base Rate Discount @ $5.00" or " Base Rate Discount @ 10%"

    double charges() const; // taxable + non-taxable + tax
};

// The charges of the project row (its base rate, discount and type, sales tax) with its
// line items, in whole cents.
TProjectCharges WorkOutProjectCharges(const TDataSet &project, const std::vector<TProjectLineItem> &items);

// The line items of the open dataset (LINE_ITEM_KEY, PROJECT_LINE_ITEM_RATE,
// PROJECT_LINE_ITEM_OPTION_TAX), from its first row; option "1" is taxed.
std::vector<TProjectLineItem> ReadProjectLineItems(TDataSet &lineItems);
