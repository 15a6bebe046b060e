/*
 * Builds a brand-new program home in a temporary folder with only the schema and the starter
 * catalogue, shows the main window on it and runs the first-start guide. A zero-delay timer is
 * queued before the guide starts, so it fires while the guide is processing events. It captures
 * the main window and the Business screen from the desktop as one picture, then cancels and
 * rejects that screen so the guide can return. A picture that was not saved ends the run with an
 * exception once the guide is done.
 */
#include "FirstStartShot.h"

#include "app/FirstStart.h"
#include "app/MainWindow.h"
#include "control/ControlBusiness.h"
#include "data/Connection.h"
#include "data/DataFolder.h"
#include "data/DataModule.h"
#include "data/Schema.h"
#include "data/StarterCatalogue.h"
#include "platform/DBNavigator.h"
#include "trace/DebugModule.h"
#include "trace/Exceptions.h"
#include "trace/ProgramValues.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

namespace {

// Waits by processing events rather than sleeping, so paints, timers and the window's logon keep
// running. Each processEvents call is capped at 20 ms, so the clock is checked often.
void wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A home as the program's first start leaves it: the schema and the starter catalogue.
void makeNewShop(const QTemporaryDir &home)
{
    ProgramPath = home.path() + QLatin1Char('/');
    SetDataFolder(ProgramPath + QStringLiteral("DATA/"));
    ProgramTempPath = ProgramPath + QStringLiteral("tmp/");
    QDir().mkpath(ProgramDataPath);
    QDir().mkpath(ProgramTempPath);
    // The handle lives in its own scope so that no QSqlDatabase copy of the connection is alive
    // when CloseDatabase is given its name.
    const QString connection = QStringLiteral("first_start_shot");
    {
        const QSqlDatabase db = OpenNewSqliteDatabase(ProgramDataPath + QStringLiteral("pelidor.gdb"), connection);
        CreateSchema(db);
        LoadStarterCatalogue(db);
    }
    CloseDatabase(connection);
}

} // namespace

void FirstStartShot(const QString &file)
{
    QTemporaryDir home;
    makeNewShop(home);
    TDataModule_Debug debug(QStringList {QStringLiteral("pelidor")});
    DataModule_Debug = &debug;
    TDataModule_PLD module;
    TPLDMainForm form;
    form.resize(800, 600);
    form.move(0, 0);
    form.show();
    wait(1500); // the window logs on when it is first shown
    bool saved = false;
    // The lambda captures locals by reference. They outlive it, because this function only returns
    // after GuideFirstStart does.
    QTimer::singleShot(0, &form, [&form, &file, &saved] {
        TForm_ControlBusiness *screen = Form_ControlBusiness;
        if (!screen)
            return;
        wait(1000);
        // Frame geometries include window decorations. For example, the form at 0,0 sized 800x600
        // and the Business screen at 600,100 sized 400x300 unite to 0,0 sized 1000x600.
        const QRect area = form.frameGeometry().united(screen->frameGeometry());
        saved = QGuiApplication::primaryScreen()
                    ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                    .save(file);
        screen->DBNavigator1->BtnClick(nbCancel); // nothing typed: close without asking
        screen->reject();
    });
    GuideFirstStart(&form);
    DataModule_Debug = nullptr;
    // saved is false both when the write failed and when Form_ControlBusiness was still null as
    // the timer fired.
    if (!saved)
        throw EPelidor(QStringLiteral("cannot write ") + file);
    std::cout << qPrintable(file) << '\n';
}
