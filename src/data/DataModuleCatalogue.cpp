// The data module's catalogue: every dataset with what it reads, its master, the screen
// codes it is updatable under and the columns it is found again by after a write.
#include "data/DataModule.h"

#include "trace/ScreenCodes.h"

#include "data/TextTableDataSet.h"

#include "trace/ProgramValues.h"

namespace {

using Module = TDataModule_PLD;

// One SQL-backed dataset of the catalogue. buildCatalogue turns each row into a query named
// "wwQuery_" + name that selects every column of reads, and a data source named "wwDataSource_" +
// name. It stores both through the member pointers, then copies the remaining fields into a
// TCatalogueDataSet entry.
struct SqlRow
{
    const char *name; // after "wwQuery_" / "wwDataSource_"
    const char *reads; // table or view
    // Member of the module that receives the created query. Nothing checks that it agrees with
    // name, so a row whose member and name differ gives a member whose object name belongs to
    // another dataset.
    TSqlDataSet *Module::*dataSet;
    TDataSource *Module::*dataSource;
    // May point at the source of any row in the table, earlier or later, because masters are set
    // only in a second pass once every source exists.
    TDataSource *Module::*master; // null when none
    QList<int> liveOn; // empty: never
    // Column names separated by ';', copied unchanged into the entry's refoundBy.
    const char *refoundBy; // empty: the table's rules re-find (sort-key routines)
};

// Built once, on first call, as a function-local static. Both loops of buildCatalogue walk it in
// this order, so the order here is the order of the SQL entries in m_catalogue.
const QList<SqlRow> &sqlRows()
{
    // Example: the PROJECT row gives wwQuery_PROJECT running "select * from PROJECT", with
    // CUSTOMER's source as master. It is updatable under the Project and CustomerPayment screens
    // and is re-found by five key columns. The two VIEW_ rows read views whose names differ from
    // their dataset names, and they have no screen codes.
    static const QList<SqlRow> rows = {
        {"CUSTOMER", "CUSTOMER", &Module::wwQuery_CUSTOMER, &Module::wwDataSource_CUSTOMER, nullptr,
            {ScreenCode_Customer}, ""},
        {"CUSTOMER_USER", "CUSTOMER_USER", &Module::wwQuery_CUSTOMER_USER, &Module::wwDataSource_CUSTOMER_USER,
            &Module::wwDataSource_CUSTOMER, {ScreenCode_Customer}, ""},
        {"PROJECT", "PROJECT", &Module::wwQuery_PROJECT, &Module::wwDataSource_PROJECT, &Module::wwDataSource_CUSTOMER,
            {ScreenCode_Project, ScreenCode_CustomerPayment},
            "CUSTOMER_KEY;PROJECT_KEY;SPECIES_KEY;POSE_KEY;ACTION_KEY"},
        {"PROJECT_USER", "PROJECT_USER", &Module::wwQuery_PROJECT_USER, &Module::wwDataSource_PROJECT_USER,
            &Module::wwDataSource_PROJECT, {ScreenCode_Project}, ""},
        {"PROJECT_PAYMENT", "PROJECT_PAYMENT", &Module::wwQuery_PROJECT_PAYMENT, &Module::wwDataSource_PROJECT_PAYMENT,
            &Module::wwDataSource_PROJECT, {ScreenCode_Project, ScreenCode_CustomerPayment},
            "CUSTOMER_KEY;PROJECT_KEY;DATETIME_KEY"},
        {"PROJECT_MATERIAL", "PROJECT_MATERIAL", &Module::wwQuery_PROJECT_MATERIAL,
            &Module::wwDataSource_PROJECT_MATERIAL, &Module::wwDataSource_PROJECT, {ScreenCode_Project},
            "CUSTOMER_KEY;PROJECT_KEY;MATERIAL_KEY"},
        {"PROJECT_MEASURE", "PROJECT_MEASURE", &Module::wwQuery_PROJECT_MEASURE, &Module::wwDataSource_PROJECT_MEASURE,
            &Module::wwDataSource_PROJECT, {ScreenCode_Project}, "CUSTOMER_KEY;PROJECT_KEY;MEASURE_KEY"},
        {"PROJECT_LINE_ITEM", "PROJECT_LINE_ITEM", &Module::wwQuery_PROJECT_LINE_ITEM,
            &Module::wwDataSource_PROJECT_LINE_ITEM, &Module::wwDataSource_PROJECT, {ScreenCode_Project},
            "CUSTOMER_KEY;PROJECT_KEY;LINE_ITEM_KEY"},
        {"PROJECT_RETAINED", "PROJECT_RETAINED", &Module::wwQuery_PROJECT_RETAINED,
            &Module::wwDataSource_PROJECT_RETAINED, &Module::wwDataSource_PROJECT, {ScreenCode_Project},
            "CUSTOMER_KEY;PROJECT_KEY;RETAINED_KEY"},
        {"PROJECT_COMMISSION", "PROJECT_COMMISSION", &Module::wwQuery_PROJECT_COMMISSION,
            &Module::wwDataSource_PROJECT_COMMISSION, &Module::wwDataSource_PROJECT, {ScreenCode_Project},
            "CUSTOMER_KEY;PROJECT_KEY;COMMISSION_KEY"},
        {"VENDOR", "VENDOR", &Module::wwQuery_VENDOR, &Module::wwDataSource_VENDOR, nullptr, {ScreenCode_Vendor}, ""},
        {"VENDOR_USER", "VENDOR_USER", &Module::wwQuery_VENDOR_USER, &Module::wwDataSource_VENDOR_USER,
            &Module::wwDataSource_VENDOR, {ScreenCode_Vendor}, ""},
        {"COMMISSION", "COMMISSION", &Module::wwQuery_COMMISSION, &Module::wwDataSource_COMMISSION, nullptr,
            {ScreenCode_CommissionAgent}, ""},
        {"COMMISSION_USER", "COMMISSION_USER", &Module::wwQuery_COMMISSION_USER, &Module::wwDataSource_COMMISSION_USER,
            &Module::wwDataSource_COMMISSION, {ScreenCode_CommissionAgent}, ""},
        {"SUPPLIES", "SUPPLIES", &Module::wwQuery_SUPPLIES, &Module::wwDataSource_SUPPLIES,
            &Module::wwDataSource_VENDOR, {ScreenCode_SuppliesOnHand}, "VENDOR_KEY;PART_KEY"},
        {"INVOICE", "INVOICE", &Module::wwQuery_INVOICE, &Module::wwDataSource_INVOICE, &Module::wwDataSource_VENDOR,
            {ScreenCode_SuppliesAcquire}, "VENDOR_KEY;INVOICE_KEY"},
        {"INVOICE_PART", "INVOICE_PART", &Module::wwQuery_INVOICE_PART, &Module::wwDataSource_INVOICE_PART,
            &Module::wwDataSource_INVOICE, {ScreenCode_SuppliesAcquire}, "VENDOR_KEY;INVOICE_KEY;PART_KEY"},
        {"CONTROL_SPECIES", "CONTROL_SPECIES", &Module::wwQuery_CONTROL_SPECIES, &Module::wwDataSource_CONTROL_SPECIES,
            nullptr, {ScreenCode_Species}, "SPECIES_KEY"},
        {"CONTROL_POSE", "CONTROL_POSE", &Module::wwQuery_CONTROL_POSE, &Module::wwDataSource_CONTROL_POSE,
            &Module::wwDataSource_CONTROL_SPECIES, {ScreenCode_Pose}, "SPECIES_KEY;POSE_KEY"},
        {"CONTROL_ACTION", "CONTROL_ACTION", &Module::wwQuery_CONTROL_ACTION, &Module::wwDataSource_CONTROL_ACTION,
            &Module::wwDataSource_CONTROL_POSE, {ScreenCode_Action}, "SPECIES_KEY;POSE_KEY;ACTION_KEY"},
        {"CONTROL_MATERIAL", "CONTROL_MATERIAL", &Module::wwQuery_CONTROL_MATERIAL,
            &Module::wwDataSource_CONTROL_MATERIAL, &Module::wwDataSource_CONTROL_POSE, {ScreenCode_Material},
            "SPECIES_KEY;POSE_KEY;MATERIAL_KEY"},
        {"CONTROL_MEASURE", "CONTROL_MEASURE", &Module::wwQuery_CONTROL_MEASURE, &Module::wwDataSource_CONTROL_MEASURE,
            &Module::wwDataSource_CONTROL_POSE, {ScreenCode_Measure}, "SPECIES_KEY;POSE_KEY;MEASURE_KEY"},
        {"CONTROL_GRAPHIC", "CONTROL_GRAPHIC", &Module::wwQuery_CONTROL_GRAPHIC, &Module::wwDataSource_CONTROL_GRAPHIC,
            nullptr, {ScreenCode_Graphic}, "GRAPHIC_KEY"},
        {"CONTROL_TEXT", "CONTROL_TEXT", &Module::wwQuery_CONTROL_TEXT, &Module::wwDataSource_CONTROL_TEXT, nullptr,
            {ScreenCode_Text}, "TEXT_KEY"},
        {"CONTROL_BUSINESS", "CONTROL_BUSINESS", &Module::wwQuery_CONTROL_BUSINESS,
            &Module::wwDataSource_CONTROL_BUSINESS, nullptr, {ScreenCode_Business}, "BUSINESS_NAME"},
        {"CONTROL_TAX_CATEGORY", "CONTROL_TAX_CATEGORY", &Module::wwQuery_CONTROL_TAX_CATEGORY,
            &Module::wwDataSource_CONTROL_TAX_CATEGORY, nullptr, {ScreenCode_TaxCategory}, "TAX_CATEGORY_KEY"},
        {"CONTROL_USER_CUSTOMER", "CONTROL_USER_CUSTOMER", &Module::wwQuery_CONTROL_USER_CUSTOMER,
            &Module::wwDataSource_CONTROL_USER_CUSTOMER, nullptr, {ScreenCode_UserCustomer},
            "USER_CUSTOMER_DEFINE_KEY"},
        {"CONTROL_USER_PROJECT", "CONTROL_USER_PROJECT", &Module::wwQuery_CONTROL_USER_PROJECT,
            &Module::wwDataSource_CONTROL_USER_PROJECT, nullptr, {ScreenCode_UserProject}, "USER_PROJECT_DEFINE_KEY"},
        {"CONTROL_USER_VENDOR", "CONTROL_USER_VENDOR", &Module::wwQuery_CONTROL_USER_VENDOR,
            &Module::wwDataSource_CONTROL_USER_VENDOR, nullptr, {ScreenCode_UserVendor}, "USER_VENDOR_DEFINE_KEY"},
        {"CONTROL_USER_COMMISSION", "CONTROL_USER_COMMISSION", &Module::wwQuery_CONTROL_USER_COMMISSION,
            &Module::wwDataSource_CONTROL_USER_COMMISSION, nullptr, {ScreenCode_UserCommission},
            "USER_COMMISSION_DEFINE_KEY"},
        {"APPLICATION_NOTES", "APPLICATION_NOTES", &Module::wwQuery_APPLICATION_NOTES,
            &Module::wwDataSource_APPLICATION_NOTES, nullptr, {ScreenCode_ApplicationNotes}, "NOTE_KEY"},
        {"VIEW_CUSTOMER_PROJECT", "CUSTOMER_PROJECT_SELECTION_VIEW", &Module::wwQuery_VIEW_CUSTOMER_PROJECT,
            &Module::wwDataSource_VIEW_CUSTOMER_PROJECT, nullptr, {}, ""},
        {"VIEW_VENDOR_SUPPLIES", "VENDOR_SUPPLIES_SELECTION_VIEW", &Module::wwQuery_VIEW_VENDOR_SUPPLIES,
            &Module::wwDataSource_VIEW_VENDOR_SUPPLIES, nullptr, {}, ""},
        {"TEMP_CUSTOMER", "TEMP_CUSTOMER", &Module::wwQuery_TEMP_CUSTOMER, &Module::wwDataSource_TEMP_CUSTOMER, nullptr,
            {}, ""},
    };
    return rows;
}

// The one dataset whose user decides whether it opens updatable.
const char *const LiveSetByUser = "TEMP_CUSTOMER";

// One dataset over a text table. These have no master, screen codes or re-find columns, so their
// catalogue entries carry only the dataset, its source and the table name.
struct TextTableRow
{
    const char *name; // after "wwTable_" / "wwDataSource_"
    const char *table; // the text table's file name, without .SCH / .TXT
    TTextTableDataSet *Module::*dataSet;
    TDataSource *Module::*dataSource;
};

// Like sqlRows, a static built on first call. Its rows are appended to the catalogue after all SQL
// rows.
const QList<TextTableRow> &textTableRows()
{
    static const QList<TextTableRow> rows = {
        {"ASCII_CUSTOMER_USER", "CUSTUSERTABLE", &Module::wwTable_ASCII_CUSTOMER_USER,
            &Module::wwDataSource_ASCII_CUSTOMER_USER},
        {"ASCII_CUSTOMER_PAYMENT", "CUSTPAYTABLE", &Module::wwTable_ASCII_CUSTOMER_PAYMENT,
            &Module::wwDataSource_ASCII_CUSTOMER_PAYMENT},
        {"ASCII_PROJECT_USER", "PROJUSERTABLE", &Module::wwTable_ASCII_PROJECT_USER,
            &Module::wwDataSource_ASCII_PROJECT_USER},
        {"ASCII_VENDOR_USER", "VENDUSERTABLE", &Module::wwTable_ASCII_VENDOR_USER,
            &Module::wwDataSource_ASCII_VENDOR_USER},
        {"ASCII_COMMISSION_USER", "COMMUSERTABLE", &Module::wwTable_ASCII_COMMISSION_USER,
            &Module::wwDataSource_ASCII_COMMISSION_USER},
    };
    return rows;
}

// A dataset over a fixed-width text table of the data folder.
TTextTableDataSet *newTextTable(const QString &name, const QString &table, QObject *parent)
{
    // The module is passed as parent, so the dataset's lifetime follows the module through Qt's
    // object tree. Every text table is read from ProgramDataPath.
    auto *dataSet = new TTextTableDataSet(name, parent);
    dataSet->SetFolder(ProgramDataPath);
    dataSet->SetTableName(table);
    return dataSet;
}

} // namespace

// Builds every catalogue dataset in three passes and then indexes them. First, every SQL query and
// source is created and recorded. Next, masters are linked. Then the text tables are added. Last,
// each entry goes into m_entryOf, keyed by its dataset, and gets wireEvents. Linking masters in
// the first pass would dereference members of later rows that are still unset.
void TDataModule_PLD::buildCatalogue()
{
    for (const SqlRow &row : sqlRows()) {
        const QString name = QString::fromLatin1(row.name);
        TSqlDataSet *query = newSqlDataSet(QStringLiteral("wwQuery_") + name);
        // Example: VIEW_CUSTOMER_PROJECT becomes "select * from CUSTOMER_PROJECT_SELECTION_VIEW".
        // The table name comes from the table above, not from the user.
        query->SetSQL(QStringLiteral("select * from ") + QString::fromLatin1(row.reads));
        auto *source = new TDataSource(query, this);
        source->setObjectName(QStringLiteral("wwDataSource_") + name);
        // Writes through the pointer-to-member, so the module's named field, such as
        // wwQuery_CUSTOMER, now holds this query.
        this->*row.dataSet = query;
        this->*row.dataSource = source;

        // m_catalogue owns the entry through unique_ptr. The entry's address does not change when
        // the container grows, so the raw pointers stored in m_entryOf later stay valid.
        auto entry = std::make_unique<TCatalogueDataSet>();
        entry->dataSet = query;
        entry->dataSource = source;
        entry->reads = QString::fromLatin1(row.reads);
        entry->liveOn = row.liveOn;
        // Compared by the row's name text, so only the TEMP_CUSTOMER row gets true.
        entry->liveSetByUser = qstrcmp(row.name, LiveSetByUser) == 0;
        entry->refoundBy = QString::fromLatin1(row.refoundBy);
        m_catalogue.push_back(std::move(entry));
    }
    // Masters exist only once every source does.
    for (const SqlRow &row : sqlRows()) {
        // Rows without a master are skipped. For example, INVOICE_PART's query gets INVOICE's
        // source, and INVOICE in turn gets VENDOR's.
        if (row.master)
            (this->*row.dataSet)->SetMasterSource(this->*row.master);
    }
    // Text-table entries leave liveOn, liveSetByUser and refoundBy at TCatalogueDataSet's
    // defaults.
    for (const TextTableRow &row : textTableRows()) {
        const QString name = QString::fromLatin1(row.name);
        TTextTableDataSet *table
            = newTextTable(QStringLiteral("wwTable_") + name, QString::fromLatin1(row.table), this);
        auto *source = new TDataSource(table, this);
        source->setObjectName(QStringLiteral("wwDataSource_") + name);
        this->*row.dataSet = table;
        this->*row.dataSource = source;
        auto entry = std::make_unique<TCatalogueDataSet>();
        entry->dataSet = table;
        entry->dataSource = source;
        // Here reads holds the text table's file name, such as "CUSTUSERTABLE", not a SQL table.
        // CommonEmptyEvaluation counts these datasets' own rows because they are not TSqlDataSet.
        entry->reads = QString::fromLatin1(row.table);
        m_catalogue.push_back(std::move(entry));
    }
    // Runs only after both loops, so every entry, SQL or text table, is indexed and wired exactly
    // once.
    for (const auto &entry : m_catalogue) {
        m_entryOf.insert(entry->dataSet, entry.get());
        wireEvents(*entry);
    }
}

// Creates the helper datasets that are kept out of m_catalogue and m_entryOf, so wireEvents is
// never called for them. Query_Utility gets no data source, and wwTable_ASCII_Utility is created
// with an empty table name. wwQuery_CreatedDynamicEvaluateRecordCount is the query that
// CommonEmptyEvaluation reuses for every row count.
void TDataModule_PLD::buildUtilities()
{
    wwQuery_Utility = newSqlDataSet(QStringLiteral("wwQuery_Utility"));
    wwDataSource_Utility = new TDataSource(wwQuery_Utility, this);
    wwDataSource_Utility->setObjectName(QStringLiteral("wwDataSource_Utility"));
    Query_Utility = newSqlDataSet(QStringLiteral("Query_Utility"));
    wwTable_ASCII_Utility = newTextTable(QStringLiteral("wwTable_ASCII_Utility"), QString(), this);
    wwQuery_CreatedDynamicEvaluateRecordCount
        = newSqlDataSet(QStringLiteral("wwQuery_CreatedDynamicEvaluateRecordCount"));
}

namespace {

// In the order of TTemplateScreen: each table's own screen.
const QStringList &TablesWithTemplate()
{
    // The position in this list is cast to TTemplateScreen by TemplateModeOfTable, so index 0 is
    // CONTROL_SPECIES and index 4 is CONTROL_MEASURE. Reordering or inserting changes which
    // screen's mode each table gets. Names must stay upper case because the lookup upper-cases its
    // input.
    static const QStringList tables = {
        QStringLiteral("CONTROL_SPECIES"),
        QStringLiteral("CONTROL_POSE"),
        QStringLiteral("CONTROL_ACTION"),
        QStringLiteral("CONTROL_MATERIAL"),
        QStringLiteral("CONTROL_MEASURE"),
    };
    return tables;
}

} // namespace

// Only mode 1 switches to the template table. Example: ("CONTROL_POSE", 1) gives
// "CONTROL_POSE_TEMPLATE", while mode 0 or "CUSTOMER" come back unchanged. The match ignores case,
// but the suffix is appended to the caller's spelling, so "control_pose" gives
// "control_pose_TEMPLATE".
QString ControlTableForMode(const QString &table, int mode)
{
    if (mode == 1 && TablesWithTemplate().contains(table, Qt::CaseInsensitive))
        return table + QStringLiteral("_TEMPLATE");
    return table;
}

// A table that is not listed gives 0, which ControlTableForMode treats as no template. Example:
// "control_action" upper-cases to index 2, giving TemplateMode(TTemplateScreen(2)).
int TemplateModeOfTable(const QString &table)
{
    const qsizetype screen = TablesWithTemplate().indexOf(table.toUpper());
    return screen < 0 ? 0 : TemplateMode(TTemplateScreen(screen));
}
