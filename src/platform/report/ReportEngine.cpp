/*
 * Builds a paged report document by running caller-supplied hooks that print text, tab cells,
 * lines, shades, pictures and memos through a cursor, turning each call into items on the current
 * page. Execute resets the layout state, calls before-print, then the body hook between the first
 * page's start and the last page's footer. StartPage and EndPage bracket every page with the
 * header and footer hooks, and a page is also started lazily by the first item added. Each
 * position passes through the page origin before it is stored. After after-print, the total-pages
 * placeholder is replaced in every text item.
 */
#include "platform/report/ReportEngine.h"

#include "platform/report/ReportMemo.h"
#include "platform/report/ReportPictures.h"
#include "trace/DebugModule.h"

#include <cmath>

namespace {
// Placeholder that TotalPagesText hands out; ResolveTotalPages swaps it for the real count once
// the run is over.
const QString TotalPagesToken = QStringLiteral("\uE000TotalPages\uE000");
// Tolerance for rounding in inch arithmetic, used by LinesLeft and by PrintMemo's empty-page test.
constexpr double Epsilon = 1e-9;

// Thrown from the start of a page when the run is cancelled, caught by Execute.
struct RunCancelled
{
};

int TraceDepth()
{
    // Depth of the debug call stack, or 0 when DataModule_Debug is null.
    return DataModule_Debug ? int(DataModule_Debug->CallStack().SavedNames().size()) : 0;
}

// The operations a cancel left by unwinding are ended in the trace like any other.
void EndTraceDownTo(int depth)
{
    // Calls TraceExit until the stack is back at the depth Execute recorded, so operations left
    // open by the cancel are still closed.
    while (TraceDepth() > depth)
        TraceExit();
}
} // namespace

ReportEngine::ReportEngine()
{
    ResetSection();
}

ReportEngine::~ReportEngine() = default;

QString ReportEngine::TotalPagesText()
{
    return TotalPagesToken;
}

ReportDocument ReportEngine::Execute(const QString &title)
{
    // The previous run's document was moved out, so a new one is assigned before the title is set.
    m_document = ReportDocument();
    m_document.title = title;
    // Every run starts from portrait paper and margins at the unprintable widths;
    // its before-print hook changes what its document needs.
    m_landscape = false;
    m_margins = m_unprintable;
    ResetSection();
    m_font = ReportFont();
    m_rotation = 0;
    m_pen = ReportPen();
    m_tabs.Clear();
    m_origin = {};
    m_footerReserve = 0;
    if (OnBeforePrint)
        OnBeforePrint(*this);
    // Recorded before any page is started, so a cancel can unwind the trace to this depth.
    const int traceDepth = TraceDepth();
    try {
        // Before-print may already have added an item, which starts page 1 through AddItem; a
        // second StartPage here would add an empty page.
        if (m_document.pages.empty()) // unless before-print already printed on the first page
            StartPage();
        if (OnPrint)
            OnPrint(*this);
        // Ends only the last page; earlier pages get their footer from NewPage.
        EndPage();
    } catch (const RunCancelled &) {
        EndTraceDownTo(traceDepth);
        m_document.cancelled = true;
    }
    // Runs after a cancel too, and before ResolveTotalPages, so text it prints with the
    // placeholder is resolved as well.
    if (OnAfterPrint)
        OnAfterPrint(*this);
    ResolveTotalPages();
    // Leaves m_document moved-from; the next Execute assigns a fresh one first.
    return std::move(m_document);
}

void ReportEngine::SetPaperLetter()
{
    // Letter is the only paper this engine lays out; the call stays for the callers
    // that state it, and keeps the orientation as it is.
}

void ReportEngine::SetLandscape(bool landscape)
{
    m_landscape = landscape;
    ResetSection();
}

double ReportEngine::PageWidth() const
{
    return m_landscape ? 11 : 8.5;
}

double ReportEngine::PageHeight() const
{
    return m_landscape ? 8.5 : 11;
}

void ReportEngine::SetMargins(const QMarginsF &margins)
{
    m_margins = margins;
    ResetSection();
}

void ReportEngine::ResetSection()
{
    // The section is the paper inside the margins, e.g. portrait with 0.25 inch margins gives
    // (0.25, 0.25) to (8.25, 10.75); this also undoes any section edge set by hand.
    m_section = QRectF(QPointF(m_margins.left(), m_margins.top()),
        QPointF(PageWidth() - m_margins.right(), PageHeight() - m_margins.bottom()));
}

double ReportEngine::LineHeight() const
{
    return LineHeightInches(m_font);
}

int ReportEngine::LinesLeft() const
{
    // Whole lines between the cursor and the body bottom; Epsilon keeps 0.5 / 0.25 from rounding
    // down to 1 when it lands just under 2.
    return int(std::floor((BodyBottom() - m_y) / LineHeight() + Epsilon));
}

void ReportEngine::Home()
{
    m_x = SectionLeft();
    MoveToLine(SectionTop());
}

void ReportEngine::MoveToLine(double y)
{
    m_y = y;
    // A new line has had no text yet, so the tallest-text record starts again.
    m_tallestOnLine = 0;
}

void ReportEngine::SetTopOfSection()
{
    m_section.setTop(m_y);
}

void ReportEngine::NewLine()
{
    // Advances by the larger of the current font's line height and the tallest text on the line,
    // e.g. 0.4 after a title on a 0.17 inch line.
    MoveToLine(m_y + std::max(LineHeight(), m_tallestOnLine));
    m_x = SectionLeft();
    m_tabs.RestartRow();
}

void ReportEngine::StartPage()
{
    // Asked with the number the new page will have (1 for the first); the throw comes before the
    // page is added, so a cancelled document holds no empty page for it.
    if (OnPageStart && !OnPageStart(CurrentPage() + 1))
        throw RunCancelled();
    ReportPage page;
    page.paperSize = QSizeF(PageWidth(), PageHeight());
    m_document.pages.push_back(std::move(page));
    // Origin and section go back to their defaults so offsets and section edges from the previous
    // page do not carry over.
    m_origin = {};
    ResetSection();
    Home();
    m_tabs.RestartRow();
    // The header runs last, with the cursor already at the section's top-left.
    if (OnPrintHeader)
        OnPrintHeader(*this);
}

void ReportEngine::EndPage()
{
    if (OnPrintFooter)
        OnPrintFooter(*this);
}

void ReportEngine::NewPage()
{
    // Footer of the current page, then header of the next.
    EndPage();
    StartPage();
}

void ReportEngine::SetFont(const QString &family, double points)
{
    // Starting from a default font clears bold, italic, colour and the other styles left by the
    // previous font.
    m_font = ReportFont();
    m_font.family = family;
    m_font.size = points;
}

double ReportEngine::TextWidth(const QString &text) const
{
    return TextWidthInches(m_font, text);
}

void ReportEngine::AddItem(ReportItem item)
{
    // The first item of a run starts page 1, which is why Execute checks for pages before starting
    // one.
    if (m_document.pages.empty())
        StartPage();
    m_document.pages.back().items.push_back(std::move(item));
}

void ReportEngine::AddText(double x, double y, const QString &text, ReportAlign align)
{
    // Only unrotated text on the cursor's own line can raise the height NewLine moves by.
    if (y == m_y && m_rotation == 0)
        m_tallestOnLine = std::max(m_tallestOnLine, LineHeight());
    ReportTextItem item;
    const QPointF at = Place(x, y);
    item.x = at.x();
    item.y = at.y();
    item.ascent = AscentInches(m_font);
    // Measured now; ResolveTotalPages measures again once the placeholder has been replaced.
    item.width = TextWidthInches(m_font, text);
    item.text = text;
    item.font = m_font;
    item.align = align;
    item.rotation = m_rotation;
    AddItem(std::move(item));
}

void ReportEngine::PrintLeft(const QString &text, double x)
{
    AddText(x, m_y, text, ReportAlign::Left);
}

void ReportEngine::PrintCenter(const QString &text, double x)
{
    AddText(x, m_y, text, ReportAlign::Center);
}

void ReportEngine::PrintRight(const QString &text, double x)
{
    AddText(x, m_y, text, ReportAlign::Right);
}

void ReportEngine::Print(const QString &text)
{
    AddText(m_x, m_y, text, ReportAlign::Left);
    // The cursor moves by the text width without the origin, since Place adds the origin only to
    // stored items.
    m_x += TextWidth(text);
}

void ReportEngine::Println(const QString &text)
{
    Print(text);
    NewLine();
}

double ReportEngine::SectionEdgeFor(ReportAlign align) const
{
    switch (align) {
    case ReportAlign::Center:
        return (SectionLeft() + SectionRight()) / 2;
    case ReportAlign::Right:
        return SectionRight();
    case ReportAlign::Left:
        break;
    }
    // Left, and any other value, aligns on the section's left edge.
    return SectionLeft();
}

void ReportEngine::PrintHeader(const QString &text, ReportAlign align)
{
    AddText(SectionEdgeFor(align), SectionTop(), text, align);
}

void ReportEngine::PrintFooter(const QString &text, ReportAlign align)
{
    // Puts the line's top one line height above the section bottom, e.g. bottom 10.75 with a 0.2
    // line height gives 10.55.
    AddText(SectionEdgeFor(align), SectionBottom() - LineHeight(), text, align);
}

void ReportEngine::SetTab(double position, ReportAlign justify, double width, double margin, int boxSides, double shade)
{
    // Only the first tab needs a real position; later AfterPrevious tabs keep the marker for the
    // tab set to place.
    if (position == ReportTabSet::AfterPrevious && m_tabs.Tabs().empty())
        position = SectionLeft();
    m_tabs.Add({position, width, justify, margin, boxSides, shade});
}

void ReportEngine::PrintTab(const QString &text)
{
    const std::optional<ReportTab> tab = m_tabs.TakeNext();
    // With no tab left nothing is printed and the cursor stays put.
    if (!tab)
        return;
    const double top = m_y;
    const double bottom = m_y + LineHeight();
    const double left = tab->position;
    const double right = tab->position + tab->width;
    // The shade is added before the borders, so the borders come later in the page's item list.
    if (tab->shade > 0)
        DrawShade(left, top, right, bottom, tab->shade);
    if ((tab->boxSides & BoxAll) == BoxAll)
        DrawRectangle(left, top, right, bottom); // one item instead of four lines
    else
        DrawBoxSides(tab->boxSides, left, top, right, bottom);
    if (!text.isEmpty())
        AddText(tab->TextAnchor(), m_y, text, tab->justify);
    // The cursor moves to the cell's right edge even when the cell has no text.
    m_x = right;
}

void ReportEngine::DrawBoxSides(int sides, double left, double top, double right, double bottom)
{
    if (sides & BoxLeft)
        DrawLine(left, top, left, bottom);
    if (sides & BoxTop)
        DrawLine(left, top, right, top);
    if (sides & BoxRight)
        DrawLine(right, top, right, bottom);
    if (sides & BoxBottom)
        DrawLine(left, bottom, right, bottom);
}

void ReportEngine::PrintTabbed(const QString &text)
{
    // "a\tb\tc" prints "a" at the cursor and then "b" and "c" in the next two cells; a leading tab
    // leaves an empty first piece, which prints nothing.
    const QStringList pieces = text.split(u'\t');
    if (!pieces.first().isEmpty())
        Print(pieces.first());
    for (qsizetype i = 1; i < pieces.size(); ++i)
        PrintTab(pieces[i]);
}

void ReportEngine::PrintlnTabbed(const QString &text)
{
    PrintTabbed(text);
    NewLine();
}

void ReportEngine::DrawLine(double x1, double y1, double x2, double y2)
{
    AddItem(ReportLineItem {Place(x1, y1), Place(x2, y2), m_pen});
}

void ReportEngine::DrawRectangle(double x1, double y1, double x2, double y2)
{
    // Normalising lets the corners be given in any order.
    AddItem(ReportRectItem {QRectF(Place(x1, y1), Place(x2, y2)).normalized(), m_pen});
}

void ReportEngine::DrawShade(double x1, double y1, double x2, double y2, double percent)
{
    AddItem(ReportShadeItem {QRectF(Place(x1, y1), Place(x2, y2)).normalized(), percent});
}

void ReportEngine::StretchDraw(const QRectF &rect, const QImage &image)
{
    // The rectangle is used as given, plus the origin.
    AddItem(ReportPictureItem {rect.translated(m_origin), image});
}

void ReportEngine::DrawAtCursor(const QImage &image)
{
    // Size in inches from the screen's pixels per inch, at the unshifted cursor; StretchDraw adds
    // the origin.
    StretchDraw(QRectF(QPointF(m_x, m_y), NaturalSizeInches(image)), image);
}

bool ReportEngine::StretchDrawFile(const QRectF &rect, const QString &fileName)
{
    const ReportPicture picture = LoadReportPicture(fileName);
    switch (picture.kind) {
    case ReportPictureKind::Image:
        StretchDraw(rect, picture.image);
        return true;
    case ReportPictureKind::Metafile:
        // Metafiles and unreadable files are reported through AddLine; an unsupported extension
        // returns false without a note.
        AddLine(QStringLiteral("Metafile not drawn (no metafile support): %1").arg(fileName));
        return false;
    case ReportPictureKind::Unreadable:
        AddLine(QStringLiteral("Picture could not be read: %1").arg(fileName));
        return false;
    case ReportPictureKind::Unsupported:
        break;
    }
    return false;
}

bool ReportEngine::PrintMemo(ReportMemo &memo, double x1, double x2)
{
    // PlaceLines writes straight into the last page's items, so a page must exist first.
    if (m_document.pages.empty())
        StartPage();
    const QPointF at = Place(x1, m_y);
    const double height = BodyBottom() - m_y;
    // When the cursor still stands at the section top, the memo is told to place at least one line
    // even if it is taller than the room left.
    const bool pageStillEmpty = m_y <= SectionTop() + Epsilon;
    MoveToLine(m_y
        + memo.PlaceLines(m_document.pages.back().items, at.x(), at.x() + (x2 - x1), at.y(), height, pageStillEmpty));
    m_x = SectionLeft();
    // A false result means the caller has to start a new page and call again to print the rest.
    return memo.Finished();
}

void ReportEngine::ResolveTotalPages()
{
    // Runs only once the page count is final.
    const QString total = QString::number(m_document.pageCount());
    for (ReportPage &page : m_document.pages)
        for (ReportItem &item : page.items)
            if (auto *text = std::get_if<ReportTextItem>(&item); text && text->text.contains(TotalPagesToken)) {
                text->text.replace(TotalPagesToken, total);
                // Measured again because the digits can be wider or narrower than the placeholder,
                // which would shift centred or right-aligned text.
                text->width = TextWidthInches(text->font, text->text);
            }
}
