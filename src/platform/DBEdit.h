#pragma once

#include "platform/BoundFieldLink.h"

#include <QLineEdit>

class TDataSource;
class TField;

// A one-line edit of a field. Shows the field as grids do (numbers by their display
// format); the text typed is written when the user leaves the box and before a post, and
// the field refuses what it cannot hold (a number out of its range, a date that is not
// one) with its own message. Escape takes back what was typed. A picture mask (see
// PictureMask.h) refuses keys it cannot take, with a beep and a flash; a number with
// more digits than the mask has places is let in and refused by the field's range (a
// field without one: the mask's largest number).
class DBEdit : public QLineEdit, public BoundFieldAccess
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);


    const QString &PictureMask() const { return m_pictureMask; }
    // An empty mask lets any text in.
    void SetPictureMask(const QString &mask);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void writeValue();
    void onTextEdited();

    QString m_pictureMask;
    QString m_shownText; // what showValue put in, so an untouched value is not rewritten
};
