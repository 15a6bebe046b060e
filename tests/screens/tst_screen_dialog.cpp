/*
 * Runs the same checks over every screen listed in Screens(), with one data row per screen and a
 * fresh shop fixture and scripted dialogs for each test. Activation, Close, OK and destruction
 * write BEGIN and END trace lines under the screen's class name. The button row shows the same
 * captions and hints on every screen, and the pop-up menu calls the tools installed with
 * SetScreenTools. Two tests use particular screens: Escape with an unposted insert asks before
 * closing, and nested screens set and restore the current screen and its code.
 */
#include "ScreenTable.h"
#include "ScriptedDialogs.h"
#include "ShopFixture.h"
#include "TestDatabase.h"

#include "data/DataModule.h"
#include "screens/ScreenPopup.h"
#include "trace/DebugBox.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"
#include "trace/ScreenCodes.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace screen_test;

// What the kit's screen base does for every screen: the handlers it takes over are
// traced under the screen's class name, the common button row, the pop-up menu.
class TestScreenDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ShopFixture> m_shop;

    // Reads the current row's screen column, so it works only inside a test fed by addScreens.
    const ScreenEntry &entry() const
    {
        QFETCH(int, screen);
        return Screens().at(screen);
    }
    QStringList trace() const { return m_shop->traceLines(); }
    // BEGIN takes two spaces and END four, so both markers are seven characters wide.
    static QString begin(const QString &name) { return QStringLiteral("BEGIN  ") + name; }
    static QString end(const QString &name) { return QStringLiteral("END    ") + name; }

    // One row per screen, named by the entry's row text and holding its index into Screens().
    static void addScreens()
    {
        QTest::addColumn<int>("screen");
        for (int i = 0; i < Screens().size(); ++i)
            QTest::newRow(Screens().at(i).row) << i;
    }

private Q_SLOTS:
    void init()
    {
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_shop = std::make_unique<ShopFixture>();
    }
    void cleanup()
    {
        // Tools are global, and one test's lambdas capture its locals, so they are removed before
        // the next test.
        SetScreenTools({});
        m_shop.reset();
        m_dialogs.reset();
    }

    void closingIsTracedUnderTheScreensName_data() { addScreens(); }
    void closingIsTracedUnderTheScreensName()
    {
        std::unique_ptr<TScreenDialog> screen(entry().open());
        const QString name = entry().className;
        // objectName is the class name without its first character, e.g. TForm_Customer gives
        // Form_Customer.
        QCOMPARE(screen->objectName(), name.mid(1));
        screen->show();
        QVERIFY(trace().contains(begin(name + QStringLiteral(".FormActivate"))));
        QVERIFY(trace().contains(end(name + QStringLiteral(".FormActivate"))));

        // Drops the activation lines so that the indexes found below come from the click.
        m_shop->clearTrace();
        QTest::mouseClick(screen->Buttons.CloseBtn, Qt::LeftButton);
        QVERIFY(!screen->isVisible());
        const QStringList lines = trace();
        const qsizetype click = lines.indexOf(begin(name + QStringLiteral(".CloseBtnClick")));
        const qsizetype query = lines.indexOf(begin(name + QStringLiteral(".FormCloseQuery")));
        // The close query must begin after the button's handler begins.
        QVERIFY2(click >= 0 && query > click, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(lines.contains(end(name + QStringLiteral(".CloseBtnClick"))));

        // Destroying the screen is what writes the FormDestroy lines.
        screen.reset();
        QVERIFY(trace().contains(begin(name + QStringLiteral(".FormDestroy"))));
        QVERIFY(trace().contains(end(name + QStringLiteral(".FormDestroy"))));
    }

    void okIsTracedAndCloses_data() { addScreens(); }
    void okIsTracedAndCloses()
    {
        std::unique_ptr<TScreenDialog> screen(entry().open());
        screen->show();
        QTest::mouseClick(screen->Buttons.BitBtn_Ok, Qt::LeftButton);
        QVERIFY(!screen->isVisible());
        QCOMPARE(screen->result(), int(QDialog::Accepted));
        // Each screen's description names its OK handler, and the traced name is the class name, a
        // dot, then that name.
        const QString handler = entry().className + QLatin1Char('.') + screen->Description().okHandlerName;
        QVERIFY2(trace().contains(begin(handler)), qPrintable(handler));
        QVERIFY(trace().contains(end(handler)));
    }

    // Escape asks like Close, without the button's line.
    void escapeAsksBeforeClosing()
    {
        auto screen = std::make_unique<TForm_ControlTaxCategory>();
        screen->show();
        // An insert left unposted is what makes closing ask first.
        screen->MainDataSet().Insert();
        m_shop->clearTrace();
        // Answering Cancel keeps the screen open, which the visibility check confirms.
        m_dialogs->planAnswer(DialogService::Answer::Cancel);
        QTest::keyClick(screen.get(), Qt::Key_Escape);
        QVERIFY(screen->isVisible());
        QCOMPARE(m_dialogs->lastText(), QStringLiteral("Are you sure you want to close without posting data entry?"));
        QVERIFY(trace().contains(begin(QStringLiteral("TForm_ControlTaxCategory.FormCloseQuery"))));
        QVERIFY(!trace().contains(begin(QStringLiteral("TForm_ControlTaxCategory.CloseBtnClick"))));
    }

    void buttonRowIsTheSameOnEveryScreen_data() { addScreens(); }
    void buttonRowIsTheSameOnEveryScreen()
    {
        std::unique_ptr<TScreenDialog> screen(entry().open());
        const TScreenButtons &buttons = screen->Buttons;
        // A screen with its own OK caption in the table must show that caption and hint; all other
        // screens show the defaults.
        const bool ownOk = !entry().okCaption.isEmpty();
        QCOMPARE(buttons.BitBtn_Ok->text(), ownOk ? entry().okCaption : QStringLiteral("&OK"));
        QCOMPARE(buttons.BitBtn_Ok->toolTip(),
            ownOk ? entry().okHint : QStringLiteral("Accept information and close screen"));
        QCOMPARE(buttons.CloseBtn->text(), QStringLiteral("Close"));
        QCOMPARE(buttons.CloseBtn->toolTip(), QStringLiteral("Close this screen"));
        QCOMPARE(buttons.HelpBtn->toolTip(), QStringLiteral("Help for this screen"));
        QCOMPARE(buttons.BitBtn_ClearDebugWindow->text(), QStringLiteral("Clear Debug Window"));
        screen->show();
        QVERIFY(buttons.BitBtn_ClearDebugWindow->isVisible()); // the trace window is shown here
        AddLine(QStringLiteral("some line"));
        QTest::mouseClick(buttons.BitBtn_ClearDebugWindow, Qt::LeftButton);
        // The clear button empties the trace window, taking the added line with it.
        QVERIFY(!trace().contains(QStringLiteral("some line")));
    }

    void popupMenuOpensTheInstalledTools_data() { addScreens(); }
    void popupMenuOpensTheInstalledTools()
    {
        QStringList opened;
        // Only the two tools named here are installed. Each appends to opened, so the list shows
        // which entries fired and in what order.
        SetScreenTools({.openNotePad = [&] { opened << QStringLiteral("notes"); },
            .openCalendar = [&] { opened << QStringLiteral("calendar"); }});
        std::unique_ptr<TScreenDialog> screen(entry().open());
        const auto *menu = screen->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
        QVERIFY(menu);
        // The tools' entries; a screen may add its own after them (the project's catalogue).
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String("NotePad1") || action->objectName() == QLatin1String("Calendar1"))
                action->trigger();
        // The note pad does not offer itself.
        const bool notePad = screen->Description().notePadInMenu;
        QCOMPARE(notePad, entry().className != QLatin1String("TForm_ApplicationNotes"));
        QCOMPARE(opened,
            notePad ? QStringList({QStringLiteral("notes"), QStringLiteral("calendar")})
                    : QStringList({QStringLiteral("calendar")}));
    }

    // A screen opened over another one is the current screen until it closes.
    void screensStackWithTheirCodes()
    {
        // Constructing a screen makes it current and sets its code. The inner screen takes over
        // until its destructor runs, then the outer screen's pointer and code come back, and with
        // none left both are empty.
        auto customer = std::make_unique<TForm_Customer>();
        QCOMPARE(TScreenDialog::Current(), customer.get());
        {
            TForm_ApplicationNotes notes;
            QCOMPARE(CurrentScreenCode, int(ScreenCode_ApplicationNotes));
            QCOMPARE(TScreenDialog::Current(), &notes);
        }
        QCOMPARE(CurrentScreenCode, int(ScreenCode_Customer));
        QCOMPARE(TScreenDialog::Current(), customer.get());
        customer.reset();
        QCOMPARE(CurrentScreenCode, 0);
        QCOMPARE(TScreenDialog::Current(), nullptr);
    }
};

QTEST_MAIN(TestScreenDialog)
#include "tst_screen_dialog.moc"
