/*
 * Dresses one named field of an open dataset for display. Each public routine looks the field up
 * with FieldByName and sets one presentation property on it, inside a trace scope named after the
 * routine. The query and table variants share the three helpers and differ only in the trace name
 * they pass, so the same setter runs for both kinds of dataset. The numeric format routines build
 * their format text with NumericDisplayFormat.
 */
#include "data/FieldPresentation.h"

#include "data/DataSet.h"
#include "trace/DebugModule.h"

namespace {

void setLabel(const QString &traceName, TDataSet &dataSet, const QString &column, const QString &label)
{
    // The scope object lives until the helper returns, so both the field lookup and the setter run
    // inside the named trace.
    const TraceScope trace(traceName);
    dataSet.FieldByName(column).SetDisplayLabel(label);
}

void setWidth(const QString &traceName, TDataSet &dataSet, const QString &column, int width)
{
    const TraceScope trace(traceName);
    dataSet.FieldByName(column).SetDisplayWidth(width);
}

void setNumericFormat(const QString &traceName, TDataSet &dataSet, const QString &column, int decimals)
{
    const TraceScope trace(traceName);
    dataSet.FieldByName(column).SetDisplayFormat(NumericDisplayFormat(decimals));
}

} // namespace

QString NumericDisplayFormat(int decimals)
{
    // Zero or a negative count gives "0" with no point; for 3 decimals the result is "0." followed
    // by three '0' characters, that is "0.000".
    if (decimals <= 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

void wwQueryDisplayName(TDataSet &query, const QString &column, const QString &label)
{
    setLabel(QStringLiteral("TDataModule_PLD.wwQueryDisplayName"), query, column, label);
}

void wwQueryDisplayWidth(TDataSet &query, const QString &column, int width)
{
    setWidth(QStringLiteral("TDataModule_PLD.wwQueryDisplayWidth"), query, column, width);
}

void wwQueryDisplayNumericFormat(TDataSet &query, const QString &column, int decimals)
{
    setNumericFormat(QStringLiteral("TDataModule_PLD.wwQueryDisplayNumericFormat"), query, column, decimals);
}

void wwQuerySetNumericLimits(TDataSet &query, const QString &column, double minimum, double maximum)
{
    // The field is looked up once and both bounds are set on it.
    PLD_TRACE("TDataModule_PLD.wwQuerySetNumericLimits");
    TField &field = query.FieldByName(column);
    // Both setters only store the number, so a minimum above the maximum is kept as given.
    field.SetMaxValue(maximum);
    field.SetMinValue(minimum);
}

void wwTableDisplayName(TDataSet &table, const QString &column, const QString &label)
{
    setLabel(QStringLiteral("TDataModule_PLD.wwTableDisplayName"), table, column, label);
}

void wwTableDisplayWidth(TDataSet &table, const QString &column, int width)
{
    setWidth(QStringLiteral("TDataModule_PLD.wwTableDisplayWidth"), table, column, width);
}

void wwTableDisplayNumericFormat(TDataSet &table, const QString &column, int decimals)
{
    setNumericFormat(QStringLiteral("TDataModule_PLD.wwTableDisplayNumericFormat"), table, column, decimals);
}
