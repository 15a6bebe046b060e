// What the data module shows on a screen: the mode in the status bar, the navigator's
// buttons by mode and row count, the grid focus, and the row count behind a dataset.
#include "data/DataModule.h"

#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <utility>

namespace {

using Module = TDataModule_PLD;

// The condition a count of the table's rows takes: each column equal to the same column
// of the current row of a dataset of the module.
struct CountCondition
{
    // The tables that share this condition. They are matched against a catalogue entry's reads,
    // ignoring case.
    QStringList tables;
    // Each pair names a column and the module query whose current row supplies its value. The same
    // name serves as the SQL column and as the bound parameter.
    QList<std::pair<QString, TSqlDataSet * Module::*>> keys;
};

// The static is built on first call. The local strings are only used then, to fill it. Example:
// INVOICE_PART is counted by VENDOR_KEY from wwQuery_VENDOR and INVOICE_KEY from wwQuery_INVOICE.
const QList<CountCondition> &countConditions()
{
    const QString customer = QStringLiteral("CUSTOMER_KEY");
    const QString project = QStringLiteral("PROJECT_KEY");
    const QString species = QStringLiteral("SPECIES_KEY");
    const QString pose = QStringLiteral("POSE_KEY");
    const QString vendor = QStringLiteral("VENDOR_KEY");
    const QString invoice = QStringLiteral("INVOICE_KEY");
    static const QList<CountCondition> conditions = {
        {{QStringLiteral("PROJECT")}, {{customer, &Module::wwQuery_CUSTOMER}}},
        {{QStringLiteral("PROJECT_COMMISSION"), QStringLiteral("PROJECT_MEASURE"), QStringLiteral("PROJECT_MATERIAL"),
             QStringLiteral("PROJECT_LINE_ITEM"), QStringLiteral("PROJECT_PAYMENT"),
             QStringLiteral("PROJECT_RETAINED")},
            {{project, &Module::wwQuery_PROJECT}}},
        {{QStringLiteral("CONTROL_SPECIES"), QStringLiteral("CONTROL_POSE")},
            {{species, &Module::wwQuery_CONTROL_SPECIES}}},
        {{QStringLiteral("CONTROL_ACTION"), QStringLiteral("CONTROL_MEASURE"), QStringLiteral("CONTROL_MATERIAL")},
            {{species, &Module::wwQuery_CONTROL_SPECIES}, {pose, &Module::wwQuery_CONTROL_POSE}}},
        {{QStringLiteral("SUPPLIES"), QStringLiteral("INVOICE")}, {{vendor, &Module::wwQuery_VENDOR}}},
        {{QStringLiteral("INVOICE_PART")}, {{vendor, &Module::wwQuery_VENDOR}, {invoice, &Module::wwQuery_INVOICE}}},
    };
    return conditions;
}

// Returns the first condition listing the table. Null means the table is counted without a WHERE
// clause.
const CountCondition *countConditionOf(const QString &table)
{
    for (const CountCondition &condition : countConditions()) {
        if (condition.tables.contains(table, Qt::CaseInsensitive))
            return &condition;
    }
    return nullptr;
}

// Gives NULL when there is no dataset, the dataset is closed, or it has no such column.
QVariant currentValue(const TDataSet *dataSet, const QString &column)
{
    if (!dataSet || !dataSet->Active())
        return QVariant();
    const TField *field = dataSet->FindField(column);
    return field ? field->Value() : QVariant();
}

void traceCount(int count)
{
    AddLine(QStringLiteral("Evaluated Record Count  = ") + QString::number(count));
}

} // namespace

// Table names come from the catalogue, values are bound.
QString TDataModule_PLD::recordCountSql(const TCatalogueDataSet &entry, QVariantMap &params) const
{
    // The table to count is the template table when the table's screen is in template mode. The
    // condition, however, is looked up by entry.reads. Example: CONTROL_POSE in mode 1 gives
    // "SELECT COUNT (*) FROM CONTROL_POSE_TEMPLATE WHERE SPECIES_KEY = :SPECIES_KEY ", with
    // SPECIES_KEY taken from wwQuery_CONTROL_SPECIES's current row.
    QString sql = QStringLiteral("SELECT COUNT (*) FROM %1 ")
                      .arg(ControlTableForMode(entry.reads, TemplateModeOfTable(entry.reads)));
    const CountCondition *condition = countConditionOf(entry.reads);
    if (!condition)
        return sql;
    QStringList terms;
    for (const auto &[column, source] : condition->keys) {
        terms << QStringLiteral("%1 = :%1").arg(column);
        params.insert(column, currentValue(this->*source, column));
    }
    return sql + QStringLiteral("WHERE ") + terms.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
}

// A text table or a utility query has no table to count: its own rows are counted.
int TDataModule_PLD::CommonEmptyEvaluation(TDataSet &dataSet)
{
    PLD_TRACE("TDataModule_PLD.CommonEmptyEvaluation");
    const TCatalogueDataSet *entry = CatalogueEntry(dataSet);
    // Datasets without a catalogue entry, and text tables, are counted from their own loaded rows.
    // A closed dataset counts 0.
    if (!entry || !qobject_cast<TSqlDataSet *>(entry->dataSet)) {
        const int count = dataSet.Active() ? dataSet.RecordCount() : 0;
        traceCount(count);
        return count;
    }
    QVariantMap params;
    const QString sql = recordCountSql(*entry, params);
    // A single counting query is shared, reopened with new SQL on each call and closed at the end.
    TSqlDataSet &counter = *wwQuery_CreatedDynamicEvaluateRecordCount;
    int count = 0;
    // Any std::exception from opening or reading is traced and swallowed, so a failed count
    // returns 0.
    try {
        if (wwQueryOpen(counter, sql, params)) {
            count = int(counter.Fields(0)->AsInteger());
            traceCount(count);
        }
    } catch (const std::exception &e) {
        AddLine(QStringLiteral("*** ERROR *** ") + exceptionMessage(e));
    }
    counter.Close();
    return count;
}

void TDataModule_PLD::CommonSetStatusMessage(IStatusCaption *status, TDataSetState state)
{
    PLD_TRACE("TDataModule_PLD.CommonSetStatusMessage");
    // A null status is ignored. In dsInactive the caption is left as it was.
    if (!status)
        return;
    switch (state) {
    case dsBrowse:
        status->SetCaption(QStringLiteral("Database BROWSE mode"));
        break;
    case dsEdit:
        status->SetCaption(QStringLiteral("Database EDIT mode"));
        break;
    case dsInsert:
        status->SetCaption(QStringLiteral("Database INSERT mode"));
        break;
    case dsInactive:
        break;
    }
}

void TDataModule_PLD::CommonSetNavigatorButtons(INavigator *navigator, TDataSetState state)
{
    PLD_TRACE("TDataModule_PLD.CommonSetNavigatorButtons");
    if (!navigator)
        return;
    // While editing or inserting, only Post and Cancel show. In browse, Edit and Delete also show
    // only when CommonEmptyEvaluation finds rows, which for a catalogue SQL dataset runs a COUNT
    // query on every call. Any other state leaves the buttons unchanged.
    if (state == dsEdit || state == dsInsert) {
        navigator->SetVisibleButtons(nbPost | nbCancel);
    } else if (state == dsBrowse) {
        const TDataSource *source = navigator->NavigatorDataSource();
        TDataSet *dataSet = source ? source->DataSet() : nullptr;
        const bool rows = dataSet && CommonEmptyEvaluation(*dataSet) > 0;
        navigator->SetVisibleButtons(rows ? TButtonSet(nbInsert | nbDelete | nbEdit) : TButtonSet(nbInsert));
    }
}

void TDataModule_PLD::CommonGridFocusSet(IGridFocus *grid, TDataSetState state)
{
    PLD_TRACE("TDataModule_PLD.CommonGridFocusSet");
    if (!grid)
        return;
    // Insert passes 0 and edit passes -1 to AlterGridFocus. Browse and inactive leave the focus
    // alone.
    if (state == dsInsert)
        grid->AlterGridFocus(0);
    else if (state == dsEdit)
        grid->AlterGridFocus(-1);
}
