/*
 * Builds an address-record screen whose table, columns, datasets and labels all come from a
 * TAddressRecordDescription. The prefix names the table and starts each column name, and kind
 * names the window position and captions. The constructor lays out the address edits, the list
 * with name and number lookups, the user-field grid, the notes editor and a bottom row of dates
 * and navigator at fixed places. OpenDataSets opens the user-field definitions and values, then
 * places the controls, because the list width depends on open data.
 */
#include "records/AddressRecordScreen.h"

#include "data/DataModule.h"
#include "data/Schema.h"
#include "platform/DBEdit.h"
#include "platform/DBNavigator.h"
#include "platform/DBRichEdit.h"
#include "platform/DBText.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/WindowPositionKeeper.h"
#include "records/RecordRules.h"
#include "screens/FieldRows.h"
#include "trace/widgets/TqivStatus.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Fixed layout numbers: the window is fixed at 720 by 540, and the left column is 320 wide,
// starting 8 pixels in.
constexpr int FormWidth = 720;
constexpr int FormHeight = 540;
constexpr int Margin = 8;
constexpr int LeftWidth = 320;
constexpr int ListTop = 8;
constexpr int ListHeight = 220;
constexpr int SearchGap = 3;
// The user-field grid runs from 252 to 336. The notes start at 252 + 84 + 22 = 358 and are 56
// high.
constexpr int UserGridTop = 252;
constexpr int UserGridHeight = 84;
constexpr int NotesGap = 22;
constexpr int NotesHeight = 56;

// For example, a prefix "VENDOR" and part "CITY" give "VENDOR_CITY".
QString Column(const TAddressRecordDescription &record, const char *part)
{
    return record.prefix + QLatin1Char('_') + QString::fromLatin1(part);
}

// Restore in the constructor and Save in the destructor both use this name, so they read and write
// the same entry.
QString PositionName(const TAddressRecordDescription &record)
{
    return QStringLiteral("Form_") + record.kind;
}

} // namespace

// Selects twelve columns from the table named by the prefix, with two list orders: by name, then
// by number.
TRecordListDescription AddressRecordList(const TAddressRecordDescription &record)
{
    const QString &table = record.prefix;
    QStringList columns;
    for (const char *part : {"NAME_KEY", "KEY", "ADDRESS1", "ADDRESS2", "CITY", "STATE", "ZIP", "COUNTRY", "ENTRY_DATE",
             "MODIFY_DATE", "BLOB", "NAME_SORT"})
        columns << Column(record, part);
    // The member-function pointer is copied so the lambda holds it by value rather than through
    // record. It is called on DataModule_PLD whenever the list sorts.
    const auto sort = record.sort;
    // By name, then by number: the table's list orders, each with its index, so the list
    // selects the name's sort key too and a record far down is found by position.
    return {.select = QStringLiteral("SELECT %1 FROM %2 ").arg(columns.join(QStringLiteral(", ")), table),
        .sortColumns = {Column(record, "NAME_KEY"), Column(record, "KEY")},
        .orderClauses = {ListOrderBy(table, 0), ListOrderBy(table, 1)},
        .sort = [sort](TSqlDataSet &query, const QString &sql) { return (DataModule_PLD->*sort)(query, sql); },
        .userFields = record.userFields};
}

TAddressRecordScreen::TAddressRecordScreen(
    const TScreenDescription &screen, const TAddressRecordDescription &record, QWidget *parent)
    : TRecordScreen(screen, AddressRecordList(record), *(DataModule_PLD->*record.records), parent),
      m_record(record),
      m_records(*(DataModule_PLD->*record.records))
{
    auto *page = new QVBoxLayout(this);
    m_area = new QWidget(this);
    page->addWidget(m_area, 1);
    buildAddress(m_area);
    buildList(m_area);
    m_userFieldsLabel = BuildUserFieldGrid(m_area, DataModule_PLD->*record.userSource,
        QStringLiteral("wwDBGrid_ASCII_%1_USER").arg(record.prefix).toLatin1().constData(),
        record.kind + QStringLiteral(" User Fields"));
    // The notes editor is bound to the record's BLOB column.
    m_notesLabel = BuildNotesEditor(m_area, DataModule_PLD->*record.source, Column(record, "BLOB"), record.kind);
    buildBottomRow(page);
    AddButtonRow(page, {.okIsDefault = true});
    qivStatus1 = AddStatusBar(page);
    // The fixed size matches FormWidth, which placeControls uses to place the list and the notes.
    setFixedSize(FormWidth, FormHeight);
    WindowPositionKeeper::Restore(this, PositionName(record));
}

TAddressRecordScreen::~TAddressRecordScreen()
{
    WindowPositionKeeper::Save(this, PositionName(m_record));
}

void TAddressRecordScreen::buildAddress(QWidget *area)
{
    m_address = new QWidget(area);
    TFieldRows rows(m_address, DataModule_PLD->*m_record.source);
    // With margins cleared, the edits start at the widget's own edge, and the widget itself is
    // placed at Margin.
    rows.layout()->setContentsMargins(0, 0, 0, 0);
    m_address->setLayout(rows.layout());
    NameEdit = rows.AddEdit(
        {m_record.nameEdit, Column(m_record, "NAME_KEY"), QStringLiteral("&Name"), QStringLiteral("Name"), 1110});
    NameEdits = {NameEdit};
    const QList<TBoundEdit> address {
        {"AddressLine1", Column(m_record, "ADDRESS1"), QStringLiteral("Address"), QStringLiteral("First address line"),
            1130},
        {"AddressLine2", Column(m_record, "ADDRESS2"), QString(), QStringLiteral("Second address line"), 1140},
        {"City", Column(m_record, "CITY"), QStringLiteral("City"), QStringLiteral("City"), 1150},
        {"State", Column(m_record, "STATE"), QStringLiteral("State/Province"), QStringLiteral("State/Province"), 1160},
        {"Zip", Column(m_record, "ZIP"), QStringLiteral("Postal code"), QStringLiteral("Postal code"), 1170},
        {"Country", Column(m_record, "COUNTRY"), QStringLiteral("Country"), QStringLiteral("Country"), 1180},
    };
    for (const TBoundEdit &field : address)
        rows.AddEdit(field);
    // The height comes from sizeHint after all seven rows are added.
    m_address->setGeometry(Margin, ListTop, LeftWidth, m_address->sizeHint().height());
}

void TAddressRecordScreen::buildList(QWidget *area)
{
    const QString grid = QStringLiteral("wwDBGrid_") + m_record.prefix;
    BuildSearchGrid(area, DataModule_PLD->*m_record.source, grid.toLatin1().constData(),
        {{"wwIncrementalSearch_Name", Column(m_record, "NAME_KEY"), QStringLiteral("Name lookup")},
            {"wwIncrementalSearch_Number", Column(m_record, "KEY"), QStringLiteral("Number lookup")}});
    // Only the height is set here; the width is fitted in placeControls once the records are open.
    ListGrid()->resize(ListGrid()->width(), ListHeight);
}

void TAddressRecordScreen::buildBottomRow(QBoxLayout *page)
{
    auto *row = new QHBoxLayout;
    // Each date appears as a sunken panel, as wide as "00/00/0000" plus 12 pixels, after its
    // caption.
    const auto addDate = [&](const QString &caption, const char *name, const char *part) {
        auto *text = new DBText(DataModule_PLD->*m_record.source, Column(m_record, part), this);
        text->setObjectName(QString::fromLatin1(name));
        text->setFrameShape(QFrame::Panel);
        text->setFrameShadow(QFrame::Sunken);
        text->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 12);
        row->addWidget(new QLabel(caption, this));
        row->addWidget(text);
        return text;
    };
    DBText_EntryDate = addDate(QStringLiteral("Entry Date"), "DBText_EntryDate", "ENTRY_DATE");
    DBText_ModifyDate = addDate(QStringLiteral("Modify Date"), "DBText_ModifyDate", "MODIFY_DATE");
    row->addStretch();
    DBNavigator1 = new DBNavigator(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->SetDataSource(DataModule_PLD->*m_record.source);
    row->addWidget(DBNavigator1);
    page->addLayout(row);
}

void TAddressRecordScreen::OpenDataSets()
{
    const QString &table = m_record.prefix;
    // With prefix VENDOR, for example, the definitions come from CONTROL_USER_VENDOR, and the
    // values come from VENDOR_USER for the :VENDOR_KEY parameter, sorted by VENDOR_USER_ID_KEY.
    const QString definitionTable = QStringLiteral("CONTROL_USER_") + table;
    const QString definitionSql = QStringLiteral("SELECT USER_%1_DEFINE_KEY FROM %2 ").arg(table, definitionTable)
        + ListOrderBy(definitionTable);
    const QString valueSql = QStringLiteral("SELECT %1_KEY, %1_USER_ID_KEY, %1_USER_VALUE_KEY FROM %1_USER "
                                            "WHERE %1_KEY = :%1_KEY ORDER BY %1_USER_ID_KEY")
                                 .arg(table);
    OpenRecordDataSets(*(DataModule_PLD->*m_record.definitions), definitionSql, *(DataModule_PLD->*m_record.userValues),
        valueSql, *(DataModule_PLD->*m_record.userTable));
    // Placement follows the opening of the datasets; then the user-field grid is evaluated.
    placeControls();
    EvaluateUserFieldGrid();
}

// The list's right margin is the name edit's left margin plus 2 pixels; the notes span
// the window less the left margin on both sides.
void TAddressRecordScreen::placeControls()
{
    TDataGrid *grid = ListGrid();
    // The grid is fitted only while the records are open; otherwise it keeps its current width.
    if (m_records.Active())
        AlterGridWidth(grid, false, 0);
    // The usable width is the window less the layout's left margin twice. With a margin of 9 it is
    // 702, so a grid 300 wide is placed at x = 702 - 8 - 2 - 300 = 392.
    const int width = FormWidth - 2 * layout()->contentsMargins().left();
    grid->move(width - Margin - 2 - grid->width(), ListTop);
    // The lookup boxes go under the list, SearchGap apart.
    m_list.PlaceBoxes(SearchGap, 2);
    UserFieldGrid()->setGeometry(Margin, UserGridTop, LeftWidth, UserGridHeight);
    // Each caption sits just above its control: 16 pixels for the user fields and 18 for the
    // notes.
    m_userFieldsLabel->move(Margin, UserGridTop - 16);
    const int notesTop = UserGridTop + UserGridHeight + NotesGap;
    m_notes->setGeometry(Margin, notesTop, width - 2 * Margin, NotesHeight);
    m_notesLabel->move(Margin, notesTop - 18);
}

void TAddressRecordScreen::FormActivate()
{
    // Focus goes to the name edit before the navigator buttons and status are set.
    FocusName(0);
    ShowButtons();
}

void TAddressRecordScreen::ShowButtons()
{
    // The buttons and status follow whether the records are empty, and the call is also told
    // whether the screen is visible.
    SetRecordNavigatorButtons(
        m_records, DataModule_PLD->CommonEmptyEvaluation(m_records), qivStatus1, DBNavigator1, isVisible());
}
