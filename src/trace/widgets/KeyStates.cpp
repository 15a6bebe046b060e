#include "trace/widgets/KeyStates.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QWindow>

namespace {

bool insertToggle = false;

// Any keyboard LED of that kind lit counts as on.
bool LedLit(const QString &function)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + function}, QDir::Dirs);
    for (const QString &name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

// Key presses reach a top-level QWindow exactly once before being passed to widgets, so
// counting them there flips the toggle once per press.
class InsertKeyWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && qobject_cast<QWindow *>(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Insert && !key->isAutoRepeat())
                FlipInsertToggle();
        }
        return false;
    }
};

} // namespace

TqivKeyStates PlatformKeyStates()
{
    return {LedLit(QStringLiteral("numlock")), LedLit(QStringLiteral("capslock")), insertToggle};
}

bool InsertToggleOn()
{
    return insertToggle;
}

void FlipInsertToggle()
{
    insertToggle = !insertToggle;
}

void WatchInsertKey()
{
    static InsertKeyWatcher *watcher = nullptr;
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new InsertKeyWatcher(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}
