#pragma once

#include <QString>

class QDialog;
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
