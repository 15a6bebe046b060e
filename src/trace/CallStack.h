#pragma once

#include <QString>
#include <QStringList>

// The stack of operation names. Only Push, Pop and Clear change it; every other kind of
// change a string list offers is refused, so the stack always mirrors the call nesting.
class TCallStack
{
public:
    void Push(const QString &name);
    void Pop();
    void Clear();
    const QString &CurrentName() const { return m_current; }
    const QStringList &SavedNames() const { return m_saved; }

    [[noreturn]] void Add(const QString &);
    [[noreturn]] void Delete(int);
    [[noreturn]] void Insert(int, const QString &);
    [[noreturn]] void Move(int, int);
    [[noreturn]] void Exchange(int, int);
    [[noreturn]] void AddStrings(const QStringList &);

private:
    QString m_current;
    QStringList m_saved;
};
