/*
 * Builds the list of report-selection screen descriptions, one per report screen, and finds a
 * description by screen code or class name. Member fills the fields every description has.
 * ProjectMember, TempCustomerMember and OwnMember then add sorts, columns and searches that suit
 * where the candidate rows come from. WithRange, WithProjectDates, FromToday and Printed add
 * date-picker settings on top of that result. ViewRows, InRange, DateInOrOut and NotFinished put
 * together the candidate SQL, which leaves named parameters such as :FROM_DATE, :BEYOND_DATE,
 * :FINISHED_SINCE, :HISTORY and :WORKSTATION for the code that runs the query to bind. The list is
 * built on the first call to ReportSelectionMembers and kept in a function-local static, so the
 * references the lookups return stay valid for the rest of the run.
 */
#include "reports/ReportSelection.h"

#include "reports/ReportCodes.h"
#include "trace/Exceptions.h"

// The report screen family: one line of facts per member. The class does the rest.

namespace {

// ---- candidates ----------------------------------------------------------------------

// A row of the customer-project selection view, with the customer's name keys beside it
// so names sort and are found as everywhere else.
QString ViewRows(const QString &where, const QString &joins = QString())
{
    // The view's key and date columns come first, then the two name sort columns from the joined
    // CUSTOMER row. Extra joins passed in must therefore use aliases other than V and C.
    QString sql = QStringLiteral(
        "SELECT V.CUSTOMER_KEY, V.CUSTOMER_LAST_NAME_KEY, V.CUSTOMER_FIRST_NAME_KEY, V.PROJECT_KEY, V.SPECIES_KEY, "
        "V.POSE_KEY, V.ACTION_KEY, V.PROJECT_DATE_IN, V.PROJECT_DATE_OUT, V.EXPAND_DATE1, "
        "C.CUSTOMER_LAST_NAME_SORT, C.CUSTOMER_FIRST_NAME_SORT "
        "FROM CUSTOMER_PROJECT_SELECTION_VIEW V JOIN CUSTOMER C ON C.CUSTOMER_KEY = V.CUSTOMER_KEY");
    // Joins go in before the WHERE and are appended with no separator, so each must start with a
    // space. For example, ViewRows("X", JoinProject) ends in "... = V.CUSTOMER_KEY JOIN PROJECT P
    // ON ... WHERE X".
    sql += joins;
    // An empty filter leaves the query unfiltered. The worksheet and material members pass
    // QString() and list every row of the view.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

// The leading space is needed because ViewRows appends joins directly. The alias P is what the
// invoice, sales tax and outstanding balance filters refer to.
const QString JoinProject
    = QStringLiteral(" JOIN PROJECT P ON P.CUSTOMER_KEY = V.CUSTOMER_KEY AND P.PROJECT_KEY = V.PROJECT_KEY");

// From the first day to the end of the last: a date-time on the To day is in the range.
QString InRange(const QString &column)
{
    // InRange("V.PROJECT_DATE_IN") gives "(V.PROJECT_DATE_IN >= :FROM_DATE AND V.PROJECT_DATE_IN <
    // :BEYOND_DATE)". The upper bound is exclusive, so :BEYOND_DATE has to be past the end of the
    // To day.
    return QStringLiteral("(%1 >= :FROM_DATE AND %1 < :BEYOND_DATE)").arg(column);
}

// A project is a candidate when either its in-date or its out-date falls in the range. Both
// parameter names appear twice in this clause.
const QString DateInOrOut = QStringLiteral("(") + InRange(QStringLiteral("V.PROJECT_DATE_IN")) + QStringLiteral(" OR ")
    + InRange(QStringLiteral("V.PROJECT_DATE_OUT")) + QStringLiteral(")");

// A project counts as not finished when it has no finish date, or a finish date earlier than
// :FINISHED_SINCE.
const QString NotFinished
    = QStringLiteral("(V.PROJECT_DATE_FINISH IS NULL OR V.PROJECT_DATE_FINISH < :FINISHED_SINCE)");

// The LEFT JOIN keeps a TEMP_CUSTOMER row even when no CUSTOMER row matches; its two sort columns
// are then null. Only rows for the :WORKSTATION parameter are read.
const QString TempCustomers = QStringLiteral(
    "SELECT T.CUSTOMER_KEY, T.CUSTOMER_LAST_NAME_KEY, T.CUSTOMER_FIRST_NAME_KEY, C.CUSTOMER_LAST_NAME_SORT, "
    "C.CUSTOMER_FIRST_NAME_SORT FROM TEMP_CUSTOMER T LEFT JOIN CUSTOMER C ON C.CUSTOMER_KEY = T.CUSTOMER_KEY "
    "WHERE T.WORKSTATION_KEY = :WORKSTATION");

// These are the sortKeys for every member whose rows carry customer names.
const QStringList CustomerNameKeys {
    QStringLiteral("CUSTOMER_LAST_NAME_SORT"), QStringLiteral("CUSTOMER_FIRST_NAME_SORT")};
// A project row is identified by the pair of keys, never by PROJECT_KEY alone.
const QStringList ProjectIdentity {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("PROJECT_KEY")};

// ---- sorts, columns, searches ------------------------------------------------------------

QList<TSelectionSort> Sorts(std::initializer_list<const char *> fields, const char *then = nullptr)
{
    QList<TSelectionSort> sorts;
    // Every field gets the same tie-breaker, and a null then gives an empty one. For example,
    // Sorts({"A", "B"}, "X") yields {A, X} and {B, X}.
    for (const char *field : fields)
        sorts << TSelectionSort {QString::fromLatin1(field), then ? QString::fromLatin1(then) : QString()};
    return sorts;
}

const QList<TSelectionSort> &WorksheetSorts()
{
    // Built once and shared by every ProjectMember. The seven fields match the seven
    // ProjectSearches.
    static const QList<TSelectionSort> sorts = Sorts({"CUSTOMER_KEY", "CUSTOMER_LAST_NAME_KEY",
        "CUSTOMER_FIRST_NAME_KEY", "PROJECT_KEY", "SPECIES_KEY", "POSE_KEY", "ACTION_KEY"});
    return sorts;
}

QList<TSelectionSort> WorksheetSortsThen(const char *then)
{
    // The shared static list is copied, so changing then here leaves it untouched.
    // WorksheetSortsThen("PROJECT_DATE_IN") gives the seven worksheet sorts, each with
    // PROJECT_DATE_IN as its tie-breaker.
    QList<TSelectionSort> sorts = WorksheetSorts();
    for (TSelectionSort &sort : sorts)
        sort.then = QString::fromLatin1(then);
    return sorts;
}

// The customer-project view's columns as the data module shows them, for the members
// that read the same rows through the utility query.
const QList<FieldLook> &ViewColumns()
{
    // The lookup runs once, on the first call. The presentation must therefore be findable by the
    // time the members are first built. If it is not found, the list stays empty for the rest of
    // the run, and the Utility members built from it get no columns.
    static const QList<FieldLook> columns = [] {
        const ScreenPresentation *view
            = FindScreenPresentation(QStringLiteral("wwQuery_VIEW_CUSTOMER_PROJECT"), ReportCode_ProjectWorksheet);
        return view ? view->shown : QList<FieldLook>();
    }();
    return columns;
}

const QList<TSelectionSearch> &ProjectSearches()
{
    // The first three entries are the customer searches. CustomerSearches takes them by position,
    // so their order matters.
    static const QList<TSelectionSearch> searches {
        {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("Customer number lookup")},
        {QStringLiteral("CUSTOMER_LAST_NAME_KEY"), QStringLiteral("Customer last name lookup")},
        {QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), QStringLiteral("Customer first name lookup")},
        {QStringLiteral("PROJECT_KEY"), QStringLiteral("Project number lookup")},
        {QStringLiteral("SPECIES_KEY"), QStringLiteral("Species lookup")},
        {QStringLiteral("POSE_KEY"), QStringLiteral("Pose lookup")},
        {QStringLiteral("ACTION_KEY"), QStringLiteral("Action lookup")},
    };
    return searches;
}

QList<TSelectionSearch> CustomerSearches()
{
    // Yields the customer number, last name and first name searches, in that order.
    return ProjectSearches().mid(0, 3);
}

TScreenDescription Screen(int code, const char *className, const char *caption, int help, const char *section)
{
    // The help page is "reports#" followed by the section. For example, section "worksheet" gives
    // "reports#worksheet".
    return {.code = code,
        .name = QString::fromLatin1(className),
        .title = QString::fromLatin1(caption),
        .helpContext = help,
        .helpPage = QStringLiteral("reports#") + QString::fromLatin1(section)};
}

// A member reading the customer-project view.
// What every member names: its screen, command, global, where its candidates come from
// and what identifies a row.
TReportSelectionDescription Member(TScreenDescription screen, const char *command, TForm_ReportSelection *&global,
    TCandidateSet set, const QString &candidates, QStringList identity, QStringList sortKeys)
{
    // Only the common fields are set here. Sorts, columns, searches, date settings and flags keep
    // their defaults until the caller fills them.
    TReportSelectionDescription d;
    d.screen = std::move(screen);
    d.command = QString::fromLatin1(command);
    // The address of the caller's form pointer is stored, not its current value, so later
    // assignments to that global are seen through the description.
    d.global = &global;
    d.candidateSet = set;
    d.candidates = candidates;
    d.identity = std::move(identity);
    d.sortKeys = std::move(sortKeys);
    return d;
}

TReportSelectionDescription ProjectMember(TScreenDescription screen, const char *command,
    TForm_ReportSelection *&global, const QString &candidates, TCandidateSet set = TCandidateSet::CustomerProjectView)
{
    // Every project member identifies rows by customer and project key and sorts names by the
    // customer name keys, whatever its filter.
    TReportSelectionDescription d
        = Member(std::move(screen), command, global, set, candidates, ProjectIdentity, CustomerNameKeys);
    d.sorts = WorksheetSorts();
    // Only the Utility candidate set gets explicit columns, taken from the view's presentation.
    // Members on the view itself leave columns empty. Income and Sales Tax are the members here
    // that pass Utility.
    if (set == TCandidateSet::Utility)
        d.columns = ViewColumns();
    d.searches = ProjectSearches();
    return d;
}

TReportSelectionDescription WithRange(TReportSelectionDescription d)
{
    // WithRange and WithProjectDates differ only in the date mode they set. Both turn on the
    // low/high date buttons.
    d.dates = TSelectionDates::Range;
    d.lowHighButtons = true;
    return d;
}

TReportSelectionDescription WithProjectDates(TReportSelectionDescription d)
{
    d.dates = TSelectionDates::ProjectDates;
    d.lowHighButtons = true;
    return d;
}

// Pickers that start from today, without "Low Date" and "High Date".
TReportSelectionDescription FromToday(TReportSelectionDescription d, TSelectionDates dates, int fromDays, int toDays)
{
    // fromDays and toDays are offsets from today. Completion passes -30 and 0 for the last thirty
    // days up to today; Estimate passes 0 and 10 for today to ten days ahead. lowHighButtons is
    // not touched here.
    d.dates = dates;
    d.startsToday = true;
    d.fromDays = fromDays;
    d.toDays = toDays;
    return d;
}

TReportSelectionDescription Printed(TReportSelectionDescription d, const char *firstCaption)
{
    // The mode is replaced with Printed and the range runs from today to thirty days ahead. The
    // first picker takes the caller's caption, and the second is labelled as the due date.
    d = FromToday(std::move(d), TSelectionDates::Printed, 0, 30);
    d.fromCaption = QString::fromLatin1(firstCaption);
    d.toCaption = QStringLiteral("Due Date  ");
    // After output the candidates are read again.
    d.requeryAfterOutput = true;
    return d;
}

TReportSelectionDescription TempCustomerMember(
    TScreenDescription screen, const char *command, TForm_ReportSelection *&global, TCandidateSet set)
{
    // Candidates always come from TEMP_CUSTOMER, whichever set is passed. A row is identified by
    // CUSTOMER_KEY alone, because these lists have one row per customer.
    TReportSelectionDescription d = Member(
        std::move(screen), command, global, set, TempCustomers, {QStringLiteral("CUSTOMER_KEY")}, CustomerNameKeys);
    d.sorts = Sorts({"CUSTOMER_KEY", "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY"});
    if (set == TCandidateSet::Utility)
        d.columns = ViewColumns().mid(0, 3);
    d.searches = CustomerSearches();
    // Only the temp-customer members set distribution in this file.
    d.distribution = true;
    return d;
}

// A member with a query and columns of its own on the utility query.
TReportSelectionDescription OwnMember(TScreenDescription screen, const char *command, TForm_ReportSelection *&global,
    const QString &candidates, QStringList identity, QList<TSelectionSort> sorts, QList<FieldLook> columns,
    QList<TSelectionSearch> searches, QStringList sortKeys = {})
{
    // Own members always use the Utility set. They must therefore bring their own columns, since
    // ViewColumns is not used for them.
    TReportSelectionDescription d = Member(std::move(screen), command, global, TCandidateSet::Utility, candidates,
        std::move(identity), std::move(sortKeys));
    d.sorts = std::move(sorts);
    d.columns = std::move(columns);
    d.searches = std::move(searches);
    return d;
}

TSelectionSearch Search(const char *field, const char *hint)
{
    return {QString::fromLatin1(field), QString::fromLatin1(hint)};
}

FieldLook Column(const char *field, const char *label, int width = 0)
{
    FieldLook look = Look(QString::fromLatin1(field), QString::fromLatin1(label));
    // A width of zero or less keeps whatever width Look gives. The Commission "Name" column passes
    // no width.
    return width > 0 ? look.Width(width) : look;
}

QList<TReportSelectionDescription> BuildMembers()
{
    using S = TCandidateSet;
    // ReportSelectionMember returns the first member whose code or name matches. If a code or
    // class name appeared twice, the later entry would never be found.
    QList<TReportSelectionDescription> members;

    TReportSelectionDescription worksheet = ProjectMember(
        Screen(ReportCode_ProjectWorksheet, "TForm_ReportProjectWorksheet", "Project Worksheet", 26, "worksheet"),
        "ReportsProjectWorksheets", Form_ReportProjectWorksheet, ViewRows(QString()));
    members << worksheet;

    members << ProjectMember(
        Screen(ReportCode_ProjectMaterial, "TForm_ReportProjectMaterial", "Project Material", 188, "material"),
        "ReportsProjectMaterial", Form_ReportProjectMaterial, ViewRows(QString()));

    // Summary lists projects whose in-date or out-date is in the range and uses the project-date
    // pickers.
    members << WithProjectDates(ProjectMember(
        Screen(ReportCode_ProjectSummary, "TForm_ReportProjectSummary", "Project Summary", 189, "summary"),
        "ReportsProjectSummary", Form_ReportProjectSummary, ViewRows(DateInOrOut)));

    // Completion also requires both dates to be set, so projects missing either date never show.
    // Its range defaults to the last thirty days up to today.
    TReportSelectionDescription completion
        = FromToday(ProjectMember(Screen(ReportCode_ProjectCompletion, "TForm_ReportProjectCompletion",
                                      "Project Date Completion", 125, "completion"),
                        "ReportsProjectCompletion", Form_ReportProjectCompletion,
                        ViewRows(DateInOrOut
                            + QStringLiteral(" AND V.PROJECT_DATE_IN IS NOT NULL AND V.PROJECT_DATE_OUT IS NOT NULL"))),
            TSelectionDates::Range, -30, 0);
    // The sorts are replaced after ProjectMember because ProjectMember installs the worksheet
    // sorts with no tie-breaker.
    completion.sorts = WorksheetSortsThen("PROJECT_DATE_IN");
    members << completion;

    // Estimate lists projects whose EXPAND_DATE1 is in the range and that are not finished. Its
    // range defaults to today through ten days ahead.
    TReportSelectionDescription estimate = FromToday(
        ProjectMember(
            Screen(ReportCode_ProjectEstimate, "TForm_ReportProjectEstimate", "Project Date Estimate", 124, "estimate"),
            "ReportsProjectEstimate", Form_ReportProjectEstimate,
            ViewRows(InRange(QStringLiteral("V.EXPAND_DATE1")) + QStringLiteral(" AND ") + NotFinished)),
        TSelectionDates::Range, 0, 10);
    // Rows that tie on any worksheet sort are ordered by EXPAND_DATE1.
    estimate.sorts = WorksheetSortsThen("EXPAND_DATE1");
    members << estimate;

    // Outstanding has no date pickers, and :FINISHED_SINCE is the only parameter in its filter.
    members << ProjectMember(Screen(ReportCode_ProjectOutstanding, "TForm_ReportProjectOutstanding",
                                 "Outstanding Projects", 123, "outstanding"),
        "ReportsOutstandingProjects", Form_ReportProjectOutstanding, ViewRows(NotFinished));

    // CONTROL_SPECIES is joined as S so that only species with MIGRATORY_BIRD_FLAG = 1 are kept,
    // in addition to the in/out date range.
    members << WithRange(ProjectMember(
        Screen(ReportCode_ProjectMigratoryBird, "TForm_ReportProjectMigratoryBird", "Migratory Bird", 191, "migratory"),
        "ReportsMigratoryBirdProjects", Form_ReportProjectMigratoryBird,
        ViewRows(QStringLiteral("S.MIGRATORY_BIRD_FLAG = 1 AND ") + DateInOrOut,
            QStringLiteral(" JOIN CONTROL_SPECIES S ON S.SPECIES_KEY = V.SPECIES_KEY"))));

    // Price list rows come from CONTROL_POSE. A row is identified by species and pose, and names
    // are ordered by POSE_SORT.
    TReportSelectionDescription priceList = OwnMember(
        Screen(ReportCode_PriceList, "TForm_ReportPriceList", "Price List", 192, "pricelist"), "ReportsPriceList",
        Form_ReportPriceList, QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, POSE_SORT FROM CONTROL_POSE"),
        {QStringLiteral("SPECIES_KEY"), QStringLiteral("POSE_KEY")}, Sorts({"SPECIES_KEY", "POSE_KEY"}),
        {Column("SPECIES_KEY", "Species", 23), Column("POSE_KEY", "Pose", 23)},
        {Search("SPECIES_KEY", "Species lookup"), Search("POSE_KEY", "Pose lookup")}, {QStringLiteral("POSE_SORT")});
    // The price list re-reads its candidates after output, like the Printed members.
    priceList.requeryAfterOutput = true;
    members << priceList;

    // The customer list reads the CUSTOMER table directly, with one row per customer and the same
    // three columns and searches as the temp-customer members.
    members << OwnMember(
        Screen(ReportCode_CustomerList, "TForm_ReportCustomerList", "Customer List", 193, "customerlist"),
        "ReportsCustomerList", Form_ReportCustomerList,
        QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_SORT, "
                       "CUSTOMER_FIRST_NAME_SORT FROM CUSTOMER"),
        {QStringLiteral("CUSTOMER_KEY")}, Sorts({"CUSTOMER_KEY", "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY"}),
        {Column("CUSTOMER_KEY", "Customer", 8), Column("CUSTOMER_LAST_NAME_KEY", "Last Name", 22),
            Column("CUSTOMER_FIRST_NAME_KEY", "First Name", 22)},
        CustomerSearches(), CustomerNameKeys);

    // The vendor-supplies view, dressed by the data module.
    TReportSelectionDescription supplies;
    // Supplies is built field by field because its set is VendorSuppliesView. Its columns are left
    // empty, unlike those of OwnMember members.
    supplies.screen = Screen(ReportCode_SuppliesList, "TForm_ReportSuppliesList", "Supplies List", 194, "supplieslist");
    supplies.command = QStringLiteral("ReportsSuppliesList");
    supplies.global = &Form_ReportSuppliesList;
    supplies.candidateSet = S::VendorSuppliesView;
    supplies.candidates
        = QStringLiteral("SELECT S.VENDOR_KEY, S.VENDOR_NAME_KEY, S.PART_KEY, S.SUPPLY_PART_DESCRIPTION, "
                         "S.SUPPLY_QUANTITY, V.VENDOR_NAME_SORT FROM VENDOR_SUPPLIES_SELECTION_VIEW S "
                         "JOIN VENDOR V ON V.VENDOR_KEY = S.VENDOR_KEY");
    // Here V is the VENDOR table, joined to bring in VENDOR_NAME_SORT. It is not the
    // customer-project view alias used elsewhere.
    supplies.sortKeys = {QStringLiteral("VENDOR_NAME_SORT")};
    // A row is identified by vendor and part together.
    supplies.identity = {QStringLiteral("VENDOR_KEY"), QStringLiteral("PART_KEY")};
    supplies.sorts = Sorts({"VENDOR_NAME_KEY", "PART_KEY", "SUPPLY_PART_DESCRIPTION", "SUPPLY_QUANTITY"});
    supplies.searches = {Search("VENDOR_NAME_KEY", "Vendor name lookup"), Search("PART_KEY", "Part lookup"),
        Search("SUPPLY_PART_DESCRIPTION", "Part description lookup"), Search("SUPPLY_QUANTITY", "Quantity lookup")};
    members << supplies;

    members << OwnMember(Screen(ReportCode_VendorList, "TForm_ReportVendorList", "Vendor List", 195, "vendorlist"),
        "ReportsVendorList", Form_ReportVendorList,
        QStringLiteral("SELECT VENDOR_KEY, VENDOR_NAME_KEY, VENDOR_NAME_SORT FROM VENDOR"),
        {QStringLiteral("VENDOR_KEY")}, Sorts({"VENDOR_KEY", "VENDOR_NAME_KEY"}),
        {Column("VENDOR_KEY", "Vendor", 8), Column("VENDOR_NAME_KEY", "Name", 44)},
        {Search("VENDOR_KEY", "Vendor number lookup"), Search("VENDOR_NAME_KEY", "Vendor name lookup")},
        {QStringLiteral("VENDOR_NAME_SORT")});

    // Income lists a project when any of its payments has a DATETIME_KEY in the range. A project
    // with several such payments is still listed once, because EXISTS only tests for them.
    members << WithRange(ProjectMember(Screen(ReportCode_Income, "TForm_ReportIncome", "Income", 196, "income"),
        "ReportsIncome", Form_ReportIncome,
        ViewRows(QStringLiteral("EXISTS (SELECT 1 FROM PROJECT_PAYMENT PP WHERE PP.CUSTOMER_KEY = V.CUSTOMER_KEY "
                                "AND PP.PROJECT_KEY = V.PROJECT_KEY AND ")
            + InRange(QStringLiteral("PP.DATETIME_KEY")) + QStringLiteral(")")),
        S::Utility));

    // This FROM clause is shared by Expense and Tax Expense. The vendor is aliased VE.
    const QString vendorInvoices = QStringLiteral(" FROM INVOICE I JOIN VENDOR VE ON VE.VENDOR_KEY = I.VENDOR_KEY");
    // Expense lists invoices whose INVOICE_DATE falls in the range. A row is identified by vendor
    // and invoice key.
    members << WithRange(OwnMember(Screen(ReportCode_Expense, "TForm_ReportExpense", "Expense", 197, "expense"),
        "ReportsExpense", Form_ReportExpense,
        QStringLiteral("SELECT I.VENDOR_KEY, VE.VENDOR_NAME_KEY, I.INVOICE_KEY, I.INVOICE_ID, VE.VENDOR_NAME_SORT")
            + vendorInvoices + QStringLiteral(" WHERE ") + InRange(QStringLiteral("I.INVOICE_DATE")),
        {QStringLiteral("VENDOR_KEY"), QStringLiteral("INVOICE_KEY")},
        Sorts({"VENDOR_KEY", "VENDOR_NAME_KEY", "INVOICE_ID"}),
        {Column("VENDOR_KEY", "Vendor", 8), Column("VENDOR_NAME_KEY", "Name", 44),
            Column("INVOICE_ID", "Identification", 24)},
        {Search("VENDOR_KEY", "Vendor number lookup"), Search("VENDOR_NAME_KEY", "Vendor name lookup"),
            Search("INVOICE_ID", "Invoice identification lookup")},
        {QStringLiteral("VENDOR_NAME_SORT")}));

    // Tax expense has one row per invoice part, so its identity adds PART_KEY to vendor and
    // invoice.
    members << WithRange(OwnMember(
        Screen(ReportCode_TaxExpense, "TForm_ReportTaxExpense", "Tax Expense", 198, "taxexpense"), "ReportsTaxExpense",
        Form_ReportTaxExpense,
        QStringLiteral("SELECT I.VENDOR_KEY, VE.VENDOR_NAME_KEY, I.INVOICE_KEY, I.INVOICE_ID, IP.PART_KEY, "
                       "IP.INVOICE_PART_DESCRIPTION, IP.INVOICE_TAX_CATEGORY, VE.VENDOR_NAME_SORT")
            + vendorInvoices
            + QStringLiteral(" JOIN INVOICE_PART IP ON IP.VENDOR_KEY = I.VENDOR_KEY AND IP.INVOICE_KEY = I.INVOICE_KEY "
                             "WHERE ")
            + InRange(QStringLiteral("I.INVOICE_DATE")),
        {QStringLiteral("VENDOR_KEY"), QStringLiteral("INVOICE_KEY"), QStringLiteral("PART_KEY")},
        Sorts({"VENDOR_NAME_KEY", "INVOICE_ID", "INVOICE_PART_DESCRIPTION", "INVOICE_TAX_CATEGORY"}),
        {Column("VENDOR_NAME_KEY", "Name", 30), Column("INVOICE_ID", "Identification", 20),
            Column("INVOICE_PART_DESCRIPTION", "Description", 20), Column("INVOICE_TAX_CATEGORY", "Tax Category", 20)},
        {Search("VENDOR_NAME_KEY", "Vendor name lookup"), Search("INVOICE_ID", "Invoice identification lookup"),
            Search("INVOICE_PART_DESCRIPTION", "Description lookup"),
            Search("INVOICE_TAX_CATEGORY", "Tax category lookup")},
        {QStringLiteral("VENDOR_NAME_SORT")}));

    // Invoice billing lists every project when :HISTORY is 1, and otherwise only projects with a
    // positive outstanding balance. It uses the Printed pickers with an invoice-date caption.
    TReportSelectionDescription invoice = Printed(
        ProjectMember(
            Screen(ReportCode_InvoiceBilling, "TForm_ReportInvoiceBilling", "Invoice Billing", 199, "invoice"),
            "ReportsInvoiceBilling", Form_ReportInvoiceBilling,
            ViewRows(QStringLiteral("(:HISTORY = 1 OR P.PROJECT_BALANCE_OUTSTANDING > 0)"), JoinProject)),
        "Invoice Date  ");
    // Of the two Printed members, only Invoice Billing sets history.
    invoice.history = true;
    invoice.billing = true;
    members << invoice;

    // Sales tax lists paid-up projects that charge sales tax and whose latest PROJECT_PAYMENT
    // DATETIME_KEY, grouped by PROJECT_KEY, falls in the range.
    members << WithRange(ProjectMember(
        Screen(ReportCode_SalesTax, "TForm_ReportSalesTax", "Sales Tax", 200, "salestax"), "ReportsSalesTax",
        Form_ReportSalesTax,
        ViewRows(QStringLiteral("P.PROJECT_BALANCE_OUTSTANDING = 0 AND P.PROJECT_SALES_TAX > 0 AND V.PROJECT_KEY IN "
                                "(SELECT PROJECT_KEY FROM PROJECT_PAYMENT GROUP BY PROJECT_KEY "
                                "HAVING MAX(DATETIME_KEY) >= :FROM_DATE AND MAX(DATETIME_KEY) < :BEYOND_DATE)"),
            JoinProject),
        S::Utility));

    // Deposit request lists projects with a positive PROJECT_DEPOSIT_REQUEST. It uses the Printed
    // pickers with a request-date caption.
    TReportSelectionDescription deposit = Printed(
        ProjectMember(
            Screen(ReportCode_DepositRequest, "TForm_ReportDepositRequest", "Deposit Request", 201, "deposit"),
            "ReportsDepositRequest", Form_ReportDepositRequest,
            ViewRows(QStringLiteral("P.PROJECT_DEPOSIT_REQUEST > 0"), JoinProject)),
        "Request Date  ");
    deposit.billing = true;
    members << deposit;

    // Outstanding balance lists projects whose in-date is in the range and whose balance is still
    // positive.
    members << WithRange(ProjectMember(
        Screen(ReportCode_OutstandingBalance, "TForm_ReportOutstandingBalance", "Outstanding Balance", 202, "balance"),
        "ReportsOutstandingBalance", Form_ReportOutstandingBalance,
        ViewRows(
            InRange(QStringLiteral("V.PROJECT_DATE_IN")) + QStringLiteral(" AND P.PROJECT_BALANCE_OUTSTANDING > 0"),
            JoinProject)));

    // Commission has one row per project commission, so its identity has three keys. The range
    // applies to the in-date of the joined PROJECT row.
    members << WithRange(
        OwnMember(Screen(ReportCode_Commission, "TForm_ReportCommission", "Commission", 203, "commission"),
            "ReportsCommission", Form_ReportCommission,
            QStringLiteral(
                "SELECT PC.CUSTOMER_KEY, PC.PROJECT_KEY, PC.PROJECT_COMMISSION_PERCENT, PC.PROJECT_COMMISSION_RATE, "
                "PC.COMMISSION_KEY, A.COMMISSION_NAME_KEY, A.COMMISSION_NAME_SORT FROM PROJECT_COMMISSION PC "
                "JOIN PROJECT P ON P.CUSTOMER_KEY = PC.CUSTOMER_KEY AND P.PROJECT_KEY = PC.PROJECT_KEY "
                "JOIN COMMISSION A ON A.COMMISSION_KEY = PC.COMMISSION_KEY WHERE ")
                + InRange(QStringLiteral("P.PROJECT_DATE_IN")),
            {QStringLiteral("CUSTOMER_KEY"), QStringLiteral("PROJECT_KEY"), QStringLiteral("COMMISSION_KEY")},
            Sorts({"COMMISSION_NAME_KEY", "CUSTOMER_KEY", "PROJECT_KEY", "PROJECT_COMMISSION_PERCENT",
                "PROJECT_COMMISSION_RATE"}),
            {Column("CUSTOMER_KEY", "Customer ", 8), Column("PROJECT_KEY", "Project", 8),
                Column("PROJECT_COMMISSION_PERCENT", "Percent", 10),
                Column("PROJECT_COMMISSION_RATE", "Fixed Rate", 12), Column("COMMISSION_NAME_KEY", "Name")},
            {Search("CUSTOMER_KEY", "Customer number lookup"), Search("PROJECT_KEY", "Project number lookup"),
                Search("PROJECT_COMMISSION_PERCENT", "Percent lookup"),
                Search("PROJECT_COMMISSION_RATE", "Fixed rate lookup"),
                Search("COMMISSION_NAME_KEY", "Commission name lookup")},
            {QStringLiteral("COMMISSION_NAME_SORT")}));

    // Mailing labels read the temp customers on the view set, so their columns stay empty. They
    // also turn on label positioning.
    TReportSelectionDescription labels = TempCustomerMember(
        Screen(ReportCode_MailingLabels, "TForm_ReportMailingLabel", "Mailing Label", 204, "labels"),
        "ReportsMailingLabels", Form_ReportMailingLabel, S::CustomerProjectView);
    labels.labelPosition = true;
    members << labels;

    // Envelopes use the Utility set, so they get the first three view columns. They also turn on
    // envelope mode.
    TReportSelectionDescription envelopes
        = TempCustomerMember(Screen(ReportCode_Envelopes, "TForm_ReportEnvelopes", "Envelopes", 205, "envelopes"),
            "ReportsEnvelopes", Form_ReportEnvelopes, S::Utility);
    envelopes.envelope = true;
    members << envelopes;

    // Cut tag is filtered like Summary, on the in-date or out-date, with the project-date pickers.
    members << WithProjectDates(
        ProjectMember(Screen(ReportCode_CutTags, "TForm_ReportCutTag", "Cut Tag", 206, "cuttag"), "ReportsCutTags",
            Form_ReportCutTag, ViewRows(DateInOrOut)));
    return members;
}

} // namespace

const QList<TReportSelectionDescription> &ReportSelectionMembers()
{
    // Built on the first call only. The list is never changed afterwards, so references to its
    // elements stay valid.
    static const QList<TReportSelectionDescription> members = BuildMembers();
    return members;
}

const TReportSelectionDescription &ReportSelectionMember(int code)
{
    // This is a linear search over the list. An unknown code throws EPelidor instead of returning
    // a default.
    for (const TReportSelectionDescription &member : ReportSelectionMembers())
        if (member.screen.code == code)
            return member;
    throw EPelidor(QStringLiteral("No report screen has the code %1").arg(code));
}

const TReportSelectionDescription &ReportSelectionMember(const QString &className)
{
    // The class name is matched exactly and case-sensitively, for example "TForm_ReportCutTag".
    for (const TReportSelectionDescription &member : ReportSelectionMembers())
        if (member.screen.name == className)
            return member;
    throw EPelidor(QStringLiteral("No report screen is named %1").arg(className));
}
