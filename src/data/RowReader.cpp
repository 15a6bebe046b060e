#include "data/RowReader.h"

#include "data/DatabaseError.h"
#include "data/SqliteHandle.h"

#include <QSqlError>

#include <sqlite3.h>

TRowReader::TRowReader(QSqlDatabase db, const QString &sql) : m_db(db), m_sql(sql)
{
    if (sqlite3 *handle = SqliteHandle(db)) {
        const QByteArray text = sql.toUtf8();
        const int status = sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr);
        if (status != SQLITE_OK)
            fail(status);
        m_types.resize(size_t(sqlite3_column_count(m_statement)));
        return;
    }
    m_query = std::make_unique<QSqlQuery>(db);
    m_query->setForwardOnly(true);
    if (!m_query->prepare(sql) || !m_query->exec())
        throw EDatabaseError::fromSqlError(m_query->lastError(), db.driverName(), sql);
}

TRowReader::~TRowReader()
{
    sqlite3_finalize(m_statement);
}

bool TRowReader::Next()
{
    if (m_query) {
        // record() is not asked here: on PostgreSQL it may run a statement of its own,
        // which would drop the rows still to come.
        if (m_query->next())
            return true;
        if (m_query->lastError().isValid())
            throw EDatabaseError::fromSqlError(m_query->lastError(), m_db.driverName(), m_sql);
        return false;
    }
    const int status = sqlite3_step(m_statement);
    if (status == SQLITE_DONE)
        return false;
    if (status != SQLITE_ROW)
        fail(status);
    for (size_t column = 0; column < m_types.size(); ++column)
        m_types[column] = sqlite3_column_type(m_statement, int(column));
    return true;
}

bool TRowReader::IsNull(int column) const
{
    return m_query ? m_query->isNull(column) : m_types.at(size_t(column)) == SQLITE_NULL;
}

QByteArrayView TRowReader::Utf8(int column)
{
    if (m_query) {
        if (size_t(column) >= m_texts.size())
            m_texts.resize(size_t(column) + 1);
        QByteArray &text = m_texts[size_t(column)];
        const QVariant value = m_query->value(column);
        text = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        return text;
    }
    if (m_types.at(size_t(column)) == SQLITE_NULL)
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

// As the SQLite driver of the SQL module reads them: whole numbers as 64 bits, reals as
// doubles, blobs as bytes, the rest as text.
QVariant TRowReader::Value(int column) const
{
    if (m_query)
        return m_query->value(column);
    switch (m_types.at(size_t(column))) {
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
}

// Worded as the SQL module words its own SQLite failures, so that the error is told and
// traced the same way whichever path read the rows.
void TRowReader::fail(int status) const
{
    sqlite3 *handle = SqliteHandle(m_db);
    const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
    const int code = sqlite3_extended_errcode(handle);
    const QSqlError error(QStringLiteral("Unable to fetch row"), text, QSqlError::StatementError,
        QString::number(code != SQLITE_OK ? code : status));
    throw EDatabaseError::fromSqlError(error, m_db.driverName(), m_sql);
}
