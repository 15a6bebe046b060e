/*
 * Keeps, for each record kind, a fixed-width text table that mirrors one owner's user fields, and
 * writes the user's edits back to the value table. A per-kind layout supplies every table, column
 * and dataset name, and one TUserFieldTable per kind lives for the whole program. GenerateTextData
 * builds the data file and its roll-back copy from the stored values and the definitions, and
 * records in m_read, per data folder, the owner keys and values it read. WriteFromTextData
 * requires that record to be complete and to belong to the same owner, then writes only the
 * changed names through UserFieldWriter inside a WriteTransaction. RollBackTextData copies the
 * roll-back file back over the data file.
 */
#include "data/UserFieldTable.h"

#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/SqlDataSet.h"
#include "data/TextTable.h"
#include "data/ValueRoutines.h"
#include "data/WriteTransaction.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>

namespace {

// Names derive from the owner prefix: "CUSTOMER" gives value table CUSTOMER_USER, columns
// CUSTOMER_USER_ID_KEY and CUSTOMER_USER_VALUE_KEY, and dataset wwQuery_CUSTOMER; capitalFields
// only sets the case of the text table's two field names.
TUserFieldLayout layout(const QString &unit, const QString &tracedUnit, const QString &textTable,
    const QString &rollBack, bool capitalFields, int valueWidth, const QString &owner, const QStringList &ownerKeys,
    const QString &deleteKey)
{
    TUserFieldLayout result;
    result.unitName = unit;
    result.tracedUnitName = tracedUnit;
    result.textTable = textTable;
    result.rollBackFile = rollBack;
    result.nameField = capitalFields ? QStringLiteral("FIELDNAMEKEY") : QStringLiteral("fieldnamekey");
    result.valueField = capitalFields ? QStringLiteral("FIELDVALUE") : QStringLiteral("fieldvalue");
    result.valueWidth = valueWidth;
    result.valueTable = owner + QStringLiteral("_USER");
    result.ownerKeyColumns = ownerKeys;
    result.deleteKeyColumn = deleteKey;
    result.nameColumn = owner + QStringLiteral("_USER_ID_KEY");
    result.valueColumn = owner + QStringLiteral("_USER_VALUE_KEY");
    result.ownerDataSet = QStringLiteral("wwQuery_") + owner;
    result.valueDataSet = QStringLiteral("wwQuery_") + owner + QStringLiteral("_USER");
    result.definitionDataSet = QStringLiteral("wwQuery_CONTROL_USER_") + owner;
    result.textDataSet = QStringLiteral("wwTable_ASCII_") + owner + QStringLiteral("_USER");
    return result;
}

// The entries must follow TUserFieldKind's order, because UserFieldLayout indexes this array by
// the enum's value.
const std::array<TUserFieldLayout, 4> &layouts()
{
    static const std::array<TUserFieldLayout, 4> all {
        layout(QStringLiteral("CustomerUserTable"), QStringLiteral("CustomerUserTable"),
            QStringLiteral("CUSTUSERTABLE"), QStringLiteral("CUSTUSERROLLBACKTABLE.TXT"), false, 30,
            QStringLiteral("CUSTOMER"), {QStringLiteral("CUSTOMER_KEY")}, QStringLiteral("CUSTOMER_KEY")),
        layout(QStringLiteral("ProjectUserTable"), QStringLiteral("ProjectUserTable"), QStringLiteral("PROJUSERTABLE"),
            QStringLiteral("PROJUSERROLLBACKTABLE.TXT"), false, 50, QStringLiteral("PROJECT"),
            {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("PROJECT_KEY")}, QStringLiteral("PROJECT_KEY")),
        layout(QStringLiteral("VendorUserTable"), QStringLiteral("VENDORUSERTABLE"), QStringLiteral("VENDUSERTABLE"),
            QStringLiteral("VENDUSERROLLBACKTABLE.TXT"), true, 30, QStringLiteral("VENDOR"),
            {QStringLiteral("VENDOR_KEY")}, QStringLiteral("VENDOR_KEY")),
        layout(QStringLiteral("CommissionUserTable"), QStringLiteral("COMMISSIONUSERTABLE"),
            QStringLiteral("COMMUSERTABLE"), QStringLiteral("COMMUSERROLLBACKTABLE.TXT"), true, 30,
            QStringLiteral("COMMISSION"), {QStringLiteral("COMMISSION_KEY")}, QStringLiteral("COMMISSION_KEY")),
    };
    return all;
}

TextTableSchema textSchema(const TUserFieldLayout &layout)
{
    TextTableSchema schema;
    schema.name = layout.textTable;
    schema.add(layout.nameField, TextTableField::Char, UserFieldNameWidth);
    schema.add(layout.valueField, TextTableField::Char, layout.valueWidth);
    return schema;
}

// Every row of an open dataset, read without moving its cursor.
template <typename Visit> void forEachRow(TDataSet &dataSet, Visit visit)
{
    while (dataSet.canFetchMore())
        dataSet.fetchMore();
    for (int row = 0; row < dataSet.fetchedRowCount(); ++row)
        visit(row);
}

// A text as the fixed-width file holds it: on one line, cut to the width, trailing
// blanks dropped.
QString AsInFile(const QString &text, int width)
{
    // Both sides of every comparison with the file go through this, so a long value or one with
    // line breaks still matches what the file shows: "ab\ncd  " at width 4 becomes "ab c".
    QString cut = LeftWholeChars(OneLineText(text), width);
    while (cut.endsWith(QLatin1Char(' ')))
        cut.chop(1);
    return cut;
}

const QString WriteBackSavepoint = QStringLiteral("PLD_USER_FIELDS");

} // namespace

const TUserFieldLayout &UserFieldLayout(TUserFieldKind kind)
{
    return layouts().at(size_t(kind));
}

TUserFieldTable &UserFieldTable(TUserFieldKind kind)
{
    // One instance per kind for the program's life, in enum order, so the switches and read states
    // persist between the screen's calls.
    static std::array<TUserFieldTable, 4> tables {TUserFieldTable(TUserFieldKind::Customer),
        TUserFieldTable(TUserFieldKind::Project), TUserFieldTable(TUserFieldKind::Vendor),
        TUserFieldTable(TUserFieldKind::Commission)};
    return tables.at(size_t(kind));
}

TDataSet &TUserFieldTable::dataSet(const QString &name) const
{
    TDataSet *found = DataModule_PLD ? DataModule_PLD->FindDataSet(name) : nullptr;
    if (!found)
        throw EPelidor(QStringLiteral("The dataset %1 does not exist.").arg(name));
    return *found;
}

TTextTableDataSet &TUserFieldTable::textTable() const
{
    return static_cast<TTextTableDataSet &>(dataSet(Layout().textDataSet));
}

QString TUserFieldTable::tracedName(const QString &routine, bool capitals) const
{
    // capitals changes the name only for vendors and commissions:
    // "VENDORUSERTABLE.GenerateTextData" instead of "VendorUserTable.GenerateTextData".
    return (capitals ? Layout().tracedUnitName : Layout().unitName) + QLatin1Char('.') + routine;
}

void TUserFieldTable::GenerateTextScheme() const
{
    TraceScope trace(tracedName(QStringLiteral("GenerateTextScheme"), true));
    textSchema(Layout()).save(DataFolderFile(TextTableSchema::schFileName(Layout().textTable)));
}

void TUserFieldTable::GenerateTextData()
{
    TraceScope trace(tracedName(QStringLiteral("GenerateTextData"), true));
    if (!m_enabled) {
        AddLine(QStringLiteral("GenerateTextData NOT Enabled"));
        return;
    }
    AddLine(QStringLiteral("GenerateTextData Enabled"));
    TDataSet &owner = dataSet(Layout().ownerDataSet);
    // Without both detail datasets open there is nothing to read, and this return leaves the text
    // table and the read state untouched.
    if (!dataSet(Layout().valueDataSet).Active() || !dataSet(Layout().definitionDataSet).Active())
        return;
    // For projects, an insert not yet put into edit by grid typing gets only blank definition
    // lines, and the flag is then cleared in any state. A browsed or closed project is regenerated
    // from its stored values. A project in edit, or one inserted after the grid began the edit, is
    // left alone.
    if (m_kind == TUserFieldKind::Project) {
        if (owner.State() == dsInsert && !m_editStarted)
            regenerate({}, definitionLines({}));
        m_editStarted = false;
        if (owner.State() == dsBrowse || owner.State() == dsInactive) {
            const QList<Line> stored = storedLines();
            regenerate(stored, stored + definitionLines(stored));
        }
        return;
    }
    // Other kinds regenerate in every state except edit, inserts included.
    if (owner.State() == dsEdit)
        return;
    const QList<Line> stored = storedLines();
    regenerate(stored, stored + definitionLines(stored));
}

// Gives one value per owner key column in the layout's order, e.g. [CUSTOMER_KEY, PROJECT_KEY] for
// projects; with the owner dataset closed, each entry is a null QVariant.
QVariantList TUserFieldTable::ownerKeys() const
{
    TDataSet &owner = dataSet(Layout().ownerDataSet);
    QVariantList keys;
    for (const QString &column : Layout().ownerKeyColumns)
        keys << (owner.Active() ? owner.FieldByName(column).Value() : QVariant());
    return keys;
}

// The read state is complete only once the table holds every line: a write-back then
// knows what the user changed, and never runs from a half-written table.
void TUserFieldTable::regenerate(const QList<Line> &stored, const QList<Line> &lines)
{
    // The state is reset with complete false before the file is written, so a throw from
    // writeDataFile leaves it incomplete for the write-back and the roll-back. Stored values are
    // keyed by their one-line name; two names that flatten to the same text keep only the later
    // one.
    ReadState &state = m_read[DataFolder()];
    state = ReadState {ownerKeys(), {}, false};
    for (const Line &line : stored)
        state.stored.insert(line.name, {line.storedName, line.stored});
    writeDataFile(lines);
    state.complete = true;
}

QList<TUserFieldTable::Line> TUserFieldTable::storedLines() const
{
    // Each line shows the name and value flattened to one line, and also keeps the raw value (NULL
    // included) and the raw name. The write-back binds these so its WHERE clauses match the row as
    // the database holds it.
    TDataSet &values = dataSet(Layout().valueDataSet);
    const TField &name = values.FieldByName(Layout().nameColumn);
    const TField &value = values.FieldByName(Layout().valueColumn);
    QList<Line> lines;
    forEachRow(values, [&](int row) {
        const QVariant stored = values.valueAt(row, value);
        const QString storedName = values.valueAt(row, name).toString();
        lines.append({OneLineText(storedName), OneLineText(stored.toString()), stored, storedName});
    });
    return lines;
}

QList<TUserFieldTable::Line> TUserFieldTable::definitionLines(const QList<Line> &stored) const
{
    TDataSet &definitions = dataSet(Layout().definitionDataSet);
    // The definition dataset's first field is taken as the name; a definition is skipped only when
    // a stored line's one-line name equals it exactly, case included.
    const TField &key = *definitions.Fields(0);
    QList<Line> lines;
    forEachRow(definitions, [&](int row) {
        const QString name = OneLineText(definitions.valueAt(row, key).toString());
        const bool hasValue
            = std::any_of(stored.cbegin(), stored.cend(), [&](const Line &line) { return line.name == name; });
        if (!hasValue)
            lines.append({name, QString(), QVariant(), QString()});
    });
    return lines;
}

void TUserFieldTable::writeDataFile(const QList<Line> &lines)
{
    QList<QVariantList> rows;
    for (const Line &line : lines)
        rows.append({line.name, line.value});
    const QString text = textSchema(Layout()).rowsText(rows);
    // When there is nothing to write, the open table is kept and only moved back to its first
    // line.
    if (tableShows(text, lines)) {
        textTable().First();
        return;
    }
    // The table is closed before its file is overwritten; the roll-back copy is taken by reading
    // back the file just written, so both files hold the same text.
    textTable().Close();
    const QString dataFile = DataFolderFile(TextTableSchema::txtFileName(Layout().textTable));
    WriteTextTableFile(dataFile, text);
    WriteTextTableFile(DataFolderFile(Layout().rollBackFile), ReadTextTableFile(dataFile));
    reopenTextTable();
    // Reading the reopened table must give back the same lines; otherwise the throw leaves the
    // read state incomplete.
    if (!holdsLines(lines))
        throw EPelidor(QStringLiteral("The file \"%1\" does not hold the %2 user fields written to it.")
                           .arg(dataFile)
                           .arg(lines.size()));
}

// Scrolling back and forth reads the same values again: a table that is open on files
// holding them already shows them, and is left open.
bool TUserFieldTable::tableShows(const QString &text, const QList<Line> &lines) const
{
    const TTextTableDataSet &table = textTable();
    return table.Active() && table.State() == dsBrowse && table.Folder() == DataFolder()
        && TextTableFileHolds(DataFolderFile(TextTableSchema::txtFileName(Layout().textTable)), text)
        && TextTableFileHolds(DataFolderFile(Layout().rollBackFile), text) && holdsLines(lines);
}

bool TUserFieldTable::holdsLines(const QList<Line> &lines) const
{
    // The counts must agree first. Each expected line is then cut as the file would hold it before
    // comparing, so a 40-character value in a 30-wide field is compared by its first 30
    // characters. The loop stops at the first difference.
    const QList<Line> shown = textLines();
    bool same = shown.size() == lines.size();
    for (qsizetype i = 0; same && i < lines.size(); ++i)
        same = shown.at(i).name == AsInFile(lines.at(i).name, UserFieldNameWidth)
            && shown.at(i).value == AsInFile(lines.at(i).value, Layout().valueWidth);
    return same;
}

void TUserFieldTable::reopenTextTable()
{
    TTextTableDataSet &table = textTable();
    if (table.Folder() != DataFolder())
        table.SetFolder(DataFolder());
    table.Open();
    table.First();
}

QList<TUserFieldTable::Line> TUserFieldTable::textLines() const
{
    TTextTableDataSet &table = textTable();
    QList<Line> lines;
    // A closed table raises here instead of giving no lines, which the write-back would read as
    // every stored name removed.
    if (!table.Active())
        throw EPelidor(QStringLiteral("The user fields of file \"%1\" could not be read.")
                           .arg(table.Folder() + TextTableSchema::txtFileName(Layout().textTable)));
    table.CheckBrowseMode(); // a line still being typed belongs to the post
    const TField &name = table.FieldByName(Layout().nameField);
    const TField &value = table.FieldByName(Layout().valueField);
    forEachRow(table, [&](int row) {
        lines.append({AsInFile(table.valueAt(row, name).toString(), UserFieldNameWidth),
            AsInFile(table.valueAt(row, value).toString(), Layout().valueWidth), QVariant(), QString()});
    });
    return lines;
}

void TUserFieldTable::WriteFromTextData()
{
    TraceScope trace(tracedName(QStringLiteral("WriteFromTextData"), true));
    const ReadState &read = checkedReadState();
    const QList<Line> lines = textLines();
    // The connection is fetched without opening it; an exception from writeChangedLines means
    // commit is never reached.
    QSqlDatabase db = QSqlDatabase::database(DataModule_PLD->ConnectionName(), false);
    WriteTransaction transaction(db, WriteBackSavepoint);
    writeChangedLines(read, lines);
    transaction.commit();
}

const TUserFieldTable::ReadState &TUserFieldTable::checkedReadState() const
{
    const auto found = m_read.constFind(DataFolder());
    const QString file = DataFolderFile(TextTableSchema::txtFileName(Layout().textTable));
    if (found == m_read.cend() || !found->complete)
        throw EPelidor(QStringLiteral("The user fields were not written: the file \"%1\" was not made complete "
                                      "from the database. Cancel the change and make it again.")
                           .arg(file));
    const QVariantList keys = ownerKeys();
    // A regeneration that found no stored values while some owner key was null counts as a new
    // owner whose key was assigned afterwards. For example, a project regenerated on insert with
    // keys [null, null] may post as [7, 12]. Every other owner must still have the keys that were
    // read.
    const bool newOwner = found->stored.isEmpty()
        && std::any_of(
            found->ownerKeys.cbegin(), found->ownerKeys.cend(), [](const QVariant &key) { return key.isNull(); });
    if (!newOwner && found->ownerKeys != keys)
        throw EPelidor(QStringLiteral("The user fields were not written: the file \"%1\" holds those of another "
                                      "record. Cancel the change and make it again.")
                           .arg(file));
    return *found;
}

namespace {

// The owner's user-field rows, one statement at a time; a failure raises.
class UserFieldWriter
{
public:
    // The row condition binds the owner keys and then the name, e.g. "CUSTOMER_KEY = ? AND
    // PROJECT_KEY = ? AND PROJECT_USER_ID_KEY = ?" for projects. One query object serves every
    // statement, and the layout is held by reference into the static layouts array.
    UserFieldWriter(QSqlDatabase db, const TUserFieldLayout &layout, const QVariantList &ownerKeys)
        : m_db(std::move(db)), m_layout(layout), m_ownerKeys(ownerKeys), m_query(m_db)
    {
        QStringList conditions;
        for (const QString &column : layout.ownerKeyColumns)
            conditions << column + QStringLiteral(" = ?");
        conditions << layout.nameColumn + QStringLiteral(" = ?");
        m_row = conditions.join(QStringLiteral(" AND "));
    }

    void insert(const QString &name, const QString &value)
    {
        const QString sql
            = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5?, ?)")
                  .arg(m_layout.valueTable, m_layout.ownerKeyColumns.join(QStringLiteral(", ")), m_layout.nameColumn,
                      m_layout.valueColumn, QStringLiteral("?, ").repeated(int(m_layout.ownerKeyColumns.size())));
        run(sql, m_ownerKeys + QVariantList {name, value}, name);
    }

    // False when the row no longer holds the value read (nor the one written).
    bool update(const QString &name, const QVariant &read, const QString &value)
    {
        // Bindings follow the placeholders: the new value, the owner keys, the name, then one
        // value for each holds() condition. Success means exactly one row changed; a row that
        // already holds the value being written also qualifies through the second condition.
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 AND (%4 OR %5)")
                                .arg(m_layout.valueTable, m_layout.valueColumn, m_row, holds(), holds());
        return run(sql, QVariantList {value} + m_ownerKeys + QVariantList {name, read, value}, name) == 1;
    }

    // False when the row no longer holds the value read.
    bool remove(const QString &name, const QVariant &read)
    {
        // Deletes the row only while it still holds the value that was read; any row count other
        // than one is reported as false.
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 AND %3").arg(m_layout.valueTable, m_row, holds());
        return run(sql, m_ownerKeys + QVariantList {name, read}, name) == 1;
    }

    // The stored value of a name; an invalid value when there is no such row.
    QVariant stored(const QString &name)
    {
        const QString sql
            = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(m_layout.valueColumn, m_layout.valueTable, m_row);
        run(sql, m_ownerKeys + QVariantList {name}, QString());
        if (!m_query.next())
            return QVariant();
        const QVariant value = m_query.value(0);
        // A NULL becomes an empty string, so a row with no value still reads as present, unlike
        // the invalid QVariant returned for a missing row.
        return value.isNull() ? QVariant(QString()) : value;
    }

private:
    QString holds() const
    {
        return HoldsValueCondition(m_db, m_layout.valueColumn, TFieldKind::Text, QStringLiteral("?"));
    }

    // Every statement is prepared afresh on the shared query. A failed prepare or exec raises
    // EDatabaseError with the driver name and the SQL, which ends the write-back before its
    // commit.
    int run(const QString &sql, const QVariantList &values, const QString &traced)
    {
        if (!traced.isEmpty())
            AddLine(sql + QStringLiteral("  [") + traced + QLatin1Char(']'));
        if (!m_query.prepare(sql))
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), sql);
        for (const QVariant &value : values)
            m_query.addBindValue(value);
        if (!m_query.exec())
            throw EDatabaseError::fromSqlError(m_query.lastError(), m_db.driverName(), sql);
        return m_query.numRowsAffected();
    }

    QSqlDatabase m_db;
    const TUserFieldLayout &m_layout;
    QVariantList m_ownerKeys;
    QString m_row;
    QSqlQuery m_query;
};

} // namespace

// Only the names whose value the user changed are written. A second line of a name is
// inserted as it stands, so the database refuses the duplicate.
void TUserFieldTable::writeChangedLines(const ReadState &read, const QList<Line> &lines)
{
    // For a name's first line: a name read at regeneration is updated only if its value, cut as in
    // the file, differs, matched by its raw stored name and value, and a lost match raises
    // EWriteConflict. A new name with a blank value is skipped; otherwise it is inserted if
    // absent, accepted if already equal, and a conflict if different. For example, reading
    // Colour=Red and then showing Colour=Blue gives one UPDATE guarded by Red or Blue.
    const TUserFieldLayout &layout = Layout();
    UserFieldWriter writer(QSqlDatabase::database(DataModule_PLD->ConnectionName(), false), layout, ownerKeys());
    QSet<QString> seen;
    for (const Line &line : lines) {
        if (seen.contains(line.name)) {
            writer.insert(line.name, line.value);
            continue;
        }
        seen.insert(line.name);
        const auto before = read.stored.constFind(line.name);
        if (before != read.stored.cend()) {
            if (AsInFile(before->value.toString(), layout.valueWidth) != line.value
                && !writer.update(before->name, before->value, line.value))
                throw EWriteConflict();
            continue;
        }
        if (line.value.isEmpty())
            continue;
        const QVariant now = writer.stored(line.name);
        if (!now.isValid())
            writer.insert(line.name, line.value);
        else if (now.toString() != line.value)
            throw EWriteConflict();
    }
    // Names that were read but are no longer in the table are deleted. A delete that matched
    // nothing is accepted when the row is gone, and is a conflict when the row now holds another
    // value.
    for (auto before = read.stored.cbegin(); before != read.stored.cend(); ++before) {
        if (!seen.contains(before.key()) && !writer.remove(before->name, before->value)
            && writer.stored(before->name).isValid())
            throw EWriteConflict();
    }
}

void TUserFieldTable::RollBackTextData()
{
    TraceScope trace(tracedName(QStringLiteral("RollBackTextData"), false));
    // Without a complete regeneration there is no copy to return to.
    const auto read = m_read.constFind(DataFolder());
    if (!m_enabled || read == m_read.cend() || !read->complete)
        return;
    // The table is closed while its file is overwritten with the roll-back copy's text, then
    // reopened on its first line. The read state is kept, so a later write-back still compares
    // against the last regeneration.
    textTable().Close();
    const QString dataFile = DataFolderFile(TextTableSchema::txtFileName(Layout().textTable));
    WriteTextTableFile(dataFile, ReadTextTableFile(DataFolderFile(Layout().rollBackFile)));
    reopenTextTable();
}
