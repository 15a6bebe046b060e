// The migratory-bird tag: one tag at the chosen position of the ten-tag sheet, printed
// from the project screen's "Migratory" page through the report module.

#include "ReportTestSupport.h"
#include "TestSql.h"

#include "data/FieldValue.h"
#include "platform/report/ReportRenderer.h"
#include "records/Project.h"
#include "records/ProjectMigratoryPage.h"
#include "reports/MigratoryBirdTag.h"
#include "reports/ReportCodes.h"
#include "trace/ProgramClock.h"
#include "trace/ScreenCodes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace report_test;

namespace {

// QVERIFY inside a void helper returns only from the helper, so the calling test logs the failure
// but goes on running.
void Run(const QString &sql, const QVariantList &values = {})
{
    QVERIFY(test_sql::Exec(sql, values));
}

void SeedShop()
{
    // CONTROL_SPECIES is emptied first, so Mallard is the only species row.
    Run(QStringLiteral("DELETE FROM CONTROL_SPECIES"));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_SPECIES"), {QStringLiteral("Mallard"), 1}));
    QVERIFY(test_sql::InsertRow(
        QStringLiteral("CONTROL_POSE"), {QStringLiteral("Mallard"), QStringLiteral("Flying"), 325.0, 0}));
    QVERIFY(test_sql::InsertRow(QStringLiteral("CONTROL_ACTION"),
        {QStringLiteral("Mallard"), QStringLiteral("Flying"), QStringLiteral("Landing")}));
    // The second address line is a single space, and the tag prints no line for it, going straight
    // from the street to the city line.
    Run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY, "
                       "CUSTOMER_P_ADDRESS1, CUSTOMER_P_ADDRESS2, CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_P_ZIP, "
                       "CUSTOMER_BALANCE_OUTSTANDING, CUSTOMER_S_USE_FLAG) VALUES (4, 'Moose', 'Ann', '12 Elk Road', "
                       "' ', 'Bozeman', 'MT', '59715', 0, '0')"));
    // Project 27 belongs to customer 4 and carries the collection date and the location that the
    // tag prints.
    Run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                       "PROJECT_DATE_COLLECTED, PROJECT_LOCATION_COLLECTED, PROJECT_BASE_RATE, "
                       "PROJECT_BALANCE_OUTSTANDING, EXPAND_CHAR10, EXPAND_CHAR16) "
                       "VALUES (4, 27, 'Mallard', 'Flying', 'Landing', ?, 'Bear Lake', 325, 325, '%', '%')"),
        {QDate(2026, 10, 3)});
}

void OpenCurrentProject()
{
    // The screen code is set before the queries are opened, and the project query is limited to
    // the rows whose key matches :CUSTOMER_KEY.
    CurrentScreenCode = ScreenCode_Customer;
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER"));
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_PROJECT,
        QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY ORDER BY PROJECT_KEY"));
}

// Where a tag's first line starts on the sheet.
QPointF TagCorner(int row, int column)
{
    // Tags are 4.25 wide and 2.0 high. Worked example for row 2, column 2: x = 4.25 + left + 0.15
    // and y = 2.0 + 0.625 = 2.625.
    return {(column - 1) * 4.25 + ReportFixture::Unprintable.left() + 0.15, (row - 1) * 2.0 + 0.625};
}

} // namespace

class TestMigratoryTag : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void positionsMapToRowAndColumn_data();
    void positionsMapToRowAndColumn();
    void tagPrintsAtItsPosition_data();
    void tagPrintsAtItsPosition();
    void tagHoldsTheCustomerAndProject();
    void printedFromTheMigratoryPage();
    void tagWritesAPdf();

private:
    std::unique_ptr<ReportFixture> m_fixture;
};

void TestMigratoryTag::init()
{
    m_fixture = std::make_unique<ReportFixture>();
    SeedShop();
    // Each test starts with position 10, the bottom right tag, unless it sets another.
    MigratoryTagPosition = 10;
}

void TestMigratoryTag::cleanup()
{
    m_fixture.reset();
}

void TestMigratoryTag::positionsMapToRowAndColumn_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The rows show two tags per row, with odd positions in column 1 and even ones in column 2;
    // for example, 7 is row 4, column 1.
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("2") << 2 << 1 << 2;
    QTest::newRow("4") << 4 << 2 << 2;
    QTest::newRow("7") << 7 << 4 << 1;
    QTest::newRow("10") << 10 << 5 << 2;
}

void TestMigratoryTag::positionsMapToRowAndColumn()
{
    QFETCH(int, position);
    QFETCH(int, row);
    QFETCH(int, column);
    QCOMPARE(MigratoryTagRow(position), row);
    QCOMPARE(MigratoryTagColumn(position), column);
}

void TestMigratoryTag::tagPrintsAtItsPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("4: row 2, column 2") << 4 << 2 << 2;
    QTest::newRow("1: top left") << 1 << 1 << 1;
    QTest::newRow("9: row 5, column 1") << 9 << 5 << 1;
    QTest::newRow("10: bottom right") << 10 << 5 << 2;
}

void TestMigratoryTag::tagPrintsAtItsPosition()
{
    QFETCH(int, position);
    QFETCH(int, row);
    QFETCH(int, column);
    OpenCurrentProject();
    MigratoryTagPosition = position;
    // The tag is always a single page, whatever position is chosen.
    const ReportDocument document = m_fixture->Preview(ReportCode_MigratoryBirdTag);
    QCOMPARE(document.pageCount(), 1);
    const auto texts = PageTextItems(document, 1);
    QVERIFY(texts.size() > 5);
    // The first text item is the title, and its start must match the tag corner within 1e-9.
    const ReportTextRecord &title = texts.front();
    QCOMPARE(title.text, QStringLiteral("      FEDERAL MIGRATORY BIRD TAG"));
    const QPointF corner = TagCorner(row, column);
    QVERIFY2(qAbs(title.x - corner.x()) < 1e-9, qPrintable(QString::number(title.x)));
    QVERIFY2(qAbs(title.y - corner.y()) < 1e-9, qPrintable(QString::number(title.y)));
    // Every line of the tag stays within its cell of the sheet.
    for (const ReportTextRecord &text : texts) {
        QVERIFY2(text.x >= corner.x() - 1e-9 && text.x < corner.x() + 4.25, qPrintable(text.text));
        QVERIFY2(text.y >= corner.y() - 1e-9 && text.y < corner.y() + 2.0, qPrintable(text.text));
    }
}

void TestMigratoryTag::tagHoldsTheCustomerAndProject()
{
    OpenCurrentProject();
    const ReportDocument document = m_fixture->Preview(ReportCode_MigratoryBirdTag);
    const auto texts = PageTextItems(document, 1);
    QStringList lines;
    for (const ReportTextRecord &text : texts)
        lines << text.text;
    // The first eight lines hold the numbers and print date, the name as first then last, the
    // address, the species, and the collection date with the location; both dates are formatted
    // with DateText.
    QCOMPARE(lines.mid(0, 8),
        QStringList({QStringLiteral("      FEDERAL MIGRATORY BIRD TAG"),
            QStringLiteral("customer #: 4       project #: 27       print date: ") + DateText(ProgramToday()),
            QStringLiteral("Ann Moose"), QStringLiteral("12 Elk Road"), QStringLiteral("Bozeman  MT  59715"),
            QStringLiteral("species: Mallard"),
            QStringLiteral("date collected: ") + DateText(QDate(2026, 10, 3))
                + QStringLiteral("           location: Bear Lake"),
            QStringLiteral("customer signature: ")}));
    // The title is bold Arial 12, while the lines below it are 8 point and not bold.
    QCOMPARE(texts.front().font.family, QStringLiteral("Arial"));
    QCOMPARE(texts.front().font.size, 12.0);
    QVERIFY(texts.front().font.bold);
    QCOMPARE(texts.at(1).font.size, 8.0);
    QVERIFY(!texts.at(1).font.bold);
    // The last item is 90 underlined spaces drawn at the same y as the "customer signature: "
    // label, which gives the signature line.
    const ReportTextRecord &signature = texts.back();
    QCOMPARE(signature.text, QString(90, QLatin1Char(' ')));
    QVERIFY(signature.font.underline);
    QCOMPARE(signature.y, texts.at(texts.size() - 2).y);
}

void TestMigratoryTag::printedFromTheMigratoryPage()
{
    CurrentScreenCode = ScreenCode_Customer;
    DataModule_PLD->wwQueryOpen(*DataModule_PLD->wwQuery_CUSTOMER, QStringLiteral("SELECT * FROM CUSTOMER"));
    TForm_Project screen;
    screen.show();
    QVERIFY(screen.PageVisible(TProjectPage::Migratory));
    // Position 3 is picked before the page is shown, yet the page reports 10, so showing the page
    // resets the choice.
    screen.MigratoryPage->SelectPosition(3);
    screen.ShowPage(TProjectPage::Migratory);
    // Each entry of the page starts at the bottom right tag.
    QCOMPARE(screen.MigratoryPage->SelectedPosition(), 10);
    screen.MigratoryPage->Position(4)->click();
    // Clearing the received document means that only what this click prints is checked.
    m_fixture->output.received.reset();
    screen.PrintBtn->click();
    // The Print button stores the clicked position and the tag's report code in the globals that
    // the report reads.
    QCOMPARE(MigratoryTagPosition, 4);
    QCOMPARE(CurrentReportCode, int(ReportCode_MigratoryBirdTag));
    QVERIFY(m_fixture->output.received.has_value());
    const auto texts = PageTextItems(*m_fixture->output.received, 1);
    QVERIFY(!texts.empty());
    // Position 4 maps to row 2, column 2, so the first text must start at that corner.
    QVERIFY(qAbs(texts.front().x - TagCorner(2, 2).x()) < 1e-9);
    QVERIFY(qAbs(texts.front().y - TagCorner(2, 2).y()) < 1e-9);
}

void TestMigratoryTag::tagWritesAPdf()
{
    OpenCurrentProject();
    MigratoryTagPosition = 4;
    const ReportDocument document = m_fixture->Preview(ReportCode_MigratoryBirdTag);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tag.pdf"));
    // The document is written with 72 as the third argument.
    QVERIFY(WriteReportPdf(document, file, 72));
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The file must begin with the PDF header.
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    // Setting PELIDOR_KEEP_TAG_PDF keeps a copy of the tag outside the temporary folder, which is
    // removed when the test ends.
    if (qEnvironmentVariableIsSet("PELIDOR_KEEP_TAG_PDF"))
        QFile::copy(file, qEnvironmentVariable("PELIDOR_KEEP_TAG_PDF"));
}

QTEST_MAIN(TestMigratoryTag)
#include "tst_migratory_tag.moc"
