#pragma once

#include "platform/BoundFieldLink.h"

#include <QLineEdit>

class TDataSource;
class TField;

// A one-line edit of a field. Shows the field as grids do (numbers by their display
// format); the text typed is written when the user leaves the box and before a post, and
// the field refuses what it cannot hold (a number out of its range, a date that is not
// one) with its own message. Escape takes back what was typed. A picture mask (see
// PictureMask.h) keeps keystrokes the mask cannot take out of the box.
class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DBEdit(QWidget *parent = nullptr);
    DBEdit(TDataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_link->DataSource(); }
    void SetDataSource(TDataSource *source) { m_link->SetDataSource(source); }
    const QString &DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &fieldName) { m_link->SetFieldName(fieldName); }
    TField *Field() const { return m_link->Field(); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link->SetReadOnly(readOnly); }
    bool Modified() const { return m_link->Modified(); }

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

    BoundFieldLink *m_link;
    QString m_pictureMask;
    QString m_shownText; // what showValue put in, so an untouched value is not rewritten
};
