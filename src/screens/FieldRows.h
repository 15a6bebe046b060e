#pragma once

#include <QString>
#include <Qt>

class DBEdit;
class QGridLayout;
class QWidget;
class TDataSource;

// One edit bound to a column, with its label.
struct TBoundEdit
{
    const char *name; // object name
    QString column;
    QString label; // empty: a row without label (a second address line)
    QString hint;
    int helpContext = 0;
};

// Rows of label and field: labels right-aligned in the first column, the fields
// stretching in the second.
class TFieldRows
{
public:
    TFieldRows(QWidget *screen, TDataSource *source);

    QGridLayout *layout() const { return m_grid; }
    // Makes the label and its bound edit in the next row.
    DBEdit *AddEdit(const TBoundEdit &field, Qt::Alignment fieldAlignment = {});
    // A row whose field is some other widget; the label's buddy is buddy, else field.
    void AddRow(const QString &label, QWidget *field, QWidget *buddy = nullptr, Qt::Alignment fieldAlignment = {});

private:
    QWidget *m_screen;
    TDataSource *m_source;
    QGridLayout *m_grid;
    int m_row = 0;
};
