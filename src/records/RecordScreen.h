#pragma once

#include "data/UserFieldTable.h"
#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DBEdit;
class DBRichEdit;
class IncrementalSearchBox;
class QLabel;
class TDataGrid;
class TDataSet;
class TDataSource;
class TField;
class TSqlDataSet;
class TTextTableDataSet;
struct TTitleAttributes;

// How a record list is read and sorted: the select, the title column and order clause of
// each sort order (order 0 when the screen opens), and the data module's routine that
// reopens it in another order on the same record.
struct TRecordListDescription
{
    QString select; // "SELECT ... FROM <TABLE> "
    QStringList sortColumns;
    QStringList orderClauses;
    std::function<bool(TSqlDataSet &, const QString &)> sort;
    TUserFieldKind userFields;
};

// What the record screens of names (customers, vendors, commission agents) share: the
// list with its type-ahead boxes whose titles sort it keeping the selection, the user
// fields in a grid, the notes editor, the name edits the rules focus, and the opening of
// the three datasets behind the user fields. A screen of this kind adds its field list.
class TRecordScreen : public TScreenDialog
{
    Q_OBJECT
public:
    int SortOrder() const { return m_sortOrder; }
    QString SortedSql(int sortOrder) const;

    // A click on a list title: re-sorts when the column is another sort order's.
    void TitleButtonClick(const QString &fieldName);
    void wwIncrementalSearch_AfterSearch(IncrementalSearchBox *box);
    // Empties the list's type-ahead boxes.
    void ClearSearches();
    // Shows the current record's user fields again.
    void EvaluateUserFieldGrid();
    // List enabled and type-ahead boxes shown only while browsing.
    void ShowMode(bool browsing);
    // Focus on the name edit of that position (the first by default).
    void FocusName(int index = 0);

    TDataGrid *ListGrid() const { return m_list.grid; }
    TDataGrid *UserFieldGrid() const { return m_userFieldGrid; }

protected:
    TRecordScreen(
        const TScreenDescription &screen, const TRecordListDescription &list, TSqlDataSet &records, QWidget *parent);

    void BuildSearchGrid(QWidget *area, TDataSource *source, const char *gridName, const QList<TSearchColumn> &boxes);
    // The user-field grid on the text table's source, with its label.
    QLabel *BuildUserFieldGrid(QWidget *area, TDataSource *source, const char *gridName, const QString &caption);
    // The notes editor of the kind ("Customer"): label, editor caption and print job.
    QLabel *BuildNotesEditor(QWidget *area, TDataSource *source, const QString &column, const QString &kind);
    // Writes the text table's layout, opens the records and the user-field definitions
    // and values, then fills the text table. A data folder that cannot be written is
    // reported and the records still open to read, their user fields off.
    void OpenRecordDataSets(TSqlDataSet &definitions, const QString &definitionSql, TSqlDataSet &values,
        const QString &valueSql, TTextTableDataSet &textTable);
    // Traces a title click; sortOrder is the order it sorts into, -1 when it sorts nothing.
    virtual void TraceTitleClick(const QString &fieldName, int sortOrder) const;
    bool Browsing() const;

    QList<DBEdit *> NameEdits;
    TSearchGrid m_list;
    DBRichEdit *m_notes = nullptr;

private:
    int calcTitleImage(const TField &field) const;
    void calcTitleAttributes(const TField &field, TTitleAttributes &attributes) const;

    TRecordListDescription m_listDescription;
    TSqlDataSet &m_records;
    TDataGrid *m_userFieldGrid = nullptr;
    int m_sortOrder = 0;
};
