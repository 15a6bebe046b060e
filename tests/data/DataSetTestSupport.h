#pragma once

// Small helpers shared by the dataset tests: seeding rows with plain SQL, reading the
// database behind the datasets' backs, and recording the events a dataset raises.

#include "TestSql.h"
#include "data/Connection.h"
#include "data/DataSource.h"
#include "data/SqlDataSet.h"
#include "trace/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace dataset_test {

// Plain SQL behind the datasets' backs, with the one failure policy of TestSql.h.
inline bool run(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase())
{
    return test_sql::Exec(sql, values, db);
}

inline QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase())
{
    return test_sql::Scalar(sql, values, db);
}

inline int count(const QString &sql, const QVariantList &values = {}, QSqlDatabase db = PldDatabase())
{
    return test_sql::Count(sql, values, db);
}

// Customers 1..n named "Last<n>" / "First" in one statement (fast on both dialects).
inline bool seedCustomers(int n)
{
    return run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                              "WITH RECURSIVE N(K) AS (SELECT 1 UNION ALL SELECT K + 1 FROM N WHERE K < %1) "
                              "SELECT K, 'Last' || K, 'First' FROM N")
                   .arg(n));
}

inline bool addCustomer(int key, const QString &last, const QString &first = QStringLiteral("First"))
{
    return run(QStringLiteral("INSERT INTO CUSTOMER (CUSTOMER_KEY, CUSTOMER_LAST_NAME_KEY, CUSTOMER_FIRST_NAME_KEY) "
                              "VALUES (?, ?, ?)"),
        {key, last, first});
}

inline bool addProject(int customer, int project)
{
    return run(QStringLiteral("INSERT INTO PROJECT (CUSTOMER_KEY, PROJECT_KEY, SPECIES_KEY, POSE_KEY, ACTION_KEY) "
                              "VALUES (?, ?, 'Deer', 'Head', 'Alert')"),
        {customer, project});
}

inline std::unique_ptr<TSqlDataSet> makeQuery(const QString &name, const QString &sql, bool live)
{
    auto query = std::make_unique<TSqlDataSet>(name);
    query->SetSQL(sql);
    query->SetRequestLive(live);
    return query;
}

inline std::unique_ptr<TSqlDataSet> customers(bool live = true, const QString &order = QStringLiteral("CUSTOMER_KEY"))
{
    return makeQuery(
        QStringLiteral("wwQuery_CUSTOMER"), QStringLiteral("SELECT * FROM CUSTOMER ORDER BY ") + order, live);
}

// The message of what a call throws; empty when it throws nothing.
template <typename Call> QString thrownMessage(Call &&call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return exceptionMessage(e);
    }
    return QString();
}

// Records every event of a dataset, and the state changes its data source reports, by
// name, in order.
class EventLog
{
public:
    explicit EventLog(TDataSet &dataSet) : m_source(&dataSet)
    {
        const auto record
            = [this](const char *name) { return [this, name](TDataSet &) { m_events << QString::fromLatin1(name); }; };
        dataSet.Events().BeforeOpen = record("BeforeOpen");
        dataSet.Events().AfterOpen = record("AfterOpen");
        dataSet.Events().BeforeClose = record("BeforeClose");
        dataSet.Events().AfterClose = record("AfterClose");
        dataSet.Events().BeforeInsert = record("BeforeInsert");
        dataSet.Events().AfterInsert = record("AfterInsert");
        dataSet.Events().BeforeEdit = record("BeforeEdit");
        dataSet.Events().AfterEdit = record("AfterEdit");
        dataSet.Events().BeforePost = record("BeforePost");
        dataSet.Events().AfterPost = record("AfterPost");
        dataSet.Events().BeforeCancel = record("BeforeCancel");
        dataSet.Events().AfterCancel = record("AfterCancel");
        dataSet.Events().BeforeDelete = record("BeforeDelete");
        dataSet.Events().AfterDelete = record("AfterDelete");
        dataSet.Events().AfterScroll = record("AfterScroll");
        dataSet.Events().OnNewRecord = record("OnNewRecord");
        m_source.Events().OnStateChange = [this](TDataSource &source) {
            m_events << QStringLiteral("StateChange:") + DataSetStateName(source.State());
        };
    }

    QStringList take() { return std::exchange(m_events, {}); }
    void note(const QString &event) { m_events << event; }
    TDataSource &source() { return m_source; }

private:
    TDataSource m_source;
    QStringList m_events;
};

} // namespace dataset_test
