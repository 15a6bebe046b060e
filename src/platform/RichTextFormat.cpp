/*
 * Sorts stored field text into empty, RTF, HTML or plain by its first non-space characters, loads
 * it into a QTextDocument and writes it back as HTML. RTF is never shown with its formatting:
 * RtfReader reduces it to plain text in one pass, using a stack of group states that each closing
 * brace restores. HtmlTextReader likewise reduces stored HTML to plain text for
 * StoredTextAsPlainText, turning block tags into line breaks and dropping the content of head,
 * style, script and title. Both readers keep a reference to their input and are used only as
 * temporaries.
 */
#include "platform/RichTextFormat.h"

#include <QHash>
#include <QSet>
#include <QTextDocument>

#include <algorithm>

namespace {

// Groups whose text is not part of what the reader sees.
bool isHiddenDestination(const QString &word)
{
    // A control word naming one of these hides its group. The flag lives in the group state, so it
    // ends at the group's closing brace.
    static const QSet<QString> hidden = {
        QStringLiteral("fonttbl"),
        QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("footnote"),
        QStringLiteral("fldinst"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("generator"),
        QStringLiteral("themedata"),
        QStringLiteral("latentstyles"),
        QStringLiteral("datastore"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),
    };
    return hidden.contains(word);
}

// Windows code page 1252 for \'hh escapes; outside 0x80..0x9F it equals Latin-1.
QChar codePage1252(int byte)
{
    static const char16_t high[32] = {
        0x20AC,
        0xFFFD,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0xFFFD,
        0x017D,
        0xFFFD,
        0xFFFD,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0xFFFD,
        0x017E,
        0x0178,
    };
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

QString symbolOf(const QString &word)
{
    // Control words that stand for text. Any other word yields an empty string and is dropped,
    // which is how formatting words such as \b or \fs24 vanish from the output.
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("par"), QStringLiteral("\n")},
        {QStringLiteral("line"), QStringLiteral("\n")},
        {QStringLiteral("sect"), QStringLiteral("\n")},
        {QStringLiteral("row"), QStringLiteral("\n")},
        {QStringLiteral("page"), QStringLiteral("\n")},
        {QStringLiteral("tab"), QStringLiteral("\t")},
        {QStringLiteral("cell"), QStringLiteral("\t")},
        {QStringLiteral("emdash"), QString(QChar(0x2014))},
        {QStringLiteral("endash"), QString(QChar(0x2013))},
        {QStringLiteral("bullet"), QString(QChar(0x2022))},
        {QStringLiteral("lquote"), QString(QChar(0x2018))},
        {QStringLiteral("rquote"), QString(QChar(0x2019))},
        {QStringLiteral("ldblquote"), QString(QChar(0x201C))},
        {QStringLiteral("rdblquote"), QString(QChar(0x201D))},
    };
    return symbols.value(word);
}

// A small reader that walks the RTF once, keeping per group whether its text is hidden
// and how many characters stand in for each \u character.
class RtfReader
{
public:
    // Only a reference is kept, so the string must outlive the reader.
    explicit RtfReader(const QString &rtf) : m_rtf(rtf) { }

    QString read()
    {
        // Braces save and restore the group state, so a hidden group ends at its own brace. A '}'
        // with nothing saved is ignored. Raw CR and LF only lay out the source; paragraph breaks
        // come from \par.
        while (m_at < m_rtf.size()) {
            const QChar c = m_rtf.at(m_at++);
            if (c == QLatin1Char('{')) {
                m_groups.append(m_group);
            } else if (c == QLatin1Char('}')) {
                if (!m_groups.isEmpty())
                    m_group = m_groups.takeLast();
            } else if (c == QLatin1Char('\\')) {
                readControl();
            } else if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
                emitText(QString(c));
            }
        }
        // Trailing breaks from a closing \par are dropped: "{\rtf1 Hi\par}" gives "Hi".
        while (m_text.endsWith(QLatin1Char('\n')))
            m_text.chop(1);
        return m_text;
    }

private:
    struct Group
    {
        bool hidden = false;
        // A new group inherits its parent's count, because the current state is pushed and kept as
        // it is on '{'.
        int unicodeSkip = 1;
    };

    void emitText(const QString &text)
    {
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (!m_group.hidden)
            m_text += text;
    }

    void readControl()
    {
        // A backslash at the very end of the text is dropped.
        if (m_at >= m_rtf.size())
            return;
        const QChar c = m_rtf.at(m_at);
        // ASCII letters start a control word; any other character is a one-character control
        // symbol.
        if (c.isLetter() && c.unicode() < 128) {
            readControlWord();
            return;
        }
        ++m_at;
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            emitText(QString(c));
        else if (c == QLatin1Char('*'))
            m_group.hidden = true;
        else if (c == QLatin1Char('\''))
            readHexCharacter();
        else if (c == QLatin1Char('~'))
            emitText(QStringLiteral(" "));
        else if (c == QLatin1Char('_'))
            emitText(QStringLiteral("-"));
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            emitText(QStringLiteral("\n"));
    }

    void readHexCharacter()
    {
        bool ok = false;
        // Both characters after \' are consumed even when they are not hex, and then no character
        // is emitted.
        const int byte = m_rtf.mid(m_at, 2).toInt(&ok, 16);
        m_at += 2;
        if (ok)
            emitText(QString(codePage1252(byte)));
    }

    void readControlWord()
    {
        const qsizetype start = m_at;
        // The word ends at the first non-ASCII-letter. A signed number may follow, and one space
        // after it is a delimiter, not text: "\fs24 Hi" gives word fs, number 24 and the text
        // "Hi".
        while (m_at < m_rtf.size() && m_rtf.at(m_at).isLetter() && m_rtf.at(m_at).unicode() < 128)
            ++m_at;
        const QString word = m_rtf.mid(start, m_at - start);
        const qsizetype numberStart = m_at;
        if (m_at < m_rtf.size() && m_rtf.at(m_at) == QLatin1Char('-'))
            ++m_at;
        while (m_at < m_rtf.size() && m_rtf.at(m_at).isDigit())
            ++m_at;
        bool hasNumber = false;
        // Without digits, hasNumber is false and the number passed on is 0.
        const int number = m_rtf.mid(numberStart, m_at - numberStart).toInt(&hasNumber);
        if (m_at < m_rtf.size() && m_rtf.at(m_at) == QLatin1Char(' '))
            ++m_at;
        applyControlWord(word, hasNumber ? number : 0, hasNumber);
    }

    void applyControlWord(const QString &word, int number, bool hasNumber)
    {
        if (isHiddenDestination(word)) {
            m_group.hidden = true;
        } else if (word == QLatin1String("u") && hasNumber) {
            emitText(QString(QChar(char16_t(number < 0 ? number + 65536 : number))));
            m_pendingSkip = m_group.unicodeSkip;
        } else if (word == QLatin1String("uc") && hasNumber) {
            m_group.unicodeSkip = number;
        } else {
            const QString symbol = symbolOf(word);
            if (!symbol.isEmpty())
                emitText(symbol);
        }
    }

    const QString &m_rtf;
    qsizetype m_at = 0;
    Group m_group;
    QList<Group> m_groups;
    int m_pendingSkip = 0;
    QString m_text;
};

} // namespace

// Leading whitespace is ignored, and a text of only whitespace is Empty. RTF needs "{\rtf"
// exactly, while HTML needs a doctype or an <html> tag in any case. Everything else is Plain,
// including a fragment such as "<p>x</p>".
StoredTextKind StoredTextKindOf(const QString &stored)
{
    qsizetype first = 0;
    while (first < stored.size() && stored.at(first).isSpace())
        ++first;
    if (first == stored.size())
        return StoredTextKind::Empty;
    const QStringView start = QStringView(stored).mid(first);
    if (start.startsWith(QLatin1String("{\\rtf")))
        return StoredTextKind::Rtf;
    if (start.startsWith(QLatin1String("<!DOCTYPE html"), Qt::CaseInsensitive)
        || start.startsWith(QLatin1String("<html"), Qt::CaseInsensitive))
        return StoredTextKind::Html;
    return StoredTextKind::Plain;
}

QString RtfToPlainText(const QString &rtf)
{
    return RtfReader(rtf).read();
}

void LoadStoredText(QTextDocument &document, const QString &stored)
{
    switch (StoredTextKindOf(stored)) {
    case StoredTextKind::Empty:
        // Empty or whitespace-only stored text leaves an empty document.
        document.clear();
        break;
    case StoredTextKind::Html:
        document.setHtml(stored);
        break;
    case StoredTextKind::Rtf:
        // RTF keeps only its text. Once saved, the field holds HTML from StoredTextOf.
        document.setPlainText(RtfToPlainText(stored));
        break;
    case StoredTextKind::Plain:
        document.setPlainText(stored);
        break;
    }
    // Cleared for every kind so a freshly loaded text counts as unchanged.
    document.setModified(false);
}

QString StoredTextOf(const QTextDocument &document)
{
    // An empty document is stored as an empty string, which reads back as Empty. Otherwise
    // toHtml's full document begins with a doctype, so it is recognised as Html on the next load.
    return document.isEmpty() ? QString() : document.toHtml();
}

namespace {

// Tags whose end (or, when empty, whose start) closes a line of the text.
bool isBlockTag(QStringView name)
{
    static const QSet<QString> blocks = {QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("div"),
        QStringLiteral("li"), QStringLiteral("tr"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("pre"),
        QStringLiteral("blockquote"), QStringLiteral("hr")};
    // Lower-casing lets <P> and <BR> match too.
    return blocks.contains(name.toString().toLower());
}

// Elements whose content is no part of the text.
bool isHiddenElement(QStringView name)
{
    return name.compare(QLatin1String("head"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("style"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("script"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0;
}

QString entityText(QStringView entity)
{
    if (entity.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // Numeric references come as decimal "#233" or hex "#xE9". A value that does not parse, is
        // zero or lies above 0x10FFFF gives nothing. Named ones outside this table also give
        // nothing.
        const bool hex = entity.size() > 1 && (entity.at(1) == QLatin1Char('x') || entity.at(1) == QLatin1Char('X'));
        const uint code = hex ? entity.mid(2).toUInt(&ok, 16) : entity.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF)
            return {};
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named
        = {{QStringLiteral("amp"), QStringLiteral("&")}, {QStringLiteral("lt"), QStringLiteral("<")},
            {QStringLiteral("gt"), QStringLiteral(">")}, {QStringLiteral("quot"), QStringLiteral("\"")},
            {QStringLiteral("apos"), QStringLiteral("'")}, {QStringLiteral("nbsp"), QStringLiteral(" ")}};
    return named.value(entity.toString());
}

// One pass over HTML as the rich-text editors store it. Raw line breaks in the source
// only lay out the markup; the text's own breaks are its blocks and <br>.
class HtmlTextReader
{
public:
    explicit HtmlTextReader(const QString &html) : m_html(html) { }

    QString read()
    {
        while (m_at < m_html.size()) {
            const QChar c = m_html.at(m_at);
            if (c == QLatin1Char('<'))
                readTag();
            else if (c == QLatin1Char('&'))
                readEntity();
            else {
                // Text is kept only outside hidden elements, and raw line breaks are skipped.
                if (m_hiddenDepth == 0 && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
                    m_text += c;
                ++m_at;
            }
        }
        while (m_text.endsWith(QLatin1Char('\n')))
            m_text.chop(1);
        return m_text;
    }

private:
    void readTag()
    {
        // A '<' with no later '>' ends the reading, and the rest is dropped.
        const qsizetype end = m_html.indexOf(QLatin1Char('>'), m_at);
        if (end < 0) {
            m_at = m_html.size();
            return;
        }
        QStringView tag = QStringView(m_html).mid(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        // Comments, doctypes and processing instructions add nothing.
        if (tag.startsWith(QLatin1Char('!')) || tag.startsWith(QLatin1Char('?')))
            return;
        const bool closing = tag.startsWith(QLatin1Char('/'));
        if (closing)
            tag = tag.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !tag.at(nameEnd).isSpace() && tag.at(nameEnd) != QLatin1Char('/'))
            ++nameEnd;
        const QStringView name = tag.left(nameEnd);
        if (isHiddenElement(name)) {
            // The depth counts nested hidden elements. The clamp keeps a stray closing tag from
            // pushing it below 0, which would hide all later text, since text is kept only at
            // depth 0.
            m_hiddenDepth = std::max(0, m_hiddenDepth + (closing ? -1 : 1));
            return;
        }
        if (m_hiddenDepth > 0 || !isBlockTag(name))
            return;
        // br and hr always break, and every closing block tag breaks. "<p>a</p><p>b</p>" gives
        // "a\nb\n", which is trimmed to "a\nb".
        const bool lineBreak = name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("hr"), Qt::CaseInsensitive) == 0;
        // A block opened straight after text (hand-written HTML without its end tags)
        // still starts a line of its own.
        if (lineBreak || closing || (!m_text.isEmpty() && !m_text.endsWith(QLatin1Char('\n'))))
            m_text += QLatin1Char('\n');
    }

    void readEntity()
    {
        const qsizetype end = m_html.indexOf(QLatin1Char(';'), m_at);
        // An '&' with no ';' within 10 characters stays a literal '&', as in "Fish & chips".
        if (end < 0 || end - m_at > 10) {
            if (m_hiddenDepth == 0)
                m_text += QLatin1Char('&');
            ++m_at;
            return;
        }
        if (m_hiddenDepth == 0)
            m_text += entityText(QStringView(m_html).mid(m_at + 1, end - m_at - 1));
        m_at = end + 1;
    }

    const QString &m_html;
    qsizetype m_at = 0;
    int m_hiddenDepth = 0;
    QString m_text;
};

} // namespace

// Empty stored text gives an empty string and Plain comes back unchanged, so a bare fragment like
// "<p>x</p>" keeps its tags. HTML and RTF lose their markup.
QString StoredTextAsPlainText(const QString &stored)
{
    switch (StoredTextKindOf(stored)) {
    case StoredTextKind::Empty:
        return {};
    case StoredTextKind::Html:
        return HtmlTextReader(stored).read();
    case StoredTextKind::Rtf:
        return RtfToPlainText(stored);
    case StoredTextKind::Plain:
        break;
    }
    return stored;
}
