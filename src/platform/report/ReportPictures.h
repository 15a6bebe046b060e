#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

// Loading a picture file for a report by its extension: GIF, JPEG, BMP and PNG load as
// images; Windows metafiles cannot be drawn here; any other extension draws nothing.
enum class ReportPictureKind { Image, Metafile, Unsupported, Unreadable };

struct ReportPicture
{
    ReportPictureKind kind = ReportPictureKind::Unsupported;
    QImage image;
};

ReportPicture LoadReportPicture(const QString &fileName);
// The size a picture has on the screen, in inches (its pixels over the screen's
// pixels per inch).
QSizeF NaturalSizeInches(const QImage &image);
double ScreenPixelsPerInch();
