#pragma once

#include "data/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

// Records every box the program shows and answers from a plan, so no test blocks on a
// modal box. Installed for its lifetime; unplanned questions get the default answer.
class ScriptedDialogs : public DialogService
{
public:
    struct Shown
    {
        Kind kind;
        QString title;
        QString text;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void planAnswer(Answer answer) { m_answers.enqueue(answer); }
    void planPath(const QString &path) { m_paths.enqueue(path); }
    void setDefaultAnswer(Answer answer) { m_default = answer; }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    // A box whose text is the message, or ends with it on its own line (with the trace
    // window shown, an error box starts with the operation's trace name).
    bool shownEndingWith(const QString &message) const;
    void clear() { m_shown.clear(); }
    // What the last open-file dialog was given.
    const QString &lastStartFolder() const { return m_lastStartFolder; }
    const QString &lastFilter() const { return m_lastFilter; }

    Answer message(Kind kind, const QString &title, const QString &text, Buttons buttons) override;
    QString openFile(const QString &title, const QString &startFolder, const QString &filter) override;
    QString saveFile(const QString &title, const QString &startFile, const QString &filter) override;
    QString chooseFolder(const QString &title, const QString &startFolder) override;

private:
    QString nextPath(const QString &title);

    QList<Shown> m_shown;
    QQueue<Answer> m_answers;
    QQueue<QString> m_paths;
    Answer m_default = Answer::Ok;
    QString m_lastStartFolder;
    QString m_lastFilter;
    DialogService *m_previous;
};
