// A developer's window showing every data-aware control on a demo database, for looking
// at them and trying them by hand. --screenshot FILE saves a picture of the window and
// ends.
#include "DemoDatabase.h"
#include "GalleryWindow.h"

#include "data/Connection.h"
#include "data/Dialogs.h"
#include "platform/WidgetDialogs.h"
#include "trace/Exceptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

// Builds the demo database in a temporary folder, shows the gallery on it, and optionally saves a
// screenshot and quits.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelidor Gallery"));
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window to FILE and end."),
        QStringLiteral("FILE")});
    options.process(app);

    WidgetDialogs dialogs;
    // The dialogs object lives until main returns and is registered before any code that might
    // raise a dialog.
    SetDialogs(&dialogs);
    QTemporaryDir folder;
    // Stays 1 when creating the database or the window throws.
    int result = 1;
    try {
        CreateDemoDatabase(folder.filePath(QStringLiteral("gallery.gdb")));
        GalleryWindow window;
        window.resize(1240, 760);
        window.OpenDataSets();
        window.show();
        const QString screenshot = options.value(QStringLiteral("screenshot"));
        if (!screenshot.isEmpty()) {
            // The 800 ms delay gives the window time to lay out and paint first. The timer is tied
            // to the window, so it is dropped if the window goes away.
            QTimer::singleShot(800, &window, [&window, screenshot] {
                if (!window.grab().save(screenshot))
                    std::cerr << "cannot save " << qPrintable(screenshot) << '\n';
                QApplication::quit();
            });
        }
        result = QApplication::exec();
    } catch (const std::exception &error) {
        std::cerr << qPrintable(exceptionMessage(error)) << '\n';
    }
    // Runs on success and on error, before the temporary folder and its database file are removed
    // as the folder goes out of scope.
    CloseDatabase();
    return result;
}
