/*
 * A dialog that shows one rendered page of a report document at a time and sends the full
 * document, the current page or a typed page list to the printer. The page is scaled by a zoom
 * percentage of the screen's logical DPI and framed by inch rulers in a margin. m_page and m_zoom
 * are the shared state: showPage and setZoom clamp them, and both end in redraw, which renders the
 * page again. m_fitPageWidth ties the zoom to the viewport's width until a manual zoom clears it.
 * Geometry, maximised state and zoom are restored in the constructor and saved whenever the dialog
 * finishes.
 */
#include "reports/Preview.h"

#include "data/Dialogs.h"
#include "platform/WindowPositionKeeper.h"
#include "platform/report/ReportRenderer.h"
#include "reports/PageParse.h"
#include "reports/ReportState.h"
#include "trace/DebugModule.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Key under which the window geometry and the Zoom and Maximized values are kept.
const QString KeeperName = QStringLiteral("Form_Preview");
constexpr double MinimumZoom = 10;
constexpr double MaximumZoom = 400;
constexpr double ZoomStep = 10;
// An 8.5 inch page at 96 dpi gets 0.05 × 8.5 × 96 ≈ 41 pixels of margin on each side.
constexpr double PageMargin = 0.05; // of the page's width, around the page

// One inch ruler in the margin along the page's top edge (or its left edge): a long tick
// and the number at each inch, short ticks at each quarter. The painter's origin is the
// page's top-left corner.
void DrawRuler(QPainter &painter, double inches, double dpi, int band, bool vertical)
{
    // Swaps the coordinates so one loop draws either ruler. For the vertical ruler, along runs
    // down the page.
    auto at = [vertical](
                  double along, double across) { return vertical ? QPointF(across, along) : QPointF(along, across); };
    const double length = inches * dpi;
    // The band sits at negative coordinates, which places it in the margin above or left of the
    // page.
    painter.fillRect(vertical ? QRectF(-band, 0, band, length) : QRectF(0, -band, length, band), QColor(250, 250, 235));
    const int textHeight = painter.fontMetrics().ascent();
    // An 11 inch edge gives quarters 0 to 44, with long ticks every fourth quarter and numbers 1
    // to 11. Zero is skipped. An 8.5 inch edge stops at quarter 34 and numbers 1 to 8.
    for (int quarter = 0; quarter <= int(inches * 4); ++quarter) {
        const double x = quarter * dpi / 4;
        const bool wholeInch = quarter % 4 == 0;
        // Short ticks reach a third of the band in from the page edge.
        painter.drawLine(at(x, wholeInch ? -band : -band / 3.0), at(x, 0));
        if (!wholeInch || quarter == 0)
            continue;
        const QString number = QString::number(quarter / 4);
        painter.drawText(
            vertical ? QPointF(-band + 1, x + textHeight + 1) : QPointF(x + 2, -band + textHeight), number);
    }
}

// The page in its margin, with inch rulers in the margin above and left of it.
QImage PageWithRulers(const QImage &page, const QSizeF &paper, double dpi, int margin)
{
    // Transparent outside the page, so the margin shows whatever is behind the label except where
    // the rulers paint.
    QImage canvas(page.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(margin, margin, page);
    QFont font = painter.font();
    // Font and band grow with the margin, and so with the zoom. A 41 pixel margin gives a 10 pixel
    // font and a 27 pixel band; the minimums stop both from shrinking to nothing at low zoom.
    font.setPixelSize(std::max(margin / 4, 6));
    painter.setFont(font);
    const int band = std::max(margin * 2 / 3, 4);
    // After the translation, (0,0) is the page's top-left corner, which DrawRuler expects.
    painter.translate(margin, margin);
    DrawRuler(painter, paper.width(), dpi, band, false);
    DrawRuler(painter, paper.height(), dpi, band, true);
    return canvas;
}

} // namespace

TForm_Preview::TForm_Preview(
    const ReportDocument &document, const PrinterAccess &access, const ReportSetupChoice &printChoice, QWidget *parent)
    : QDialog(parent), m_document(document), m_access(access), m_printChoice(printChoice)
{
    PLD_TRACE("TForm_Preview.FormCreate");
    // Registers the global pointer. The destructor clears it only while it still points at this
    // dialog.
    Form_Preview = this;
    setWindowTitle(QStringLiteral("Report Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopBar());
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_pageView);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buildBottomBar());
    // Key presses in the edits and the scroll box reach scrollByKey first, and a click in the page
    // list can pick Selected Pages.
    for (QObject *watched : {static_cast<QObject *>(m_zoomEdit), static_cast<QObject *>(m_pageEdit),
             static_cast<QObject *>(m_pageList), static_cast<QObject *>(m_scroll)})
        watched->installEventFilter(this);
    // restoreWindow may turn fitting off before the first draw. The fitted zoom itself waits for
    // showEvent, when the viewport has its shown size.
    restoreWindow();
    showPage(1);
}

TForm_Preview::~TForm_Preview()
{
    if (Form_Preview == this)
        Form_Preview = nullptr;
}

QToolButton *TForm_Preview::addToolButton(QLayout *layout, const QString &glyph, const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setMinimumWidth(32);
    layout->addWidget(button);
    return button;
}

QWidget *TForm_Preview::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_zoomIn = addToolButton(layout, QStringLiteral("+"), QStringLiteral("Zoom In"));
    m_zoomOut = addToolButton(layout, QStringLiteral("\u2212"), QStringLiteral("Zoom Out"));
    m_zoomPageWidth = addToolButton(layout, QStringLiteral("\u2194"), QStringLiteral("Zoom Page Width"));
    m_zoomWholePage = addToolButton(layout, QStringLiteral("\u25a1"), QStringLiteral("Zoom Whole Page"));
    layout->addSpacing(8);
    m_previous = addToolButton(layout, QStringLiteral("\u25c0"), QStringLiteral("Previous Page"));
    m_next = addToolButton(layout, QStringLiteral("\u25b6"), QStringLiteral("Next Page"));
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Zoom %"), bar));
    m_zoomEdit = new QLineEdit(bar);
    m_zoomEdit->setMaximumWidth(70);
    layout->addWidget(m_zoomEdit);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Page #"), bar));
    m_pageEdit = new QLineEdit(bar);
    m_pageEdit->setMaximumWidth(50);
    layout->addWidget(m_pageEdit);
    layout->addSpacing(8);
    m_pageLabel = new QLabel(QStringLiteral("Page 1 of 1"), bar);
    layout->addWidget(m_pageLabel);
    layout->addStretch(1);
    connect(m_zoomIn, &QToolButton::clicked, this, &TForm_Preview::zoomIn);
    connect(m_zoomOut, &QToolButton::clicked, this, &TForm_Preview::zoomOut);
    connect(m_zoomPageWidth, &QToolButton::clicked, this, &TForm_Preview::zoomPageWidth);
    connect(m_zoomWholePage, &QToolButton::clicked, this, &TForm_Preview::zoomWholePage);
    // Previous and Next may pass 0 or pageCount()+1; showPage clamps both to the first or last
    // page.
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_zoomEdit, &QLineEdit::editingFinished, this, &TForm_Preview::zoomEditDone);
    connect(m_pageEdit, &QLineEdit::editingFinished, this, &TForm_Preview::pageEditDone);
    return bar;
}

QWidget *TForm_Preview::buildBottomBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    m_print = new QPushButton(QStringLiteral("&Print"), bar);
    m_print->setToolTip(QStringLiteral("Send output to printer"));
    auto *output = new QGroupBox(QStringLiteral("Output"), bar);
    output->setToolTip(QStringLiteral("Output range of pages selection"));
    auto *outputLayout = new QHBoxLayout(output);
    m_fullDocument = new QRadioButton(QStringLiteral("Full Document"), output);
    m_currentPage = new QRadioButton(QStringLiteral("Current Page"), output);
    m_selectedPages = new QRadioButton(QStringLiteral("Selected Pages"), output);
    m_pageList = new QLineEdit(output);
    m_pageList->setMinimumWidth(160);
    // Full Document is the choice Print uses until another is picked.
    m_fullDocument->setChecked(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_fullDocument), static_cast<QWidget *>(m_currentPage),
             static_cast<QWidget *>(m_selectedPages), static_cast<QWidget *>(m_pageList)})
        outputLayout->addWidget(widget);
    m_close = new QPushButton(QStringLiteral("Close"), bar);
    m_close->setToolTip(QStringLiteral("Close this screen without printing"));
    // Enter in an edit applies the edit; it must not press a button of the window.
    for (QPushButton *button : {m_print, m_close})
        button->setAutoDefault(false);
    layout->addWidget(m_print);
    layout->addWidget(output);
    layout->addStretch(1);
    layout->addWidget(m_close);
    connect(m_print, &QPushButton::clicked, this, &TForm_Preview::printClicked);
    connect(m_close, &QPushButton::clicked, this, &TForm_Preview::reject);
    return bar;
}

void TForm_Preview::restoreWindow()
{
    WindowPositionKeeper::Restore(this, KeeperName);
    // A kept zoom of 0, which saveWindow stores while fitting to width, fails the range test and
    // leaves fitting on.
    const double keptZoom = WindowPositionKeeper::Value(KeeperName, QStringLiteral("Zoom")).toDouble();
    if (keptZoom >= MinimumZoom && keptZoom <= MaximumZoom) {
        m_zoom = keptZoom;
        m_fitPageWidth = false;
    }
    // Defaults to maximised when no value was kept.
    if (WindowPositionKeeper::Value(KeeperName, QStringLiteral("Maximized"), true).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm_Preview::saveWindow() const
{
    const bool maximized = isMaximized();
    // A maximised window keeps the size it will return to, not the screen's.
    if (!maximized)
        WindowPositionKeeper::Save(this, KeeperName);
    WindowPositionKeeper::SetValue(KeeperName, QStringLiteral("Maximized"), maximized);
    // Stores 0 while fitting, so the next preview fits its own width instead of reusing this
    // window's fitted zoom.
    WindowPositionKeeper::SetValue(KeeperName, QStringLiteral("Zoom"), m_fitPageWidth ? 0.0 : m_zoom);
}

// Accept, reject and closing the window all pass through done, so each of them saves the window
// state.
void TForm_Preview::done(int result)
{
    saveWindow();
    QDialog::done(result);
}

void TForm_Preview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show sets the zoom; later shows keep the current one.
    if (m_shown)
        return;
    m_shown = true;
    if (m_fitPageWidth)
        zoomPageWidth();
    else
        redraw();
}

void TForm_Preview::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Refits on each resize while fitting. Resizes before the first show are ignored, because
    // showEvent does the first fit.
    if (m_shown && m_fitPageWidth)
        setZoom(fitZoom(false));
}

void TForm_Preview::showPage(int page)
{
    // An empty document shows 0 of 0 and leaves m_page unchanged, and redraw is skipped.
    if (pageCount() == 0) {
        m_pageLabel->setText(QStringLiteral("Page 0 of 0"));
        m_pageEdit->setText(QStringLiteral("0"));
        return;
    }
    // Page 0 becomes 1, and page 12 of 10 becomes 10. The view then scrolls back to the page's
    // top.
    m_page = std::clamp(page, 1, pageCount());
    m_pageEdit->setText(QString::number(m_page));
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page).arg(pageCount()));
    m_scroll->verticalScrollBar()->setValue(0);
    redraw();
}

void TForm_Preview::setZoom(double zoom)
{
    // Kept between 10 and 400 percent, so zooming out from 15 gives 10, not 5.
    m_zoom = std::clamp(zoom, MinimumZoom, MaximumZoom);
    m_zoomEdit->setText(QString::number(m_zoom, 'f', 1));
    redraw();
}

void TForm_Preview::zoomIn()
{
    m_fitPageWidth = false;
    setZoom(m_zoom + ZoomStep);
}

void TForm_Preview::zoomOut()
{
    m_fitPageWidth = false;
    setZoom(m_zoom - ZoomStep);
}

void TForm_Preview::zoomPageWidth()
{
    m_fitPageWidth = true;
    setZoom(fitZoom(false));
}

void TForm_Preview::zoomWholePage()
{
    m_fitPageWidth = false;
    setZoom(fitZoom(true));
}

// The zoom at which the page and its margin fill the scroll box's width (or all of it).
double TForm_Preview::fitZoom(bool wholePage) const
{
    // Uses the current page's paper size, or 8.5 by 11 inches when there are no pages.
    const QSizeF paper = pageCount() > 0 ? m_document.pages[size_t(m_page - 1)].paperSize : QSizeF(8.5, 11);
    // Both side margins together, in inches, matching the 2 × margin that PageWithRulers adds.
    const double margin = 2 * PageMargin * paper.width();
    const double screenDpi = logicalDpiX();
    const QSize room = m_scroll->viewport()->size();
    // Leave room for the vertical scroll bar that a page-width view needs.
    const double width = room.width() - (wholePage ? 0 : m_scroll->verticalScrollBar()->sizeHint().width());
    // For 8.5 inch paper, a 0.85 inch total margin, 96 dpi and 1000 usable pixels: 1000 / (9.35 ×
    // 96) × 100 ≈ 111.4 percent.
    double zoom = width / ((paper.width() + margin) * screenDpi) * 100;
    if (wholePage)
        zoom = std::min(zoom, room.height() / ((paper.height() + margin) * screenDpi) * 100);
    return zoom;
}

void TForm_Preview::redraw()
{
    m_zoomEdit->setText(QString::number(m_zoom, 'f', 1));
    if (pageCount() == 0)
        return;
    const ReportPage &page = m_document.pages[size_t(m_page - 1)];
    // At 100 percent the page renders at the screen's logical dpi. 150 percent on a 96 dpi screen
    // renders at 144 dpi.
    const double dpi = m_zoom / 100 * logicalDpiX();
    const QImage image = RenderReportPage(page, dpi);
    // The same margin in pixels that fitZoom allowed in inches.
    const int margin = qRound(PageMargin * page.paperSize.width() * dpi);
    const QImage shown = PageWithRulers(image, page.paperSize, dpi, margin);
    m_pageView->setPixmap(QPixmap::fromImage(shown));
    // The label is sized to the image so the scroll area's range covers the whole page.
    m_pageView->resize(shown.size());
}

void TForm_Preview::zoomEditDone()
{
    bool valid = false;
    const double zoom = m_zoomEdit->text().trimmed().toDouble(&valid);
    // An unreadable or unchanged entry just restores the shown zoom text. A valid new one turns
    // fitting off and is clamped by setZoom.
    if (valid && zoom != m_zoom) {
        m_fitPageWidth = false;
        setZoom(zoom);
    } else {
        m_zoomEdit->setText(QString::number(m_zoom, 'f', 1));
    }
}

void TForm_Preview::pageEditDone()
{
    bool valid = false;
    const int page = m_pageEdit->text().trimmed().toInt(&valid);
    // An unreadable or unchanged entry restores the current page number. A valid one out of range
    // is clamped by showPage.
    if (valid && page != m_page)
        showPage(page);
    else
        m_pageEdit->setText(QString::number(m_page));
}

bool TForm_Preview::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the watched widget from also handling a key that has already scrolled
    // the page.
    if (event->type() == QEvent::KeyPress && scrollByKey(static_cast<QKeyEvent *>(event)))
        return true;
    // Clicking into the page list picks Selected Pages, and the click still goes on to the edit.
    if (watched == m_pageList && event->type() == QEvent::MouseButtonPress)
        m_selectedPages->setChecked(true);
    return QDialog::eventFilter(watched, event);
}

void TForm_Preview::keyPressEvent(QKeyEvent *event)
{
    if (!scrollByKey(event))
        QDialog::keyPressEvent(event);
}

// Returns whether the key was used to scroll the page view. When it returns false, the key goes on
// to normal handling.
bool TForm_Preview::scrollByKey(const QKeyEvent *event)
{
    QScrollBar *vertical = m_scroll->verticalScrollBar();
    QScrollBar *horizontal = m_scroll->horizontalScrollBar();
    // The keypad modifier is masked out, so keypad keys act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plainOrCtrl = modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    // Page Up and Page Down move by the scroll box's height. Ctrl+Left and Ctrl+Right move by one
    // step, and Ctrl+Shift+Left and Ctrl+Shift+Right by the box's width.
    const int boxHeight = m_scroll->height();
    const int boxWidth = m_scroll->width();
    switch (event->key()) {
    case Qt::Key_PageUp:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(vertical->value() - boxHeight);
        return true;
    case Qt::Key_PageDown:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(vertical->value() + boxHeight);
        return true;
    case Qt::Key_End:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(vertical->maximum());
        return true;
    case Qt::Key_Home:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(0);
        return true;
    case Qt::Key_Up:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        if (!plainOrCtrl)
            return false;
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Plain Left and Right are not taken, so they still move the cursor in the edits.
        if (!ctrl && !ctrlShift)
            return false;
        const int step = ctrl ? horizontal->singleStep() : boxWidth;
        const int sign = event->key() == Qt::Key_Left ? -1 : 1;
        horizontal->setValue(horizontal->value() + sign * step);
        return true;
    }
    default:
        return false;
    }
}

// Dispatches on the Output choice. Selected Pages is used whenever neither other button is
// checked.
void TForm_Preview::printClicked()
{
    PLD_TRACE("TForm_Preview.PrintBtnClick");
    if (m_fullDocument->isChecked())
        printFullDocument();
    else if (m_currentPage->isChecked())
        printCurrentPage();
    else
        printSelectedPages();
}

void TForm_Preview::printFullDocument()
{
    // When SendToPrinter returns false, both the state change and the message are skipped.
    if (!SendToPrinter(m_access, m_document, m_printChoice))
        return;
    // Only a full-document print sets ReportOutputState; printing the current page or a list
    // leaves it as it was.
    ReportOutputState = 1;
    ShowInformation(QStringLiteral("Document sent to printer."));
}

void TForm_Preview::printCurrentPage()
{
    // Sends only m_page, the page being shown.
    if (SendToPrinter(m_access, m_document, m_printChoice, {m_page}))
        ShowInformation(QStringLiteral("Current page sent to printer."));
}

void TForm_Preview::printSelectedPages()
{
    QList<int> pages;
    try {
        // The page count serves as lastPage, so pages past the end are dropped rather than raised
        // as errors.
        pages = PageParse(m_pageList->text(), pageCount());
    } catch (const EPageParse &error) {
        // Focus goes back to the list so the entry can be corrected, and the dialog stays open.
        m_pageList->setFocus();
        ShowError(error.message());
        return;
    }
    // A list naming only pages the document does not have prints nothing.
    if (pages.isEmpty())
        return;
    if (SendToPrinter(m_access, m_document, m_printChoice, pages))
        ShowInformation(QStringLiteral("Page range sent to printer."));
}
