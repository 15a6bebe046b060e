#include "platform/IncrementalSearchBox.h"

#include "data/DataSource.h"
#include "platform/BoundFieldLink.h"

IncrementalSearchBox::IncrementalSearchBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &IncrementalSearchBox::onTextEdited);
}

IncrementalSearchBox::IncrementalSearchBox(TDataSource *source, const QString &searchField, QWidget *parent)
    : IncrementalSearchBox(parent)
{
    m_source = source;
    m_searchField = searchField;
}

bool IncrementalSearchBox::Search()
{
    TDataSet *dataSet = m_source ? m_source->DataSet() : nullptr;
    m_found = false;
    if (!dataSet || !dataSet->Active() || m_searchField.isEmpty() || text().isEmpty())
        return false;
    try {
        m_found = dataSet->Locate(m_searchField, text(), loCaseInsensitive | loPartialKey);
    } catch (const std::exception &error) {
        ReportControlError(error);
    }
    return m_found;
}

void IncrementalSearchBox::ClearSearch()
{
    clear();
    m_found = false;
}

void IncrementalSearchBox::onTextEdited()
{
    if (text().isEmpty())
        return;
    Search();
    emit afterSearch(this);
}
