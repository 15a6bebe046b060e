/*
 * Cleans each text value of a row for the target database and records every change made.
 * FitRowToColumns walks columns and values in step, fitText strips refused characters and, on
 * PostgreSQL, cuts to the column width, and rowName identifies the row for the trace line and the
 * optional changes list.
 */
#include "data/ValueFit.h"

#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"

namespace {

// "CUSTOMER_KEY 12", or the identity columns' values side by side.
QString rowName(const TableDef &table, const QList<const ColumnDef *> &columns, const QVariantList &values)
{
    QStringList parts;
    for (int i = 0; i < columns.size(); ++i) {
        if (table.isIdentityColumn(columns.at(i)->name))
            parts << columns.at(i)->name + QLatin1Char(' ') + values.at(i).toString();
    }
    return parts.join(QStringLiteral(", "));
}

// What was done to make the text fit; empty when it fitted.
QString fitText(const ColumnDef &column, QString &text, Dialect target)
{
    // The number of removed characters comes from the drop in length, so broken surrogates count
    // too. The cut applies only on PostgreSQL with a positive width and keeps whole graphemes, so
    // the result may end below the width.
    QStringList done;
    const QString clean = TextForDatabase(text);
    if (clean != text)
        done << QStringLiteral("%1 control character(s) removed").arg(text.size() - clean.size());
    text = clean;
    if (target == Dialect::PostgreSQL && column.width > 0 && text.size() > column.width) {
        done << QStringLiteral("cut from %1 to %2 characters").arg(text.size()).arg(column.width);
        text = LeftWholeChars(text, column.width);
    }
    return done.join(QStringLiteral(", "));
}

} // namespace

void FitRowToColumns(const TableDef &table, const QList<const ColumnDef *> &columns, QVariantList &values,
    Dialect target, QStringList *changes)
{
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const ColumnDef &column = *columns.at(i);
        if (!column.isText() || values.at(i).isNull())
            continue;
        QString text = values.at(i).toString();
        const QString done = fitText(column, text, target);
        if (done.isEmpty())
            continue;
        // The fitted text is stored before rowName runs, so a fitted identity column is named by
        // its new value.
        values[i] = text;
        const QString change
            = QStringLiteral("%1 %2: %3 %4").arg(table.name, rowName(table, columns, values), column.name, done);
        AddLine(QStringLiteral("Value changed to fit the database: ") + change);
        if (changes)
            changes->append(change);
    }
}
