#pragma once

#include "data/WriteTransaction.h"

#include <QSqlDatabase>

#include <functional>

// Rows that belong together (a master row, the detail rows and the totals written with
// it) commit together or not at all: a failure anywhere in the work, or the program
// ending before the commit, leaves every one of them as it was. A unit begun inside
// another becomes part of it and commits with the outer one.
class TUnitOfWork
{
public:
    explicit TUnitOfWork(QSqlDatabase db);

    void commit() { m_transaction.commit(); }

private:
    WriteTransaction m_transaction;
};

// Runs work in a unit of work on the connection and commits it when the work returns.
void RunUnitOfWork(QSqlDatabase db, const std::function<void()> &work);

// Runs work once the unit of work open on the connection has committed (at once outside
// one), never when it is rolled back: messages about a write follow its commit.
void AfterCommit(QSqlDatabase db, std::function<void()> work);
