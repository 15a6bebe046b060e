/*
 * Reads the help pages built into the program's resources and checks three things. Following links
 * from index.html reaches every screen's page, and every picture a page shows loads as an image.
 * Each report selection screen's help points at its own named section of reports.html. Page
 * returns an empty string when a page is not in the resources, and the tests treat that as a
 * failure.
 */
#include "reports/ReportSelection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString Page(const QString &name)
{
    QFile file(QStringLiteral(":/help/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The help compiled into the program: every link leads to a page, and every screen's page
// is there.
class TestHelpPages : public QObject
{
    Q_OBJECT

private slots:
    // Registers the help resource so that paths under :/help resolve in this test program.
    void initTestCase() { Q_INIT_RESOURCE(help); }

    void everyLinkLeadsToAPage()
    {
        const QString index = Page(QStringLiteral("index.html"));
        QVERIFY(!index.isEmpty());
        QStringList pages {QStringLiteral("index.html")};
        // Breadth-first walk. pages grows while it is read, each new target is appended once, and
        // the loop ends when no page links to one not yet seen.
        for (int next = 0; next < pages.size(); ++next) {
            const QString text = Page(pages.at(next));
            QVERIFY2(!text.isEmpty(), qPrintable(pages.at(next)));
            // Captures a link's file up to .html and stops before any # anchor, so page.html#part
            // is followed as page.html.
            const QRegularExpression link(QStringLiteral("href=\"([^\"#]+\\.html)"));
            for (const QRegularExpressionMatch &match : link.globalMatch(text))
                if (!pages.contains(match.captured(1)))
                    pages << match.captured(1);
        }
        // Each screen's page must be reachable from the index, not merely present in the
        // resources.
        for (const char *screen : {"customer.html", "customerpayment.html", "project.html", "project-details.html",
                 "userfields.html", "taxcategory.html", "business.html", "species.html", "pose.html", "action.html",
                 "material.html", "measure.html", "templates.html", "export.html", "graphic.html", "text.html",
                 "suppliesonhand.html", "suppliesacquire.html", "reports.html"})
            QVERIFY2(pages.contains(QString::fromLatin1(screen)), screen);
    }

    // The pictures of the pages are built in with them: Getting started walks through six.
    void everyPictureIsBuiltIn()
    {
        const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
        QStringList pictures;
        for (const QString &page : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")})) {
            for (const QRegularExpressionMatch &match : picture.globalMatch(Page(page)))
                pictures << match.captured(1);
        }
        // Counts every picture reference across all pages, duplicates included.
        QVERIFY(pictures.size() >= 6);
        for (const QString &file : pictures)
            QVERIFY2(!QImage(QStringLiteral(":/help/") + file).isNull(), qPrintable(file));
    }

    // The report screens share one page, a section each, which their Help button opens.
    void everyReportScreenHasItsSection()
    {
        const QString page = Page(QStringLiteral("reports.html"));
        QStringList sections;
        for (const TReportSelectionDescription &member : ReportSelectionMembers()) {
            const QString help = member.screen.helpPage;
            // Every report screen's help must have the form reports#section.
            QCOMPARE(help.section(QLatin1Char('#'), 0, 0), QStringLiteral("reports"));
            const QString section = help.section(QLatin1Char('#'), 1);
            // The anchor must sit directly before the screen's title at the end of a level-two
            // heading.
            QVERIFY2(page.contains(QStringLiteral("<a name=\"%1\"></a>%2</h2>").arg(section, member.screen.title)),
                qPrintable(help));
            sections << section;
        }
        sections.removeDuplicates();
        // Screens that share a section count once, and exactly 22 distinct sections must remain.
        QCOMPARE(sections.size(), 22);
    }
};

QTEST_MAIN(TestHelpPages)
#include "tst_help_pages.moc"
