/*
 * Checks PageParse against a table of page-selection strings and document lengths. Each row
 * expects either the sorted, duplicate-free pages that fall within 1 to the last page, or the
 * exact message of the EPageParse the call throws. The parse slot runs one row: a normal return
 * must come with no expected error and must match the pages, and a throw must carry the expected
 * message word for word.
 */
#include "reports/PageParse.h"

#include <QtTest>

namespace {

// The messages are compared in full, so each must match PageParse's text exactly, including the
// "\n\r\n\r" pairs in the invalid-entry message.
const QString Empty = QStringLiteral("Page selection is empty.");
const QString InvalidEntry
    = QStringLiteral("Page selection contains an invalid entry.\n\r\n\rExample entry is: 1, 2, 7-22, 34");
const QString InvalidRange = QStringLiteral("Page selection contains an invalid range.");

// Pages from and to inclusive; gives an empty list when from is greater than to.
QList<int> Range(int from, int to)
{
    QList<int> pages;
    for (int page = from; page <= to; ++page)
        pages << page;
    return pages;
}

} // namespace

class TestPageParse : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
};

void TestPageParse::parse_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("lastPage");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty") << QString() << 10 << QList<int>() << Empty;
    QTest::newRow("only blanks and tabs") << QStringLiteral(" \t  ") << 10 << QList<int>() << Empty;
    QTest::newRow("example") << QStringLiteral("1, 2, 7-22, 34") << 40
                             << (QList<int> {1, 2} + Range(7, 22) + QList<int> {34}) << QString();
    QTest::newRow("unsorted comes back sorted") << QStringLiteral("9,3, 5") << 10 << QList<int> {3, 5, 9} << QString();
    QTest::newRow("blanks and tabs around numbers")
        << QStringLiteral("\t4 - 5 ,\t6") << 10 << QList<int> {4, 5, 6} << QString();
    // A range whose end is below its start is an error, not an empty selection.
    QTest::newRow("falling range") << QStringLiteral("3-1") << 10 << QList<int>() << InvalidRange;
    QTest::newRow("one-page range") << QStringLiteral("2-2") << 10 << QList<int> {2} << QString();
    QTest::newRow("duplicates once") << QStringLiteral("1,1,2") << 10 << QList<int> {1, 2} << QString();
    QTest::newRow("overlapping ranges once") << QStringLiteral("1-3, 2-4") << 10 << Range(1, 4) << QString();
    // Pages past lastPage are dropped without an error: 5-9 with 6 pages keeps 5 and 6, and 12
    // goes.
    QTest::newRow("beyond the count left out")
        << QStringLiteral("1, 5-9, 12") << 6 << QList<int> {1, 5, 6} << QString();
    QTest::newRow("page 0 left out") << QStringLiteral("0, 2") << 6 << QList<int> {2} << QString();
    // The range end is held to lastPage, so 2-2000000000 with 3 pages gives just 2 and 3.
    QTest::newRow("huge range stays within the document")
        << QStringLiteral("2-2000000000") << 3 << QList<int> {2, 3} << QString();
    QTest::newRow("not a number") << QStringLiteral("abc") << 10 << QList<int>() << InvalidEntry;
    QTest::newRow("range end not a number") << QStringLiteral("1-x") << 10 << QList<int>() << InvalidEntry;
    QTest::newRow("range of three numbers") << QStringLiteral("1-2-3") << 10 << QList<int>() << InvalidEntry;
    // An empty entry after a comma counts as invalid, unlike blanks around numbers.
    QTest::newRow("trailing comma") << QStringLiteral("2,") << 10 << QList<int>() << InvalidEntry;
    QTest::newRow("decimal") << QStringLiteral("1.5") << 10 << QList<int>() << InvalidEntry;
}

void TestPageParse::parse()
{
    QFETCH(QString, list);
    QFETCH(int, lastPage);
    QFETCH(QList<int>, pages);
    QFETCH(QString, error);

    // A row expecting an error fails the QVERIFY2 if no exception comes; an unexpected exception
    // fails the QCOMPARE against an empty message.
    try {
        const QList<int> parsed = PageParse(list, lastPage);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("expected the error: ") + error));
        QCOMPARE(parsed, pages);
    } catch (const EPageParse &raised) {
        QCOMPARE(raised.message(), error);
    }
}

QTEST_GUILESS_MAIN(TestPageParse)
#include "tst_page_parse.moc"
