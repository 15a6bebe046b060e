/*
 * Describes each of the project's five detail lists as a static table, and derives from an entry
 * the SQL that opens it, the suffix of its page routines and the columns a row is found again by.
 * Each entry names its dataset and source as member pointers into the data module, so the table is
 * built once without the module and is resolved through it only when asked. Lookups go either by
 * page or by the dataset's address.
 */
#include "records/ProjectDetailLists.h"

#include "data/DataModule.h"
#include "trace/Exceptions.h"

namespace {

// Latin-1 conversion keeps the table entries short.
QString Q(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

QString TProjectList::Statement() const
{
    // For Material this gives SELECT CUSTOMER_KEY, PROJECT_KEY, MATERIAL_KEY,
    // PROJECT_MATERIAL_QUANTITY, PROJECT_MATERIAL_PART FROM PROJECT_MATERIAL, with both keys bound
    // as parameters.
    return QStringLiteral("SELECT CUSTOMER_KEY, PROJECT_KEY, %1, %2 FROM %3 WHERE CUSTOMER_KEY = :CUSTOMER_KEY AND   "
                          "PROJECT_KEY = :PROJECT_KEY")
        .arg(keyColumn, otherColumns.join(QStringLiteral(", ")), table);
}

QString TProjectList::Suffix() const
{
    // Copies first, since remove works in place: "Line Item" gives "LineItem".
    return QString(caption).remove(QLatin1Char(' '));
}

QString TProjectList::RefoundBy() const
{
    return QStringLiteral("CUSTOMER_KEY;PROJECT_KEY;") + keyColumn;
}

TSqlDataSet &TProjectList::DataSet() const
{
    // Resolves through the module's global pointer, so the module must exist before this or either
    // lookup runs.
    return *(DataModule_PLD->*dataSet);
}

TDataSource &TProjectList::DataSource() const
{
    return *(DataModule_PLD->*dataSource);
}

const QList<TProjectList> &ProjectLists()
{
    using M = TDataModule_PLD;
    static const QList<TProjectList> lists = {
        {TProjectPage::Material, Q("Material"), Q("PROJECT_MATERIAL"), Q("MATERIAL_KEY"), Q("Material"),
            {Q("PROJECT_MATERIAL_QUANTITY"), Q("PROJECT_MATERIAL_PART")}, 0, &M::wwQuery_PROJECT_MATERIAL,
            &M::wwDataSource_PROJECT_MATERIAL, TProjectTotals::None, TPreFill::Material, false},
        {TProjectPage::Measure, Q("Measure"), Q("PROJECT_MEASURE"), Q("MEASURE_KEY"), Q("Item to Measure"),
            {Q("PROJECT_MEASURE_VALUE"), Q("PROJECT_MEASURE_UNIT")}, 0, &M::wwQuery_PROJECT_MEASURE,
            &M::wwDataSource_PROJECT_MEASURE, TProjectTotals::Measure, TPreFill::Measure, false},
        {TProjectPage::LineItem, Q("Line Item"), Q("PROJECT_LINE_ITEM"), Q("LINE_ITEM_KEY"), Q("Line Item"),
            {Q("PROJECT_LINE_ITEM_RATE"), Q("PROJECT_LINE_ITEM_OPTION_TAX")}, 0, &M::wwQuery_PROJECT_LINE_ITEM,
            &M::wwDataSource_PROJECT_LINE_ITEM, TProjectTotals::LineItem, TPreFill::None, false},
        {TProjectPage::Retained, Q("Retained"), Q("PROJECT_RETAINED"), Q("RETAINED_KEY"), Q("Retained"),
            {Q("RETAINED_COUNT"), Q("RETAINED_CONDITION")}, 0, &M::wwQuery_PROJECT_RETAINED,
            &M::wwDataSource_PROJECT_RETAINED, TProjectTotals::None, TPreFill::None, true},
        // The agent's number is checked as text of 20 characters and not written back.
        {TProjectPage::Commission, Q("Commission"), Q("PROJECT_COMMISSION"), Q("COMMISSION_KEY"), Q("Name"),
            {Q("PROJECT_COMMISSION_PERCENT"), Q("PROJECT_COMMISSION_RATE")}, 20, &M::wwQuery_PROJECT_COMMISSION,
            &M::wwDataSource_PROJECT_COMMISSION, TProjectTotals::None, TPreFill::None, false},
    };
    return lists;
}

const TProjectList &ProjectListOf(TProjectPage page)
{
    for (const TProjectList &list : ProjectLists()) {
        if (list.page == page)
            return list;
    }
    // Payment, Main and Migratory have no entry here, so asking for any of them throws.
    throw EPelidor(QStringLiteral("No project list for page %1.").arg(int(page)));
}

const TProjectList *ProjectListOf(const TDataSet &dataSet)
{
    for (const TProjectList &list : ProjectLists()) {
        if (&list.DataSet() == &dataSet)
            return &list;
    }
    return nullptr;
}
