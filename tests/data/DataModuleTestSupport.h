#pragma once

// A fresh home, database, trace and data module per test, and small stand-ins for the
// screen controls the data module talks to (the real widgets live above the data layer).

#include "ShopFixture.h"
#include "TestDatabase.h"

#include "DataSetTestSupport.h"
#include "data/DataModule.h"
#include "trace/DebugModule.h"
#include "trace/ProgramValues.h"

#include <memory>

namespace data_module_test {

using ModuleFixture = ShopFixture;

class TestNavigator : public INavigator
{
public:
    explicit TestNavigator(TDataSource *source) : m_source(source) { }
    TDataSource *NavigatorDataSource() const override { return m_source; }
    TButtonSet VisibleButtons() const override { return m_buttons; }
    void SetVisibleButtons(TButtonSet buttons) override
    {
        m_buttons = buttons;
        ++m_changes;
    }
    bool NavigatorVisible() const override { return true; }
    int changes() const { return m_changes; }

private:
    TDataSource *m_source;
    TButtonSet m_buttons = nbFirst | nbPrior | nbNext | nbLast;
    int m_changes = 0;
};

class TestStatus : public IStatusCaption
{
public:
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString &caption) override { m_caption = caption; }

private:
    QString m_caption;
};

class TestGrid : public IGridFocus
{
public:
    void AlterGridFocus(int column) override { focusedColumns << column; }
    QList<int> focusedColumns;
};

// Opens a module dataset on a statement under a screen code.
inline void openUnder(int screenCode, TSqlDataSet &query, const QString &sql)
{
    CurrentScreenCode = screenCode;
    DataModule_PLD->wwQueryOpen(query, sql);
}

} // namespace data_module_test
