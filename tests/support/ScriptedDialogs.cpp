/*
 * Stands in for the program's dialog service for one test. Construction installs it and keeps the
 * service it replaced, and destruction puts that one back. In between, every box and file chooser
 * is recorded in order and answered from the queues the test planned, falling back to the default
 * answer or an empty path.
 */
#include "ScriptedDialogs.h"

#include <QStringList>

ScriptedDialogs::ScriptedDialogs() : m_previous(SetDialogs(this)) { }

ScriptedDialogs::~ScriptedDialogs()
{
    SetDialogs(m_previous);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list << s.text;
    return list;
}

bool ScriptedDialogs::shownEndingWith(const QString &message) const
{
    for (const Shown &s : m_shown)
        if (s.text == message || s.text.endsWith(QLatin1Char('\n') + message))
            return true;
    return false;
}

DialogService::Answer ScriptedDialogs::message(Kind kind, const QString &title, const QString &text, Buttons)
{
    m_shown.append({kind, title, text});
    // Planned answers are used first in, first out. Once the queue is empty, every box gets
    // m_default, which is Ok unless set, and the buttons offered are not checked.
    return m_answers.isEmpty() ? m_default : m_answers.dequeue();
}

QString ScriptedDialogs::nextPath(const QString &title)
{
    // File choosers are recorded as Information boxes with empty text, so texts() holds an empty
    // string for each of them.
    m_shown.append({Kind::Information, title, QString()});
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QString ScriptedDialogs::openFile(const QString &title, const QString &startFolder, const QString &filter)
{
    m_lastStartFolder = startFolder;
    m_lastFilter = filter;
    return nextPath(title);
}

QString ScriptedDialogs::saveFile(const QString &title, const QString &, const QString &)
{
    return nextPath(title);
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &)
{
    return nextPath(title);
}
