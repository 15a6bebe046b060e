/*
 * The shared base of the record screens: it builds the list grid with its type-ahead boxes, the
 * user-field grid and the notes editor, opens the records with their user-field datasets, and
 * re-sorts the list from its titles. OpenRecordDataSets opens the records in sort order 0, which
 * is the starting value of m_sortOrder. TitleButtonClick maps a clicked column through sortColumns
 * to an order and reopens the list through the description's sort routine. The grid's title
 * callbacks then read m_sortOrder and the dataset state to draw the mark. BuildSearchGrid must run
 * before ShowMode or a title click, because both use m_list.grid.
 */
#include "records/RecordScreen.h"

#include "data/DataModule.h"
#include "platform/DBEdit.h"
#include "platform/DBRichEdit.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "screens/HandleExcepts.h"
#include "screens/SortMark.h"
#include "trace/DebugModule.h"

#include <QLabel>

namespace {

// The label is created in the buddy's parent widget, so it sits in the same area as the widget it
// names.
QLabel *AddBuddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}

} // namespace

TRecordScreen::TRecordScreen(
    const TScreenDescription &screen, const TRecordListDescription &list, TSqlDataSet &records, QWidget *parent)
    : TScreenDialog(screen, records, parent), m_listDescription(list), m_records(records)
{ }

QString TRecordScreen::SortedSql(int sortOrder) const
{
    const QStringList &orders = m_listDescription.orderClauses;
    // orderClauses must hold at least one clause, because an order outside the list falls back to
    // the first one. For example, with two clauses, order 5 gives select plus clause 0.
    return m_listDescription.select + orders.value(sortOrder, orders.first());
}

void TRecordScreen::BuildSearchGrid(
    QWidget *area, TDataSource *source, const char *gridName, const QList<TSearchColumn> &boxes)
{
    // Each box's afterSearch clears the other boxes and repaints the user fields, so only one
    // type-ahead filter applies at a time.
    m_list = AddSearchGrid(area, source, gridName, boxes);
    for (IncrementalSearchBox *box : m_list.boxes)
        connect(box, &IncrementalSearchBox::afterSearch, this, &TRecordScreen::wwIncrementalSearch_AfterSearch);
    TDataGrid *grid = m_list.grid;
    grid->SetReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->SetTitleButtons(true);
    grid->SetDisableWhileEditing(true);
    // Image 0 (black) marks the sort column while browsing and image 1 (grey) marks it otherwise;
    // calcTitleImage picks between them.
    grid->SetTitleImages({SortMark(Qt::black), SortMark(QColor(128, 128, 128))});
    grid->SetOnCalcTitleImage([this](const TField &field) { return calcTitleImage(field); });
    grid->SetOnCalcTitleAttributes(
        [this](const TField &field, TTitleAttributes &attributes) { calcTitleAttributes(field, attributes); });
    connect(grid, &TDataGrid::TitleButtonClick, this, &TRecordScreen::TitleButtonClick);
}

QLabel *TRecordScreen::BuildUserFieldGrid(
    QWidget *area, TDataSource *source, const char *gridName, const QString &caption)
{
    m_userFieldGrid = new TDataGrid(area);
    m_userFieldGrid->setObjectName(QString::fromLatin1(gridName));
    m_userFieldGrid->SetDataSource(source);
    // One column stays fixed while the rest of the user-field grid scrolls.
    m_userFieldGrid->SetFixedCols(1);
    return AddBuddyLabel(caption, m_userFieldGrid);
}

QLabel *TRecordScreen::BuildNotesEditor(QWidget *area, TDataSource *source, const QString &column, const QString &kind)
{
    m_notes = new DBRichEdit(source, column, area);
    m_notes->setObjectName(QStringLiteral("wwDBRichEdit1"));
    // For the kind "Customer" this gives "Edit Customer Note Text", the print job "PLD Customer
    // Notes" and the label "Customer Notes".
    m_notes->SetEditorCaption(QStringLiteral("Edit %1 Note Text").arg(kind));
    m_notes->SetPrintJobName(QStringLiteral("PLD %1 Notes").arg(kind));
    return AddBuddyLabel(kind + QStringLiteral(" Notes"), m_notes);
}

void TRecordScreen::OpenRecordDataSets(TSqlDataSet &definitions, const QString &definitionSql, TSqlDataSet &values,
    const QString &valueSql, TTextTableDataSet &textTable)
{
    const TUserFieldKind kind = m_listDescription.userFields;
    TUserFieldTable &userFields = UserFieldTable(kind);
    // The table stays off while the three datasets open, and the destroy hook turns it off again
    // when the screen goes.
    userFields.SetEnabled(false);
    WhenDestroyed([&textTable, kind] {
        // The text table is closed only while the data module still exists.
        if (DataModule_PLD)
            textTable.Close();
        UserFieldTable(kind).SetEnabled(false);
    });
    // A post of a change is then refused by the write-back rather than run from a table
    // never made.
    bool userFieldsUsable = true;
    try {
        userFields.GenerateTextScheme();
    } catch (const std::exception &error) {
        HandleExcepts(error);
        // On a layout failure the records still open below, but the user fields are never enabled.
        userFieldsUsable = false;
    }
    OpenQuery(m_records, SortedSql(0));
    OpenQuery(definitions, definitionSql);
    OpenQuery(values, valueSql);
    // The table is enabled only after the records, definitions and values are all open; a failure
    // to fill it is reported but leaves it enabled.
    if (userFieldsUsable) {
        userFields.SetEnabled(true);
        try {
            userFields.GenerateTextData();
        } catch (const std::exception &error) {
            HandleExcepts(error);
        }
    }
}

bool TRecordScreen::Browsing() const
{
    // Insert and edit states both count as not browsing.
    return m_records.State() == dsBrowse;
}

void TRecordScreen::TraceTitleClick(const QString &fieldName, int) const
{
    AddLine(QStringLiteral("Clicked field = ") + fieldName);
}

void TRecordScreen::TitleButtonClick(const QString &fieldName)
{
    const TraceScope trace(TraceName(m_list.grid->objectName() + QStringLiteral("TitleButtonClick")));
    // An unlisted column gives -1. For example, with sortColumns {"NAME","NUMBER"} at order 0, a
    // click on "number" gives 1 and re-sorts, while "Name" matches the current order and is
    // ignored, as is any click while editing.
    int sortOrder = int(m_listDescription.sortColumns.indexOf(fieldName.toUpper()));
    if (sortOrder == m_sortOrder || !Browsing())
        sortOrder = -1;
    TraceTitleClick(fieldName, sortOrder);
    if (sortOrder < 0)
        return;
    TUserFieldTable &userFields = UserFieldTable(m_listDescription.userFields);
    // User fields are off while the list reopens and on again on both paths; on failure
    // m_sortOrder keeps the old order.
    userFields.SetEnabled(false);
    try {
        m_listDescription.sort(m_records, SortedSql(sortOrder));
        m_sortOrder = sortOrder;
    } catch (const std::exception &error) {
        userFields.SetEnabled(true);
        HandleExcepts(error);
        return;
    }
    userFields.SetEnabled(true);
    // The list may have come back on another record when the current one was gone.
    userFields.GenerateTextData();
    // Redraws the titles so the mark moves to the new sort column.
    m_list.grid->RefreshTitles();
}

// Only the active screen marks its sort column (not while a child screen is on top).
int TRecordScreen::calcTitleImage(const TField &field) const
{
    if (!isActiveWindow() || m_listDescription.sortColumns.indexOf(field.FieldName().toUpper()) != m_sortOrder)
        return -1;
    // Returns -1 (no image) for any column other than the current sort order's.
    return Browsing() ? 0 : 1;
}

void TRecordScreen::calcTitleAttributes(const TField &, TTitleAttributes &attributes) const
{
    attributes.FontColor = Browsing() ? QColor(Qt::black) : QColor(Qt::white);
}

void TRecordScreen::wwIncrementalSearch_AfterSearch(IncrementalSearchBox *box)
{
    // The type-ahead moved the current record, so its user fields are repainted.
    ClearOtherIncrementalSearches(this, box);
    EvaluateUserFieldGrid();
}

void TRecordScreen::ClearSearches()
{
    m_list.ClearBoxes();
}

void TRecordScreen::EvaluateUserFieldGrid()
{
    // Does nothing before BuildUserFieldGrid has run, and then only repaints.
    if (m_userFieldGrid)
        m_userFieldGrid->viewport()->update();
}

void TRecordScreen::ShowMode(bool browse)
{
    m_list.grid->setEnabled(browse);
    m_list.ShowBoxes(browse);
    m_list.grid->RefreshTitles();
}

void TRecordScreen::FocusName(int index)
{
    // value() gives nullptr for an index outside NameEdits, and the focus then stays where it is.
    if (DBEdit *edit = NameEdits.value(index))
        edit->setFocus();
}
