#include "data/ProjectPricing.h"

#include "data/BoundQuery.h"
#include "data/DatabaseError.h"
#include "data/Dialogs.h"
#include "data/UnitOfWork.h"
#include "data/ValueRoutines.h"
#include "trace/DebugModule.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtMath>

#include <functional>

namespace {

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
    return flag.toString().trimmed() == QLatin1String("1");
}

qint64 Cents(double amount)
{
    return qRound64(amount * 100.0);
}

// Line items flagged taxable (1) and all the others, summed apart.
std::pair<double, double> LineItemSums(QSqlDatabase &db, int projectKey)
{
    double taxable = 0, other = 0;
    QSqlQuery items = RunBound(db,
        QStringLiteral("SELECT PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX FROM PROJECT_LINE_ITEM "
                       "WHERE PROJECT_KEY = ?"),
        {projectKey});
    while (items.next())
        (IsOne(items.value(1)) ? taxable : other) += items.value(0).toDouble();
    return {taxable, other};
}

double PaymentSum(QSqlDatabase &db, int projectKey)
{
    double total = 0;
    QSqlQuery payments = RunBound(
        db, QStringLiteral("SELECT PROJECT_PAYMENT_AMOUNT FROM PROJECT_PAYMENT WHERE PROJECT_KEY = ?"), {projectKey});
    while (payments.next())
        total += payments.value(0).toDouble();
    return total;
}

// The last measured value of the rate measure, 0 when it is not measured (or none).
double MeasuredValue(QSqlDatabase &db, int projectKey, const QString &rateMeasure)
{
    if (rateMeasure.isEmpty())
        return 0;
    QSqlQuery rows = RunBound(db,
        QStringLiteral("SELECT PROJECT_MEASURE_VALUE FROM PROJECT_MEASURE WHERE PROJECT_KEY = ? AND MEASURE_KEY = ?"),
        {projectKey, rateMeasure});
    double value = 0;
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
    if (!q.next())
        throw EPelidor(QStringLiteral("Project %1 does not exist.").arg(projectKey));
    ProjectRow row;
    row.customerKey = q.value(0).toInt();
    row.species = Text(q, "SPECIES_KEY");
    row.pose = Text(q, "POSE_KEY");
    row.money.baseRate = Amount(q, "PROJECT_BASE_RATE");
    row.money.discount = Amount(q, "PROJECT_DISCOUNT");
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

bool TakeLineItemTotals(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
    const auto [taxable, other] = LineItemSums(db, projectKey);
    if (taxable == row.money.taxableItems && other == row.money.otherItems)
        return false;
    row.money.taxableItems = taxable;
    row.money.otherItems = other;
    return true;
}

bool TakePaymentTotal(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
    const double paid = PaymentSum(db, projectKey);
    if (paid == row.money.payments)
        return false;
    row.money.payments = paid;
    return true;
}

bool TakeMeasuredRate(QSqlDatabase &db, int projectKey, ProjectRow &row)
{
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
    RunBound(db,
        QStringLiteral("UPDATE PROJECT SET PROJECT_BASE_RATE = ?, PROJECT_CALCULATION_DISTANCE = ?, "
                       "PROJECT_BALANCE_TAX_LINEITEM = ?, PROJECT_BALANCE_LINEITEM = ?, PROJECT_BALANCE_PAY = ?, "
                       "PROJECT_BALANCE_OUTSTANDING = ?, PROJECT_DEPOSIT_REQUEST = ?, PROJECT_MODIFY_DATE = ? "
                       "WHERE PROJECT_KEY = ?"),
        {row.money.baseRate, row.distance, row.money.taxableItems, row.money.otherItems, row.money.payments,
            balance.outstanding, row.noDeposit && row.deposit == 0 ? QVariant() : QVariant(row.deposit),
            QDate::currentDate(), projectKey});
}

// Reads the project, lets the rule take its total and, when it changed, stores the row
// with its new balance and deposit and the customer's balance, all in one unit of work.
ProjectTotalsPost PostWhenChanged(QSqlDatabase &db, int projectKey, const TotalsRule &takeTotal)
{
    ProjectTotalsPost result;
    RunUnitOfWork(db, [&] {
        ProjectRow row = ReadProject(db, projectKey);
        if (!takeTotal(db, projectKey, row))
            return;
        result.balance = DetermineOutstandingBalance(row.money);
        result.deposit = ApplyDepositRules(row.deposit, row.depositIsAmount, result.balance.outstanding, false);
        row.deposit = result.deposit.deposit;
        WriteProject(db, projectKey, row, result.balance);
        StoreCustomerBalance(db, row.customerKey);
        result.posted = true;
    });
    // Told once the work is stored, so no box waits with the unit of work open.
    if (result.posted && result.deposit.outcome == DepositDecision::Outcome::ZeroedPaidOff)
        ShowInformation(PaidOffDepositMessage);
    return result;
}

} // namespace

double dmFillProjectSalesTax(QSqlDatabase db, const QString &customerState)
{
    PLD_TRACE("TDataModule_PLD.dmFillProjectSalesTax");
    QSqlQuery q = RunBound(db,
        QStringLiteral("SELECT BUSINESS_STATE, BUSINESS_SALESTAX, BUSINESS_OPTION_PRINTOUT, BUSINESS_OPTION_SALESTAX "
                       "FROM CONTROL_BUSINESS "));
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
    if (q.next() && IsOne(q.value(3)))
        return Text(q, "MEASURE_KEY");
    return {};
}

ProjectTotalsPost UpdateProjectLineItemAccumulationAmounts(QSqlDatabase db, int projectKey)
{
    PLD_TRACE("wwQuery_PROJECT_LINE_ITEM.UpdateProjectLineItemAccumulationAmounts");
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

bool StoreCustomerBalance(QSqlDatabase db, int customerKey)
{
    PLD_TRACE("TDataModule_PLD.StoreCustomerBalance");
    bool wrote = false;
    RunUnitOfWork(db, [&] {
        QSqlQuery sum = RunBound(db,
            QStringLiteral("SELECT (SELECT SUM(PROJECT_BALANCE_OUTSTANDING) FROM PROJECT WHERE CUSTOMER_KEY = ?), "
                           "CUSTOMER_BALANCE_OUTSTANDING FROM CUSTOMER WHERE CUSTOMER_KEY = ?"),
            {customerKey, customerKey});
        if (!sum.next())
            throw EPelidor(QStringLiteral("Customer %1 does not exist.").arg(customerKey));
        const double total = sum.value(0).toDouble();
        if (!sum.value(1).isNull() && Cents(sum.value(1).toDouble()) == Cents(total))
            return;
        RunBound(db,
            QStringLiteral("UPDATE CUSTOMER SET CUSTOMER_BALANCE_OUTSTANDING = ?, CUSTOMER_MODIFY_DATE = ? "
                           "WHERE CUSTOMER_KEY = ?"),
            {total, QDate::currentDate(), customerKey});
        wrote = true;
    });
    return wrote;
}
