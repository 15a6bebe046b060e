#pragma once

#include <QColor>
#include <QRegularExpression>
#include <QString>
#include <QValidator>

class QLineEdit;
class TField;

// Entry pictures of the edit boxes and grid columns: '#' is one required digit, "[...]"
// an optional part (parts nest), ';' takes the next character literally, and any other
// character stands for itself. "#[#][#][;.][#][#]" takes up to three digits, then an
// optional point with up to two decimals.
//
// Optional parts that directly follow an optional part opening with a literal belong to
// that literal: in the picture above the decimals count only after the point, so "1000"
// is not read as "100" plus one decimal.
class TPictureMask
{
public:
    explicit TPictureMask(const QString &picture = QString());

    const QString &Picture() const { return m_picture; }
    // Acceptable: the whole picture is matched (an empty text too: whether a value is
    // required is the field's business). Intermediate: a beginning of such a text, as
    // while typing. Invalid: no text the picture allows starts like this.
    QValidator::State Check(const QString &text) const;
    // As Check, but a number with more leading digits than the picture has places for
    // is taken as the picture takes its last digits: such a number is refused by a
    // range ("1000" for three places), not cut to fit.
    QValidator::State CheckNumber(const QString &text) const;
    // The largest number the picture writes (999.99 for the picture above); 0 when it
    // writes no number.
    double Largest() const { return m_largest; }

private:
    QString m_picture;
    QRegularExpression m_pattern;
    double m_largest = 0;
};

// The picture as an input validator for a line edit or a grid cell editor. A box whose
// value goes to a field takes numbers longer than the picture (CheckNumber), for the
// field to refuse with its range; any other box takes only what the picture matches.
class TPictureMaskValidator : public QValidator
{
    Q_OBJECT
public:
    enum class Length { Picture, FieldRange };

    explicit TPictureMaskValidator(const QString &picture, QObject *parent = nullptr, Length length = Length::Picture);

    const QString &Picture() const { return m_mask.Picture(); }
    State validate(QString &input, int &pos) const override;

private:
    TPictureMask m_mask;
    Length m_length;
};

// A number typed into a box with a picture, for a field without a range of its own: one
// longer than the picture allows is refused with the range message, the picture's
// largest number the upper limit. Throws EDatabaseError; does nothing for a text that
// fits the picture, that is no number, or for a field with its own range (it checks).
void CheckAgainstPicture(const TField &field, const QString &picture, const QString &text);

// A key the box refuses (its validator or its length) is not dropped in silence: the
// box beeps and its background flashes. The box counts the refusals in its property
// "refusedKeys".
void SignalRefusedKeys(QLineEdit *box);
// The colour a box's background flashes with when it refuses a key.
QColor RefusedKeyColour();
