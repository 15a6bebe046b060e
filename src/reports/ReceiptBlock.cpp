/*
 * Prints a customer address block under a receipt's page title: CustomerAddressLines down the
 * left, a right-aligned column beside its first lines, then the customer's primary phone and two
 * blank lines. PrintReceiptBlock builds that right column from the open customer and project
 * queries and indents the block half an inch from each section edge. PrintCustomerAddressBlock
 * takes any margins and right column, so other callers can reuse the layout.
 */
#include "reports/ReceiptBlock.h"

#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "platform/report/ReportEngine.h"
#include "reports/CommonRoutines.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <algorithm>
#include <utility>

namespace {

constexpr double BlockIndent = 0.5;

QString Field(TDataSet &dataSet, const char *column)
{
    return dataSet.FieldByName(QString::fromLatin1(column)).AsString();
}

QString ProjectDate(const char *column)
{
    return DateText(DataModule_PLD->wwQuery_PROJECT->FieldByName(QString::fromLatin1(column)).AsDate());
}

// Each label only where its value is filled in; the values are joined either way.
QString Labelled(const QList<std::pair<QString, QString>> &labelsAndValues)
{
    QString text;
    for (const auto &[label, value] : labelsAndValues)
        text += (value.trimmed().isEmpty() ? QString() : label) + value;
    return text;
}

QStringList RightColumn()
{
    TDataSet &project = *DataModule_PLD->wwQuery_PROJECT;
    return {
        QStringLiteral("Customer: ") + Field(*DataModule_PLD->wwQuery_CUSTOMER, "CUSTOMER_KEY")
            + QStringLiteral("  Project: ") + Field(project, "PROJECT_KEY"),
        Labelled({{QStringLiteral("Lic.#:"), Field(project, "PROJECT_HUNTING_LICENSE")},
            {QStringLiteral("  Tag#:"), Field(project, "PROJECT_HUNTING_TAG")},
            {QStringLiteral("  Location:"), Field(project, "PROJECT_LOCATION_COLLECTED")}}),
        Labelled({{QStringLiteral("Date Collected:"), ProjectDate("PROJECT_DATE_COLLECTED")},
            {QStringLiteral("  Date In:"), ProjectDate("PROJECT_DATE_IN")},
            {QStringLiteral("  Date Est.:"), ProjectDate("EXPAND_DATE1")}}),
    };
}

} // namespace

void PrintReceiptBlock(ReportEngine &report)
{
    PLD_TRACE("TDataModule_ReportPLD.ReceiptPrintHeader");
    const double left = report.SectionLeft() + BlockIndent;
    const double right = report.SectionRight() - BlockIndent;
    PrintCustomerAddressBlock(report, left, right, RightColumn());
}

void PrintCustomerAddressBlock(ReportEngine &report, double left, double right, const QStringList &rightColumn)
{
    // Rows run to the longer of the two lists. value(i) yields an empty string once the address
    // lines run out, and the index check keeps the right column in range.
    const qsizetype lines = std::max(CustomerAddressLines.size(), rightColumn.size());
    for (qsizetype i = 0; i < lines; ++i) {
        report.PrintLeft(CustomerAddressLines.value(i), left);
        if (i < rightColumn.size())
            report.PrintRight(rightColumn.at(i), right);
        report.NewLine();
    }
    const QString phone = BuildCustomerPrimaryPhone();
    // The phone line is printed only when there is a phone; the two blank lines follow either way.
    if (!phone.isEmpty()) {
        report.PrintLeft(phone, left);
        report.NewLine();
    }
    report.NewLine();
    report.NewLine();
}
