// The stored text of a document, as the receipts and billing reports print it.
#include "reports/StoredTextPrint.h"

#include "data/DataModule.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportMemo.h"
#include "trace/DebugModule.h"

namespace {

constexpr double TextIndent = 0.75;

const QString StoredTextSelect
    = QStringLiteral("SELECT TEXT_KEY, TEXT_BLOB FROM CONTROL_TEXT WHERE TEXT_KEY = :TEXT_KEY ");

} // namespace

void RetrieveRTFText(ReportEngine &report, const QString &key, double fontSize)
{
    PLD_TRACE("PLDReportModuleRTFMemoPrint.RetrieveRTFText");
    TSqlDataSet &text = *DataModule_PLD->wwQuery_CONTROL_TEXT;
    DataModule_PLD->wwQueryOpen(text, StoredTextSelect, {{QStringLiteral("TEXT_KEY"), key}});
    report.NewLine();
    if (!text.IsEmpty()) {
        ReportMemo memo(text.FieldByName(QStringLiteral("TEXT_BLOB")).AsString(), report.Font());
        // PrintMemo returns false while text remains. Each time, a new page starts and the same
        // memo object is passed again, until the whole text is done.
        while (!report.PrintMemo(memo, report.SectionLeft() + TextIndent, report.SectionRight() - TextIndent))
            report.NewPage();
    }
    DataModule_PLD->wwQueryClose(text);
    // This runs whether or not any text was found, so the caller always goes on in Arial at
    // fontSize.
    report.SetFont(QStringLiteral("Arial"), fontSize);
    report.NewLine();
}
