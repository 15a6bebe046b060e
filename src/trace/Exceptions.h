#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every exception the program raises itself; the message is what the user sees.
class EPelidor : public std::exception
{
public:
    explicit EPelidor(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Raised by the trace stack on any change other than push and pop.
class EHiddenProc : public EPelidor
{
public:
    EHiddenProc() : EPelidor(QStringLiteral("Error - use only push & pop to access stack")) {}
};

// The text of any exception, ours or the standard library's.
inline QString exceptionMessage(const std::exception &e)
{
    if (auto *own = dynamic_cast<const EPelidor *>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}
