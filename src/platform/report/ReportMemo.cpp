/*
 * Lays out stored rich or plain text once at a fixed width and records every line's top and
 * height, then copies runs of those lines into a page's item list as text items. PlaceLines keeps
 * a cursor into the recorded lines, so each call carries on from where the previous page stopped.
 * PlaceLine rebuilds a line from the text fragments that overlap it, one item for each stretch of
 * uniform formatting.
 */
#include "platform/report/ReportMemo.h"

#include "platform/RichTextFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

ReportMemo::ReportMemo(const QString &stored, const ReportFont &defaultFont)
    : m_document(std::make_unique<QTextDocument>())
{
    // Measuring against a fixed device keeps layout units at MeasuringDpi, which LayOut and
    // PlaceLine divide by to get inches.
    m_document->documentLayout()->setPaintDevice(MeasuringDevice());
    // With no document margin, the first line's top is 0.
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(ReportQFont(defaultFont));
    LoadStoredText(*m_document, stored);
}

ReportMemo::~ReportMemo() = default;

void ReportMemo::LayOut(double width)
{
    if (width == m_width)
        return;
    // A memo is laid out once: a later call with another width keeps its line breaks,
    // so the lines already printed stay the ones still owed.
    if (m_width >= 0)
        return;
    m_width = width;
    m_document->setTextWidth(width * MeasuringDpi);
    // documentSize makes the layout run, so the block rectangles and lines read below are filled
    // in.
    m_document->documentLayout()->documentSize(); // forces the layout
    int blockNumber = 0;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next(), ++blockNumber) {
        const QRectF blockRect = m_document->documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Each line's top is its block's top plus its offset within the block, converted to
            // inches.
            m_lines.push_back(
                {(blockRect.top() + line.y()) / MeasuringDpi, line.height() / MeasuringDpi, blockNumber, i});
        }
    }
}

double ReportMemo::PlaceLines(
    std::vector<ReportItem> &page, double x1, double x2, double y, double height, bool forceOne)
{
    LayOut(x2 - x1);
    if (Finished())
        return 0;
    // Line tops are measured from the first unplaced line, so a memo continued on a new page
    // starts at y.
    const double start = m_lines[m_nextLine].top;
    double used = 0;
    while (!Finished()) {
        const Line &line = m_lines[m_nextLine];
        const double bottom = line.top + line.height - start;
        // E.g. lines at 0, 0.2 and 0.4, each 0.2 high, with 0.5 of room: bottoms 0.2 and 0.4 fit,
        // 0.6 stops the loop, and 0.4 is returned; forceOne lets the first line through whatever
        // its height.
        if (bottom > height + 1e-9 && !(forceOne && used == 0))
            break;
        PlaceLine(page, line, x1, y + line.top - start);
        used = bottom;
        ++m_nextLine;
    }
    return used;
}

void ReportMemo::PlaceLine(std::vector<ReportItem> &page, const Line &memoLine, double x, double y) const
{
    const QTextBlock block = m_document->findBlockByNumber(memoLine.block);
    const QTextLine line = block.layout()->lineAt(memoLine.line);
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // The fragment is clipped to the line using offsets relative to the block.
        const int from = qMax(lineStart, fragment.position() - block.position());
        const int to = qMin(lineEnd, fragment.position() + fragment.length() - block.position());
        if (from >= to)
            continue;
        QString text = block.text().mid(from, to - from);
        text.replace(QChar::LineSeparator, u' ');
        // A blank piece at the end of a line is where the line wrapped, so it is left out.
        if (text.trimmed().isEmpty() && to == lineEnd)
            continue;
        const QTextCharFormat format = fragment.charFormat();
        const QFont qfont = format.font().resolve(m_document->defaultFont());
        ReportFont font;
        font.family = qfont.family();
        // A font sized in pixels has no point size, so 10 points is used instead.
        font.size = qfont.pointSizeF() > 0 ? qfont.pointSizeF() : 10;
        font.bold = qfont.bold();
        font.italic = qfont.italic();
        font.underline = qfont.underline();
        font.strikeOut = qfont.strikeOut();
        font.colour = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
        ReportTextItem item;
        item.x = x + line.cursorToX(from) / MeasuringDpi;
        const double ascent = AscentInches(font);
        // Shifts each piece so its baseline sits on the line's baseline, lining up fragments of
        // different sizes.
        item.y = y + line.ascent() / MeasuringDpi - ascent;
        item.ascent = ascent;
        item.text = text;
        item.font = font;
        item.width = TextWidthInches(font, text);
        page.push_back(item);
    }
}
