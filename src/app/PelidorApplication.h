#pragma once

#include <QApplication>

// Catches whatever an event handler lets escape and hands it to HandleExcepts.
class PelidorApplication : public QApplication
{
public:
    PelidorApplication(int &argc, char **argv) : QApplication(argc, argv) { }
    bool notify(QObject *receiver, QEvent *event) override;
};
