#pragma once

#include <QRegularExpression>
#include <QString>
#include <QValidator>

// Entry pictures of the edit boxes and grid columns: '#' is one required digit, "[...]"
// an optional part (parts nest), ';' takes the next character literally, and any other
// character stands for itself. "#[#][#][;.][#][#]" takes up to three digits, then an
// optional point with up to two decimals.
//
// Optional parts that directly follow an optional part opening with a literal belong to
// that literal: in the picture above the decimals count only after the point, so "1000"
// is refused instead of being read as "100" plus one decimal.
class TPictureMask
{
public:
    explicit TPictureMask(const QString &picture = QString());

    const QString &Picture() const { return m_picture; }
    // Acceptable: the whole picture is matched (an empty text too: whether a value is
    // required is the field's business). Intermediate: a beginning of such a text, as
    // while typing. Invalid: no text the picture allows starts like this.
    QValidator::State Check(const QString &text) const;

private:
    QString m_picture;
    QRegularExpression m_pattern;
};

// The picture as an input validator for a line edit or a grid cell editor.
class TPictureMaskValidator : public QValidator
{
    Q_OBJECT
public:
    explicit TPictureMaskValidator(const QString &picture, QObject *parent = nullptr);

    const QString &Picture() const { return m_mask.Picture(); }
    State validate(QString &input, int &pos) const override;

private:
    TPictureMask m_mask;
};
