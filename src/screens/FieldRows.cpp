#include "screens/FieldRows.h"

#include "platform/DBEdit.h"

#include <QGridLayout>
#include <QLabel>

TFieldRows::TFieldRows(QWidget *screen, TDataSource *source)
    : m_screen(screen), m_source(source), m_grid(new QGridLayout)
{
    m_grid->setColumnStretch(1, 1);
}

DBEdit *TFieldRows::AddEdit(const TEditSpec &spec, Qt::Alignment fieldAlignment)
{
    auto *edit = new DBEdit(m_source, spec.column, m_screen);
    edit->setObjectName(QString::fromLatin1(spec.name));
    edit->setProperty("helpContext", spec.helpContext);
    edit->setToolTip(spec.hint);
    AddRow(spec.label, edit, nullptr, fieldAlignment);
    return edit;
}

void TFieldRows::AddRow(const QString &label, QWidget *field, QWidget *buddy, Qt::Alignment fieldAlignment)
{
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, m_screen);
        caption->setBuddy(buddy ? buddy : field);
        m_grid->addWidget(caption, m_row, 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_grid->addWidget(field, m_row++, 1, fieldAlignment);
}
