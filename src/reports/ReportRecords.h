#pragma once

#include "data/SqlDataSet.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class TForm_ReportSelection;

// What a print unit reads for the rows chosen on its report screen.

// Calls `printRow` once per row selected on the screen's grid, in the order of its
// selected-row list, with the candidate dataset standing on that row (`index` from 0).
// The grid does not follow while the rows are walked; it is back on its row afterwards.
void ForEachSelectedRow(
    TForm_ReportSelection &screen, const std::function<void(TSqlDataSet &row, int index)> &printRow);

// The records a print unit reads again for each selected row, through the data module's
// datasets, each with its fixed statement and bound values. A dataset opened again first
// closes the datasets the run opened that follow it as details, so moving the customer
// does not re-read the old project's lists on the way. Close (after-print) closes every
// dataset the run opened.
class TReportRecords
{
public:
    TReportRecords() = default;
    TReportRecords(const TReportRecords &) = delete;
    TReportRecords &operator=(const TReportRecords &) = delete;

    // wwQuery_CUSTOMER: every customer column of that customer.
    void OpenCustomer(const QVariant &customerKey);
    // wwQuery_CUSTOMER_USER: the open customer's user fields by identifier.
    void OpenCustomerUserFields();
    // wwQuery_PROJECT: every project column of that customer's project.
    void OpenProject(const QVariant &customerKey, const QVariant &projectKey);
    // The open project's lists: materials, measures, line items, user fields by identifier.
    void OpenProjectMaterials();
    void OpenProjectMeasures();
    void OpenProjectLineItems();
    void OpenProjectUserFields();
    // wwQuery_PROJECT_PAYMENT: the project's payments from the first day to the end of
    // the last, by date and time.
    void OpenPaymentsBetween(
        const QVariant &customerKey, const QVariant &projectKey, const QDate &from, const QDate &to);
    // wwQuery_PROJECT_PAYMENT: all of the project's payments, by date and time.
    void OpenPayments(const QVariant &customerKey, const QVariant &projectKey);
    // wwQuery_PROJECT_COMMISSION: one commission line of a project; wwQuery_COMMISSION:
    // the commission agent.
    void OpenProjectCommission(const QVariant &customerKey, const QVariant &projectKey, const QVariant &agentKey);
    void OpenCommissionAgent(const QVariant &agentKey);
    // wwQuery_INVOICE: one purchase invoice of a vendor; wwQuery_INVOICE_PART: one of its lines.
    void OpenInvoice(const QVariant &vendorKey, const QVariant &invoiceKey);
    void OpenInvoiceLine(const QVariant &vendorKey, const QVariant &invoiceKey, const QVariant &partKey);
    // wwQuery_VENDOR, its user fields by identifier, and one of its supply rows.
    void OpenVendor(const QVariant &vendorKey);
    void OpenVendorUserFields();
    void OpenSupply(const QVariant &vendorKey, const QVariant &partKey);
    // wwQuery_CONTROL_POSE: the price of a species and pose; wwQuery_CONTROL_MEASURE:
    // its measures in list order.
    void OpenPosePrice(const QVariant &speciesKey, const QVariant &poseKey);
    void OpenPoseMeasures(const QVariant &speciesKey, const QVariant &poseKey);

    void Close();

private:
    void open(TSqlDataSet &dataSet, const QString &sql, const QVariantMap &params = {});
    void closeDetailsOf(const TSqlDataSet &master);

    // In the order first opened; a run cut off by an error leaves them here until the next
    // Close, by which time the data module may have gone.
    QList<QPointer<TSqlDataSet>> m_opened;
};

// The text of a column of the customer or of the project the print unit has open; empty
// when there is none (a record deleted since the screen listed it).
QString CustomerRecordText(const char *column);
QString ProjectRecordText(const char *column);

// The value of the user field (identifier, value columns of the open dataset, in its
// order) whose upper-cased identifier contains `word`, skipping `skip` earlier matches;
// empty when there is none.
QString UserFieldContaining(
    TSqlDataSet &userFields, const QString &idColumn, const QString &valueColumn, const QString &word, int skip = 0);
