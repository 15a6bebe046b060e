/*
 * Checks how the program's shell handles events when it runs under its own application object. An
 * exception thrown inside an event handler must end as exactly one Error box. The splash window
 * must close on a click, and also close on its own about four seconds after the main window is
 * created. F1 on the main window must open help at that window's page. ScriptedDialogs collects
 * the text and kind of each box shown, and the main-window tests point ProgramPath at a temporary
 * folder.
 */
#include "ScriptedDialogs.h"

#include "app/PelidorApplication.h"
#include "screens/HandleExcepts.h"
#include "app/MainWindow.h"
#include "app/SplashDlg.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

namespace {

// An object whose event handler fails, as a screen's button handler might.
class FailingHandler : public QObject
{
protected:
    bool event(QEvent *e) override
    {
        // Only QEvent::User throws. Every other event, including the ones Qt sends while the
        // object is created and destroyed, goes on to QObject::event.
        if (e->type() == QEvent::User)
            throw EPelidor(QStringLiteral("Tax Category cannot be blank"));
        return QObject::event(e);
    }
};

} // namespace

// Runs under the program's own application object, so failures in event handlers take
// the same road as in the program.
class ShellEventsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void failingEventHandlerEndsInOneErrorBox()
    {
        ScriptedDialogs dialogs;
        FailingHandler handler;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        // Delivering the posted event here makes the throw happen inside the application's own
        // event dispatch, which is the road the test expects to end in one box.
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Tax Category cannot be blank")});
        QCOMPARE(dialogs.shown().first().kind, DialogService::Kind::Error);
    }

    void splashClosesOnClick()
    {
        ShowSplash();
        QVERIFY(SplashDlg);
        QTest::mouseClick(SplashDlg, Qt::LeftButton);
        // SplashDlg goes back to null once the splash has closed, so QTRY_VERIFY polls for it with
        // its default timeout.
        QTRY_VERIFY(SplashDlg == nullptr);
    }

    void splashClosesFourSecondsAfterTheMainWindowIsCreated()
    {
        QTemporaryDir home;
        ProgramPath = home.path() + QLatin1Char('/');
        ShowSplash();
        QElapsedTimer clock;
        clock.start();
        TPLDMainForm form;
        QTRY_VERIFY_WITH_TIMEOUT(SplashDlg == nullptr, 8000);
        // The 8000 ms limit leaves slack above four seconds. The 3900 ms lower bound catches an
        // early close while allowing 100 ms for timer granularity.
        QVERIFY(clock.elapsed() >= 3900);
    }

    void helpOpensThePageOfTheMainWindow()
    {
        QTemporaryDir home;
        ProgramPath = home.path() + QLatin1Char('/');
        TPLDMainForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_F1);
        auto *browser = qApp->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
        // The help browser may belong to the application or to any top-level window, so the search
        // tries qApp first and then each top-level widget.
        if (!browser)
            for (QWidget *w : QApplication::topLevelWidgets())
                if ((browser = w->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"))))
                    break;
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("The status bar")));
    }
};

int main(int argc, char **argv)
{
    PelidorApplication app(argc, argv);
    ShellEventsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell_events.moc"
