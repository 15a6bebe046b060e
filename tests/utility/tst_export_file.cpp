/*
 * Calls WriteExportFile directly against a test database in a temporary home and compares exact
 * bytes. The cases cover each export type empty and with the small shop, the date and decimal
 * settings, the quoted form read back as RFC 4180, and notes flattened to one line. They also
 * cover replacing an existing file and failures that must keep the earlier file and leave no stray
 * files: a missing folder, a missing table, and a full or faulting disk. Export type names and
 * default file names are checked last. init gives each test a fresh home, database and output
 * folder and resets the program-wide date and decimal settings.
 */
#include "ExportTestSupport.h"
#include "SmallDisk.h"
#include "TestDatabase.h"

#include "data/SafeFile.h"

#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"
#include "utility/ExportFile.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>

using namespace export_test;

Q_DECLARE_METATYPE(TExportType)

namespace {

// Each title line ends in CR LF, and every expected export is its title line followed by the data
// rows.
const QByteArray CustomerTitleLine
    = "Last Name,First Name,Customer Number,Primary Address Line 1,Primary Address Line 2,Primary Address City,"
      "Primary Address State,Primary Address Zip Code,Primary Address Country,Secondary Address Line 1,"
      "Secondary Address Line 2,Secondary Address City,Secondary Address State,Secondary Address Zip Code,"
      "Secondary Address Country,Secondary Address Use Flag,Entry Date,Modify Date,CUSTOMER_BLOB,"
      "Outstanding Balance\r\n";
const QByteArray ExpenseTitleLine = "Vendor,Invoice,Date,Item,Tax Category,Amount\r\n";
const QByteArray IncomeTitleLine = "Customer Number,Project Number,Date,Description,Amount\r\n";

} // namespace

class TestExportFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_out;

    QString outFile(const QString &name = QStringLiteral("out.csv")) const { return m_out->filePath(name); }

    // Writes out.csv in the plain form unless told otherwise and returns the bytes exactly as they
    // are on disk.
    QByteArray exported(TExportType type, TExportFields fields = TExportFields::Plain)
    {
        const QString file = outFile();
        WriteExportFile(m_db->db(), type, file, fields);
        return FileBytes(file);
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
        m_out = std::make_unique<QTemporaryDir>();
        // Exact byte comparisons need a known month/day/year date format and a point for decimals.
        ShortDateFormat = QStringLiteral("mm/dd/yyyy");
        DecimalCharacter = QStringLiteral(".");
    }
    void cleanup()
    {
        m_out.reset();
        m_db.reset();
        m_home.reset();
        // decimalCommaKeepsAmountsInOneField sets a comma, so the point is put back here as well
        // as in init.
        DecimalCharacter = QStringLiteral(".");
    }

    void emptyTablesGiveTheTitleLineAlone_data()
    {
        QTest::addColumn<TExportType>("type");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("customer") << TExportType::Customer << CustomerTitleLine;
        QTest::newRow("expense") << TExportType::Expense << ExpenseTitleLine;
        QTest::newRow("income") << TExportType::Income << IncomeTitleLine;
    }
    void emptyTablesGiveTheTitleLineAlone()
    {
        QFETCH(TExportType, type);
        QFETCH(QByteArray, expected);
        QCOMPARE(exported(type), expected);
    }

    void smallShopGivesTheExpectedBytes_data()
    {
        QTest::addColumn<TExportType>("type");
        QTest::addColumn<QByteArray>("expected");
        // In the plain form a comma inside a text becomes a blank, so "12 Elm St, Apt 4" turns
        // into two spaces. The balance is written as 12.5 and 0, not with two decimals.
        QTest::newRow("customer") << TExportType::Customer
                                  << CustomerTitleLine
                + "Baker,Ann,1,,,,,,,,,,,,,0,03/05/2024,11/30/2024,,0\r\n"
                  "O'Neil,Zo\xc3\xab,2,12 Elm St  Apt 4,,Missoula,,,,,,,,,,1,03/05/2024,11/30/2024,"
                  "Calls after 6  \"never\" before. Pays & picks up.,12.5\r\n";
        // Ordered by vendor name; a comma in a text becomes a blank, the amount is
        // quantity x price to cents (2 x 1.5 = 3.00, 3 x 0.335 = 1.01).
        QTest::newRow("expense") << TExportType::Expense
                                 << ExpenseTitleLine
                + "Acme  Inc.,A-7,12/31/2023,CLAY,,10.00\r\n"
                  "Acme  Inc.,A-7,12/31/2023,FORM-3,Forms  resale,1.01\r\n"
                  "Zeta Supply,Z-100,02/29/2024,EYES-12,Supplies,3.00\r\n";
        // Only projects with payments; an empty method leaves the description's blank.
        QTest::newRow("income") << TExportType::Income
                                << IncomeTitleLine
                + "1,11,04/01/2024,Cash Deposit,20.00\r\n"
                  "1,11,05/01/2024, Balance,50.00\r\n"
                  "2,10,06/02/2024,Check Deposit  half,100.00\r\n";
    }
    void smallShopGivesTheExpectedBytes()
    {
        QFETCH(TExportType, type);
        QFETCH(QByteArray, expected);
        InsertSmallShop();
        QCOMPARE(exported(type), expected);
    }

    void datesFollowTheProgramDateFormat()
    {
        InsertSmallShop();
        ShortDateFormat = QStringLiteral("yyyy/mm/dd");
        const QList<QByteArray> lines = exported(TExportType::Expense).split('\n');
        // Index 3 is the third data row after the title. Splitting on LF leaves the CR at the end
        // of each line.
        QCOMPARE(lines.at(3), QByteArray("Zeta Supply,Z-100,2024/02/29,EYES-12,Supplies,3.00\r"));
    }

    void quotedFormReadsBackEveryField_data()
    {
        QTest::addColumn<TExportType>("type");
        QTest::addColumn<QList<QStringList>>("expected");
        QStringList oneil {QStringLiteral("O'Neil"), QStringLiteral("Zoë"), QStringLiteral("2"),
            QStringLiteral("12 Elm St, Apt 4"), QString(), QStringLiteral("Missoula")};
        // Nine empty fields follow the city: the primary state, zip and country, and the six
        // secondary address fields. That brings the row to the title's 20 fields.
        for (int i = 0; i < 9; ++i)
            oneil << QString();
        oneil << QStringLiteral("1") << QStringLiteral("03/05/2024") << QStringLiteral("11/30/2024")
              << QStringLiteral("Calls after 6, \"never\" before. Pays & picks up.") << QStringLiteral("12.5");
        QStringList baker {QStringLiteral("Baker"), QStringLiteral("Ann"), QStringLiteral("1")};
        // Baker has no addresses, so the twelve primary and secondary address fields after the
        // customer number are all empty.
        for (int i = 0; i < 12; ++i)
            baker << QString();
        baker << QStringLiteral("0") << QStringLiteral("03/05/2024") << QStringLiteral("11/30/2024") << QString()
              << QStringLiteral("0");
        QTest::newRow("customer") << TExportType::Customer
                                  << QList<QStringList> {
                                         QString::fromUtf8(CustomerTitleLine).trimmed().split(QLatin1Char(',')), baker,
                                         oneil};
        QTest::newRow("expense") << TExportType::Expense
                                 << QList<QStringList> {
                                        QString::fromUtf8(ExpenseTitleLine).trimmed().split(QLatin1Char(',')),
                                        {"Acme, Inc.", "A-7", "12/31/2023", "CLAY", "", "10.00"},
                                        {"Acme, Inc.", "A-7", "12/31/2023", "FORM-3", "Forms, resale", "1.01"},
                                        {"Zeta Supply", "Z-100", "02/29/2024", "EYES-12", "Supplies", "3.00"}};
        QTest::newRow("income") << TExportType::Income
                                << QList<QStringList> {
                                       QString::fromUtf8(IncomeTitleLine).trimmed().split(QLatin1Char(',')),
                                       {"1", "11", "04/01/2024", "Cash Deposit", "20.00"},
                                       {"1", "11", "05/01/2024", " Balance", "50.00"},
                                       {"2", "10", "06/02/2024", "Check Deposit, half", "100.00"}};
    }
    void quotedFormReadsBackEveryField()
    {
        QFETCH(TExportType, type);
        QFETCH(QList<QStringList>, expected);
        InsertSmallShop();
        const QByteArray bytes = exported(type, TExportFields::Quoted);
        // The quoted form also ends its last record with CR LF.
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(ReadRfc4180(bytes), expected);
    }

    // A comma as the decimal character would split the plain form's amount in two.
    void decimalCommaKeepsAmountsInOneField_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QByteArray>("zetaLine");
        QTest::newRow("plain") << int(TExportFields::Plain)
                               << QByteArray("Zeta Supply,Z-100,02/29/2024,EYES-12,Supplies,3.00\r");
        // With a comma as the decimal character, the plain form keeps 3.00 with a point. The
        // quoted form writes 3,00, and the quotes around every field keep that comma inside one
        // field.
        QTest::newRow("quoted") << int(TExportFields::Quoted)
                                << QByteArray(
                                       "\"Zeta Supply\",\"Z-100\",\"02/29/2024\",\"EYES-12\",\"Supplies\",\"3,00\"\r");
    }
    void decimalCommaKeepsAmountsInOneField()
    {
        QFETCH(int, fields);
        QFETCH(QByteArray, zetaLine);
        InsertSmallShop();
        DecimalCharacter = QStringLiteral(",");
        // The fields value is stored as int, so the column needs no metatype, and it is turned
        // back into TExportFields here.
        QCOMPARE(exported(TExportType::Expense, TExportFields(fields)).split('\n').at(3), zetaLine);
    }

    void notesBecomeOneLineOfPlainText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("field");
        // Line breaks and the blanks around them become one space. The comma in "second, line"
        // still becomes a blank, which leaves two spaces.
        QTest::newRow("plain lines") << QStringLiteral("First line\r\n\r\n  second, line\nthird")
                                     << QStringLiteral("First line second  line third");
        // HTML is reduced to its text: a break and a paragraph end each give one space, and
        // entities are decoded, &#233; giving é.
        QTest::newRow("html breaks") << QStringLiteral(
            "<html><body><p>a<br />b &lt;c&gt;</p><p>d&#233;</p></body></html>")
                                     << QStringLiteral("a b <c> dé");
        // The RTF font table and control words are dropped, and \par becomes one space.
        QTest::newRow("rtf") << QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 One\\par Two}")
                             << QStringLiteral("One Two");
        // HTML that holds only a break gives an empty notes field.
        QTest::newRow("empty html") << QStringLiteral("<html><body><p><br /></p></body></html>") << QString();
    }
    void notesBecomeOneLineOfPlainText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, field);
        // The customer has no address or city; only the notes vary between rows.
        InsertCustomer({1, QStringLiteral("Baker"), QStringLiteral("Ann"), {}, {}, stored});
        const QByteArray bytes = exported(TExportType::Customer);
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines.size(), 3); // title, customer, and nothing after the last CR LF
        // chopped(1) removes the CR, and index 18 is CUSTOMER_BLOB. Splitting on commas is safe
        // because the plain form has already blanked any comma in the notes.
        QCOMPARE(QString::fromUtf8(lines.at(1)).chopped(1).split(QLatin1Char(',')).at(18), field);
    }

    void existingFileIsReplacedWhole()
    {
        QFile old(outFile());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
        old.close();
        // The old 10000 bytes must not survive past the new, shorter content; only the title line
        // remains.
        QCOMPARE(exported(TExportType::Expense), ExpenseTitleLine);
    }

    void missingFolderLeavesNoFile()
    {
        const QString file = m_out->filePath(QStringLiteral("no such folder/out.csv"));
        try {
            WriteExportFile(m_db->db(), TExportType::Customer, file, TExportFields::Plain);
            QFAIL("the export went through");
        } catch (const EPelidor &e) {
            QVERIFY2(
                e.message().startsWith(QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(file))),
                qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(file));
        // Neither the target nor any temporary file may be created in the output folder.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A read that fails half way leaves the file that was there, and no temporary file.
    void failedReadKeepsTheGoodFile()
    {
        QFile good(outFile());
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("good\r\n");
        good.close();
        // Dropping INVOICE_PART makes the expense read fail; any std::exception is accepted.
        QVERIFY(test_sql::Exec(QStringLiteral("DROP TABLE INVOICE_PART")));
        QVERIFY_THROWS_EXCEPTION(std::exception, exported(TExportType::Expense));
        QCOMPARE(FileBytes(outFile()), QByteArray("good\r\n"));
        // Only out.csv remains, which shows that no temporary file was left.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList {QStringLiteral("out.csv")});
    }

    // The export of a shop of ~130 KB onto a disk short of room by so many bytes (0 or
    // less: enough room), or with a write that fails at a byte: each run gives the whole
    // file, or a failure with the reason and the earlier file as it was; never a success
    // with a shorter file behind it.
    void aFullDiskGivesTheWholeFileOrAFailure_data()
    {
        QTest::addColumn<bool>("realDisk");
        QTest::addColumn<qint64>("shortBy");
        // A negative shortBy means more room than the export needs: the size plus 16384 bytes.
        QTest::newRow("real disk, room to spare") << true << qint64(-16384);
        QTest::newRow("real disk, 4 KB short") << true << qint64(4096);
        QTest::newRow("real disk, 12 KB short") << true << qint64(12288);
        QTest::newRow("real disk, 16 KB short") << true << qint64(16384);
        QTest::newRow("real disk, 64 KB short") << true << qint64(65536);
        QTest::newRow("real disk, full") << true << qint64(1 << 20);
        QTest::newRow("fault, last byte") << false << qint64(1);
        QTest::newRow("fault, inside the last 16 KB") << false << qint64(10000);
        QTest::newRow("fault, first byte") << false << qint64(1 << 20);
    }
    void aFullDiskGivesTheWholeFileOrAFailure()
    {
        QFETCH(bool, realDisk);
        QFETCH(qint64, shortBy);
        QVERIFY(m_db->db().transaction()); // one sync for the lot
        for (int key = 1; key <= 900; ++key)
            InsertCustomer({key, QStringLiteral("Lastname%1").arg(key), QStringLiteral("First"),
                QStringLiteral("%1 Long Address Road, Ste 9").arg(key), QStringLiteral("Missoula"),
                QStringLiteral("Notes of customer %1, who brought a deer.").arg(key), key * 1.25});
        QVERIFY(m_db->db().commit());
        const QByteArray whole = exported(TExportType::Customer);
        QVERIFY(whole.size() > 100000);
        // The disk is sized from the export's byte count divided by 1024, plus 200, so LeaveFree
        // can then set the free room exactly.
        SmallDisk disk(whole.size() / 1024 + 200);
        // Only the real-disk rows need the mounted disk; the fault rows write into the temporary
        // folder.
        if (realDisk && !disk.Mounted())
            QSKIP(qPrintable(disk.Reason()));
        const QString folder = realDisk ? disk.Path() : m_out->path();
        const QString file = QDir(folder).filePath(QStringLiteral("Customer.CSV"));
        // The first 444 bytes differ from the whole export, so it is clear whether a failure kept
        // the earlier file.
        const QByteArray earlier = whole.left(444);
        SaveFile(file, earlier);
        if (realDisk)
            QVERIFY(disk.LeaveFree(qMax<qint64>(0, whole.size() - shortBy)));
        else
            SetSaveFaults({qMax<qint64>(0, whole.size() - shortBy), QString(), ENOSPC});
        bool failed = false;
        try {
            WriteExportFile(m_db->db(), TExportType::Customer, file, TExportFields::Plain);
        } catch (const EPelidor &e) {
            failed = true;
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot write file \"%1\": the disk is full.").arg(file)),
                qPrintable(e.message()));
        }
        // Faults are cleared before the checks, because a failing QCOMPARE returns from the test
        // and would otherwise leave them set for later tests.
        ClearSaveFaults();
        // A failure is expected exactly when shortBy is positive; zero or a negative value means
        // there is enough room.
        QCOMPARE(failed, shortBy > 0);
        QCOMPARE(FileBytes(file), failed ? earlier : whole);
        // Hidden files are listed too, so a leftover dot-named temporary file would show. filler
        // and out.csv are set aside, and anything else besides Customer.CSV fails the check.
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        left.removeAll(QStringLiteral("filler"));
        left.removeAll(QStringLiteral("out.csv"));
        QCOMPARE(left, QStringList {QStringLiteral("Customer.CSV")});
    }

    void typeNamesAndDefaultFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TExportType>("type");
        QTest::addColumn<QString>("fileName");
        // The names are given as Customer, expense and INCOME, so the lookup must accept any
        // letter case. The default names always use a capital first letter and .CSV.
        QTest::newRow("customer") << QStringLiteral("Customer") << TExportType::Customer
                                  << QStringLiteral("Customer.CSV");
        QTest::newRow("expense") << QStringLiteral("expense") << TExportType::Expense << QStringLiteral("Expense.CSV");
        QTest::newRow("income") << QStringLiteral("INCOME") << TExportType::Income << QStringLiteral("Income.CSV");
    }
    void typeNamesAndDefaultFileNames()
    {
        QFETCH(QString, name);
        QFETCH(TExportType, type);
        QFETCH(QString, fileName);
        TExportType found = TExportType::Customer;
        QVERIFY(ExportTypeFromName(name, found));
        QCOMPARE(found, type);
        const QFileInfo file(DefaultExportFileName(type));
        QCOMPARE(file.fileName(), fileName);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The default folder is the Documents location when that folder exists, and the home
        // folder otherwise.
        QCOMPARE(file.absolutePath(), QDir(documents).exists() ? documents : QDir::homePath());
    }
    void defaultFolderIsTheHomeWithoutDocuments_data()
    {
        QTest::addColumn<bool>("documentsFolder");
        QTest::newRow("documents folder") << true;
        QTest::newRow("none") << false;
    }
    void defaultFolderIsTheHomeWithoutDocuments()
    {
        QFETCH(bool, documentsFolder);
        const QByteArray home = qgetenv("HOME");
        // Remembers whether XDG_CONFIG_HOME was set at all, so an unset variable is unset again
        // instead of being left empty.
        const bool userDirsSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        const QByteArray userDirs = qgetenv("XDG_CONFIG_HOME");
        // Pointing HOME and the user config into the output folder makes the Documents location
        // resolve under it.
        qputenv("HOME", m_out->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_out->filePath(QStringLiteral("config")).toUtf8());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Only the first row creates the Documents folder; the second row expects the home folder.
        if (documentsFolder)
            QDir().mkpath(documents);
        const QString name = DefaultExportFileName(TExportType::Income);
        // The environment is restored before QCOMPARE, because a failing compare would return and
        // leave it changed.
        qputenv("HOME", home);
        if (userDirsSet)
            qputenv("XDG_CONFIG_HOME", userDirs);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(QFileInfo(name).absolutePath(), documentsFolder ? documents : m_out->path());
    }

    void unknownTypeNameIsRefused()
    {
        TExportType type = TExportType::Income;
        QVERIFY(!ExportTypeFromName(QStringLiteral("vendors"), type));
        QVERIFY(!ExportTypeFromName(QString(), type));
        // A refused name, including an empty one, leaves the out parameter as it was.
        QCOMPARE(type, TExportType::Income);
    }
};

// QTEST_GUILESS_MAIN is enough here because no widget is created.
QTEST_GUILESS_MAIN(TestExportFile)
#include "tst_export_file.moc"
