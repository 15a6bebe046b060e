/*
 * Copies the detail rows of a template species into the plain tables under a new species key.
 * AddTemplateInformation runs copyTable once per table of TemplateDetailTables, in that list's
 * order, all inside one RunUnitOfWork call. copyTable reads the matching rows of NAME_TEMPLATE and
 * inserts each into NAME through one prepared, positional INSERT. Any failed prepare or exec
 * throws EDatabaseError through raise, which ends the copy inside the unit of work.
 */
#include "data/TemplateCopy.h"

#include "data/DatabaseError.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString SpeciesKey = QStringLiteral("SPECIES_KEY");

void raise(const QSqlQuery &query, const QSqlDatabase &db, const QString &context)
{
    throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), context);
}

// For three columns A, B, C this gives "INSERT INTO T (A, B, C) VALUES (?, ?, ?)"; copyTable binds
// the placeholders by position.
QString insertStatement(const TableDef &table)
{
    const QStringList columns = table.columnNames();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table.name, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The writer is prepared once and executed per row. Template column i feeds plain column i. A
// template key with no rows inserts nothing.
void copyTable(QSqlDatabase &db, const TableDef &plain, const QString &templateKey, const QString &newKey)
{
    QSqlQuery reader(db);
    // Only the table name is spliced into the text; the key is bound as a value.
    const QString select = QStringLiteral("SELECT * FROM %1_TEMPLATE WHERE SPECIES_KEY = ?").arg(plain.name);
    if (!reader.prepare(select))
        raise(reader, db, select);
    reader.addBindValue(templateKey);
    if (!reader.exec())
        raise(reader, db, select);

    QSqlQuery writer(db);
    const QString insert = insertStatement(plain);
    if (!writer.prepare(insert))
        raise(writer, db, insert);
    while (reader.next()) {
        const int readerColumns = reader.record().count();
        for (int position = 0; position < plain.columns.size(); ++position) {
            const bool isSpeciesKey = plain.columns.at(position).name.compare(SpeciesKey, Qt::CaseInsensitive) == 0;
            // Where the template row has fewer columns than the plain table, the remaining plain
            // columns get a null value.
            QVariant value = position < readerColumns ? reader.value(position) : QVariant();
            writer.bindValue(position, isSpeciesKey ? QVariant(newKey) : value);
        }
        if (!writer.exec())
            raise(writer, db, plain.name);
    }
}

} // namespace

// Built once on first call and shared by every caller.
const QStringList &TemplateDetailTables()
{
    static const QStringList tables = {QStringLiteral("CONTROL_POSE"), QStringLiteral("CONTROL_ACTION"),
        QStringLiteral("CONTROL_MATERIAL"), QStringLiteral("CONTROL_MEASURE")};
    return tables;
}

void AddTemplateInformation(QSqlDatabase db, const QString &templateSpeciesKey, const QString &newSpeciesKey)
{
    PLD_TRACE("TDataModule_PLD.AddTemplateInformation");
    RunUnitOfWork(db, [&] {
        for (const QString &table : TemplateDetailTables())
            copyTable(db, *FindTable(table), templateSpeciesKey, newSpeciesKey);
    });
}
