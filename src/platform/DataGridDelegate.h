#pragma once

#include <QStyledItemDelegate>

class TDataGridModel;
class TField;
struct TGridColumnEditor;

// Cell editors of a data grid, chosen by the column's editor settings: text with an
// optional picture, drop-down lists, a date-time picker, an ellipsis button; check-box
// columns are drawn centred and toggled by a click or the space bar. Opening an editor
// puts the dataset into edit first, so the row indicator shows it while the user types.
class TDataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TDataGridDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Return or Enter typed in a cell editor: Qt commits and closes the editor a moment
    // later, and the grid posts the row then; the key also reaches the grid, which must
    // not post a second time. Cleared when the editor is closed.
    bool SubmitQueued() const { return m_submitQueued; }
    void ClearSubmitQueued() { m_submitQueued = false; }

    // A value cut by its column's width shows whole as the cell's tool tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    static const TGridColumnEditor *editorOf(const QModelIndex &index);
    QWidget *createListEditor(QWidget *parent, const TGridColumnEditor &settings, const TField *field) const;
    QWidget *createButtonEditor(QWidget *parent, const TGridColumnEditor &settings, const QModelIndex &index) const;
    QWidget *createTextEditor(QWidget *parent, const TGridColumnEditor *settings, const QModelIndex &index) const;
    void paintCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    bool m_submitQueued = false;
};
