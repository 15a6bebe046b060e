/*
 * A row of ten tool buttons that drive a data source's dataset. Each button is built once, in
 * AllButtons order, with a drawn icon and a hint, and its clicks go to BtnClick. BtnClick checks
 * that the button is enabled, runs act on the dataset, refreshes the enabled states and emits
 * Click. Signals from the data source call followDataSet, which updates the states at once and
 * again after control returns to the event loop. Visibility and enabling are kept apart: m_visible
 * only shows or hides buttons, and updateButtons only enables or disables them.
 */
#include "platform/DBNavigator.h"

#include "data/DataSource.h"
#include "data/Dialogs.h"
#include "platform/DrawnIcons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int GlyphSize = 16;

// An arrow-head pointing left (mirrored: right), with a bar at its end for First/Last.
void paintMove(QPainter &p, bool right, bool bar)
{
    // Right-pointing glyphs are mirrored so x becomes 16 minus x, letting one path serve both
    // directions. With a bar, the head moves one pixel right to leave room for the bar at x 3 to
    // 5.
    p.save();
    if (right) {
        p.translate(GlyphSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath head;
    head.moveTo(bar ? 6 : 5, 8);
    head.lineTo(bar ? 12 : 11, 3);
    head.lineTo(bar ? 12 : 11, 13);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
    if (bar)
        p.fillRect(QRectF(3, 3, 2, 10), p.pen().color());
    p.restore();
}

void paintGlyph(QPainter &p, TNavigateBtn button)
{
    // Glyphs use the pen colour set by glyphIcon, except Post and Cancel, which draw in fixed
    // green and red.
    const QColor ink = p.pen().color();
    QPen thick(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (button) {
    case nbFirst:
    case nbPrior:
    case nbNext:
    case nbLast:
        paintMove(p, button == nbNext || button == nbLast, button == nbFirst || button == nbLast);
        break;
    case nbInsert:
        p.setPen(thick);
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case nbDelete:
        p.setPen(thick);
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        break;
    case nbEdit: {
        QPainterPath tip;
        tip.moveTo(3, 13);
        tip.lineTo(4, 10);
        tip.lineTo(6, 12);
        tip.closeSubpath();
        p.fillPath(tip, ink);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(5.5, 10.5), QPointF(12, 4));
        break;
    }
    case nbPost:
        p.setPen(QPen(QColor(30, 130, 50), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case nbCancel:
        p.setPen(QPen(QColor(190, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case nbRefresh: {
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree: the arc starts at 60 degrees and runs 270,
        // leaving a gap where the arrow head sits.
        p.drawArc(QRectF(3, 3, 10, 10), 60 * 16, 270 * 16);
        QPainterPath head;
        head.moveTo(9, 1.5);
        head.lineTo(13, 4);
        head.lineTo(9, 7);
        head.closeSubpath();
        p.fillPath(head, ink);
        break;
    }
    }
}

QIcon glyphIcon(TNavigateBtn button, const QColor &ink)
{
    // A 32 by 32 pixmap at device pixel ratio 2 is 16 by 16 logical pixels drawn at double detail,
    // so the glyph coordinates stay on the 16-pixel grid.
    QPixmap pixmap(GlyphSize * 2, GlyphSize * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ink);
    paintGlyph(painter, button);
    return QIcon(pixmap);
}

QIcon buttonIcon(TNavigateBtn button, const QPalette &palette)
{
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    const QColor grey = palette.color(QPalette::Disabled, QPalette::ButtonText);
    // The key holds the button and both colours, so a palette change gives a new key. The disabled
    // state gets its own drawing in grey rather than one dimmed by the style.
    return DrawnIcon(QStringLiteral("navigator %1 %2 %3").arg(int(button)).arg(ink.rgba()).arg(grey.rgba()), [&] {
        QIcon icon = glyphIcon(button, ink);
        icon.addPixmap(glyphIcon(button, grey).pixmap(GlyphSize, GlyphSize), QIcon::Disabled);
        return icon;
    });
}

} // namespace

const QList<TNavigateBtn> &DBNavigator::AllButtons()
{
    static const QList<TNavigateBtn> all
        = {nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    return all;
}

QString DBNavigator::ButtonHint(TNavigateBtn button)
{
    switch (button) {
    case nbFirst:
        return tr("First record");
    case nbPrior:
        return tr("Prior record");
    case nbNext:
        return tr("Next record");
    case nbLast:
        return tr("Last record");
    case nbInsert:
        return tr("Insert record");
    case nbDelete:
        return tr("Delete record");
    case nbEdit:
        return tr("Edit record");
    case nbPost:
        return tr("Post edit");
    case nbCancel:
        return tr("Cancel edit");
    case nbRefresh:
        return tr("Refresh data");
    }
    // Reached only for a value that matches none of the ten cases, and gives an empty hint.
    return QString();
}

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (TNavigateBtn button : AllButtons())
        addButton(button);
    // Sets the low ten bits of the button set; SetVisibleButtons then shows or hides each button
    // by its own flag.
    SetVisibleButtons(TButtonSet(0x3FF));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DBNavigator::addButton(TNavigateBtn button)
{
    auto *tool = new QToolButton(this);
    tool->setIcon(buttonIcon(button, palette()));
    tool->setIconSize(QSize(GlyphSize, GlyphSize));
    tool->setToolTip(ButtonHint(button));
    // Without focus, clicking a button leaves focus in the control the user was working in.
    tool->setFocusPolicy(Qt::NoFocus);
    tool->setAutoRaise(false);
    tool->setFixedSize(GlyphSize + 12, GlyphSize + 10);
    // Clicks go through BtnClick, so a click and a call from code follow the same path.
    connect(tool, &QToolButton::clicked, this, [this, button] { BtnClick(button); });
    layout()->addWidget(tool);
    m_buttons.insert(button, tool);
}

void DBNavigator::SetDataSource(TDataSource *source)
{
    if (m_source == source)
        return;
    // Every connection from the old source to this navigator is dropped before the new source is
    // connected.
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::stateChanged, this, &DBNavigator::followDataSet);
        connect(source, &TDataSource::dataChanged, this, &DBNavigator::followDataSet);
        connect(source, &TDataSource::dataSetChanged, this, &DBNavigator::followDataSet);
        connect(source, &TDataSource::rowsRemoved, this, &DBNavigator::followDataSet);
        connect(source, &TDataSource::rowsInserted, this, &DBNavigator::followDataSet);
    }
    updateButtons();
}

void DBNavigator::SetVisibleButtons(TButtonSet buttons)
{
    m_visible = buttons;
    // Called after every post: the navigator is laid out again only when a button comes or goes.
    bool changed = false;
    // A button is touched only when its hidden state disagrees with its flag.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const bool shown = buttons.testFlag(it.key());
        if (it.value()->isHidden() != shown)
            continue;
        it.value()->setVisible(shown);
        changed = true;
    }
    if (changed)
        adjustSize();
}

TDataSet *DBNavigator::dataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

bool DBNavigator::ButtonEnabled(TNavigateBtn button) const
{
    const QToolButton *tool = m_buttons.value(button);
    // Also false for a button that is not in the hash.
    return tool && tool->isEnabled();
}

// First and Last tell the data sources before they set Bof and Eof, and a move that
// stays at an end tells nothing: the buttons are looked at again once the operation is
// over.
void DBNavigator::followDataSet()
{
    updateButtons();
    // One operation can send many signals; the flag lets only one deferred recheck wait in the
    // queue until it runs.
    if (!m_recheckPending) {
        m_recheckPending = true;
        QTimer::singleShot(0, this, [this] {
            m_recheckPending = false;
            updateButtons();
        });
    }
}

void DBNavigator::updateButtons()
{
    TDataSet *data = dataSet();
    const bool active = data && data->Active();
    const bool editing = active && (data->State() == dsEdit || data->State() == dsInsert);
    const bool browsing = active && data->State() == dsBrowse;
    const bool canModify = active && data->CanModify();
    // An inactive dataset counts as empty. At the first row of a non-empty dataset Bof is set, so
    // First and Prior are off, while Next and Last stay on until Eof.
    const bool empty = !active || data->IsEmpty();
    const bool upOk = active && !data->Bof() && !empty;
    const bool downOk = active && !data->Eof() && !empty;
    m_buttons[nbFirst]->setEnabled(upOk);
    m_buttons[nbPrior]->setEnabled(upOk);
    m_buttons[nbNext]->setEnabled(downOk);
    m_buttons[nbLast]->setEnabled(downOk);
    m_buttons[nbInsert]->setEnabled(canModify);
    m_buttons[nbDelete]->setEnabled(canModify && !empty);
    // Edit needs browse, and Post and Cancel need edit or insert. Insert needs only a dataset that
    // can be modified, so it stays on for an empty one.
    m_buttons[nbEdit]->setEnabled(canModify && browsing && !empty);
    m_buttons[nbPost]->setEnabled(canModify && editing);
    m_buttons[nbCancel]->setEnabled(canModify && editing);
    m_buttons[nbRefresh]->setEnabled(active);
}

void DBNavigator::BtnClick(TNavigateBtn button)
{
    // A disabled button, even one called from code, does nothing and emits nothing.
    if (!ButtonEnabled(button))
        return;
    act(button);
    // The states are updated before Click, so the screen's handler sees them current.
    updateButtons();
    emit Click(button);
}

void DBNavigator::act(TNavigateBtn button)
{
    TDataSet *data = dataSet();
    if (!data)
        return;
    switch (button) {
    case nbFirst:
        data->First();
        break;
    case nbPrior:
        data->Prior();
        break;
    case nbNext:
        data->Next();
        break;
    case nbLast:
        data->Last();
        break;
    case nbInsert:
        data->Insert();
        break;
    case nbDelete:
        // The row is deleted only when the user confirms.
        if (ConfirmOkCancel(QStringLiteral("Delete record?")))
            data->Delete();
        break;
    case nbEdit:
        data->Edit();
        break;
    case nbPost:
        data->Post();
        break;
    case nbCancel:
        data->Cancel();
        break;
    case nbRefresh: {
        // Re-reads the rows and comes back to the same position.
        data->CheckBrowseMode();
        const int recNo = data->RecNo();
        data->Close();
        data->Open();
        // After Open the first row is current, so MoveBy(recNo - 1) returns to the old row: row 5
        // gives MoveBy(4). Row 1 or less needs no move.
        if (recNo > 1)
            data->MoveBy(recNo - 1);
        break;
    }
    }
}
