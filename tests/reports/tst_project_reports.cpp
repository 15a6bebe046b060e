// The project reports printed from their screens: the worksheet's page per project, its
// lists running on over a page, the material lines, the summary and bird blocks, the
// outstanding list, and the group counts of the date reports by the screen's sort.
#include "PrintUnitTestSupport.h"

#include "reports/ReportStatus.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTimer>

using namespace print_test;

namespace {

// Drops the footer lines, meaning texts starting with " Page " or "Date 0". Body texts such as
// "Date Collected" or "Date In" are kept because they do not match either prefix.
QStringList WithoutFooter(QStringList texts)
{
    texts.removeIf([](const QString &text) { return text.startsWith(u" Page ") || text.startsWith(u"Date 0"); });
    return texts;
}

QStringList BodyTexts(const ReportDocument &document, const QString &from, int page = 1)
{
    return WithoutFooter(TextsFrom(document, from, page));
}

// Returns the y of the footer line on a 1-based page: the paper height minus the bottom
// unprintable margin minus one 8 pt Arial line. at() throws if the page is out of range.
double FooterTop(const ReportDocument &document, int page)
{
    return document.pages.at(size_t(page - 1)).paperSize.height() - report_test::ReportFixture::Unprintable.bottom()
        - LineHeightInches(ReportFont {QStringLiteral("Arial"), 8});
}

// No text of the body runs into the footer line.
void VerifyAboveFooter(const ReportDocument &document)
{
    // Each body item must end, at its y plus its own line height, at or above the footer top of
    // its own page. The 1e-9 allows for rounding in the summed inches.
    for (const ReportTextRecord &item : document.TextItems()) {
        if (item.text.startsWith(u" Page ") || item.text.startsWith(u"Date 0"))
            continue;
        QVERIFY2(item.y + LineHeightInches(item.font) <= FooterTop(document, item.page) + 1e-9, qPrintable(item.text));
    }
}

// The count cells printed: (text, x) of every text in a shaded cell.
QList<std::pair<QString, double>> Counts(const ReportDocument &document)
{
    // Tests the point 0.01 inch below each text's top against every shaded rectangle on the same
    // page. Results follow the order of TextItems, and a text inside two overlapping shades is
    // listed twice.
    QList<std::pair<QString, double>> counts;
    for (int page = 1; page <= document.pageCount(); ++page) {
        const std::vector<ReportShadeItem> shades = document.ItemsOf<ReportShadeItem>(page);
        for (const ReportTextRecord &item : document.TextItems())
            for (const ReportShadeItem &shade : shades)
                if (item.page == page && shade.rect.contains(QPointF(item.x, item.y + 0.01)))
                    counts << std::pair {item.text, item.x};
    }
    return counts;
}

} // namespace

// Each case opens a report screen on the fixture, selects projects, prints, and checks the texts,
// boxes, rules and shades in the document.
class TestProjectReports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void worksheetPrintsOneProjectPerPage();
    void worksheetWithoutNotesPrintsOnlyTheCaption();
    void worksheetListsRunOnToANewPage();
    void worksheetNotesRunOnToANewPage();
    void worksheetOfManyProjectsShowsItsPagesAndCanBeCancelled();
    void materialLinesCarryTheCustomerOnceAndSkipEmptyProjects();
    void summaryAndBirdBlocks();
    void outstandingListsTheDatesOnLandscape();
    void projectGoneSinceListedPrintsEmptyCells();
    void estimateCountsEachPoseAndTheLastGroup();
    void completionGroupsOnlyByItsSortColumns_data();
    void completionGroupsOnlyByItsSortColumns();

private:
    // Recreated for each test, so every case starts from its own fixture with the small shop's
    // data inserted.
    std::unique_ptr<PrintFixture> m_fixture;
};

void TestProjectReports::init()
{
    m_fixture = std::make_unique<PrintFixture>();
    InsertSmallShop();
}

void TestProjectReports::cleanup()
{
    m_fixture.reset();
}

void TestProjectReports::worksheetPrintsOneProjectPerPage()
{
    m_fixture->Open(ReportCode_ProjectWorksheet);
    m_fixture->SelectProject(1, 10);
    m_fixture->SelectProject(2, 12);
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Project Worksheet Report"));
    QCOMPARE(document.pageCount(), 2);
    const QStringList expected {QStringLiteral("Customer Information"), QStringLiteral("Customer 1"),
        QStringLiteral("Anna Abbott"), QStringLiteral("Cell Phone: 406-555-0122"), QStringLiteral("12 Birch Road"),
        QStringLiteral("E-Mail: anna@example.com"), QStringLiteral("Bozeman  MT  59715"),
        QStringLiteral("Home Phone: 406-555-0111"), QStringLiteral("Project Information"), QStringLiteral("Project 10"),
        QStringLiteral("Deer     Shoulder     Alert"),
        QStringLiteral("License#: L-100  Tag#: T-7  Location Collected: Gallatin Range"),
        QStringLiteral("Date Collected: 05/01/2026  Date In: 05/03/2026  Date Estimate: 06/20/2026"),
        QStringLiteral("Date Finish:   Date Out: "), QStringLiteral("Material:"), QStringLiteral("Eyes  2  EYE-10"),
        QStringLiteral("Form  1  FORM-3"), QStringLiteral("Measure:"), QStringLiteral("Neck  21.5  inch"),
        QStringLiteral("Nose to eye  9.25  inch"), QStringLiteral("Line Items:"), QStringLiteral("Habitat base"),
        QStringLiteral("Shipping"), QStringLiteral("Project User Fields:"), QStringLiteral("Guide: Joe Miller"),
        QStringLiteral("Project Notes:"), QStringLiteral("Cape tanned. The customer wants a dark walnut base.")};
    // BodyTexts starts at the first band title and drops the footer, so the list covers the whole
    // body of the first project's page in print order.
    QCOMPARE(BodyTexts(document, expected.first()), expected);
    QVERIFY(document.PageTexts(2).contains(QStringLiteral("Project 12")));
    QVERIFY(document.PageTexts(2).contains(QStringLiteral("Jaw set  1  JAW-2")));
    QVERIFY(document.PageTexts(2).contains(QStringLiteral("Project Worksheet")));

    // The band is a boxed 7-inch cell half an inch in, its title navy and bold; the
    // customer number teal below it; the contacts in the right column.
    std::map<QString, ReportTextRecord> at;
    for (const ReportTextRecord &item : document.TextItems())
        if (item.page == 1)
            at.emplace(item.text, item);
    const double left = report_test::ReportFixture::Unprintable.left();
    const ReportTextRecord &band = at.at(QStringLiteral("Customer Information"));
    QCOMPARE(band.align, ReportAlign::Center);
    // The band title is centred in a 7-inch cell that starts half an inch in, so its x is left +
    // 0.5 + 3.5 = left + 4.
    QVERIFY(qAbs(band.x - (left + 0.5 + 3.5)) < 1e-9);
    QVERIFY(band.font.bold);
    QCOMPARE(band.font.colour, QColor(0, 0, 128));
    QCOMPARE(band.font.size, 12.0);
    QCOMPARE(at.at(QStringLiteral("Customer 1")).font.colour, QColor(0, 128, 128));
    QCOMPARE(at.at(QStringLiteral("Customer 1")).x, left + 0.5);
    QCOMPARE(at.at(QStringLiteral("Cell Phone: 406-555-0122")).x, left + 5);
    QCOMPARE(at.at(QStringLiteral("Cell Phone: 406-555-0122")).y, at.at(QStringLiteral("Anna Abbott")).y);
    QCOMPARE(at.at(QStringLiteral("Date Finish:   Date Out: ")).font.size, 10.0);
    QVERIFY(at.at(QStringLiteral("Material:")).font.bold);
    QCOMPARE(at.at(QStringLiteral("Eyes  2  EYE-10")).font.size, 12.0);
    QVERIFY(!at.at(QStringLiteral("Eyes  2  EYE-10")).font.bold);
    // Five lines for the address and contacts, then an empty one, whatever they hold.
    const double line = LineHeightInches(ReportFont {QStringLiteral("Arial"), 12});
    // Project Information sits six 12 pt lines below the name line: five lines for the address and
    // contacts, plus the blank one.
    QVERIFY(qAbs(at.at(QStringLiteral("Project Information")).y - (at.at(QStringLiteral("Anna Abbott")).y + 6 * line))
        < 1e-9);
    QVERIFY(qAbs(band.y - (report_test::ReportFixture::Unprintable.top() + 2.125)) < 1e-9);
}

void TestProjectReports::worksheetWithoutNotesPrintsOnlyTheCaption()
{
    m_fixture->Open(ReportCode_ProjectWorksheet);
    m_fixture->SelectProject(1, 11);
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(document.pageCount(), 1);
    // No lists, no user fields, no notes: each caption alone.
    QCOMPARE(BodyTexts(document, QStringLiteral("Material:")),
        (QStringList {QStringLiteral("Material:"), QStringLiteral("Measure:"), QStringLiteral("Line Items:"),
            QStringLiteral("Project User Fields:"), QStringLiteral("Project Notes:")}));
}

void TestProjectReports::worksheetListsRunOnToANewPage()
{
    QSqlDatabase db = PldDatabase();
    QVERIFY(db.transaction());
    // All 70 rows go to project 14 of customer 3 inside one transaction. arg(i, 3, 10, '0') pads
    // the key, so i = 7 gives "M007", and the keys run from M000 to M069.
    for (int i = 0; i < 70; ++i)
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT_MATERIAL (CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY, "
                                    "PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART) VALUES (3, 14, ?, '1', 'P')"),
            {QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'))}));
    QVERIFY(db.commit());
    m_fixture->Open(ReportCode_ProjectWorksheet);
    m_fixture->SelectProject(3, 14);
    // Project 13 is selected after 14, so it prints last. That is why the material count loop
    // below stops before the final page.
    m_fixture->SelectProject(3, 13);
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.pageCount() >= 4); // project 14 over three pages or more, then 13
    VerifyAboveFooter(document);
    QStringList materials;
    for (int page = 1; page < document.pageCount(); ++page)
        for (const QString &text : document.PageTexts(page))
            if (text.startsWith(u"M0"))
                materials << text;
    QCOMPARE(materials.size(), 70);
    QCOMPARE(materials.first(), QStringLiteral("M000  1  P"));
    QCOMPARE(materials.last(), QStringLiteral("M069  1  P"));
    // A continued page goes on with the list right under the common header's title.
    const QStringList second = document.PageTexts(2);
    QVERIFY(second.value(second.indexOf(QStringLiteral("Project Worksheet")) + 1).startsWith(u"M0"));
    QVERIFY(document.PageTexts(document.pageCount()).contains(QStringLiteral("Project 13")));
}

void TestProjectReports::worksheetNotesRunOnToANewPage()
{
    QStringList lines;
    for (int i = 0; i < 90; ++i)
        lines << QStringLiteral("Note line %1").arg(i, 2, 10, QLatin1Char('0'));
    QVERIFY(Exec(QStringLiteral("UPDATE PROJECT SET PROJECT_MISCELLANIOUS_BLOB = ? WHERE PROJECT_KEY = 11"),
        {lines.join(u'\n')}));
    m_fixture->Open(ReportCode_ProjectWorksheet);
    m_fixture->SelectProject(1, 11);
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.pageCount() >= 2);
    VerifyAboveFooter(document);
    QStringList printed;
    for (int page = 1; page <= document.pageCount(); ++page)
        for (const QString &text : document.PageTexts(page))
            if (text.startsWith(u"Note line"))
                printed << text;
    // Comparing the whole list proves that no line is dropped, repeated or reordered at the page
    // break.
    QCOMPARE(printed, lines); // each once, in order, over the pages
    // The next page goes on with the notes right under the common header's title.
    const QStringList second = document.PageTexts(2);
    QVERIFY(second.value(second.indexOf(QStringLiteral("Project Worksheet")) + 1).startsWith(u"Note line"));
}

void TestProjectReports::worksheetOfManyProjectsShowsItsPagesAndCanBeCancelled()
{
    QSqlDatabase db = PldDatabase();
    QVERIFY(db.transaction());
    // Inserts 2000 projects with keys 1000 to 2999, spread over customers 1 to 3 by 1 + key % 3;
    // for example, key 1000 goes to customer 2.
    for (int key = 1000; key < 3000; ++key)
        QVERIFY(Exec(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, "
                                    "ACTION_KEY) VALUES (?, ?, 'Deer', 'Shoulder', 'Alert')"),
            {1 + key % 3, key}));
    QVERIFY(db.commit());
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_ProjectWorksheet);
    m_fixture->SelectAll();
    // The 2007 selected rows are the 2000 inserted here plus the small shop's own projects.
    QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 2007);

    QStringList seen;
    bool visible = false;
    QTimer watcher;
    // An interval of 0 fires on every pass of the event loop, so this watcher runs only while
    // Print keeps processing events during generation.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        TForm_ReportStatus *status = TForm_ReportStatus::Current();
        if (!status)
            return;
        // The value is OR'd so that the status window hiding later does not undo an earlier
        // sighting.
        visible = visible || status->isVisible();
        // Only changes of the label are recorded, so repeated passes showing the same page add
        // nothing to the list.
        if (seen.isEmpty() || seen.last() != status->StatusLabel->text())
            seen << status->StatusLabel->text();
        // Cancels once page 40 is reached. The label must then stop there, and neither a preview
        // nor a print may follow.
        if (status->StatusLabel->text() == u"Generating page 40")
            status->CancelButton->click();
    });
    watcher.start();
    m_fixture->Print();
    watcher.stop();

    QVERIFY(visible);
    QVERIFY2(seen.contains(QStringLiteral("Generating page 2")), qPrintable(seen.join(u'|')));
    QCOMPARE(seen.last(), QStringLiteral("Generating page 40"));
    QCOMPARE(m_fixture->output.calls, QStringList {QStringLiteral("Setup")}); // nothing previewed
    QCOMPARE(ReportOutputState, 0);
    QVERIFY(!DataModule_PLD->wwQuery_CUSTOMER->Active());
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT->Active());
    QVERIFY(!DataModule_PLD->wwQuery_PROJECT_MATERIAL->Active());
    // The list and its selection are as they were, for the next run.
    QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 2007);
}

void TestProjectReports::materialLinesCarryTheCustomerOnceAndSkipEmptyProjects()
{
    m_fixture->Open(ReportCode_ProjectMaterial);
    m_fixture->SelectProject(1, 10);
    // Project 11 has neither materials nor line items, so it adds no lines at all. The customer
    // number and names print only on each project's first line.
    m_fixture->SelectProject(1, 11); // neither materials nor line items
    m_fixture->SelectProject(2, 12);
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(document.pages.front().paperSize, QSizeF(11, 8.5));
    QCOMPARE(BodyTexts(document, QStringLiteral(" 1")),
        (QStringList {QStringLiteral(" 1"), QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 10"),
            QStringLiteral(" Eyes  EYE-10"), QStringLiteral(" Form  FORM-3"), QStringLiteral(" Habitat base"),
            QStringLiteral(" Shipping"), QStringLiteral(" 2"), QStringLiteral(" Baker"), QStringLiteral(" Tom"),
            QStringLiteral(" 12"), QStringLiteral(" Jaw set  JAW-2")}));
    // An empty line after each project: Tom's line is two lines below Anna's last.
    std::map<QString, double> y;
    for (const ReportTextRecord &item : document.TextItems())
        y.emplace(item.text, item.y);
    const double line = LineHeightInches(ReportFont {QStringLiteral("Arial"), 10});
    // The next customer's line is two 10 pt lines below the last line of the project before: the
    // next line plus one blank line.
    QVERIFY(qAbs(y.at(QStringLiteral(" Baker")) - y.at(QStringLiteral(" Shipping")) - 2 * line) < 1e-9);
    for (const ReportTextRecord &item : document.TextItems())
        if (item.text == u" Eyes  EYE-10")
            QCOMPARE(item.x, report_test::ReportFixture::Unprintable.left() + 0.5 + 0.625 + 1.25 + 1 + 0.625);
}

void TestProjectReports::summaryAndBirdBlocks()
{
    m_fixture->Open(ReportCode_ProjectSummary);
    m_fixture->SelectProject(1, 10);
    m_fixture->SelectProject(2, 12);
    const ReportDocument summary = m_fixture->Print();
    QVERIFY(summary.PageTexts(1).contains(QStringLiteral("projects between 04/10/2026 and 06/14/2026")));
    QCOMPARE(BodyTexts(summary, QStringLiteral(" Abbott, Anna")),
        (QStringList {QStringLiteral(" Abbott, Anna"), QStringLiteral(" Customer # : 1"), QStringLiteral(" Deer"),
            QStringLiteral(" 12 Birch Road"), QStringLiteral(" Project # : 10"),
            QStringLiteral(" Date Collected:  05/01/2026"), QStringLiteral(" Bozeman  MT  59715"),
            QStringLiteral(" License # : L-100"), QStringLiteral(" Date In:  05/03/2026"),
            QStringLiteral(" Tag # : T-7"), QStringLiteral(" Date Out:  "), QStringLiteral(" Baker, Tom"),
            QStringLiteral(" Customer # : 2"), QStringLiteral(" Bear"), QStringLiteral(" 88 Pine Street"),
            QStringLiteral(" Project # : 12"), QStringLiteral(" Date Collected:  04/01/2026"),
            QStringLiteral(" Unit 4"), QStringLiteral(" License # : B-9"), QStringLiteral(" Date In:  04/10/2026"),
            QStringLiteral(" Helena  MT  59601"), QStringLiteral(" Tag # : "),
            QStringLiteral(" Date Out:  06/12/2026")}));
    // A rule over each block, from the section left to 7.25 inches; no boxes.
    const std::vector<ReportLineItem> rules = summary.ItemsOf<ReportLineItem>(1);
    // There is one rule per project block, which makes two for the two selected projects. Each
    // runs from the left margin to 7.25 inches.
    QCOMPARE(int(rules.size()), 2);
    QCOMPARE(rules.front().from.x(), report_test::ReportFixture::Unprintable.left());
    QCOMPARE(rules.front().to.x(), 7.25);
    QVERIFY(summary.ItemsOf<ReportRectItem>(1).empty());

    // Reopening on the same fixture switches to the bird report, with its own selection.
    m_fixture->Open(ReportCode_ProjectMigratoryBird);
    m_fixture->SelectProject(2, 15);
    const ReportDocument birds = m_fixture->Print();
    QCOMPARE(m_fixture->output.setupTitle, QStringLiteral("PLD Project Migratory Bird Report"));
    QCOMPARE(BodyTexts(birds, QStringLiteral(" Baker, Tom")),
        (QStringList {QStringLiteral(" Baker, Tom"), QStringLiteral(" Customer # : 2"), QStringLiteral(" Duck"),
            QStringLiteral(" 88 Pine Street"), QStringLiteral(" Project # : 15"),
            QStringLiteral(" Date Collected:  05/30/2026"), QStringLiteral(" Unit 4"),
            QStringLiteral(" Date In:  06/04/2026"), QStringLiteral(" Helena  MT  59601"),
            QStringLiteral(" Date Out:  "), QStringLiteral(" Location Collected:  Canyon Ferry")}));
}

void TestProjectReports::outstandingListsTheDatesOnLandscape()
{
    m_fixture->Open(ReportCode_ProjectOutstanding);
    m_fixture->SelectProject(1, 10);
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(document.pages.front().paperSize, QSizeF(11, 8.5));
    QCOMPARE(BodyTexts(document, QStringLiteral("Cust.")),
        (QStringList {QStringLiteral("Cust."), QStringLiteral("Last Name"), QStringLiteral("First Name"),
            QStringLiteral("Proj."), QStringLiteral("Species"), QStringLiteral("Pose"), QStringLiteral("Action"),
            QStringLiteral("Date In"), QStringLiteral("Date Start"), QStringLiteral("Estimated"), QStringLiteral(" 1"),
            QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 10"), QStringLiteral(" Deer"),
            QStringLiteral(" Shoulder"), QStringLiteral(" Alert"), QStringLiteral(" 05/03/2026"),
            QStringLiteral(" 05/10/2026"), QStringLiteral(" 06/20/2026")}));
    // The last heading cell ends 10.3 inches right of the table's start, boxed on all sides.
    const double right = report_test::ReportFixture::Unprintable.left() + 0.25 + 10.05;
    bool closed = false;
    for (const ReportRectItem &box : document.ItemsOf<ReportRectItem>(1))
        closed = closed || qAbs(box.rect.right() - right) < 1e-9;
    QVERIFY(closed);
}

// Another workstation deleted the project after the list was read: its cells print
// empty, the customer's still print.
void TestProjectReports::projectGoneSinceListedPrintsEmptyCells()
{
    m_fixture->Open(ReportCode_ProjectOutstanding);
    m_fixture->SelectProject(1, 11);
    m_fixture->SelectProject(1, 10);
    // The row is deleted after it was selected, so the report reads a project that no longer
    // exists. Only the customer's three cells carry text on that line.
    QVERIFY(Exec(QStringLiteral("DELETE FROM PROJECT WHERE PROJECT_KEY = 11")));
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(BodyTexts(document, QStringLiteral(" 1")),
        (QStringList {QStringLiteral(" 1"), QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 1"),
            QStringLiteral(" Abbott"), QStringLiteral(" Anna"), QStringLiteral(" 10"), QStringLiteral(" Deer"),
            QStringLiteral(" Shoulder"), QStringLiteral(" Alert"), QStringLiteral(" 05/03/2026"),
            QStringLiteral(" 05/10/2026"), QStringLiteral(" 06/20/2026")}));
    // There are ten cells per line, boxed for the heading and both project lines, which gives 30
    // rectangles.
    QCOMPARE(int(document.ItemsOf<ReportRectItem>(1).size()), 3 * 10); // headings and two lines
}

void TestProjectReports::estimateCountsEachPoseAndTheLastGroup()
{
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_ProjectEstimate);
    // Clicking the pose title sorts by that column, which the screen reports as sort index 5. The
    // counts then group by pose.
    screen.wwDBGrid1TitleButtonClick(QStringLiteral("POSE_KEY"));
    QCOMPARE(screen.SortIndex(), 5);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QCOMPARE(BodyTexts(document, QStringLiteral(" 2")),
        (QStringList {QStringLiteral(" 2"), QStringLiteral(" 15"), QStringLiteral(" Duck"), QStringLiteral(" Flying"),
            QStringLiteral(" Landing"), QStringLiteral(" 06/04/2026"), QStringLiteral(" 06/16/2026"),
            QStringLiteral(" 1"), QStringLiteral(" 11"), QStringLiteral(" Duck"), QStringLiteral(" Flying"),
            QStringLiteral(" Wings Up"), QStringLiteral(" 06/02/2026"), QStringLiteral(" 06/25/2026"),
            QStringLiteral("2"), QStringLiteral(" 3"), QStringLiteral(" 14"), QStringLiteral(" Deer"),
            QStringLiteral(" Shoulder"), QStringLiteral(" Calm"), QStringLiteral(" 06/03/2026"),
            QStringLiteral(" 06/18/2026"), QStringLiteral(" 1"), QStringLiteral(" 10"), QStringLiteral(" Deer"),
            QStringLiteral(" Shoulder"), QStringLiteral(" Alert"), QStringLiteral(" 05/03/2026"),
            QStringLiteral(" 06/20/2026"), QStringLiteral("2"), QStringLiteral(" 3"), QStringLiteral(" 16"),
            QStringLiteral(" Elk"), QStringLiteral(" Standing"), QStringLiteral(" Bugling"),
            QStringLiteral(" 06/05/2026"), QStringLiteral(" 06/22/2026"), QStringLiteral("1")}));
    // Each count stands centred in the pose column's cell, five shaded cells a line.
    const double poseCentre = report_test::ReportFixture::Unprintable.left() + 0.25 + 0.625 + 0.625 + 1.5 + 0.75;
    const QList<std::pair<QString, double>> counts = Counts(document);
    QCOMPARE(counts.size(), 3);
    for (const auto &[text, x] : counts)
        QVERIFY2(qAbs(x - poseCentre) < 1e-9, qPrintable(text));
    // There are three count lines with five shaded cells each, which gives 15 shades on page 1.
    QCOMPARE(int(document.ItemsOf<ReportShadeItem>(1).size()), 15);
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Estimate between 06/15/2026 and 06/25/2026")));
}

void TestProjectReports::completionGroupsOnlyByItsSortColumns_data()
{
    QTest::addColumn<QString>("sortField");
    QTest::addColumn<QStringList>("counts");
    // Each row gives the sort column to click, the counts expected in order, and the 0-based cell
    // holding them. A cell of -1 means the sort makes no groups.
    QTest::addColumn<int>("cell"); // of the count, from 0
    QTest::newRow("customer") << QStringLiteral("CUSTOMER_KEY")
                              << QStringList {QStringLiteral("1"), QStringLiteral("1")} << 0;
    QTest::newRow("species") << QStringLiteral("SPECIES_KEY") << QStringList {QStringLiteral("1"), QStringLiteral("1")}
                             << 4;
    QTest::newRow("last name") << QStringLiteral("CUSTOMER_LAST_NAME_KEY") << QStringList() << -1;
    QTest::newRow("pose") << QStringLiteral("POSE_KEY") << QStringList() << -1;
}

void TestProjectReports::completionGroupsOnlyByItsSortColumns()
{
    QFETCH(QString, sortField);
    QFETCH(QStringList, counts);
    QFETCH(int, cell);
    TForm_ReportSelection &screen = m_fixture->Open(ReportCode_ProjectCompletion);
    screen.wwDBGrid1TitleButtonClick(sortField);
    m_fixture->SelectAll();
    const ReportDocument document = m_fixture->Print();
    QVERIFY(document.PageTexts(1).contains(QStringLiteral("Completion between 05/16/2026 and 06/15/2026")));
    QVERIFY(document.PageTexts(1).contains(QStringLiteral(" 04/10/2026"))); // 12 in
    QVERIFY(document.PageTexts(1).contains(QStringLiteral(" 06/14/2026"))); // 13 out
    QStringList printed;
    // The centre is the table start plus the widths of the earlier cells plus half of the chosen
    // one. For cell 4 that is left + 0.25 + 3.5 + 0.75 = left + 4.5; for cell 0 it is left + 0.5.
    const QList<double> widths {0.5, 1.25, 1.25, 0.5, 1.5};
    double centre = report_test::ReportFixture::Unprintable.left() + 0.25;
    for (int i = 0; i < cell; ++i)
        centre += widths.at(i);
    if (cell >= 0)
        centre += widths.at(cell) / 2;
    for (const auto &[text, x] : Counts(document)) {
        printed << text;
        QVERIFY(qAbs(x - centre) < 1e-9);
    }
    QCOMPARE(printed, counts);
    // With no groups, there must be no shaded cell at all on page 1, not merely no text inside
    // one.
    if (counts.isEmpty())
        QVERIFY(document.ItemsOf<ReportShadeItem>(1).empty());
}

// Builds the application object and runs every private slot as a case. The moc output included
// below supplies the slot table.
QTEST_MAIN(TestProjectReports)
#include "tst_project_reports.moc"
