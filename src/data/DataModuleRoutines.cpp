// The data module's dataset routines: opening and closing, forced post, the close
// question, calculated fields, temporary queries.
#include "data/DataModule.h"

#include "data/Dialogs.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

namespace {

// Edit or insert means the current row has changes that are not yet posted.
bool pending(const TDataSet &dataSet)
{
    return dataSet.State() == dsEdit || dataSet.State() == dsInsert;
}

// "name<TAB>value" lines as parameter values, each value as text.
QVariantMap parameterLines(const QStringList &lines)
{
    QVariantMap params;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // Only the first tab splits the line. The name is trimmed, but the value keeps its spaces
        // and any later tabs: "CUSTOMER_KEY\t 42" gives key CUSTOMER_KEY with value " 42". Blank
        // lines are skipped, and a repeated name keeps its last value.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            throw EPelidor(QStringLiteral("Parameter line without a tab after the name: ") + line.left(40));
        params.insert(line.left(tab).trimmed(), line.mid(tab + 1));
    }
    return params;
}

// Maps the numeric field kind codes. Codes 6 and 7 both become Number, and only 7 also gets the
// money display format in AddCalcField. Any other code throws.
TFieldKind calcFieldKind(int fieldKind)
{
    switch (fieldKind) {
    case 1:
        return TFieldKind::Text;
    case 3:
        return TFieldKind::Integer;
    case 6:
    case 7:
        return TFieldKind::Number;
    case 11:
        return TFieldKind::DateTime;
    default:
        throw EPelidor(QStringLiteral("Unknown calculated field kind %1.").arg(fieldKind));
    }
}

const int MoneyFieldKind = 7;

} // namespace

bool TDataModule_PLD::wwQueryOpen(TSqlDataSet &query, const QString &sql, const QVariantMap &params)
{
    return openQuery(query, sql, params, QStringLiteral("TDataModule_PLD.wwQueryOpen --- "));
}

bool TDataModule_PLD::wwQueryParamOpen(TSqlDataSet &query, const QString &sql, const QStringList &paramLines)
{
    return openQuery(query, sql, parameterLines(paramLines), QStringLiteral("TDataModule_PLD.wwQueryParamOpen --- "));
}

// Values are bound by name; the traced text holds only the :NAME markers.
bool TDataModule_PLD::openQuery(
    TSqlDataSet &query, const QString &sql, const QVariantMap &params, const QString &traceName)
{
    // Close and ClearParamValues run first, so values left from an earlier open are never reused.
    // A parameter that the caller does not supply stays cleared.
    const TraceScope trace(traceName + query.Name());
    query.Close();
    query.ClearParamValues();
    AddLine(sql);
    query.SetSQL(sql);
    const QStringList known = query.ParamNames();
    for (auto param = params.begin(); param != params.end(); ++param) {
        // Names are matched against ParamNames in upper case, so the caller's casing is compared
        // upper-cased. An unknown name throws before Open, leaving the query closed with its new
        // SQL.
        if (!known.contains(param.key().toUpper()))
            throw EPelidor(QStringLiteral("%1: parameter '%2' not found.").arg(query.Name(), param.key()));
        query.SetParamValue(param.key(), param.value());
    }
    query.Open();
    // The result is whether the query ended up open, not whether it has rows.
    return query.Active();
}

// Pending edits are cancelled, not posted, before closing. A closed dataset is left untouched.
void TDataModule_PLD::wwQueryClose(TDataSet &dataSet)
{
    const TraceScope trace(QStringLiteral("TDataModule_PLD.wwQueryClose --- ") + dataSet.Name());
    if (!dataSet.Active())
        return;
    if (pending(dataSet))
        dataSet.Cancel();
    dataSet.Close();
}

bool TDataModule_PLD::wwTableOpen(TDataSet &table)
{
    PLD_TRACE("TDataModule_PLD.wwTableOpen");
    table.Open();
    return true;
}

bool TDataModule_PLD::wwTableClose(TDataSet &table)
{
    PLD_TRACE("TDataModule_PLD.wwTableClose");
    table.Close();
    return true;
}

// Posts only when a row is pending, so a call in browse state does nothing.
void TDataModule_PLD::wwQueryForce(TDataSet &query)
{
    PLD_TRACE("TDataModule_PLD.wwQueryForce");
    if (pending(query))
        query.Post();
}

// True when nothing would be lost: the query is closed or has no pending row. Otherwise the user's
// OK or Cancel decides.
bool TDataModule_PLD::wwQueryQuestion(TDataSet &query)
{
    PLD_TRACE("TDataModule_PLD.wwQueryQuestion");
    if (!query.Active() || !pending(query))
        return true;
    return ConfirmOkCancel(QStringLiteral("Are you sure you want to close without posting data entry?"));
}

// Data fields come with every open here, so only the calculated field itself is added.
TField &TDataModule_PLD::AddCalcField(TDataSet &dataSet, int fieldKind, const QString &fieldName)
{
    PLD_TRACE("TDataModule_PLD.AddCalcField");
    const TFieldKind kind = calcFieldKind(fieldKind);
    // The kind is checked first, so an unknown code throws even when the field already exists. An
    // existing field of that name is returned as it is, whatever its kind.
    if (TField *existing = dataSet.FindField(fieldName))
        return *existing;
    TField &field = dataSet.AddCalculatedField(fieldName, kind);
    field.SetDisplayLabel(fieldName);
    if (fieldKind == MoneyFieldKind)
        field.SetDisplayFormat(QStringLiteral("0.00"));
    return field;
}

QVariantList TDataModule_PLD::ReadFirstRow(const QString &sql, const QStringList &paramLines)
{
    PLD_TRACE("TDataModule_PLD.ReadFirstRow");
    const TDynamicQuery query(*this);
    QVariantList row;
    // Gives an empty list when the open fails or returns no rows. Otherwise it holds only the
    // first row's values, in field order.
    if (wwQueryParamOpen(*query, sql, paramLines) && !query->IsEmpty()) {
        for (int i = 0; i < query->FieldCount(); ++i)
            row << query->Fields(i)->Value();
    }
    return row;
}

// Sets every field, data and calculated alike, to the same visibility. It always returns true.
bool TDataModule_PLD::CommonFieldVisibleReset(TDataSet &dataSet, bool visible)
{
    PLD_TRACE("TDataModule_PLD.CommonFieldVisibleReset");
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i)->SetVisible(visible);
    return true;
}
