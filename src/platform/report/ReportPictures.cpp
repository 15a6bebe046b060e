/*
 * Classifies a picture file by its extension and loads the image kinds, and converts an image's
 * pixel size to inches using the screen's pixels per inch.
 */
#include "platform/report/ReportPictures.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

ReportPicture LoadReportPicture(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toUpper();
    if (extension == u"WMF" || extension == u"EMF")
        return {ReportPictureKind::Metafile, {}};
    static const QStringList imageExtensions {QStringLiteral("GIF"), QStringLiteral("JPG"), QStringLiteral("JPEG"),
        QStringLiteral("BMP"), QStringLiteral("PNG")};
    if (!imageExtensions.contains(extension))
        return {ReportPictureKind::Unsupported, {}};
    QImageReader reader(fileName);
    // Applies any orientation the file records.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {ReportPictureKind::Unreadable, {}};
    return {ReportPictureKind::Image, image};
}

double ScreenPixelsPerInch()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = app->primaryScreen())
            return screen->logicalDotsPerInchY();
    // 96 when there is no GUI application or no primary screen.
    return 96;
}

QSizeF NaturalSizeInches(const QImage &image)
{
    const double ppi = ScreenPixelsPerInch();
    return {image.width() / ppi, image.height() / ppi};
}
