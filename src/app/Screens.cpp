#include "app/Screens.h"

#include <QHash>

namespace {

// One line per screen: the command's component name and how to create its screen.
QHash<QString, ScreenFactory> buildFactories()
{
    QHash<QString, ScreenFactory> factories;
    return factories;
}

} // namespace

ScreenFactory ScreenFactoryFor(const QString &component)
{
    static const QHash<QString, ScreenFactory> factories = buildFactories();
    return factories.value(component);
}
