/*
 * Checks the trace call stack. Push saves the current name and makes the new one current, and Pop
 * brings back the last saved name. The list changes the stack inherits are refused, so only Push
 * and Pop can alter it.
 */
#include "trace/CallStack.h"
#include "trace/Exceptions.h"

#include <QtTest>
#include <functional>

class TestCallStack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pushAndPopFollowTheNesting();
    void popOnEmptyStackLeavesEmptyName();
    void clearEmptiesEverything();
    void otherChangesAreRefused();
};

void TestCallStack::pushAndPopFollowTheNesting()
{
    TCallStack stack;
    stack.Push(QStringLiteral("A"));
    stack.Push(QStringLiteral("B"));
    QCOMPARE(stack.CurrentName(), QStringLiteral("B"));
    // The first push saved the empty name that was current before it, so two pushes leave two
    // saved names.
    QCOMPARE(stack.SavedNames(), QStringList({QString(), QStringLiteral("A")}));
    stack.Pop();
    QCOMPARE(stack.CurrentName(), QStringLiteral("A"));
    stack.Pop();
    QCOMPARE(stack.CurrentName(), QString());
    QVERIFY(stack.SavedNames().isEmpty());
}

void TestCallStack::popOnEmptyStackLeavesEmptyName()
{
    TCallStack stack;
    // Popping an empty stack raises nothing and keeps the empty name.
    stack.Pop();
    QCOMPARE(stack.CurrentName(), QString());
    stack.Push(QStringLiteral("A"));
    stack.Pop();
    stack.Pop();
    QCOMPARE(stack.CurrentName(), QString());
    QVERIFY(stack.SavedNames().isEmpty());
}

void TestCallStack::clearEmptiesEverything()
{
    TCallStack stack;
    stack.Push(QStringLiteral("A"));
    stack.Push(QStringLiteral("B"));
    stack.Clear();
    QCOMPARE(stack.CurrentName(), QString());
    QVERIFY(stack.SavedNames().isEmpty());
}

void TestCallStack::otherChangesAreRefused()
{
    // Each change is tried on a fresh stack holding A and B. It must throw EHiddenProc with the
    // fixed message.
    const QList<std::pair<const char *, std::function<void(TCallStack &)>>> changes = {
        {"Add", [](TCallStack &s) { s.Add(QStringLiteral("X")); }},
        {"Delete", [](TCallStack &s) { s.Delete(0); }},
        {"Insert", [](TCallStack &s) { s.Insert(0, QStringLiteral("X")); }},
        {"Move", [](TCallStack &s) { s.Move(0, 1); }},
        {"Exchange", [](TCallStack &s) { s.Exchange(0, 1); }},
        {"AddStrings", [](TCallStack &s) { s.AddStrings({QStringLiteral("X")}); }},
    };
    for (const auto &[name, change] : changes) {
        TCallStack stack;
        stack.Push(QStringLiteral("A"));
        stack.Push(QStringLiteral("B"));
        try {
            change(stack);
            // Reached only when the change returned without throwing.
            QFAIL(qPrintable(QStringLiteral("%1 was not refused").arg(QLatin1String(name))));
        } catch (const EHiddenProc &e) {
            QCOMPARE(e.message(), QStringLiteral("Error - use only push & pop to access stack"));
        }
        // The refused change must also have left both the current and the saved names untouched.
        QCOMPARE(stack.CurrentName(), QStringLiteral("B"));
        QCOMPARE(stack.SavedNames(), QStringList({QString(), QStringLiteral("A")}));
    }
}

QTEST_GUILESS_MAIN(TestCallStack)
#include "tst_call_stack.moc"
