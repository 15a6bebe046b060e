// Keeping the cursor on its row while a dataset is read again: after a post or delete,
// and when a list is sorted another way.
#include "data/DataModule.h"

#include "trace/DebugModule.h"

namespace {

// Splits on ';' and trims each piece, dropping empty and whitespace-only pieces. Example: " A;
// ;B;" gives ["A", "B"].
QStringList keyColumnList(const QString &keyColumns)
{
    QStringList columns;
    for (const QString &column : keyColumns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!column.trimmed().isEmpty())
            columns << column.trimmed();
    }
    return columns;
}

// The current row's values of the columns; NULLs while the dataset has no row.
QVariantList currentValues(const TDataSet &dataSet, const QStringList &columns)
{
    QVariantList values;
    for (const QString &column : columns)
        values << (dataSet.Active() ? dataSet.FieldByName(column).Value() : QVariant());
    return values;
}

// A closed or empty dataset gives false without calling Locate. With one column the bare value is
// passed, and with several the whole list is passed, alongside the ';'-joined names. Example:
// ["VENDOR_KEY", "PART_KEY"] with [7, 12] becomes Locate("VENDOR_KEY;PART_KEY", QVariantList{7,
// 12}).
bool locateExactly(TDataSet &dataSet, const QStringList &columns, const QVariantList &values)
{
    if (!dataSet.Active() || dataSet.IsEmpty())
        return false;
    const QVariant keyValues = values.size() == 1 ? values.first() : QVariant(values);
    return dataSet.Locate(columns.join(QLatin1Char(';')), keyValues);
}

} // namespace

// Commission, and any value outside the three named cases, falls through to the commission
// columns.
QString SortKeyColumns(TSortKeys keys)
{
    switch (keys) {
    case TSortKeys::Customer:
        return QStringLiteral("CUSTOMER_KEY;CUSTOMER_LAST_NAME_KEY;CUSTOMER_FIRST_NAME_KEY");
    case TSortKeys::Invoice:
        return QStringLiteral("INVOICE_KEY;INVOICE_ID");
    case TSortKeys::Vendor:
        return QStringLiteral("VENDOR_KEY;VENDOR_NAME_KEY");
    case TSortKeys::Commission:
        break;
    }
    return QStringLiteral("COMMISSION_KEY;COMMISSION_NAME_KEY");
}

// The key values must be read before Close, since a closed dataset yields only NULLs. After
// reopening, the same values are located. False means the row is gone, for example after a delete,
// or the dataset came back empty. If the dataset was closed on entry, every value is NULL and the
// lookup is made with NULLs.
bool TDataModule_PLD::CommonCursorPlacement(TDataSet &dataSet, const QString &keyColumns)
{
    PLD_TRACE("TDataModule_PLD.CommonCursorPlacement");
    const QStringList columns = keyColumnList(keyColumns);
    return WithControlsHeld(dataSet, [&] {
        const QVariantList values = currentValues(dataSet, columns);
        dataSet.Close();
        dataSet.Open();
        return locateExactly(dataSet, columns, values);
    });
}

// Overwrites the slot for this sort kind, indexed by the enum's value, with the current row's
// values of SortKeyColumns(keys). A closed dataset stores NULLs.
void TDataModule_PLD::keyFieldFill(TDataSet &dataSet, TSortKeys keys)
{
    m_sortKeys[size_t(keys)] = currentValues(dataSet, keyColumnList(SortKeyColumns(keys)));
}

// Returns whatever keyFieldFill last stored for this kind.
QVariantList TDataModule_PLD::RememberedSortKeys(TSortKeys keys) const
{
    return m_sortKeys[size_t(keys)];
}

void TDataModule_PLD::CommonCustomerKeyFieldFill(TDataSet &dataSet)
{
    PLD_TRACE("TDataModule_PLD.CommonCustomerKeyFieldFill");
    keyFieldFill(dataSet, TSortKeys::Customer);
}

void TDataModule_PLD::CommonInvoiceKeyFieldFill(TDataSet &query)
{
    PLD_TRACE("TDataModule_PLD.CommonInvoiceKeyFieldFill");
    keyFieldFill(query, TSortKeys::Invoice);
}

void TDataModule_PLD::CommonVendorKeyFieldFill(TDataSet &dataSet)
{
    PLD_TRACE("TDataModule_PLD.CommonVendorKeyFieldFill");
    keyFieldFill(dataSet, TSortKeys::Vendor);
}

void TDataModule_PLD::CommonCommissionKeyFieldFill(TDataSet &dataSet)
{
    PLD_TRACE("TDataModule_PLD.CommonCommissionKeyFieldFill");
    keyFieldFill(dataSet, TSortKeys::Commission);
}

// Dispatches through the Common*KeyFieldFill routines, so each fill also leaves its own trace
// line.
void TDataModule_PLD::fillSortKeys(TDataSet &dataSet, TSortKeys keys)
{
    switch (keys) {
    case TSortKeys::Customer:
        return CommonCustomerKeyFieldFill(dataSet);
    case TSortKeys::Invoice:
        return CommonInvoiceKeyFieldFill(dataSet);
    case TSortKeys::Vendor:
        return CommonVendorKeyFieldFill(dataSet);
    case TSortKeys::Commission:
        return CommonCommissionKeyFieldFill(dataSet);
    }
}

// The parameter values the query had stay: only the order of its rows changes.
bool TDataModule_PLD::sortQuery(TSqlDataSet &query, const QString &sql, TSortKeys keys)
{
    // The current row's keys are remembered under the old order before the query is closed and
    // given its new SQL. After reopening, the cursor returns to the same row. Example: sorting
    // customers by name stores CUSTOMER_KEY and both name keys, then locates them in the reordered
    // rows.
    return WithControlsHeld(query, [&] {
        fillSortKeys(query, keys);
        query.Close();
        query.SetSQL(sql);
        query.Open();
        return locateExactly(query, keyColumnList(SortKeyColumns(keys)), RememberedSortKeys(keys));
    });
}

// This wrapper and the three after it differ only in the trace name and which sort kind is used.
bool TDataModule_PLD::wwQueryCustomerSort(TSqlDataSet &query, const QString &sql)
{
    PLD_TRACE("TDataModule_PLD.wwQueryCustomerSort");
    return sortQuery(query, sql, TSortKeys::Customer);
}

bool TDataModule_PLD::wwQueryInvoiceSort(TSqlDataSet &query, const QString &sql)
{
    PLD_TRACE("TDataModule_PLD.wwQueryInvoiceSort");
    return sortQuery(query, sql, TSortKeys::Invoice);
}

bool TDataModule_PLD::wwQueryVendorSort(TSqlDataSet &query, const QString &sql)
{
    PLD_TRACE("TDataModule_PLD.wwQueryVendorSort");
    return sortQuery(query, sql, TSortKeys::Vendor);
}

bool TDataModule_PLD::wwQueryCommissionSort(TSqlDataSet &query, const QString &sql)
{
    PLD_TRACE("TDataModule_PLD.wwQueryCommissionSort");
    return sortQuery(query, sql, TSortKeys::Commission);
}
