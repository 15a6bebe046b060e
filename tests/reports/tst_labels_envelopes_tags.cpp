// Mailing labels, envelopes and cut tags: printed from their report screens through the
// report module, read from the documents they produce (positions in inches), and the cut
// tag's barcode read back from the bars and from a page of the written PDF.

#include "../platform/Code128Reader.h"
#include "ReportTestSupport.h"
#include "TestSql.h"

#include "data/FieldValue.h"
#include "platform/DataGrid.h"
#include "platform/report/ReportRenderer.h"
#include "reports/MailingLabel.h"
#include "reports/ReportCodes.h"
#include "reports/ReportSelection.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace report_test;

namespace {

// One customer's row as Latin-1 C strings. A missing field is given as an empty string, never as
// null.
struct Customer
{
    int key;
    const char *first, *last, *address1, *address2, *city, *state, *zip, *country;
};

// Anna has a state, Paul only a country, Tom a second address line.
const QList<Customer> Customers {
    {1, "Anna", "Smith", "1 Main St", "", "Bozeman", "MT", "59715", ""},
    {2, "Paul", "Durand", "8 Rue Neuve", "", "Lyon", "", "69001", "France"},
    {3, "Tom", "Baker", "22 Oak Ave", "Apt 4", "Helena", "MT", "59601", "USA"},
};

// Seeds the business row, the three customers and two projects. Every customer and project starts
// with a zero balance.
void SeedShop()
{
    InsertBusiness(BusinessRow());
    for (const Customer &c : Customers)
        QVERIFY(test_sql::Exec(
            QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_KEY, "
                           "CUSTOMER_P_ADDRESS1, CUSTOMER_P_ADDRESS2, CUSTOMER_P_CITY, CUSTOMER_P_STATE, "
                           "CUSTOMER_P_ZIP, CUSTOMER_P_COUNTRY, CUSTOMER_BALANCE_OUTSTANDING) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            {c.key, QString::fromLatin1(c.first), QString::fromLatin1(c.last), QString::fromLatin1(c.address1),
                QString::fromLatin1(c.address2), QString::fromLatin1(c.city), QString::fromLatin1(c.state),
                QString::fromLatin1(c.zip), QString::fromLatin1(c.country)}));
    // customer, project, species, pose, action, licence, tag, collected, in, out
    const QList<QVariantList> projects {
        {1, 10, "Deer", "Shoulder", "Alert", "L-100", "T-9", QDate(2026, 5, 2), QDate(2026, 5, 20), QDate(2026, 6, 10)},
        {3, 27, "Duck", "Flying", "Landing", "", "", QDate(2026, 4, 1), QDate(2026, 4, 3),
            QVariant(QMetaType(QMetaType::QDate))},
    };
    // Each list supplies the ten placeholders in column order. The outstanding balance is the
    // literal 0.
    for (const QVariantList &p : projects)
        QVERIFY(test_sql::Exec(
            QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY, "
                           "PROJECT_HUNTING_LICENSE, PROJECT_HUNTING_TAG, PROJECT_DATE_COLLECTED, PROJECT_DATE_IN, "
                           "PROJECT_DATE_OUT, PROJECT_BALANCE_OUTSTANDING) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
            p));
}

// The height of one Arial line at the given point size, in inches. The tests use it as the step
// from one printed line to the next.
double LineHeight(double points)
{
    ReportFont font;
    font.family = QStringLiteral("Arial");
    font.size = points;
    return LineHeightInches(font);
}

// Positions are compared within a millionth of an inch.
bool Near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// Returns the nth matching record (counting from 0), or nullptr if there is none. Because of &&,
// nth is only decremented on a match. The pointer points into the vector, so it is valid only
// while that vector lives.
const ReportTextRecord *FindText(const std::vector<ReportTextRecord> &texts, const QString &text, int nth = 0)
{
    for (const ReportTextRecord &record : texts)
        if (record.text == text && nth-- == 0)
            return &record;
    return nullptr;
}

// Builds a failure message giving the text, its page and its position to four decimals.
QString Where(const ReportTextRecord &record)
{
    return QStringLiteral("%1 on page %2 at %3, %4")
        .arg(record.text)
        .arg(record.page)
        .arg(record.x, 0, 'f', 4)
        .arg(record.y, 0, 'f', 4);
}

} // namespace

class TestLabelsEnvelopesTags : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReportFixture> m_fixture;
    // Owns the screen currently open. It is reset before a new one is made, so only one screen
    // exists at a time. cleanup destroys it before the fixture.
    std::unique_ptr<TForm_ReportSelection> m_screen;

    // The screen is shown and made active so the simulated mouse clicks reach it. If activation
    // fails there is only a warning, and the test goes on.
    TForm_ReportSelection &openShown(int code)
    {
        m_screen.reset();
        m_screen = std::make_unique<TForm_ReportSelection>(ReportSelectionMember(code));
        m_screen->show();
        m_screen->activateWindow();
        if (!QTest::qWaitForWindowActive(m_screen.get()))
            qWarning("the screen did not become active");
        return *m_screen;
    }
    // Chooses the list's rows in this order, as Ctrl+clicks do.
    void chooseRows(const QList<int> &rows)
    {
        // The first click has no modifier and so replaces any selection. Each later click holds
        // Ctrl, which adds its row. Each click lands at the centre of column 1 of the row.
        TDataGrid *grid = m_screen->wwDBGrid1;
        grid->clearSelection();
        bool first = true;
        for (const int row : rows) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 1));
            QTest::mouseClick(
                grid->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, cell.center());
            first = false;
        }
        // The number of selected bookmarks must equal the number of rows clicked.
        QCOMPARE(grid->SelectedBookmarks().size(), rows.size());
    }
    ReportDocument print()
    {
        // The captured document is cleared first, so a run that previews nothing yields an empty
        // document instead of the previous one.
        m_fixture->output.received.reset();
        QTest::mouseClick(m_screen->BitBtn_Print, Qt::LeftButton);
        if (!m_fixture->output.received)
            qWarning("nothing was previewed");
        const ReportDocument document = m_fixture->output.received.value_or(ReportDocument());
        // Kept for looking at: PELIDOR_KEEP_PDF_DIR=<folder> writes each document there.
        if (qEnvironmentVariableIsSet("PELIDOR_KEEP_PDF_DIR")) {
            // The file is named after the test function, plus "-" and the data tag with spaces
            // turned into underscores. For example: labelsFlowFromTheStartPosition-from_1.pdf.
            QString name = QString::fromLatin1(QTest::currentTestFunction());
            if (QTest::currentDataTag())
                name += QLatin1Char('-')
                    + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
            WriteReportPdf(document,
                qEnvironmentVariable("PELIDOR_KEEP_PDF_DIR") + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        }
        return document;
    }
    // Writes the document as a PDF and turns its first page into a picture, as pdftoppm
    // does for anyone looking at it.
    QImage pdfPage(const ReportDocument &document, const QString &name, int dpi)
    {
        const QString pdf = m_folder.filePath(name + QStringLiteral(".pdf"));
        if (!WriteReportPdf(document, pdf))
            return {};
        QProcess convert;
        // The options -f 1 and -l 1 limit the output to page 1. With -singlefile, the output is
        // written to name.png without a page suffix, which is the file read back below.
        convert.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                m_folder.filePath(name)});
        if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
            return {};
        return QImage(m_folder.filePath(name + QStringLiteral(".png")));
    }
    // Reads the PDF that pdfPage wrote under the same name, so pdfPage must be called first. The
    // exit status is not checked, and whatever reached standard output is returned.
    QString pdfText(const QString &name)
    {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), m_folder.filePath(name + QStringLiteral(".pdf")), QStringLiteral("-")});
        text.waitForFinished(60000);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    // One temporary folder for the PDFs and pictures, kept as long as the test object lives.
    QTemporaryDir m_folder;

private slots:
    void init()
    {
        m_fixture = std::make_unique<ReportFixture>();
        SeedShop();
    }
    void cleanup()
    {
        m_screen.reset();
        m_fixture.reset();
    }

    // ---- mailing labels ----------------------------------------------------------------

    void labelsFlowFromTheStartPosition_data()
    {
        // Label positions count from 1, three per row and ten rows per sheet, so a sheet holds 30.
        // Position p goes to row (p - 1) / 3 and column (p - 1) % 3. For example, 30 gives row 9,
        // column 2, the last place on the sheet.
        QTest::addColumn<int>("position");
        // Three values (page, row, column) for each of the three customers, in selection order.
        QTest::addColumn<QList<int>>("expected"); // page, row, column for each customer
        QTest::newRow("from 1") << 1 << QList<int> {1, 0, 0, 1, 0, 1, 1, 0, 2};
        QTest::newRow("from 3, on to the next row") << 3 << QList<int> {1, 0, 2, 1, 1, 0, 1, 1, 1};
        QTest::newRow("from 30, on to the next sheet") << 30 << QList<int> {1, 9, 2, 2, 0, 0, 2, 0, 1};
    }
    void labelsFlowFromTheStartPosition()
    {
        QFETCH(int, position);
        QFETCH(QList<int>, expected);
        TForm_ReportSelection &screen = openShown(ReportCode_MailingLabels);
        screen.LabelPositions->button(position)->click();
        chooseRows({0, 1, 2});
        const ReportDocument document = print();
        // Entry 6 is the third customer's page, which is the document's last page.
        QCOMPARE(document.pageCount(), expected.at(6));
        const std::vector<ReportTextRecord> texts = document.TextItems();
        for (int i = 0; i < 3; ++i) {
            const QString name = QString::fromLatin1(Customers.at(i).first) + QLatin1Char(' ')
                + QString::fromLatin1(Customers.at(i).last);
            const ReportTextRecord *label = FindText(texts, name);
            QVERIFY2(label, qPrintable(name));
            const int page = expected.at(i * 3), row = expected.at(i * 3 + 1), column = expected.at(i * 3 + 2);
            // The 0.15 inch left margin plus the label's origin.
            QVERIFY2(label->page == page && Near(label->x, 0.15 + column * 2.8 + 0.15) && Near(label->y, row + 0.5),
                qPrintable(Where(*label)));
            QCOMPARE(label->font.family, QStringLiteral("Arial"));
            QCOMPARE(label->font.size, 12.0);
        }
        // Only the left margin is set, to 0.15 inch.
        QCOMPARE(m_fixture->reportModule->ReportSystem1().Margins(), QMarginsF(0.15, 0, 0, 0));
    }

    // "All" in list order: thirty labels fill the first sheet, the rest start the next.
    void aFullSheetGoesOnToTheNext()
    {
        const QStringList towns {"Billings", "Missoula", "Great Falls", "Butte", "Kalispell", "Havre"};
        // Adds 30 customers, keys 4 to 33, for 33 in all. None has a second address line or a
        // country.
        for (int key = 4; key <= 33; ++key)
            QVERIFY(test_sql::Exec(
                QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_KEY, "
                               "CUSTOMER_P_ADDRESS1, CUSTOMER_P_CITY, CUSTOMER_P_STATE, CUSTOMER_P_ZIP, "
                               "CUSTOMER_BALANCE_OUTSTANDING) VALUES (?, 'Pat', ?, ?, ?, 'MT', ?, 0)"),
                {key, QStringLiteral("Hunter %1").arg(key), QStringLiteral("%1 Ridge Road").arg(key * 7),
                    towns.at(key % towns.size()), QString::number(59000 + key * 13)}));
        TForm_ReportSelection &screen = openShown(ReportCode_MailingLabels);
        screen.fcShapeBtn3->click();
        // This button selects every row in the list: all 33 customers.
        QCOMPARE(screen.wwDBGrid1->SelectedBookmarks().size(), 33);
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 2);
        const std::vector<ReportTextRecord> first = PageTextItems(document, 1);
        const ReportTextRecord *last = FindText(first, QStringLiteral("Pat Hunter 30"));
        QVERIFY(last);
        // Hunter 30 is the 30th label, after customers 1 to 3 and Hunters 4 to 29. That puts it in
        // row 9, column 2: x = 0.3 + 5.6, y = 9.5.
        QVERIFY2(Near(last->x, 0.3 + 2 * 2.8) && Near(last->y, 9.5), qPrintable(Where(*last)));
        const std::vector<ReportTextRecord> second = PageTextItems(document, 2);
        const ReportTextRecord *next = FindText(second, QStringLiteral("Pat Hunter 31"));
        QVERIFY(next);
        QVERIFY2(Near(next->x, 0.3) && Near(next->y, 0.5), qPrintable(Where(*next)));
        // Page 2 holds Hunters 31 to 33, with three lines each (name, street, and the city line),
        // giving 9 texts.
        QCOMPARE(second.size(), size_t(3 * 3));
    }

    // Printed in the order chosen, each customer's lines under one another; a customer
    // without a state shows the country after the city.
    void labelLinesFollowTheAddress()
    {
        openShown(ReportCode_MailingLabels);
        // The rows are chosen in reverse list order, so Tom prints first.
        chooseRows({2, 1, 0});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(document.PageTexts(1),
            QStringList({"Tom Baker", "22 Oak Ave", "Apt 4", "Helena  MT  59601", "Paul Durand", "8 Rue Neuve",
                "Lyon  France", "Anna Smith", "1 Main St", "Bozeman  MT  59715"}));
        const std::vector<ReportTextRecord> texts = document.TextItems();
        const double step = LineHeight(12);
        // The first four texts are Tom's lines in column 0, one 12-point line apart.
        for (int line = 0; line < 4; ++line) {
            QVERIFY(Near(texts.at(size_t(line)).x, 0.3));
            QVERIFY(Near(texts.at(size_t(line)).y, 0.5 + line * step));
        }
        // The second label sits one 2.8-inch column to the right.
        QVERIFY(Near(FindText(texts, QStringLiteral("Paul Durand"))->x, 0.3 + 2.8));
    }

    // ---- envelopes -----------------------------------------------------------------------

    // The return address at the offsets (never inside the printer's unprintable edges),
    // six lines, then the customer four inches to the right.
    void horizontalEnvelope_data()
    {
        QTest::addColumn<double>("fromTop");
        QTest::addColumn<double>("fromLeft");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("at the offsets") << 1.0 << 0.5 << 0.5 << 1.0;
        // The expected position here is the unprintable top-left corner instead of the offsets
        // given.
        QTest::newRow("offsets inside the margins")
            << 0.0 << 0.25 << ReportFixture::Unprintable.left() << ReportFixture::Unprintable.top();
    }
    void horizontalEnvelope()
    {
        QFETCH(double, fromTop);
        QFETCH(double, fromLeft);
        QFETCH(double, left);
        QFETCH(double, top);
        TForm_ReportSelection &screen = openShown(ReportCode_Envelopes);
        // Button 0 selects the horizontal feed.
        screen.rgFeedType->button(0)->click();
        screen.Edit1->setValue(fromTop);
        screen.Edit2->setValue(fromLeft);
        chooseRows({2});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 1);
        const QStringList returnAddress {"Feather and Fur Studio", "12 Elk Road", "Bozeman  MT  59715"};
        const QStringList customer {"Tom Baker", "22 Oak Ave", "Apt 4", "Helena  MT  59601", "USA"};
        QCOMPARE(document.PageTexts(1), returnAddress + customer);
        const std::vector<ReportTextRecord> texts = document.TextItems();
        const double step = LineHeight(12);
        for (qsizetype i = 0; i < qsizetype(texts.size()); ++i) {
            const ReportTextRecord &text = texts.at(size_t(i));
            const bool isCustomer = i >= returnAddress.size();
            const double x = isCustomer ? left + 4 : left;
            const double y = top + (isCustomer ? i + 6 : i) * step;
            QVERIFY2(Near(text.x, x) && Near(text.y, y) && text.rotation == 0, qPrintable(Where(text)));
            QCOMPARE(text.font.size, 12.0);
        }
    }

    // Turned 270 degrees, each line one step left of the one before; the first line never
    // right of the section, however large the offset.
    void verticalEnvelope_data()
    {
        QTest::addColumn<double>("fromTop");
        QTest::addColumn<double>("fromLeft");
        QTest::addColumn<bool>("atSectionRight");
        // The second row gives x0 = -0.5 + 4.125 - step, so the first line is at 3.625 minus one
        // 12-point line.
        QTest::newRow("offset beyond the section right") << 0.5 << 8.25 << true;
        QTest::newRow("left of the paper") << 0.0 << -0.5 << false;
    }
    void verticalEnvelope()
    {
        QFETCH(double, fromTop);
        QFETCH(double, fromLeft);
        QFETCH(bool, atSectionRight);
        TForm_ReportSelection &screen = openShown(ReportCode_Envelopes);
        // Button 1 selects the vertical feed.
        screen.rgFeedType->button(1)->click();
        screen.Edit1->setValue(fromTop);
        screen.Edit2->setValue(fromLeft);
        // The spin box keeps the offset as given, including -0.5 and 8.25.
        QCOMPARE(screen.Edit2->value(), fromLeft);
        chooseRows({0});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 1);
        const std::vector<ReportTextRecord> texts = document.TextItems();
        QCOMPARE(document.PageTexts(1),
            QStringList({"Feather and Fur Studio", "12 Elk Road", "Bozeman  MT  59715", "Anna Smith", "1 Main St",
                "Bozeman  MT  59715"}));
        const double step = LineHeight(12);
        const double sectionRight = 8.5 - ReportFixture::Unprintable.right();
        const double x0 = atSectionRight ? sectionRight : fromLeft + 4.125 - step;
        QVERIFY(x0 <= sectionRight);
        // The top is never above the unprintable margin. With fromTop 0 it becomes the margin
        // itself.
        const double y0 = qMax(fromTop, ReportFixture::Unprintable.top());
        for (int i = 0; i < 6; ++i) {
            const ReportTextRecord &text = texts.at(size_t(i));
            // Return-address lines take steps 0 to 2 and the customer's lines steps 9 to 11. Each
            // step moves one line to the left, and the customer's block is four inches further
            // down.
            const int k = i < 3 ? i : i + 6;
            const double y = i < 3 ? y0 : y0 + 4;
            QVERIFY2(Near(text.x, x0 - k * step) && Near(text.y, y), qPrintable(Where(text)));
            QCOMPARE(text.rotation, 270.0);
        }
    }

    void oneEnvelopePerCustomer()
    {
        openShown(ReportCode_Envelopes);
        // Paul is chosen first, so his envelope is page 1 and Anna's is page 2.
        chooseRows({1, 0});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 2);
        QVERIFY(document.PageTexts(1).contains(QStringLiteral("Paul Durand")));
        // Paul's empty state leaves the two-space gaps on both sides of it, and his country gets a
        // line of its own.
        QVERIFY(document.PageTexts(1).contains(QStringLiteral("Lyon    69001")));
        QVERIFY(document.PageTexts(1).contains(QStringLiteral("France")));
        QVERIFY(document.PageTexts(2).contains(QStringLiteral("Anna Smith")));
        QVERIFY(!document.PageTexts(2).contains(QStringLiteral("Paul Durand")));
    }

    // ---- cut tags ------------------------------------------------------------------------

    void twoProjectsPrintTwoPagesOfFiveTags()
    {
        openShown(ReportCode_CutTags);
        // Project 10 (row 0) prints on page 1 and project 27 (row 1) on page 2.
        chooseRows({0, 1});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 2);
        for (int page = 1; page <= 2; ++page) {
            QCOMPARE(document.pages.at(size_t(page - 1)).paperSize, QSizeF(11, 8.5));
            const QStringList texts = document.PageTexts(page);
            const QString project = page == 1 ? QStringLiteral(" Project # : 10") : QStringLiteral(" Project # : 27");
            QCOMPARE(texts.count(project), 5);
            QCOMPARE(texts.count(page == 1 ? QStringLiteral(" Project # : 27") : QStringLiteral(" Project # : 10")), 0);
            // Each tag draws one rule line, so five tags give five lines per page.
            QCOMPARE(document.ItemsOf<ReportLineItem>(page).size(), size_t(5));
            // Five identical tags: each of them prints the same texts.
            QCOMPARE(texts.size() % 5, 0);
            // The number of texts per tag. Each of the four later slices must equal the first
            // tag's slice.
            const qsizetype perTag = texts.size() / 5;
            for (int tag = 1; tag < 5; ++tag)
                QCOMPARE(texts.mid(tag * perTag, perTag), texts.mid(0, perTag));
        }
    }

    void tagBlockHoldsTheProject()
    {
        openShown(ReportCode_CutTags);
        chooseRows({0});
        const ReportDocument document = print();
        QCOMPARE(document.pageCount(), 1);
        // Four lines of three cells, in reading order. Anna's empty second address line still
        // takes its cell, which is why it is kept here for the position count.
        const QStringList cells {"Smith, Anna", " Customer # : 1", " Deer - Shoulder - Alert", "1 Main St",
            " Project # : 10", " Date Collected:  " + DateText(QDate(2026, 5, 2)), "Bozeman  MT  59715",
            " License # : L-100", " Date In:  " + DateText(QDate(2026, 5, 20)), "", " Tag # : T-9",
            " Date Out:  " + DateText(QDate(2026, 6, 10))};
        QStringList printed = cells;
        printed.removeAll(QString());
        // The block's texts come first, with the empty cell left out, followed by the barcode's
        // digits "10".
        QCOMPARE(document.PageTexts(1).mid(0, printed.size() + 1), printed + QStringList {"10"});

        const double left = ReportFixture::Unprintable.left();
        // The first tag starts 2.125 inches below the unprintable top.
        const double top = ReportFixture::Unprintable.top() + 2.125;
        const double step = LineHeight(8);
        const std::vector<ReportLineItem> rules = document.ItemsOf<ReportLineItem>(1);
        QCOMPARE(rules.front().from, QPointF(left, top));
        QCOMPARE(rules.front().to, QPointF(10.5, top));
        const std::vector<ReportTextRecord> texts = PageTextItems(document, 1);
        int cell = 0;
        for (const QString &text : cells) {
            const int line = cell / 3, column = cell % 3;
            ++cell;
            if (text.isEmpty())
                continue;
            const ReportTextRecord *record = FindText(texts, text);
            QVERIFY2(record, qPrintable(text));
            // Columns are 2 inches apart, starting 2.5 inches in. Text lines start two 8-point
            // steps below the rule.
            QVERIFY2(Near(record->x, left + 2.5 + column * 2) && Near(record->y, top + (2 + line) * step),
                qPrintable(Where(*record)));
            QCOMPARE(record->font.size, 8.0);
        }
        // The next tag's rule eight lines further down.
        QVERIFY(Near(rules.at(1).from.y(), top + 8 * step));
    }

    // The bars left of the text read back as the project number, in the document and on
    // a page of the PDF at 150 dots per inch; the digits stand under the bars.
    void barcodeReadsBackTheProjectNumber_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("number");
        // The row is the list row clicked, and the number is the project it holds.
        QTest::newRow("project 10") << 0 << "10";
        QTest::newRow("project 27") << 1 << "27";
    }
    void barcodeReadsBackTheProjectNumber()
    {
        QFETCH(int, row);
        QFETCH(QString, number);
        openShown(ReportCode_CutTags);
        chooseRows({row});
        const ReportDocument document = print();
        const double left = ReportFixture::Unprintable.left();

        // The first tag's bars, from the document.
        const std::vector<ReportShadeItem> shades = document.ItemsOf<ReportShadeItem>(1);
        QVERIFY(!shades.empty());
        // The first tag's bars all share the top of the first shade. Bars with any other top
        // belong to the later tags.
        const double firstTop = shades.front().rect.top();
        std::vector<QRectF> bars;
        for (const ReportShadeItem &shade : shades)
            if (Near(shade.rect.top(), firstTop))
                bars.push_back(shade.rect);
        // The five tags print identical bars, so the shade count is five times one tag's bars.
        QCOMPARE(bars.size() * 5, shades.size());
        const double module = bars.front().width() / 2; // the start symbol opens with a two-module bar
        QList<int> widths;
        for (size_t i = 0; i < bars.size(); ++i) {
            if (i > 0)
                widths << int(std::lround((bars[i].left() - bars[i - 1].right()) / module));
            widths << int(std::lround(bars[i].width() / module));
        }
        QCOMPARE(code128_reader::Decode(widths), number);
        // Ten modules of quiet zone must fit between the section's left edge and the first bar.
        QVERIFY(bars.front().left() >= left + 10 * module - 1e-9); // room for the quiet zone
        QVERIFY(bars.back().right() + 10 * module <= left + 2.5 + 1e-9); // clear of the text columns
        const std::vector<ReportTextRecord> texts = PageTextItems(document, 1);
        const ReportTextRecord *digits = FindText(texts, number);
        QVERIFY(digits);
        QVERIFY(Near(digits->y, bars.front().bottom()));
        // The digits stand on the bars' bottom edge, centred between the first bar's left and the
        // last bar's right.
        QVERIFY(Near(digits->x, (bars.front().left() + bars.back().right()) / 2));

        // The same tag on the page of the PDF.
        const QImage page = pdfPage(document, QStringLiteral("cut-tag-") + number, 150);
        QVERIFY(!page.isNull());
        // The scanned pixel row passes through the middle of the bars. For example, bars from 2.5
        // to 2.9 inches give row int(2.7 × 150) = 405.
        const int y = int((firstTop + bars.front().height() / 2) * 150);
        // The scan covers pixels 0 to the text column's left edge, so only the bars are read.
        QCOMPARE(code128_reader::Decode(code128_reader::WidthsFromRow(page, y, 0, int((left + 2.5) * 150))), number);
        // pdfText reads the PDF that pdfPage just wrote under this name.
        QVERIFY(pdfText(QStringLiteral("cut-tag-") + number).contains(QStringLiteral("Project # : ") + number));
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestLabelsEnvelopesTags)
#include "tst_labels_envelopes_tags.moc"
