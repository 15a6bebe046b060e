#pragma once

#include "trace/ProgramValues.h"

#include <QList>
#include <QString>

// One command of the main window that opens a screen.
struct MainCommand
{
    QString component;        // menu item name, e.g. "Customer1"
    QString caption;          // menu caption with its accelerator
    QString traceFile;        // trace window saved under this name; empty: not saved
    bool clearsTrace = true;  // the user-field commands leave the trace as it is
    int templateMode = -1;    // 0 or 1 for the species-to-measure screens
    TTemplateScreen templateScreen = TTemplateScreen::Species; // whose flag templateMode sets
    bool refreshesStatus = false; // backup and restore reconnect the database
};


const QList<MainCommand> &MainCommands();
const MainCommand *FindMainCommand(const QString &component);
