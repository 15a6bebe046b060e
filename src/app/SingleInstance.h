#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QWidget;

// One running copy per program home. The first copy listens on a local socket named
// after its home; a later copy asks it to come forward and then ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when another copy answered and was asked to come forward.
    bool forwardToRunningCopy();
    // Starts listening; the window is raised (restored if minimised) when asked.
    // False when another copy owns the name after all.
    bool listen();
    void setWindow(QWidget *window) { m_window = window; }

    static QString socketName(const QString &home);

private:
    void raiseWindow();

    QString m_name;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
};
