/*
 * Prints the project worksheet for the first 1,000 projects in the worksheet screen's list through
 * the program, and draws the same pages without the program, timing both. PdfOutput replaces the
 * report output for its lifetime, so the screen's print handler writes a PDF without asking for a
 * set-up. BareWorksheets prepares the worksheet's statements once, reruns them for each key pair
 * and paints each page through DirectPage at 300 dots per inch. SelectFirstProjects collects the
 * keys once, and the bare path draws them in that order on each of the five alternating runs.
 */
#include "WorksheetFigure.h"

#include "BenchFigures.h"

#include "data/DataModule.h"
#include "data/DatabaseError.h"
#include "data/FieldValue.h"
#include "platform/DataGrid.h"
#include "platform/report/ReportRenderer.h"
#include "reports/ReportCodes.h"
#include "reports/ReportModule.h"
#include "reports/ReportOutput.h"
#include "reports/ReportSelection.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextDocument>

#include <memory>

namespace {

constexpr int Runs = 5;
constexpr int Projects = 1000;
constexpr int Dpi = 300;

// Every run goes to a PDF file, as if "File" were chosen in the set-up window.
class PdfOutput : public IReportOutput
{
public:
    // The constructor installs this object as the report output and keeps the one it replaced; the
    // destructor puts that one back. m_fileName is declared before m_previous, so it is
    // initialised first, matching the list.
    explicit PdfOutput(QString fileName) : m_fileName(std::move(fileName)), m_previous(SetReportOutput(this)) { }
    ~PdfOutput() override { SetReportOutput(m_previous); }
    ReportSetupChoice Setup(const QString &) override
    {
        // Every set-up is accepted with the File destination and this object's file name, whatever
        // caption is passed.
        return {true, ReportSetupChoice::File, m_fileName, 1, false, false};
    }
    // Preview and Print do nothing, so output is produced only when a file is written.
    void Preview(const ReportDocument &, const QString &) override { }
    void Print(const ReportDocument &, const ReportSetupChoice &, const QString &) override { }
    void WriteFile(const ReportDocument &document, const QString &fileName) override
    {
        // pages holds the page count of the last document written, which WorksheetThousandRatio
        // checks after each printed run.
        pages = document.pageCount();
        if (!WriteReportPdf(document, fileName))
            throw std::runtime_error("the worksheet PDF could not be written");
    }
    int pages = 0;

private:
    QString m_fileName;
    IReportOutput *m_previous;
};

// ---- the bare path: the worksheet's statements and texts, painted directly --------------

struct Statement
{
    QSqlQuery query;
    // Binds values to the already prepared statement by position and executes it again. A query
    // that runs once per page is prepared only once.
    void run(const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            throw std::runtime_error(qPrintable(query.lastError().text()));
    }
};

Statement Prepare(const QSqlDatabase &db, const QString &sql)
{
    // Forward-only is set before prepare, as Qt requires, and each page reads every result once
    // from the start.
    Statement statement {QSqlQuery(db)};
    statement.query.setForwardOnly(true);
    if (!statement.query.prepare(sql))
        throw EDatabaseError::fromSqlError(statement.query.lastError(), db.driverName(), sql);
    return statement;
}

// The column is looked up by name on the current row and its value is converted to text.
QString Text(const QSqlQuery &query, const char *column)
{
    return query.value(QString::fromLatin1(column)).toString();
}

QString DateOf(const QSqlQuery &query, const char *column)
{
    // The value is converted to the date kind first, then written with the program's own date
    // text.
    return DateText(ToKind(TFieldKind::Date, query.value(QString::fromLatin1(column))).toDate());
}

// Lines one under the other, as the engine's cursor moves; fonts in points at Dpi.
class DirectPage
{
public:
    DirectPage(QPainter &painter) : m_painter(painter) { }

    void Font(double points, bool bold = false, const QColor &colour = Qt::black)
    {
        QFont font(QStringLiteral("Arial"));
        // Scales the point size by Dpi over the device's logical resolution. On a device reporting
        // 300 dpi a 12-point font stays 12; on one reporting 96 it becomes 37.5.
        font.setPointSizeF(points * Dpi / m_painter.device()->logicalDpiY());
        font.setBold(bold);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        // The line height and ascent are refreshed with every font change, so NewLine and At
        // always use the current font's metrics.
        m_lineHeight = QFontMetricsF(font, m_painter.device()).lineSpacing();
        m_ascent = QFontMetricsF(font, m_painter.device()).ascent();
    }
    void At(double inchesX, const QString &text, int flags = Qt::AlignLeft)
    {
        const double x = inchesX * Dpi;
        if (flags == Qt::AlignLeft) {
            // m_y is the top of the line while drawText takes a baseline, so the ascent is added.
            m_painter.drawText(QPointF(x, m_y + m_ascent), text);
            return;
        }
        const double width = QFontMetricsF(m_painter.font(), m_painter.device()).horizontalAdvance(text);
        // Any flag other than left or centre aligns right, so the text ends at x. Centred text
        // starts half its width to the left of x.
        m_painter.drawText(QPointF(flags == Qt::AlignHCenter ? x - width / 2 : x - width, m_y + m_ascent), text);
    }
    void Box(double leftInches, double widthInches)
    {
        const QPen pen = m_painter.pen();
        // Half a point at 300 dpi is 0.5 × 300 / 72, about 2.08 dots. The box spans one line from
        // the current top and does not move the cursor.
        m_painter.setPen(QPen(Qt::black, 0.5 * Dpi / 72));
        m_painter.drawRect(QRectF(leftInches * Dpi, m_y, widthInches * Dpi, m_lineHeight));
        m_painter.setPen(pen);
    }
    void NewLine() { m_y += m_lineHeight; }
    // Sets the cursor to an absolute distance from the page's top edge, in inches.
    void Top(double inches) { m_y = inches * Dpi; }

private:
    QPainter &m_painter;
    double m_y = 0;
    double m_lineHeight = 0;
    double m_ascent = 0;
};

struct BareWorksheets
{
    // Prepares seven statements once for all pages, then reads the first CONTROL_BUSINESS row into
    // a four-line header: name, address, "city  state  zip" and "Phone:  " with the number.
    explicit BareWorksheets(const QSqlDatabase &db)
        : customer(Prepare(db, QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = ?"))),
          customerUser(Prepare(db,
              QStringLiteral("SELECT CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER WHERE "
                             "CUSTOMER_KEY = ? ORDER BY CUSTOMER_USER_ID_KEY"))),
          project(Prepare(db, QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ?"))),
          materials(Prepare(db,
              QStringLiteral("SELECT MATERIAL_KEY, PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART FROM "
                             "PROJECT_MATERIAL WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ? ORDER BY MATERIAL_KEY"))),
          measures(Prepare(db,
              QStringLiteral("SELECT MEASURE_KEY, PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE "
                             "WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ? ORDER BY MEASURE_KEY"))),
          lineItems(Prepare(db,
              QStringLiteral("SELECT LINE_ITEM_KEY, PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX FROM "
                             "PROJECT_LINE_ITEM WHERE CUSTOMER_KEY = ? AND PROJECT_KEY = ? ORDER BY LINE_ITEM_KEY"))),
          projectUser(Prepare(db,
              QStringLiteral("SELECT PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER WHERE "
                             "CUSTOMER_KEY = ? AND PROJECT_KEY = ? ORDER BY PROJECT_USER_ID_KEY")))
    {
        QSqlQuery business(db);
        if (!business.exec(QStringLiteral("SELECT BUSINESS_NAME, BUSINESS_ADDRESS1, BUSINESS_CITY, BUSINESS_STATE, "
                                          "BUSINESS_ZIP, BUSINESS_PHONE FROM CONTROL_BUSINESS"))
            || !business.next())
            throw std::runtime_error("the shop has no business row");
        header = {business.value(0).toString(), business.value(1).toString(),
            business.value(2).toString() + QStringLiteral("  ") + business.value(3).toString() + QStringLiteral("  ")
                + business.value(4).toString(),
            QStringLiteral("Phone:  ") + business.value(5).toString()};
    }

    void Draw(const QList<std::pair<QVariant, QVariant>> &keys, const QString &fileName);
    void Page(DirectPage &page, const QVariant &customerKey, const QVariant &projectKey, int number, int pages);

    // Members are initialised in this declaration order, which is the order of the constructor's
    // list.
    Statement customer, customerUser, project, materials, measures, lineItems, projectUser;
    QStringList header;
};

void BareWorksheets::Draw(const QList<std::pair<QVariant, QVariant>> &keys, const QString &fileName)
{
    QPdfWriter writer(fileName);
    // With the resolution at Dpi and a Letter page with zero margins, a distance in inches times
    // Dpi is a page coordinate from the paper's edge.
    writer.setResolution(Dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    // The painter is declared after the writer, so it is destroyed first and ends painting before
    // the writer goes.
    QPainter painter(&writer);
    DirectPage page(painter);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A new page is started only between pages, so N key pairs give exactly N pages.
        if (i > 0)
            writer.newPage();
        // Page numbers count from 1, and the total is the number of key pairs.
        Page(page, keys.at(i).first, keys.at(i).second, int(i) + 1, int(keys.size()));
    }
}

void BareWorksheets::Page(
    DirectPage &page, const QVariant &customerKey, const QVariant &projectKey, int number, int pages)
{
    const double left = 0.25, indent = 0.75, centre = 4.25;
    // The business block and page title.
    page.Top(0.25);
    page.Font(24);
    page.At(centre, header.at(0), Qt::AlignHCenter);
    page.NewLine();
    page.Font(12);
    for (qsizetype i = 1; i < header.size(); ++i) {
        page.At(centre, header.at(i), Qt::AlignHCenter);
        page.NewLine();
    }
    page.Font(16, false, QColor(128, 0, 0));
    page.At(centre, QStringLiteral("Project Worksheet"), Qt::AlignHCenter);

    customer.run({customerKey});
    customer.query.next();
    customerUser.run({customerKey});
    project.run({customerKey, projectKey});
    project.query.next();
    const QSqlQuery &c = customer.query;
    const QSqlQuery &p = project.query;

    // The customer block starts 2.375 inches down, below the header.
    page.Top(0.25 + 2.125);
    page.Font(12, true, QColor(0, 0, 128));
    page.Box(indent, 7);
    page.At(indent + 3.5, QStringLiteral("Customer Information"), Qt::AlignHCenter);
    page.NewLine();
    page.Font(12, false, QColor(0, 128, 128));
    page.At(indent, QStringLiteral("Customer ") + Text(c, "CUSTOMER_KEY"));
    page.NewLine();
    page.Font(12);
    const QStringList address {Text(c, "CUSTOMER_FIRST_NAME_KEY") + u' ' + Text(c, "CUSTOMER_LAST_NAME_KEY"),
        Text(c, "CUSTOMER_P_ADDRESS1"),
        Text(c, "CUSTOMER_P_CITY") + QStringLiteral("  ") + Text(c, "CUSTOMER_P_STATE") + QStringLiteral("  ")
            + Text(c, "CUSTOMER_P_ZIP")};
    QStringList contacts;
    while (customerUser.query.next())
        contacts << customerUser.query.value(0).toString() + QStringLiteral(": ")
                + customerUser.query.value(1).toString();
    for (int line = 0; line < 5; ++line) {
        if (line < address.size())
            page.At(indent, address.at(line));
        if (line < contacts.size())
            page.At(left + 5, contacts.at(line));
        page.NewLine();
    }
    page.NewLine();
    page.Font(12, true, QColor(0, 0, 128));
    page.Box(indent, 7);
    page.At(indent + 3.5, QStringLiteral("Project Information"), Qt::AlignHCenter);
    page.NewLine();
    page.Font(12, false, QColor(0, 128, 128));
    page.At(indent, QStringLiteral("Project ") + Text(p, "PROJECT_KEY"));
    page.NewLine();
    page.Font(12);
    page.At(indent,
        Text(p, "SPECIES_KEY") + QStringLiteral("     ") + Text(p, "POSE_KEY") + QStringLiteral("     ")
            + Text(p, "ACTION_KEY"));
    page.NewLine();
    page.Font(10);
    // Three fixed detail lines at 10 points: license, tag and location, then the collected, in and
    // estimate dates, then the finish and out dates.
    for (const QString &line : {QStringLiteral("License#: ") + Text(p, "PROJECT_HUNTING_LICENSE")
                 + QStringLiteral("  Tag#: ") + Text(p, "PROJECT_HUNTING_TAG")
                 + QStringLiteral("  Location Collected: ") + Text(p, "PROJECT_LOCATION_COLLECTED"),
             QStringLiteral("Date Collected: ") + DateOf(p, "PROJECT_DATE_COLLECTED") + QStringLiteral("  Date In: ")
                 + DateOf(p, "PROJECT_DATE_IN") + QStringLiteral("  Date Estimate: ") + DateOf(p, "EXPAND_DATE1"),
             QStringLiteral("Date Finish: ") + DateOf(p, "PROJECT_DATE_FINISH") + QStringLiteral("  Date Out: ")
                 + DateOf(p, "PROJECT_DATE_OUT")}) {
        page.At(indent, line);
        page.NewLine();
    }
    page.NewLine();
    // Draws a bold caption, then reruns the statement for this page's keys and draws one line per
    // row. Each line joins the row's first `columns` values with the separator, and a blank line
    // follows.
    const auto list = [&](const QString &caption, Statement &statement, int columns, const QString &separator) {
        page.Font(12, true);
        page.At(indent, caption);
        page.NewLine();
        page.Font(12);
        statement.run({customerKey, projectKey});
        while (statement.query.next()) {
            QStringList values;
            for (int column = 0; column < columns; ++column)
                values << statement.query.value(column).toString();
            page.At(indent, values.join(separator));
            page.NewLine();
        }
        page.NewLine();
    };
    list(QStringLiteral("Material:"), materials, 3, QStringLiteral("  "));
    list(QStringLiteral("Measure:"), measures, 3, QStringLiteral("  "));
    // Line items show only their first column, the key, so the separator is never used.
    list(QStringLiteral("Line Items:"), lineItems, 1, QString());
    list(QStringLiteral("Project User Fields:"), projectUser, 2, QStringLiteral(": "));
    page.Font(12, true);
    page.At(indent, QStringLiteral("Project Notes:"));
    page.NewLine();
    const QString notes = Text(p, "PROJECT_MISCELLANIOUS_BLOB");
    // Only the caption is drawn for notes that are blank or whitespace only. Other notes pass
    // through a QTextDocument and are drawn by one At call at the current line.
    if (!notes.trimmed().isEmpty()) {
        page.Font(12);
        QTextDocument memo;
        memo.setPlainText(notes);
        page.At(indent, memo.toPlainText());
    }
    // The footer sits 10.55 inches down on the 11-inch Letter page.
    page.Top(10.75 - 0.2);
    page.Font(8);
    page.At(left, QStringLiteral(" Page %1 of %2").arg(number).arg(pages));
    // Right-aligned so the date ends at 8.25 inches, a quarter inch from the right edge of the
    // 8.5-inch page.
    page.At(8.25, QStringLiteral("Date ") + DateText(ProgramToday()) + u' ', Qt::AlignRight);
}

double Seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    // Nanoseconds to seconds.
    return double(timer.nsecsElapsed()) / 1e9;
}

// The first rows of the worksheet screen's list, selected as with Shift and a click.
QList<std::pair<QVariant, QVariant>> SelectFirstProjects(TForm_ReportSelection &screen)
{
    TDataGrid &grid = *screen.wwDBGrid1;
    // Fetches batches until the grid holds 1,000 rows or the model has nothing more to give; the
    // canFetchMore test ends the loop on a short list.
    while (grid.model()->rowCount() < Projects && grid.model()->canFetchMore(QModelIndex()))
        grid.model()->fetchMore(QModelIndex());
    if (grid.model()->rowCount() < Projects)
        throw std::runtime_error("the shop has fewer than 1,000 projects");
    // Selects rows 0 to 999 across every column as whole rows, replacing any earlier selection.
    grid.selectionModel()->select(
        QItemSelection(grid.model()->index(0, 0), grid.model()->index(Projects - 1, grid.model()->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QList<std::pair<QVariant, QVariant>> keys;
    TDataSet &rows = screen.CandidateDataSet();
    // Each selected bookmark moves the candidate data set onto that row to read its two keys. The
    // data set is left on the last row read.
    for (const TBookmark &row : grid.SelectedBookmarks()) {
        rows.GotoBookmark(row);
        keys << std::pair {rows.FieldByName(QStringLiteral("CUSTOMER_KEY")).Value(),
            rows.FieldByName(QStringLiteral("PROJECT_KEY")).Value()};
    }
    return keys;
}

} // namespace

double WorksheetThousandRatio(double *programSeconds, double *bareSeconds)
{
    QTemporaryDir folder;
    const QString programPdf = folder.filePath(QStringLiteral("worksheet.pdf"));
    const QString barePdf = folder.filePath(QStringLiteral("bare.pdf"));
    // The report module, the output and the screen are kept for the whole function and are
    // destroyed in reverse order.
    TReportModule_PLD reports;
    PdfOutput output(programPdf);
    auto screen = std::make_unique<TForm_ReportSelection>(ReportSelectionMember(ReportCode_ProjectWorksheet));
    screen->show();
    QApplication::processEvents();
    const QList<std::pair<QVariant, QVariant>> keys = SelectFirstProjects(*screen);
    // The bare path reads through the data module's own connection, so both paths query the same
    // database.
    BareWorksheets bare(QSqlDatabase::database(DataModule_PLD->ConnectionName()));

    QList<double> program, floor;
    for (int run = 0; run < Runs; ++run) {
        // Runs the screen's print handler on the selection made above. The timed work covers the
        // statements, the engine and writing programPdf.
        program << Seconds([&] { screen->BitBtn_PrintClick(); });
        // At least one page per project is required, and more pages are accepted.
        if (output.pages < Projects)
            throw std::runtime_error("the worksheet did not print a page per project");
        floor << Seconds([&] { bare.Draw(keys, barePdf); });
    }
    *programSeconds = Median(program);
    *bareSeconds = Median(floor);
    // For example, medians of 12 s and 4 s give 3.0.
    return *programSeconds / *bareSeconds;
}
