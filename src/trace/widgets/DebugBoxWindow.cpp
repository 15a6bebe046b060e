/*
 * Builds the window that mirrors a TqivDebugBox. The constructor copies the box's current caption
 * and lines, then connects each box signal to a slot, so every later change arrives only through
 * those signals. Size and corner are taken from the box on each geometry signal and again before
 * each show, and closing the window feeds back into the box as hiding.
 */
#include "trace/widgets/DebugBoxWindow.h"

#include "trace/DebugModule.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// With CustomizeWindowHint set, only the listed title-bar parts appear: the title, the system menu
// and the close button.
constexpr Qt::WindowFlags TraceWindowFlags = Qt::Tool | Qt::WindowStaysOnTopHint
    | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowCloseButtonHint;

QFont SmallListFont(QFont font)
{
    font.setFamilies({QStringLiteral("Small Fonts")});
    font.setPointSize(7);
    return font;
}

} // namespace

DebugBoxWindow::DebugBoxWindow(TqivDebugBox *box)
    : QWidget(nullptr, TraceWindowFlags), m_box(box), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("DebugBoxWindow"));
    m_list->setSortingEnabled(false);
    m_list->setFont(SmallListFont(m_list->font()));
    m_list->setUniformItemSizes(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    setWindowTitle(box->Caption());
    m_list->addItems(box->Lines());
    connect(box, &TqivDebugBox::lineAdded, this, &DebugBoxWindow::AppendLine);
    connect(box, &TqivDebugBox::linesCleared, m_list, &QListWidget::clear);
    connect(box, &TqivDebugBox::captionChanged, this, &QWidget::setWindowTitle);
    connect(box, &TqivDebugBox::geometryChanged, this, &DebugBoxWindow::ApplyGeometry);
    connect(box, &TqivDebugBox::visibilityChanged, this, &DebugBoxWindow::FollowVisibility);
    // The window has no parent, so it is deleted here once the box goes; m_box is a QPointer and
    // reads null until then, which ApplyGeometry and closeEvent check.
    connect(box, &QObject::destroyed, this, &QObject::deleteLater);
    ApplyGeometry();
    // A box that was already visible before its window existed sends no new visibilityChanged, so
    // the window shows itself here.
    if (box->Visible())
        FollowVisibility(true);
}

QPoint DebugBoxWindow::CornerPosition() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area is empty at the origin, so the corner is worked out for a
    // 0 by 0 screen.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return area.topLeft()
        + TqivDebugBox::CornerOrigin(m_box->Position(), area.width(), area.height(),
                                     m_box->Width(), m_box->Height());
}

void DebugBoxWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by its caption button means the same as hiding the trace, so
    // lines and trace files stop together with what the user sees.
    if (m_box)
        m_box->SetVisible(false);
    event->accept();
}

void DebugBoxWindow::ApplyGeometry()
{
    if (!m_box)
        return;
    resize(m_box->Width(), m_box->Height());
    move(CornerPosition());
}

void DebugBoxWindow::FollowVisibility(bool visible)
{
    if (!visible) {
        hide();
        return;
    }
    ApplyGeometry();
    show();
}

void DebugBoxWindow::AppendLine(const QString &line)
{
    m_list->addItem(line);
    // Selecting the last row and scrolling keeps the newest line in view.
    m_list->setCurrentRow(m_list->count() - 1);
    m_list->scrollToBottom();
}

DebugBoxWindow *AttachDebugBoxWindow()
{
    if (!DataModule_Debug)
        return nullptr;
    return new DebugBoxWindow(DataModule_Debug->qivDebugBox1());
}
