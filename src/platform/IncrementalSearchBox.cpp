/*
 * Moves the bound dataset to a matching row as the user types, or hands Enter to a handler. Both
 * paths then emit afterSearch. locate chooses the kind of search from the field's kind and from
 * whether the dataset has a sort-key column for it. Search clears m_found first and stores the
 * result that LastSearchFound returns.
 */
#include "platform/IncrementalSearchBox.h"

#include "data/DataSource.h"
#include "data/Schema.h"
#include "data/SortKey.h"
#include "platform/BoundFieldLink.h"

#include <QKeyEvent>

IncrementalSearchBox::IncrementalSearchBox(QWidget *parent) : QLineEdit(parent)
{
    // textEdited fires for the user's edits only, not for setText or clear, so ClearSearch does
    // not start a search.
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
    // Without an active dataset, a search field or any text, nothing is found and the dataset is
    // not moved.
    if (!dataSet || !dataSet->Active() || m_searchField.isEmpty() || text().isEmpty())
        return false;
    try {
        m_found = locate(*dataSet, text());
    } catch (const std::exception &error) {
        ReportControlError(error);
    }
    return m_found;
}

bool IncrementalSearchBox::locate(TDataSet &dataSet, const QString &typed) const
{
    const TField &field = dataSet.FieldByName(m_searchField);
    if (field.Kind() == TFieldKind::Integer) {
        // The number itself wherever it lies in the current order, before any number
        // that merely begins with the digits.
        bool isNumber = false;
        // Text such as "12a" is no number and gets only the partial search; "12" finds a row
        // holding 12 before one holding 120.
        const qlonglong number = typed.toLongLong(&isNumber);
        if (isNumber && dataSet.Locate(m_searchField, number))
            return true;
        return dataSet.Locate(m_searchField, typed, loPartialKey);
    }
    // A name with a sort key is found by its folded beginning, in the order it lists by.
    if (const TField *key = dataSet.FindField(SortKeyColumnName(m_searchField)))
        return dataSet.Locate(key->FieldName(), SortKey(typed), loPartialKey);
    return dataSet.Locate(m_searchField, typed, loCaseInsensitive | loPartialKey);
}

void IncrementalSearchBox::ClearSearch()
{
    clear();
    m_found = false;
}

void IncrementalSearchBox::onTextEdited()
{
    // Emptying the box by hand neither searches nor emits afterSearch.
    if (text().isEmpty())
        return;
    Search();
    emit afterSearch(this);
}

void IncrementalSearchBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !m_onEnter) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    // A blank Enter is swallowed without calling the handler or emitting afterSearch.
    if (text().trimmed().isEmpty())
        return;
    m_found = m_onEnter(text().trimmed());
    selectAll();
    emit afterSearch(this);
}
