/*
 * Shows a fixed-size, frameless, always-on-top splash picture centred on the primary screen and
 * keeps it in the global SplashDlg pointer, so CloseSplash can close it from anywhere. A click
 * closes it, on the window through mousePressEvent and on the picture through the event filter.
 * WA_DeleteOnClose then deletes it, and deleting it resets the pointer.
 */
#include "app/SplashDlg.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

TSplashDlg::TSplashDlg() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashDlg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(218, 293);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(4);
    panel->setStyleSheet(QStringLiteral("QFrame { background: black; }"));
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    auto *picture = new QLabel(panel);
    picture->setPixmap(QPixmap(QStringLiteral(":/app/images/splash.png")));
    picture->setScaledContents(true);
    // The picture fills nearly the whole window and would take the clicks, so its presses are
    // filtered here.
    picture->installEventFilter(this);
    panelLayout->addWidget(picture);
    layout->addWidget(panel);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TSplashDlg::mousePressEvent(QMouseEvent *)
{
    close();
}

bool TSplashDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShowSplash()
{
    SplashDlg = new TSplashDlg;
    QObject::connect(SplashDlg, &QObject::destroyed, [] { SplashDlg = nullptr; });
    SplashDlg->show();
    // The repaint and processEvents draw the picture at once rather than at the next pass of the
    // event loop.
    SplashDlg->repaint();
    QApplication::processEvents();
}

void CloseSplash()
{
    if (SplashDlg)
        SplashDlg->close();
}
