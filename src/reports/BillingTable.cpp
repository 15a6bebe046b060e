/*
 * Builds and settles the billing table of an invoice or deposit-request run. GenerateASCIIDB
 * creates the text table in the data folder and leaves it open, and WriteASCIITable appends one
 * record per printed project. At the end, FinishBillingRun either stamps the projects or deletes
 * the table's files. Stamping reads the records back through the shared utility dataset, then
 * writes all stamps, and for deposit requests the cleared flags, inside one unit of work, retrying
 * while the user agrees.
 */
#include "reports/BillingTable.h"

#include "data/BoundQuery.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/ProjectMoney.h"
#include "data/TextTableDataSet.h"
#include "data/UnitOfWork.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QFile>

namespace {

QString Column(const char *name)
{
    return QString::fromLatin1(name);
}

// The prefix may appear anywhere in the name: "DEPREQ-20261217-183005" is a deposit request, and
// an "INVBIL-" name is not.
bool IsDepositRequest(const QString &tableName)
{
    return tableName.contains(DepositRequestPrefix);
}

// The records of a kept table, read apart from the dataset's current use.
QList<TBillingRecord> ReadBillingRecords(const QString &tableName)
{
    // The shared utility dataset may still be open on another table, so it is closed before being
    // pointed at this one.
    TTextTableDataSet &table = *DataModule_PLD->wwTable_ASCII_Utility;
    DataModule_PLD->wwTableClose(table);
    table.SetFolder(ProgramDataPath);
    table.SetTableName(tableName);
    table.SetReadOnly(true);
    DataModule_PLD->wwTableOpen(table);
    QList<TBillingRecord> records;
    // Index 4 matches the field order of BillingTableSchema and WriteASCIITable.
    const int amount = 4; // the fifth field is the amount, whatever its name
    for (table.First(); !table.Eof(); table.Next())
        records << TBillingRecord {int(table.FieldByName(Column("CUSTOMER_KEY")).AsInteger()),
            table.FieldByName(Column("CUSTOMER_FIRST_NAME_KEY")).AsString().trimmed(),
            table.FieldByName(Column("CUSTOMER_LAST_NAME_KEY")).AsString().trimmed(),
            int(table.FieldByName(Column("PROJECT_KEY")).AsInteger()), table.Fields(amount)->AsFloat(),
            table.FieldByName(Column("DATE_TIME_STAMP")).AsString()};
    DataModule_PLD->wwTableClose(table);
    table.SetReadOnly(false);
    return records;
}

// A deposit request of a fixed amount is stamped as the amount, a percentage as the percent.
bool DepositIsAmount(QSqlDatabase &db, const TBillingRecord &record)
{
    // A project with no matching row gives false, so its stamp is written as a percentage.
    QSqlQuery type
        = RunBound(db, QStringLiteral("SELECT EXPAND_CHAR16 FROM PROJECT WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
            {record.customerKey, record.projectKey});
    return type.next() && DepositRequestIsAmount(type.value(0).toString());
}

void StampProject(QSqlDatabase &db, const QString &identifier, const QString &tableName, const TBillingRecord &record)
{
    // Counts stamps with this run's identifier. If one exists, the project is skipped, so a
    // project gets at most one stamp per run, even if its pair appears twice in the table.
    QSqlQuery existing = RunBound(db,
        QStringLiteral("SELECT COUNT(*) FROM PROJECT_USER WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ? "
                       "AND PROJECT_USER_ID_KEY = ?"),
        {record.customerKey, record.projectKey, identifier});
    if (existing.next() && existing.value(0).toInt() > 0)
        return; // stamped by an earlier attempt
    // Only deposit tables query the project's type; BillingStampValue ignores the flag for
    // invoices.
    const bool amount = IsDepositRequest(tableName) && DepositIsAmount(db, record);
    RunBound(db,
        QStringLiteral("INSERT INTO PROJECT_USER (CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, "
                       "PROJECT_USER_VALUE_KEY) VALUES (?, ?, ?, ?)"),
        {record.customerKey, record.projectKey, identifier,
            BillingStampValue(tableName, record.amount, record.dateTimeStamp, amount)});
}

void ClearDepositRequest(QSqlDatabase &db, const TBillingRecord &record)
{
    RunBound(db,
        QStringLiteral("UPDATE PROJECT SET PROJECT_DEPOSIT_REQUEST = 0 WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
        {record.customerKey, record.projectKey});
}

// The records are read before the unit of work starts, and every stamp is written before any
// deposit request is cleared. Example identifier: "DEPREQ-20261217-183005" gives
// "DEPREQ20261217183005".
void StampProjects(const QString &tableName)
{
    const QList<TBillingRecord> records = ReadBillingRecords(tableName);
    const QString identifier = StampIdentifier(tableName);
    QSqlDatabase db = LiveDatabase(DataModule_PLD->ConnectionName());
    RunUnitOfWork(db, [&] {
        for (const TBillingRecord &record : records)
            StampProject(db, identifier, tableName, record);
        if (IsDepositRequest(tableName))
            for (const TBillingRecord &record : records)
                ClearDepositRequest(db, record);
    });
}

// %1 takes the table name and %2 the error text.
const QString StampFailedMessage = QStringLiteral(
    "The projects printed on \"%1\" could not be updated; none of them was changed and the table is kept.\n\n%2\n\n"
    "Try again?");

} // namespace

// The name has only one-second resolution: two runs with the same prefix started in the same
// second get the same name.
QString GenerateStampedName(const QString &prefix, const QDateTime &start)
{
    return prefix + QStringLiteral("-") + start.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-")
        + start.toString(QStringLiteral("HHmmss"));
}

// Copied first because QString::remove changes the string in place.
QString StampIdentifier(const QString &tableName)
{
    return QString(tableName).remove(u'-');
}

// Field widths are 8, 14, 20, 8, 10 with 2 decimals, and 28. Both the writer and the reader
// address fields by position, so the order here must not change.
TextTableSchema BillingTableSchema(const QString &tableName, const QString &amountField)
{
    TextTableSchema schema;
    schema.name = tableName;
    schema.add(Column("CUSTOMER_KEY"), TextTableField::LongInt, 8)
        .add(Column("CUSTOMER_FIRST_NAME_KEY"), TextTableField::Char, 14)
        .add(Column("CUSTOMER_LAST_NAME_KEY"), TextTableField::Char, 20)
        .add(Column("PROJECT_KEY"), TextTableField::LongInt, 8)
        .add(amountField, TextTableField::Float, 10, 2)
        .add(Column("DATE_TIME_STAMP"), TextTableField::Char, 28);
    return schema;
}

// Leaves the table open, which WriteASCIITable requires.
void GenerateASCIIDB(TTextTableDataSet &table, const QString &tableName, const QString &amountField)
{
    PLD_TRACE("COMMONROUTINES.GenerateASCIIDB");
    DataModule_PLD->wwTableClose(table);
    table.SetFolder(ProgramDataPath);
    table.SetTableName(tableName);
    table.SetReadOnly(false);
    table.CreateTable(BillingTableSchema(tableName, amountField)); // through the safe save
    DataModule_PLD->wwTableOpen(table);
}

// Each record is posted at once; fields 0 to 5 follow the schema order.
void WriteASCIITable(TTextTableDataSet &table, const TBillingRecord &record)
{
    PLD_TRACE("COMMONROUTINES.WriteASCIITable");
    table.Append();
    table.Fields(0)->SetValue(record.customerKey);
    table.Fields(1)->SetValue(record.firstName);
    table.Fields(2)->SetValue(record.lastName);
    table.Fields(3)->SetValue(record.projectKey);
    table.Fields(4)->SetValue(record.amount);
    table.Fields(5)->SetValue(record.dateTimeStamp);
    table.Post();
}

// Branches are tested in order: fixed-amount deposit, percentage deposit, invoice. Example: a
// deposit table with amount 25 and depositIsAmount false gives NumberText(25) followed by "%
// Deposit Request on" and the date.
QString BillingStampValue(const QString &tableName, double amount, const QString &dateTimeStamp, bool depositIsAmount)
{
    const QString date = dateTimeStamp.left(10);
    if (IsDepositRequest(tableName) && depositIsAmount)
        return QStringLiteral("%1%2 Deposit Request on %3").arg(CurrencyCharacter, FormatMoney(amount), date);
    if (IsDepositRequest(tableName))
        return QStringLiteral("%1% Deposit Request on %2").arg(NumberText(amount), date);
    return QStringLiteral("Invoiced $%1 on %2").arg(FormatMoney(amount), date);
}

// Loops until stamping succeeds or the user answers No. Each failure is logged first. Only
// EPelidor is caught; any other exception leaves the function.
bool UpdateProjectFromTable(const QString &tableName)
{
    PLD_TRACE("COMMONROUTINES.UpdateProjectFromTable");
    for (;;) {
        try {
            StampProjects(tableName);
            return true;
        } catch (const EPelidor &error) {
            AddLine(QStringLiteral("UpdateProjectFromTable failed: ") + error.message());
            if (!ConfirmYesNo(StampFailedMessage.arg(tableName, error.message())))
                return false;
        }
    }
}

// Closes the utility dataset, which may hold this table, before removing its layout and data
// files. A file that does not exist is skipped.
void DeleteTablesThatWereNotPrinted(const QString &tableName)
{
    PLD_TRACE("COMMONROUTINES.DeleteTablesThatWereNotPrinted");
    if (tableName.isEmpty())
        return;
    DataModule_PLD->wwTableClose(*DataModule_PLD->wwTable_ASCII_Utility);
    for (const QString &file : {TextTableSchema::schFileName(tableName), TextTableSchema::txtFileName(tableName)})
        if (QFile::exists(ProgramDataPath + file))
            QFile::remove(ProgramDataPath + file);
}

// Output states 1 and 2 stamp the projects; every other state deletes the table. If stamping is
// declined, the table is not deleted.
void FinishBillingRun(const QString &tableName, int outputState)
{
    if (tableName.isEmpty())
        return;
    if (outputState == 1 || outputState == 2)
        UpdateProjectFromTable(tableName);
    else
        DeleteTablesThatWereNotPrinted(tableName);
}
