#pragma once

#include <QList>
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button a screen adds to the common row.
struct TExtraButton
{
    const char *name; // object name, e.g. "BitBtn_Project"
    QString caption;
    QString hint;
};

// Where the extra buttons go: before or after OK, and whether OK is the default button.
struct TButtonRowOptions
{
    QList<TExtraButton> beforeOk {};
    QList<TExtraButton> afterOk {};
    bool okIsDefault = false;
};

// The button row every screen shares: "Clear Debug Window" (shown only while the trace
// window is visible) at the left, then the extra buttons around OK, Close and Help.
struct TScreenButtons
{
    QPushButton *BitBtn_Ok = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    QList<QPushButton *> extras; // in the order given
    QHBoxLayout *layout = nullptr;

    QPushButton *Extra(const char *name) const;
};

// Builds the row's buttons on screen; the caller connects OK, Close and Help.
TScreenButtons BuildScreenButtons(QWidget *screen, const TButtonRowOptions &options);
// Shows "Clear Debug Window" exactly while the trace window is visible.
void ShowClearDebugButton(const TScreenButtons &buttons);
