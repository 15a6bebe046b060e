#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>

#include <functional>

class QPrinter;
class QTextDocument;
class QWidget;

// Printing of rich text: under the print-job name the screen gives, with one-inch
// margins on every side.
void PrepareRichTextPrinter(QPrinter &printer, const QString &jobName);
// Lays the document out on the printer's page (inside its margins) and prints it.
void PrintRichTextOn(const QTextDocument &document, QPrinter &printer);

// Lets the user choose and set up the printer; false when the user cancels. The default
// shows the print dialog; tests put in one that prints to a PDF file instead.
using RichTextPrinterChooser = std::function<bool(QPrinter &printer, QWidget *parent)>;
// Installs a chooser (an empty one restores the print dialog); returns the previous one.
RichTextPrinterChooser SetRichTextPrinterChooser(RichTextPrinterChooser chooser);

// Prepares a printer (with the page set up earlier, when given), lets the user choose,
// prints; false when the user cancelled.
bool PrintRichText(const QTextDocument &document, const QString &jobName, QWidget *parent,
    const std::optional<QPageLayout> &pageSetup = std::nullopt);
