/*
 * Builds and runs a report's selection screen from a TReportSelectionDescription. It shows a
 * multi-select grid over a candidate dataset, plus date pickers, a history box, a distribution
 * list, a label-sheet start position or envelope offsets, each only when the description asks for
 * it. QueryOpenSelect reads the candidate list by wrapping the description's SQL in an ORDER BY
 * for the chosen sort and binding only the parameters that SQL names. Date changes, the history
 * box, title clicks and the distribution choice all end in it. Print hands the run to the report
 * module and brackets billing runs with the billing-table calls. For distributions, the chosen
 * customers are copied into TEMP_CUSTOMER under this workstation's key before the list is read.
 */
#include "reports/ReportSelection.h"

#include "data/BoundQuery.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "data/FieldValue.h"
#include "data/Schema.h"
#include "data/SqlParameters.h"
#include "data/UnitOfWork.h"
#include "data/WorkstationKey.h"
#include "platform/DBDateTimePicker.h"
#include "platform/DataGrid.h"
#include "platform/GridRoutines.h"
#include "platform/IncrementalSearchBox.h"
#include "platform/WindowPositionKeeper.h"
#include "reports/BillingPdf.h"
#include "reports/BillingReports.h"
#include "reports/BillingTable.h"
#include "reports/CommonRoutines.h"
#include "reports/EnvelopeSketch.h"
#include "reports/ReportModule.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportState.h"
#include "screens/HelpWindow.h"
#include "screens/ScreenPopup.h"
#include "screens/SortMark.h"
#include "trace/DebugModule.h"
#include "trace/ProgramClock.h"
#include "trace/ProgramValues.h"
#include "trace/widgets/TqivStatus.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int GridHeight = 300;
// Pixels kept below the grid for the type-ahead boxes; the grid area is GridHeight plus this.
constexpr int SearchBoxRoom = 30;
// The grid area is never narrower than this, so a narrow grid is centred in it rather than
// shrinking the screen.
constexpr int MinimumListWidth = 560;
constexpr int TempCustomerRowsPerInsert = 200; // four values a row, under SQLite's 999

// Object names of the type-ahead boxes, under the columns in order.
const char *const SearchBoxNames[]
    = {"wwIncrementalSearch1", "wwIncrementalSearch2", "wwIncrementalSearch3", "wwIncrementalSearch4",
        "wwIncrementalSearch5", "wwIncrementalSearch6", "wwIncrementalSearch7", "wwIncrementalSearch8"};

// The dataset the candidate list is read into. Utility, and any value the switch does not name,
// falls back to wwQuery_Utility.
TSqlDataSet &CandidateSetOf(const TReportSelectionDescription &member)
{
    switch (member.candidateSet) {
    case TCandidateSet::CustomerProjectView:
        return *DataModule_PLD->wwQuery_VIEW_CUSTOMER_PROJECT;
    case TCandidateSet::VendorSuppliesView:
        return *DataModule_PLD->wwQuery_VIEW_VENDOR_SUPPLIES;
    case TCandidateSet::Utility:
        break;
    }
    return *DataModule_PLD->wwQuery_Utility;
}

// autoDefault is off, so focusing one of these buttons does not take Enter away from Print, which
// is the screen's default button.
QPushButton *RoundButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #808080; border-radius: 10px; "
                                         "padding: 3px 12px; background: #e8e8e8; }"
                                         "QPushButton:pressed { background: #c8c8c8; }"));
    return button;
}

// One key for both saving (in the destructor) and restoring (in buildEnvelope) the feed type.
QString SettingsKeyFeed()
{
    return QStringLiteral("rgFeedType_ItemIndex");
}

} // namespace

// The chosen sort's field, its tie-break and then the identity columns go into ORDER BY. Each one
// is replaced by its sort-key column when the description lists that key, and empty names and
// repeats are dropped. For a sort A then B with identity A, C and no sort keys, the result is
// ORDER BY A, B, C. An index outside `sorts` gives a default sort, so only the identity columns
// order the list.
QString CandidateSql(const TReportSelectionDescription &member, int sortIndex)
{
    QStringList order;
    const auto add = [&](const QString &column) {
        if (column.isEmpty())
            return;
        const QString key = SortKeyColumnName(column);
        const QString by = member.sortKeys.contains(key) ? key : column;
        if (!order.contains(by))
            order << by;
    };
    const TSelectionSort sort = member.sorts.value(sortIndex);
    add(sort.field);
    add(sort.then);
    for (const QString &column : member.identity)
        add(column);
    // Wrapping the description's SQL as the subquery CANDIDATE lets the ORDER BY name that query's
    // output columns.
    return QStringLiteral("SELECT * FROM (") + member.candidates + QStringLiteral(") CANDIDATE ORDER BY ")
        + order.join(QStringLiteral(", "));
}

TForm_ReportSelection::TForm_ReportSelection(const TReportSelectionDescription &member, QWidget *parent)
    : TScreenDialog(member.screen, CandidateSetOf(member), parent), m_pointer(*member.global, this), m_member(member)
{
    const TraceScope trace(TraceName(QStringLiteral("FormCreate")));
    // Set when the screen is built, so the report module knows which report this screen belongs
    // to.
    CurrentReportCode = m_member.screen.code;

    auto *page = new QVBoxLayout(this);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Panel_Selection"));
    frame->setFrameShape(QFrame::StyledPanel);
    page->addWidget(frame);
    auto *inFrame = new QVBoxLayout(frame);
    auto *top = new QGridLayout;
    inFrame->addLayout(top);

    // "All" 8 pixels right of the caption.
    auto *caption = new QHBoxLayout;
    caption->setSpacing(8);
    Label_DataSelection = new QLabel(QStringLiteral("Data Selection"), frame);
    Label_DataSelection->setObjectName(QStringLiteral("Label_DataSelection"));
    caption->addWidget(Label_DataSelection);
    fcShapeBtn3 = RoundButton(QStringLiteral("All"), "fcShapeBtn3", frame);
    fcShapeBtn3->setToolTip(QStringLiteral("Select or clear all rows"));
    connect(fcShapeBtn3, &QPushButton::clicked, this, &TForm_ReportSelection::fcShapeBtn3Click);
    caption->addWidget(fcShapeBtn3);
    caption->addStretch();
    // Row 1 holds the input boxes, and the date captions take row 0 above them.
    top->addLayout(caption, 1, 0, Qt::AlignBottom | Qt::AlignLeft);
    // Column 0 takes all spare width, which pushes the date and distribution boxes to the right.
    top->setColumnStretch(0, 1);
    if (m_member.dates != TSelectionDates::None)
        buildDates(frame, top);
    if (m_member.distribution)
        buildDistribution(frame, top);

    auto *listRow = new QHBoxLayout;
    m_gridArea = new QWidget(frame);
    m_gridArea->setObjectName(QStringLiteral("Panel_Grid"));
    listRow->addWidget(m_gridArea, 1, Qt::AlignTop);
    if (m_member.labelPosition)
        listRow->addWidget(buildLabelSheet());
    if (m_member.envelope)
        listRow->addWidget(buildEnvelope());
    inFrame->addLayout(listRow);
    // Built after the area is in the layout, so the grid's parent is already placed.
    buildGrid(m_gridArea);

    TButtonRowOptions buttons;
    buttons.beforeOk = {{"BitBtn_Print", QStringLiteral("&Print"), QStringLiteral("Output document to printer")}};
    if (m_member.billing)
        buttons.beforeOk.push_back({"BitBtn_PdfPerCustomer", QStringLiteral("Save as PDF per c&ustomer"),
            QStringLiteral("One PDF file per customer, in a folder you choose")});
    AddButtonRow(page, buttons);
    Buttons.BitBtn_Ok->hide(); // printing leaves the screen open; Close closes it
    BitBtn_Print = Buttons.Extra("BitBtn_Print");
    BitBtn_Print->setDefault(true);
    // Printing goes through the extra Print button, which is also the default for Enter.
    connect(BitBtn_Print, &QPushButton::clicked, this, &TForm_ReportSelection::BitBtn_PrintClick);
    if (m_member.billing) {
        BitBtn_PdfPerCustomer = Buttons.Extra("BitBtn_PdfPerCustomer");
        connect(BitBtn_PdfPerCustomer, &QPushButton::clicked, this, [this] {
            const TraceScope trace(TraceName(QStringLiteral("BitBtn_PdfPerCustomerClick")));
            SaveBillingPdfPerCustomer(*this);
        });
    }
    // Removes every handler the button row connected to this screen, so a click opens only this
    // report's help page.
    disconnect(Buttons.HelpBtn, &QPushButton::clicked, this, nullptr);
    connect(Buttons.HelpBtn, &QPushButton::clicked, this, &TForm_ReportSelection::BitBtn_HelpClick);
    qivStatus1 = AddStatusBar(page);

    // The pop-up menu's entries traced as this screen's.
    if (auto *menu = findChild<QMenu *>(QStringLiteral("PopupMenu1"))) {
        for (QAction *action : menu->actions()) {
            const bool notes = action->objectName() == QLatin1String("NotePad1");
            if (!notes && action->objectName() != QLatin1String("Calendar1"))
                continue;
            // Drops the action's existing handlers, so each click runs only the traced one
            // connected next.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this, notes] {
                const TraceScope trace(
                    TraceName(notes ? QStringLiteral("NotePad1Click") : QStringLiteral("Calendar1Click")));
                notes ? OpenNotePad() : OpenCalendar();
            });
        }
    }

    TSqlDataSet &candidates = CandidateDataSet();
    CloseWhenDestroyed(candidates);
    if (DataModule_PLD->CatalogueEntry(candidates))
        RegisterControls(candidates, nullptr, qivStatus1, wwDBGrid1);
    // The text table is only used by the distribution list. DataModule_PLD is checked because the
    // data module may be gone when this screen is destroyed.
    if (m_member.distribution)
        WhenDestroyed([] {
            if (DataModule_PLD)
                DataModule_PLD->wwTableClose(*DataModule_PLD->wwTable_ASCII_Utility);
        });

    // Must come before the first read, because CandidateSql reads the sort index.
    m_sortIndex = 0;
    m_toggle = 0;
    // Fills m_fromDate and m_toDate before the first read, since parameters() binds them.
    startDates();
    if (m_member.distribution) {
        // FillTempCustomer ends by reading the list, so this branch needs no QueryOpenSelect of
        // its own.
        LoadCustomerList();
        SetComboBoxValues();
        FillTempCustomer();
        // Connected only after the combo box is filled, so clearing and filling it does not start
        // extra table fills.
        connect(ComboBox_Distribution, &QComboBox::currentIndexChanged, this, [this] { FillTempCustomer(); });
    } else {
        QueryOpenSelect();
    }

    // The grid as wide as its columns, centred over the boxes' room.
    AlterGridWidth(wwDBGrid1, false, 0);
    wwDBGrid1->resize(wwDBGrid1->width(), GridHeight);
    // A 400-pixel grid gives a 560 by 330 area, and the grid is moved to x = 80 to centre it.
    m_gridArea->setFixedSize(qMax(wwDBGrid1->width(), MinimumListWidth), GridHeight + SearchBoxRoom);
    wwDBGrid1->move((m_gridArea->width() - wwDBGrid1->width()) / 2, 0);
    page->setSizeConstraint(QLayout::SetFixedSize);
    // Restored after the size is fixed, so only the position comes from the saved settings.
    WindowPositionKeeper::Restore(this, objectName());
}

TForm_ReportSelection::~TForm_ReportSelection()
{
    WindowPositionKeeper::Save(this, objectName());
    // The feed buttons and offset boxes exist only on envelope screens. The offsets are saved as
    // their C-locale text.
    if (m_member.envelope) {
        WindowPositionKeeper::SetValue(objectName(), SettingsKeyFeed(), rgFeedType->checkedId());
        WindowPositionKeeper::SetValue(objectName(), QStringLiteral("Edit1_Text"), Edit1->text());
        WindowPositionKeeper::SetValue(objectName(), QStringLiteral("Edit2_Text"), Edit2->text());
    }
}

TSqlDataSet &TForm_ReportSelection::CandidateDataSet() const
{
    // The base dialog was given CandidateSetOf(member) as its main dataset.
    return static_cast<TSqlDataSet &>(MainDataSet());
}

// ---- building ----------------------------------------------------------------------------

void TForm_ReportSelection::buildDates(QWidget *frame, QGridLayout *top)
{
    // Each picker has its caption in row 0 and its box in row 1 of `column`. Its year popup starts
    // ten years before today. The event filter sends its focus-in to eventFilter.
    const auto picker = [&](const char *name, const QString &captionText, int column) {
        auto *label = new QLabel(captionText, frame);
        auto *box = new DBDateTimePicker(frame);
        box->setObjectName(QString::fromLatin1(name));
        box->SetPopupYearStart(ProgramToday().year() - 10);
        box->setMinimumWidth(110);
        box->installEventFilter(this);
        label->setBuddy(box);
        top->addWidget(label, 0, column);
        top->addWidget(box, 1, column);
        return box;
    };
    // Columns: 1 From, 2 Low Date, 3 To, 4 High Date, 5 History.
    wwDBDateTimePicker1 = picker("wwDBDateTimePicker1", m_member.fromCaption, 1);
    if (m_member.lowHighButtons) {
        fcShapeBtn1 = RoundButton(QStringLiteral("Low Date"), "fcShapeBtn1", frame);
        top->addWidget(fcShapeBtn1, 1, 2);
        connect(fcShapeBtn1, &QPushButton::clicked, this, &TForm_ReportSelection::fcShapeBtn1Click);
    }
    wwDBDateTimePicker2 = picker("wwDBDateTimePicker2", m_member.toCaption, 3);
    if (m_member.lowHighButtons) {
        fcShapeBtn2 = RoundButton(QStringLiteral("High Date"), "fcShapeBtn2", frame);
        top->addWidget(fcShapeBtn2, 1, 4);
        connect(fcShapeBtn2, &QPushButton::clicked, this, &TForm_ReportSelection::fcShapeBtn2Click);
    }
    connect(wwDBDateTimePicker1, &DBDateTimePicker::changed, this, &TForm_ReportSelection::wwDBDateTimePicker1Change);
    connect(wwDBDateTimePicker2, &DBDateTimePicker::changed, this, &TForm_ReportSelection::wwDBDateTimePicker2Change);
    if (m_member.history) {
        CheckBox_History = new QCheckBox(QStringLiteral("History"), frame);
        CheckBox_History->setObjectName(QStringLiteral("CheckBox_History"));
        CheckBox_History->setToolTip(QStringLiteral("List projects without a balance as well"));
        top->addWidget(CheckBox_History, 1, 5);
        // Toggling History re-reads the list, because the HISTORY parameter follows the box.
        connect(CheckBox_History, &QCheckBox::toggled, this, [this] {
            const TraceScope trace(TraceName(QStringLiteral("CheckBox_HistoryClick")));
            QueryOpenSelect();
        });
    }
}

void TForm_ReportSelection::buildDistribution(QWidget *frame, QGridLayout *top)
{
    auto *label = new QLabel(QStringLiteral("Distribution"), frame);
    ComboBox_Distribution = new QComboBox(frame);
    ComboBox_Distribution->setObjectName(QStringLiteral("ComboBox_Distribution"));
    ComboBox_Distribution->setToolTip(QStringLiteral("All customers, or the customers of a printed billing run"));
    ComboBox_Distribution->setMinimumWidth(220);
    label->setBuddy(ComboBox_Distribution);
    top->addWidget(label, 0, 1);
    top->addWidget(ComboBox_Distribution, 1, 1);
}

void TForm_ReportSelection::buildGrid(QWidget *area)
{
    QList<TSearchColumn> boxes;
    // At most eight type-ahead boxes, one per name in SearchBoxNames. Searches beyond the eighth
    // get no box.
    for (qsizetype i = 0; i < m_member.searches.size() && i < qsizetype(std::size(SearchBoxNames)); ++i)
        boxes << TSearchColumn {SearchBoxNames[i], m_member.searches.at(i).field, m_member.searches.at(i).hint};
    TDataSource *source = nullptr;
    // The same choice as CandidateSetOf, so the grid shows the dataset that QueryOpenSelect fills.
    switch (m_member.candidateSet) {
    case TCandidateSet::CustomerProjectView:
        source = DataModule_PLD->wwDataSource_VIEW_CUSTOMER_PROJECT;
        break;
    case TCandidateSet::VendorSuppliesView:
        source = DataModule_PLD->wwDataSource_VIEW_VENDOR_SUPPLIES;
        break;
    case TCandidateSet::Utility:
        source = DataModule_PLD->wwDataSource_Utility;
        break;
    }
    m_list = AddSearchGrid(area, source, "wwDBGrid1", boxes);
    wwDBGrid1 = m_list.grid;
    SearchBoxes = m_list.boxes;
    // Read-only, whole rows, several at once: the selected bookmarks are what ForEachSelectedRow
    // walks. Title buttons report sort clicks, and image 0 is the sort mark.
    wwDBGrid1->SetReadOnly(true);
    wwDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    wwDBGrid1->SetMultiSelect(true);
    wwDBGrid1->SetTitleButtons(true);
    wwDBGrid1->SetTitleImages({SortMark(Qt::black)});
    wwDBGrid1->SetOnCalcTitleImage([this](const TField &field) { return titleImage(field); });
    connect(wwDBGrid1, &TDataGrid::TitleButtonClick, this, &TForm_ReportSelection::wwDBGrid1TitleButtonClick);
    for (IncrementalSearchBox *box : SearchBoxes)
        connect(box, &IncrementalSearchBox::afterSearch, this, &TForm_ReportSelection::wwIncrementalSearch_AfterSearch);
}

// Positions 1 to 30 on a sketch of the label sheet, three across and ten down.
QWidget *TForm_ReportSelection::buildLabelSheet()
{
    auto *box = new QGroupBox(QStringLiteral("Start Position"), this);
    box->setObjectName(QStringLiteral("GroupBox_LabelPosition"));
    auto *sheet = new QFrame(box);
    sheet->setFrameShape(QFrame::Box);
    sheet->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    auto *positions = new QGridLayout(sheet);
    positions->setSpacing(2);
    LabelPositions = new QButtonGroup(this);
    // Button id equals the position, so checkedId is the position. Position 14 goes to row (14 -
    // 1) / 3 = 4 and column (14 - 1) % 3 = 1.
    for (int n = 1; n <= 30; ++n) {
        auto *position = new QRadioButton(QString::number(n), sheet);
        position->setObjectName(QStringLiteral("RadioButton%1").arg(n));
        LabelPositions->addButton(position, n);
        positions->addWidget(position, (n - 1) / 3, (n - 1) % 3);
    }
    // A position is checked from the start, so FindPrintLocation has one to read.
    LabelPositions->button(1)->setChecked(true);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(sheet);
    return box;
}

QWidget *TForm_ReportSelection::buildEnvelope()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *feed = new QGroupBox(QStringLiteral("Feed Type"), column);
    auto *feedLayout = new QHBoxLayout(feed);
    rgFeedType = new QButtonGroup(this);
    // Id 0 is horizontal and id 1 is vertical. The sketch, the saved setting and the Vert. Axis
    // minimum all test for id 1.
    for (const auto &[id, text] : {std::pair {0, "Horizontal"}, std::pair {1, "Vertical"}}) {
        auto *button = new QRadioButton(QString::fromLatin1(text), feed);
        button->setObjectName(QStringLiteral("rgFeedType_") + QString::fromLatin1(text));
        rgFeedType->addButton(button, id);
        feedLayout->addWidget(button);
    }
    layout->addWidget(feed);

    auto *offsets = new QGroupBox(QStringLiteral("Envelope Offset Inches"), column);
    auto *offsetLayout = new QGridLayout(offsets);
    const auto offset = [&](const char *name, const QString &caption, int row) {
        auto *spin = new QDoubleSpinBox(offsets);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setDecimals(2);
        spin->setSingleStep(0.25);
        spin->setLocale(QLocale::c());
        auto *label = new QLabel(caption, offsets);
        label->setBuddy(spin);
        offsetLayout->addWidget(label, row, 0);
        offsetLayout->addWidget(spin, row, 1);
        return spin;
    };
    Edit1 = offset("Edit1", QStringLiteral("Horz. Axis"), 0);
    Edit2 = offset("Edit2", QStringLiteral("Vert. Axis"), 1);
    layout->addWidget(offsets);

    auto *area = new QGroupBox(QStringLiteral("Print Area"), column);
    auto *areaLayout = new QVBoxLayout(area);
    PrintArea = new TEnvelopeSketch(area);
    PrintArea->setObjectName(QStringLiteral("PrintArea"));
    // The offsets reach as far as the printer's page, which the sketch shows.
    const QSizeF page = DefaultPrinterPageInches();
    PrintArea->SetPage(page);
    Edit1->setRange(0, page.height());
    Edit2->setRange(0, page.width());
    areaLayout->addWidget(PrintArea);
    layout->addWidget(area, 1);

    // The last feed and offsets come back; the offsets are kept as the boxes' text.
    const QString name = objectName();
    // Any saved value other than 1, including a missing one, gives horizontal feed.
    const int feedType = WindowPositionKeeper::Value(name, SettingsKeyFeed(), 0).toInt() == 1 ? 1 : 0;
    rgFeedType->button(feedType)->setChecked(true);
    // The minimum is set before the saved value, so a negative vertical offset is not clamped to 0
    // while it is restored.
    Edit2->setMinimum(feedType == 1 ? -1.4 : 0);
    Edit1->setValue(WindowPositionKeeper::Value(name, QStringLiteral("Edit1_Text"), 0).toString().toDouble());
    Edit2->setValue(WindowPositionKeeper::Value(name, QStringLiteral("Edit2_Text"), 0).toString().toDouble());
    // Draws the sketch once, since the value signals are connected only afterwards and restoring
    // does not redraw it.
    offsetChanged();
    connect(rgFeedType, &QButtonGroup::idClicked, this, &TForm_ReportSelection::feedTypeChosen);
    // Connected after restoring, so loading saved values does not trigger redraws.
    connect(Edit1, &QDoubleSpinBox::valueChanged, this, &TForm_ReportSelection::offsetChanged);
    connect(Edit2, &QDoubleSpinBox::valueChanged, this, &TForm_ReportSelection::offsetChanged);
    return column;
}

void TForm_ReportSelection::feedTypeChosen(int feed)
{
    const TraceScope trace(TraceName(QStringLiteral("rgFeedTypeClick")));
    // The minimum first, then both offsets back to 0 for the new feed. The explicit offsetChanged
    // redraws even when both were already 0 and no value signal fired.
    Edit2->setMinimum(feed == 1 ? -1.4 : 0);
    Edit1->setValue(0);
    Edit2->setValue(0);
    offsetChanged();
}

void TForm_ReportSelection::offsetChanged()
{
    PrintArea->SetEnvelope(rgFeedType->checkedId() == 1, Edit1->value(), Edit2->value());
}

// ---- dates -------------------------------------------------------------------------------

void TForm_ReportSelection::startDates()
{
    // With no date range the pickers were never built.
    if (m_member.dates == TSelectionDates::None)
        return;
    QDate low = EarliestSelectionDate;
    QDate high = LatestSelectionDate;
    // The limits are set before any date, so the dates set below fall inside them.
    wwDBDateTimePicker1->SetMinDate(EarliestSelectionDate);
    wwDBDateTimePicker1->SetMaxDate(LatestSelectionDate);
    wwDBDateTimePicker2->SetMinDate(EarliestSelectionDate);
    wwDBDateTimePicker2->SetMaxDate(LatestSelectionDate);
    // Project dates narrow the From minimum and the To maximum, and the range opens on the whole
    // span. With startsToday, a fromDays of -30 and a toDays of 0 give the last thirty days up to
    // today.
    if (m_member.dates == TSelectionDates::ProjectDates) {
        EvaluateProjectDates();
        low = wwDBDateTimePicker1->MinDate();
        high = wwDBDateTimePicker2->MaxDate();
    } else if (m_member.startsToday) {
        low = ProgramToday().addDays(m_member.fromDays);
        high = ProgramToday().addDays(m_member.toDays);
    }
    wwDBDateTimePicker1->SetDate(low);
    wwDBDateTimePicker2->SetDate(high);
    // Remembered here, so a later change to the same date does not re-read the list.
    m_fromDate = low;
    m_toDate = high;
}

// The first and last dates in, widened by the first and last dates out; today where
// there are none.
void TForm_ReportSelection::EvaluateProjectDates()
{
    const TraceScope trace(TraceName(QStringLiteral("EvaluateProjectDates")));
    const QVariantList row = DataModule_PLD->ReadFirstRow(
        QStringLiteral("SELECT MIN(PROJECT_DATE_IN), MAX(PROJECT_DATE_IN), MIN(PROJECT_DATE_OUT), "
                       "MAX(PROJECT_DATE_OUT) FROM CUSTOMER_PROJECT_SELECTION_VIEW"));
    // ToKind turns the aggregate into a date; an empty table gives NULL, which becomes an invalid
    // date.
    const auto date = [&](int column) { return ToKind(TFieldKind::Date, row.value(column)).toDate(); };
    const QDate firstIn = date(0), lastIn = date(1), firstOut = date(2), lastOut = date(3);
    // With no projects at all, both limits are today. Dates out only widen the range: a first date
    // out before the first date in lowers the low end.
    QDate low = firstIn.isValid() ? firstIn : ProgramToday();
    QDate high = lastIn.isValid() ? lastIn : ProgramToday();
    if (firstOut.isValid() && firstOut < low)
        low = firstOut;
    if (lastOut.isValid() && lastOut > high)
        high = lastOut;
    AddLine(QStringLiteral("Low DateStr = ") + DateText(low));
    AddLine(QStringLiteral("High DateStr = ") + DateText(high));
    wwDBDateTimePicker1->SetMinDate(low);
    wwDBDateTimePicker2->SetMaxDate(high);
}

bool TForm_ReportSelection::eventFilter(QObject *watched, QEvent *event)
{
    // On entry, the current date becomes the one a change is compared with.
    if (event->type() == QEvent::FocusIn) {
        if (watched == wwDBDateTimePicker1)
            wwDBDateTimePicker1Enter();
        else if (watched == wwDBDateTimePicker2)
            wwDBDateTimePicker2Enter();
    }
    // The base filter still sees every event, so focus-in is not consumed here.
    return TScreenDialog::eventFilter(watched, event);
}

void TForm_ReportSelection::wwDBDateTimePicker1Enter()
{
    const TraceScope trace(TraceName(QStringLiteral("wwDBDateTimePicker1Enter")));
    if (wwDBDateTimePicker1->Date().isValid())
        m_fromDate = wwDBDateTimePicker1->Date();
}

void TForm_ReportSelection::wwDBDateTimePicker2Enter()
{
    const TraceScope trace(TraceName(QStringLiteral("wwDBDateTimePicker2Enter")));
    if (wwDBDateTimePicker2->Date().isValid())
        m_toDate = wwDBDateTimePicker2->Date();
}

void TForm_ReportSelection::wwDBDateTimePicker1Change()
{
    dateChanged(wwDBDateTimePicker1, m_fromDate, "wwDBDateTimePicker1Change");
}

void TForm_ReportSelection::wwDBDateTimePicker2Change()
{
    dateChanged(wwDBDateTimePicker2, m_toDate, "wwDBDateTimePicker2Change");
}

// A date the picker cannot take yet (half typed, out of its limits) changes nothing; a
// printed date is no criterion, so the list stays as it is.
void TForm_ReportSelection::dateChanged(DBDateTimePicker *picker, QDate &remembered, const char *handler)
{
    const TraceScope trace(TraceName(QString::fromLatin1(handler)));
    const QDate date = picker->Date();
    // A date equal to the remembered one re-reads nothing, so re-entering or re-setting the same
    // date is free.
    if (!date.isValid() || date < picker->MinDate() || date > picker->MaxDate() || date == remembered)
        return;
    remembered = date;
    if (m_member.dates != TSelectionDates::Printed)
        QueryOpenSelect();
}

void TForm_ReportSelection::fcShapeBtn1Click()
{
    const TraceScope trace(TraceName(QStringLiteral("fcShapeBtn1Click")));
    wwDBDateTimePicker1->SetDate(wwDBDateTimePicker1->MinDate());
    // Called directly so the list follows the new date. If the picker also signals the change,
    // dateChanged's equality test stops a second read.
    wwDBDateTimePicker1Change();
    wwDBDateTimePicker1->setFocus();
    // Focus goes back to the picker with the cursor after its text.
    wwDBDateTimePicker1->setCursorPosition(int(wwDBDateTimePicker1->text().size()));
}

void TForm_ReportSelection::fcShapeBtn2Click()
{
    const TraceScope trace(TraceName(QStringLiteral("fcShapeBtn2Click")));
    wwDBDateTimePicker2->SetDate(wwDBDateTimePicker2->MaxDate());
    wwDBDateTimePicker2Change();
    wwDBDateTimePicker2->setFocus();
    wwDBDateTimePicker2->setCursorPosition(int(wwDBDateTimePicker2->text().size()));
}

// ---- the list ----------------------------------------------------------------------------

QVariantMap TForm_ReportSelection::parameters() const
{
    QVariantMap values;
    // Only parameters named in the candidate SQL are bound; a date range unused by the statement
    // is not passed.
    const QStringList names = ParseSqlParameters(m_member.candidates).names;
    if (names.contains(QStringLiteral("FROM_DATE")))
        values.insert(QStringLiteral("FROM_DATE"), m_fromDate);
    // The To day counts whole: a payment at noon on it is in the range.
    if (names.contains(QStringLiteral("BEYOND_DATE")))
        values.insert(QStringLiteral("BEYOND_DATE"), m_toDate.addDays(1));
    if (names.contains(QStringLiteral("FINISHED_SINCE")))
        values.insert(QStringLiteral("FINISHED_SINCE"), FinishedSince);
    if (names.contains(QStringLiteral("WORKSTATION")))
        values.insert(QStringLiteral("WORKSTATION"), WorkstationKey());
    if (names.contains(QStringLiteral("HISTORY")))
        values.insert(QStringLiteral("HISTORY"), CheckBox_History && CheckBox_History->isChecked() ? 1 : 0);
    return values;
}

void TForm_ReportSelection::QueryOpenSelect()
{
    const TraceScope trace(TraceName(QStringLiteral("QueryOpenSelect")));
    // The old selection and the All toggle refer to rows of the result being replaced, so both
    // start over.
    m_toggle = 0;
    wwDBGrid1->clearSelection();
    TSqlDataSet &query = CandidateDataSet();
    // The grid stays quiet during the reopen. The catch re-enables it before passing the error on,
    // so a failed query does not leave it frozen.
    query.DisableControls();
    try {
        DataModule_PLD->wwQueryOpen(query, CandidateSql(m_member, m_sortIndex), parameters());
        // Utility candidates are shaped by the description's column list after each read.
        if (m_member.candidateSet == TCandidateSet::Utility)
            PresentFields(query, m_member.columns);
    } catch (...) {
        query.EnableControls();
        throw;
    }
    query.EnableControls();
}

int TForm_ReportSelection::sortIndexOf(const QString &fieldName) const
{
    // Matches regardless of case. A column that is no sort's field gives 0, so clicking it sorts
    // by the first sort.
    for (qsizetype i = 0; i < m_member.sorts.size(); ++i)
        if (m_member.sorts.at(i).field.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return 0;
}

void TForm_ReportSelection::wwDBGrid1TitleButtonClick(const QString &fieldName)
{
    const TraceScope trace(TraceName(QStringLiteral("wwDBGrid1TitleButtonClick")));
    AddLine(QStringLiteral("Clicked field = ") + fieldName.toUpper());
    const int index = sortIndexOf(fieldName);
    // Clicking the column already sorted on does not re-read.
    if (index == m_sortIndex)
        return;
    m_sortIndex = index;
    QueryOpenSelect();
    wwDBGrid1CalcTitleImage();
}

// Only the active screen marks its sort column.
int TForm_ReportSelection::titleImage(const TField &field) const
{
    const bool sorted = field.FieldName().compare(m_member.sorts.value(m_sortIndex).field, Qt::CaseInsensitive) == 0;
    // 0 is the first title image (the sort mark) and -1 shows none.
    return sorted && isActiveWindow() ? 0 : -1;
}

void TForm_ReportSelection::wwDBGrid1CalcTitleImage()
{
    const TraceScope trace(TraceName(QStringLiteral("wwDBGrid1CalcTitleImage")));
    wwDBGrid1->RefreshTitles();
}

void TForm_ReportSelection::changeEvent(QEvent *event)
{
    TScreenDialog::changeEvent(event);
    // Redrawn on every activation change, so the mark appears and disappears as the screen gains
    // and loses focus. The grid check covers events that arrive before buildGrid.
    if (event->type() == QEvent::ActivationChange && wwDBGrid1)
        wwDBGrid1CalcTitleImage();
}

void TForm_ReportSelection::fcShapeBtn3Click()
{
    const TraceScope trace(TraceName(QStringLiteral("fcShapeBtn3Click")));
    SetwwDBGridToggle(wwDBGrid1, m_toggle);
}

void TForm_ReportSelection::wwIncrementalSearch_AfterSearch(IncrementalSearchBox *box)
{
    const TraceScope trace(TraceName(QStringLiteral("wwIncrementalSearch_AfterSearch")));
    ClearOtherIncrementalSearches(this, box);
}

void TForm_ReportSelection::SetIncrementalLookupPositions()
{
    const TraceScope trace(TraceName(QStringLiteral("SetIncrementalLookupPositions")));
    m_list.PlaceBoxes(3, 0);
}

void TForm_ReportSelection::FormActivate()
{
    SetIncrementalLookupPositions();
    wwDBGrid1->setFocus();
    DataModule_PLD->CommonSetStatusMessage(qivStatus1, CandidateDataSet().State());
}

// ---- printing ----------------------------------------------------------------------------

void TForm_ReportSelection::BitBtn_PrintClick()
{
    const TraceScope trace(TraceName(QStringLiteral("BitBtn_PrintClick")));
    // Nothing selected: no print run starts.
    if (!TestwwDBGridSelection(wwDBGrid1))
        return;
    // The start position must be stored before the report module runs.
    if (m_member.labelPosition)
        FindPrintLocation();
    // Another screen opened from this one (the note pad) may have printed meanwhile.
    CurrentReportCode = m_member.screen.code;
    // A screen whose report is not registered informs the user instead of printing.
    if (!ReportModule_PLD || !ReportModule_PLD->IsRegistered(CurrentReportCode)) {
        ShowInformation(QStringLiteral("The %1 report cannot be printed yet.").arg(m_member.screen.title));
        return;
    }
    if (m_member.billing)
        TakeBillingTableName(); // a table of an earlier run was settled then
    try {
        // On an error, the billing tables of this run that were not printed are deleted, and the
        // error goes on to the caller.
        ReportModule_PLD->Execute();
    } catch (...) {
        if (m_member.billing)
            DeleteTablesThatWereNotPrinted(TakeBillingTableName());
        throw;
    }
    // Stamped before the list is read again, so cleared deposit requests drop out of it.
    if (m_member.billing)
        FinishBillingRun(TakeBillingTableName(), ReportOutputState);
    // Re-reads only when the description asks and ReportOutputState is above 1.
    if (m_member.requeryAfterOutput && ReportOutputState > 1)
        QueryOpenSelect();
}

void TForm_ReportSelection::FindPrintLocation()
{
    const TraceScope trace(TraceName(QStringLiteral("FindPrintLocation")));
    // qMax maps -1 (nothing checked) to position 1. Position 30 gives row 9, column 2.
    const int position = qMax(1, LabelPositions->checkedId());
    LabelStartRow = (position - 1) / 3;
    LabelStartColumn = (position - 1) % 3;
}

void TForm_ReportSelection::BitBtn_HelpClick()
{
    const TraceScope trace(TraceName(QStringLiteral("BitBtn_HelpClick")));
    ShowHelp(m_member.screen.helpPage, this);
}

// ---- the temporary customer table --------------------------------------------------------

void TForm_ReportSelection::LoadCustomerList()
{
    const TraceScope trace(TraceName(QStringLiteral("LoadCustomerList")));
    m_customers.clear();
    QSqlDatabase db = LiveDatabase(DataModule_PLD->ConnectionName());
    QSqlQuery rows = RunBound(db,
        QStringLiteral("SELECT CUSTOMER_KEY, CUSTOMER_FIRST_NAME_KEY, CUSTOMER_LAST_NAME_KEY FROM CUSTOMER ORDER BY "
                       "CUSTOMER_KEY"));
    while (rows.next())
        m_customers << TCustomerEntry {rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString()};
}

void TForm_ReportSelection::SetComboBoxValues()
{
    const TraceScope trace(TraceName(QStringLiteral("SetComboBoxValues")));
    ComboBox_Distribution->clear();
    // Index 0 is all customers; FillTempCustomer treats index 0, and -1 for an empty box, that
    // way.
    ComboBox_Distribution->addItem(QStringLiteral("Normal"));
    PopulateDistributionComboBox(ComboBox_Distribution);
    ComboBox_Distribution->setCurrentIndex(0);
}

// Emptied and filled in one unit of work: the list never shows half a distribution.
void TForm_ReportSelection::FillTempCustomer()
{
    const TraceScope trace(TraceName(QStringLiteral("FillTempCustomer")));
    QList<TCustomerEntry> rows;
    if (ComboBox_Distribution->currentIndex() <= 0) {
        rows = m_customers;
    } else {
        // Any other entry names a text table of customers in ProgramDataPath, read read-only with
        // its names trimmed.
        TTextTableDataSet &table = *DataModule_PLD->wwTable_ASCII_Utility;
        // Closed first so the folder and table name can change; closed again after reading so the
        // next choice starts clean.
        DataModule_PLD->wwTableClose(table);
        table.SetFolder(ProgramDataPath);
        table.SetTableName(ComboBox_Distribution->currentText());
        table.SetReadOnly(true);
        DataModule_PLD->wwTableOpen(table);
        for (table.First(); !table.Eof(); table.Next())
            rows << TCustomerEntry {int(table.FieldByName(QStringLiteral("CUSTOMER_KEY")).AsInteger()),
                table.FieldByName(QStringLiteral("CUSTOMER_FIRST_NAME_KEY")).AsString().trimmed(),
                table.FieldByName(QStringLiteral("CUSTOMER_LAST_NAME_KEY")).AsString().trimmed()};
        DataModule_PLD->wwTableClose(table);
    }
    QSqlDatabase db = LiveDatabase(DataModule_PLD->ConnectionName());
    RunUnitOfWork(db, [&] {
        // Only this workstation's rows: another may be choosing from its own list now.
        const QString workstation = WorkstationKey();
        RunBound(db, QStringLiteral("DELETE FROM TEMP_CUSTOMER WHERE WORKSTATION_KEY = ?"), {workstation});
        // Batches of TempCustomerRowsPerInsert rows, so one statement binds at most 800 values.
        // 450 rows become inserts of 200, 200 and 50.
        for (qsizetype first = 0; first < rows.size(); first += TempCustomerRowsPerInsert) {
            const qsizetype count = qMin<qsizetype>(TempCustomerRowsPerInsert, rows.size() - first);
            QVariantList values;
            for (qsizetype i = first; i < first + count; ++i)
                values << rows.at(i).key << rows.at(i).lastName << rows.at(i).firstName << workstation;
            RunBound(db,
                QStringLiteral("INSERT INTO TEMP_CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, "
                               "CUSTOMER_FIRST_NAME_KEY, WORKSTATION_KEY) VALUES ")
                    + QStringList(count, QStringLiteral("(?, ?, ?, ?)")).join(QStringLiteral(", ")),
                values);
        }
    });
    // The list is read only after the whole unit of work has run.
    QueryOpenSelect();
}
