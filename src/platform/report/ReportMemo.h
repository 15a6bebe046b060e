#pragma once

#include "platform/report/ReportDocument.h"

#include <QTextDocument>

#include <memory>

// A memo being printed: stored rich text (or plain text) laid out to the width between
// two X positions, handed out as whole lines page by page. Nothing is lost or repeated
// between pages because the memo remembers the first line not printed yet.
class ReportMemo
{
public:
    // `stored` is the text as the database holds it (HTML, RTF or plain);
    // `defaultFont` is used where the text names no font of its own.
    ReportMemo(const QString &stored, const ReportFont &defaultFont);
    ~ReportMemo();

    bool Finished() const { return m_nextLine >= m_lines.size(); }

    // Places as many of the remaining lines as fit in `height` inches on a page,
    // left edge x1, right edge x2, first line top at y. Gives the height used.
    // At least one line is placed when nothing has been printed on this call's
    // page above, so an oversized line cannot stop the memo for ever.
    double PlaceLines(std::vector<ReportItem> &page, double x1, double x2, double y, double height, bool forceOne);

private:
    struct Line
    {
        double top; // inches in the laid-out memo
        double height;
        int block;
        int line;
    };
    void LayOut(double width);
    void PlaceLine(std::vector<ReportItem> &page, const Line &line, double x, double y) const;

    std::unique_ptr<QTextDocument> m_document;
    double m_width = -1;
    std::vector<Line> m_lines;
    size_t m_nextLine = 0;
};
