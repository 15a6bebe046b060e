#pragma once

#include "data/DataSet.h"
#include "platform/DataGridColumns.h"

#include "data/DataSource.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QPointer>

#include <functional>

class TDataSource;

// The table a data grid shows: the visible fields of a data source's dataset, in Index
// order, over the rows fetched so far. More rows are fetched as the view scrolls down;
// the dataset's own notifications keep the row count, the current row and the columns.
// Writes go through the dataset: a cell change puts it into edit and sets the field.
class TDataGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataGridModel(QObject *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source);
    TDataSet *DataSet() const;

    TField *FieldAt(int column) const;
    // The field an edit of the column writes (a lookup column: its key field).
    TField *EditedField(int column) const;
    int ColumnOf(const QString &fieldName) const; // -1 when not shown
    int CurrentRow() const; // the dataset's, -1 when none
    TDataSetState State() const;
    // True while the model takes in rows the dataset added or removed: the view's
    // current row moves with them then, and must not move the dataset.
    bool FollowingDataSet() const { return m_following; }

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    bool CanEdit(const QModelIndex &index) const;

    TGridColumnEditor &ColumnEditor(const QString &fieldName);
    const TGridColumnEditor *FindColumnEditor(const QString &fieldName) const;
    const TGridColumnEditor *EditorAt(int column) const;
    void ClearColumnEditor(const QString &fieldName);

    // Titles: image by index from the image list, colours from the defaults, both
    // overridable per field by the screen's handlers.
    void SetTitleImages(const QList<QIcon> &images);
    void SetTitleAttributes(const TTitleAttributes &attributes);
    std::function<int(const TField &)> OnCalcTitleImage;
    std::function<void(const TField &, TTitleAttributes &)> OnCalcTitleAttributes;
    void RefreshTitles();

    // Moves the dataset to the row and puts it into edit; false when it refused (the
    // refusal has been shown).
    bool BeginEdit(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void currentRowChanged(int row);
    void stateChanged(TDataSetState state);
    void fieldEdited(TField *field);

private:
    void reset();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onDataChanged();
    void onStateChanged();
    void emitRowChanged(int row);
    void moveTo(int row);
    QVariant displayValue(int row, TField &field) const;
    QVariant checkState(int row, TField &field) const;
    QString lookupCaption(const TGridColumnEditor &editor, const QVariant &value) const;

    QPointer<TDataSource> m_source;
    QList<TField *> m_fields;
    int m_rowCount = 0;
    int m_currentRow = -1;
    TDataSetState m_state = dsInactive;
    bool m_readOnly = false;
    bool m_following = false;
    QHash<QString, TGridColumnEditor> m_editors; // by upper-case field name
    QList<QIcon> m_titleImages;
    TTitleAttributes m_titleAttributes;
};

// Shows a refused operation as the program's error box.
void ShowRefusal(const std::exception &e);
