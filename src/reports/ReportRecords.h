#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

class TForm_ReportSelection;

// What a print unit reads for the rows chosen on its report screen.

// The named columns of each chosen row, in the order the rows were chosen (the screen's
// candidate dataset is put on each row in turn).
QList<QVariantMap> SelectedRowKeys(TForm_ReportSelection &screen, const QStringList &columns);

// Re-read one customer, or one project of a customer, into the data module's record
// datasets (wwQuery_CUSTOMER, wwQuery_PROJECT). A row that no longer exists leaves the
// dataset empty, and its fields print empty.
void OpenReportCustomer(const QVariant &customerKey);
void OpenReportProject(const QVariant &customerKey, const QVariant &projectKey);
// Closes what the two above opened, the project first.
void CloseReportRecords();
