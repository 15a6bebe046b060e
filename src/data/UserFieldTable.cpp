#include "data/UserFieldTable.h"

#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/TextTable.h"
#include "data/WriteTransaction.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>

namespace {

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

// A text as the fixed-width file holds it: cut to the width, trailing blanks dropped.
QString AsInFile(const QString &text, int width)
{
    QString cut = text.left(width);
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
    return (capitals ? Layout().tracedUnitName : Layout().unitName) + QLatin1Char('.') + routine;
}

void TUserFieldTable::GenerateTextScheme() const
{
    TraceScope trace(tracedName(QStringLiteral("GenerateTextScheme"), true));
    textSchema(Layout()).save(ProgramDataPath + TextTableSchema::schFileName(Layout().textTable));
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
    if (!dataSet(Layout().valueDataSet).Active() || !dataSet(Layout().definitionDataSet).Active())
        return;
    if (m_kind == TUserFieldKind::Project) {
        if (owner.State() == dsInsert && !m_editStarted)
            writeDataFile(definitionLines({}));
        m_editStarted = false;
        if (owner.State() == dsBrowse || owner.State() == dsInactive) {
            const QList<Line> stored = storedLines();
            writeDataFile(stored + definitionLines(stored));
        }
        return;
    }
    if (owner.State() == dsEdit)
        return;
    const QList<Line> stored = storedLines();
    writeDataFile(stored + definitionLines(stored));
}

QList<TUserFieldTable::Line> TUserFieldTable::storedLines() const
{
    TDataSet &values = dataSet(Layout().valueDataSet);
    const TField &name = values.FieldByName(Layout().nameColumn);
    const TField &value = values.FieldByName(Layout().valueColumn);
    QList<Line> lines;
    forEachRow(values, [&](int row) {
        lines.append({values.valueAt(row, name).toString(), values.valueAt(row, value).toString()});
    });
    return lines;
}

QList<TUserFieldTable::Line> TUserFieldTable::definitionLines(const QList<Line> &stored) const
{
    TDataSet &definitions = dataSet(Layout().definitionDataSet);
    const TField &key = *definitions.Fields(0);
    QList<Line> lines;
    forEachRow(definitions, [&](int row) {
        const QString name = definitions.valueAt(row, key).toString();
        const bool hasValue
            = std::any_of(stored.cbegin(), stored.cend(), [&](const Line &line) { return line.name == name; });
        if (!hasValue)
            lines.append({name, QString()});
    });
    return lines;
}

void TUserFieldTable::writeDataFile(const QList<Line> &lines)
{
    textTable().Close();
    QList<QVariantList> rows;
    for (const Line &line : lines)
        rows.append({line.name, line.value});
    const QString dataFile = ProgramDataPath + TextTableSchema::txtFileName(Layout().textTable);
    textSchema(Layout()).writeRows(dataFile, rows);
    WriteTextTableFile(ProgramDataPath + Layout().rollBackFile, ReadTextTableFile(dataFile));
    reopenTextTable();
}

void TUserFieldTable::reopenTextTable()
{
    TTextTableDataSet &table = textTable();
    if (table.Folder() != ProgramDataPath)
        table.SetFolder(ProgramDataPath);
    table.Open();
    table.First();
}

QList<TUserFieldTable::Line> TUserFieldTable::textLines() const
{
    TTextTableDataSet &table = textTable();
    QList<Line> lines;
    if (!table.Active())
        return lines;
    table.CheckBrowseMode(); // a line still being typed belongs to the post
    const TField &name = table.FieldByName(Layout().nameField);
    const TField &value = table.FieldByName(Layout().valueField);
    forEachRow(table, [&](int row) {
        lines.append({AsInFile(table.valueAt(row, name).toString(), UserFieldNameWidth),
            AsInFile(table.valueAt(row, value).toString(), Layout().valueWidth)});
    });
    return lines;
}

void TUserFieldTable::WriteFromTextData()
{
    TraceScope trace(tracedName(QStringLiteral("WriteFromTextData"), true));
    const TUserFieldLayout &layout = Layout();
    TDataSet &owner = dataSet(layout.ownerDataSet);
    QVariantList ownerKeys;
    for (const QString &column : layout.ownerKeyColumns)
        ownerKeys << owner.FieldByName(column).Value();
    const QVariant deleteKey = owner.FieldByName(layout.deleteKeyColumn).Value();
    const QList<Line> lines = textLines();

    QSqlDatabase db = QSqlDatabase::database(DataModule_PLD->ConnectionName(), false);
    const QString deleteSql
        = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(layout.valueTable, layout.deleteKeyColumn);
    const QString insertSql
        = QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (%5?, ?)")
              .arg(layout.valueTable, layout.ownerKeyColumns.join(QStringLiteral(", ")), layout.nameColumn,
                  layout.valueColumn, QStringLiteral("?, ").repeated(int(layout.ownerKeyColumns.size())));
    // Declared before the transaction so that it outlives the rollback.
    QSqlQuery query(db);
    const auto run = [&](const QString &sql, const QVariantList &values) {
        if (!query.prepare(sql))
            throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw EDatabaseError::fromSqlError(query.lastError(), db.driverName(), sql);
    };
    WriteTransaction transaction(db, WriteBackSavepoint);
    AddLine(deleteSql + QStringLiteral("  [") + deleteKey.toString() + QLatin1Char(']'));
    run(deleteSql, {deleteKey});
    for (const Line &line : lines)
        run(insertSql, ownerKeys + QVariantList {line.name, line.value});
    transaction.commit();
}

void TUserFieldTable::RollBackTextData()
{
    TraceScope trace(tracedName(QStringLiteral("RollBackTextData"), false));
    if (!m_enabled)
        return;
    textTable().Close();
    const QString dataFile = ProgramDataPath + TextTableSchema::txtFileName(Layout().textTable);
    WriteTextTableFile(dataFile, ReadTextTableFile(ProgramDataPath + Layout().rollBackFile));
    reopenTextTable();
}
