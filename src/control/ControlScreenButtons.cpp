/*
 * Builds the shared pieces of a control-table screen: the button row with its Close, Help and
 * Clear Debug wiring, the navigator row and the status bar, each added to a layout the caller
 * supplies.
 */
#include "control/ControlScreenButtons.h"

#include "app/HelpWindow.h"
#include "trace/DebugModule.h"

#include "data/DataSource.h"
#include "platform/DBNavigator.h"
#include "trace/widgets/TqivStatus.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton *AddButton(QHBoxLayout *row, QDialog *screen, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, screen);
    button->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so a focused button does not become the dialog's default button that Enter
    // presses.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TControlScreenButtons BuildControlScreenButtons(QDialog *screen, const QString &helpPage)
{
    TControlScreenButtons b;
    b.layout = new QHBoxLayout;
    b.Button_ClearDebug = AddButton(b.layout, screen, "Button_ClearDebug", QStringLiteral("Clear Debug Window"));
    // The stretch keeps Clear Debug at the left and pushes OK, Close and Help to the right.
    b.layout->addStretch();
    b.BitBtn_OK = AddButton(b.layout, screen, "BitBtn_OK", QStringLiteral("&OK"));
    b.BitBtn_OK->setToolTip(QStringLiteral("Accept information and close screen"));
    b.BitBtn_Close = AddButton(b.layout, screen, "BitBtn_Close", QStringLiteral("Close"));
    b.BitBtn_Close->setToolTip(QStringLiteral("Close this screen"));
    b.BitBtn_Help = AddButton(b.layout, screen, "BitBtn_Help", QStringLiteral("Help"));
    // Close rejects the dialog; the Help lambda captures the page name by value, so it does not
    // depend on the caller's string.
    QObject::connect(b.BitBtn_Close, &QPushButton::clicked, screen, &QDialog::reject);
    QObject::connect(b.BitBtn_Help, &QPushButton::clicked, screen, [screen, helpPage] { ShowHelp(helpPage, screen); });
    QObject::connect(b.Button_ClearDebug, &QPushButton::clicked, screen, [] {
        // The debug module may not exist, and then the button does nothing.
        if (DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
    });
    // Sets visibility from the trace window's state at build time; ShowClearDebugButton has to be
    // called again when that state changes.
    ShowClearDebugButton(b);
    return b;
}

void ShowClearDebugButton(const TControlScreenButtons &buttons)
{
    buttons.Button_ClearDebug->setVisible(TraceWindowShown());
}

DBNavigator *AddNavigatorRow(QBoxLayout *page, QWidget *screen, TDataSource *source)
{
    auto *navigator = new DBNavigator(screen);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->SetDataSource(source);
    auto *row = new QHBoxLayout;
    row->addWidget(navigator);
    // The stretch keeps the navigator at the left.
    row->addStretch();
    page->addLayout(row);
    return navigator;
}

TqivStatus *AddScreenStatusBar(QBoxLayout *page, QWidget *screen)
{
    auto *status = new TqivStatus(screen);
    status->SetShowResources(false); // screens show no memory gauge
    status->setObjectName(QStringLiteral("qivStatus1"));
    page->addWidget(status);
    return status;
}
