/*
 * Gives each grid column its own editor, painting and input handling according to the column's
 * TGridColumnEditor settings, which it reads from the TDataGridModel behind the index.
 * createEditor asks the model to put the row into edit first and opens no editor when that is
 * refused, then builds a line edit, combo box, date picker or line-edit-with-button. setEditorData
 * and setModelData move values between the editor and the model's EditRole, which holds the stored
 * value rather than the caption. Check-box columns never get an editor: paint draws a centred
 * indicator and editorEvent toggles it. eventFilter records Return or Enter in m_submitQueued.
 */
#include "platform/DataGridDelegate.h"

#include "data/DataSet.h"
#include "data/DataSource.h"
#include "platform/DataGridModel.h"
#include "platform/PictureMask.h"
#include "trace/ProgramClock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace {

const TDataGridModel *gridModel(const QModelIndex &index)
{
    // Null when the index belongs to some other model, so every caller has to tolerate a missing
    // grid model.
    return qobject_cast<const TDataGridModel *>(index.model());
}

// The text edit inside an ellipsis-button editor.
QLineEdit *lineEditOf(QWidget *editor)
{
    // A plain text editor is the line edit itself; the ellipsis-button editor is a container
    // widget whose line edit is found among its children.
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line;
    return editor->findChild<QLineEdit *>();
}

void fillLookupItems(QComboBox *combo, const TGridColumnEditor &settings)
{
    // Fills the combo from another dataset: each item shows the display field's text and carries
    // the key field's value as item data.
    TDataSet *list = settings.LookupDataSet;
    if (!list || !list->Active())
        return;
    // Fetches every pending row first, so the list offers all rows and not only those fetched so
    // far.
    while (list->canFetchMore())
        list->fetchMore();
    TField *key = list->FindField(settings.LookupKeyField);
    // An empty display field falls back to the key field, so the list then shows the keys
    // themselves.
    TField *shown = list->FindField(
        settings.LookupDisplayField.isEmpty() ? settings.LookupKeyField : settings.LookupDisplayField);
    if (!key || !shown)
        return;
    for (int row = 0; row < list->fetchedRowCount(); ++row)
        combo->addItem(list->displayTextAt(row, *shown), list->valueAt(row, *key));
}

} // namespace

TDataGridDelegate::TDataGridDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

// Returns null when the index has no grid model or the column's field has no editor settings; both
// cases are treated as a plain text column.
const TGridColumnEditor *TDataGridDelegate::editorOf(const QModelIndex &index)
{
    const TDataGridModel *model = gridModel(index);
    return model ? model->EditorAt(index.column()) : nullptr;
}

QWidget *TDataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *model = const_cast<TDataGridModel *>(gridModel(index));
    // Putting the row into edit can fail (inactive dataset, or a refusal already shown to the
    // user); returning null then keeps any editor from opening.
    if (!model || !model->BeginEdit(index.row()))
        return nullptr;
    const TGridColumnEditor *settings = editorOf(index);
    const TField *field = model->FieldAt(index.column());
    if (!settings)
        return createTextEditor(parent, nullptr, index);
    switch (settings->Kind) {
    case TColumnEditorKind::CheckBox:
        // A check-box cell is toggled in editorEvent and never opens an editor widget.
        return nullptr;
    case TColumnEditorKind::PickList:
    case TColumnEditorKind::MappedList:
    case TColumnEditorKind::LookupList:
        return createListEditor(parent, *settings, field);
    case TColumnEditorKind::DateTime: {
        // A pure date field gets a QDateEdit, so setModelData writes a QDate; any other field gets
        // a full date and time.
        auto *picker = field && field->Kind() == TFieldKind::Date ? new QDateEdit(parent) : new QDateTimeEdit(parent);
        picker->setCalendarPopup(true);
        picker->setFrame(false);
        return picker;
    }
    case TColumnEditorKind::CustomButton:
        return createButtonEditor(parent, *settings, index);
    case TColumnEditorKind::Text:
        break;
    }
    return createTextEditor(parent, settings, index);
}

QWidget *TDataGridDelegate::createTextEditor(
    QWidget *parent, const TGridColumnEditor *settings, const QModelIndex &index) const
{
    auto *line = new QLineEdit(parent);
    line->setFrame(false);
    const TField *field = gridModel(index)->FieldAt(index.column());
    // The field's size caps the typed length; a size of zero or less leaves the line edit
    // unlimited.
    if (field && field->Size() > 0)
        line->setMaxLength(field->Size());
    // A number longer than the picture is let in, for the field to refuse with its range.
    if (settings && !settings->Picture.isEmpty())
        line->setValidator(
            new TPictureMaskValidator(settings->Picture, line, TPictureMaskValidator::Length::FieldRange));
    SignalRefusedKeys(line);
    return line;
}

QWidget *TDataGridDelegate::createListEditor(
    QWidget *parent, const TGridColumnEditor &settings, const TField *field) const
{
    auto *combo = new QComboBox(parent);
    combo->setFrame(false);
    if (settings.Kind == TColumnEditorKind::PickList) {
        QStringList items = settings.Items;
        if (settings.Sorted)
            items.sort(Qt::CaseInsensitive);
        // A sorted list is sorted as a copy, case-insensitively, so the settings keep their own
        // order.
        combo->addItems(items);
        // Only a list that allows other text is editable; NoInsert keeps typed text out of the
        // item list.
        combo->setEditable(!settings.ItemsOnly);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (combo->lineEdit() && field && field->Size() > 0)
            combo->lineEdit()->setMaxLength(field->Size());
    } else if (settings.Kind == TColumnEditorKind::MappedList) {
        for (const auto &pair : settings.Captions)
            combo->addItem(pair.first, pair.second);
    } else {
        fillLookupItems(combo, settings);
    }
    return combo;
}

QWidget *TDataGridDelegate::createButtonEditor(
    QWidget *parent, const TGridColumnEditor &settings, const QModelIndex &index) const
{
    auto *box = new QWidget(parent);
    // The container fills its background, so the cell text painted underneath does not show
    // through it.
    box->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *line = new QLineEdit(box);
    line->setFrame(false);
    auto *button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    // The button takes no focus, so clicking it leaves the keyboard focus in the line edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tr("Choose"));
    layout->addWidget(line);
    layout->addWidget(button);
    // Focus given to the editor by the view is passed to the line edit.
    box->setFocusProxy(line);
    TField *field = gridModel(index)->FieldAt(index.column());
    const auto handler = settings.OnButtonClick;
    // The handler is copied into the lambda, so later changes to the column's settings do not
    // affect an editor already open.
    connect(button, &QToolButton::clicked, box, [field, handler, line] {
        if (!handler || !field)
            return;
        handler(*field);
        // After the handler has set the field, its new text is copied into the line edit, so that
        // committing the editor writes the same value back.
        line->setText(field->AsString());
    });
    return box;
}

void TDataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const TDataGridModel *model = gridModel(index);
    const TField *field = model->FieldAt(index.column());
    const QVariant value = index.data(Qt::EditRole);
    // QDateEdit derives from QDateTimeEdit, so this one branch serves both pickers.
    if (auto *picker = qobject_cast<QDateTimeEdit *>(editor)) {
        const QDateTime when = value.toDateTime();
        // A null or invalid stored date opens the picker at ProgramNow() instead.
        picker->setDateTime(when.isValid() ? when : ProgramNow());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Lists whose first item carries data (mapped and lookup lists) are matched by stored
        // value; pick lists are matched by text.
        const int found = combo->itemData(0).isValid() ? combo->findData(value) : combo->findText(value.toString());
        if (found >= 0)
            combo->setCurrentIndex(found);
        else if (combo->isEditable())
            combo->setEditText(value.toString());
        else
            combo->setCurrentIndex(-1); // no value: nothing chosen, Return files nothing under the first item
    } else if (QLineEdit *line = lineEditOf(editor)) {
        // The field formats the stored value for editing; with no field the raw value's text is
        // shown.
        line->setText(field ? field->TextOf(value) : value.toString());
    }
}

void TDataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    QVariant value;
    // QDateEdit is tested before QDateTimeEdit because it is also a QDateTimeEdit; in the other
    // order a date field would receive a full date-time.
    if (auto *dateEdit = qobject_cast<QDateEdit *>(editor))
        value = dateEdit->date();
    else if (auto *picker = qobject_cast<QDateTimeEdit *>(editor))
        value = picker->dateTime();
    else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A pick-only list left with nothing chosen changes nothing.
        if (!combo->isEditable() && combo->currentIndex() < 0)
            return;
        // A chosen item writes its data, e.g. a mapped pair (Yes, Y) writes "Y". Text typed into
        // an editable list that differs from the current item's text is written as typed.
        value = combo->currentData().isValid() && combo->currentText() == combo->itemText(combo->currentIndex())
            ? combo->currentData()
            : QVariant(combo->currentText());
    } else if (QLineEdit *line = lineEditOf(editor))
        value = line->text();
    // An editor left without a change leaves the row unmodified, so nothing is posted.
    const TField *field = gridModel(index)->FieldAt(index.column());
    const QVariant old = index.data(Qt::EditRole);
    bool readable = false;
    // The new value is converted to the field's kind before the comparison, so text such as "5"
    // and a stored number 5 count as equal; text that cannot be converted always goes on to
    // setData.
    const QVariant converted = field ? ToKind(field->Kind(), value, &readable) : value;
    if (readable && converted.isNull() == old.isNull() && converted == old)
        return;
    // The model's setData validates the value against the column's picture and reports any refusal
    // itself.
    model->setData(index, value, Qt::EditRole);
}

void TDataGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TGridColumnEditor *settings = editorOf(index);
    if (settings && settings->Kind == TColumnEditorKind::CheckBox)
        paintCheckBox(painter, option, index);
    else
        QStyledItemDelegate::paint(painter, option, index);
}

void TDataGridDelegate::paintCheckBox(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem cell(option);
    // The cell's background and selection are drawn by the style, without text and without the
    // style's own check indicator, which would otherwise sit at the cell's left.
    initStyleOption(&cell, index);
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    cell.text.clear();
    QStyle *style = cell.widget ? cell.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionViewItem box(option);
    const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    // The indicator is an indicator-sized square centred in the cell.
    box.rect = QRect(0, 0, side, side);
    box.rect.moveCenter(option.rect.center());
    box.state &= ~(QStyle::State_On | QStyle::State_Off);
    // The old on and off states copied from the option are cleared before the state read from the
    // model is set.
    box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
}

bool TDataGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The base filter still does its own commit-and-close handling; the flag is set only when it
    // reports the key unhandled.
    const bool handled = QStyledItemDelegate::eventFilter(object, event);
    if (!handled && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            m_submitQueued = true;
    }
    return handled;
}

bool TDataGridDelegate::helpEvent(
    QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Runs only when the model supplies no tool tip of its own.
    if (event && event->type() == QEvent::ToolTip && index.isValid() && !index.data(Qt::ToolTipRole).isValid()) {
        const QString text = index.data(Qt::DisplayRole).toString();
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QStyle *style = view ? view->style() : QApplication::style();
        // The text counts as cut when it is wider than the cell less a margin on each side; e.g. a
        // 100-pixel cell with a margin of 3 shows the tool tip once the text is wider than 94
        // pixels.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, view) + 1;
        if (!text.isEmpty() && cell.fontMetrics.horizontalAdvance(text) > option.rect.width() - 2 * margin) {
            QToolTip::showText(event->globalPos(), text, view, option.rect);
            // Returning true keeps the base class from showing or hiding a tool tip of its own.
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// A check-box cell toggles on a click anywhere in the cell or on the space bar.
bool TDataGridDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const TGridColumnEditor *settings = editorOf(index);
    if (!settings || settings->Kind != TColumnEditorKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A check box that cannot be edited consumes nothing and never toggles.
    if (!(model->flags(index) & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The test is against the whole cell rectangle, not only the indicator.
        toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
        toggle = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space;
    }
    if (!toggle)
        return false;
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The model turns the new check state into the column's CheckedValue or UncheckedValue.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
