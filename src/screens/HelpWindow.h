#pragma once

#include <QString>

class QWidget;

// Opens the program's own help pages at the page of a screen's help context.
void ShowHelp(const QString &page, QWidget *parent = nullptr);
void CloseHelpWindow();
