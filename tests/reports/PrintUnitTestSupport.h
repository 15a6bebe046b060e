#pragma once

// A small fixed shop for the report print units, a report screen opened on it as the main
// window opens one, rows picked on its grid as a user picks them, and the document the
// screen's Print button produces. The shop's names differ in their first letters, so
// every list reads alike on both databases.

#include "ReportTestSupport.h"
#include "TestSql.h"

#include "data/FieldValue.h"
#include "platform/DataGrid.h"
#include "reports/ReportCodes.h"
#include "reports/ReportSelection.h"
#include "trace/ProgramValues.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QtTest>

namespace print_test {

using test_sql::Exec;

inline QVariant Day(int year, int month, int day)
{
    return QDate(year, month, day);
}

inline QVariant Moment(int year, int month, int day, int hour, int minute)
{
    return ToDatabase(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

inline void InsertCustomers()
{
    // key, last, first, address 1, address 2, city, state, zip, country
    const QList<QVariantList> customers {
        {1, "Abbott", "Anna", "12 Birch Road", "", "Bozeman", "MT", "59715", ""},
        {2, "Baker", "Tom", "88 Pine Street", "Unit 4", "Helena", "MT", "59601", "USA"},
        {3, "Carver", "Lena", "5 Oak Avenue", "", "Livingston", "MT", "59047", ""},
    };
    for (const QVariantList &c : customers)
        QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                                    "CUSTOMER_FIRST_NAME_KEY, CUSTOMER_P_ADDRESS1, CUSTOMER_P_ADDRESS2, "
                                    "CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_P_ZIP, CUSTOMER_P_COUNTRY, "
                                    "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            c));
    // Anna has two phones, an e-mail and a field the worksheet leaves out; Tom a fax alone.
    const QList<QVariantList> fields {{1, "Cell Phone", "406-555-0122"}, {1, "E-Mail", "anna@example.com"},
        {1, "Home Phone", "406-555-0111"}, {1, "Hunting Club", "Gallatin Rod"}, {2, "Work Fax", "406-555-0199"}};
    for (const QVariantList &f : fields)
        QVERIFY(Exec(QStringLiteral("INSERT INTO CUSTOMER_USER (CUSTOMER_KEY, CUSTOMER_USER_ID_KEY, "
                                    "CUSTOMER_USER_VALUE_KEY) VALUES (?, ?, ?)"),
            f));
}

// Around the fixture's today, 15 June 2026: 10, 11, 14, 15 and 16 unfinished with their
// estimates in the next ten days; 12 and 13 finished and out in the last thirty.
inline void InsertProjects()
{
    const QVariant none;
    // customer, project, species, pose, action, licence, tag, location, collected, in,
    // start, estimated, finish, out, notes
    const QList<QVariantList> projects {
        {1, 10, "Deer", "Shoulder", "Alert", "L-100", "T-7", "Gallatin Range", Day(2026, 5, 1), Day(2026, 5, 3),
            Day(2026, 5, 10), Day(2026, 6, 20), none, none, "Cape tanned. The customer wants a dark walnut base."},
        {1, 11, "Duck", "Flying", "Wings Up", "", "", "", Day(2026, 6, 1), Day(2026, 6, 2), none, Day(2026, 6, 25),
            none, none, ""},
        {2, 12, "Bear", "Standing", "Roar", "B-9", "", "Big Sky", Day(2026, 4, 1), Day(2026, 4, 10), Day(2026, 4, 20),
            Day(2026, 6, 5), Day(2026, 6, 10), Day(2026, 6, 12), ""},
        {3, 13, "Elk", "Shoulder", "Calm", "", "", "", none, Day(2026, 5, 18), none, Day(2026, 6, 12), Day(2026, 6, 13),
            Day(2026, 6, 14), ""},
        {3, 14, "Deer", "Shoulder", "Calm", "", "", "", none, Day(2026, 6, 3), none, Day(2026, 6, 18), none, none, ""},
        {2, 15, "Duck", "Flying", "Landing", "", "", "Canyon Ferry", Day(2026, 5, 30), Day(2026, 6, 4), none,
            Day(2026, 6, 16), none, none, ""},
        {3, 16, "Elk", "Standing", "Bugling", "", "", "", none, Day(2026, 6, 5), none, Day(2026, 6, 22), none, none,
            ""},
    };
    for (const QVariantList &p : projects)
        QVERIFY(Exec(
            QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                           "PROJECT_HUNTING_LICENSE, PROJECT_HUNTING_TAG, PROJECT_LOCATION_COLLECTED, "
                           "PROJECT_DATE_COLLECTED, PROJECT_DATE_IN, PROJECT_DATE_START, EXPAND_DATE1, "
                           "PROJECT_DATE_FINISH, PROJECT_DATE_OUT, PROJECT_MISCELLANIOUS_BLOB, PROJECT_BASE_RATE, "
                           "PROJECT_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
            p));
}

inline void InsertProjectDetails()
{
    for (const QVariantList &m : QList<QVariantList> {
             {1, 10, "Eyes", "2", "EYE-10"}, {1, 10, "Form", "1", "FORM-3"}, {2, 12, "Jaw set", "1", "JAW-2"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_MATERIAL (CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY, "
                                    "PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART) VALUES (?, ?, ?, ?, ?)"),
            m));
    for (const QVariantList &m :
        QList<QVariantList> {{1, 10, "Neck", 21.5, "inch"}, {1, 10, "Nose to eye", 9.25, "inch"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_MEASURE (CUSTOMER_KEY, PROJECT_KEY, MEASURE_KEY, "
                                    "PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT) VALUES (?, ?, ?, ?, ?)"),
            m));
    for (const QVariantList &l : QList<QVariantList> {
             {1, 10, "Habitat base", 60.0, "1"}, {1, 10, "Shipping", 30.0, "0"}, {3, 16, "Rush fee", 75.0, "0"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_LINE_ITEM (CUSTOMER_KEY, PROJECT_KEY, LINE_ITEM_KEY, "
                                    "PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX) VALUES (?, ?, ?, ?, ?)"),
            l));
    for (const QVariantList &u : QList<QVariantList> {{1, 10, "Guide", "Joe Miller"}, {1, 10, "Rack", "  "}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_USER (CUSTOMER_KEY, PROJECT_KEY, PROJECT_USER_ID_KEY, "
                                    "PROJECT_USER_VALUE_KEY) VALUES (?, ?, ?, ?)"),
            u));
    // customer, project, when, method, item, amount
    for (const QVariantList &p : QList<QVariantList> {{1, 10, Moment(2026, 5, 3, 10, 15), "Cash", "Deposit", 100.0},
             {1, 10, Moment(2026, 6, 1, 12, 30), "Check", "Payment", 1234.5},
             {2, 12, Moment(2026, 6, 12, 16, 40), "Card", "Final", 250.25},
             {3, 13, Moment(2025, 12, 24, 9, 0), "Cash", "Deposit", 80.0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_PAYMENT (CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, "
                                    "EXPAND_CHAR10, PROJECT_PAYMENT_ITEM, PROJECT_PAYMENT_AMOUNT) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
            p));
}

// Prices: flat, per unit with a rate measure, per unit without one.
inline void InsertCatalogue()
{
    for (const auto &[species, migratory] :
        {std::pair {"Bear", 0}, std::pair {"Deer", 0}, std::pair {"Duck", 1}, std::pair {"Elk", 0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_SPECIES (SPECIES_KEY, MIGRATORY_BIRD_FLAG) VALUES (?, ?)"),
            {QString::fromLatin1(species), migratory}));
    for (const QVariantList &pose : QList<QVariantList> {{"Bear", "Standing", 1200.0, 1},
             {"Deer", "Shoulder", 450.0, 0}, {"Duck", "Flying", 35.5, 1}, {"Elk", "Shoulder", 650.0, 0}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_POSE (SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG) "
                                    "VALUES (?, ?, ?, ?)"),
            pose));
    for (const QVariantList &measure : QList<QVariantList> {{"Bear", "Standing", "Height", 0, "foot"},
             {"Duck", "Flying", "Body", 0, "cm"}, {"Duck", "Flying", "Wingspan", 1, "inch"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO CONTROL_MEASURE (SPECIES_KEY, POSE_KEY, MEASURE_KEY, "
                                    "MEASURE_PER_RATE_FLAG, MEASURE_UNIT) VALUES (?, ?, ?, ?, ?)"),
            measure));
}

inline void InsertVendors()
{
    for (const QVariantList &v :
        QList<QVariantList> {{1, "Taxidermy Supply Co", "100 Main Street", "", "Denver", "CO", "80202"},
            {2, "Eclat Forms", "7 Rue Clark", "Suite 2", "Montreal", "QC", "H2X 1K4"}})
        QVERIFY(
            Exec(QStringLiteral("INSERT INTO VENDOR (VENDOR_KEY, VENDOR_NAME_KEY, VENDOR_ADDRESS1, "
                                "VENDOR_ADDRESS2, VENDOR_CITY, VENDOR_STATE, VENDOR_ZIP) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                v));
    for (const QVariantList &f : QList<QVariantList> {{1, "Order Fax", "303-555-0101"}, {1, "Phone", "303-555-0100"}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO VENDOR_USER (VENDOR_KEY, VENDOR_USER_ID_KEY, VENDOR_USER_VALUE_KEY) "
                                    "VALUES (?, ?, ?)"),
            f));
    for (const QVariantList &s : QList<QVariantList> {
             {1, "EYE-10", "Glass eyes", 20.0}, {1, "FORM-3", "Deer form", 2.0}, {2, "CLAY", "Epoxy clay", 5.5}})
        QVERIFY(Exec(QStringLiteral("INSERT INTO SUPPLIES (VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, "
                                    "SUPPLY_QUANTITY) VALUES (?, ?, ?, ?)"),
            s));
}

inline void InsertSmallShop()
{
    report_test::InsertBusiness(report_test::BusinessRow());
    InsertCustomers();
    InsertProjects();
    InsertProjectDetails();
    InsertCatalogue();
    InsertVendors();
}

// The report fixture with one report screen open at a time.
struct PrintFixture : report_test::ReportFixture
{
    PrintFixture() { ShortDateFormat = QStringLiteral("mm/dd/yyyy"); }
    ~PrintFixture() { screen.reset(); }

    TForm_ReportSelection &Open(int code)
    {
        screen.reset();
        screen = std::make_unique<TForm_ReportSelection>(ReportSelectionMember(code));
        screen->show();
        return *screen;
    }

    // Ctrl-clicks the list's row whose columns hold the values ("A;B" and a list), as the
    // user adds rows to the selection one by one.
    void Select(const QString &fields, const QVariant &values)
    {
        QVERIFY2(screen->CandidateDataSet().Locate(fields, values), qPrintable(fields));
        TDataGrid &grid = *screen->wwDBGrid1;
        grid.selectionModel()->select(grid.currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void SelectProject(int customer, int project)
    {
        Select(QStringLiteral("CUSTOMER_KEY;PROJECT_KEY"), QVariantList {customer, project});
    }
    void SelectAll() { screen->fcShapeBtn3Click(); }

    // Presses Print with the destination planned and gives the document produced.
    ReportDocument Print(
        ReportSetupChoice::Destination destination = ReportSetupChoice::Preview, const QString &fileName = QString())
    {
        output.plannedChoice = {true, destination, fileName, 1, false, false};
        output.received.reset();
        QTest::mouseClick(screen->BitBtn_Print, Qt::LeftButton);
        return output.received.value_or(ReportDocument());
    }

    std::unique_ptr<TForm_ReportSelection> screen;
};

// The texts of all pages, each page's texts from the first one equal to `from` on.
inline QStringList TextsFrom(const ReportDocument &document, const QString &from, int page = 1)
{
    const QStringList texts = document.PageTexts(page);
    const qsizetype at = texts.indexOf(from);
    return at < 0 ? QStringList() : texts.mid(at);
}

// The records of one page whose text is one of the page's body (below the table top).
inline std::vector<ReportTextRecord> BodyItems(const ReportDocument &document, int page, double below)
{
    std::vector<ReportTextRecord> found;
    for (const ReportTextRecord &item : document.TextItems())
        if (item.page == page && item.y >= below && item.font.size < 11)
            found.push_back(item);
    return found;
}

} // namespace print_test
