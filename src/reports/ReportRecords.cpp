/*
 * Opens the data module's datasets for a report run, each with fixed SQL and bound key values, and
 * walks the rows the user selected on a report screen. TReportRecords records each dataset it
 * opens, in first-opened order. Before reopening one, it closes every open dataset whose
 * master-source chain leads back to it. Close shuts them all in reverse order. ForEachSelectedRow
 * keeps the grid quiet while it jumps between bookmarks, and puts the dataset back on its starting
 * row when it can. The free helpers read column text or a user-field value from the row the
 * datasets currently stand on.
 */
#include "reports/ReportRecords.h"

#include "data/DataModule.h"
#include "data/DataSource.h"
#include "data/Schema.h"
#include "data/SqlDataSet.h"
#include "platform/DataGrid.h"
#include "reports/PrintConventions.h"
#include "reports/ReportSelection.h"

namespace {

// Builds the bound-parameter map for one or two named keys. With a null `second`, only the first
// entry is made: Keys("VENDOR_KEY", 7) gives a one-entry map of VENDOR_KEY to 7.
QVariantMap Keys(const char *first, const QVariant &firstValue, const char *second = nullptr,
    const QVariant &secondValue = QVariant())
{
    QVariantMap keys {{QString::fromLatin1(first), firstValue}};
    if (second)
        keys.insert(QString::fromLatin1(second), secondValue);
    return keys;
}

// The fixed statements. A project's lists take the customer and project keys from the
// open project (their master), the customer's user fields the key from the open customer.
const QString CustomerSql = QStringLiteral("SELECT * FROM CUSTOMER WHERE CUSTOMER_KEY = :CUSTOMER_KEY");
// Ordered by identifier so that UserFieldContaining meets the matches in a fixed order and its
// `skip` count always picks the same one.
const QString CustomerUserSql = QStringLiteral(
    "SELECT CUSTOMER_USER_ID_KEY, CUSTOMER_USER_VALUE_KEY FROM CUSTOMER_USER WHERE CUSTOMER_KEY = :CUSTOMER_KEY "
    "ORDER BY CUSTOMER_USER_ID_KEY");
const QString ProjectSql
    = QStringLiteral("SELECT * FROM PROJECT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY");
// Has a space on both sides so it can sit between a table name and an ORDER BY in the statements
// below without extra separators.
const QString OfProject = QStringLiteral(" WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY ");
const QString MaterialSql
    = QStringLiteral("SELECT MATERIAL_KEY, PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART FROM PROJECT_MATERIAL")
    + OfProject + QStringLiteral("ORDER BY MATERIAL_KEY");
const QString MeasureSql
    = QStringLiteral("SELECT MEASURE_KEY, PROJECT_MEASURE_VALUE, PROJECT_MEASURE_UNIT FROM PROJECT_MEASURE") + OfProject
    + QStringLiteral("ORDER BY MEASURE_KEY");
const QString LineItemSql
    = QStringLiteral("SELECT LINE_ITEM_KEY, PROJECT_LINE_ITEM_RATE, PROJECT_LINE_ITEM_OPTION_TAX FROM "
                     "PROJECT_LINE_ITEM")
    + OfProject + QStringLiteral("ORDER BY LINE_ITEM_KEY");
const QString ProjectUserSql = QStringLiteral("SELECT PROJECT_USER_ID_KEY, PROJECT_USER_VALUE_KEY FROM PROJECT_USER")
    + OfProject + QStringLiteral("ORDER BY PROJECT_USER_ID_KEY");
// From the first day to the end of the last: a payment at noon on the To day is in.
const QString PaymentRangeSql = QStringLiteral(
    "SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT "
    "FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY "
    "AND DATETIME_KEY >= :FROM_DATE AND DATETIME_KEY < :BEYOND_DATE ORDER BY DATETIME_KEY");
// Has the same columns as the range statement, so a print unit reads the same fields whichever of
// the two opened wwQuery_PROJECT_PAYMENT.
const QString PaymentSql = QStringLiteral(
    "SELECT CUSTOMER_KEY, PROJECT_KEY, DATETIME_KEY, PROJECT_PAYMENT_ITEM, EXPAND_CHAR10, PROJECT_PAYMENT_AMOUNT "
    "FROM PROJECT_PAYMENT WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = :PROJECT_KEY ORDER BY DATETIME_KEY");
const QString ProjectCommissionSql
    = QStringLiteral("SELECT * FROM PROJECT_COMMISSION WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND PROJECT_KEY = "
                     ":PROJECT_KEY AND COMMISSION_KEY = :COMMISSION_KEY");
const QString CommissionSql = QStringLiteral("SELECT * FROM COMMISSION WHERE COMMISSION_KEY = :COMMISSION_KEY");
const QString InvoiceSql
    = QStringLiteral("SELECT * FROM INVOICE WHERE VENDOR_KEY = :VENDOR_KEY AND INVOICE_KEY = :INVOICE_KEY");
const QString InvoiceLineSql = QStringLiteral("SELECT * FROM INVOICE_PART WHERE VENDOR_KEY = :VENDOR_KEY AND "
                                              "INVOICE_KEY = :INVOICE_KEY AND PART_KEY = :PART_KEY");
const QString VendorSql = QStringLiteral("SELECT * FROM VENDOR WHERE VENDOR_KEY = :VENDOR_KEY");
const QString VendorUserSql
    = QStringLiteral("SELECT VENDOR_USER_ID_KEY, VENDOR_USER_VALUE_KEY FROM VENDOR_USER WHERE VENDOR_KEY = :VENDOR_KEY "
                     "ORDER BY VENDOR_USER_ID_KEY");
const QString SupplySql
    = QStringLiteral("SELECT VENDOR_KEY, PART_KEY, SUPPLY_PART_DESCRIPTION, SUPPLY_UNIT, SUPPLY_QUANTITY FROM SUPPLIES "
                     "WHERE VENDOR_KEY = :VENDOR_KEY AND PART_KEY = :PART_KEY");
const QString PosePriceSql
    = QStringLiteral("SELECT SPECIES_KEY, POSE_KEY, POSE_RATE, POSE_PER_UNIT_FLAG FROM CONTROL_POSE "
                     "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY");

// A function-local static, so ListOrderBy is called on first use rather than during static
// initialisation. The ordering it returns for CONTROL_MEASURE is then reused for every later run.
const QString &PoseMeasureSql()
{
    static const QString sql
        = QStringLiteral("SELECT MEASURE_KEY, MEASURE_PER_RATE_FLAG, MEASURE_UNIT FROM CONTROL_MEASURE "
                         "WHERE SPECIES_KEY = :SPECIES_KEY AND POSE_KEY = :POSE_KEY ")
        + ListOrderBy(QStringLiteral("CONTROL_MEASURE"));
    return sql;
}

// Climbs from the detail's master source to that source's dataset, then to that dataset's master
// source, and so on. It returns true as soon as a link's dataset is `master`, and stops at a null
// source or a source with no dataset. If D's source points at P and P's points at C, then
// Follows(D, C) is true. Follows(C, C) is false, because the walk starts above C.
bool Follows(const TSqlDataSet &detail, const TSqlDataSet &master)
{
    for (TDataSource *source = detail.MasterSource(); source && source->DataSet();
         source = source->DataSet()->MasterSource())
        if (source->DataSet() == &master)
            return true;
    return false;
}

// Walking the selection moves the candidate dataset; its grid hears of it once, at the
// end, and the dataset goes back to the row it stood on, also when the run is cancelled.
class SelectionWalk
{
public:
    // The bookmark is taken before controls are disabled, so it marks the row the grid showed.
    explicit SelectionWalk(TSqlDataSet &rows) : m_rows(rows), m_start(rows.GetBookmark()) { m_rows.DisableControls(); }
    ~SelectionWalk()
    {
        // If a print unit closed the dataset, or the row went away during the walk, the dataset
        // stays where it is. EnableControls runs in every case, so the grid catches up exactly
        // once.
        if (m_rows.Active() && m_rows.BookmarkValid(m_start))
            m_rows.GotoBookmark(m_start);
        m_rows.EnableControls();
    }
    // A copy would run the destructor twice: two jumps back and two EnableControls calls for one
    // DisableControls.
    SelectionWalk(const SelectionWalk &) = delete;
    SelectionWalk &operator=(const SelectionWalk &) = delete;

private:
    TSqlDataSet &m_rows;
    TBookmark m_start;
};

} // namespace

void ForEachSelectedRow(TForm_ReportSelection &screen, const std::function<void(TSqlDataSet &row, int index)> &printRow)
{
    TSqlDataSet &rows = screen.CandidateDataSet();
    // Copied before the walk starts, so moving the dataset cannot change the list being walked.
    const QList<TBookmark> selected = screen.wwDBGrid1->SelectedBookmarks();
    // Declared before the loop, so its destructor runs even when `printRow` throws part way
    // through.
    const SelectionWalk walk(rows);
    for (qsizetype i = 0; i < selected.size(); ++i) {
        rows.GotoBookmark(selected.at(i));
        printRow(rows, int(i));
    }
}

void TReportRecords::open(TSqlDataSet &dataSet, const QString &sql, const QVariantMap &params)
{
    // A QPointer becomes null when its dataset is destroyed. Dropping those first keeps only live
    // datasets in the list.
    m_opened.removeAll(nullptr);
    // Done before the master is re-queried, so its details are shut before the master moves to its
    // new row.
    closeDetailsOf(dataSet);
    // A dataset opened again keeps its first position, so the reverse-order closes still treat it
    // as opened before its details.
    if (!m_opened.contains(&dataSet))
        m_opened << &dataSet;
    DataModule_PLD->wwQueryOpen(dataSet, sql, params);
}

void TReportRecords::closeDetailsOf(const TSqlDataSet &master)
{
    // Goes newest first, so details opened after their master are closed before it. Only active
    // datasets that follow `master` are closed. The master itself stays open.
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it)
        if (*it && (*it)->Active() && Follows(**it, master))
            (*it)->Close();
}

void TReportRecords::Close()
{
    // Closes in reverse of first opening and skips datasets already destroyed. It goes through the
    // data module's close rather than the dataset's own Close.
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it)
        if (*it)
            DataModule_PLD->wwQueryClose(**it);
    m_opened.clear();
}

void TReportRecords::OpenCustomer(const QVariant &customerKey)
{
    open(*DataModule_PLD->wwQuery_CUSTOMER, CustomerSql, Keys("CUSTOMER_KEY", customerKey));
}

// Passes no values: :CUSTOMER_KEY is filled from the open customer, as the statement's comment
// says.
void TReportRecords::OpenCustomerUserFields()
{
    open(*DataModule_PLD->wwQuery_CUSTOMER_USER, CustomerUserSql);
}

void TReportRecords::OpenProject(const QVariant &customerKey, const QVariant &projectKey)
{
    open(*DataModule_PLD->wwQuery_PROJECT, ProjectSql, Keys("CUSTOMER_KEY", customerKey, "PROJECT_KEY", projectKey));
}

void TReportRecords::OpenProjectMaterials()
{
    open(*DataModule_PLD->wwQuery_PROJECT_MATERIAL, MaterialSql);
}

void TReportRecords::OpenProjectMeasures()
{
    open(*DataModule_PLD->wwQuery_PROJECT_MEASURE, MeasureSql);
}

void TReportRecords::OpenProjectLineItems()
{
    open(*DataModule_PLD->wwQuery_PROJECT_LINE_ITEM, LineItemSql);
}

void TReportRecords::OpenProjectUserFields()
{
    open(*DataModule_PLD->wwQuery_PROJECT_USER, ProjectUserSql);
}

void TReportRecords::OpenPaymentsBetween(
    const QVariant &customerKey, const QVariant &projectKey, const QDate &from, const QDate &to)
{
    QVariantMap params = Keys("CUSTOMER_KEY", customerKey, "PROJECT_KEY", projectKey);
    params.insert(QStringLiteral("FROM_DATE"), from);
    // `<` against the day after To keeps the whole To day. With From equal to To, the window is
    // exactly that one day.
    params.insert(QStringLiteral("BEYOND_DATE"), to.addDays(1));
    open(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentRangeSql, params);
}

void TReportRecords::OpenPayments(const QVariant &customerKey, const QVariant &projectKey)
{
    open(*DataModule_PLD->wwQuery_PROJECT_PAYMENT, PaymentSql,
        Keys("CUSTOMER_KEY", customerKey, "PROJECT_KEY", projectKey));
}

void TReportRecords::OpenProjectCommission(
    const QVariant &customerKey, const QVariant &projectKey, const QVariant &agentKey)
{
    QVariantMap params = Keys("CUSTOMER_KEY", customerKey, "PROJECT_KEY", projectKey);
    // The agent key is bound as COMMISSION_KEY, the column the statement filters on.
    params.insert(QStringLiteral("COMMISSION_KEY"), agentKey);
    open(*DataModule_PLD->wwQuery_PROJECT_COMMISSION, ProjectCommissionSql, params);
}

void TReportRecords::OpenCommissionAgent(const QVariant &agentKey)
{
    open(*DataModule_PLD->wwQuery_COMMISSION, CommissionSql, Keys("COMMISSION_KEY", agentKey));
}

void TReportRecords::OpenInvoice(const QVariant &vendorKey, const QVariant &invoiceKey)
{
    open(*DataModule_PLD->wwQuery_INVOICE, InvoiceSql, Keys("VENDOR_KEY", vendorKey, "INVOICE_KEY", invoiceKey));
}

void TReportRecords::OpenInvoiceLine(const QVariant &vendorKey, const QVariant &invoiceKey, const QVariant &partKey)
{
    QVariantMap params = Keys("VENDOR_KEY", vendorKey, "INVOICE_KEY", invoiceKey);
    params.insert(QStringLiteral("PART_KEY"), partKey);
    open(*DataModule_PLD->wwQuery_INVOICE_PART, InvoiceLineSql, params);
}

void TReportRecords::OpenVendor(const QVariant &vendorKey)
{
    open(*DataModule_PLD->wwQuery_VENDOR, VendorSql, Keys("VENDOR_KEY", vendorKey));
}

void TReportRecords::OpenVendorUserFields()
{
    open(*DataModule_PLD->wwQuery_VENDOR_USER, VendorUserSql);
}

void TReportRecords::OpenSupply(const QVariant &vendorKey, const QVariant &partKey)
{
    open(*DataModule_PLD->wwQuery_SUPPLIES, SupplySql, Keys("VENDOR_KEY", vendorKey, "PART_KEY", partKey));
}

void TReportRecords::OpenPosePrice(const QVariant &speciesKey, const QVariant &poseKey)
{
    open(*DataModule_PLD->wwQuery_CONTROL_POSE, PosePriceSql, Keys("SPECIES_KEY", speciesKey, "POSE_KEY", poseKey));
}

void TReportRecords::OpenPoseMeasures(const QVariant &speciesKey, const QVariant &poseKey)
{
    open(*DataModule_PLD->wwQuery_CONTROL_MEASURE, PoseMeasureSql(),
        Keys("SPECIES_KEY", speciesKey, "POSE_KEY", poseKey));
}

// Reads the current row of wwQuery_CUSTOMER as OpenCustomer last left it.
QString CustomerRecordText(const char *column)
{
    return RecordText(*DataModule_PLD->wwQuery_CUSTOMER, QString::fromLatin1(column));
}

QString ProjectRecordText(const char *column)
{
    return RecordText(*DataModule_PLD->wwQuery_PROJECT, QString::fromLatin1(column));
}

QString UserFieldContaining(
    TSqlDataSet &userFields, const QString &idColumn, const QString &valueColumn, const QString &word, int skip)
{
    // An inactive dataset gives empty text, and its position is left untouched.
    if (!userFields.Active())
        return QString();
    // Starts from First on every call and leaves the dataset on the match, or at Eof when there is
    // none.
    for (userFields.First(); !userFields.Eof(); userFields.Next()) {
        // Only the identifier is upper-cased, not `word`. A `word` with lower-case letters
        // therefore never matches.
        if (!userFields.FieldByName(idColumn).AsString().toUpper().contains(word))
            continue;
        // Post-decrement: with skip 1, the first match turns skip to 0 and is passed over, and the
        // second match is returned. A negative skip never reaches 0, so the result is empty.
        if (skip-- == 0)
            return userFields.FieldByName(valueColumn).AsString();
    }
    return QString();
}
