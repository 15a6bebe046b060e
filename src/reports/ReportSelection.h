#pragma once

#include "data/ScreenPresentation.h"
#include "screens/ScreenDialog.h"
#include "screens/SearchGrid.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DBDateTimePicker;
class IncrementalSearchBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDataGrid;
class TEnvelopeSketch;
class TField;
class TForm_ReportSelection;
class TSqlDataSet;
class TqivStatus;

// The date controls a report screen shows above its list.
enum class TSelectionDates {
    None, // no dates (Outstanding Projects compares with FinishedSince without showing it)
    Range, // From and To, criteria of the candidate query
    ProjectDates, // From and To limited to the earliest and latest project dates
    Printed, // dates printed on the document, no criteria (invoice and request, due)
};

// Which dataset holds a screen's candidates: the data module's customer-project or
// vendor-supplies selection view (the module dresses their columns), or its utility query
// (the screen's own columns).
enum class TCandidateSet { CustomerProjectView, VendorSuppliesView, Utility };

// One sort of the list: the column whose title selects it and the column it orders by
// second, if any.
struct TSelectionSort
{
    QString field;
    QString then {};
};

struct TSelectionSearch
{
    QString field;
    QString hint;
};

// Everything one member of the report screen family has of its own.
struct TReportSelectionDescription
{
    TScreenDescription screen; // code (= report code), class name, caption, help
    QString command; // the main window's command that opens it
    TForm_ReportSelection **global = nullptr; // Form_ReportIncome and the like

    // Dates: what is shown, the captions, where the pickers start (days from today when
    // startsToday), and whether the "Low Date" and "High Date" buttons are there.
    TSelectionDates dates = TSelectionDates::None;
    QString fromCaption = QStringLiteral("From Date");
    QString toCaption = QStringLiteral("To Date");
    bool startsToday = false;
    int fromDays = 0;
    int toDays = 0;
    bool lowHighButtons = false;

    // Candidates: the inner select (":FROM_DATE" and ":BEYOND_DATE", the day after To,
    // ":FINISHED_SINCE", ":HISTORY" are bound by the screen), the sort-key columns it
    // selects beside its names, the columns that make each order total, the sorts in
    // index order, the columns shown (utility query only) and the type-ahead boxes.
    TCandidateSet candidateSet = TCandidateSet::Utility;
    QString candidates;
    QStringList sortKeys;
    QStringList identity;
    QList<TSelectionSort> sorts;
    QList<FieldLook> columns;
    QList<TSelectionSearch> searches;

    // Extras.
    bool history = false; // "History" check box (Invoice Billing)
    bool distribution = false; // distribution list over the temporary customer table
    bool labelPosition = false; // label sheet start position (Mailing Label)
    bool envelope = false; // feed type, offsets and print area (Envelopes)
    bool requeryAfterOutput = false; // run again after a run to printer or file
    bool billing = false; // a printed run stamps its projects (Invoice Billing, Deposit Request)
};

// Every member, in the order of the main window's Reports menu.
const QList<TReportSelectionDescription> &ReportSelectionMembers();
// The member of a report code or class name; throws for an unknown one.
const TReportSelectionDescription &ReportSelectionMember(int code);
const TReportSelectionDescription &ReportSelectionMember(const QString &className);

// Unfinished projects: no finish date, or one before this day.
inline const QDate FinishedSince = QDate(1900, 1, 1);
inline const QDate EarliestSelectionDate = QDate(1900, 1, 1);
inline const QDate LatestSelectionDate = QDate(2100, 12, 31);

// The text a member's list is read with in a sort order (candidates wrapped so the order
// goes by plain columns of the select list, names by their sort keys, made total).
QString CandidateSql(const TReportSelectionDescription &member, int sortIndex);

// The report selection screens: one class, driven by its member's description. The
// screen sets CurrentReportCode to its code; the print routines read its selection,
// candidate dataset, dates and extras through the member's global pointer. Every
// handler is traced under the member's class name ("TForm_ReportIncome.QueryOpenSelect").
class TForm_ReportSelection : public TScreenDialog
{
    Q_OBJECT
public:
    TForm_ReportSelection(const TReportSelectionDescription &member, QWidget *parent = nullptr);
    ~TForm_ReportSelection() override;

    const TReportSelectionDescription &Member() const { return m_member; }
    TSqlDataSet &CandidateDataSet() const;
    int SortIndex() const { return m_sortIndex; }
    int AllToggle() const { return m_toggle; }
    // The pickers' dates as last taken for the list (and for printing).
    QDate FromDate() const { return m_fromDate; }
    QDate ToDate() const { return m_toDate; }

    // Handlers.
    void QueryOpenSelect();
    void wwDBGrid1TitleButtonClick(const QString &fieldName);
    void wwDBGrid1CalcTitleImage();
    void wwDBDateTimePicker1Enter();
    void wwDBDateTimePicker1Change();
    void wwDBDateTimePicker2Enter();
    void wwDBDateTimePicker2Change();
    void fcShapeBtn1Click();
    void fcShapeBtn2Click();
    void fcShapeBtn3Click();
    void wwIncrementalSearch_AfterSearch(IncrementalSearchBox *box);
    void BitBtn_PrintClick();
    void BitBtn_HelpClick();
    void SetIncrementalLookupPositions();
    // Temporary customer table (Mailing Label, Envelopes).
    void FillTempCustomer();
    // Mailing Label: the start row and column from the chosen position.
    void FindPrintLocation();

    // The controls, named as the print routines know them.
    QLabel *Label_DataSelection = nullptr;
    QPushButton *fcShapeBtn3 = nullptr; // "All"
    DBDateTimePicker *wwDBDateTimePicker1 = nullptr; // From (first printed date)
    DBDateTimePicker *wwDBDateTimePicker2 = nullptr; // To (second printed date)
    QPushButton *fcShapeBtn1 = nullptr; // "Low Date"
    QPushButton *fcShapeBtn2 = nullptr; // "High Date"
    TDataGrid *wwDBGrid1 = nullptr;
    QList<IncrementalSearchBox *> SearchBoxes;
    QPushButton *BitBtn_Print = nullptr;
    QPushButton *BitBtn_PdfPerCustomer = nullptr; // Invoice Billing, Deposit Request
    TqivStatus *qivStatus1 = nullptr;
    QCheckBox *CheckBox_History = nullptr;
    QComboBox *ComboBox_Distribution = nullptr;
    QButtonGroup *LabelPositions = nullptr; // ids 1 to 30
    int LabelStartRow = 0;
    int LabelStartColumn = 0;
    QButtonGroup *rgFeedType = nullptr; // 0 horizontal, 1 vertical
    QDoubleSpinBox *Edit1 = nullptr; // "Horz. Axis": inches from the top edge
    QDoubleSpinBox *Edit2 = nullptr; // "Vert. Axis": inches from the left edge
    TEnvelopeSketch *PrintArea = nullptr;

    struct TCustomerEntry
    {
        int key;
        QString firstName;
        QString lastName;
    };
    const QList<TCustomerEntry> &CustomerList() const { return m_customers; }

protected:
    void FormActivate() override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TScreenPointer<TForm_ReportSelection> m_pointer;

    void buildDates(QWidget *frame, QGridLayout *grid);
    void buildGrid(QWidget *area);
    void buildDistribution(QWidget *frame, QGridLayout *grid);
    QWidget *buildLabelSheet();
    QWidget *buildEnvelope();
    void startDates();
    void EvaluateProjectDates();
    void LoadCustomerList();
    void SetComboBoxValues();
    void feedTypeChosen(int feed);
    void offsetChanged();
    void dateChanged(DBDateTimePicker *picker, QDate &remembered, const char *handler);
    int sortIndexOf(const QString &fieldName) const;
    int titleImage(const TField &field) const;
    QVariantMap parameters() const;

    TReportSelectionDescription m_member;
    TSearchGrid m_list;
    QWidget *m_gridArea = nullptr;
    int m_sortIndex = 0;
    int m_toggle = 0;
    QDate m_fromDate;
    QDate m_toDate;
    QList<TCustomerEntry> m_customers;
};

// The global pointers the print routines reach the screens by.
inline TForm_ReportSelection *Form_ReportProjectWorksheet = nullptr;
inline TForm_ReportSelection *Form_ReportProjectMaterial = nullptr;
inline TForm_ReportSelection *Form_ReportProjectSummary = nullptr;
inline TForm_ReportSelection *Form_ReportProjectCompletion = nullptr;
inline TForm_ReportSelection *Form_ReportProjectEstimate = nullptr;
inline TForm_ReportSelection *Form_ReportProjectOutstanding = nullptr;
inline TForm_ReportSelection *Form_ReportProjectMigratoryBird = nullptr;
inline TForm_ReportSelection *Form_ReportPriceList = nullptr;
inline TForm_ReportSelection *Form_ReportCustomerList = nullptr;
inline TForm_ReportSelection *Form_ReportSuppliesList = nullptr;
inline TForm_ReportSelection *Form_ReportVendorList = nullptr;
inline TForm_ReportSelection *Form_ReportIncome = nullptr;
inline TForm_ReportSelection *Form_ReportExpense = nullptr;
inline TForm_ReportSelection *Form_ReportTaxExpense = nullptr;
inline TForm_ReportSelection *Form_ReportInvoiceBilling = nullptr;
inline TForm_ReportSelection *Form_ReportSalesTax = nullptr;
inline TForm_ReportSelection *Form_ReportDepositRequest = nullptr;
inline TForm_ReportSelection *Form_ReportOutstandingBalance = nullptr;
inline TForm_ReportSelection *Form_ReportCommission = nullptr;
inline TForm_ReportSelection *Form_ReportMailingLabel = nullptr;
inline TForm_ReportSelection *Form_ReportEnvelopes = nullptr;
inline TForm_ReportSelection *Form_ReportCutTag = nullptr;
