/*
 * Checks typed text against a picture: '#' is a digit, '[...]' an optional part, ';' makes the
 * next character literal, and any other character stands for itself. The constructor parses the
 * picture into a tree of PictureElement, turns it into an anchored regular expression, and works
 * out the largest number the picture can write. Check matches text fully or as a beginning;
 * CheckNumber also accepts text that fits once leading digits are dropped. CheckAgainstPicture
 * throws a range error for readable numbers that do not fit. SignalRefusedKeys beeps at and
 * flashes a line edit on each rejected key.
 */
#include "platform/PictureMask.h"

#include "data/DatabaseError.h"
#include "data/Field.h"
#include "data/FieldRange.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

// One piece of a parsed picture.
struct PictureElement
{
    // Literal is the default, so an element that only has its character set is a literal.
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
        // Closes the current part; at the top level a stray ']' ends the parse, and the rest of
        // the picture is ignored.
        if (c == QLatin1Char(']'))
            break;
        PictureElement element;
        if (c == QLatin1Char('#')) {
            element.type = PictureElement::Digit;
        } else if (c == QLatin1Char('[')) {
            element.type = PictureElement::Optional;
            // The nested call advances the same `at`, so parsing resumes after the part's ']'.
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
        // Escaped so that characters such as '.' or '(' match only themselves.
        return QRegularExpression::escape(QString(element.character));
    case PictureElement::Optional:
        break;
    }
    // Example: "[##]" becomes "(?:[0-9][0-9])?".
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
        // Example: "#[.#][#]" gives "[0-9](?:\.[0-9](?:[0-9])?)?", so a second decimal is accepted
        // only after the separator.
        while (i + 1 < sequence.size() && sequence[i + 1].type == PictureElement::Optional)
            inner += patternOf(sequence[++i]);
        pattern += QStringLiteral("(?:") + inner + QStringLiteral(")?");
    }
    return pattern;
}

int digitsIn(const PictureSequence &sequence)
{
    int digits = 0;
    for (const PictureElement &element : sequence)
        digits += element.type == PictureElement::Digit ? 1 : digitsIn(element.parts);
    return digits;
}

// The places before the first literal (the decimal character) and the decimals after it;
// the largest number those write, 0 when the picture starts with no digit.
double largestNumber(const PictureSequence &sequence)
{
    size_t at = 0;
    int places = 0;
    for (; at < sequence.size(); ++at) {
        const PictureElement &element = sequence[at];
        // The integer places end at the first literal, or at the first optional part that opens
        // with one.
        if (element.type == PictureElement::Literal || opensWithLiteral(element))
            break;
        places += element.type == PictureElement::Digit ? 1 : digitsIn(element.parts);
    }
    if (places == 0)
        return 0;
    const int decimals
        = at < sequence.size() ? digitsIn(PictureSequence(sequence.begin() + std::ptrdiff_t(at), sequence.end())) : 0;
    // Example: "###[.##]" has 3 places and 2 decimals, giving 1000 - 0.01 = 999.99; "##" gives 100
    // - 1 = 99.
    return std::pow(10.0, places) - std::pow(10.0, -decimals);
}

// Longer than this a number is no amount at all (a double holds fifteen digits).
constexpr qsizetype MostDigits = 15;

} // namespace

TPictureMask::TPictureMask(const QString &picture) : m_picture(picture)
{
    qsizetype at = 0;
    const PictureSequence sequence = parseSequence(picture, at);
    // anchoredPattern makes the whole text match, not only a piece of it.
    m_pattern.setPattern(QRegularExpression::anchoredPattern(patternOf(sequence)));
    m_largest = largestNumber(sequence);
}

QValidator::State TPictureMask::Check(const QString &text) const
{
    // Empty text is always acceptable.
    if (text.isEmpty())
        return QValidator::Acceptable;
    // A complete match wins; otherwise text that could still complete is Intermediate, e.g. "12."
    // for "##[.##]".
    const QRegularExpressionMatch match = m_pattern.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    if (match.hasMatch())
        return QValidator::Acceptable;
    return match.hasPartialMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

QValidator::State TPictureMask::CheckNumber(const QString &text) const
{
    const QValidator::State state = Check(text);
    // Only Invalid text, and only for a picture that writes numbers, is looked at further.
    if (state != QValidator::Invalid || m_largest <= 0)
        return state;
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) >= QLatin1Char('0') && text.at(leading) <= QLatin1Char('9'))
        ++leading;
    // More than 15 leading digits is rejected outright; otherwise the text is retried with 1 to
    // leading - 1 of its first digits dropped, and the first result that is not Invalid wins.
    // Example: "123" against "##" fails, but "23" is Acceptable.
    if (leading > MostDigits)
        return QValidator::Invalid;
    for (qsizetype cut = 1; cut < leading; ++cut) {
        const QValidator::State rest = Check(text.mid(cut));
        if (rest != QValidator::Invalid)
            return rest;
    }
    return QValidator::Invalid;
}

TPictureMaskValidator::TPictureMaskValidator(const QString &picture, QObject *parent, Length length)
    : QValidator(parent), m_mask(picture), m_length(length)
{ }

QValidator::State TPictureMaskValidator::validate(QString &input, int &) const
{
    // Only Length::FieldRange uses CheckNumber; the cursor position is ignored.
    return m_length == Length::FieldRange ? m_mask.CheckNumber(input) : m_mask.Check(input);
}

void CheckAgainstPicture(const TField &field, const QString &picture, const QString &text)
{
    // Applies only to a non-empty picture and non-blank text, and only when the field's min and
    // max are both 0.
    if (picture.isEmpty() || text.trimmed().isEmpty() || field.MinValue() != 0 || field.MaxValue() != 0)
        return;
    const TPictureMask mask(picture);
    // Pictures that write no number, and text that fits, pass.
    if (mask.Largest() <= 0 || mask.Check(text) == QValidator::Acceptable)
        return;
    bool readable = false;
    const QVariant number = ToKind(TFieldKind::Number, text, &readable);
    // Text that cannot be read as a number passes here unchanged.
    if (!readable)
        return;
    // The message names the field's display label and the range 0 to Largest.
    throw EDatabaseError(OutOfRangeText(number.toDouble(), field.DisplayLabel(), 0, mask.Largest()), 0, false);
}

QColor RefusedKeyColour()
{
    return QColor(255, 200, 200);
}

void SignalRefusedKeys(QLineEdit *box)
{
    constexpr int FlashMs = 250;
    QObject::connect(box, &QLineEdit::inputRejected, box, [box] {
        // Each rejection increments the dynamic property "refusedKeys" on the box.
        box->setProperty("refusedKeys", box->property("refusedKeys").toInt() + 1);
        QApplication::beep();
        // One flash at a time: the colour to go back to is the one before the first.
        if (box->property("refusedKeyFlash").toBool())
            return;
        box->setProperty("refusedKeyFlash", true);
        // The colour is taken before the flash, so the timer can put it back.
        const QColor before = box->palette().color(QPalette::Base);
        QPalette flash = box->palette();
        flash.setColor(QPalette::Base, RefusedKeyColour());
        box->setPalette(flash);
        QPointer<QLineEdit> guarded(box);
        // The box is the timer's context, so the timer is dropped with the box; the guard check
        // covers the same case inside the lambda.
        QTimer::singleShot(FlashMs, box, [guarded, before] {
            if (!guarded)
                return;
            // A colour the screen gave the box meanwhile stays.
            if (guarded->palette().color(QPalette::Base) == RefusedKeyColour()) {
                QPalette back = guarded->palette();
                back.setColor(QPalette::Base, before);
                guarded->setPalette(back);
            }
            // The flag is cleared even when the screen's colour was kept, so the next rejected key
            // flashes again.
            guarded->setProperty("refusedKeyFlash", false);
        });
    });
}
