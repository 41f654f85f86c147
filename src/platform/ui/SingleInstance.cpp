/*
 * Lets a start either hand over to a running instance or become the one that answers, over a named
 * local socket. ClaimInstance first connects as a client, sends kAsk and waits for a line back;
 * only if no connection comes about does it listen on that name itself. Later starts are then
 * served from this process's event loop, so onActivate runs only while that loop does.
 */
#include "SingleInstance.h"

#include "Guard_p.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace kvr::ui {

namespace {

const QByteArray kAsk = "ACTIVATE\n";
const QByteArray kAnswer = "OK\n";

QString UserName() {
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    if (u.isEmpty()) u = QStringLiteral("user");
    return u;
}

}  // namespace

QString InstanceName(const QString& program, const QString& homeDir) {
    const QString home = QDir::cleanPath(QDir(homeDir).absolutePath());
    // Twelve hex digits of the hash keep the name short however long the path is. The path is
    // cleaned first, so /a/b/ and /a/./b give one name.
    const QByteArray hash =
        QCryptographicHash::hash(home.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("kvr-%1-%2-%3").arg(UserName(), program, QString::fromLatin1(hash));
}

InstanceClaim ClaimInstance(const QString& name, std::function<void()> onActivate,
                            int answerTimeoutMs) {
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            probe.write(kAsk);
            probe.flush();
            probe.waitForBytesWritten(answerTimeoutMs);
            QByteArray got;
            // The timeout counts anew for each wait, not for the whole answer.
            while (!got.contains('\n') && probe.waitForReadyRead(answerTimeoutMs))
                got += probe.readAll();
            probe.disconnectFromServer();
            // An empty answer, after a timeout, comes out as Silent.
            return got.startsWith(kAnswer.trimmed()) ? InstanceClaim::Activated
                                                     : InstanceClaim::Silent;
        }
        // Nobody listens (no endpoint, or one left by a crashed instance): this start goes on.
    }
    // A further call deletes the earlier server, so one process listens on one name at a time.
    static QLocalServer* server = nullptr;
    delete server;
    server = new QLocalServer();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        QLocalServer::removeServer(name);
        if (!server->listen(name)) return InstanceClaim::First;  // run without the guard
    }
    QObject::connect(server, &QLocalServer::newConnection, [onActivate] {
        while (QLocalSocket* s = server->nextPendingConnection()) {
            QPointer<QLocalSocket> sock(s);
            QObject::connect(s, &QLocalSocket::readyRead, [sock, onActivate] {
                if (!sock || !sock->readAll().contains('\n')) return;
                sock->write(kAnswer);
                sock->flush();
                if (onActivate) detail::Guarded(onActivate);
            });
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return InstanceClaim::First;
}

}  // namespace kvr::ui
