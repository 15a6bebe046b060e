#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Creates the screen a main-window command opens. Returns an empty function for a
// screen that is not part of the program yet; its command then stays disabled.
using ScreenFactory = std::function<QDialog *(QWidget *parent)>;
ScreenFactory ScreenFactoryFor(const QString &component);

// Gives the Customer screen the screens its buttons open.
void InstallChildScreens();
