/*
 * Keeps one running copy per program home over a local socket whose name is derived from the home
 * path. A starting copy calls forwardToRunningCopy first, and if nothing answers it calls listen,
 * which claims the name and clears a socket file that no server answers behind. Each connection
 * that sends the raise line brings forward the window given to setWindow, gets "ok" back and is
 * then disconnected.
 */
#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace {
const QByteArray RaiseRequest = "raise\n";
}

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent), m_name(socketName(home))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName(const QString &home)
{
    // Every copy started with the same home derives the same name, and the 16 hex digits keep only
    // the first 64 bits of the SHA-1.
    const QByteArray hash = QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("pelidor-") + QString::fromLatin1(hash);
}

bool SingleInstance::forwardToRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(1000);
    // The result of this wait is ignored: a copy that connected counts as running even when no
    // acknowledgement arrives in time.
    socket.waitForReadyRead(1000); // the running copy acknowledges once it has raised
    return true;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(500))
            return false; // another copy started at the same moment and owns the name
        // A copy that crashed leaves its socket file behind.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                // The request is compared without its line feed, so "raise" alone is accepted; any
                // other data only closes the connection.
                if (peer->readAll().startsWith(RaiseRequest.trimmed())) {
                    raiseWindow();
                    peer->write("ok\n");
                    peer->flush();
                }
                peer->disconnectFromServer();
            });
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
    return true;
}

void SingleInstance::raiseWindow()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}
