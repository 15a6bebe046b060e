/*
 * Keeps at most one help window: it is built on first use and held in a guarded pointer that turns
 * null once the window deletes itself on close. ShowHelp points the window's browser at a page
 * compiled into the resources and falls back to the index page when that page loads no text.
 * CloseHelpWindow closes the window when one exists.
 */
#include "screens/HelpWindow.h"

#include <QDialog>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPointer<QDialog> helpWindow;

QDialog *createHelpWindow(QWidget *parent)
{
    auto *window = new QDialog(parent, Qt::Window);
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setWindowTitle(QStringLiteral("Pelidor Help"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(640, 520);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpBrowser"));
    browser->setSearchPaths({QStringLiteral(":/help")});
    layout->addWidget(browser);
    return window;
}

} // namespace

void ShowHelp(const QString &page, QWidget *parent)
{
    // The parent counts only when the window is created; later calls reuse the existing window
    // whatever parent they pass.
    if (!helpWindow)
        helpWindow = createHelpWindow(parent);
    auto *browser = helpWindow->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    // "reports#income": the section of a page that several screens share.
    QUrl url(QStringLiteral("qrc:/help/") + page.section(QLatin1Char('#'), 0, 0) + QStringLiteral(".html"));
    if (page.contains(QLatin1Char('#')))
        url.setFragment(page.section(QLatin1Char('#'), 1));
    browser->setSource(url);
    // A page name with no matching resource leaves the browser with no text, so the index is shown
    // instead of an empty window.
    if (browser->toPlainText().isEmpty())
        browser->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    helpWindow->show();
    helpWindow->raise();
}

void CloseHelpWindow()
{
    if (helpWindow)
        helpWindow->close();
}
