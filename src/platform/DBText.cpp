/*
 * Shows a field's display text in a sunken, plain-text label that cannot edit. The field link is
 * handed a callback to showValue. That method right-aligns numeric kinds and shows an empty label
 * when no field is bound.
 */
#include "platform/DBText.h"

#include "data/DataSource.h"

DBText::DBText(QWidget *parent) : QLabel(parent)
{
    m_link = new BoundFieldLink(this, {[this] { showValue(); }, [] {}, {}});
    m_link->SetReadOnly(true);
    setTextFormat(Qt::PlainText);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // One line of text plus six pixels for the frame.
    setMinimumHeight(fontMetrics().height() + 6);
}

DBText::DBText(TDataSource *source, const QString &fieldName, QWidget *parent) : DBText(parent)
{
    m_link->Bind(source, fieldName);
}

void DBText::showValue()
{
    const TField *field = m_link->Field();
    setAlignment((field && IsNumericKind(field->Kind()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    setText(field ? field->DisplayText() : QString());
}
