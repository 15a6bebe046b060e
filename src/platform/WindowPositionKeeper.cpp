/*
 * Reads and writes window geometry and per-window values in the Pelidor INI file through
 * QSettings, one group per window name. Each call opens the file afresh, so nothing is held
 * between calls. Restore applies what Save wrote: the size whenever it is usable, the position
 * only when it still lies on a screen.
 */
#include "platform/WindowPositionKeeper.h"

#include "trace/ProgramValues.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace WindowPositionKeeper {

void Restore(QWidget *window, const QString &name)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    ini.beginGroup(name);
    // A window that was never saved keeps its default size and place.
    if (!ini.contains(QStringLiteral("Width")))
        return;
    const QRect stored(ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
                       ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt());
    // Zero or negative sizes from a damaged entry make the whole entry be ignored.
    if (stored.width() <= 0 || stored.height() <= 0)
        return;
    window->resize(stored.size());
    // A position kept from a larger or vanished screen would put the window out of reach.
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Only the top-left corner is tested, so a window that starts near a screen's edge may
        // still run past it.
        if (screen->availableGeometry().contains(stored.topLeft())) {
            window->move(stored.topLeft());
            return;
        }
    }
}

void Save(const QWidget *window, const QString &name)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    ini.beginGroup(name);
    // geometry() gives the size without the window frame, matching resize in Restore, while x()
    // and y() give the frame's position, matching move.
    const QRect frame = window->geometry();
    ini.setValue(QStringLiteral("Height"), frame.height());
    ini.setValue(QStringLiteral("Width"), frame.width());
    ini.setValue(QStringLiteral("Left"), window->x());
    ini.setValue(QStringLiteral("Top"), window->y());
}

QVariant Value(const QString &name, const QString &key, const QVariant &fallback)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    // A key of the form name/key lands in the same group that Save and Restore use, so extra
    // values sit beside the geometry.
    return ini.value(name + QLatin1Char('/') + key, fallback);
}

void SetValue(const QString &name, const QString &key, const QVariant &value)
{
    QSettings ini(PelidorIniFile(), QSettings::IniFormat);
    ini.setValue(name + QLatin1Char('/') + key, value);
}

} // namespace WindowPositionKeeper
