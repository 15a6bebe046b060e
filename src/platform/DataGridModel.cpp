/*
 * Presents a TDataSource's dataset as a Qt table model. Columns are the dataset's visible fields
 * taken at reset. The row count is kept here and adjusted from the source's insert and remove
 * signals, so the view is told of changes in begin/end order. The cached current row and state are
 * used to repaint the affected rows and their indicator sections. Column editor settings live in a
 * hash keyed by upper-cased field name. Writes go through BeginEdit and then the field's SetValue,
 * and any exception is shown to the user and reported as a failed write.
 */
#include "platform/DataGridModel.h"

#include "data/DataSource.h"
#include "data/Dialogs.h"
#include "platform/PictureMask.h"
#include "trace/Exceptions.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>

void ShowRefusal(const std::exception &e)
{
    // Shows the exception's message through ShowError, so a refused move, edit or value reaches
    // the user instead of the caller.
    ShowError(exceptionMessage(e));
}

TDataGridModel::TDataGridModel(QObject *parent) : QAbstractTableModel(parent) { }

void TDataGridModel::SetDataSource(TDataSource *source)
{
    // Setting the same source again does nothing.
    if (m_source == source)
        return;
    // Drops every connection from the old source to this model.
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (source) {
        connect(source, &TDataSource::dataSetChanged, this, &TDataGridModel::reset);
        connect(source, &TDataSource::layoutChanged, this, &TDataGridModel::reset);
        connect(source, &TDataSource::rowsInserted, this, &TDataGridModel::onRowsInserted);
        connect(source, &TDataSource::rowsRemoved, this, &TDataGridModel::onRowsRemoved);
        connect(source, &TDataSource::dataChanged, this, &TDataGridModel::onDataChanged);
        connect(source, &TDataSource::stateChanged, this, &TDataGridModel::onStateChanged);
        connect(source, &QObject::destroyed, this, &TDataGridModel::reset);
    }
    reset();
    // The reset covers fields and rows; this call picks up the new source's state and repaints the
    // current row.
    onStateChanged();
}

TDataSet *TDataGridModel::DataSet() const
{
    return m_source ? m_source->DataSet() : nullptr;
}

// Fields belong to the dataset: once it (or the data source) is gone they are not used.
TField *TDataGridModel::FieldAt(int column) const
{
    return DataSet() && column >= 0 && column < m_fields.size() ? m_fields.at(column) : nullptr;
}

int TDataGridModel::ColumnOf(const QString &fieldName) const
{
    // Returns -1 with no dataset or no field of that name; names compare case-insensitively.
    if (!DataSet())
        return -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i)->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TDataGridModel::CurrentRow() const
{
    TDataSet *dataSet = DataSet();
    // -1 while the dataset is missing or inactive, so no row is marked current.
    return dataSet && dataSet->Active() ? dataSet->currentRow() : -1;
}

TDataSetState TDataGridModel::State() const
{
    return m_source ? m_source->State() : dsInactive;
}

bool TDataGridModel::CanEdit(const QModelIndex &index) const
{
    TDataSet *dataSet = DataSet();
    const TGridColumnEditor *editor = EditorAt(index.column());
    const TField *field = EditedField(index.column());
    // Editing needs a dataset that allows changes, a written field that is not calculated, and
    // neither the model nor the column set read-only.
    return !m_readOnly && dataSet && dataSet->CanModify() && field && !field->Calculated()
        && !(editor && editor->ReadOnly);
}

// A lookup field picked from its list writes its key field (the agent's name shown, the
// agent's number stored); every other column writes its own field.
TField *TDataGridModel::EditedField(int column) const
{
    TField *field = FieldAt(column);
    const TGridColumnEditor *editor = EditorAt(column);
    if (!field || field->Category() != TFieldCategory::Lookup || !editor
        || editor->Kind != TColumnEditorKind::LookupList)
        return field;
    // The key field is looked up by name in the field's own dataset.
    return field->DataSet().FindField(field->KeyFields());
}

// ---- column editors ----------------------------------------------------------------

TGridColumnEditor &TDataGridModel::ColumnEditor(const QString &fieldName)
{
    // Creates default settings (a text editor) when the name has none yet, so a caller can fill
    // them in place.
    return m_editors[fieldName.toUpper()];
}

const TGridColumnEditor *TDataGridModel::FindColumnEditor(const QString &fieldName) const
{
    const auto found = m_editors.constFind(fieldName.toUpper());
    // The pointer aims into the hash, so it is not to be kept across ColumnEditor or
    // ClearColumnEditor, which may change the hash.
    return found == m_editors.constEnd() ? nullptr : &found.value();
}

const TGridColumnEditor *TDataGridModel::EditorAt(int column) const
{
    const TField *field = FieldAt(column);
    return field ? FindColumnEditor(field->FieldName()) : nullptr;
}

void TDataGridModel::ClearColumnEditor(const QString &fieldName)
{
    m_editors.remove(fieldName.toUpper());
}

void TDataGridModel::SetTitleImages(const QList<QIcon> &images)
{
    m_titleImages = images;
    RefreshTitles();
}

void TDataGridModel::SetTitleAttributes(const TTitleAttributes &attributes)
{
    m_titleAttributes = attributes;
    RefreshTitles();
}

void TDataGridModel::RefreshTitles()
{
    // Asks the view to read all titles again, so images and colours worked out per column are
    // computed afresh.
    if (!m_fields.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_fields.size()) - 1);
}

// ---- following the dataset -----------------------------------------------------------

void TDataGridModel::reset()
{
    // m_following stays true for the duration of the reset and gets back its old value on return.
    const QScopedValueRollback following(m_following, true);
    beginResetModel();
    TDataSet *dataSet = DataSet();
    const bool active = dataSet && dataSet->Active();
    m_fields = dataSet ? dataSet->VisibleFields() : QList<TField *>();
    // Only rows already fetched are counted; more arrive through fetchMore.
    m_rowCount = active ? dataSet->fetchedRowCount() : 0;
    m_currentRow = CurrentRow();
    endResetModel();
    emit currentRowChanged(m_currentRow);
}

// The dataset reports rows after it added them; the model keeps its own count so the
// view hears of them in the order it expects.
void TDataGridModel::onRowsInserted(int first, int last)
{
    const QScopedValueRollback following(m_following, true);
    beginInsertRows({}, first, last);
    m_rowCount += last - first + 1;
    // The row that was current moved down with the others.
    if (m_currentRow >= first)
        m_currentRow += last - first + 1;
    endInsertRows();
}

void TDataGridModel::onRowsRemoved(int first, int last)
{
    const QScopedValueRollback following(m_following, true);
    beginRemoveRows({}, first, last);
    m_rowCount -= last - first + 1;
    // E.g. removing rows 2 to 3 moves a current row 6 to 4, clears a current row 3 to -1 and
    // leaves a current row 1 alone.
    if (m_currentRow > last)
        m_currentRow -= last - first + 1;
    else if (m_currentRow >= first)
        m_currentRow = -1; // gone: whatever the dataset makes current next is news
    endRemoveRows();
}

void TDataGridModel::onDataChanged()
{
    const int previous = m_currentRow;
    m_currentRow = CurrentRow();
    // When the current row moved, the previous row is repainted too, so its indicator is cleared.
    if (previous != m_currentRow)
        emitRowChanged(previous);
    emitRowChanged(m_currentRow);
    if (previous != m_currentRow)
        emit currentRowChanged(m_currentRow);
}

void TDataGridModel::onStateChanged()
{
    m_state = State();
    // The current row and its indicator are repainted, so the glyph follows the new state.
    emitRowChanged(m_currentRow);
    emit stateChanged(m_state);
}

void TDataGridModel::emitRowChanged(int row)
{
    // Rows out of range, such as -1 for no current row, are ignored.
    if (row < 0 || row >= m_rowCount)
        return;
    if (!m_fields.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_fields.size()) - 1));
    // The vertical header change repaints the row's indicator section.
    emit headerDataChanged(Qt::Vertical, row, row);
}

// ---- reading -------------------------------------------------------------------------

int TDataGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int TDataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant TDataGridModel::data(const QModelIndex &index, int role) const
{
    TField *field = FieldAt(index.column());
    if (!field || index.row() >= m_rowCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return displayValue(index.row(), *field);
    case Qt::EditRole: {
        const TField *edited = EditedField(index.column());
        // The edit value is read from the written field, so a lookup column gives editors its key
        // value rather than the caption.
        return edited ? DataSet()->valueAt(index.row(), *edited) : QVariant();
    }
    case Qt::CheckStateRole:
        return checkState(index.row(), *field);
    case Qt::TextAlignmentRole:
        if (IsNumericKind(field->Kind()))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TDataGridModel::displayValue(int row, TField &field) const
{
    const TGridColumnEditor *editor = FindColumnEditor(field.FieldName());
    const QVariant value = DataSet()->valueAt(row, field);
    if (!editor)
        return field.DisplayTextOf(value);
    switch (editor->Kind) {
    case TColumnEditorKind::CheckBox:
        // Check-box columns show no text; only the indicator is painted.
        return QVariant();
    case TColumnEditorKind::MappedList:
        return editor->CaptionOf(field.TextOf(value));
    case TColumnEditorKind::LookupList:
        return lookupCaption(*editor, value);
    default:
        return field.DisplayTextOf(value);
    }
}

QVariant TDataGridModel::checkState(int row, TField &field) const
{
    const TGridColumnEditor *editor = FindColumnEditor(field.FieldName());
    if (!editor || editor->Kind != TColumnEditorKind::CheckBox)
        return QVariant();
    // Any text other than CheckedValue counts as unchecked; e.g. with CheckedValue "1", a stored
    // "Y" shows unchecked.
    const bool checked = field.TextOf(DataSet()->valueAt(row, field)) == editor->CheckedValue;
    return checked ? Qt::Checked : Qt::Unchecked;
}

QString TDataGridModel::lookupCaption(const TGridColumnEditor &editor, const QVariant &value) const
{
    TDataSet *list = editor.LookupDataSet;
    if (!list || !list->Active() || value.isNull() || editor.LookupDisplayField.isEmpty())
        return value.toString();
    TField *shown = list->FindField(editor.LookupDisplayField);
    const QVariant caption = list->Lookup(editor.LookupKeyField, value, editor.LookupDisplayField);
    return shown && !caption.isNull() ? shown->DisplayTextOf(caption) : value.toString();
}

QVariant TDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header gets no data; the indicator header draws its glyphs itself.
    if (orientation == Qt::Vertical)
        return QVariant();
    const TField *field = FieldAt(section);
    if (!field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return field->DisplayLabel();
    case Qt::DecorationRole: {
        const int image = OnCalcTitleImage ? OnCalcTitleImage(*field) : -1;
        // The callback picks an index into the title images; -1 or an index past the list shows no
        // image. With DefaultTitleImages, 0 is the dark arrow and 1 the light one.
        return image >= 0 && image < m_titleImages.size() ? QVariant(m_titleImages.at(image)) : QVariant();
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        // Each title gets its own copy of the grid-wide attributes, so the callback's changes
        // apply to that column only.
        TTitleAttributes attributes = m_titleAttributes;
        if (OnCalcTitleAttributes)
            OnCalcTitleAttributes(*field, attributes);
        const QColor &color = role == Qt::ForegroundRole ? attributes.FontColor : attributes.Background;
        return color.isValid() ? QVariant(color) : QVariant();
    }
    default:
        return QVariant();
    }
}

Qt::ItemFlags TDataGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!CanEdit(index))
        return flags;
    const TGridColumnEditor *editor = EditorAt(index.column());
    if (editor && editor->Kind == TColumnEditorKind::CheckBox)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool TDataGridModel::canFetchMore(const QModelIndex &parent) const
{
    TDataSet *dataSet = DataSet();
    return !parent.isValid() && dataSet && dataSet->Active() && dataSet->canFetchMore();
}

void TDataGridModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        DataSet()->fetchMore();
}

// ---- writing -------------------------------------------------------------------------

void TDataGridModel::moveTo(int row)
{
    TDataSet *dataSet = DataSet();
    // Moves relative to the current row; e.g. from row 4 to row 7 calls MoveBy(3). Callers make
    // sure a dataset is present.
    if (row != dataSet->currentRow())
        dataSet->MoveBy(row - dataSet->currentRow());
}

bool TDataGridModel::BeginEdit(int row)
{
    TDataSet *dataSet = DataSet();
    if (!dataSet || !dataSet->Active())
        return false;
    try {
        moveTo(row);
        // A row already in edit or insert stays in that state; only a browsing dataset is switched
        // to edit.
        if (dataSet->State() == dsBrowse)
            dataSet->Edit();
    } catch (const std::exception &e) {
        ShowRefusal(e);
        return false;
    }
    // True only if the dataset ends up in edit or insert.
    return dataSet->State() == dsEdit || dataSet->State() == dsInsert;
}

bool TDataGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TField *field = EditedField(index.column());
    if (!field || !CanEdit(index) || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    QVariant stored = value;
    if (role == Qt::CheckStateRole) {
        const TGridColumnEditor *editor = FindColumnEditor(field->FieldName());
        if (!editor)
            return false;
        const bool checked = value.toInt() == Qt::Checked;
        // A check state is stored as the column's CheckedValue or UncheckedValue text.
        stored = checked ? editor->CheckedValue : editor->UncheckedValue;
    }
    if (!BeginEdit(index.row()))
        return false;
    try {
        // The picture is checked only for typed values, against the settings kept under the
        // written field's name.
        if (const TGridColumnEditor *editor = FindColumnEditor(field->FieldName()); editor && role == Qt::EditRole)
            CheckAgainstPicture(*field, editor->Picture, stored.toString());
        field->SetValue(stored);
    } catch (const std::exception &e) {
        ShowRefusal(e);
        return false;
    }
    // Emitted only after the field has accepted the value.
    emit fieldEdited(field);
    return true;
}
