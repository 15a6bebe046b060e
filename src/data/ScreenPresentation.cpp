/*
 * Holds the program's table of how each dataset looks on each screen, and applies an entry to an
 * open dataset. The table is built once from two lists: the datasets on their own screens, then
 * the pick lists that other screens open. Lookup walks the table in that order and stops at the
 * first entry whose dataset name and screen code match, so an own-screen entry wins over a later
 * entry for the same pair. Applying an entry hides every field, brings the grid's columns forward
 * in order and dresses each listed field through the data module's display routines. FieldLook's
 * builder methods each return a changed copy, so a look is written as one chained expression.
 */
#include "data/ScreenPresentation.h"

#include "data/DataSet.h"
#include "data/FieldPresentation.h"
#include "trace/DebugModule.h"
#include "trace/ScreenCodes.h"

// Each builder copies the look and changes one setting, so calls chain on the temporary from Look
// and never alter the original. For example, Look(...).Width(8).Decimals(2) gives width 8, two
// decimals and no range.
FieldLook FieldLook::Width(int characters) const
{
    FieldLook look = *this;
    look.width = characters;
    return look;
}

FieldLook FieldLook::Decimals(int count) const
{
    FieldLook look = *this;
    look.decimals = count;
    return look;
}

// Setting limited is what makes Dress pass the bounds on. A look without Range keeps minimum and
// maximum at 0, and they go unused.
FieldLook FieldLook::Range(double lowest, double highest) const
{
    FieldLook look = *this;
    look.limited = true;
    look.minimum = lowest;
    look.maximum = highest;
    return look;
}

// Marks the column as optional. Present then checks FindField before the field is touched, instead
// of letting FieldByName raise.
FieldLook FieldLook::IfPresent() const
{
    FieldLook look = *this;
    look.ifPresent = true;
    return look;
}

// Starts a look with only a column and a label. Width 0 and decimals -1 make Dress leave the
// field's own width and number format alone.
FieldLook Look(const QString &column, const QString &label)
{
    FieldLook look;
    look.column = column;
    look.label = label;
    return look;
}

bool ScreenPresentation::appliesTo(const QString &dataSetName, int screenCode) const
{
    // The dataset name is matched without regard to case, so a dataset named WWQUERY_VENDOR
    // matches "wwQuery_VENDOR". An entry with no screen codes matches every code, which is how the
    // payment spread table gets one look everywhere.
    return dataSet.compare(dataSetName, Qt::CaseInsensitive) == 0
        && (screens.isEmpty() || screens.contains(screenCode));
}

namespace {

// Upper bound of the money ranges. Its negative is the floor where a balance may fall below zero,
// as for the project's outstanding balance.
constexpr double MoneyMax = 9999999.99;

// Codes first..last without the excepted ones.
QList<int> CodesExcept(int first, int last, const QList<int> &excepted)
{
    // Walks every code of the inclusive range and keeps those that are not excepted; for example,
    // 1..5 except {2, 4} gives 1, 3, 5. A range with first greater than last gives an empty list,
    // which appliesTo would read as every screen.
    QList<int> codes;
    for (int code = first; code <= last; ++code) {
        if (!excepted.contains(code))
            codes << code;
    }
    return codes;
}

QList<ScreenPresentation> OwnScreens()
{
    // Entries for the same dataset and screen must not repeat here, because only the first is ever
    // found. The shown list sets the grid's column order, and the labelled list dresses fields
    // that only edit boxes display. The text tables are keyed by their wwTable_ names so that
    // Dress uses the table routines for them.
    return {
        {"wwQuery_CUSTOMER", {ScreenCode_Customer},
            {Look("CUSTOMER_LAST_NAME_KEY", "Last Name").Width(18),
                Look("CUSTOMER_FIRST_NAME_KEY", "First Name").Width(12), Look("CUSTOMER_KEY", "Number").Width(8)},
            {Look("CUSTOMER_P_ADDRESS1", "Primary Address Line 1"),
                Look("CUSTOMER_P_ADDRESS2", "Primary Address Line 2"), Look("CUSTOMER_P_CITY", "Primary Address City"),
                Look("CUSTOMER_P_STATE", "Primary Address State"), Look("CUSTOMER_P_ZIP", "Primary Address Zip Code"),
                Look("CUSTOMER_P_COUNTRY", "Primary Address Country"),
                Look("CUSTOMER_S_ADDRESS1", "Secondary Address Line 1"),
                Look("CUSTOMER_S_ADDRESS2", "Secondary Address Line 2"),
                Look("CUSTOMER_S_CITY", "Secondary Address City"), Look("CUSTOMER_S_STATE", "Secondary Address State"),
                Look("CUSTOMER_S_ZIP", "Secondary Address Zip Code"),
                Look("CUSTOMER_S_COUNTRY", "Secondary Address Country"),
                Look("CUSTOMER_S_USE_FLAG", "Secondary Address Use Flag"), Look("CUSTOMER_ENTRY_DATE", "Entry Date"),
                Look("CUSTOMER_MODIFY_DATE", "Modify Date"),
                Look("CUSTOMER_BALANCE_OUTSTANDING", "Outstanding Balance").Decimals(2)}},

        {"wwQuery_PROJECT", {ScreenCode_Project}, {Look("PROJECT_KEY", "Project").Width(10)},
            {Look("CUSTOMER_KEY", "Number"), Look("SPECIES_KEY", "Species"), Look("POSE_KEY", "Pose"),
                Look("PROJECT_HUNTING_LICENSE", "Hunting License"), Look("PROJECT_HUNTING_TAG", "Hunting Tag"),
                Look("PROJECT_DATE_COLLECTED", "Date Collected"),
                Look("PROJECT_LOCATION_COLLECTED", "Location Collected"),
                Look("PROJECT_SPECIES_CONDITION", "Species Condition"),
                Look("PROJECT_SPECIES_GENDER", "Species Gender"), Look("PROJECT_DATE_IN", "Date In"),
                Look("PROJECT_DATE_OUT", "Date Out"), Look("PROJECT_WHO_OUT", "Who Out"),
                Look("PROJECT_DATE_START", "Date Start"), Look("EXPAND_DATE1", "Date Estimate"),
                Look("PROJECT_DATE_FINISH", "Date Finish"), Look("PROJECT_MISCELLANIOUS_BLOB", "Miscellaneous Notes"),
                Look("PROJECT_BASE_RATE", "Base Rate").Decimals(2).Range(0, MoneyMax),
                Look("PROJECT_DISCOUNT", "Discount").Decimals(2).Range(0, 99999.99),
                Look("EXPAND_CHAR10", "Discount Type"),
                Look("PROJECT_SALES_TAX", "Sales Tax").Decimals(3).Range(0, 999.999),
                Look("PROJECT_DEPOSIT_REQUEST", "Deposit Request").Decimals(2).Range(0, 99999.99),
                Look("EXPAND_CHAR16", "Deposit Request Type"),
                Look("PROJECT_BALANCE_OUTSTANDING", "Outstanding Balance").Decimals(2).Range(-MoneyMax, MoneyMax),
                Look("PROJECT_ENTRY_DATE", "Entry Date"), Look("PROJECT_MODIFY_DATE", "Modify Date")}},

        {"wwQuery_PROJECT_PAYMENT", {ScreenCode_Project},
            {Look("PROJECT_PAYMENT_AMOUNT", "Amount").Width(12).Decimals(2).Range(0, MoneyMax),
                Look("EXPAND_CHAR10", "Method"), Look("PROJECT_PAYMENT_ITEM", "Description"),
                Look("DATETIME_KEY", "Date Time").Width(20)},
            {}},

        {"wwQuery_PROJECT_MATERIAL", {ScreenCode_Project},
            {Look("MATERIAL_KEY", "Material"), Look("PROJECT_MATERIAL_QUANTITY", "Quantity"),
                Look("PROJECT_MATERIAL_PART", "Part Number")},
            {}},

        {"wwQuery_PROJECT_MEASURE", {ScreenCode_Project},
            {Look("MEASURE_KEY", "Item to Measure"),
                Look("PROJECT_MEASURE_VALUE", "Measurement").Width(14).Decimals(4).Range(-99999.9999, 99999.9999),
                Look("PROJECT_MEASURE_UNIT", "Unit")},
            {}},

        {"wwQuery_PROJECT_LINE_ITEM", {ScreenCode_Project},
            {Look("LINE_ITEM_KEY", "Line Item"), Look("PROJECT_LINE_ITEM_RATE", "Rate").Decimals(2).Range(0, MoneyMax),
                Look("PROJECT_LINE_ITEM_OPTION_TAX", "Taxable option").Width(12)},
            {}},

        {"wwQuery_PROJECT_RETAINED", {ScreenCode_Project},
            {Look("RETAINED_KEY", "Retained"), Look("RETAINED_COUNT", "Count"),
                Look("RETAINED_CONDITION", "Condition")},
            {}},

        // COMMISSION_NAME is the agent's name, a lookup field the data module adds.
        {"wwQuery_PROJECT_COMMISSION", {ScreenCode_Project},
            {Look("COMMISSION_NAME", "Name").Width(44).IfPresent(),
                Look("PROJECT_COMMISSION_PERCENT", "Percent").Width(10).Decimals(2),
                Look("PROJECT_COMMISSION_RATE", "Fixed Rate").Width(10).Decimals(2).Range(0, MoneyMax)},
            {}},

        {"wwQuery_VENDOR", {ScreenCode_Vendor},
            {Look("VENDOR_NAME_KEY", "Name").Width(28), Look("VENDOR_KEY", "Number").Width(7)},
            {Look("VENDOR_ADDRESS1", "Address Line 1"), Look("VENDOR_ADDRESS2", "Address Line 2"),
                Look("VENDOR_CITY", "Address City"), Look("VENDOR_STATE", "Address State"),
                Look("VENDOR_ZIP", "Address Zip Code"), Look("VENDOR_COUNTRY", "Address Country"),
                Look("VENDOR_ENTRY_DATE", "Entry Date"), Look("VENDOR_MODIFY_DATE", "Modify Date")}},

        {"wwQuery_COMMISSION", {ScreenCode_CommissionAgent},
            {Look("COMMISSION_NAME_KEY", "Name").Width(28), Look("COMMISSION_KEY", "Number").Width(7)},
            {Look("COMMISSION_ADDRESS1", "Address Line 1"), Look("COMMISSION_ADDRESS2", "Address Line 2"),
                Look("COMMISSION_CITY", "Address City"), Look("COMMISSION_STATE", "Address State"),
                Look("COMMISSION_ZIP", "Address Zip Code"), Look("COMMISSION_COUNTRY", "Address Country"),
                Look("COMMISSION_ENTRY_DATE", "Entry Date"), Look("COMMISSION_MODIFY_DATE", "Modify Date")}},

        {"wwQuery_SUPPLIES", {ScreenCode_SuppliesOnHand},
            {Look("PART_KEY", "Item"), Look("SUPPLY_PART_DESCRIPTION", "Description"), Look("SUPPLY_UNIT", "Unit"),
                Look("SUPPLY_QUANTITY", "Quantity").Decimals(4)},
            {}},

        {"wwQuery_INVOICE", {ScreenCode_SuppliesAcquire},
            {Look("INVOICE_ID", "Identification"), Look("INVOICE_DATE", "Date")},
            {Look("INVOICE_KEY", "Invoice"), Look("INVOICE_TAX_AMT", "Tax Amount").Decimals(2).Range(0, MoneyMax),
                Look("INVOICE_SHIPPING_AMT", "Shipping Amount").Decimals(2).Range(0, MoneyMax),
                Look("INVOICE_OTHER_POS_AMT", "Other Positive Amount").Decimals(2).Range(0, MoneyMax),
                Look("INVOICE_DISCOUNT_AMT", "Discount Amount").Decimals(2).Range(0, MoneyMax),
                Look("INVOICE_OTHER_NEG_AMT", "Other Negative Amount").Decimals(2).Range(0, MoneyMax),
                Look("INVOICE_TOTAL", "Total").Decimals(2), Look("INVOICE_POOL_APPLIED", "Pool Applied"),
                Look("INVOICE_BLOB", "Miscellaneous Notes"), Look("INVOICE_ENTRY_DATE", "Entry Date"),
                Look("INVOICE_MODIFY_DATE", "Modify Date")}},

        // INVOICE_CALC_AMT is the calculated line amount, added on the first open.
        {"wwQuery_INVOICE_PART", {ScreenCode_SuppliesAcquire},
            {Look("PART_KEY", "Item").Width(22), Look("INVOICE_PART_DESCRIPTION", "Description").Width(30),
                Look("INVOICE_PART_UNITS", "Unit"), Look("INVOICE_PART_QUANTITY", "Quantity").Width(8).Decimals(2),
                Look("INVOICE_PART_PRICE", "Price").Width(8).Decimals(2),
                Look("INVOICE_CALC_AMT", "Amount").Width(8).Decimals(2).IfPresent(),
                Look("INVOICE_TAX_CATEGORY", "Tax Category").Width(14)},
            {}},

        {"wwQuery_CONTROL_SPECIES", {ScreenCode_Species},
            {Look("SPECIES_KEY", "Species"), Look("MIGRATORY_BIRD_FLAG", "Migratory Bird")}, {}},

        {"wwQuery_CONTROL_POSE", {ScreenCode_Pose},
            {Look("POSE_KEY", "Pose"), Look("POSE_RATE", "Rate").Decimals(2),
                Look("POSE_PER_UNIT_FLAG", "Rate by Measure")},
            {}},

        {"wwQuery_CONTROL_ACTION", {ScreenCode_Action}, {Look("ACTION_KEY", "Action")}, {}},

        {"wwQuery_CONTROL_MATERIAL", {ScreenCode_Material},
            {Look("MATERIAL_KEY", "Material"), Look("MATERIAL_QUANTITY", "Quantity"),
                Look("MATERIAL_PART", "Part Number")},
            {}},

        {"wwQuery_CONTROL_MEASURE", {ScreenCode_Measure},
            {Look("MEASURE_KEY", "Item to Measure"), Look("MEASURE_PER_RATE_FLAG", "Item/Rate"),
                Look("MEASURE_UNIT", "Measurement Unit")},
            {}},

        {"wwQuery_CONTROL_GRAPHIC", {ScreenCode_Graphic},
            {Look("GRAPHIC_KEY", "Graphic Identity").Width(20), Look("GRAPHIC_FILENAME", "Graphic Filename").Width(60)},
            {}},

        {"wwQuery_CONTROL_TEXT", {ScreenCode_Text}, {Look("TEXT_KEY", "Text Identity").Width(20)},
            {Look("TEXT_BLOB", "Text")}},

        // The business screen shows its one row in edit boxes only.
        {"wwQuery_CONTROL_BUSINESS", {ScreenCode_Business}, {},
            {Look("BUSINESS_NAME", "Business Name"), Look("BUSINESS_ADDRESS1", "Address Line 1"),
                Look("BUSINESS_ADDRESS2", "Address Line 2"), Look("BUSINESS_CITY", "Address City"),
                Look("BUSINESS_STATE", "Address State"), Look("BUSINESS_ZIP", "Address Zip"),
                Look("BUSINESS_COUNTRY", "Address Country"), Look("BUSINESS_PHONE", "Phone"),
                Look("BUSINESS_FAX", "Fax"), Look("BUSINESS_EMAIL", "E-mail"), Look("BUSINESS_WWW", "Web Site"),
                Look("BUSINESS_GRAPHICFILENAME", "Graphic Path"),
                Look("BUSINESS_SALESTAX", "Sales Tax").Decimals(3).Range(0, 999.999),
                Look("BUSINESS_OPTION_PRINTOUT", "Printout Option"),
                Look("BUSINESS_OPTION_SALESTAX", "Sales Tax Option")}},

        {"wwQuery_CONTROL_TAX_CATEGORY", {ScreenCode_TaxCategory}, {Look("TAX_CATEGORY_KEY", "Tax Category")}, {}},
        {"wwQuery_CONTROL_USER_CUSTOMER", {ScreenCode_UserCustomer},
            {Look("USER_CUSTOMER_DEFINE_KEY", "Customer Field")}, {}},
        {"wwQuery_CONTROL_USER_PROJECT", {ScreenCode_UserProject}, {Look("USER_PROJECT_DEFINE_KEY", "Project Field")},
            {}},
        {"wwQuery_CONTROL_USER_VENDOR", {ScreenCode_UserVendor}, {Look("USER_VENDOR_DEFINE_KEY", "Vendor Field")}, {}},
        {"wwQuery_CONTROL_USER_COMMISSION", {ScreenCode_UserCommission},
            {Look("USER_COMMISSION_DEFINE_KEY", "Commission Field")}, {}},
        {"wwQuery_APPLICATION_NOTES", {ScreenCode_ApplicationNotes}, {Look("NOTE_KEY", "Note")},
            {Look("NOTE_BLOB", "Text")}},

        // The user-field text tables; the project screen fits its value column to the grid.
        {"wwTable_ASCII_CUSTOMER_USER", {ScreenCode_Customer},
            {Look("fieldnamekey", "Item").Width(16), Look("fieldvalue", "Value").Width(32)}, {}},
        {"wwTable_ASCII_PROJECT_USER", {ScreenCode_Project},
            {Look("fieldnamekey", "Item"), Look("fieldvalue", "Value")}, {}},
        {"wwTable_ASCII_VENDOR_USER", {ScreenCode_Vendor},
            {Look("FIELDNAMEKEY", "Item").Width(16), Look("FIELDVALUE", "Value").Width(20)}, {}},
        {"wwTable_ASCII_COMMISSION_USER", {ScreenCode_CommissionAgent},
            {Look("FIELDNAMEKEY", "Item").Width(16), Look("FIELDVALUE", "Value").Width(20)}, {}},

        // The payment spread table looks the same wherever it is opened.
        {"wwTable_ASCII_CUSTOMER_PAYMENT", {},
            {Look("ProjectKey", "Project"), Look("ProjectTotal", "Total Amt").Decimals(2),
                Look("ProjectOutstanding", "Outstanding Amt").Decimals(2),
                Look("ProjectApplyAmt", "Apply Amt").Decimals(2), Look("ProjectApplyFlag", "Receipt")},
            {}},
    };
}

// Datasets opened read-only as pick lists by other screens.
QList<ScreenPresentation> OtherScreens()
{
    // Shared column lists keep the two view entries below alike. Mailing labels get the customer
    // columns alone, and the other project reports get the same customer columns followed by the
    // project columns.
    const QList<FieldLook> customerColumns {Look("CUSTOMER_KEY", "Customer").Width(8),
        Look("CUSTOMER_LAST_NAME_KEY", "Last Name").Width(16), Look("CUSTOMER_FIRST_NAME_KEY", "First Name").Width(10)};
    const QList<FieldLook> projectColumns {Look("PROJECT_KEY", "Project").Width(8),
        Look("SPECIES_KEY", "Species").Width(16), Look("POSE_KEY", "Pose").Width(16),
        Look("ACTION_KEY", "Action").Width(16)};
    // The report selection screens 8101..8122; mailing labels (8106) choose customers
    // only, and the screens that select otherwise leave the view as it is.
    const QList<int> projectReports
        = CodesExcept(8101, 8122, {8106, 8107, 8108, 8109, 8110, 8111, 8112, 8113, 8114, 8116, 8119});
    // With the exceptions given, projectReports holds 8101 to 8105, 8115, 8117, 8118 and 8120 to
    // 8122, eleven codes in all. Code 8106 gets its own customer-only entry for the view. The
    // other excepted codes have no entry for the view here, so ApplyScreenPresentation returns
    // false for it on those screens.
    return {
        {"wwQuery_CONTROL_SPECIES", {ScreenCode_Pose, ScreenCode_Action, ScreenCode_Material, ScreenCode_Measure},
            {Look("SPECIES_KEY", "Species")}, {}},
        {"wwQuery_CONTROL_POSE", {ScreenCode_Action, ScreenCode_Material, ScreenCode_Measure},
            {Look("POSE_KEY", "Pose")}, {}},
        {"wwQuery_VENDOR", {ScreenCode_SuppliesOnHand, ScreenCode_SuppliesAcquire}, {Look("VENDOR_NAME_KEY", "Name")},
            {}},
        {"wwQuery_VIEW_CUSTOMER_PROJECT", {8106}, customerColumns, {}},
        {"wwQuery_VIEW_CUSTOMER_PROJECT", projectReports, customerColumns + projectColumns, {}},
        {"wwQuery_VIEW_VENDOR_SUPPLIES", {8110},
            {Look("VENDOR_NAME_KEY", "Name").Width(30), Look("PART_KEY", "Item").Width(20),
                Look("SUPPLY_PART_DESCRIPTION", "Description").Width(30),
                Look("SUPPLY_QUANTITY", "Quantity").Width(10)},
            {}},
    };
}

bool IsTextTable(const TDataSet &dataSet)
{
    // Text tables are told apart only by the wwTable_ prefix of the dataset name, in any letter
    // case.
    return dataSet.Name().startsWith(QStringLiteral("wwTable_"), Qt::CaseInsensitive);
}

void HideAllFields(TDataSet &dataSet)
{
    // Every field ends up hidden, including fields no look mentions, unless a shown look makes it
    // visible again afterwards.
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        dataSet.Fields(i)->SetVisible(false);
}

void Dress(TDataSet &dataSet, const FieldLook &look)
{
    // Picks the wwTable or wwQuery routines once per look. The label is always set, while width
    // and number format are set only when the look asks, and the range goes through
    // wwQuerySetNumericLimits for either kind. For example, a look with Decimals(3).Range(0,
    // 999.999) gets its label, a three-decimal format and limits 0 to 999.999, and keeps its
    // default width.
    const bool table = IsTextTable(dataSet);
    (table ? wwTableDisplayName : wwQueryDisplayName)(dataSet, look.column, look.label);
    if (look.width > 0)
        (table ? wwTableDisplayWidth : wwQueryDisplayWidth)(dataSet, look.column, look.width);
    if (look.decimals >= 0)
        (table ? wwTableDisplayNumericFormat : wwQueryDisplayNumericFormat)(dataSet, look.column, look.decimals);
    if (look.limited)
        wwQuerySetNumericLimits(dataSet, look.column, look.minimum, look.maximum);
}

bool Present(const TDataSet &dataSet, const FieldLook &look)
{
    // True for every ordinary look, so a missing ordinary column reaches FieldByName and raises
    // there. Only an IfPresent look is skipped when FindField finds nothing.
    return !look.ifPresent || dataSet.FindField(look.column) != nullptr;
}

} // namespace

const QList<ScreenPresentation> &ScreenPresentations()
{
    // A function-local static, built on the first call and initialised only once even with several
    // threads. It is kept for the program's life, so the pointers FindScreenPresentation hands out
    // stay valid.
    static const QList<ScreenPresentation> presentations = OwnScreens() + OtherScreens();
    return presentations;
}

const ScreenPresentation *FindScreenPresentation(const QString &dataSetName, int screenCode)
{
    // A linear search in list order that returns the first match. Because own screens come ahead
    // of pick lists, an own-screen entry shadows any later one for the same dataset and screen.
    for (const ScreenPresentation &presentation : ScreenPresentations()) {
        if (presentation.appliesTo(dataSetName, screenCode))
            return &presentation;
    }
    return nullptr;
}

namespace {

// Works in two passes. First the shown looks are made visible and numbered from 0 in list order,
// and an absent optional look is skipped without using up a position. Then the labelled looks are
// only dressed, so they stay hidden in the grid.
void PresentColumns(TDataSet &dataSet, const QList<FieldLook> &shown, const QList<FieldLook> &labelled)
{
    // One layout change for the grid instead of one per field.
    dataSet.DisableControls();
    // Any exception from a field lookup or a display routine re-enables controls before it
    // propagates, so a failed presentation never leaves the grid frozen. The normal path
    // re-enables controls after both loops.
    try {
        HideAllFields(dataSet);
        // Counts only the fields actually shown. For example, shown A, missing optional B, then C
        // gives A index 0 and C index 1.
        int position = 0;
        for (const FieldLook &look : shown) {
            if (!Present(dataSet, look))
                continue;
            TField &field = dataSet.FieldByName(look.column);
            field.SetVisible(true);
            // SetIndex moves the field to that position among all fields, so the shown fields come
            // first in list order and the hidden rest follow.
            field.SetIndex(position++);
            Dress(dataSet, look);
        }
        // Labelled fields keep the hidden state set by HideAllFields. They get only a label, a
        // format and a range, for the edit boxes that display them.
        for (const FieldLook &look : labelled) {
            if (Present(dataSet, look))
                Dress(dataSet, look);
        }
    } catch (...) {
        dataSet.EnableControls();
        throw;
    }
    dataSet.EnableControls();
}

} // namespace

bool ApplyScreenPresentation(TDataSet &dataSet, int screenCode)
{
    PLD_TRACE("TDataModule_PLD.ApplyScreenPresentation");
    // Looks the entry up by the dataset's own name. With no entry for this screen, the dataset
    // keeps whatever visibility and labels it already had.
    const ScreenPresentation *presentation = FindScreenPresentation(dataSet.Name(), screenCode);
    if (!presentation)
        return false;
    PresentColumns(dataSet, presentation->shown, presentation->labelled);
    return true;
}

// Hides and orders the fields like an entry with no labelled fields. IfPresent looks are honoured
// the same way.
void PresentFields(TDataSet &dataSet, const QList<FieldLook> &shown)
{
    PresentColumns(dataSet, shown, {});
}
