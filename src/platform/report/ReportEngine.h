#pragma once

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportTabs.h"

#include <QMarginsF>

#include <functional>

class ReportMemo;

// The code-driven report engine. A run calls the hooks (before-print, then for each page
// header, the body once, footer on every page, after-print) and collects what they print
// into a ReportDocument. Positions are inches from the paper's left or top edge; the
// cursor's Y is the top of the current line.
class ReportEngine
{
public:
    using Hook = std::function<void(ReportEngine &)>;
    Hook OnBeforePrint;
    Hook OnPrintHeader;
    Hook OnPrint;
    Hook OnPrintFooter;
    Hook OnAfterPrint;
    // Asked as each page starts (its number); false cancels the run: generation stops
    // there, after-print still runs, and the document comes back marked cancelled.
    std::function<bool(int page)> OnPageStart;

    ReportEngine();
    ~ReportEngine();

    // Runs the hooks and gives the finished document (total page counts filled in).
    ReportDocument Execute(const QString &title = QString());

    // Paper: always US Letter, portrait (each run starts so) or landscape.
    void SetPaperLetter();
    void SetLandscape(bool landscape);
    bool Landscape() const { return m_landscape; }
    double PageWidth() const;
    double PageHeight() const;

    // What the printer cannot reach at each edge; "no printer" leaves 0.25 inch.
    static QMarginsF NoPrinterUnprintable() { return {0.25, 0.25, 0.25, 0.25}; }
    void SetUnprintable(const QMarginsF &widths) { m_unprintable = widths; }
    QMarginsF Unprintable() const { return m_unprintable; }
    double LeftWaste() const { return m_unprintable.left(); }
    double TopWaste() const { return m_unprintable.top(); }
    double RightWaste() const { return m_unprintable.right(); }
    double BottomWaste() const { return m_unprintable.bottom(); }

    // Margins (distance from each paper edge); setting one moves its section edge too.
    void SetMargins(const QMarginsF &margins);
    QMarginsF Margins() const { return m_margins; }
    void ResetSection();

    double SectionLeft() const { return m_section.left(); }
    double SectionTop() const { return m_section.top(); }
    double SectionRight() const { return m_section.right(); }
    double SectionBottom() const { return m_section.bottom(); }
    void SetSectionLeft(double x) { m_section.setLeft(x); }
    void SetSectionTop(double y) { m_section.setTop(y); }
    void SetSectionRight(double x) { m_section.setRight(x); }
    void SetSectionBottom(double y) { m_section.setBottom(y); }
    // Room kept free above the section bottom for the footer line, so that page breaks
    // by lines left and memos stop above the footer; 0 (the default) keeps none.
    void SetFooterReserve(double inches) { m_footerReserve = inches; }
    double FooterReserve() const { return m_footerReserve; }
    double BodyBottom() const { return SectionBottom() - m_footerReserve; }

    // Cursor
    double XPos() const { return m_x; }
    double YPos() const { return m_y; }
    void SetXPos(double x) { m_x = x; }
    void SetYPos(double y) { MoveToLine(y); }
    void MoveDown(double inches) { MoveToLine(m_y + inches); }
    double LineHeight() const;
    int LinesLeft() const;
    void Home(); // top-left of the section
    void SetTopOfSection(); // the current line becomes the top of the section
    // Moves down by the line height, or by the height of the tallest text printed on
    // this line when that is more (a large title followed by smaller lines).
    void NewLine();
    void NewPage();
    int CurrentPage() const { return int(m_document.pages.size()); }

    // Offset added to every position printed, back to 0 on each new page.
    void SetOrigin(double x, double y) { m_origin = {x, y}; }
    QPointF Origin() const { return m_origin; }

    // Fonts: setting one resets colour and styles.
    void SetFont(const QString &family, double points);
    const ReportFont &Font() const { return m_font; }
    void SetBold(bool on) { m_font.bold = on; }
    void SetItalic(bool on) { m_font.italic = on; }
    void SetUnderline(bool on) { m_font.underline = on; }
    void SetStrikeOut(bool on) { m_font.strikeOut = on; }
    void SetFontColor(const QColor &colour) { m_font.colour = colour; }
    QColor FontColor() const { return m_font.colour; }
    void SetFontRotation(double degrees) { m_rotation = degrees; }
    double FontRotation() const { return m_rotation; }
    double TextWidth(const QString &text) const;

    // Text on the current line; X stays where it is unless said otherwise.
    void PrintLeft(const QString &text, double x);
    void PrintCenter(const QString &text, double x);
    void PrintRight(const QString &text, double x);
    void Print(const QString &text); // at XPos, which moves past the text
    void Println(const QString &text);
    // The header line (top of the section) and footer line (bottom of the section),
    // aligned over the whole section width.
    void PrintHeader(const QString &text, ReportAlign align);
    void PrintFooter(const QString &text, ReportAlign align);

    // Tabs
    void ClearTabs() { m_tabs.Clear(); }
    // position ReportTabSet::AfterPrevious puts the tab directly after the previous one
    // (the first at the section left).
    void SetTab(double position, ReportAlign justify, double width, double margin = 0, int boxSides = BoxNone,
        double shade = 0);
    void PrintTab(const QString &text);
    // Text with tab characters: what stands before the first tab prints at XPos, each
    // piece after a tab fills the next cell.
    void PrintTabbed(const QString &text);
    void PrintlnTabbed(const QString &text);
    void SaveTabs(int slot) { m_tabs.Save(slot); }
    void RestoreTabs(int slot) { m_tabs.Restore(slot); }
    const std::vector<ReportTab> &Tabs() const { return m_tabs.Tabs(); }

    // Page numbers: the total is a placeholder until the document is complete.
    QString CurrentPageText() const { return QString::number(CurrentPage()); }
    static QString TotalPagesText();

    // Pen and drawing
    void SetPen(const ReportPen &pen) { m_pen = pen; }
    const ReportPen &Pen() const { return m_pen; }
    void DrawLine(double x1, double y1, double x2, double y2);
    void DrawRectangle(double x1, double y1, double x2, double y2);
    void DrawShade(double x1, double y1, double x2, double y2, double percent);

    // Pictures
    void StretchDraw(const QRectF &rect, const QImage &image);
    void DrawAtCursor(const QImage &image); // natural size, top-left at the cursor
    // Loads by extension and draws stretched; false when nothing could be drawn.
    bool StretchDrawFile(const QRectF &rect, const QString &fileName);

    // Prints what fits of the memo between x1 and x2 above the body bottom, moves the
    // cursor below it; true when the whole memo has been printed.
    bool PrintMemo(ReportMemo &memo, double x1, double x2);

private:
    void StartPage();
    void EndPage();
    void AddText(double x, double y, const QString &text, ReportAlign align);
    void MoveToLine(double y);
    double SectionEdgeFor(ReportAlign align) const;
    void AddItem(ReportItem item);
    void DrawBoxSides(int sides, double left, double top, double right, double bottom);
    void ResolveTotalPages();
    QPointF Place(double x, double y) const { return {x + m_origin.x(), y + m_origin.y()}; }

    ReportDocument m_document;
    bool m_landscape = false;
    QMarginsF m_unprintable = NoPrinterUnprintable();
    QMarginsF m_margins = NoPrinterUnprintable();
    QRectF m_section;
    double m_x = 0;
    double m_y = 0;
    double m_tallestOnLine = 0; // line height of the largest text printed on the cursor's line
    QPointF m_origin;
    ReportFont m_font;
    double m_rotation = 0;
    double m_footerReserve = 0;
    ReportPen m_pen;
    ReportTabSet m_tabs;
};
