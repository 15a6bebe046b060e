#pragma once

#include "data/DataSource.h"
#include "platform/IncrementalSearch.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

// A type-ahead box under a grid column: as the user types, the dataset moves to the first
// row whose search field starts with the text, letter case ignored, fetching as far as it
// must. A name column whose sort key the dataset selects (data/SortKey.h) is searched
// through the key: accents ignored too, in the order the list is in. A number column
// finds the typed number itself first, whatever the order, and only when there is none
// the first number starting with the digits. Text that no row starts with leaves the row
// where it was. After each search the
// box tells the screen (afterSearch), which empties its other boxes.
class IncrementalSearchBox : public QLineEdit, public IIncrementalSearch
{
    Q_OBJECT
public:
    explicit IncrementalSearchBox(QWidget *parent = nullptr);
    IncrementalSearchBox(TDataSource *source, const QString &searchField, QWidget *parent = nullptr);

    TDataSource *DataSource() const { return m_source; }
    void SetDataSource(TDataSource *source) { m_source = source; }
    const QString &SearchField() const { return m_searchField; }
    void SetSearchField(const QString &fieldName) { m_searchField = fieldName; }

    // Searches for the box's text now; true when a row was found.
    bool Search();
    bool LastSearchFound() const { return m_found; }
    void ClearSearch() override;

    // Enter, as a scanner sends it after the number it read: handled by `onEnter` (given
    // the box's text, true when it found a row), then the text is selected so the next
    // scan replaces it, and the key goes no further (not to the screen's default button).
    // Without a handler Enter is left to the screen.
    using TEnterHandler = std::function<bool(const QString &text)>;
    void SetOnEnter(TEnterHandler onEnter) { m_onEnter = std::move(onEnter); }

signals:
    void afterSearch(IncrementalSearchBox *box);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onTextEdited();
    bool locate(TDataSet &dataSet, const QString &typed) const;

    QPointer<TDataSource> m_source;
    QString m_searchField;
    bool m_found = false;
    TEnterHandler m_onEnter;
};
