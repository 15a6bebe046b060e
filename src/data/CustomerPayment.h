#pragma once

#include "data/TextTable.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;

// One payment of a customer spread over the customer's projects: the working text table
// CUSTPAYTABLE (one line per project with its total, outstanding balance, the amount to
// apply and a receipt mark), the quick settings of the apply column, the check of the
// amount against the apply total, and the application itself, all or nothing.

// The project total the spread shows: base rate, line items and sales tax, without the
// discount (the outstanding balance beside it has the discount taken off).
double CustomerPaymentProjectTotal(double baseRate, double taxableItems, double otherItems, double salesTax);

// One line of the text table.
struct TCustomerPaymentLine
{
    int projectKey = 0;
    double total = 0;
    double outstanding = 0;
    double applyAmount = 0;
    int applyFlag = 0;
};

// The layout: ProjectKey, ProjectTotal, ProjectOutstanding, ProjectApplyAmt,
// ProjectApplyFlag (39 characters a line).
TextTableSchema CustomerPaymentSchema();

// What the buttons under the grid set in every line.
enum class TQuickSetMode { ApplyAll, HalfAll, ClearAll, Refresh };

struct TQuickSetTally
{
    double applyTotal = 0;
    int receiptCount = 0;
};

// The tally a quick setting starts from: no apply total; the receipt count is kept only
// when the marks are merely counted again (Refresh).
TQuickSetTally QuickSetStart(TQuickSetMode mode, const TQuickSetTally &before);
// Sets one line as the mode says and counts it in the tally. Half of the outstanding
// amount is cut to cents, never rounded up.
void QuickSetLine(TQuickSetMode mode, TCustomerPaymentLine &line, TQuickSetTally &tally);

// The working table of the Customer Payment screen and its sums. Its data file is written
// from the project dataset (wwQuery_PROJECT, the current customer's projects) while the
// regeneration switch is on, and read and edited through wwTable_ASCII_CUSTOMER_PAYMENT.
class TCustomerPaymentTable
{
public:
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    double ProjectTotalSum() const { return m_projectTotalSum; }
    double OutstandingSum() const { return m_outstandingSum; }

    // Writes CUSTPAYTABLE.SCH in ProgramDataPath.
    void GenerateTextScheme() const;
    // With the switch on and the project dataset not being edited: one line per project
    // (apply amount "00000.00", mark "0"), the two sums made on the way, and the text
    // table reopened on its first line.
    void GenerateTextData();

    // Sets every line of the open text table as the mode says (each line edited and
    // posted) and gives the new tally.
    TQuickSetTally QuickSet(TQuickSetMode mode, const TQuickSetTally &before);
    // The lines of the open text table as they stand, in their order.
    QList<TCustomerPaymentLine> Lines() const;

private:
    bool m_enabled = false;
    double m_projectTotalSum = 0;
    double m_outstandingSum = 0;
};

// The program's one table.
TCustomerPaymentTable &CustomerPaymentTable();

// The warning when the apply total is not the amount of the payment (the shop's own
// words, spelling included) and the confirmation before anything is written.
inline const QString ApplyTotalDiffersMessage
    = QStringLiteral(" The \"Apply Amt\" column total must equal the \"Amount\" of paymemt. ");
inline const QString AboutToPostMessage
    = QStringLiteral("  About to post information to database!  \n\r\n\r  Shall we continue?");

enum class TAmountCheck { Accepted, Differs, Declined };

// The sum of the apply amounts of the lines, each cut to cents.
double ApplyTotalOf(const QList<TCustomerPaymentLine> &lines);

// A payment larger than what a project owes leaves it in credit; the shop may take that,
// but is asked first, naming each project and its credit. Empty when no line does.
inline const QString CreditLeftFormat = QStringLiteral("Project %1 is left with a credit of %2.");
inline const QString CreditQuestionFormat = QStringLiteral("The payment is more than owed:\n%1\n\nKeep the credit?");
QString CreditLeftMessage(const QList<TCustomerPaymentLine> &lines);

// The amount rounded to cents against the sum of exactly the lines that ProcessPayment
// will write (applyTotal, stored back). Equal zeros pass at once; different amounts focus
// the amount (focusAmount) and warn; equal amounts that leave a project in credit ask
// about the credit first, and pass only when the user answers Yes to the confirmation.
TAmountCheck ValidateAmount(double amount, const QList<TCustomerPaymentLine> &lines, double &applyTotal,
    const std::function<void()> &focusAmount);

// The payment as the user described it.
struct TPaymentEntry
{
    QString method;
    QString description;
    QDateTime dateTime;
};

struct TPaymentResult
{
    QStringList selectedProjectKeys; // the lines marked for a receipt, as text
    int paymentRows = 0;
};

// Every line with an apply amount becomes a payment row of its project (of this customer)
// and comes off that project's balance: PROJECT_BALANCE_PAY goes up and
// PROJECT_BALANCE_OUTSTANDING down by the amount, in whole cents, nothing else of the
// project changes. The customer's balance becomes the sum of the project balances. All of
// it commits in one unit of work or none of it does (the failure is raised). Each project
// is locked while it is written; one whose balance is no longer the one the line shows
// (another workstation paid meanwhile) refuses the whole payment with EWriteConflict. A
// payment row never takes the date and time of a row its project already has: it moves
// on by a second until free.
TPaymentResult ProcessPayment(
    QSqlDatabase db, int customerKey, const TPaymentEntry &entry, const QList<TCustomerPaymentLine> &lines);

// Moves the project dataset to the first project, in its order, whose key is one of the
// keys (compared as integers); to its end when there is none.
void ProjectPrimingRead(TDataSet &projects, const QStringList &selectedProjectKeys);
