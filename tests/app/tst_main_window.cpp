/*
 * Tests the main window and the command runner: log-on when the window is activated, the status
 * line and its reason, the menus and side bar against the command table, the report entries, and
 * how RunScreenCommand traces, clears, saves and destroys screens. init gives each test a fresh
 * home and database, then closes the database so the window has to connect by itself, and installs
 * a hidden trace module as DataModule_Debug. Tests that need the trace window call
 * startDebug(true), which replaces it. QuickScreen is what RunScreenCommand is given to build, so
 * a command runs without user input and its destruction can be seen.
 */
#include "ScriptedDialogs.h"
#include "TestDatabase.h"

#include "app/MainCommands.h"
#include "app/MainWindow.h"
#include "app/Screens.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "platform/OutlookBar.h"
#include "reports/ReportSelection.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Separators come out as "-" and other actions keep their text with its '&' marks, which is why
// the expected lists carry them.
QStringList menuCaptions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// Matches the top-level caption exactly, '&' included; returns null when no menu has it, which
// callers check.
QMenu *topMenu(TPLDMainForm &form, const QString &caption)
{
    for (QAction *action : form.menuBar()->actions())
        if (action->text() == caption)
            return action->menu();
    return nullptr;
}

// A screen that closes as soon as it is shown and tells when it is destroyed.
class QuickScreen : public QDialog
{
public:
    // The flag pointer belongs to the test and must outlive the screen.
    explicit QuickScreen(bool *destroyed, bool failing = false) : m_destroyed(destroyed), m_failing(failing) { }
    // Setting the flag is how a test learns RunScreenCommand deleted the screen, also after a
    // throw.
    ~QuickScreen() override { *m_destroyed = true; }
    // Returns at once without an event loop; the trace line lets tests see the screen ran between
    // the command's own lines.
    int exec() override
    {
        AddLine(QStringLiteral("screen shown"));
        if (m_failing)
            throw EPelidor(QStringLiteral("screen failed"));
        return QDialog::Accepted;
    }

private:
    bool *m_destroyed;
    bool m_failing;
};

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TDataModule_Debug> m_debug;

    void startDebug(bool shown)
    {
        // The "/debug" argument makes the trace window shown; the new module is built before the
        // old one is released by the assignment.
        m_debug = std::make_unique<TDataModule_Debug>(shown
                ? QStringList {QStringLiteral("pelidor"), QStringLiteral("/debug")}
                : QStringList {QStringLiteral("pelidor")});
        // The global points at the module owned here; cleanup clears it before resetting m_debug
        // so it never points at a freed module.
        DataModule_Debug = m_debug.get();
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_db = std::make_unique<TestDatabase>(*m_home);
        CloseDatabase(); // the main window connects by itself
        startDebug(false);
    }
    void cleanup()
    {
        DataModule_Debug = nullptr;
        m_debug.reset();
        m_db.reset();
        m_home.reset();
    }

    void logsOnAndTracesParametersWithoutPassword()
    {
        startDebug(true);
        // A password in the ini file that must never reach the trace.
        QSettings(m_home->iniFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("Database/Password"), QStringLiteral("s3cret-pw"));
        m_db->writeSettings(*m_home); // PostgreSQL keeps its own (empty) password
        TPLDMainForm form;
        form.FormActivate();
        QCOMPARE(form.StatusText(), QStringLiteral(" Logged on..."));
        QVERIFY(!form.StatusIsFailure());
        QVERIFY(PldDatabaseConnected());
        const QStringList params = m_debug->qivDebugBox1()->Lines().filter(QStringLiteral("FormActivate DB params = "));
        // Nine parameter lines are traced, beginning with the server name; the third is the
        // password, which stays empty.
        QCOMPARE(params.size(), 9);
        QVERIFY(params.first().startsWith(QStringLiteral("FormActivate DB params = SERVER NAME=")));
        QCOMPARE(params.at(2), QStringLiteral("FormActivate DB params = PASSWORD="));
        for (const QString &line : m_debug->qivDebugBox1()->Lines())
            QVERIFY2(!line.contains(QStringLiteral("s3cret-pw")), qPrintable(line));
    }

    void secondActivationDoesNotReconnect()
    {
        TPLDMainForm form;
        form.FormActivate();
        // Closing the database behind the window's back shows whether activation connects again.
        CloseDatabase();
        form.FormActivate();
        // A second activation leaves the connection closed and the status unchanged.
        QVERIFY(!PldDatabaseConnected());
        QCOMPARE(form.StatusText(), QStringLiteral(" Logged on..."));
    }

    void missingDatabaseFailsLogonAndStaysUsable()
    {
        // Makes the log-on fail: a server shop is pointed at a database that does not exist, a
        // file shop loses its file.
        if (m_db->isPostgres()) {
            QSettings(m_home->iniFile(), QSettings::IniFormat)
                .setValue(QStringLiteral("Database/Name"), QStringLiteral("no_such_database"));
        } else {
            QVERIFY(QFile::remove(ProgramDataPath + QStringLiteral("pelidor.gdb")));
        }
        ScriptedDialogs dialogs;
        TPLDMainForm form;
        form.show();
        form.FormActivate();
        QCOMPARE(form.StatusText(), QStringLiteral(" Logon Failure..."));
        QVERIFY(form.StatusIsFailure());
        // Failure shows no dialog and leaves the window open, and the missing file is not created
        // anew.
        QVERIFY(dialogs.shown().isEmpty());
        QVERIFY(form.isVisible());
        QVERIFY(!QFile::exists(ProgramDataPath + QStringLiteral("pelidor.gdb")));
        // The reason is the status line's tool tip: what failed, and where.
        const QString where
            = m_db->isPostgres() ? QStringLiteral("no_such_database") : ProgramDataPath + QStringLiteral("pelidor.gdb");
        QVERIFY2(form.StatusReason().contains(where), qPrintable(form.StatusReason()));
        // Refreshing the status keeps the reason in the tool tip.
        form.RefreshLogonStatus();
        QVERIFY2(form.StatusReason().contains(where), qPrintable(form.StatusReason()));
    }

    // A database file cut to nothing is no new shop: the log-on fails with the reason, and
    // the file is neither opened for writing nor given tables.
    void anEmptyDatabaseFileFailsLogonAndIsLeftAlone()
    {
        if (m_db->isPostgres())
            QSKIP("a server shop has no database file");
        const QString file = ProgramDataPath + QStringLiteral("pelidor.gdb");
        // Only the zero-length main file is left, so a side file appearing later would show it was
        // opened for writing.
        for (const QString &side : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + side);
        QVERIFY(QFile::resize(file, 0));
        // The modification time is kept to prove the file was not touched.
        const QDateTime written = QFileInfo(file).lastModified();
        ScriptedDialogs dialogs;
        TPLDMainForm form;
        form.show();
        form.FormActivate();
        QCOMPARE(form.StatusText(), QStringLiteral(" Logon Failure..."));
        QVERIFY(form.StatusIsFailure());
        QVERIFY2(form.StatusReason().contains(file + QStringLiteral(" is empty (0 bytes)")),
            qPrintable(form.StatusReason()));
        QVERIFY(!PldDatabaseConnected());
        QCOMPARE(QFileInfo(file).size(), qint64(0));
        QCOMPARE(QFileInfo(file).lastModified(), written);
        QVERIFY(!QFile::exists(file + QStringLiteral("-wal")));
    }

    void menusHoldEveryCommandInOrder()
    {
        TPLDMainForm form;
        QMenu *file = topMenu(form, QStringLiteral("&File"));
        QVERIFY(file);
        // The File menu's exact order, separators included.
        QCOMPARE(menuCaptions(file),
            (QStringList {"C&ustomer...", "-", "C&ontrol", "-", "&Reports", "-", "&Supplies", "-", "&Vendor...",
                "Co&mmission...", "-", "&Backup...", "Res&tore...", "&Export...", "-", "E&xit"}));
        QCOMPARE(menuCaptions(form.findChild<QMenu *>(QStringLiteral("Control1"))),
            (QStringList {"&Species...", "&Pose...", "&Action...", "Ma&terial...", "M&easure...", "-",
                "Species Template...", "Pose Template...", "Action Template", "Material Template", "Measure Template",
                "-", "&Graphic...", "Te&xt...", "&Business...", "Tax Category...", "-",
                "User Defined Customer fields...", "User Defined Project fields...", "User Defined Vendor fields...",
                "User Defined Commission fields..."}));
        // Reports has 22 entries, one per report screen, as the report test below relies on.
        QCOMPARE(form.findChild<QMenu *>(QStringLiteral("Reports1"))->actions().size(), 22);
        QCOMPARE(menuCaptions(form.findChild<QMenu *>(QStringLiteral("Supplies1"))),
            (QStringList {"&On Hand...", "&Acquire..."}));
        QCOMPARE(
            menuCaptions(topMenu(form, QStringLiteral("&Help"))), (QStringList {"&Help Topics", "-", "&About PLD"}));
        QCOMPARE(menuCaptions(form.PopupMenu1()), (QStringList {"Note Pad...", "Calendar..."}));
        // Every command in the table must have an action on the form.
        for (const MainCommand &command : MainCommands())
            QVERIFY2(form.Action(command.component), qPrintable(command.component));
    }

    void sideBarGroupsMirrorTheMenu()
    {
        TPLDMainForm form;
        form.FormActivate();
        OutlookBar *bar = form.SideBar();
        QVERIFY(bar->isVisibleTo(&form));
        // Activation shows the side bar with the first group open.
        QCOMPARE(bar->openGroupIndex(), 0);
        QStringList groups;
        for (int i = 0; i < bar->groupCount(); ++i)
            groups << bar->groupCaption(i);
        QCOMPARE(groups,
            (QStringList {"Customer...", "Control", "Reports", "Supplies", "Vendor...", "Commission...", "Utility"}));
        // The Control group mirrors the Control menu: five items, then a separator at index 5, 21
        // entries in all with three separators.
        QCOMPARE(bar->groupItems(1).size(), 21);
        QCOMPARE(bar->groupItems(1).at(5), OutlookBar::SeparatorText);
        QCOMPARE(bar->groupItems(2).size(), 22);
        QCOMPARE(bar->groupItems(2).last(), QStringLiteral("Cut Tags"));
        QCOMPARE(bar->groupItems(3), (QStringList {"On Hand", "Acquire"}));
        QCOMPARE(bar->groupItems(6), (QStringList {"Backup", "Restore", "Export"}));
        // Clicking a group header opens that group.
        bar->clickGroup(2);
        QCOMPARE(bar->openGroupIndex(), 2);
    }

    void commandsWithoutTheirScreenAreDisabled()
    {
        TPLDMainForm form;
        // A command is enabled exactly when a screen factory is registered for its component.
        for (const MainCommand &command : MainCommands())
            QCOMPARE(form.Action(command.component)->isEnabled(), bool(ScreenFactoryFor(command.component)));
    }

    // Every Reports entry of the menu and the side bar opens its member of the report
    // screen family.
    void everyReportEntryOpensItsScreen()
    {
        // Writes working settings so activation connects; the report screens are built against
        // that connection.
        m_db->writeSettings(*m_home);
        TPLDMainForm form;
        form.FormActivate();
        QVERIFY(PldDatabaseConnected());
        const QList<QAction *> entries = form.findChild<QMenu *>(QStringLiteral("Reports1"))->actions();
        QCOMPARE(entries.size(), 22);
        const OutlookBar *bar = form.SideBar();
        TDataModule_PLD module;
        // Menu entry i, side-bar item i and report member i must line up by index.
        for (int i = 0; i < entries.size(); ++i) {
            QVERIFY2(entries.at(i)->isEnabled(), qPrintable(entries.at(i)->text()));
            QVERIFY(bar->isItemEnabled(2, i));
            const TReportSelectionDescription &member = ReportSelectionMembers().at(i);
            const ScreenFactory factory = ScreenFactoryFor(member.command);
            QVERIFY2(factory, qPrintable(member.command));
            QCOMPARE(form.Action(member.command), entries.at(i));
            // Owned here so each screen is destroyed before the next one is built.
            std::unique_ptr<QDialog> screen(factory(nullptr));
            // The screen's object name is the member's screen name without its first character.
            QCOMPARE(screen->objectName(), member.screen.name.mid(1));
            // The factory records the new screen in the global the member names.
            QCOMPARE(*member.global, screen.get());
        }
    }

    void commandPatternTracesClearsAndSaves_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("trace hidden") << false;
        QTest::newRow("trace shown") << true;
    }
    void commandPatternTracesClearsAndSaves()
    {
        QFETCH(bool, shown);
        startDebug(shown);
        // Written before the command so the test can see whether the command clears it.
        AddLine(QStringLiteral("left over"));
        bool destroyed = false;
        // Dereferenced at once, so the command must be in the table.
        const MainCommand command = *FindMainCommand(QStringLiteral("Customer1"));
        RunScreenCommand(
            command, [&](QWidget *) { return new QuickScreen(&destroyed); }, nullptr);
        QVERIFY(destroyed);
        const QString file = ProgramTempPath + QStringLiteral("PLD_Customer.TXT");
        // The trace is saved to a file named after the command only while the trace window is
        // shown.
        QCOMPARE(QFile::exists(file), shown);
        if (!shown)
            return;
        // The entry line goes with the cleared lines; the left-over line too.
        QCOMPARE(
            m_debug->qivDebugBox1()->Lines(), (QStringList {"screen shown", "END    TPLDMainForm.Customer1Click"}));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file holds the same lines as the trace box, one per line.
        QCOMPARE(QString::fromUtf8(saved.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            m_debug->qivDebugBox1()->Lines());
    }

    void userFieldCommandsKeepTheTrace()
    {
        startDebug(true);
        AddLine(QStringLiteral("kept"));
        bool destroyed = false;
        RunScreenCommand(
            *FindMainCommand(QStringLiteral("UserDefinedCustomerfields1")),
            [&](QWidget *) { return new QuickScreen(&destroyed); }, nullptr);
        // User-defined-field commands leave earlier trace lines in place instead of clearing them.
        QCOMPARE(m_debug->qivDebugBox1()->Lines().first(), QStringLiteral("kept"));
    }

    void failingScreenIsStillDestroyed()
    {
        startDebug(true);
        bool destroyed = false;
        const MainCommand command = *FindMainCommand(QStringLiteral("Business1"));
        // The screen's exception passes through RunScreenCommand to the caller.
        QVERIFY_THROWS_EXCEPTION(EPelidor,
            RunScreenCommand(
                command, [&](QWidget *) { return new QuickScreen(&destroyed, true); }, nullptr));
        // The screen is deleted even though exec threw.
        QVERIFY(destroyed);
        // The failed command stays named for the error handler.
        QCOMPARE(m_debug->CurrentTraceName(), QStringLiteral("TPLDMainForm.Business1Click"));
    }

    void templateCommandsSetTheMode()
    {
        bool destroyed = false;
        RunScreenCommand(
            *FindMainCommand(QStringLiteral("PoseTemplate1")), [&](QWidget *) { return new QuickScreen(&destroyed); },
            nullptr);
        // A template command sets its screen's template mode to 1; the plain Pose command sets it
        // back to 0.
        QCOMPARE(TemplateMode(TTemplateScreen::Pose), 1);
        RunScreenCommand(
            *FindMainCommand(QStringLiteral("Pose1")), [&](QWidget *) { return new QuickScreen(&destroyed); }, nullptr);
        QCOMPARE(TemplateMode(TTemplateScreen::Pose), 0);
    }

    void clearButtonFollowsTheTraceWindow()
    {
        TPLDMainForm form;
        // init's trace module is hidden, so the clear button starts hidden and appears once the
        // trace box is made visible.
        QVERIFY(!form.ClearDebugAction()->isVisible());
        m_debug->qivDebugBox1()->SetVisible(true);
        QVERIFY(form.ClearDebugAction()->isVisible());
    }

    void windowGeometryIsKept()
    {
        {
            TPLDMainForm form;
            form.show();
            form.setGeometry(40, 50, 700, 520);
            form.close();
        }
        TPLDMainForm again;
        // Only the size is restored and checked; the saved position is not compared.
        QCOMPARE(again.size(), QSize(700, 520));
        QSettings ini(m_home->iniFile(), QSettings::IniFormat);
        // The size is saved under the form's class name in the ini file.
        QCOMPARE(ini.value(QStringLiteral("TPLDMainForm/Width")).toInt(), 700);
        QCOMPARE(ini.value(QStringLiteral("TPLDMainForm/Height")).toInt(), 520);
        QVERIFY(again.HasBackground());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
