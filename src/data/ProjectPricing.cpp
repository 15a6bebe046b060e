/*
 * Recomputes a project's stored totals when its line items, payments or rate measure change, and
 * then its customer's outstanding balance. Each Update...AccumulationAmounts entry hands a
 * TotalsRule to PostWhenChanged, which in one unit of work locks the project row, reads it and
 * lets the rule replace one total. Only when that total changed does it apply the balance and
 * deposit rules, write the row and re-tally the customer. Sums are made in whole cents with
 * TMoneySum and cut with TruncateToCents before they are stored. The row locks are taken only on
 * PostgreSQL.
 */
#include "data/ProjectPricing.h"

#include "data/BoundQuery.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/LockWait.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/UnitOfWork.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace {

// Reads by column name; a null column gives 0.
double Amount(const QSqlQuery &query, const char *column)
{
    return query.value(QString::fromLatin1(column)).toDouble();
}

QString Text(const QSqlQuery &query, const char *column)
{
    return query.value(QString::fromLatin1(column)).toString();
}

bool IsOne(const QVariant &flag)
{
    // Compared as trimmed text, so an integer 1, "1" and "1 " all count; anything else, null
    // included, is false.
    return flag.toString().trimmed() == QLatin1String("1");
}

// Line items flagged taxable (1) and all the others, summed apart in whole cents.
std::pair<double, double> LineItemSums(QSqlDatabase &db, int projectKey)
{
    TMoneySum taxable, other;
    // Each rate is cut to cents as it is added: 1.239 and 2.001 sum to 1.23 + 2.00 = 3.23, where
    // cutting the plain sum 3.240 would give 3.24.
    QSqlQuery items = RunBound(db,
        QStringLiteral("SELECT PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX FROM PROJECT_LINE_ITEM "
                       "WHERE PROJECT_KEY = ?"),
        {projectKey});
    while (items.next())
        (IsOne(items.value(1)) ? taxable : other).add(items.value(0).toDouble());
    return {taxable.value(), other.value()};
}

double PaymentSum(QSqlDatabase &db, int projectKey)
{
    TMoneySum total;
    QSqlQuery payments = RunBound(
        db, QStringLiteral("SELECT PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE PROJECT_KEY = ?"), {projectKey});
    while (payments.next())
        total.add(payments.value(0).toDouble());
    return total.value();
}

// Takes the row's write lock before its totals are read (PostgreSQL; SQLite's write
// transaction already lets one writer in at a time), so two workstations writing one
// project's totals take turns and both count. NO KEY UPDATE, because a detail row
// written in the same unit holds a key-share lock on its project and customer.
void LockRow(QSqlDatabase &db, const QString &table, const QString &keyColumn, int key)
{
    if (DialectOf(db) != Dialect::PostgreSQL)
        return;
    // Only the lock matters, not the rows. It is held until the surrounding transaction ends; a
    // wait that runs out throws instead of blocking.
    WithLockWaitLimit(db, TotalsOperation, [&] {
        // Table and key column are spliced into the text; only the key is bound.
        RunBound(db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ? FOR NO KEY UPDATE").arg(keyColumn, table), {key});
    });
}

// The last measured value of the rate measure, 0 when it is not measured (or none).
double MeasuredValue(QSqlDatabase &db, int projectKey, const QString &rateMeasure)
{
    // An empty key means the pose has no rate measure.
    if (rateMeasure.isEmpty())
        return 0;
    QSqlQuery rows = RunBound(db,
        QStringLiteral("SELECT PROJECT_MEASURE_VALUE FROM PROJECT_MEASURE WHERE PROJECT_KEY = ? AND MEASURE_KEY = ?"),
        {projectKey, rateMeasure});
    double value = 0;
    // If several rows match, the last one read wins; no row leaves 0.
    while (rows.next())
        value = rows.value(0).toDouble();
    return value;
}

struct ProjectRow
{
    int customerKey = 0;
    QString species, pose;
    ProjectMoney money;
    double deposit = 0;
    // Set from the column's nullness, since Amount reads null as 0 and would hide it.
    bool noDeposit = false; // an empty deposit request stays empty
    bool depositIsAmount = false;
    double calculationRate = 0;
    double distance = 0;
};

ProjectRow ReadProject(QSqlDatabase &db, int projectKey)
{
    QSqlQuery q = RunBound(db,
        QStringLiteral(
            "SELECT CUSTOMER_KEY, SPECIES_KEY, POSE_KEY, PROJECT_BASE_RATE, PROJECT_DISCOUNT, EXPAND_CHAR10, "
            "PROJECT_SALES_TAX, PROJECT_DEPOSIT_REQUEST, EXPAND_CHAR16, PROJECT_BALANCE_PAY, "
            "PROJECT_BALANCE_TAX_LINEITEM, PROJECT_BALANCE_LINEITEM, PROJECT_CALCULATION_RATE, "
            "PROJECT_CALCULATION_DISTANCE FROM PROJECT WHERE PROJECT_KEY = ?"),
        {projectKey});
    // A missing project throws out of the caller's unit of work.
    if (!q.next())
        throw EPelidor(QStringLiteral("Project %1 does not exist.").arg(projectKey));
    ProjectRow row;
    // Read by position; the other columns are read by name.
    row.customerKey = q.value(0).toInt();
    row.species = Text(q, "SPECIES_KEY");
    row.pose = Text(q, "POSE_KEY");
    row.money.baseRate = Amount(q, "PROJECT_BASE_RATE");
    row.money.discount = Amount(q, "PROJECT_DISCOUNT");
    // A discount or deposit type holding the amount symbol makes that figure an amount rather than
    // a percentage.
    row.money.discountIsAmount = DiscountIsAmount(Text(q, "EXPAND_CHAR10"));
    row.money.salesTax = Amount(q, "PROJECT_SALES_TAX");
    row.deposit = Amount(q, "PROJECT_DEPOSIT_REQUEST");
    row.noDeposit = q.value(QStringLiteral("PROJECT_DEPOSIT_REQUEST")).isNull();
    row.depositIsAmount = DepositRequestIsAmount(Text(q, "EXPAND_CHAR16"));
    row.money.payments = Amount(q, "PROJECT_BALANCE_PAY");
    row.money.taxableItems = Amount(q, "PROJECT_BALANCE_TAX_LINEITEM");
    row.money.otherItems = Amount(q, "PROJECT_BALANCE_LINEITEM");
    row.calculationRate = Amount(q, "PROJECT_CALCULATION_RATE");
    row.distance = Amount(q, "PROJECT_CALCULATION_DISTANCE");
    return row;
}

using TotalsRule = std::function<bool(QSqlDatabase &, int, ProjectRow &)>;

// Returns false when both sums match the stored figures to the cent, so PostWhenChanged writes
// nothing.
bool TakeLineItemTotals(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
    const auto [taxable, other] = LineItemSums(db, projectKey);
    if (SameAmount(taxable, row.money.taxableItems) && SameAmount(other, row.money.otherItems))
        return false;
    row.money.taxableItems = taxable;
    row.money.otherItems = other;
    return true;
}

bool TakePaymentTotal(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
    const double paid = PaymentSum(db, projectKey);
    // Same rule as the line items: unchanged to the cent means no write.
    if (SameAmount(paid, row.money.payments))
        return false;
    row.money.payments = paid;
    return true;
}

bool TakeMeasuredRate(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
    // With no rate measure the measured value is 0; PerUnitBaseRate then decides whether B and the
    // distance change.
    const double measured = MeasuredValue(db, projectKey, RateMeasureKey(db, row.species, row.pose));
    const PerUnitRate perUnit = PerUnitBaseRate(row.calculationRate, row.distance, measured);
    if (!perUnit.changed)
        return false;
    row.distance = perUnit.distance;
    row.money.baseRate = perUnit.baseRate;
    return true;
}

void WriteProject(QSqlDatabase &db, int projectKey, const ProjectRow &row, const ProjectBalance &balance)
{
    // The money columns are cut to cents again on the way in, and the distance is stored as it is.
    // The deposit stays null only while it was null and is still 0, so a deposit cut to 0 on a
    // null column writes null.
    RunBound(db,
        QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = ?, PROJECT_CALCULATION_DISTANCE = ?, "
                       "PROJECT_BALANCE_TAX_LINEITEM = ?, PROJECT_BALANCE_LINEITEM = ?, PROJECT_BALANCE_PAY = ?, "
                       "PROJECT_BALANCE_OUTSTANDING = ?, PROJECT_DEPOSIT_REQUEST = ?, PROJECT_MODIFY_DATE = ? "
                       "WHERE PROJECT_KEY = ?"),
        {TruncateToCents(row.money.baseRate), row.distance, TruncateToCents(row.money.taxableItems),
            TruncateToCents(row.money.otherItems), TruncateToCents(row.money.payments),
            TruncateToCents(balance.outstanding),
            row.noDeposit && row.deposit == 0 ? QVariant() : QVariant(row.deposit), ProgramToday(), projectKey});
}

// Reads the project, lets the rule take its total and, when it changed, stores the row
// with its new balance and deposit and the customer's balance, all in one unit of work
// (the caller's, when the detail row is being written in one).
ProjectTotalsPost PostWhenChanged(QSqlDatabase &db, int projectKey, const TotalsRule &takeTotal)
{
    // When the rule reports no change, posted stays false and balance and deposit keep their
    // defaults.
    ProjectTotalsPost result;
    RunUnitOfWork(db, [&] {
        // Lock before reading, so a second workstation's post waits and then reads the totals the
        // first one stored instead of overwriting them.
        LockProjectRow(db, projectKey);
        ProjectRow row = ReadProject(db, projectKey);
        if (!takeTotal(db, projectKey, row))
            return;
        result.balance = DetermineOutstandingBalance(row.money);
        // false: a totals post is never the Main page, so a fixed deposit above the new balance is
        // cut, not refused.
        result.deposit = ApplyDepositRules(row.deposit, row.depositIsAmount, result.balance.outstanding, false);
        row.deposit = result.deposit.deposit;
        WriteProject(db, projectKey, row, result.balance);
        // Sums every project's stored outstanding, which within this transaction includes the
        // value just written.
        TallyProjectBalanceOutstanding(db, row.customerKey);
        result.posted = true;
        // Told once the work is stored, so no box waits with the unit of work open.
        if (result.deposit.outcome == DepositDecision::Outcome::ZeroedPaidOff)
            AfterCommit(db, [] { ShowInformation(PaidOffDepositMessage); });
    });
    return result;
}

} // namespace

double dmFillProjectSalesTax(QSqlDatabase db, const QString &customerState)
{
    PLD_TRACE("TDataModule_PLD.dmFillProjectSalesTax");
    QSqlQuery q = RunBound(db,
        QStringLiteral("SELECT BUSINESS_STATE, BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX "
                       "FROM CONTROL_BUSINESS "));
    // Only the first row is read; with none the default rate is 0.
    if (!q.next())
        return 0;
    return DefaultSalesTax(
        Text(q, "BUSINESS_OPTION_SALESTAX"), Amount(q, "BUSINESS_SALESTAX"), Text(q, "BUSINESS_STATE"), customerState);
}

ProjectBaseRate FillProjectBaseRate(QSqlDatabase db, const QString &species, const QString &pose)
{
    PLD_TRACE("TDataModule_PLD.FillProjectBaseRate");
    QSqlQuery q = RunBound(db,
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG FROM CONTROL_POSE "
                       "WHERE SPECIES_KEY = ? AND POSE_KEY = ?"),
        {species, pose});
    ProjectBaseRate rate;
    // If several rows match, the last one wins. The calculation rate is set only for a per-unit
    // pose and otherwise stays 0, which PerUnitBaseRate reads as not priced per unit.
    while (q.next()) {
        rate.baseRate = Amount(q, "POSE_RATE");
        if (IsOne(q.value(3)))
            rate.calculationRate = rate.baseRate;
    }
    return rate;
}

QString RateMeasureKey(QSqlDatabase db, const QString &species, const QString &pose)
{
    QSqlQuery q = RunBound(db,
        QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT "
                       "FROM CONTROL_MEASURE WHERE SPECIES_KEY = ? AND POSE_KEY = ? AND MEASURE_PER_RATE_FLAG = ?"),
        {species, pose, 1});
    // The query already asks for the flag value 1; only the first row is looked at, and its flag
    // is checked again as text.
    if (q.next() && IsOne(q.value(3)))
        return Text(q, "MEASURE_KEY");
    return {};
}

ProjectTotalsPost UpdateProjectLineItemAccumulationAmounts(QSqlDatabase db, int projectKey)
{
    PLD_TRACE("wwQuery_PROJECT_LINE_ITEM.UpdateProjectLineItemAccumulationAmounts");
    // Each entry differs only in the rule that takes its total.
    return PostWhenChanged(db, projectKey, TakeLineItemTotals);
}

ProjectTotalsPost UpdateProjectMeasureAccumulationAmounts(QSqlDatabase db, int projectKey)
{
    PLD_TRACE("wwQuery_PROJECT_MEASURE.UpdateProjectMeasureAccumulationAmounts");
    return PostWhenChanged(db, projectKey, TakeMeasuredRate);
}

ProjectTotalsPost UpdateProjectPaymentAccumulationAmounts(QSqlDatabase db, int projectKey)
{
    PLD_TRACE("wwQuery_PROJECT_PAYMENT.UpdateProjectPaymentAccumulationAmounts");
    return PostWhenChanged(db, projectKey, TakePaymentTotal);
}

void LockProjectRow(QSqlDatabase db, int projectKey)
{
    // The same lock PostWhenChanged takes before reading the project.
    LockRow(db, QStringLiteral("PROJECT"), QStringLiteral("PROJECT_KEY"), projectKey);
}

TCustomerBalance TallyProjectBalanceOutstanding(QSqlDatabase db, int customerKey)
{
    PLD_TRACE("TDataModule_PLD.TallyProjectBalanceOutstanding");
    TCustomerBalance result;
    RunUnitOfWork(db, [&] {
        // Locked before the read, so two workstations' tallies of one customer take turns.
        LockRow(db, QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_KEY"), customerKey);
        QSqlQuery stored = RunBound(db,
            QStringLiteral("SELECT CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"), {customerKey});
        // A missing customer throws, ending the tally before anything is written.
        if (!stored.next())
            throw EPelidor(QStringLiteral("Customer %1 does not exist.").arg(customerKey));
        // Kept as a variant so that a null stored balance is told apart from 0 and is always
        // written.
        const QVariant before = stored.value(0);
        TMoneySum total;
        QSqlQuery projects = RunBound(db,
            QStringLiteral("SELECT PROJECT_BALANCE_OUTSTANDING FROM PROJECT WHERE CUSTOMER_KEY = ?"), {customerKey});
        // Each project's outstanding is cut to cents as it is added; a customer with no projects
        // tallies 0.
        while (projects.next())
            total.add(projects.value(0).toDouble());
        result.balance = total.value();
        AddLine(QStringLiteral("Tally = ") + FormatMoney(result.balance));
        // Exactly: a stored residue such as -1e-15 is settled too.
        if (!before.isNull() && before.toDouble() == result.balance)
            return;
        // Reached when the stored balance is null or differs from the tally.
        RunBound(db,
            QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = ?, CUSTOMER_MODIFY_DATE = ? "
                           "WHERE CUSTOMER_KEY = ?"),
            {result.balance, ProgramToday(), customerKey});
        // Tells the caller the customer row was rewritten; it stays false when the row already
        // held the tally.
        result.written = true;
    });
    return result;
}
