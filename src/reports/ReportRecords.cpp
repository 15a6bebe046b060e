#include "reports/ReportRecords.h"

#include "data/DataModule.h"
#include "platform/DataGrid.h"
#include "reports/ReportSelection.h"

QList<QVariantMap> SelectedRowKeys(TForm_ReportSelection &screen, const QStringList &columns)
{
    TDataSet &candidates = screen.CandidateDataSet();
    QList<QVariantMap> rows;
    for (const TBookmark &bookmark : screen.wwDBGrid1->SelectedBookmarks()) {
        if (!candidates.BookmarkValid(bookmark))
            continue;
        candidates.GotoBookmark(bookmark);
        QVariantMap row;
        for (const QString &column : columns)
            row.insert(column, candidates.FieldByName(column).Value());
        rows << row;
    }
    return rows;
}

void OpenReportCustomer(const QVariant &customerKey)
{
    // The project follows its customer as a detail: closed first, it is not re-read for
    // the new customer with the keys of the last row.
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_PROJECT);
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER,
        QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), customerKey}});
}

void OpenReportProject(const QVariant &customerKey, const QVariant &projectKey)
{
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY"),
        {{QStringLiteral("CUSTOMER_KEY"), customerKey}, {QStringLiteral("PROJECT_KEY"), projectKey}});
}

void CloseReportRecords()
{
    if (!DataModule_PLD)
        return;
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_PROJECT);
    DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CUSTOMER);
}
