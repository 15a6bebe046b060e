/*
 * Backs a TDataSet with one fixed-width text table held wholly in memory. OpenCursor loads the
 * layout and every row, and FetchRow hands them out in file order. Each insert, update or delete
 * edits a copy of the row list and writes the whole data file through writeFile, which then makes
 * that copy the cached rows. SetFolder, SetTableName and CreateTable close the dataset first, so
 * the cached layout and rows never belong to an older location. EPelidor from the text-table layer
 * is passed on through Fail.
 */
#include "data/TextTableDataSet.h"

#include "data/ValueRoutines.h"
#include "trace/Exceptions.h"

#include <QDir>

namespace {

// CHAR, and any other type value, falls through to Text.
TFieldKind KindOfTextField(TextTableField::Type type)
{
    switch (type) {
    case TextTableField::LongInt:
        return TFieldKind::Integer;
    case TextTableField::Float:
        return TFieldKind::Number;
    case TextTableField::Char:
        break;
    }
    return TFieldKind::Text;
}

QVariantList RowOf(const std::vector<QVariant> &values)
{
    return QVariantList(values.begin(), values.end());
}

} // namespace

TTextTableDataSet::TTextTableDataSet(const QString &name, QObject *parent) : TDataSet(name, parent) { }

void TTextTableDataSet::SetFolder(const QString &folder)
{
    Close();
    m_folder = folder;
}

void TTextTableDataSet::SetTableName(const QString &tableName)
{
    Close();
    m_tableName = tableName;
}

QString TTextTableDataSet::SchemaPath() const
{
    return QDir(m_folder).filePath(TextTableSchema::schFileName(m_tableName));
}

QString TTextTableDataSet::DataPath() const
{
    return QDir(m_folder).filePath(TextTableSchema::txtFileName(m_tableName));
}

// The copy is renamed after TableName, so the .SCH title matches the files' names.
void TTextTableDataSet::CreateTable(const TextTableSchema &schema)
{
    Close();
    TextTableSchema named = schema;
    named.name = m_tableName;
    try {
        named.save(SchemaPath());
        named.writeRows(DataPath(), {});
    } catch (const EPelidor &e) {
        Fail(e.message());
    }
}

// A missing table name fails before any file is touched. On a read error the row cache is emptied,
// so no rows of an earlier open remain to be fetched.
std::vector<TDataSet::TFieldDef> TTextTableDataSet::OpenCursor()
{
    if (m_tableName.isEmpty())
        Fail(QStringLiteral("No table name given."));
    try {
        m_schema = TextTableSchema::load(SchemaPath());
        m_fileRows = m_schema.readRows(DataPath());
    } catch (const EPelidor &e) {
        m_fileRows.clear();
        Fail(e.message());
    }
    m_nextFetch = 0;
    return fieldDefs();
}

std::vector<TDataSet::TFieldDef> TTextTableDataSet::fieldDefs() const
{
    std::vector<TFieldDef> defs;
    for (const TextTableField &field : m_schema.fields) {
        const TFieldKind kind = KindOfTextField(field.type);
        // A two-decimal number of a working table is an amount (the payment spread's).
        const bool money = field.type == TextTableField::Float && field.decimals == 2;
        // Only text fields carry a size, the CHAR width; numeric fields give 0.
        defs.push_back({field.name, kind, kind == TFieldKind::Text ? field.width : 0, money});
    }
    return defs;
}

bool TTextTableDataSet::FetchRow(Values &values)
{
    // Returns false once every cached row has been handed out.
    if (m_nextFetch >= m_fileRows.size())
        return false;
    const QVariantList &row = m_fileRows.at(m_nextFetch++);
    values.assign(row.begin(), row.end());
    return true;
}

// The dataset's rows are all fetched and lie in file order, so the row being written is
// the current one.
void TTextTableDataSet::WriteInsert(const Values &values)
{
    // The base call runs first, so if it throws, the file is not written.
    TDataSet::WriteInsert(values);
    QList<QVariantList> rows = m_fileRows;
    // With the current row at 3, the new row takes index 3 and the old row 3 moves to 4.
    rows.insert(currentRow(), RowOf(values));
    writeFile(rows);
}

void TTextTableDataSet::WriteUpdate(const Values &original, const Values &values)
{
    TDataSet::WriteUpdate(original, values);
    QList<QVariantList> rows = m_fileRows;
    rows[storedRow()] = RowOf(values);
    writeFile(rows);
}

void TTextTableDataSet::WriteDelete(const Values &original)
{
    TDataSet::WriteDelete(original);
    QList<QVariantList> rows = m_fileRows;
    rows.removeAt(storedRow());
    writeFile(rows);
}

QVariant TTextTableDataSet::EnteredValue(const TField &field, const QVariant &value) const
{
    // Numbers and nulls pass unchanged; only non-null text goes through OneLineText.
    if (field.Kind() != TFieldKind::Text || value.isNull())
        return value;
    return OneLineText(value.toString());
}

// Fails when the current row lies outside the cached rows, before any index is used.
int TTextTableDataSet::storedRow() const
{
    const int row = currentRow();
    if (row < 0 || row >= m_fileRows.size())
        Fail(QStringLiteral("The current row is not in \"%1\".").arg(DataPath()));
    return row;
}

// rows is a separate list, so m_fileRows keeps the old file's rows while writeRows runs and takes
// the new ones only after it returns.
void TTextTableDataSet::writeFile(const QList<QVariantList> &rows)
{
    try {
        m_schema.writeRows(DataPath(), rows);
    } catch (const EPelidor &e) {
        Fail(e.message());
    }
    m_fileRows = rows;
}
