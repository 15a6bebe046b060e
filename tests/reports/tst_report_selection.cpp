// The report screens: one family of 22 members. Each is checked against a table of its
// own facts kept here (caption, code, help, dates, columns, sorts), on a small shop whose
// rows every member lists, then the behaviours they share on the members where they
// show: dates that cross, a selection lost on a new order, "All", the search boxes, the
// print button, the temporary customer table and the envelope's settings.
#include "ReportTestSupport.h"
#include "TestSql.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/SortKey.h"
#include "data/TextTable.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DataGrid.h"
#include "platform/IncrementalSearchBox.h"
#include "reports/EnvelopeSketch.h"
#include "reports/ReportCodes.h"
#include "reports/ReportSelection.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace report_test;
using namespace test_sql;

namespace {

// Every date in Members() that derives from this, such as Today.addDays(-30), assumes the
// fixture's clock reads this same day; change both together or no dated member matches.
const QDate Today(2026, 6, 15); // the fixture's clock

// A QDate wrapped as a QVariant, ready to bind as a query parameter.
QVariant Day(int year, int month, int day)
{
    return QDate(year, month, day);
}

// Payments carry a time of day in the database's own date-time form, which the whole-last-day test
// depends on.
QVariant Moment(int year, int month, int day, int hour, int minute)
{
    return ToDatabase(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// Four customers (three with projects, names in three cases of letters), five projects
// around the fixture's today, payments, the price catalogue, three vendors with supplies
// and invoices, two commission agents.
void SeedShop()
{
    // Names start with a capital, a lowercase letter and an accented capital, so that a folded
    // sort can be told apart from a plain one. Customer 4 has no projects.
    for (const auto &[key, last, first] : {std::tuple {1, "Smith", "Anna"}, std::tuple {2, "adams", "Zed"},
             std::tuple {3, "\u00C5berg", "Lena"}, std::tuple {4, "Baker", "Tom"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                    "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, 0)"),
            {key, QString::fromUtf8(last), QString::fromUtf8(first)}));
    // A null QVariant, which binds as NULL for a date not yet reached.
    const QVariant none;
    // customer, project, species, pose, action, in, out, estimated, finish, balance, tax, deposit
    const QList<QVariantList> projects {
        {1, 10, "Deer", "Shoulder", "Alert", Day(2026, 5, 20), Day(2026, 6, 10), Day(2026, 6, 5), Day(2026, 6, 8), 0.0,
            7.25, 0.0},
        {1, 11, "Duck", "Flying", "Wings Up", Day(2026, 6, 1), none, Day(2026, 6, 20), none, 150.0, 0.0, 50.0},
        {2, 12, "Bear", "Standing", "Roar", Day(2026, 5, 25), Day(2026, 6, 12), Day(2026, 6, 18), Day(1899, 12, 31),
            0.0, 5.0, 0.0},
        {3, 13, "Elk", "Shoulder", "Calm", Day(2026, 5, 18), Day(2026, 6, 14), Day(2026, 6, 22), Day(1900, 1, 1), 20.0,
            5.0, 30.0},
        {2, 14, "Duck", "Swimming", "Calm", Day(2024, 1, 10), Day(2024, 3, 1), Day(2024, 2, 1), Day(2024, 2, 20), 0.0,
            0.0, 0.0},
    };
    // A failed insert is reported, and it ends SeedShop at that point.
    for (const QVariantList &p : projects)
        QVERIFY(
            Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                                "PROJECT_DATE_IN, PROJECT_DATE_OUT, EXPAND_DATE1, PROJECT_DATE_FINISH, "
                                "PROJECT_BALANCE_OUTSTANDING, PROJECT_SALES_TAX, PROJECT_DEPOSIT_REQUEST) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                p));
    // One payment for each of projects 10 to 13. Project 11's falls on Today at 16:00 and project
    // 12's three days earlier at 10:00; project 13's lies in the previous year.
    for (const QVariantList &pay :
        QList<QVariantList> {{1, 10, Moment(2026, 6, 1, 12, 30)}, {1, 11, Moment(2026, 6, 15, 16, 0)},
            {2, 12, Moment(2026, 6, 12, 10, 0)}, {3, 13, Moment(2025, 12, 24, 10, 0)}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                    "PROJECT_PAYMENT_ITEM, PROJECT_PAYMENT_AMOUNT) VALUES (?, ?, ?, 'Payment', 10)"),
            pay));
    // Only Duck is flagged, so a migratory-bird list over every date holds the two duck projects,
    // 11 and 14.
    for (const auto &[species, migratory] :
        {std::pair {"Bear", 0}, std::pair {"Deer", 0}, std::pair {"Duck", 1}, std::pair {"Elk", 0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, ?)"),
            {QString::fromLatin1(species), migratory}));
    // Five species and pose pairs, which are the five rows of the price list.
    for (const auto &[species, pose] : {std::pair {"Deer", "Shoulder"}, std::pair {"Duck", "Flying"},
             std::pair {"Duck", "Swimming"}, std::pair {"Elk", "Shoulder"}, std::pair {"Bear", "Standing"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG) "
                                    "VALUES (?, ?, 100, 0)"),
            {QString::fromLatin1(species), QString::fromLatin1(pose)}));
    // One vendor name begins in lowercase and one with an accented capital, for the folded name
    // sort.
    for (const auto &[key, name] :
        {std::pair {1, "Taxidermy Supply Co"}, std::pair {2, "acme Eyes"}, std::pair {3, "\u00C9clat Forms"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY) VALUES (?, ?)"),
            {key, QString::fromUtf8(name)}));
    // One supply per vendor gives the supplies list its 3 rows.
    for (const QVariantList &supply : QList<QVariantList> {
             {1, "EYE-10", "Glass eyes", 20.0}, {2, "FORM-3", "Deer form", 2.0}, {3, "CLAY", "Epoxy clay", 5.5}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, "
                                    "SUPPLY_QUANTITY) VALUES (?, ?, ?, ?)"),
            supply));
    // One invoice per vendor gives the expense list its 3 rows.
    for (const QVariantList &invoice : QList<QVariantList> {
             {1, 100, "INV-A", Day(2026, 3, 1)}, {2, 101, "A-77", Day(2026, 4, 10)}, {3, 102, "Z-1", Day(2026, 6, 1)}})
        QVERIFY(Exec(QStringLiteral(
                         "INSERT INTO INVOICE (VENDOR_KEY, INVOICE_KEY, INVOICE_ID, INVOICE_DATE) VALUES (?, ?, ?, ?)"),
            invoice));
    // Two lines on the first invoice and one on the second give the tax expense list its 3 rows.
    for (const QVariantList &line : QList<QVariantList> {{1, 100, "EYE-10", "Glass eyes", "Supplies"},
             {1, 100, "FORM-3", "Form", "Resale"}, {2, 101, "CLAY", "Clay", "Supplies"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO INVOICE_PART (VENDOR_KEY, INVOICE_KEY, PART_KEY, "
                                    "INVOICE_PART_DESCRIPTION, INVOICE_TAX_CATEGORY) VALUES (?, ?, ?, ?, ?)"),
            line));
    // One agent's name begins in lowercase.
    for (const auto &[key, name] : {std::pair {1, "Guide Joe"}, std::pair {2, "bob's Outfitters"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO COMMISSION (COMMISSION_KEY, COMMISSION_NAME_KEY) VALUES (?, ?)"),
            {key, QString::fromLatin1(name)}));
    // Agent 1 earns a percent on projects 10 and 13, and agent 2 a fixed rate on 12, which gives 3
    // commission rows.
    for (const QVariantList &share :
        QList<QVariantList> {{1, 10, 1, 10.0, 0.0}, {2, 12, 2, 0.0, 25.0}, {3, 13, 1, 5.0, 0.0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_COMMISSION (CUSTOMER_KEY, PROJECT_KEY, COMMISSION_KEY, "
                                    "PROJECT_COMMISSION_PERCENT, PROJECT_COMMISSION_RATE) VALUES (?, ?, ?, ?, ?)"),
            share));
}

// ---- what each member is, written down apart from the program's own table ---------------

enum class Dates { None, Range, Project, Printed };

// One expected grid column: the field it shows, its title and its display width.
struct Column
{
    QString field;
    QString label;
    int width; // -1: not given
};

// Everything one member screen is expected to show on the seeded shop, written down apart from the
// program's own table.
struct Expected
{
    int code;
    QString className;
    QString caption;
    int help;
    Dates dates;
    QString fromCaption;
    QString toCaption;
    bool lowHigh;
    QDate from; // where the pickers start
    QDate to;
    QList<Column> columns;
    QStringList sorts; // "FIELD" or "FIELD>THEN"
    QStringList identity; // what orders ties
    int rows; // on the seeded shop
};

// The seven columns shared by the project-based members.
const QList<Column> ProjectColumns {{"CUSTOMER_KEY", "Customer", 8}, {"CUSTOMER_LAST_NAME_KEY", "Last Name", 16},
    {"CUSTOMER_FIRST_NAME_KEY", "First Name", 10}, {"PROJECT_KEY", "Project", 8}, {"SPECIES_KEY", "Species", 16},
    {"POSE_KEY", "Pose", 16}, {"ACTION_KEY", "Action", 16}};
// One sort per column, in column order, so a sort's index matches its column's index.
const QStringList ProjectSorts {"CUSTOMER_KEY", "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY", "PROJECT_KEY",
    "SPECIES_KEY", "POSE_KEY", "ACTION_KEY"};
const QStringList ProjectIdentity {"CUSTOMER_KEY", "PROJECT_KEY"};

// Appends a tie-break column to each sort, so "CUSTOMER_KEY" with "PROJECT_DATE_IN" becomes
// "CUSTOMER_KEY>PROJECT_DATE_IN". The sort loop later splits on '>'.
QStringList Then(const QStringList &sorts, const QString &then)
{
    QStringList result;
    for (const QString &sort : sorts)
        result << sort + QLatin1Char('>') + then;
    return result;
}

// The static list is built on the first call and kept for all later ones. Its order must equal the
// program's menu order, which membersAreListedInMenuOrder compares.
const QList<Expected> &Members()
{
    // Start dates for the open ranges, wide enough to take in every seeded row.
    const QDate low(1900, 1, 1), high(2100, 12, 31);
    const QString from = QStringLiteral("From Date"), to = QStringLiteral("To Date");
    const QList<Column> customers = ProjectColumns.mid(0, 3);
    const QStringList customerSorts = ProjectSorts.mid(0, 3);
    // Project Summary and Cut Tag: the first date in, the last date out.
    const QDate firstIn(2024, 1, 10), lastOut(2026, 6, 14);
    // Project Date Estimate starts at Today and ends ten days later, listing 2 of the 5 projects.
    // Invoice Billing and Deposit Request have Printed dates, starting at Today and at Today plus
    // 30; these are not list criteria. The range members with lowHigh start at low and high, so
    // each lists every seeded row of its kind.
    static const QList<Expected> members {
        {8101, "TForm_ReportProjectWorksheet", "Project Worksheet", 26, Dates::None, {}, {}, false, {}, {},
            ProjectColumns, ProjectSorts, ProjectIdentity, 5},
        {8102, "TForm_ReportProjectMaterial", "Project Material", 188, Dates::None, {}, {}, false, {}, {},
            ProjectColumns, ProjectSorts, ProjectIdentity, 5},
        {8103, "TForm_ReportProjectSummary", "Project Summary", 189, Dates::Project, from, to, true, firstIn, lastOut,
            ProjectColumns, ProjectSorts, ProjectIdentity, 5},
        {8122, "TForm_ReportProjectCompletion", "Project Date Completion", 125, Dates::Range, from, to, false,
            Today.addDays(-30), Today, ProjectColumns, Then(ProjectSorts, "PROJECT_DATE_IN"), ProjectIdentity, 3},
        {8121, "TForm_ReportProjectEstimate", "Project Date Estimate", 124, Dates::Range, from, to, false, Today,
            Today.addDays(10), ProjectColumns, Then(ProjectSorts, "EXPAND_DATE1"), ProjectIdentity, 2},
        {8104, "TForm_ReportProjectOutstanding", "Outstanding Projects", 123, Dates::None, {}, {}, false, {}, {},
            ProjectColumns, ProjectSorts, ProjectIdentity, 2},
        {8105, "TForm_ReportProjectMigratoryBird", "Migratory Bird", 191, Dates::Range, from, to, true, low, high,
            ProjectColumns, ProjectSorts, ProjectIdentity, 2},
        {8108, "TForm_ReportPriceList", "Price List", 192, Dates::None, {}, {}, false, {}, {},
            {{"SPECIES_KEY", "Species", 23}, {"POSE_KEY", "Pose", 23}}, {"SPECIES_KEY", "POSE_KEY"},
            {"SPECIES_KEY", "POSE_KEY"}, 5},
        {8109, "TForm_ReportCustomerList", "Customer List", 193, Dates::None, {}, {}, false, {}, {},
            {{"CUSTOMER_KEY", "Customer", 8}, {"CUSTOMER_LAST_NAME_KEY", "Last Name", 22},
                {"CUSTOMER_FIRST_NAME_KEY", "First Name", 22}},
            customerSorts, {"CUSTOMER_KEY"}, 4},
        {8110, "TForm_ReportSuppliesList", "Supplies List", 194, Dates::None, {}, {}, false, {}, {},
            {{"VENDOR_NAME_KEY", "Name", 30}, {"PART_KEY", "Item", 20}, {"SUPPLY_PART_DESCRIPTION", "Description", 30},
                {"SUPPLY_QUANTITY", "Quantity", 10}},
            {"VENDOR_NAME_KEY", "PART_KEY", "SUPPLY_PART_DESCRIPTION", "SUPPLY_QUANTITY"}, {"VENDOR_KEY", "PART_KEY"},
            3},
        {8111, "TForm_ReportVendorList", "Vendor List", 195, Dates::None, {}, {}, false, {}, {},
            {{"VENDOR_KEY", "Vendor", 8}, {"VENDOR_NAME_KEY", "Name", 44}}, {"VENDOR_KEY", "VENDOR_NAME_KEY"},
            {"VENDOR_KEY"}, 3},
        {8112, "TForm_ReportIncome", "Income", 196, Dates::Range, from, to, true, low, high, ProjectColumns,
            ProjectSorts, ProjectIdentity, 4},
        {8113, "TForm_ReportExpense", "Expense", 197, Dates::Range, from, to, true, low, high,
            {{"VENDOR_KEY", "Vendor", 8}, {"VENDOR_NAME_KEY", "Name", 44}, {"INVOICE_ID", "Identification", 24}},
            {"VENDOR_KEY", "VENDOR_NAME_KEY", "INVOICE_ID"}, {"VENDOR_KEY", "INVOICE_KEY"}, 3},
        {8114, "TForm_ReportTaxExpense", "Tax Expense", 198, Dates::Range, from, to, true, low, high,
            {{"VENDOR_NAME_KEY", "Name", 30}, {"INVOICE_ID", "Identification", 20},
                {"INVOICE_PART_DESCRIPTION", "Description", 20}, {"INVOICE_TAX_CATEGORY", "Tax Category", 20}},
            {"VENDOR_NAME_KEY", "INVOICE_ID", "INVOICE_PART_DESCRIPTION", "INVOICE_TAX_CATEGORY"},
            {"VENDOR_KEY", "INVOICE_KEY", "PART_KEY"}, 3},
        {8115, "TForm_ReportInvoiceBilling", "Invoice Billing", 199, Dates::Printed, "Invoice Date  ", "Due Date  ",
            false, Today, Today.addDays(30), ProjectColumns, ProjectSorts, ProjectIdentity, 2},
        {8116, "TForm_ReportSalesTax", "Sales Tax", 200, Dates::Range, from, to, true, low, high, ProjectColumns,
            ProjectSorts, ProjectIdentity, 2},
        {8117, "TForm_ReportDepositRequest", "Deposit Request", 201, Dates::Printed, "Request Date  ", "Due Date  ",
            false, Today, Today.addDays(30), ProjectColumns, ProjectSorts, ProjectIdentity, 2},
        {8118, "TForm_ReportOutstandingBalance", "Outstanding Balance", 202, Dates::Range, from, to, true, low, high,
            ProjectColumns, ProjectSorts, ProjectIdentity, 2},
        {8119, "TForm_ReportCommission", "Commission", 203, Dates::Range, from, to, true, low, high,
            {{"CUSTOMER_KEY", "Customer ", 8}, {"PROJECT_KEY", "Project", 8},
                {"PROJECT_COMMISSION_PERCENT", "Percent", 10}, {"PROJECT_COMMISSION_RATE", "Fixed Rate", 12},
                {"COMMISSION_NAME_KEY", "Name", -1}},
            {"COMMISSION_NAME_KEY", "CUSTOMER_KEY", "PROJECT_KEY", "PROJECT_COMMISSION_PERCENT",
                "PROJECT_COMMISSION_RATE"},
            {"CUSTOMER_KEY", "PROJECT_KEY", "COMMISSION_KEY"}, 3},
        {8106, "TForm_ReportMailingLabel", "Mailing Label", 204, Dates::None, {}, {}, false, {}, {}, customers,
            customerSorts, {"CUSTOMER_KEY"}, 4},
        {8107, "TForm_ReportEnvelopes", "Envelopes", 205, Dates::None, {}, {}, false, {}, {}, customers, customerSorts,
            {"CUSTOMER_KEY"}, 4},
        {8120, "TForm_ReportCutTag", "Cut Tag", 206, Dates::Project, from, to, true, firstIn, lastOut, ProjectColumns,
            ProjectSorts, ProjectIdentity, 5},
    };
    return members;
}

// How a column orders: names folded as people read them, everything else by its value.
QVariant OrderValue(const TField &field)
{
    // These columns order by a folded key; every other column orders by its raw value.
    static const QStringList names {
        "CUSTOMER_LAST_NAME_KEY", "CUSTOMER_FIRST_NAME_KEY", "VENDOR_NAME_KEY", "COMMISSION_NAME_KEY", "POSE_KEY"};
    // Field names are upper-cased first, since the data set may report them in another case.
    if (names.contains(field.FieldName().toUpper()))
        return SortKey(field.AsString());
    return field.Value();
}

// Returns -1, 0 or 1. Nulls sort first: a null against a value gives int(false) - int(true) = -1,
// two nulls give 0, and a value against a null gives 1.
int CompareValues(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return int(b.isNull()) - int(a.isNull());
    // A partial order can come back unordered, for example when the two types cannot be compared,
    // and such pairs count as equal.
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    return order == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace

class TestReportSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportFixture> m_fixture;
    // Only one screen is open at a time, as in the program.
    std::unique_ptr<TForm_ReportSelection> m_screen;

    // One screen at a time, as the main window opens them: the last one goes first.
    TForm_ReportSelection &open(int code)
    {
        // Resetting first lets the old screen's destruction run before the new one is built.
        // Destruction sets CurrentScreenCode back to 0, and reopening the same code would
        // otherwise clear the member pointer that the new screen had just set.
        m_screen.reset();
        m_screen = std::make_unique<TForm_ReportSelection>(ReportSelectionMember(code));
        return *m_screen;
    }
    // Sort marks and focus depend on the window being active, so the screen is shown and waited
    // for. A failure to activate only warns.
    TForm_ReportSelection &openShown(int code)
    {
        open(code).show();
        m_screen->activateWindow();
        if (!QTest::qWaitForWindowActive(m_screen.get()))
            qWarning("the screen did not become active");
        return *m_screen;
    }
    ScriptedDialogs &dialogs() { return m_fixture->dialogs; }
    QStringList trace() const { return m_fixture->traceLines(); }
    // Counts trace lines that begin the named handler.
    int traced(const QString &name) const { return int(trace().count(QStringLiteral("BEGIN  ") + name)); }

    // The values of one column in the list's order.
    QVariantList column(const QString &field) const
    {
        // Walks the list from the first row to the end, then returns to the row that was current
        // before, so reading a column never moves the screen's position.
        TDataSet &list = m_screen->CandidateDataSet();
        QVariantList values;
        const TBookmark here = list.GetBookmark();
        for (list.First(); !list.Eof(); list.Next())
            values << list.FieldByName(field).Value();
        if (list.BookmarkValid(here))
            list.GotoBookmark(here);
        return values;
    }
    QList<int> projects() const
    {
        QList<int> keys;
        for (const QVariant &key : column(QStringLiteral("PROJECT_KEY")))
            keys << key.toInt();
        return keys;
    }
    int rowCount() const { return m_screen->CandidateDataSet().RecordCount(); }
    // Clicks the middle of the column's title in viewport coordinates, so the grid's own
    // title-click path runs. A field without a column fails the case.
    void clickTitle(const QString &field)
    {
        TDataGrid *grid = m_screen->wwDBGrid1;
        const int column = grid->FieldColumn(field);
        QVERIFY2(column >= 0, qPrintable(field));
        QHeaderView *header = grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }
    // Replaces the picker's text by typing the date in the current short format, then checks that
    // the picker read it back as the same date.
    void typeDate(DBDateTimePicker *picker, const QDate &date)
    {
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, DateText(date));
        QCOMPARE(picker->Date(), date);
    }
    // Selects row 0, then shift-clicks row 1, which gives exactly two bookmarks.
    void selectFirstTwoRows()
    {
        m_screen->wwDBGrid1->selectRow(0);
        QTest::mouseClick(m_screen->wwDBGrid1->viewport(), Qt::LeftButton, Qt::ShiftModifier,
            m_screen->wwDBGrid1->visualRect(m_screen->wwDBGrid1->model()->index(1, 0)).center());
        QCOMPARE(m_screen->wwDBGrid1->SelectedBookmarks().size(), 2);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ReportFixture>();
        // candidatesFollowTheDatesNotTheirText changes the global format, so both init and cleanup
        // set month-first.
        ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    }
    void cleanup()
    {
        // The screen is released while the fixture it was opened under still exists.
        m_screen.reset();
        m_fixture.reset();
        ShortDateFormat = QStringLiteral("mm/dd/yyyy");
    }

    void everyMemberHasItsFacts_data()
    {
        // One row per member, named by its class and carrying its index in Members().
        QTest::addColumn<int>("member");
        for (int i = 0; i < Members().size(); ++i)
            QTest::newRow(qPrintable(Members().at(i).className)) << i;
    }
    void everyMemberHasItsFacts()
    {
        QFETCH(int, member);
        const Expected &e = Members().at(member);
        SeedShop();
        // Cleared so that opening the screen must set it itself.
        CurrentReportCode = 0;
        // Only the trace lines of this screen's opening remain.
        m_fixture->clearTrace();
        TForm_ReportSelection &screen = openShown(e.code);

        // The object name is the class name without its leading T, so "TForm_ReportCutTag" becomes
        // "Form_ReportCutTag".
        QCOMPARE(screen.objectName(), e.className.mid(1));
        QCOMPARE(screen.windowTitle(), e.caption);
        QCOMPARE(screen.property("helpContext").toInt(), e.help);
        QCOMPARE(CurrentReportCode, e.code);
        QCOMPARE(CurrentScreenCode, e.code);
        // The member's global pointer points at the open screen.
        QCOMPARE(*screen.Member().global, &screen);
        QVERIFY(trace().contains(QStringLiteral("BEGIN  ") + e.className + QStringLiteral(".FormCreate")));
        QVERIFY(trace().contains(QStringLiteral("BEGIN  ") + e.className + QStringLiteral(".QueryOpenSelect")));
        QVERIFY(screen.BitBtn_Print->isVisible());
        QCOMPARE(screen.BitBtn_Print->text(), QStringLiteral("&Print"));
        QVERIFY(screen.BitBtn_Print->isDefault());
        // Report screens print instead of confirming, so OK stays hidden.
        QVERIFY(!screen.Buttons.BitBtn_Ok->isVisible());

        // Dates.
        const bool dated = e.dates != Dates::None;
        // Pickers exist only on dated members, and the low and high buttons only where lowHigh is
        // set.
        QCOMPARE(screen.wwDBDateTimePicker1 != nullptr, dated);
        QCOMPARE(screen.wwDBDateTimePicker2 != nullptr, dated);
        QCOMPARE(screen.fcShapeBtn1 != nullptr, e.lowHigh);
        QCOMPARE(screen.fcShapeBtn2 != nullptr, e.lowHigh);
        if (dated) {
            QCOMPARE(screen.wwDBDateTimePicker1->Date(), e.from);
            QCOMPARE(screen.wwDBDateTimePicker2->Date(), e.to);
            // Captions of the labels buddied to the two pickers, expected as the from caption and
            // then the to caption.
            QStringList captions;
            for (const QLabel *label : screen.findChildren<QLabel *>())
                if (label->buddy() == screen.wwDBDateTimePicker1 || label->buddy() == screen.wwDBDateTimePicker2)
                    captions << label->text();
            QCOMPARE(captions, (QStringList {e.fromCaption, e.toCaption}));
        }
        // The history box appears only on invoice billing, the distribution list only on labels
        // and envelopes, label positions only on labels, and the envelope sketch only on
        // envelopes.
        QCOMPARE(screen.CheckBox_History != nullptr, e.code == ReportCode_InvoiceBilling);
        QCOMPARE(screen.ComboBox_Distribution != nullptr, e.code == 8106 || e.code == 8107);
        QCOMPARE(screen.LabelPositions != nullptr, e.code == 8106);
        QCOMPARE(screen.PrintArea != nullptr, e.code == 8107);

        // Columns: field, label, width, and a search box under each.
        TDataGrid *grid = screen.wwDBGrid1;
        QCOMPARE(grid->ColumnCount(), e.columns.size());
        for (int c = 0; c < e.columns.size(); ++c) {
            const TField *field = grid->ColumnField(c);
            QCOMPARE(field->FieldName().toUpper(), e.columns.at(c).field);
            QCOMPARE(field->DisplayLabel(), e.columns.at(c).label);
            // A width of -1 in the table means the width is not checked.
            if (e.columns.at(c).width > 0)
                QCOMPARE(field->DisplayWidth(), e.columns.at(c).width);
            // Search box k searches column k's field.
            QCOMPARE(screen.SearchBoxes.at(c)->SearchField().toUpper(), e.columns.at(c).field);
            QVERIFY(!screen.SearchBoxes.at(c)->toolTip().isEmpty());
        }
        QCOMPARE(screen.SearchBoxes.size(), e.columns.size());
        QCOMPARE(rowCount(), e.rows);

        // Every sort, chosen by its title, orders the rows by its column, then its "then"
        // column, then what tells ties apart.
        for (int s = e.sorts.size() - 1; s >= 0; --s) {
            // Sorts are walked from the last one down, so each click picks a sort other than the
            // one before and the walk ends on sort 0. A sort without '>' leaves then empty.
            const QString field = e.sorts.at(s).section(QLatin1Char('>'), 0, 0);
            const QString then = e.sorts.at(s).section(QLatin1Char('>'), 1);
            m_fixture->clearTrace();
            clickTitle(field);
            // The index of the chosen sort is its position in the table.
            QCOMPARE(screen.SortIndex(), s);
            // The title click is traced with the clicked field's name.
            QVERIFY2(trace().contains(QStringLiteral("Clicked field = ") + field), qPrintable(trace().join(u'\n')));
            // The title shows the mark on the sorted column only.
            for (int c = 0; c < grid->ColumnCount(); ++c) {
                // The sort mark is the header's decoration, shown on the sorted column alone.
                const bool marked = grid->model()->headerData(c, Qt::Horizontal, Qt::DecorationRole).isValid();
                QCOMPARE(marked, grid->ColumnField(c)->FieldName().toUpper() == field);
            }
            // Each row's key is the clicked column, then its tie-break column, then the identity
            // fields.
            QStringList order {field};
            if (!then.isEmpty())
                order << then;
            order << e.identity;
            TDataSet &list = screen.CandidateDataSet();
            QList<QVariantList> rows;
            for (list.First(); !list.Eof(); list.Next()) {
                QVariantList row;
                for (const QString &column : order)
                    row << OrderValue(list.FieldByName(column));
                rows << row;
            }
            QCOMPARE(rows.size(), e.rows);
            // Neighbouring rows must not descend. Keys are compared in turn until one differs, so
            // two rows of customer 1 fall through to PROJECT_KEY, 10 against 11, giving -1.
            for (int r = 1; r < rows.size(); ++r) {
                int comparison = 0;
                for (int k = 0; k < order.size() && comparison == 0; ++k)
                    comparison = CompareValues(rows.at(r - 1).at(k), rows.at(r).at(k));
                QVERIFY2(comparison <= 0,
                    qPrintable(QStringLiteral("%1 sorted by %2: row %3").arg(e.className, e.sorts.at(s)).arg(r)));
            }
        }
        // A title that is no sort column counts as the first sort.
        clickTitle(e.sorts.at(1).section(QLatin1Char('>'), 0, 0));
        // Sort 1's title gives index 1, and then a field that no sort has puts the index back to
        // 0.
        QCOMPARE(screen.SortIndex(), 1);
        screen.wwDBGrid1TitleButtonClick(QStringLiteral("NO_SUCH_FIELD"));
        QCOMPARE(screen.SortIndex(), 0);

        // Closing clears the member's pointer and the screen code, but keeps the report code.
        m_screen.reset();
        QCOMPARE(*ReportSelectionMember(e.code).global, nullptr);
        QCOMPARE(CurrentScreenCode, 0);
        QCOMPARE(CurrentReportCode, e.code);
        QVERIFY(trace().contains(QStringLiteral("BEGIN  ") + e.className + QStringLiteral(".FormDestroy")));
    }

    // The main window's commands reach every member by its command name.
    void membersAreListedInMenuOrder()
    {
        // Twenty-two members, listed in the same order as Members().
        QCOMPARE(ReportSelectionMembers().size(), 22);
        QStringList classes;
        for (const TReportSelectionDescription &member : ReportSelectionMembers())
            classes << member.screen.name;
        QStringList expected;
        for (const Expected &e : Members())
            expected << e.className;
        QCOMPARE(classes, expected);
        // A member can also be found by its class name.
        QCOMPARE(ReportSelectionMember(QStringLiteral("TForm_ReportCutTag")).screen.code, 8120);
        // Code 8200 has no selection screen, so the lookup throws.
        QVERIFY_THROWS_EXCEPTION(std::exception, ReportSelectionMember(8200));
    }

    // Names sort the way people read them: folded, whatever the case or accent.
    void namesSortByTheirKeys()
    {
        // Folded, the accented capital A sorts as a plain a, so it comes before the lowercase-led
        // name because b precedes d. The capitalised names follow.
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_CustomerList);
        clickTitle(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
        QCOMPARE(column(QStringLiteral("CUSTOMER_LAST_NAME_KEY")),
            (QVariantList {QStringLiteral("\u00C5berg"), QStringLiteral("adams"), QStringLiteral("Baker"),
                QStringLiteral("Smith")}));
        QCOMPARE(screen.SortIndex(), 1);
    }

    void fromAfterToListsNothingAndPrintsNothing()
    {
        SeedShop();
        // Income lists the four seeded payments at first.
        TForm_ReportSelection &screen = openShown(ReportCode_Income);
        QCOMPARE(rowCount(), 4);
        typeDate(screen.wwDBDateTimePicker1, QDate(2026, 6, 2));
        typeDate(screen.wwDBDateTimePicker2, QDate(2026, 6, 1));
        QCOMPARE(screen.FromDate(), QDate(2026, 6, 2));
        QCOMPARE(screen.ToDate(), QDate(2026, 6, 1));
        // A From date after the To date gives an empty list, not an error.
        QCOMPARE(rowCount(), 0);
        // The report is registered, so a refusal cannot be due to a missing registration.
        m_fixture->reportModule->RegisterReport(ReportCode_Income, {});
        screen.fcShapeBtn3Click(); // "All" on an empty list
        QTest::mouseClick(screen.BitBtn_Print, Qt::LeftButton);
        // Print warns and stops before the set-up; the scripted output records no call.
        QCOMPARE(dialogs().texts(), QStringList {QStringLiteral("No rows selected for output.")});
        QCOMPARE(m_fixture->output.calls, QStringList());
    }

    // The To day counts whole: a payment at four in the afternoon of it is in the range,
    // one the day after is not.
    void aRangeTakesItsLastDayWhole()
    {
        // Project 12 is paid three days before Today at 10:00, and project 11 on Today at 16:00.
        // The range of three days back to Today lists both, ending it a day earlier drops 11, and
        // starting it two days back also drops 12.
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_Income);
        typeDate(screen.wwDBDateTimePicker1, QDate(2026, 6, 12));
        typeDate(screen.wwDBDateTimePicker2, QDate(2026, 6, 15));
        QCOMPARE(projects(), (QList<int> {11, 12}));
        typeDate(screen.wwDBDateTimePicker2, QDate(2026, 6, 14));
        QCOMPARE(projects(), QList<int> {12});
        typeDate(screen.wwDBDateTimePicker1, QDate(2026, 6, 13));
        QCOMPARE(projects(), QList<int>());
    }

    void newOrderOrDatesClearTheSelection_data()
    {
        QTest::addColumn<bool>("byDate");
        QTest::newRow("title click") << false;
        QTest::newRow("date change") << true;
    }
    // "All" selects every row and sets the toggle to 1. A new sort or a new date clears both,
    // while the four rows stay listed, because every payment still falls after the new From date.
    void newOrderOrDatesClearTheSelection()
    {
        QFETCH(bool, byDate);
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_Income);
        screen.fcShapeBtn3Click();
        QCOMPARE(screen.AllToggle(), 1);
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 4);
        if (byDate)
            typeDate(screen.wwDBDateTimePicker1, QDate(2020, 1, 1));
        else
            clickTitle(QStringLiteral("SPECIES_KEY"));
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 0);
        QCOMPARE(screen.AllToggle(), 0);
        QCOMPARE(rowCount(), 4);
    }

    void allTwiceSelectsNothing()
    {
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_ProjectWorksheet);
        QTest::mouseClick(screen.fcShapeBtn3, Qt::LeftButton);
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 5);
        QTest::mouseClick(screen.fcShapeBtn3, Qt::LeftButton);
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 0);
        QCOMPARE(screen.AllToggle(), 0);
        // Real clicks run the traced handler once each.
        QCOMPARE(traced(QStringLiteral("TForm_ReportProjectWorksheet.fcShapeBtn3Click")), 2);
        QTest::mouseClick(screen.BitBtn_Print, Qt::LeftButton);
        // Two clicks on "All" leave nothing selected, so Print warns.
        QCOMPARE(dialogs().lastText(), QStringLiteral("No rows selected for output."));
    }

    // "All" takes rows the list has not read yet as well.
    void allTakesEveryRowOfALongList()
    {
        SeedShop();
        for (int key = 100; key < 400; ++key)
            QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                        "ACTION_KEY) VALUES (4, ?, 'Deer', 'Shoulder', 'Alert')"),
                {key}));
        TForm_ReportSelection &screen = openShown(ReportCode_ProjectWorksheet);
        screen.fcShapeBtn3Click();
        // The 5 seeded projects plus 300 added give 305.
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 305);
    }

    void typingInOneBoxClearsTheOthers()
    {
        SeedShop();
        // Box 0 searches the customer number and box 1 the last name.
        TForm_ReportSelection &screen = openShown(ReportCode_ProjectWorksheet);
        IncrementalSearchBox *number = screen.SearchBoxes.at(0);
        IncrementalSearchBox *lastName = screen.SearchBoxes.at(1);
        QCOMPARE(number->toolTip(), QStringLiteral("Customer number lookup"));
        QCOMPARE(lastName->toolTip(), QStringLiteral("Customer last name lookup"));
        QTest::keyClicks(number, QStringLiteral("3"));
        // Typing 3 moves to customer 3's first row, which is project 13.
        QCOMPARE(screen.CandidateDataSet().FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger(), 13);
        QTest::keyClicks(lastName, QStringLiteral("ada"));
        // Typing in the last-name box empties the number box, and the list moves to the first name
        // starting "ada".
        QCOMPARE(number->text(), QString());
        QCOMPARE(lastName->text(), QStringLiteral("ada"));
        QCOMPARE(screen.CandidateDataSet().FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString(),
            QStringLiteral("adams"));
        QVERIFY(traced(QStringLiteral("TForm_ReportProjectWorksheet.wwIncrementalSearch_AfterSearch")) >= 1);
    }

    // Box k under column k, as wide as it, three pixels below the grid.
    void searchBoxesStandUnderTheirColumns()
    {
        // Each box starts at its column's left edge, sits three pixels below the grid and is as
        // wide as the column.
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_Income);
        QVERIFY(traced(QStringLiteral("TForm_ReportIncome.SetIncrementalLookupPositions")) >= 1);
        TDataGrid *grid = screen.wwDBGrid1;
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            const IncrementalSearchBox *box = screen.SearchBoxes.at(c);
            const QPoint columnLeft
                = grid->viewport()->mapTo(&screen, QPoint(grid->columnViewportPosition(c), grid->viewport()->height()));
            const QPoint boxTopLeft = box->mapTo(&screen, QPoint(0, 0));
            QCOMPARE(boxTopLeft.x(), columnLeft.x());
            QCOMPARE(boxTopLeft.y(), grid->mapTo(&screen, QPoint(0, grid->height())).y() + 3);
            QCOMPARE(box->width(), grid->columnWidth(c));
            QVERIFY(box->isVisible());
        }
    }

    void estimateListsUnfinishedProjectsOnly()
    {
        SeedShop();
        openShown(ReportCode_ProjectEstimate);
        // 13 was finished on the first day that counts; 12's date lies before it.
        QCOMPARE(projects(), (QList<int> {11, 12}));
        // Shown or not, the outstanding screen lists the same two projects.
        open(ReportCode_ProjectOutstanding);
        QCOMPARE(projects(), (QList<int> {11, 12}));
    }

    void invoiceHistoryListsZeroBalances()
    {
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_InvoiceBilling);
        // By default only projects with a balance are listed, which are 11 (150) and 13 (20).
        QCOMPARE(projects(), (QList<int> {11, 13}));
        m_fixture->clearTrace();
        QTest::mouseClick(screen.CheckBox_History, Qt::LeftButton);
        // History lists all five by customer: 10 and 11, then 12 and 14, then 13. The list is read
        // again exactly once.
        QCOMPARE(projects(), (QList<int> {10, 11, 12, 14, 13})); // by customer
        QCOMPARE(traced(QStringLiteral("TForm_ReportInvoiceBilling.QueryOpenSelect")), 1);
        // The printed dates are no criteria: changing one keeps the list and its selection.
        screen.fcShapeBtn3Click();
        m_fixture->clearTrace();
        typeDate(screen.wwDBDateTimePicker2, Today.addDays(45));
        QCOMPARE(traced(QStringLiteral("TForm_ReportInvoiceBilling.QueryOpenSelect")), 0);
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 5);
        QCOMPARE(screen.ToDate(), Today.addDays(45));
    }

    // With no projects, both pickers start and stop at Today, and both limits are traced.
    void projectSummaryOnAnEmptyShopStartsAtToday()
    {
        TForm_ReportSelection &screen = open(ReportCode_ProjectSummary);
        QCOMPARE(screen.wwDBDateTimePicker1->Date(), Today);
        QCOMPARE(screen.wwDBDateTimePicker2->Date(), Today);
        QCOMPARE(screen.wwDBDateTimePicker1->MinDate(), Today);
        QCOMPARE(screen.wwDBDateTimePicker2->MaxDate(), Today);
        QVERIFY(trace().contains(QStringLiteral("Low DateStr = ") + DateText(Today)));
        QVERIFY(trace().contains(QStringLiteral("High DateStr = ") + DateText(Today)));
        QCOMPARE(rowCount(), 0);
    }

    // The first date in, lowered by an earlier date out; the last date out, raised past
    // the last date in.
    void projectDatesSpanDatesInAndOut()
    {
        // Project 14's date out is moved to a day before every date in, so the lowest limit
        // becomes that date out. The highest limit stays at project 13's date out.
        SeedShop();
        QVERIFY(Exec(
            QStringLiteral("UPDATE PROJECT SET PROJECT_DATE_OUT = ? WHERE PROJECT_KEY = 14"), {Day(2023, 12, 31)}));
        TForm_ReportSelection &screen = openShown(ReportCode_CutTags);
        QCOMPARE(screen.wwDBDateTimePicker1->MinDate(), QDate(2023, 12, 31));
        QCOMPARE(screen.wwDBDateTimePicker2->MaxDate(), QDate(2026, 6, 14));
        QVERIFY(trace().contains(QStringLiteral("Low DateStr = ") + DateText(QDate(2023, 12, 31))));
        QVERIFY(trace().contains(QStringLiteral("High DateStr = ") + DateText(QDate(2026, 6, 14))));
        // "Low Date" and "High Date" go to these limits and list again.
        typeDate(screen.wwDBDateTimePicker1, QDate(2026, 6, 1));
        // A later From date leaves out project 14 alone.
        QCOMPARE(rowCount(), 4);
        // Low Date goes back to the lowest limit, keeps focus with the cursor at the end of the
        // text and lists all five again.
        QTest::mouseClick(screen.fcShapeBtn1, Qt::LeftButton);
        QCOMPARE(screen.wwDBDateTimePicker1->Date(), QDate(2023, 12, 31));
        QCOMPARE(screen.FromDate(), QDate(2023, 12, 31));
        QVERIFY(screen.wwDBDateTimePicker1->hasFocus());
        QCOMPARE(screen.wwDBDateTimePicker1->cursorPosition(), int(screen.wwDBDateTimePicker1->text().size()));
        QCOMPARE(rowCount(), 5);
        // A To date just after project 14's dates leaves only that project.
        typeDate(screen.wwDBDateTimePicker2, QDate(2024, 1, 1));
        QCOMPARE(projects(), QList<int> {14});
        QTest::mouseClick(screen.fcShapeBtn2, Qt::LeftButton);
        QCOMPARE(screen.wwDBDateTimePicker2->Date(), QDate(2026, 6, 14));
        QCOMPARE(rowCount(), 5);
    }

    // Entering, leaving and setting a picker to the date it has does not list again;
    // a date out of the picker's limits is not taken.
    void pickersListAgainOnlyOnARealChange()
    {
        // Focus moving into and out of the pickers runs the enter handler, and change handlers
        // called with unchanged dates do not read the list again.
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_Expense);
        m_fixture->clearTrace();
        screen.wwDBDateTimePicker1->setFocus();
        screen.wwDBDateTimePicker2->setFocus();
        QVERIFY(traced(QStringLiteral("TForm_ReportExpense.wwDBDateTimePicker1Enter")) >= 1);
        screen.wwDBDateTimePicker1Change();
        screen.wwDBDateTimePicker2Change();
        QCOMPARE(traced(QStringLiteral("TForm_ReportExpense.QueryOpenSelect")), 0);
        // A later From date leaves the invoices dated on or after it.
        typeDate(screen.wwDBDateTimePicker1, QDate(2026, 4, 1));
        QCOMPARE(screen.FromDate(), QDate(2026, 4, 1));
        QCOMPARE(column(QStringLiteral("INVOICE_ID")), (QVariantList {QStringLiteral("A-77"), QStringLiteral("Z-1")}));
        const int lists = traced(QStringLiteral("TForm_ReportExpense.QueryOpenSelect"));
        QVERIFY(lists >= 1);
        // A date below the picker's minimum is ignored: FromDate and the list stay as they were.
        screen.wwDBDateTimePicker1->SetDate(QDate(1850, 1, 1));
        screen.wwDBDateTimePicker1Change();
        QCOMPARE(screen.FromDate(), QDate(2026, 4, 1));
        QCOMPARE(traced(QStringLiteral("TForm_ReportExpense.QueryOpenSelect")), lists);
    }

    // The sort mark belongs to the active screen only.
    void sortMarkOnlyWhileActive()
    {
        // The vendor list marks its first column while the window is active. The mark goes when
        // another window takes activation, and the title image is worked out again each time.
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_VendorList);
        const auto marked
            = [&] { return screen.wwDBGrid1->model()->headerData(0, Qt::Horizontal, Qt::DecorationRole).isValid(); };
        QVERIFY(screen.isActiveWindow());
        QVERIFY(marked());
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!marked());
        QVERIFY(traced(QStringLiteral("TForm_ReportVendorList.wwDBGrid1CalcTitleImage")) >= 2);
    }

    // Print runs the report of the screen's code, which reads the selection in the order
    // it was made; the price list and the billing screens list again after a run to the
    // printer (the selection goes), not after a preview.
    void printRunsTheScreensReport_data()
    {
        // Only the price list and the deposit request, printed to the printer, clear the selection
        // afterwards.
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("destination");
        QTest::addColumn<bool>("listsAgain");
        QTest::newRow("income preview") << int(ReportCode_Income) << int(ReportSetupChoice::Preview) << false;
        QTest::newRow("income printer") << int(ReportCode_Income) << int(ReportSetupChoice::Printer) << false;
        QTest::newRow("price list preview") << int(ReportCode_PriceList) << int(ReportSetupChoice::Preview) << false;
        QTest::newRow("price list printer") << int(ReportCode_PriceList) << int(ReportSetupChoice::Printer) << true;
        QTest::newRow("deposit printer") << int(ReportCode_DepositRequest) << int(ReportSetupChoice::Printer) << true;
    }
    void printRunsTheScreensReport()
    {
        QFETCH(int, code);
        QFETCH(int, destination);
        QFETCH(bool, listsAgain);
        SeedShop();
        TForm_ReportSelection &screen = openShown(code);
        const QString first = screen.wwDBGrid1->ColumnField(0)->FieldName();
        QStringList printed;
        // The report reaches the screen through the member's global pointer and reads the selected
        // rows in selection order.
        m_fixture->reportModule->RegisterReport(code, {.print = [&](ReportEngine &) {
            TForm_ReportSelection *form = *ReportSelectionMember(code).global;
            TDataSet &list = form->CandidateDataSet();
            for (const TBookmark &row : form->wwDBGrid1->SelectedBookmarks()) {
                list.GotoBookmark(row);
                printed << list.FieldByName(first).AsString();
            }
        }});
        selectFirstTwoRows();
        const QVariantList values = column(first);
        const QStringList expected = {values.at(0).toString(), values.at(1).toString()};
        // Print must set the report code back to its own screen's code.
        CurrentReportCode = ReportCode_ApplicationNotes; // another screen printed meanwhile
        m_fixture->output.plannedChoice
            = {true, ReportSetupChoice::Destination(destination), QString(), 1, false, false};
        QTest::mouseClick(screen.BitBtn_Print, Qt::LeftButton);
        QCOMPARE(CurrentReportCode, code);
        QCOMPARE(m_fixture->output.calls.value(0), QStringLiteral("Setup"));
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed, expected);
        // Where the list is read again, the two selected rows are gone.
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), listsAgain ? 0 : 2);
        QCOMPARE(dialogs().texts(), QStringList());
    }

    // A print routine that reads each row's record again while it walks the list reads
    // every row: the list has a reader of its own, which the other reads do not cut short.
    void aPrintThatReadsRecordsWalksTheWholeList()
    {
        // Six hundred more projects spread over customers 1 to 4 by 1 + key % 4: key 100 goes to
        // customer 1 and key 103 to customer 4. With the 5 seeded projects that makes 605.
        SeedShop();
        for (int key = 100; key < 700; ++key)
            QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                        "ACTION_KEY) VALUES (?, ?, 'Deer', 'Shoulder', 'Alert')"),
                {1 + key % 4, key}));
        TForm_ReportSelection &screen = openShown(ReportCode_ProjectWorksheet);
        TDataSet &list = screen.CandidateDataSet();
        // Opens the customer query for the current row, a read separate from the list's own.
        const auto readCustomer = [&] {
            const qlonglong customer = list.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger();
            DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER,
                QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY"),
                {{QStringLiteral("CUSTOMER_KEY"), customer}});
            return DataModule_PLD->wwQuery_CUSTOMER->FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger()
                == customer;
        };
        // Walked row by row, as the list is read on.
        QSet<qlonglong> seen;
        for (list.First(); !list.Eof(); list.Next()) {
            seen << list.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger();
            QVERIFY(readCustomer());
        }
        QCOMPARE(seen.size(), 605);
        // Walked by the selection, in the order it was made.
        screen.fcShapeBtn3Click();
        const QList<TBookmark> selected = screen.wwDBGrid1->SelectedBookmarks();
        QCOMPARE(selected.size(), 605);
        seen.clear();
        for (const TBookmark &row : selected) {
            list.GotoBookmark(row);
            seen << list.FieldByName(QStringLiteral("PROJECT_KEY")).AsInteger();
            QVERIFY(readCustomer());
        }
        QCOMPARE(seen.size(), 605);
        // The customer query is closed so that it does not outlast the case.
        DataModule_PLD->wwQueryClose(*DataModule_PLD->wwQuery_CUSTOMER);
    }

    // The same shop gives the same rows whichever way the locale writes dates: the dates
    // typed are read in the locale's order and reach the database as dates.
    void candidatesFollowTheDatesNotTheirText_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("month first") << QStringLiteral("mm/dd/yyyy");
        QTest::newRow("day first") << QStringLiteral("dd/mm/yyyy");
    }
    void candidatesFollowTheDatesNotTheirText()
    {
        QFETCH(QString, format);
        ShortDateFormat = format;
        SeedShop();
        // 1 June to 12 June: a date that reads as 6 January or 12 June the other way round.
        struct Case
        {
            int code;
            QList<int> projects;
        };
        for (const Case &c : {Case {ReportCode_Income, {10, 12}}, Case {ReportCode_ProjectSummary, {10, 11, 12}},
                 Case {ReportCode_SalesTax, {10, 12}}, Case {ReportCode_OutstandingBalance, {11}},
                 Case {ReportCode_ProjectMigratoryBird, {11}}, Case {ReportCode_ProjectCompletion, {10, 12}}}) {
            // For each member the picker text puts the day first or the month first, as the format
            // says, while the rows listed stay the same.
            TForm_ReportSelection &screen = openShown(c.code);
            typeDate(screen.wwDBDateTimePicker1, QDate(2026, 6, 1));
            typeDate(screen.wwDBDateTimePicker2, QDate(2026, 6, 12));
            QCOMPARE(screen.wwDBDateTimePicker1->text(),
                format.startsWith(QLatin1String("dd")) ? QStringLiteral("01/06/2026") : QStringLiteral("06/01/2026"));
            QVERIFY2(projects() == c.projects, qPrintable(screen.Member().screen.name));
        }
        // Invoices and commission lines by their own dates.
        struct Listed
        {
            int code;
            QString field;
            QVariantList values;
        };
        for (const Listed &l : {Listed {ReportCode_Expense, QStringLiteral("INVOICE_ID"), {QStringLiteral("A-77")}},
                 Listed {ReportCode_TaxExpense, QStringLiteral("PART_KEY"), {QStringLiteral("CLAY")}},
                 Listed {ReportCode_Commission, QStringLiteral("PROJECT_KEY"), {10, 13}}}) {
            TForm_ReportSelection &screen = openShown(l.code);
            typeDate(screen.wwDBDateTimePicker1, QDate(2026, 4, 10));
            typeDate(screen.wwDBDateTimePicker2, QDate(2026, 5, 20));
            const QVariantList got = column(l.field); // Guide Joe's two lines by customer
            QCOMPARE(got.size(), l.values.size());
            for (int i = 0; i < got.size(); ++i)
                QCOMPARE(got.at(i).toString(), l.values.at(i).toString());
        }
    }

    // Mailing labels and envelopes list the temporary customer table: every customer,
    // or the customers of a kept billing run, one row per billed project.
    void distributionFillsTheTemporaryCustomers()
    {
        SeedShop();
        // Builds a billing-run text table in the program data folder, with three rows: two billed
        // projects of customer 1 and one of customer 3.
        TextTableSchema schema;
        schema.name = QStringLiteral("DEPREQ-20260601-101500");
        schema.add(QStringLiteral("CUSTOMER_KEY"), TextTableField::LongInt, 8)
            .add(QStringLiteral("CUSTOMER_FIRST_NAME_KEY"), TextTableField::Char, 14)
            .add(QStringLiteral("CUSTOMER_LAST_NAME_KEY"), TextTableField::Char, 20)
            .add(QStringLiteral("PROJECT_KEY"), TextTableField::LongInt, 8)
            .add(QStringLiteral("PROJECT_DEPOSIT_REQUEST"), TextTableField::Float, 10, 2)
            .add(QStringLiteral("DATE_TIME_STAMP"), TextTableField::Char, 28);
        TTextTableDataSet billing(QStringLiteral("billing"));
        billing.SetFolder(ProgramDataPath);
        billing.SetTableName(schema.name);
        billing.CreateTable(schema);
        billing.Open();
        for (const QVariantList &row : QList<QVariantList> {
                 {1, "Anna", "Smith", 11, 50.0}, {3, "Lena", "\u00C5berg", 13, 30.0}, {1, "Anna", "Smith", 10, 5.0}}) {
            billing.Insert();
            billing.FieldByName(QStringLiteral("CUSTOMER_KEY")).SetValue(row.at(0));
            billing.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).SetValue(row.at(1));
            billing.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).SetValue(row.at(2));
            billing.FieldByName(QStringLiteral("PROJECT_KEY")).SetValue(row.at(3));
            billing.FieldByName(QStringLiteral("PROJECT_DEPOSIT_REQUEST")).SetValue(row.at(4));
            billing.Post();
        }
        // The table is closed before the screens open, so all three rows are written.
        billing.Close();

        for (const int code : {int(ReportCode_MailingLabels), int(ReportCode_Envelopes)}) {
            TForm_ReportSelection &screen = openShown(code);
            const QString name = screen.Member().screen.name;
            // The Normal choice lists all four customers, and the temporary table holds four rows.
            QCOMPARE(screen.CustomerList().size(), 4);
            QCOMPARE(screen.ComboBox_Distribution->count(), 2);
            QCOMPARE(screen.ComboBox_Distribution->itemText(0), QStringLiteral("Normal"));
            QCOMPARE(screen.ComboBox_Distribution->itemText(1), QStringLiteral("DEPREQ-20260601-101500"));
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER")), 4);
            QCOMPARE(column(QStringLiteral("CUSTOMER_KEY")), (QVariantList {1, 2, 3, 4}));
            for (const char *routine : {"LoadCustomerList", "SetComboBoxValues", "FillTempCustomer"})
                QVERIFY2(traced(name + QLatin1Char('.') + QLatin1String(routine)) >= 1, routine);

            // Choosing the billing run refills the table with one row per billed project, so
            // customer 1 appears twice.
            screen.ComboBox_Distribution->setCurrentIndex(1);
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER")), 3);
            QCOMPARE(column(QStringLiteral("CUSTOMER_KEY")), (QVariantList {1, 1, 3}));
            clickTitle(QStringLiteral("CUSTOMER_LAST_NAME_KEY"));
            QCOMPARE(column(QStringLiteral("CUSTOMER_LAST_NAME_KEY")),
                (QVariantList {QStringLiteral("\u00C5berg"), QStringLiteral("Smith"), QStringLiteral("Smith")}));
            // Going back to Normal refills all four customers.
            screen.ComboBox_Distribution->setCurrentIndex(0);
            QCOMPARE(Count(QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER")), 4);
        }
    }

    // Two workstations on one database, each with a label or envelope screen open: each
    // lists and refills its own customers, and the other's stay as they were.
    void eachWorkstationKeepsItsOwnCustomerList()
    {
        SeedShop();
        const QString other = QStringLiteral("another-host/someone");
        const QString insert = QStringLiteral("INSERT INTO TEMP_CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                              "CUSTOMER_FIRST_NAME_KEY, WORKSTATION_KEY) VALUES (?, ?, ?, ?)");
        // Two rows of another workstation are already in the shared table.
        QVERIFY(Exec(insert, {2, QStringLiteral("Other"), QStringLiteral("List"), other}));
        QVERIFY(Exec(insert, {99, QStringLiteral("Nobody"), QStringLiteral("Here"), other}));
        const QString othersRows = QStringLiteral("SELECT COUNT(*) FROM TEMP_CUSTOMER WHERE WORKSTATION_KEY = ?");

        for (const int code : {int(ReportCode_MailingLabels), int(ReportCode_Envelopes)}) {
            TForm_ReportSelection &screen = openShown(code);
            QCOMPARE(column(QStringLiteral("CUSTOMER_KEY")), (QVariantList {1, 2, 3, 4}));
            // Opening the screen fills this workstation's rows only, and the other's two remain.
            QCOMPARE(Count(othersRows, {other}), 2);
            // The other workstation fills its list afresh while this one shows its own.
            QVERIFY(Exec(QStringLiteral("DELETE FROM TEMP_CUSTOMER WHERE WORKSTATION_KEY = ?"), {other}));
            QVERIFY(Exec(insert, {99, QStringLiteral("Nobody"), QStringLiteral("Here"), other}));
            QVERIFY(Exec(insert, {98, QStringLiteral("Somebody"), QStringLiteral("Else"), other}));
            // After the other workstation refills its rows, listing again here still shows this
            // workstation's four.
            screen.QueryOpenSelect();
            QCOMPARE(column(QStringLiteral("CUSTOMER_KEY")), (QVariantList {1, 2, 3, 4}));
            QCOMPARE(Count(othersRows, {other}), 2);
        }
    }

    // Thirty positions in three columns: position p starts at row (p - 1) / 3 and column (p - 1) %
    // 3, so 5 gives row 1, column 1 and 30 gives row 9, column 2.
    void labelPrintStartsAtTheChosenPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("first") << 1 << 0 << 0;
        QTest::newRow("fifth") << 5 << 1 << 1;
        QTest::newRow("last") << 30 << 9 << 2;
    }
    void labelPrintStartsAtTheChosenPosition()
    {
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(int, column);
        SeedShop();
        TForm_ReportSelection &screen = openShown(ReportCode_MailingLabels);
        QCOMPARE(screen.LabelPositions->checkedId(), 1);
        QCOMPARE(screen.LabelPositions->buttons().size(), 30);
        screen.LabelPositions->button(position)->click();
        m_fixture->reportModule->RegisterReport(ReportCode_MailingLabels, {});
        selectFirstTwoRows();
        QTest::mouseClick(screen.BitBtn_Print, Qt::LeftButton);
        QCOMPARE(screen.LabelStartRow, row);
        QCOMPARE(screen.LabelStartColumn, column);
        // The start position is worked out once per Print.
        QVERIFY(traced(QStringLiteral("TForm_ReportMailingLabel.FindPrintLocation")) == 1);
    }

    // A feed type puts both offsets back to 0; the vertical feed lets the envelope start
    // left of the paper; feed and offsets are kept for the next time.
    void envelopeFeedAndOffsetsAreKept()
    {
        // Feed 0 starts with the second offset limited to 0 and a quarter-inch step. A first
        // offset of 1.25 moves the envelope below the page top.
        SeedShop();
        {
            TForm_ReportSelection &screen = openShown(ReportCode_Envelopes);
            QCOMPARE(screen.rgFeedType->checkedId(), 0);
            QCOMPARE(screen.Edit2->minimum(), 0.0);
            QCOMPARE(screen.Edit1->singleStep(), 0.25);
            screen.Edit1->setValue(1.25);
            QCOMPARE(screen.PrintArea->EnvelopeRect().top() > screen.PrintArea->PageRect().top(), true);
            // Feed 1 resets both offsets, allows the second one down to -1.4 and turns the
            // envelope so that it is taller than wide.
            screen.rgFeedType->button(1)->click();
            QCOMPARE(screen.Edit1->value(), 0.0);
            QCOMPARE(screen.Edit2->value(), 0.0);
            QCOMPARE(screen.Edit2->minimum(), -1.4);
            QVERIFY(screen.PrintArea->Vertical());
            // Turned: taller than wide.
            QVERIFY(screen.PrintArea->EnvelopeRect().height() > screen.PrintArea->EnvelopeRect().width());
            screen.Edit1->setValue(0.75);
            screen.Edit2->setValue(-0.5);
            // The screen is closed inside the block. Opening the same code again shows the feed
            // and offsets that were kept.
            m_screen.reset();
        }
        TForm_ReportSelection &again = open(ReportCode_Envelopes);
        QCOMPARE(again.rgFeedType->checkedId(), 1);
        QCOMPARE(again.Edit1->value(), 0.75);
        QCOMPARE(again.Edit2->value(), -0.5);
    }

    // Help, note pad and calendar are traced as the screen's own handlers.
    void toolsAreTracedUnderTheMembersName()
    {
        TForm_ReportSelection &screen = open(ReportCode_Commission);
        // Only the note pad and calendar actions are triggered, and each once.
        for (QAction *action : screen.findChildren<QAction *>())
            if (action->objectName() == QLatin1String("NotePad1") || action->objectName() == QLatin1String("Calendar1"))
                action->trigger();
        QCOMPARE(traced(QStringLiteral("TForm_ReportCommission.NotePad1Click")), 1);
        QCOMPARE(traced(QStringLiteral("TForm_ReportCommission.Calendar1Click")), 1);
        QCOMPARE(screen.Member().screen.helpPage, QStringLiteral("reports#commission"));
    }

    // A screen whose list cannot be read does not open, and leaves nothing behind.
    void anUnreadableListLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("table");
        QTest::newRow("income without payments") << int(ReportCode_Income) << QStringLiteral("PROJECT_PAYMENT");
        QTest::newRow("labels without customers") << int(ReportCode_MailingLabels) << QStringLiteral("CUSTOMER");
        QTest::newRow("expense without invoices") << int(ReportCode_Expense) << QStringLiteral("INVOICE");
    }
    void anUnreadableListLeavesNothingBehind()
    {
        QFETCH(int, code);
        QFETCH(QString, table);
        // Renaming the table makes the screen's list query fail.
        QVERIFY(Exec(QStringLiteral("ALTER TABLE %1 RENAME TO %1_GONE").arg(table)));
        // A value set beforehand, which a failed open must leave alone.
        CurrentScreenCode = 3100;
        QVERIFY_THROWS_EXCEPTION(std::exception, open(code));
        QCOMPARE(*ReportSelectionMember(code).global, nullptr);
        QCOMPARE(CurrentScreenCode, 3100);
        // No data set of the data module stays open after the failed open.
        for (const TDataSet *dataSet : DataModule_PLD->findChildren<TDataSet *>())
            QVERIFY2(!dataSet->Active(), qPrintable(dataSet->Name()));
        // With the table restored, the same code opens and its list is active.
        QVERIFY(Exec(QStringLiteral("ALTER TABLE %1_GONE RENAME TO %1").arg(table)));
        open(code);
        QVERIFY(m_screen->CandidateDataSet().Active());
    }
};

// QTEST_MAIN supplies main() for these cases; the moc include builds the meta-object for the class
// declared in this file.
QTEST_MAIN(TestReportSelection)
#include "tst_report_selection.moc"
