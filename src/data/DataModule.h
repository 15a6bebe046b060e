#pragma once

// TDataModule_PLD, the program's one central data module: every dataset of the shop with
// its data source, the utility queries, and the routines all screens and rules share.
//
// Catalogue. Each dataset of the catalogue (DataModuleCatalogue.cpp) knows what it
// reads, its master data source, the screen codes under which it opens updatable, and
// the columns it is found again by after a post or delete. SQL datasets start with
// "select * from <TABLE>"; a screen replaces that through wwQueryOpen. The five price
// catalogue datasets read whatever table their SQL names: in template mode the screens
// name the _TEMPLATE twin (ControlTableForMode), and writes go to the table the SQL reads.
//
// Common steps. The module owns the event members of its datasets and data sources
// (BeforeOpen, AfterPost, OnStateChange, ...): never assign them directly. It runs its
// common steps there and calls the table's own handlers, which a screen's description
// attaches when the screen opens (attaching again replaces them), in the dataset's
// TTableRules:
//
//     DataModule_PLD->Rules(*DataModule_PLD->wwQuery_CUSTOMER).BeforePost = CustomerBeforePost;
//
// Per event the order is:
//   BeforeOpen     common: updatable exactly under the dataset's screen codes (not for
//                  wwQuery_TEMP_CUSTOMER, whose user sets RequestLive; text tables are
//                  always editable and read from ProgramDataPath); then the table's.
//   AfterOpen      common: ApplyScreenPresentation for the current screen code, which
//                  dresses the dataset on its own screen (and on the few other screens
//                  the presentation table lists); elsewhere it keeps its plain fields.
//                  Then the table's.
//   AfterPost,     the table's ...BeforeReread handler (work that needs the posted row
//   AfterDelete    still current, or must be done before the list is read again); common:
//                  CommonCursorPlacement by the re-found-by columns (where the catalogue
//                  gives them) and the navigator of the screen; then the table's handler.
//   OnStateChange  common, only while the screen has registered its controls: status
//                  caption, navigator, and on insert the grid focus; then the table's.
//   OnWriteDetails the table's handler alone, in the post's unit of work: the detail rows
//                  written with the row commit with it or not at all.
//   OnDeleteDetails the same for a delete.
//   any other      the table's handler alone.
// A handler that throws ends the chain there; in a Before... event it refuses the operation.
// Each chain is traced under its handler's name ("TDataModule_PLD.wwQuery_CUSTOMERAfterPost",
// "TDataModule_PLD.wwDataSource_CUSTOMERStateChange"), so the table's handlers need not
// trace their own entry.
//
// Screens. A screen registers its navigator, status caption and grid per dataset
// (SetScreenControls) when it opens and clears them (ClearScreenControls) when it
// closes; the module touches screens only through these interfaces.

#include "data/Connection.h"
#include "data/ControlInterfaces.h"
#include "data/DataSet.h"
#include "data/DataSource.h"
#include "data/SqlDataSet.h"
#include "data/TextTableDataSet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TDataModule_PLD;

// The table's own handlers of one dataset; see the order above.
struct TTableRules
{
    // After the common step of the same event.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, AfterPost, AfterDelete;
    std::function<void(TDataSource &)> OnStateChange;
    // Before the common re-read of AfterPost / AfterDelete.
    TDataSetNotifyEvent AfterPostBeforeReread, AfterDeleteBeforeReread;
    // Events without a common step.
    TDataSetNotifyEvent BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, BeforeCancel, AfterCancel, BeforeDelete, AfterScroll;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    // In the post's unit of work, after the row is written (see TDataSetEvents).
    TDataSetNotifyEvent OnWriteDetails;
    // In the delete's unit of work, after the row is deleted.
    TDataSetNotifyEvent OnDeleteDetails;
    std::function<void(TDataSource &, TField *)> OnDataChange;
};

// The controls of the screen that shows a dataset, while that screen is open.
struct TScreenControls
{
    INavigator *navigator = nullptr;
    IStatusCaption *status = nullptr;
    IGridFocus *grid = nullptr;

    bool registered() const { return navigator || status || grid; }
};

// One dataset of the catalogue as the module keeps it.
struct TCatalogueDataSet
{
    TDataSet *dataSet = nullptr; // a TSqlDataSet or a TTextTableDataSet
    TDataSource *dataSource = nullptr;
    QString reads; // table or view; the text table's name
    QList<int> liveOn; // screen codes; empty: never updatable
    bool liveSetByUser = false; // wwQuery_TEMP_CUSTOMER
    QString refoundBy; // "A;B;C"; empty: the table's rules re-find
    TTableRules rules;
    TScreenControls controls;

    bool isLiveOn(int screenCode) const { return liveOn.contains(screenCode); }
};

// Which remembered sort keys a key-fill or sort routine works with.
enum class TSortKeys { Customer, Invoice, Vendor, Commission };

// A private query "wwQuery_CreatedDynamic" on the module's database, destroyed with
// this holder (also when the routine using it fails) or with the module.
class TDynamicQuery
{
public:
    explicit TDynamicQuery(TDataModule_PLD &module);
    ~TDynamicQuery();
    TDynamicQuery(const TDynamicQuery &) = delete;
    TDynamicQuery &operator=(const TDynamicQuery &) = delete;

    TSqlDataSet &operator*() const { return *m_query; }
    TSqlDataSet *operator->() const { return m_query; }

private:
    QPointer<TSqlDataSet> m_query;
};

class TDataModule_PLD : public QObject
{
    Q_OBJECT
public:
    // Builds every dataset on the connection of that name and makes itself DataModule_PLD.
    explicit TDataModule_PLD(const QString &connectionName = PLD_Data_Database, QObject *parent = nullptr);
    ~TDataModule_PLD() override;

    const QString &ConnectionName() const { return m_connectionName; }

    // ---- catalogue ---------------------------------------------------------------------
    // Null when the dataset is not one of the catalogue.
    const TCatalogueDataSet *CatalogueEntry(const TDataSet &dataSet) const;
    TDataSet *FindDataSet(const QString &name) const;
    // The table's handlers of a catalogue dataset; throws for any other dataset.
    TTableRules &Rules(const TDataSet &dataSet);
    void SetScreenControls(const TDataSet &dataSet, INavigator *navigator, IStatusCaption *status, IGridFocus *grid);
    void ClearScreenControls(const TDataSet &dataSet);
    TScreenControls ScreenControls(const TDataSet &dataSet) const;

    // ---- dataset routines --------------------------------------------------------------
    // Closes the query, sets the SQL text (written to the trace) and opens it; true when
    // it is open. Values set earlier are dropped: parameters come from params, else from
    // the master's current row. A failing open raises.
    bool wwQueryOpen(TSqlDataSet &query, const QString &sql, const QVariantMap &params = {});
    // The same with parameters given as lines "name<TAB>value", each bound as text.
    bool wwQueryParamOpen(TSqlDataSet &query, const QString &sql, const QStringList &paramLines);
    // Cancels a pending insert or edit, then closes.
    void wwQueryClose(TDataSet &dataSet);
    bool wwTableOpen(TDataSet &table);
    bool wwTableClose(TDataSet &table);
    // Posts a pending insert or edit.
    void wwQueryForce(TDataSet &query);
    // With a pending insert or edit: asks whether to close without posting; true for OK.
    bool wwQueryQuestion(TDataSet &query);
    // Adds a calculated field of kind 1 text, 3 integer, 6 number, 7 money or 11 date and
    // time, unless the dataset has a field of that name; returns the field.
    TField &AddCalcField(TDataSet &dataSet, int fieldKind, const QString &fieldName);
    // A private query, see TDynamicQuery.
    std::unique_ptr<TDynamicQuery> CreateDynamicQuery() { return std::make_unique<TDynamicQuery>(*this); }
    // The first row of a statement read through a temporary query (wwQueryParamOpen);
    // empty when there is none.
    QVariantList ReadFirstRow(const QString &sql, const QStringList &paramLines = {});

    // ---- common routines ---------------------------------------------------------------
    bool CommonFieldVisibleReset(TDataSet &dataSet, bool visible);
    void CommonCustomerKeyFieldFill(TDataSet &dataSet);
    void CommonInvoiceKeyFieldFill(TDataSet &query);
    void CommonVendorKeyFieldFill(TDataSet &dataSet);
    void CommonCommissionKeyFieldFill(TDataSet &dataSet);
    // The values the last key fill remembered, in the order of the key columns.
    QVariantList RememberedSortKeys(TSortKeys keys) const;
    // Re-read with a new SQL text and stay on the same record; true when it was found.
    bool wwQueryCustomerSort(TSqlDataSet &query, const QString &sql);
    bool wwQueryInvoiceSort(TSqlDataSet &query, const QString &sql);
    bool wwQueryVendorSort(TSqlDataSet &query, const QString &sql);
    bool wwQueryCommissionSort(TSqlDataSet &query, const QString &sql);
    // Re-reads the dataset and returns to the row with the same values in the key
    // columns ("A;B;C"); true when that row was found.
    bool CommonCursorPlacement(TDataSet &dataSet, const QString &keyColumns);
    void CommonSetStatusMessage(IStatusCaption *status, TDataSetState state);
    // The number of rows behind the dataset that its screen shows.
    int CommonEmptyEvaluation(TDataSet &dataSet);
    void CommonSetNavigatorButtons(INavigator *navigator, TDataSetState state);
    void CommonGridFocusSet(IGridFocus *grid, TDataSetState state);

    // ---- datasets ----------------------------------------------------------------------
    TSqlDataSet *wwQuery_CUSTOMER = nullptr;
    TSqlDataSet *wwQuery_CUSTOMER_USER = nullptr;
    TSqlDataSet *wwQuery_PROJECT = nullptr;
    TSqlDataSet *wwQuery_PROJECT_USER = nullptr;
    TSqlDataSet *wwQuery_PROJECT_PAYMENT = nullptr;
    TSqlDataSet *wwQuery_PROJECT_MATERIAL = nullptr;
    TSqlDataSet *wwQuery_PROJECT_MEASURE = nullptr;
    TSqlDataSet *wwQuery_PROJECT_LINE_ITEM = nullptr;
    TSqlDataSet *wwQuery_PROJECT_RETAINED = nullptr;
    TSqlDataSet *wwQuery_PROJECT_COMMISSION = nullptr;
    TSqlDataSet *wwQuery_VENDOR = nullptr;
    TSqlDataSet *wwQuery_VENDOR_USER = nullptr;
    TSqlDataSet *wwQuery_COMMISSION = nullptr;
    TSqlDataSet *wwQuery_COMMISSION_USER = nullptr;
    TSqlDataSet *wwQuery_SUPPLIES = nullptr;
    TSqlDataSet *wwQuery_INVOICE = nullptr;
    TSqlDataSet *wwQuery_INVOICE_PART = nullptr;
    TSqlDataSet *wwQuery_CONTROL_SPECIES = nullptr;
    TSqlDataSet *wwQuery_CONTROL_POSE = nullptr;
    TSqlDataSet *wwQuery_CONTROL_ACTION = nullptr;
    TSqlDataSet *wwQuery_CONTROL_MATERIAL = nullptr;
    TSqlDataSet *wwQuery_CONTROL_MEASURE = nullptr;
    TSqlDataSet *wwQuery_CONTROL_GRAPHIC = nullptr;
    TSqlDataSet *wwQuery_CONTROL_TEXT = nullptr;
    TSqlDataSet *wwQuery_CONTROL_BUSINESS = nullptr;
    TSqlDataSet *wwQuery_CONTROL_TAX_CATEGORY = nullptr;
    TSqlDataSet *wwQuery_CONTROL_USER_CUSTOMER = nullptr;
    TSqlDataSet *wwQuery_CONTROL_USER_PROJECT = nullptr;
    TSqlDataSet *wwQuery_CONTROL_USER_VENDOR = nullptr;
    TSqlDataSet *wwQuery_CONTROL_USER_COMMISSION = nullptr;
    TSqlDataSet *wwQuery_APPLICATION_NOTES = nullptr;
    TSqlDataSet *wwQuery_VIEW_CUSTOMER_PROJECT = nullptr;
    TSqlDataSet *wwQuery_VIEW_VENDOR_SUPPLIES = nullptr;
    TSqlDataSet *wwQuery_TEMP_CUSTOMER = nullptr;

    // Fixed-width text tables of the data folder.
    TTextTableDataSet *wwTable_ASCII_CUSTOMER_USER = nullptr;
    TTextTableDataSet *wwTable_ASCII_CUSTOMER_PAYMENT = nullptr;
    TTextTableDataSet *wwTable_ASCII_PROJECT_USER = nullptr;
    TTextTableDataSet *wwTable_ASCII_VENDOR_USER = nullptr;
    TTextTableDataSet *wwTable_ASCII_COMMISSION_USER = nullptr;

    TDataSource *wwDataSource_CUSTOMER = nullptr;
    TDataSource *wwDataSource_CUSTOMER_USER = nullptr;
    TDataSource *wwDataSource_PROJECT = nullptr;
    TDataSource *wwDataSource_PROJECT_USER = nullptr;
    TDataSource *wwDataSource_PROJECT_PAYMENT = nullptr;
    TDataSource *wwDataSource_PROJECT_MATERIAL = nullptr;
    TDataSource *wwDataSource_PROJECT_MEASURE = nullptr;
    TDataSource *wwDataSource_PROJECT_LINE_ITEM = nullptr;
    TDataSource *wwDataSource_PROJECT_RETAINED = nullptr;
    TDataSource *wwDataSource_PROJECT_COMMISSION = nullptr;
    TDataSource *wwDataSource_VENDOR = nullptr;
    TDataSource *wwDataSource_VENDOR_USER = nullptr;
    TDataSource *wwDataSource_COMMISSION = nullptr;
    TDataSource *wwDataSource_COMMISSION_USER = nullptr;
    TDataSource *wwDataSource_SUPPLIES = nullptr;
    TDataSource *wwDataSource_INVOICE = nullptr;
    TDataSource *wwDataSource_INVOICE_PART = nullptr;
    TDataSource *wwDataSource_CONTROL_SPECIES = nullptr;
    TDataSource *wwDataSource_CONTROL_POSE = nullptr;
    TDataSource *wwDataSource_CONTROL_ACTION = nullptr;
    TDataSource *wwDataSource_CONTROL_MATERIAL = nullptr;
    TDataSource *wwDataSource_CONTROL_MEASURE = nullptr;
    TDataSource *wwDataSource_CONTROL_GRAPHIC = nullptr;
    TDataSource *wwDataSource_CONTROL_TEXT = nullptr;
    TDataSource *wwDataSource_CONTROL_BUSINESS = nullptr;
    TDataSource *wwDataSource_CONTROL_TAX_CATEGORY = nullptr;
    TDataSource *wwDataSource_CONTROL_USER_CUSTOMER = nullptr;
    TDataSource *wwDataSource_CONTROL_USER_PROJECT = nullptr;
    TDataSource *wwDataSource_CONTROL_USER_VENDOR = nullptr;
    TDataSource *wwDataSource_CONTROL_USER_COMMISSION = nullptr;
    TDataSource *wwDataSource_APPLICATION_NOTES = nullptr;
    TDataSource *wwDataSource_VIEW_CUSTOMER_PROJECT = nullptr;
    TDataSource *wwDataSource_VIEW_VENDOR_SUPPLIES = nullptr;
    TDataSource *wwDataSource_TEMP_CUSTOMER = nullptr;
    TDataSource *wwDataSource_ASCII_CUSTOMER_USER = nullptr;
    TDataSource *wwDataSource_ASCII_CUSTOMER_PAYMENT = nullptr;
    TDataSource *wwDataSource_ASCII_PROJECT_USER = nullptr;
    TDataSource *wwDataSource_ASCII_VENDOR_USER = nullptr;
    TDataSource *wwDataSource_ASCII_COMMISSION_USER = nullptr;

    // Utility datasets: SQL without a fixed text for reports, list fills and checks, and
    // a text table whose file its user names.
    TSqlDataSet *wwQuery_Utility = nullptr;
    TDataSource *wwDataSource_Utility = nullptr;
    TSqlDataSet *Query_Utility = nullptr;
    TTextTableDataSet *wwTable_ASCII_Utility = nullptr;
    // Read-only; used by CommonEmptyEvaluation only.
    TSqlDataSet *wwQuery_CreatedDynamicEvaluateRecordCount = nullptr;

private:
    friend class TDynamicQuery;

    void buildCatalogue();
    void buildUtilities();
    TSqlDataSet *newSqlDataSet(const QString &name, bool live = false);
    TCatalogueDataSet &entryOf(const TDataSet &dataSet) const;
    void wireEvents(TCatalogueDataSet &entry);

    // Common steps of the dataset events.
    void commonBeforeOpen(TCatalogueDataSet &entry);
    void commonAfterOpen(TCatalogueDataSet &entry);
    void commonAfterWrite(TCatalogueDataSet &entry);
    void commonStateChange(TCatalogueDataSet &entry);

    bool openQuery(TSqlDataSet &query, const QString &sql, const QVariantMap &params, const QString &traceName);
    void keyFieldFill(TDataSet &dataSet, TSortKeys keys);
    void fillSortKeys(TDataSet &dataSet, TSortKeys keys); // through the matching public routine
    bool sortQuery(TSqlDataSet &query, const QString &sql, TSortKeys keys);
    QString recordCountSql(const TCatalogueDataSet &entry, QVariantMap &params) const;

    QString m_connectionName;
    std::vector<std::unique_ptr<TCatalogueDataSet>> m_catalogue;
    QHash<const TDataSet *, TCatalogueDataSet *> m_entryOf;
    std::array<QVariantList, 4> m_sortKeys; // by TSortKeys
};

inline TDataModule_PLD *DataModule_PLD = nullptr;

// The key columns each key-fill routine remembers, separated by ';'.
QString SortKeyColumns(TSortKeys keys);

// The price-catalogue table a screen of that mode reads: the _TEMPLATE twin of
// CONTROL_SPECIES, _POSE, _ACTION, _MATERIAL or _MEASURE in template mode (1), else the
// table itself.
QString ControlTableForMode(const QString &table, int mode);
// The template mode of a catalogue table's own screen (the pose screen's for
// CONTROL_POSE); 0 for any other table.
int TemplateModeOfTable(const QString &table);
