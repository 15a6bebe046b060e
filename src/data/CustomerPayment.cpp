/*
 * Builds the customer payment screen's text table from the project query, changes its apply column
 * in bulk, reads it back as lines, checks the entered amount against them and posts the payment.
 * GenerateTextScheme and GenerateTextData come first, writing the schema and rows under the data
 * folder and reopening the shared text table; QuickSet and Lines work on that open table.
 * ValidateAmount takes the lines Lines returns and asks the user; ProcessPayment then writes them
 * to PROJECT_PAYMENT and PROJECT in one unit of work, in project key order. ProjectPrimingRead
 * moves the project query onto the first selected project ProcessPayment returns.
 */
#include "data/CustomerPayment.h"
#include "data/Money.h"

#include "data/BoundQuery.h"
#include "data/DataFolder.h"
#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/FieldValue.h"
#include "data/Money.h"
#include "data/ProjectPricing.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// The text table's name; the schema and data file names are both taken from it.
const QString TableName = QStringLiteral("CUSTPAYTABLE");
// Column names of the text table; the schema, CurrentLine and QuickSet all go by these.
const QString KeyField = QStringLiteral("ProjectKey");
const QString TotalField = QStringLiteral("ProjectTotal");
const QString OutstandingField = QStringLiteral("ProjectOutstanding");
const QString ApplyAmountField = QStringLiteral("ProjectApplyAmt");
const QString ApplyFlagField = QStringLiteral("ProjectApplyFlag");
// The apply column starts written this way, as the shop's files always had it.
const QString NoApplyAmount = QStringLiteral("00000.00");

// Dereferences DataModule_PLD, so the data module must exist before any table routine runs.
TTextTableDataSet &TextTable()
{
    return *DataModule_PLD->wwTable_ASCII_CUSTOMER_PAYMENT;
}

// Reads the table's current record; the key and flag are narrowed from AsInteger to int.
TCustomerPaymentLine CurrentLine(const TDataSet &table)
{
    TCustomerPaymentLine line;
    line.projectKey = int(table.FieldByName(KeyField).AsInteger());
    line.total = table.FieldByName(TotalField).AsFloat();
    line.outstanding = table.FieldByName(OutstandingField).AsFloat();
    line.applyAmount = table.FieldByName(ApplyAmountField).AsFloat();
    line.applyFlag = int(table.FieldByName(ApplyFlagField).AsInteger());
    return line;
}

// A free date and time for a new payment row of the project: two applications to one
// project from one opening of the screen carry the same picker value.
QDateTime FreePaymentTime(QSqlDatabase &db, int customerKey, int projectKey, QDateTime when)
{
    // The date and time comparison comes from HoldsValueCondition for this connection, and its
    // placeholder is bound third.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = ? AND "
                                       "PROJECT_KEY = ? AND ")
        + HoldsValueCondition(db, QStringLiteral("DATETIME_KEY"), TFieldKind::DateTime, QStringLiteral("?"));
    // Steps one second at a time until no payment row of the project holds that time: a picker
    // value of 10:00:00 with rows at 10:00:00 and 10:00:01 gives 10:00:02. A count that yields no
    // row also returns the time as it stands.
    for (;;) {
        QSqlQuery taken = RunBound(db, sql, {customerKey, projectKey, ToDatabase(when)});
        if (!taken.next() || taken.value(0).toInt() == 0)
            return when;
        when = when.addSecs(1);
    }
}

// The paid total and outstanding balance of one PROJECT row.
struct StoredBalance
{
    double paid = 0;
    double outstanding = 0;
};

// The project's payment total and balance as stored now, under the row's lock.
StoredBalance LockedBalance(QSqlDatabase &db, int customerKey, int projectKey)
{
    // The lock comes before the read, so the figures read are the ones the update in
    // ApplyToProject writes over.
    LockProjectRow(db, projectKey);
    QSqlQuery row = RunBound(db,
        QStringLiteral("SELECT PROJECT_BALANCE_PAY, PROJECT_BALANCE_OUTSTANDING FROM PROJECT "
                       "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
        {customerKey, projectKey});
    // A missing project raises EPelidor inside the unit of work, and no further line is applied.
    if (!row.next())
        throw EPelidor(QStringLiteral("Project %1 of customer %2 does not exist.").arg(projectKey).arg(customerKey));
    return {row.value(0).toDouble(), row.value(1).toDouble()};
}

void ApplyToProject(QSqlDatabase &db, int customerKey, const TPaymentEntry &entry, const TCustomerPaymentLine &line)
{
    // The outstanding figure the screen showed must still match the stored one; paid is not
    // compared.
    const StoredBalance stored = LockedBalance(db, customerKey, line.projectKey);
    // Another workstation moved this balance since the screen read it: the spread was
    // made against a figure that no longer holds.
    if (!SameAmount(stored.outstanding, line.outstanding))
        throw EWriteConflict();
    const QDateTime when = FreePaymentTime(db, customerKey, line.projectKey, entry.dateTime);
    // Cut once, the same amount goes into the payment row and both balance figures: with 100.00
    // paid, 250.00 outstanding and 75.00 applied, the project is left at 175.00 paid and 175.00
    // outstanding.
    const double amount = TruncateToCents(line.applyAmount);
    // Description and method are cut to 40 and 10 characters before they are written.
    RunBound(db,
        QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, "
                       "EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, ?, ?, ?)"),
        {customerKey, line.projectKey, ToDatabase(when), TrimToWidth(entry.description, 40),
            TrimToWidth(entry.method, 10), amount});
    // The balance comes down by the amount itself: not worked out again, the deposit
    // request and the change date stay as they are.
    RunBound(db,
        QStringLiteral("UPDATE PROJECT SET PROJECT_BALANCE_PAY = ?, PROJECT_BALANCE_OUTSTANDING = ? "
                       "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"),
        {TMoneySum {stored.paid, amount}.value(), TMoneySum {stored.outstanding}.subtract(amount).value(), customerKey,
            line.projectKey});
}

// Projects in key order: two spreads over the same projects lock them in the same order.
QList<TCustomerPaymentLine> InKeyOrder(QList<TCustomerPaymentLine> lines)
{
    // The list comes by value, so the caller's order is untouched; ProcessPayment still reads the
    // flags in the screen's order.
    std::sort(lines.begin(), lines.end(),
        [](const TCustomerPaymentLine &a, const TCustomerPaymentLine &b) { return a.projectKey < b.projectKey; });
    return lines;
}

} // namespace

// Tax is on taxable items and base rate together, cut to cents, and only for a rate above 0: base
// 100, taxable 50, other 20 at 8 gives tax 12.00 and a total of 182.00.
double CustomerPaymentProjectTotal(double baseRate, double taxableItems, double otherItems, double salesTax)
{
    const double tax = salesTax > 0 ? TruncateToCents((taxableItems + baseRate) * (salesTax / 100)) : 0;
    return TMoneySum {taxableItems, baseRate, tax, otherItems}.value();
}

// The column order here is the order of each row GenerateTextData writes, so the two must change
// together.
TextTableSchema CustomerPaymentSchema()
{
    TextTableSchema schema;
    schema.name = TableName;
    schema.add(KeyField, TextTableField::LongInt, 8);
    schema.add(TotalField, TextTableField::Float, 10, 2, 3);
    schema.add(OutstandingField, TextTableField::Float, 10, 2, 3);
    schema.add(ApplyAmountField, TextTableField::Float, 10, 2, 3);
    schema.add(ApplyFlagField, TextTableField::LongInt, 1);
    return schema;
}

// Refresh carries the receipt count over from before; every other mode starts it at 0, and the
// apply total always starts at 0.
TQuickSetTally QuickSetStart(TQuickSetMode mode, const TQuickSetTally &before)
{
    return {0, mode == TQuickSetMode::Refresh ? before.receiptCount : 0};
}

// ApplyAll and HalfAll flag the line and count it as a receipt; half of 125.55 is 62.775, cut to
// 62.77. ClearAll zeroes the line and adds nothing; Refresh only adds the amount already there.
void QuickSetLine(TQuickSetMode mode, TCustomerPaymentLine &line, TQuickSetTally &tally)
{
    switch (mode) {
    case TQuickSetMode::ApplyAll:
    case TQuickSetMode::HalfAll:
        line.applyAmount = TruncateToCents(mode == TQuickSetMode::ApplyAll ? line.outstanding : line.outstanding / 2);
        line.applyFlag = 1;
        ++tally.receiptCount;
        tally.applyTotal = TMoneySum {tally.applyTotal, line.applyAmount}.value();
        break;
    case TQuickSetMode::ClearAll:
        line.applyAmount = 0;
        line.applyFlag = 0;
        break;
    case TQuickSetMode::Refresh:
        tally.applyTotal = TMoneySum {tally.applyTotal, line.applyAmount}.value();
        break;
    }
}

// One table object shared by the screen, made on first use.
TCustomerPaymentTable &CustomerPaymentTable()
{
    static TCustomerPaymentTable table;
    return table;
}

void TCustomerPaymentTable::GenerateTextScheme() const
{
    PLD_TRACE("CustomerPaymentTable.GenerateTextScheme");
    CustomerPaymentSchema().save(DataFolderFile(TextTableSchema::schFileName(TableName)));
}

void TCustomerPaymentTable::GenerateTextData()
{
    PLD_TRACE("CustomerPaymentTable.GenerateTextData");
    TDataSet &projects = *DataModule_PLD->wwQuery_PROJECT;
    // While disabled, or while the project query is being edited, the text table is left open as
    // it was and the sums keep their values.
    if (!m_enabled || projects.State() == dsEdit)
        return;
    TTextTableDataSet &table = TextTable();
    // Closed before its data file is written again beneath it.
    table.Close();
    m_projectTotalSum = 0;
    m_outstandingSum = 0;
    QList<QVariantList> rows;
    if (projects.Active()) {
        // Fetches every project first, so fetchedRowCount covers the whole query and not just the
        // first batch.
        while (projects.canFetchMore())
            projects.fetchMore();
        auto amount = [&](int row, const char *column) {
            return projects.valueAt(row, projects.FieldByName(QString::fromLatin1(column))).toDouble();
        };
        // Each project becomes one row in schema order, unapplied and unflagged; an inactive
        // project query leaves the file with no rows and both sums at 0.
        for (int row = 0; row < projects.fetchedRowCount(); ++row) {
            const double total = CustomerPaymentProjectTotal(amount(row, "PROJECT_BASE_RATE"),
                amount(row, "PROJECT_BALANCE_TAX_LINEITEM"), amount(row, "PROJECT_BALANCE_LINEITEM"),
                amount(row, "PROJECT_SALES_TAX"));
            const double outstanding = amount(row, "PROJECT_BALANCE_OUTSTANDING");
            rows.append({projects.valueAt(row, projects.FieldByName(QStringLiteral("PROJECT_KEY"))).toInt(), total,
                outstanding, NoApplyAmount, QStringLiteral("0")});
            m_projectTotalSum = TMoneySum {m_projectTotalSum, total}.value();
            m_outstandingSum = TMoneySum {m_outstandingSum, outstanding}.value();
        }
    }
    CustomerPaymentSchema().writeRows(DataFolderFile(TextTableSchema::txtFileName(TableName)), rows);
    // The folder is set only when it differs; the table then opens on its first row.
    if (table.Folder() != DataFolder())
        table.SetFolder(DataFolder());
    table.Open();
    table.First();
}

TQuickSetTally TCustomerPaymentTable::QuickSet(TQuickSetMode mode, const TQuickSetTally &before)
{
    PLD_TRACE("TForm_CustomerPayment.QuickSet");
    TQuickSetTally tally = QuickSetStart(mode, before);
    TTextTableDataSet &table = TextTable();
    if (!table.Active() || table.IsEmpty())
        return tally;
    // On any exception the pending edit is cancelled, controls are enabled again and the exception
    // goes on; rows posted before it keep their change.
    table.DisableControls();
    try {
        // Every record is edited and posted, even where its values do not change.
        for (table.First(); !table.Eof(); table.Next()) {
            TCustomerPaymentLine line = CurrentLine(table);
            QuickSetLine(mode, line, tally);
            table.Edit();
            table.FieldByName(ApplyAmountField).SetAsFloat(line.applyAmount);
            table.FieldByName(ApplyFlagField).SetAsInteger(line.applyFlag);
            table.Post();
        }
    } catch (...) {
        if (table.State() != dsBrowse)
            table.Cancel();
        table.EnableControls();
        throw;
    }
    table.EnableControls();
    return tally;
}

QList<TCustomerPaymentLine> TCustomerPaymentTable::Lines() const
{
    TTextTableDataSet &table = TextTable();
    QList<TCustomerPaymentLine> lines;
    if (!table.Active())
        return lines;
    // The bookmark brings the cursor back after the walk; a null one leaves it at the end.
    const TBookmark here = table.GetBookmark();
    table.DisableControls();
    for (table.First(); !table.Eof(); table.Next())
        lines.append(CurrentLine(table));
    if (!here.isNull())
        table.GotoBookmark(here);
    table.EnableControls();
    return lines;
}

double ApplyTotalOf(const QList<TCustomerPaymentLine> &lines)
{
    TMoneySum total;
    for (const TCustomerPaymentLine &line : lines)
        total.add(line.applyAmount);
    return total.value();
}

QString CreditLeftMessage(const QList<TCustomerPaymentLine> &lines)
{
    QStringList credits;
    for (const TCustomerPaymentLine &line : lines) {
        const double left = TMoneySum {line.outstanding}.subtract(line.applyAmount).value();
        if (left < 0)
            credits << CreditLeftFormat.arg(line.projectKey).arg(FormatMoney(-left));
    }
    if (credits.isEmpty())
        return {};
    return CreditQuestionFormat.arg(credits.join(QLatin1Char('\n')));
}

TAmountCheck ValidateAmount(double amount, const QList<TCustomerPaymentLine> &lines, double &applyTotal,
    const std::function<void()> &focusAmount)
{
    PLD_TRACE("TForm_CustomerPayment.ValidateAmount");
    // The amount is rounded to two places before any compare; applyTotal is set before the first
    // return, so the caller sees it in every outcome.
    amount = RoundByFormat(QStringLiteral("0.00"), amount);
    applyTotal = ApplyTotalOf(lines);
    // Nothing entered and nothing applied is accepted without asking.
    if (amount == 0 && applyTotal == 0)
        return TAmountCheck::Accepted;
    // A mismatch focuses the amount field when a callback is given; the credit question and the
    // final confirmation are asked only once the totals agree.
    if (!SameAmount(amount, applyTotal)) {
        if (focusAmount)
            focusAmount();
        ShowWarning(ApplyTotalDiffersMessage);
        return TAmountCheck::Differs;
    }
    const QString credits = CreditLeftMessage(lines);
    if (!credits.isEmpty() && !ConfirmYesNo(credits))
        return TAmountCheck::Declined;
    return ConfirmYesNo(AboutToPostMessage) ? TAmountCheck::Accepted : TAmountCheck::Declined;
}

TPaymentResult ProcessPayment(
    QSqlDatabase db, int customerKey, const TPaymentEntry &entry, const QList<TCustomerPaymentLine> &lines)
{
    PLD_TRACE("TForm_CustomerPayment.ProcessPayment");
    TPaymentResult result;
    // Every payment row and the tally run in one unit of work; lines whose amount has no cents are
    // skipped and not counted.
    RunUnitOfWork(db, [&] {
        for (const TCustomerPaymentLine &line : InKeyOrder(lines)) {
            if (CentsOf(line.applyAmount) == 0)
                continue;
            ApplyToProject(db, customerKey, entry, line);
            ++result.paymentRows;
        }
        // Runs after all of the customer's project balances have moved.
        TallyProjectBalanceOutstanding(db, customerKey);
    });
    // Keys are listed by flag, not amount, so a flagged line with no cents is still listed, as
    // text in the caller's order.
    for (const TCustomerPaymentLine &line : lines) {
        if (line.applyFlag != 0)
            result.selectedProjectKeys.append(QString::number(line.projectKey));
    }
    AddLine(QStringLiteral("Payment rows = %1").arg(result.paymentRows));
    return result;
}

// Leaves the project query on the first record whose key is listed, or at its end when none is; a
// key that is not a number is read as 0.
void ProjectPrimingRead(TDataSet &projects, const QStringList &selectedProjectKeys)
{
    PLD_TRACE("TForm_CustomerPayment.ProjectPrimingRead");
    if (!projects.Active())
        return;
    QList<int> keys;
    for (const QString &key : selectedProjectKeys)
        keys.append(key.trimmed().toInt());
    for (projects.First(); !projects.Eof(); projects.Next()) {
        if (keys.contains(int(projects.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger())))
            return;
    }
}
