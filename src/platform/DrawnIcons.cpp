/*
 * Caches drawn icons by key in a hash held by a QObject parented to the application, so the
 * pixmaps are freed along with it. Before an application exists, or once it is gone, each call
 * simply runs draw and keeps nothing.
 */
#include "platform/DrawnIcons.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace {

// Owned by the application, so the pixmaps go before the application does.
class DrawnIconStore : public QObject
{
public:
    using QObject::QObject;
    QHash<QString, QIcon> icons;
};

DrawnIconStore *Store()
{
    static QPointer<DrawnIconStore> store;
    if (!store && QCoreApplication::instance())
        store = new DrawnIconStore(QCoreApplication::instance());
    return store;
}

} // namespace

QIcon DrawnIcon(const QString &key, const std::function<QIcon()> &draw)
{
    DrawnIconStore *store = Store();
    if (!store)
        return draw();
    const auto found = store->icons.constFind(key);
    if (found != store->icons.constEnd())
        return *found;
    return *store->icons.insert(key, draw());
}
