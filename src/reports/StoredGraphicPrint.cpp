// The stored picture of a document, as the receipts and billing reports print it.
#include "reports/StoredGraphicPrint.h"

#include "data/DataModule.h"
#include "data/Dialogs.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPictures.h"
#include "trace/DebugModule.h"

#include <QFileInfo>

namespace {

const QString StoredGraphicSelect
    = QStringLiteral("SELECT GRAPHIC_KEY, GRAPHIC_FILENAME FROM CONTROL_GRAPHIC WHERE GRAPHIC_KEY = :GRAPHIC_KEY ");

void DrawPictureFile(ReportEngine &report, const QString &fileName)
{
    const ReportPicture picture = LoadReportPicture(fileName);
    // Only a raster image is drawn. A metafile or an unreadable file leaves a trace line and
    // nothing on the page, and an unsupported kind is passed over without a word.
    switch (picture.kind) {
    case ReportPictureKind::Image:
        // Space is checked before drawing, so the image starts on a fresh page rather than running
        // past the body.
        EvaluateRemainingSpace(report, picture.image.height());
        report.DrawAtCursor(picture.image);
        break;
    case ReportPictureKind::Metafile:
        AddLine(QStringLiteral("Metafile not drawn (no metafile support): %1").arg(fileName));
        break;
    case ReportPictureKind::Unreadable:
        AddLine(QStringLiteral("Picture could not be read: %1").arg(fileName));
        break;
    case ReportPictureKind::Unsupported:
        break;
    }
}

} // namespace

void EvaluateRemainingSpace(ReportEngine &report, int imageHeightPixels)
{
    PLD_TRACE("PLDReportModuleGraphicPrint.EvaluateRemainingSpace");
    // Pixels become inches at the screen's density. Example: a 192-pixel image at 96 pixels per
    // inch is 2 inches; with 1.5 inches left below the cursor, a new page starts.
    const double imageHeight = imageHeightPixels / ScreenPixelsPerInch();
    const double available = report.BodyBottom() - report.YPos();
    AddLine(QStringLiteral("ImageHeightInches= ") + QString::number(imageHeight));
    AddLine(QStringLiteral("AvailableHeightInches= ") + QString::number(available));
    if (imageHeight > available)
        report.NewPage();
}

void RetrieveGraphic(ReportEngine &report, const QString &key)
{
    PLD_TRACE("PLDReportModuleGraphicPrint.RetrieveGraphic");
    TSqlDataSet &graphic = *DataModule_PLD->wwQuery_CONTROL_GRAPHIC;
    DataModule_PLD->wwQueryOpen(graphic, StoredGraphicSelect, {{QStringLiteral("GRAPHIC_KEY"), key}});
    // The line break comes before the lookup, so it happens whether or not a picture is stored.
    report.NewLine();
    if (!graphic.IsEmpty()) {
        // The stored name is trimmed before the file check, so trailing blanks in the column do
        // not make an existing file look missing.
        const QString fileName = graphic.FieldByName(QStringLiteral("GRAPHIC_FILENAME")).AsString().trimmed();
        if (QFileInfo(fileName).isFile())
            DrawPictureFile(report, fileName);
        else
            ShowWarning(GraphicFileWarning);
    }
    // Reached on every normal path, found or not, so the shared query is never left open.
    DataModule_PLD->wwQueryClose(graphic);
}
