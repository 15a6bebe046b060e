#pragma once

#include "data/TextTable.h"

#include <QDateTime>
#include <QString>

class TTextTableDataSet;

// The billing table of an invoice or deposit-request run: a text table in the data
// folder named after the run ("INVBIL-20261217-183005"), one record per printed project.
// A run that printed stamps every project of its table and keeps the table (a customer
// list for labels and envelopes); any other run deletes it.

inline const QString InvoiceBillingPrefix = QStringLiteral("INVBIL");
inline const QString DepositRequestPrefix = QStringLiteral("DEPREQ");

// The prefix, "-", the date as yyyyMMdd, "-", the time as HHmmss.
QString GenerateStampedName(const QString &prefix, const QDateTime &start);
// The identifier of the stamps of a run: the table name without its hyphens.
QString StampIdentifier(const QString &tableName);

// The layout: customer key, first and last name, project key, the amount (named
// amountField) and the run's date-time text.
TextTableSchema BillingTableSchema(const QString &tableName, const QString &amountField);
// Writes the layout and an empty data file into the data folder and opens the table.
void GenerateASCIIDB(TTextTableDataSet &table, const QString &tableName, const QString &amountField);

struct TBillingRecord
{
    int customerKey = 0;
    QString firstName;
    QString lastName;
    int projectKey = 0;
    double amount = 0;
    QString dateTimeStamp;
};
// Appends one record to the open billing table.
void WriteASCIITable(TTextTableDataSet &table, const TBillingRecord &record);

// The stamp a record leaves in its project's user fields: "Invoiced $<amount> on <date>";
// for a deposit-request table "<value>% Deposit Request on <date>", or for a deposit
// request of a fixed amount "$<amount> Deposit Request on <date>". The date is the first
// ten characters of the record's date-time text.
QString BillingStampValue(
    const QString &tableName, double amount, const QString &dateTimeStamp, bool depositIsAmount = false);

// Stamps every project of the table and, for a deposit request, clears its deposit
// request, all in one unit of work; a stamp the project already has is not added again.
// On a failure nothing is written, the table stays, and the user is told and may try
// again; false when the projects were left unstamped.
bool UpdateProjectFromTable(const QString &tableName);
// Deletes the table's two files from the data folder.
void DeleteTablesThatWereNotPrinted(const QString &tableName);

// The end of a billing run (the report screen's Print button): a run that went whole to
// the printer (ReportOutputState 1 or 2) stamps its projects, any other deletes its table.
// An empty name (the set-up window was cancelled before a table was made) does nothing.
void FinishBillingRun(const QString &tableName, int outputState);
