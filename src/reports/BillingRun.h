#pragma once

// Shared by the invoice and deposit-request print units: what differs between the two
// documents, and the state of one run.

#include "data/Money.h"
#include "reports/ReportRecords.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class ReportEngine;
class TForm_ReportSelection;

struct TBillingDocument
{
    QString unit; // "PLDReportModuleInvoiceBilling"
    QString routine; // "RPTInvoiceBilling"
    QString caption; // the report screen's title
    TForm_ReportSelection *const *screen = nullptr;
    QString prefix; // of the billing table
    QString amountField;
    double tableWidth = 7; // inches
    double descriptionWidth = 5;
    QString firstDateCaption; // "Invoice Date "
    QString storedKey; // of the closing text block and graphic
    bool deposit = false;
};

// Tab slots of the billing documents.
constexpr int BillingDetailSlot = 1, BillingHeadingSlot = 2, BillingSubtotalSlot = 3, BillingTotalSlot = 4;

struct TBillingRun
{
    QDateTime start;
    QString tableName;
    std::vector<std::pair<int, int>> pairs; // (customer, project), sorted
    size_t index = 0;
    std::optional<int> lastCustomer; // whose address block was printed last
    double left = 0; // the table's left edge
    TMoneySum balance; // of the current customer
    TMoneySum depositTotal;
    TReportRecords records;

    bool LastOfCustomer() const
    {
        return index + 1 >= pairs.size() || pairs.at(index + 1).first != pairs.at(index).first;
    }
};

// One line in the cells of a slot, each text as given. Then a new line.
void PrintBillingRow(ReportEngine &report, int slot, const QStringList &cells);
// An amount cell: "0.00" and a space.
QString AmountCell(double amount);

// The open project's lines (wwQuery_PROJECT with its line items and payments open), its
// subtotals and, after the customer's last project, the customer's totals and the closing
// text and graphic. Gives the amount its billing record holds.
double PrintInvoiceProject(ReportEngine &report, TBillingRun &run);
double DepositRequestDetail(ReportEngine &report, TBillingRun &run);
