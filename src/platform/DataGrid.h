#pragma once

#include "data/ControlInterfaces.h"
#include "data/DataSet.h"
#include "platform/DataGridColumns.h"

#include <QIcon>
#include <QList>
#include <QTableView>

#include <functional>

class TDataGridDelegate;
class TDataGridFooter;
class TDataGridFrozenView;
class TDataGridModel;
class TDataSource;

// The program's data-aware grid: a table view over a data source. It shows the visible
// fields of the dataset in Index order under their DisplayLabel, DisplayWidth characters
// wide, formatted by the field; fetches rows as it scrolls; keeps its current row and
// the dataset's together both ways; edits through the dataset (opening a cell editor
// puts the dataset into edit, Enter or leaving the row posts, Escape cancels, Insert
// inserts, Ctrl+Del deletes after "Delete record?").
//
// Options the screens set: read-only, row indicator, multi-select (bookmarks in the
// order the rows were selected), title buttons with images and colours per column,
// fixed first columns, a footer row, per-column editors, the info-tip background, and
// greying itself while the dataset is being edited.
class TDataGrid : public QTableView, public IGridFocus
{
    Q_OBJECT
public:
    explicit TDataGrid(QWidget *parent = nullptr);
    ~TDataGrid() override;

    TDataSource *DataSource() const;
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;
    TDataGridModel *GridModel() const { return m_model; }

    // Columns, as shown.
    int ColumnCount() const;
    TField *ColumnField(int column) const;
    int FieldColumn(const QString &fieldName) const; // -1 when not shown
    int SelectedColumn() const;
    void SetSelectedColumn(int column);
    // Pixels for a width in characters, from the font's average character width.
    int CharsToPixels(int chars) const;
    // The width a column gets from its field: DisplayWidth (or a default by kind), never
    // narrower than its title.
    int DefaultColumnWidth(const TField &field) const;

    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool ShowIndicator() const;
    void SetShowIndicator(bool show);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool multiSelect);
    // Multi-select: the selected rows in the order they were selected. Otherwise the
    // current row's bookmark alone.
    QList<TBookmark> SelectedBookmarks() const;
    bool TitleButtons() const { return m_titleButtons; }
    void SetTitleButtons(bool titleButtons);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    bool InfoTipBackground() const { return m_infoTip; }
    void SetInfoTipBackground(bool infoTip);
    // Disabled and grey while the dataset is in edit or insert (lists that must not move).
    bool DisableWhileEditing() const { return m_disableWhileEditing; }
    void SetDisableWhileEditing(bool disable);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

    // Title images (image 0, 1, ... chosen per field by OnCalcTitleImage; -1 for none) and
    // title colours (defaults, then OnCalcTitleAttributes per field).
    void SetTitleImages(const QList<QIcon> &images);
    void SetTitleAttributes(const TTitleAttributes &attributes);
    void SetOnCalcTitleImage(std::function<int(const TField &)> handler);
    void SetOnCalcTitleAttributes(std::function<void(const TField &, TTitleAttributes &)> handler);
    void RefreshTitles();

    // Footer row.
    bool ShowFooter() const;
    void SetShowFooter(bool show);
    void SetFooterText(const QString &fieldName, const QString &text);
    QString FooterText(const QString &fieldName) const;
    void SetFooterColor(const QColor &color);
    void SetFooterColumnColor(const QString &fieldName, const QColor &color);
    QColor FooterColor(const QString &fieldName) const;
    TDataGridFooter *Footer() const { return m_footer; }

    // Column editors, by field name.
    void SetCheckBoxColumn(const QString &fieldName, const QString &checkedValue = QStringLiteral("1"),
        const QString &uncheckedValue = QStringLiteral("0"));
    void SetPickListColumn(const QString &fieldName, const QStringList &items, bool itemsOnly, bool sorted = false);
    void SetMappedListColumn(const QString &fieldName, const QList<QPair<QString, QString>> &captionsAndValues);
    void SetLookupColumn(
        const QString &fieldName, TDataSet *list, const QString &keyField, const QString &displayField = QString());
    void SetDateTimeColumn(const QString &fieldName);
    void SetButtonColumn(const QString &fieldName, std::function<void(TField &)> onButtonClick);
    void SetColumnPicture(const QString &fieldName, const QString &picture);
    void SetColumnReadOnly(const QString &fieldName, bool readOnly);
    void ClearColumnEditor(const QString &fieldName);
    const TGridColumnEditor *ColumnEditor(const QString &fieldName) const;

    // Asks "Delete record?" and deletes the current row on OK.
    void DeleteCurrentRecord();

    void AlterGridFocus(int column) override;

    // Geometry the footer and the grid routines use.
    int FrozenAreaRight() const;
    QRect FooterCellRect(int column) const;

signals:
    void TitleButtonClick(const QString &fieldName);
    // The user changed a field through a cell.
    void FieldChanged(TField *field);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void applyColumnWidths();
    void restoreSelection();
    void syncToDataSet();
    void onCurrentChanged(const QModelIndex &current);
    void onStateChanged(TDataSetState state);
    void onTitleClicked(int column);
    void commitOpenEditor();
    void updateEditTriggers();
    void updateFooterAndFrozen();
    bool editing() const;
    template <typename Action> void keepingViewInStep(Action &&action);

    TDataGridModel *m_model;
    TDataGridDelegate *m_delegate;
    TDataGridFooter *m_footer = nullptr;
    TDataGridFrozenView *m_frozen = nullptr;
    QList<TBookmark> m_selected;
    bool m_syncing = false;
    bool m_restoring = false;
    bool m_multiSelect = false;
    bool m_titleButtons = false;
    bool m_infoTip = false;
    bool m_disableWhileEditing = false;
    bool m_inGeometry = false;
    int m_fixedCols = 0;
    int m_tag = 0;
};
