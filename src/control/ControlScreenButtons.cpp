#include "control/ControlScreenButtons.h"

#include "app/HelpWindow.h"
#include "trace/DebugBox.h"
#include "trace/DebugModule.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

bool TraceWindowVisible()
{
    return DataModule_Debug && DataModule_Debug->qivDebugBox1()->Visible();
}

QPushButton *AddButton(QHBoxLayout *row, QDialog *screen, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, screen);
    button->setObjectName(QString::fromLatin1(name));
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
    b.layout->addStretch();
    b.BitBtn_OK = AddButton(b.layout, screen, "BitBtn_OK", QStringLiteral("OK"));
    b.BitBtn_Close = AddButton(b.layout, screen, "BitBtn_Close", QStringLiteral("Close"));
    b.BitBtn_Help = AddButton(b.layout, screen, "BitBtn_Help", QStringLiteral("Help"));
    QObject::connect(b.BitBtn_Close, &QPushButton::clicked, screen, &QDialog::reject);
    QObject::connect(b.BitBtn_Help, &QPushButton::clicked, screen, [screen, helpPage] { ShowHelp(helpPage, screen); });
    QObject::connect(b.Button_ClearDebug, &QPushButton::clicked, screen, [] {
        if (DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
    });
    ShowClearDebugButton(b);
    return b;
}

void ShowClearDebugButton(const TControlScreenButtons &buttons)
{
    buttons.Button_ClearDebug->setVisible(TraceWindowVisible());
}
