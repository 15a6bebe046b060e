#pragma once

#include <QString>

class DBNavigator;
class QBoxLayout;
class QDialog;
class QWidget;
class TDataSource;
class TqivStatus;
class QHBoxLayout;
class QPushButton;

// The button row every control-table screen shares: OK (post, then close), Close, Help
// and "Clear Debug Window", the last shown only while the trace window is visible.
struct TControlScreenButtons
{
    QPushButton *BitBtn_OK = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *Button_ClearDebug = nullptr;
    QHBoxLayout *layout = nullptr;
};

// Builds the row on screen; Help opens helpPage, Close rejects, OK runs onOk.
TControlScreenButtons BuildControlScreenButtons(QDialog *screen, const QString &helpPage);
// Shows "Clear Debug Window" exactly while the trace window is visible.
void ShowClearDebugButton(const TControlScreenButtons &buttons);

// The navigator row at the top of a screen, on the screen's data source.
DBNavigator *AddNavigatorRow(QBoxLayout *page, QWidget *screen, TDataSource *source);
// The status bar at the bottom of a screen (no memory gauge on screens).
TqivStatus *AddScreenStatusBar(QBoxLayout *page, QWidget *screen);
