#include "platform/PictureMask.h"

#include <vector>

namespace {

// One piece of a parsed picture.
struct PictureElement
{
    enum Type { Digit, Literal, Optional } type = Literal;
    QChar character;
    std::vector<PictureElement> parts; // of an optional part
};

using PictureSequence = std::vector<PictureElement>;

// Reads elements up to the end of the picture or the ']' closing the current part; an
// unclosed part ends with the picture.
PictureSequence parseSequence(const QString &picture, qsizetype &at)
{
    PictureSequence sequence;
    while (at < picture.size()) {
        const QChar c = picture.at(at++);
        if (c == QLatin1Char(']'))
            break;
        PictureElement element;
        if (c == QLatin1Char('#')) {
            element.type = PictureElement::Digit;
        } else if (c == QLatin1Char('[')) {
            element.type = PictureElement::Optional;
            element.parts = parseSequence(picture, at);
        } else if (c == QLatin1Char(';') && at < picture.size()) {
            element.character = picture.at(at++);
        } else {
            element.character = c;
        }
        sequence.push_back(std::move(element));
    }
    return sequence;
}

bool opensWithLiteral(const PictureElement &element)
{
    return element.type == PictureElement::Optional && !element.parts.empty()
        && element.parts.front().type == PictureElement::Literal;
}

QString patternOf(const PictureSequence &sequence);

QString patternOf(const PictureElement &element)
{
    switch (element.type) {
    case PictureElement::Digit:
        return QStringLiteral("[0-9]");
    case PictureElement::Literal:
        return QRegularExpression::escape(QString(element.character));
    case PictureElement::Optional:
        break;
    }
    return QStringLiteral("(?:") + patternOf(element.parts) + QStringLiteral(")?");
}

QString patternOf(const PictureSequence &sequence)
{
    QString pattern;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (!opensWithLiteral(sequence[i])) {
            pattern += patternOf(sequence[i]);
            continue;
        }
        // The optional parts right after it are taken into its group.
        QString inner = patternOf(sequence[i].parts);
        while (i + 1 < sequence.size() && sequence[i + 1].type == PictureElement::Optional)
            inner += patternOf(sequence[++i]);
        pattern += QStringLiteral("(?:") + inner + QStringLiteral(")?");
    }
    return pattern;
}

} // namespace

TPictureMask::TPictureMask(const QString &picture) : m_picture(picture)
{
    qsizetype at = 0;
    const PictureSequence sequence = parseSequence(picture, at);
    m_pattern.setPattern(QRegularExpression::anchoredPattern(patternOf(sequence)));
}

QValidator::State TPictureMask::Check(const QString &text) const
{
    if (text.isEmpty())
        return QValidator::Acceptable;
    const QRegularExpressionMatch match = m_pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return QValidator::Acceptable;
    return match.hasPartialMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

TPictureMaskValidator::TPictureMaskValidator(const QString &picture, QObject *parent)
    : QValidator(parent), m_mask(picture)
{ }

QValidator::State TPictureMaskValidator::validate(QString &input, int &) const
{
    return m_mask.Check(input);
}
