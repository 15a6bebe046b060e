// The program's icon drawn at the sizes of the desktop's icon theme, for the package:
//
//   pelidor-icons <folder>
//
// writes <folder>/<N>x<N>/apps/pelidor.png for each size. Drawn rather than scaled from
// the 64-pixel picture, so the large sizes stay sharp. Runs offscreen.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

const QColor Field(0x2f, 0x4f, 0x2a);
const QColor Letter(0xf0, 0xe6, 0xb4);

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal margin = size / 16.0;
    QPainterPath square;
    const QRectF area(margin, margin, size - 2 * margin, size - 2 * margin);
    square.addRoundedRect(area, size / 8.0, size / 8.0);
    painter.fillPath(square, Field);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setBold(true);
    font.setPixelSize(qMax(8, int(size * 0.72)));
    painter.setFont(font);
    painter.setPen(Letter);
    painter.drawText(area, Qt::AlignCenter, QStringLiteral("P"));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: pelidor-icons FOLDER\n");
        return 2;
    }
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !drawIcon(size).save(folder + QStringLiteral("/pelidor.png"))) {
            std::fprintf(stderr, "Cannot write the %dx%d icon into %s\n", size, size, qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
