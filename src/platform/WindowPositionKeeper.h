#pragma once

#include <QString>
#include <QVariant>

class QWidget;

// Keeps a window's height, width, left and top (and any extra values it asks for) in
// Pelidor.INI under a group named after the window.
namespace WindowPositionKeeper {
void Restore(QWidget *window, const QString &name);
void Save(const QWidget *window, const QString &name);
QVariant Value(const QString &name, const QString &key, const QVariant &fallback = {});
void SetValue(const QString &name, const QString &key, const QVariant &value);
}
