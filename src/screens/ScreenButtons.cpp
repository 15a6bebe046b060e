/*
 * Builds a screen's shared button row. The buttons are created as children of the screen and
 * placed in a new horizontal layout, which the caller adds to a page. TScreenButtons keeps a
 * pointer to each button so a screen can look up its extras by object name. The clear-debug button
 * empties the debug box, and its visibility is set from the trace window each time
 * ShowClearDebugButton runs.
 */
#include "screens/ScreenButtons.h"

#include "trace/DebugBox.h"
#include "trace/DebugModule.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

QPushButton *AddButton(QHBoxLayout *row, QWidget *screen, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, screen);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // With auto-default off, a focused button does not take Enter; only OK can be the default, and
    // only when okIsDefault is set.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

void AddExtras(TScreenButtons &b, QWidget *screen, const QList<TExtraButton> &extras)
{
    for (const TExtraButton &extra : extras)
        b.extras << AddButton(b.layout, screen, extra.name, extra.caption, extra.hint);
}

} // namespace

QPushButton *TScreenButtons::Extra(const char *name) const
{
    // Returns the first extra with that name, or null when none matches, so with duplicate names
    // the later button cannot be found.
    for (QPushButton *button : extras)
        if (button->objectName() == QLatin1String(name))
            return button;
    return nullptr;
}

TScreenButtons BuildScreenButtons(QWidget *screen, const TButtonRowOptions &options)
{
    TScreenButtons b;
    b.layout = new QHBoxLayout;
    b.BitBtn_ClearDebugWindow = AddButton(b.layout, screen, "BitBtn_ClearDebugWindow",
        QStringLiteral("Clear Debug Window"), QStringLiteral("Clear Debug Window"));
    // The stretch pushes the extras, OK, Close and Help to the right edge, leaving the clear-debug
    // button alone at the left.
    b.layout->addStretch();
    AddExtras(b, screen, options.beforeOk);
    b.BitBtn_Ok = AddButton(
        b.layout, screen, "BitBtn_Ok", QStringLiteral("&OK"), QStringLiteral("Accept information and close screen"));
    b.BitBtn_Ok->setDefault(options.okIsDefault);
    AddExtras(b, screen, options.afterOk);
    b.CloseBtn = AddButton(b.layout, screen, "CloseBtn", QStringLiteral("Close"), QStringLiteral("Close this screen"));
    b.HelpBtn = AddButton(b.layout, screen, "HelpBtn", QStringLiteral("Help"), QStringLiteral("Help for this screen"));
    // When DataModule_Debug is null, the click does nothing.
    QObject::connect(b.BitBtn_ClearDebugWindow, &QPushButton::clicked, screen, [] {
        if (DataModule_Debug)
            DataModule_Debug->qivDebugBox1()->ClearLines();
    });
    ShowClearDebugButton(b);
    return b;
}

void ShowClearDebugButton(const TScreenButtons &buttons)
{
    buttons.BitBtn_ClearDebugWindow->setVisible(TraceWindowShown());
}
