/*
 * Keeps a table view and a dataset in step through TDataGridModel. The model's currentRowChanged
 * moves the view's current index (syncToDataSet), and the view's currentChanged moves the dataset
 * by the row difference (onCurrentChanged). m_syncing stops each side from echoing the other.
 * Every dataset move, post, cancel, insert or delete runs through keepingViewInStep, which resyncs
 * the view afterwards. Each model reset reapplies column widths and rebuilds the multi-selection
 * from the bookmarks in m_selected. Every geometry change repositions the footer, which sits in
 * the bottom viewport margin, and the frozen view.
 */
#include "platform/DataGrid.h"

#include "data/DataSource.h"
#include "data/Dialogs.h"
#include "platform/DataGridDelegate.h"
#include "platform/DataGridFooter.h"
#include "platform/DataGridFrozen.h"
#include "platform/DataGridHeaders.h"
#include "platform/DataGridModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// Put into the palette's disabled Text role, so a grid greyed by DisableWhileEditing shows grey
// cells.
const QColor DisabledTextColor(128, 128, 128);
// Base colour used while SetInfoTipBackground is on.
const QColor InfoTipColor(255, 255, 225);
// Pixel allowances: CellPadding is added to every cell width, TitlePadding to a title's text
// width, and TitleImageRoom when a title-image handler is set.
constexpr int CellPadding = 6;
constexpr int TitlePadding = 12;
constexpr int TitleImageRoom = 16;

// Width in characters for a field without a DisplayWidth. Text takes its size clamped to 4..30, so
// size 50 gives 30 and size 2 gives 4. Memo, blob and any kind not listed fall through to 20.
int defaultChars(const TField &field)
{
    switch (field.Kind()) {
    case TFieldKind::Text:
        return qBound(4, field.Size(), 30);
    case TFieldKind::Integer:
        return 10;
    case TFieldKind::Number:
        return 12;
    case TFieldKind::Date:
        return 10;
    case TFieldKind::DateTime:
        return 19;
    case TFieldKind::Memo:
    case TFieldKind::Blob:
        break;
    }
    return 20;
}

} // namespace

TDataGrid::TDataGrid(QWidget *parent)
    : QTableView(parent), m_model(new TDataGridModel(this)), m_delegate(new TDataGridDelegate(this))
{
    // The row indicator is a custom vertical header; onStateChanged repaints it on each dataset
    // state change.
    setVerticalHeader(new TGridIndicatorHeader(this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setWordWrap(false);
    setTabKeyNavigation(true);
    // Rows are one text line plus 6 pixels high, and can be dragged down to the text height plus
    // 2.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(8);
    QPalette colours = palette();
    colours.setColor(QPalette::Disabled, QPalette::Text, DisabledTextColor);
    setPalette(colours);
    // Default images are in place before any data arrives; SetTitleImages replaces them.
    m_model->SetTitleImages(DefaultTitleImages());
    updateEditTriggers();

    // Each model reset (a new source or a re-read) recomputes every column width and restores the
    // multi-selection.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TDataGrid::applyColumnWidths);
    connect(m_model, &TDataGridModel::currentRowChanged, this, &TDataGrid::syncToDataSet);
    connect(m_model, &TDataGridModel::stateChanged, this, &TDataGrid::onStateChanged);
    connect(m_model, &TDataGridModel::fieldEdited, this, &TDataGrid::FieldChanged);
    // User moves of the current index move the dataset; moves made by syncToDataSet are ignored
    // through m_syncing.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) { onCurrentChanged(current); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDataGrid::onTitleClicked);
    // Resizing a column moves the footer cells and the frozen view with it.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { updateFooterAndFrozen(); });
    // The footer draws its cells at the columns' viewport positions, so horizontal scrolling must
    // repaint it.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_footer)
            m_footer->update();
    });
}

TDataGrid::~TDataGrid() = default;

// ---- the data source -----------------------------------------------------------------

TDataSource *TDataGrid::DataSource() const
{
    return m_model->DataSource();
}

void TDataGrid::SetDataSource(TDataSource *source)
{
    if (source == DataSource())
        return;
    // Drops every connection from the old source to this grid, not just updateData.
    if (DataSource())
        DataSource()->disconnect(this);
    m_model->SetDataSource(source);
    // When the source emits updateData, an editor open on the current cell is committed to the
    // model first, so typed text goes into the record.
    if (source)
        connect(source, &TDataSource::updateData, this, &TDataGrid::commitOpenEditor);
}

TDataSet *TDataGrid::DataSet() const
{
    return m_model->DataSet();
}

// The dataset moved (or was re-read): the view's current row follows it.
void TDataGrid::syncToDataSet()
{
    if (!selectionModel())
        return;
    // A row of -1 (no current record) clears the view's current index.
    const int row = m_model->CurrentRow();
    m_syncing = true;
    if (row < 0) {
        selectionModel()->clearCurrentIndex();
    } else {
        // The current column is kept, or column 0 when there is none.
        const QModelIndex index = m_model->index(row, qMax(0, currentIndex().column()));
        // In multi-select the selection is left alone (NoUpdate), so the user's chosen rows
        // survive dataset moves. Otherwise the current row becomes the single selected row.
        const auto flags = m_multiSelect ? QItemSelectionModel::NoUpdate
                                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        if (isVisible())
            scrollTo(index);
    }
    m_syncing = false;
}

// A failing move (a post refused on the way) leaves the dataset where it was; the view
// is put back on its row once the error has been reported.
template <typename Action> void TDataGrid::keepingViewInStep(Action &&action)
{
    try {
        action();
    } catch (...) {
        // The exception is rethrown unchanged. The resync waits on a zero-delay timer, so until it
        // runs the view stays on the row the user picked.
        QTimer::singleShot(0, this, &TDataGrid::syncToDataSet);
        throw;
    }
    // On success the view is resynced at once, because the action may leave the dataset on a row
    // other than the clicked one (insert, delete).
    syncToDataSet();
}

void TDataGrid::onCurrentChanged(const QModelIndex &current)
{
    TDataSet *dataSet = DataSet();
    // Ignores changes made by syncToDataSet, changes made while the model follows the dataset, and
    // any change with no active dataset.
    if (m_syncing || m_model->FollowingDataSet() || !current.isValid() || !dataSet || !dataSet->Active())
        return;
    // A column change within the same row moves nothing.
    if (current.row() == dataSet->currentRow())
        return;
    // Moves relatively: from row 3, a click on row 7 calls MoveBy(4).
    keepingViewInStep([&] { dataSet->MoveBy(current.row() - dataSet->currentRow()); });
}

void TDataGrid::onStateChanged(TDataSetState state)
{
    // Enabled state is touched only while the option is on.
    if (m_disableWhileEditing)
        setEnabled(state != dsEdit && state != dsInsert);
    // Repainted every time so the indicator mark follows the dataset state.
    verticalHeader()->viewport()->update();
}

void TDataGrid::commitOpenEditor()
{
    // indexWidget also finds an editor opened on the cell; with none open, nothing happens.
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

// ---- columns -------------------------------------------------------------------------

int TDataGrid::ColumnCount() const
{
    return m_model->columnCount();
}

TField *TDataGrid::ColumnField(int column) const
{
    return m_model->FieldAt(column);
}

int TDataGrid::FieldColumn(const QString &fieldName) const
{
    return m_model->ColumnOf(fieldName);
}

int TDataGrid::SelectedColumn() const
{
    return currentIndex().column();
}

void TDataGrid::SetSelectedColumn(int column)
{
    const int row = m_model->CurrentRow();
    // Ignored when there is no current row or the column is out of range.
    if (row < 0 || column < 0 || column >= ColumnCount())
        return;
    m_syncing = true;
    // NoUpdate moves only the current cell and keeps the row selection. m_syncing keeps the
    // dataset from being moved, since the row is already the dataset's own.
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    m_syncing = false;
}

int TDataGrid::CharsToPixels(int chars) const
{
    // For example, 10 characters at an average width of 7 pixels give 76.
    return chars * fontMetrics().averageCharWidth() + CellPadding;
}

// Takes the widest of the character width, a formatted sample date and the title. An integer field
// without DisplayWidth at 7 pixels per character gives 76. A 50-pixel title gives 62, or 74 with a
// title-image handler, so the column gets 76.
int TDataGrid::DefaultColumnWidth(const TField &field) const
{
    const int chars = field.DisplayWidth() > 0 ? field.DisplayWidth() : defaultChars(field);
    int title = horizontalHeader()->fontMetrics().horizontalAdvance(field.DisplayLabel()) + TitlePadding;
    if (m_model->OnCalcTitleImage)
        title += TitleImageRoom;
    int cells = CharsToPixels(chars);
    // Digits are wider than the average letter: a date column holds a whole date.
    const bool dated = field.Kind() == TFieldKind::Date || field.Kind() == TFieldKind::DateTime;
    if (dated) {
        // The sample is formatted through the field's own display format, with two-digit day,
        // month, hour, minute and second. It then gets padding on both sides.
        const QString longest = field.DisplayTextOf(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
        cells = qMax(cells, fontMetrics().horizontalAdvance(longest) + 2 * CellPadding);
    }
    return qMax(cells, title);
}

void TDataGrid::applyColumnWidths()
{
    // Every column goes back to its default width on each reset, so widths the user dragged are
    // not kept across a re-read.
    for (int column = 0; column < ColumnCount(); ++column)
        setColumnWidth(column, DefaultColumnWidth(*ColumnField(column)));
    restoreSelection();
    updateFooterAndFrozen();
}

// ---- options -------------------------------------------------------------------------

bool TDataGrid::ReadOnly() const
{
    return m_model->ReadOnly();
}

void TDataGrid::SetReadOnly(bool readOnly)
{
    m_model->SetReadOnly(readOnly);
    // Edit triggers follow read-only, so no editor can open on a read-only grid.
    updateEditTriggers();
    viewport()->update();
}

void TDataGrid::updateEditTriggers()
{
    // A writable grid opens an editor on double click, the edit key or any typed key.
    setEditTriggers(ReadOnly() ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

bool TDataGrid::ShowIndicator() const
{
    return !verticalHeader()->isHidden();
}

void TDataGrid::SetShowIndicator(bool show)
{
    verticalHeader()->setVisible(show);
}

void TDataGrid::SetMultiSelect(bool multiSelect)
{
    m_multiSelect = multiSelect;
    // Switching in either direction forgets the recorded bookmarks and the view's selection.
    m_selected.clear();
    clearSelection();
    setSelectionMode(multiSelect ? ExtendedSelection : SingleSelection);
    // The frozen view copies the mode, so rows select alike in both.
    if (m_frozen)
        m_frozen->setSelectionMode(selectionMode());
    // In single mode this selects the current row again.
    syncToDataSet();
}

void TDataGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    TDataSet *dataSet = DataSet();
    // Skipped while restoreSelection applies its own ClearAndSelect. Otherwise its deselect and
    // reselect would put m_selected back in row order.
    if (!m_multiSelect || !dataSet || m_restoring)
        return;
    for (const QItemSelectionRange &range : deselected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            // A deselected row's bookmark is dropped only when no other range still selects that
            // row.
            if (!selectionModel()->isRowSelected(row))
                m_selected.removeAll(dataSet->BookmarkAt(row));
        }
    }
    for (const QItemSelectionRange &range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const TBookmark bookmark = dataSet->BookmarkAt(row);
            // A newly selected row is appended once, so the list keeps selection order.
            if (!bookmark.isNull() && !m_selected.contains(bookmark))
                m_selected << bookmark;
        }
    }
}

// The model was reset (re-read, or told of everything at once after DisableControls):
// rows still there stay selected, in the order they were selected.
void TDataGrid::restoreSelection()
{
    TDataSet *dataSet = DataSet();
    QList<TBookmark> kept;
    // Bookmarks the dataset no longer accepts are dropped.
    for (const TBookmark &bookmark : std::as_const(m_selected)) {
        if (dataSet && dataSet->BookmarkValid(bookmark))
            kept << bookmark;
    }
    QItemSelection rows;
    // With nothing kept the loop does not run and the selection is simply cleared. Only rows the
    // model has fetched are found; bookmarks past rowCount stay in m_selected without being shown
    // selected.
    for (int row = 0; !kept.isEmpty() && row < m_model->rowCount(); ++row) {
        if (kept.contains(dataSet->BookmarkAt(row)))
            rows.select(m_model->index(row, 0), m_model->index(row, qMax(0, ColumnCount() - 1)));
    }
    m_restoring = true;
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_restoring = false;
    // Assigned after the select, so the order of m_selected is the order of selection, not the row
    // order.
    m_selected = kept;
}

QList<TBookmark> TDataGrid::SelectedBookmarks() const
{
    TDataSet *dataSet = DataSet();
    // Empty when there is no active dataset.
    if (!dataSet || !dataSet->Active())
        return {};
    if (!m_multiSelect) {
        const TBookmark current = dataSet->GetBookmark();
        return current.isNull() ? QList<TBookmark>() : QList<TBookmark> {current};
    }
    QList<TBookmark> valid;
    // Each stored bookmark is checked again, since records may have gone since the last reset.
    for (const TBookmark &bookmark : m_selected) {
        if (dataSet->BookmarkValid(bookmark))
            valid << bookmark;
    }
    return valid;
}

void TDataGrid::SetTitleButtons(bool titleButtons)
{
    m_titleButtons = titleButtons;
}

void TDataGrid::onTitleClicked(int column)
{
    const TField *field = ColumnField(column);
    // Emits only when title buttons are on and the column has a field.
    if (m_titleButtons && field)
        emit TitleButtonClick(field->FieldName());
}

void TDataGrid::SetInfoTipBackground(bool infoTip)
{
    m_infoTip = infoTip;
    QPalette colours = palette();
    // Turning the tip off restores the application palette's Base, not a colour set on the grid
    // before.
    colours.setColor(QPalette::Base, infoTip ? InfoTipColor : QPalette().color(QPalette::Base));
    setPalette(colours);
}

void TDataGrid::SetDisableWhileEditing(bool disable)
{
    m_disableWhileEditing = disable;
    // Applies the option to the current state at once.
    onStateChanged(m_model->State());
}

void TDataGrid::SetTitleImages(const QList<QIcon> &images)
{
    m_model->SetTitleImages(images);
}

void TDataGrid::SetTitleAttributes(const TTitleAttributes &attributes)
{
    m_model->SetTitleAttributes(attributes);
}

void TDataGrid::SetOnCalcTitleImage(std::function<int(const TField &)> handler)
{
    // This handler also widens default widths by TitleImageRoom from the next reset on.
    m_model->OnCalcTitleImage = std::move(handler);
    RefreshTitles();
}

void TDataGrid::SetOnCalcTitleAttributes(std::function<void(const TField &, TTitleAttributes &)> handler)
{
    m_model->OnCalcTitleAttributes = std::move(handler);
    RefreshTitles();
}

void TDataGrid::RefreshTitles()
{
    m_model->RefreshTitles();
}

// ---- footer and fixed columns ----------------------------------------------------------

bool TDataGrid::ShowFooter() const
{
    return m_footer && !m_footer->isHidden();
}

void TDataGrid::SetShowFooter(bool show)
{
    // Created on first show and afterwards only hidden. updateGeometries then sets the bottom
    // margin to the footer's row height or to zero.
    if (show && !m_footer)
        m_footer = new TDataGridFooter(this);
    if (m_footer)
        m_footer->setVisible(show);
    updateGeometries();
}

void TDataGrid::SetFooterText(const QString &fieldName, const QString &text)
{
    // Each footer setter shows the footer first, which also guarantees m_footer exists before it
    // is used.
    SetShowFooter(true);
    m_footer->SetText(fieldName, text);
}

QString TDataGrid::FooterText(const QString &fieldName) const
{
    return m_footer ? m_footer->Text(fieldName) : QString();
}

void TDataGrid::SetFooterColor(const QColor &color)
{
    SetShowFooter(true);
    m_footer->SetColor(color);
}

void TDataGrid::SetFooterColumnColor(const QString &fieldName, const QColor &color)
{
    SetShowFooter(true);
    m_footer->SetColumnColor(fieldName, color);
}

QColor TDataGrid::FooterColor(const QString &fieldName) const
{
    return m_footer ? m_footer->ColorOf(fieldName) : QColor();
}

void TDataGrid::SetFixedCols(int count)
{
    // Negative counts become 0. The frozen view is created once and afterwards only given the new
    // count.
    m_fixedCols = qMax(0, count);
    if (m_fixedCols > 0 && !m_frozen)
        m_frozen = new TDataGridFrozenView(this);
    if (m_frozen)
        m_frozen->SetColumnCount(m_fixedCols);
}

int TDataGrid::FrozenAreaRight() const
{
    // In footer coordinates: the viewport's left edge relative to the footer, plus the frozen
    // area's width. Without a footer its x is taken as 0.
    const int left = viewport()->geometry().x() - (m_footer ? m_footer->x() : 0);
    return left + (m_frozen ? m_frozen->AreaWidth() : 0);
}

QRect TDataGrid::FooterCellRect(int column) const
{
    if (!m_footer || column < 0 || column >= ColumnCount() || isColumnHidden(column))
        return QRect();
    const int viewportLeft = viewport()->geometry().x() - m_footer->x();
    // Scrolling columns use their position in the viewport.
    int x = viewportLeft + columnViewportPosition(column);
    // Fixed columns never scroll, so they are laid out from the viewport's left edge by summing
    // the widths before them. With fixed widths 60 and 80, column 1 starts at viewportLeft + 60.
    if (column < m_fixedCols) {
        x = viewportLeft;
        for (int before = 0; before < column; ++before)
            x += columnWidth(before);
    }
    // Starts at y 1 and is one pixel shorter than the footer.
    return QRect(x, 1, columnWidth(column), m_footer->height() - 1);
}

void TDataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // Guards against re-entry while the margins and the footer are being changed.
    if (m_inGeometry)
        return;
    m_inGeometry = true;
    const QMargins margins = viewportMargins();
    const int footerHeight = ShowFooter() ? m_footer->RowHeight() : 0;
    // Margins are set only when the footer height actually differs.
    if (margins.bottom() != footerHeight)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footerHeight);
    updateFooterAndFrozen();
    m_inGeometry = false;
}

void TDataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    updateFooterAndFrozen();
}

void TDataGrid::updateFooterAndFrozen()
{
    if (ShowFooter()) {
        const QRect port = viewport()->geometry();
        const int left = frameWidth();
        // Spans from the frame's inner left edge to the viewport's right edge, directly below the
        // viewport in the margin updateGeometries reserves.
        m_footer->setGeometry(left, port.bottom() + 1, port.right() + 1 - left, m_footer->RowHeight());
        m_footer->update();
    }
    if (m_frozen)
        m_frozen->UpdateGeometry();
}

// Keyboard moves to the left scroll the columns out from under the fixed ones.
QModelIndex TDataGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (m_frozen && cursorAction == MoveLeft && current.column() >= m_fixedCols) {
        // How far the target column's left edge lies under the frozen area: at viewport x 40 with
        // a 100-pixel frozen area it is -60, and the scroll bar value drops by 60.
        const int hidden = columnViewportPosition(current.column()) - m_frozen->AreaWidth();
        if (hidden < 0)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + hidden);
    }
    return current;
}

void TDataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (m_frozen && index.column() < m_fixedCols) {
        // A fixed column is always in view; only the row needs scrolling to.
        QTableView::scrollTo(m_model->index(index.row(), qMin(m_fixedCols, ColumnCount() - 1)), hint);
        return;
    }
    QTableView::scrollTo(index, hint);
}

// ---- editing -------------------------------------------------------------------------

void TDataGrid::SetCheckBoxColumn(const QString &fieldName, const QString &checkedValue, const QString &uncheckedValue)
{
    // Each setter changes the model's editor entry for the field in place. The check-box,
    // mapped-list and lookup setters repaint because their cells are drawn differently.
    TGridColumnEditor &editor = m_model->ColumnEditor(fieldName);
    editor.Kind = TColumnEditorKind::CheckBox;
    editor.CheckedValue = checkedValue;
    editor.UncheckedValue = uncheckedValue;
    viewport()->update();
}

void TDataGrid::SetPickListColumn(const QString &fieldName, const QStringList &items, bool itemsOnly, bool sorted)
{
    TGridColumnEditor &editor = m_model->ColumnEditor(fieldName);
    editor.Kind = TColumnEditorKind::PickList;
    editor.Items = items;
    editor.ItemsOnly = itemsOnly;
    editor.Sorted = sorted;
}

void TDataGrid::SetMappedListColumn(const QString &fieldName, const QList<QPair<QString, QString>> &captionsAndValues)
{
    TGridColumnEditor &editor = m_model->ColumnEditor(fieldName);
    editor.Kind = TColumnEditorKind::MappedList;
    editor.Captions = captionsAndValues;
    viewport()->update();
}

void TDataGrid::SetLookupColumn(
    const QString &fieldName, TDataSet *list, const QString &keyField, const QString &displayField)
{
    TGridColumnEditor &editor = m_model->ColumnEditor(fieldName);
    editor.Kind = TColumnEditorKind::LookupList;
    editor.LookupDataSet = list;
    editor.LookupKeyField = keyField;
    editor.LookupDisplayField = displayField;
    viewport()->update();
}

void TDataGrid::SetDateTimeColumn(const QString &fieldName)
{
    m_model->ColumnEditor(fieldName).Kind = TColumnEditorKind::DateTime;
}

void TDataGrid::SetButtonColumn(const QString &fieldName, std::function<void(TField &)> onButtonClick)
{
    TGridColumnEditor &editor = m_model->ColumnEditor(fieldName);
    editor.Kind = TColumnEditorKind::CustomButton;
    editor.OnButtonClick = std::move(onButtonClick);
}

void TDataGrid::SetColumnPicture(const QString &fieldName, const QString &picture)
{
    m_model->ColumnEditor(fieldName).Picture = picture;
}

void TDataGrid::SetColumnReadOnly(const QString &fieldName, bool readOnly)
{
    m_model->ColumnEditor(fieldName).ReadOnly = readOnly;
}

void TDataGrid::ClearColumnEditor(const QString &fieldName)
{
    m_model->ClearColumnEditor(fieldName);
    viewport()->update();
}

const TGridColumnEditor *TDataGrid::ColumnEditor(const QString &fieldName) const
{
    return m_model->FindColumnEditor(fieldName);
}

bool TDataGrid::editing() const
{
    const TDataSetState state = m_model->State();
    return state == dsEdit || state == dsInsert;
}

void TDataGrid::DeleteCurrentRecord()
{
    TDataSet *dataSet = DataSet();
    // Returns silently with no active dataset or an empty one.
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    // Cancel on the prompt deletes nothing.
    if (!ConfirmOkCancel(QStringLiteral("Delete record?")))
        return;
    keepingViewInStep([dataSet] { dataSet->Delete(); });
}

void TDataGrid::keyPressEvent(QKeyEvent *event)
{
    TDataSet *dataSet = DataSet();
    // Ctrl+Del and a plain Insert need both a modifiable dataset and a writable grid.
    const bool canModify = dataSet && dataSet->CanModify() && !ReadOnly();
    const int key = event->key();
    if (canModify && key == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        DeleteCurrentRecord();
        return;
    }
    if (canModify && key == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        keepingViewInStep([dataSet] { dataSet->Insert(); });
        return;
    }
    if (editing() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Typed in a cell editor, the key comes here too, before the editor has written
        // what was typed; the editor's own commit posts the row then (closeEditor), so one
        // key press is one post and a refusal is shown once.
        if (m_delegate->SubmitQueued() && state() == QAbstractItemView::EditingState) {
            event->accept();
            return;
        }
        m_delegate->ClearSubmitQueued();
        keepingViewInStep([dataSet] { dataSet->Post(); });
        return;
    }
    // Escape cancels only while the dataset is in edit or insert; every other key gets the table
    // view's handling.
    if (editing() && key == Qt::Key_Escape) {
        keepingViewInStep([dataSet] { dataSet->Cancel(); });
        return;
    }
    QTableView::keyPressEvent(event);
}

// Enter in a cell editor posts the row as well. An editor closed because the cursor went
// to another row posts nothing here: the move of the dataset that follows posts it.
void TDataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    // Cleared after every close, so a later Enter on the grid itself posts.
    m_delegate->ClearSubmitQueued();
    TDataSet *dataSet = DataSet();
    // Only a submit hint on a record in edit or insert posts.
    if (hint != QAbstractItemDelegate::SubmitModelCache || !editing() || !dataSet)
        return;
    // The view has already moved to another row but the dataset has not.
    if (currentIndex().isValid() && currentIndex().row() != dataSet->currentRow())
        return;
    keepingViewInStep([dataSet] { dataSet->Post(); });
}

void TDataGrid::AlterGridFocus(int column)
{
    // Ignored while the grid is hidden. A negative column only focuses the grid and repaints it.
    if (!isVisible())
        return;
    if (!hasFocus())
        setFocus();
    if (column >= 0)
        SetSelectedColumn(column);
    viewport()->update();
}
