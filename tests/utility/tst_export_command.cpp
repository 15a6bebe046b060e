// `pelidor --export` run as a monthly job would run it: no display at all, the same bytes
// as the Export screen, and a non-zero status with the reason when it cannot.
#include "ExportTestSupport.h"
#include "ProgramRun.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"

#include "screens/LocaleValues.h"
#include "utility/ExportScreen.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace export_test;

// Registers TExportType as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(TExportType)

namespace {

using Run = ProgramRun;

// With a United States locale, as the screen's values are set.
Run run(const QStringList &arguments)
{
    // The child process gets a United States locale, with LANGUAGE emptied, so it matches the
    // locale that init applies to the screen in this process. The byte comparison depends on both
    // sides formatting alike.
    QProcessEnvironment locale;
    locale.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    locale.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    locale.insert(QStringLiteral("LANGUAGE"), QString());
    return RunProgramHeadless(arguments, locale);
}

} // namespace

// Runs the program headless as a child process, with --home set to the shop fixture's folder, and
// compares what it writes and reports with the Export screen driven in this process.
class TestExportCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Supplies the home folder passed to the child as --home, so the command reads the same data
    // the screen exported.
    std::unique_ptr<ShopFixture> m_shop;
    // A fresh output folder for each test; the failure tests require it to stay empty.
    std::unique_ptr<QTemporaryDir> m_out;

    QString home() const { return m_shop->home->path(); }

    // Drives the screen the way a user would: it picks the type, names screen.csv, sets the
    // keep-commas box, clicks Begin, and returns the written bytes. The command's --quoted maps
    // onto keepCommas.
    QByteArray exportedOnScreen(TExportType type, bool keepCommas)
    {
        const QString file = m_out->filePath(QStringLiteral("screen.csv"));
        TForm_Export form;
        form.show();
        form.SetExportType(type);
        form.Edit_ExportFileName->setText(file);
        form.CheckBox_KeepCommas->setChecked(keepCommas);
        form.BitBtn_Begin->click();
        return FileBytes(file);
    }

private Q_SLOTS:
    // Each test gets new dialogs, a new shop and a new output folder, and the screen is set to a
    // United States locale.
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shop = std::make_unique<ShopFixture>();
        m_out = std::make_unique<QTemporaryDir>();
        ApplyLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    // Releases the members in the reverse order of their creation in init.
    void cleanup()
    {
        m_out.reset();
        m_shop.reset();
        m_dialogs.reset();
    }

    void writesTheSameBytesAsTheScreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<TExportType>("type");
        QTest::addColumn<bool>("quoted");
        QTest::newRow("customer") << QStringLiteral("customer") << TExportType::Customer << false;
        // The kind is written "Expense" here, so the command must accept it in this case as well.
        QTest::newRow("expense") << QStringLiteral("Expense") << TExportType::Expense << false;
        QTest::newRow("income") << QStringLiteral("income") << TExportType::Income << false;
        QTest::newRow("customer quoted") << QStringLiteral("customer") << TExportType::Customer << true;
        QTest::newRow("expense quoted") << QStringLiteral("expense") << TExportType::Expense << true;
    }
    void writesTheSameBytesAsTheScreen()
    {
        QFETCH(QString, kind);
        QFETCH(TExportType, type);
        QFETCH(bool, quoted);
        InsertSmallShop();
        const QByteArray screen = exportedOnScreen(type, quoted);
        // At least two newlines means the title line plus one data row, so the comparison covers
        // real rows and not only the titles.
        QVERIFY(screen.count('\n') > 1);
        const QString file = m_out->filePath(QStringLiteral("command.csv"));
        // Arguments go as --home folder --export kind file, and --quoted is added only for the
        // quoted rows.
        QStringList arguments {QStringLiteral("--home"), home(), QStringLiteral("--export"), kind, file};
        if (quoted)
            arguments << QStringLiteral("--quoted");
        const Run result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        // A successful run must write nothing to standard error.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(FileBytes(file), screen);
    }

    void failuresSayWhyAndEndNonZero_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Usage errors end with status 2, while an export that cannot be done ends with status 1,
        // as in the missing folder row.
        QTest::newRow("unknown kind") << QStringList {"--export", "vendors", "x.csv"} << 2
                                      << "--export needs customer, expense or income, not vendors";
        QTest::newRow("no file") << QStringList {"--export", "customer"} << 2
                                 << "--export needs a kind (customer, expense or income) and a file";
        QTest::newRow("quoted alone") << QStringList {"--quoted"} << 2 << "--quoted goes with --export";
        // <out> stands for the temporary folder, which is only known at run time; it is replaced
        // in the arguments and in the expected message.
        QTest::newRow("missing folder") << QStringList {"--export", "income", "<out>/nowhere/x.csv"} << 1
                                        << "Export has been terminated.\nCannot create file \"<out>/nowhere/x.csv\"";
    }
    void failuresSayWhyAndEndNonZero()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        arguments.replaceInStrings(QStringLiteral("<out>"), m_out->path());
        const Run result = run(QStringList {QStringLiteral("--home"), home()} + arguments);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.out, QByteArray());
        const QByteArray expected = message.replace(QStringLiteral("<out>"), m_out->path()).toUtf8();
        // Standard error only needs to start with the message, so the reason may be followed by
        // more text; on failure the whole of it is shown.
        QVERIFY2(result.err.startsWith(expected), result.err.constData());
        QVERIFY(result.err.endsWith('\n'));
        // No output, partial or complete, may be left in the output folder after any of these
        // failures.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void homeWithoutDatabaseFails()
    {
        const QString empty = m_out->filePath(QStringLiteral("home"));
        // mkpath creates the home and its DATA folder together, giving a home with no database in
        // it.
        QVERIFY(QDir().mkpath(empty + QStringLiteral("/DATA")));
        const Run result = run({QStringLiteral("--home"), empty, QStringLiteral("--export"), QStringLiteral("customer"),
            m_out->filePath(QStringLiteral("c.csv"))});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("Export has been terminated.\n"), result.err.constData());
        // A failed run must not leave even an empty c.csv behind.
        QVERIFY(!QFileInfo::exists(m_out->filePath(QStringLiteral("c.csv"))));
    }
};

// QTEST_MAIN is used because exportedOnScreen shows a widget form.
QTEST_MAIN(TestExportCommand)
#include "tst_export_command.moc"
