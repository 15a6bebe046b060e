/*
 * Builds the vendor list SELECT from a fixed set of vendor columns and appends whatever columns
 * the VENDOR table's list order uses. It ends with that table's ORDER BY clause.
 */
#include "purchasing/VendorList.h"

#include "data/Schema.h"

#include <QStringList>

QString VendorListSql()
{
    QStringList columns {QStringLiteral("VENDOR_NAME_KEY"), QStringLiteral("VENDOR_KEY"),
        QStringLiteral("VENDOR_ADDRESS1"), QStringLiteral("VENDOR_ADDRESS2"), QStringLiteral("VENDOR_CITY"),
        QStringLiteral("VENDOR_STATE"), QStringLiteral("VENDOR_ZIP"), QStringLiteral("VENDOR_COUNTRY"),
        QStringLiteral("VENDOR_ENTRY_DATE"), QStringLiteral("VENDOR_MODIFY_DATE"), QStringLiteral("VENDOR_BLOB")};
    const QString table = QStringLiteral("VENDOR");
    // Order columns are appended only if they are missing, so none is selected twice.
    for (const QString &column : ListOrderColumns(table))
        if (!columns.contains(column))
            columns << column;
    return QStringLiteral("SELECT %1 FROM VENDOR ").arg(columns.join(QStringLiteral(", "))) + ListOrderBy(table);
}
