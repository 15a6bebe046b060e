/*
 * Builds a screen's label-and-field grid one row at a time. AddEdit creates a DBEdit bound to a
 * column of the data source and hands it to AddRow. AddRow puts an optional label in column 0 and
 * the field in column 1, then moves to the next row.
 */
#include "screens/FieldRows.h"

#include "platform/DBEdit.h"

#include <QGridLayout>
#include <QLabel>

TFieldRows::TFieldRows(QWidget *screen, TDataSource *source)
    : m_screen(screen), m_source(source), m_grid(new QGridLayout)
{
    // Only column 1 stretches, so extra width goes to the fields.
    m_grid->setColumnStretch(1, 1);
}

DBEdit *TFieldRows::AddEdit(const TBoundEdit &field, Qt::Alignment fieldAlignment)
{
    auto *edit = new DBEdit(m_source, field.column, m_screen);
    edit->setObjectName(QString::fromLatin1(field.name));
    edit->setProperty("helpContext", field.helpContext);
    edit->setToolTip(field.hint);
    // No buddy is given, so the label's buddy is the edit itself.
    AddRow(field.label, edit, nullptr, fieldAlignment);
    return edit;
}

void TFieldRows::AddRow(const QString &label, QWidget *field, QWidget *buddy, Qt::Alignment fieldAlignment)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, m_screen);
        caption->setBuddy(buddy ? buddy : field);
        m_grid->addWidget(caption, m_row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The row advances even without a label, so a label-less row still takes its own line.
    m_grid->addWidget(field, m_row++, 1, fieldAlignment);
}
