/*
 * Each unit holds a WriteTransaction under one fixed savepoint name, and RunUnitOfWork reaches
 * commit only when work returns, so an exception from work skips the commit.
 */
#include "data/UnitOfWork.h"

namespace {

const QString UnitSavepoint = QStringLiteral("PLD_UNIT_OF_WORK");

} // namespace

TUnitOfWork::TUnitOfWork(QSqlDatabase db) : m_transaction(std::move(db), UnitSavepoint) { }

void AfterCommit(QSqlDatabase db, std::function<void()> work)
{
    WriteTransaction::afterCommit(db.connectionName(), std::move(work));
}

void RunUnitOfWork(QSqlDatabase db, const std::function<void()> &work)
{
    TUnitOfWork unit(std::move(db));
    work();
    unit.commit();
}
