/*
 * Serves one accepted connection on its own thread. run wraps the descriptor in a plain or TLS
 * socket, completes the TLS handshake within handshakeTimeoutMs, hands the socket to serve, and
 * then closes the named database connection and decrements the shared open count. serve feeds
 * blocking reads into a wire::FrameReader: first a hello that must arrive in time, then the
 * database is opened, a session is bound from the hello's token, and requests are answered one at
 * a time. Each reply, with the tables gathered in ctx.tables, is fully written before the next
 * frame is read, so replies leave in request order.
 */
#include "clientsession.h"

#include "database.h"
#include "dispatcher.h"
#include "log.h"
#include "options.h"
#include "sessions.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSslSocket>
#include <wire.h>

#include <cstdio>
#include <memory>

namespace {

// Gives each connection its own database connection name: fetchAndAddRelaxed returns the old
// value, so names run "oturum-0", "oturum-1" and so on, and no two live threads share a name.
QAtomicInt g_sessionCounter;

// What the socket may hold unread: a little more than one request frame.
constexpr qint64 kReadBuffer = 64 * 1024;
// An order key: printable ASCII, at most this long.
constexpr int kMaxKey = 64;

// Has no id because it ends the connection rather than answering one request.
QJsonObject brokenFrame(const QString &why)
{
    return QJsonObject{{"error", why}};
}

// Refuses empty keys, keys over kMaxKey characters and any character outside 0x21..0x7e, so "a b"
// fails at the space and any non-ASCII letter fails too.
bool validKey(const QString &key)
{
    if (key.isEmpty() || key.size() > kMaxKey)
        return false;
    for (const QChar c : key)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

// The references are kept and used by run on this thread, so the objects behind them must outlive
// the thread.
ClientSession::ClientSession(qintptr socketDescriptor, const QString &dbPath, Pictures &pictures, ItemCache &items,
                             const ServerLimits &limits, LoginThrottle &throttle, QAtomicInt &openCount)
    : m_socketDescriptor(socketDescriptor), m_dbPath(dbPath), m_pictures(pictures), m_items(items), m_limits(limits),
      m_throttle(throttle), m_openCount(openCount)
{
    // Handlers recurse little; the default 8 MiB of address space per thread is not needed.
    setStackSize(1024 * 1024);
}

void ClientSession::run()
{
    // The socket is created here, on the session's own thread, and destroyed before the count
    // drops at the end of run.
    std::unique_ptr<QTcpSocket> socket;
    if (m_limits.tls) {
        auto *ssl = new QSslSocket;
        ssl->setSslConfiguration(m_limits.tlsConfig);
        socket.reset(ssl);
    } else {
        socket = std::make_unique<QTcpSocket>();
    }
    // If the descriptor cannot be taken, nothing is served, but the open count is still
    // decremented below.
    if (socket->setSocketDescriptor(m_socketDescriptor)) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(kReadBuffer);
        m_peer = socket->peerAddress().toString();
        const QString name = QStringLiteral("oturum-%1").arg(g_sessionCounter.fetchAndAddRelaxed(1));
        bool encrypted = true;
        // qobject_cast yields a pointer only in TLS mode; a plain socket counts as ready at once.
        if (auto *ssl = qobject_cast<QSslSocket *>(socket.get())) {
            ssl->startServerEncryption();
            encrypted = ssl->waitForEncrypted(m_limits.handshakeTimeoutMs);
            if (!encrypted)
                close(*socket, QStringLiteral("TLS el sıkışması olmadı: %1").arg(ssl->errorString()), false);
        }
        if (encrypted)
            serve(*socket, name);
        // Runs on every path once the descriptor is taken, including a failed handshake or a
        // missing hello where no database was opened.
        db::close(name);
        socket->disconnectFromHost();
        // The wait for the peer to go is bounded to one second, so a stuck peer cannot hold the
        // thread.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
    }
    socket.reset();
    // Decremented exactly once per run, whichever path was taken above.
    m_openCount.fetchAndAddRelaxed(-1);
}

void ClientSession::close(QTcpSocket &socket, const QString &why, bool tellClient)
{
    serverLog(QStringLiteral("bağlantı kapatıldı %1: %2").arg(m_peer, why));
    // Callers pass false for timeouts and failed handshakes, where the peer is silent or the
    // channel is unusable.
    if (tellClient)
        send(socket, brokenFrame(why));
}

void ClientSession::serve(QTcpSocket &socket, const QString &connectionName)
{
    QString error;
    wire::FrameReader reader(wire::kMaxRequestFrame);
    QElapsedTimer sinceAccept;
    // The hello deadline starts here, after any TLS handshake, so the hello gets its own full
    // handshakeTimeoutMs.
    sinceAccept.start();
    // The hello comes first, within the handshake time.
    QJsonObject hello;
    for (;;) {
        const wire::FrameReader::Status st = reader.next(&hello, &error);
        if (st == wire::FrameReader::Ready)
            break;
        if (st == wire::FrameReader::Broken)
            return close(socket, error);
        // Recomputed on every pass, so a trickle of small chunks cannot stretch the wait: with a
        // 5000 ms limit and 4200 ms gone, at most 800 ms more is waited.
        const qint64 left = m_limits.handshakeTimeoutMs - sinceAccept.elapsed();
        if (left <= 0 || !waitForData(socket, int(left)))
            return close(socket, QStringLiteral("açılış mesajı gelmedi"), false);
        reader.feed(socket.read(kReadBuffer));
    }
    if (!wire::isHelloRequest(hello))
        return close(socket, QStringLiteral("Açılış mesajı bekleniyordu (hello, protocol 1)"));

    // The database is opened only for a connection that has said hello.
    QSqlDatabase d = db::open(m_dbPath, connectionName, &error);
    if (!d.isOpen())
        return close(socket, QStringLiteral("Veritabanı açılamadı: %1").arg(error));
    CallContext ctx(d, m_pictures, m_items, m_limits, m_throttle, m_peer);
    const QJsonValue token = hello.value(QLatin1String("session"));
    // A non-string token is ignored, and a token that does not resolve leaves the connection
    // without a session; helloReply tells the client which case applies.
    if (token.isString()) {
        try {
            if (const std::optional<Principal> p = sessions::resolve(d, token.toString(), m_limits.sessionIdleSeconds))
                ctx.access.bind(*p);
        } catch (const CallError &e) {
            return close(socket, e.text());
        }
    }
    if (!send(socket, wire::helloReply(ctx.access.hasSession())))
        return;

    for (;;) {
        QJsonObject frame;
        const wire::FrameReader::Status st = reader.next(&frame, &error);
        if (st == wire::FrameReader::NeedMore) {
            // A timeout on a socket that is still connected is logged; if the peer has already
            // gone, the thread leaves quietly.
            if (!waitForData(socket, m_limits.idleTimeoutMs)) {
                if (socket.state() == QAbstractSocket::ConnectedState)
                    close(socket, QStringLiteral("boşta bekleme süresi doldu"), false);
                return;
            }
            reader.feed(socket.read(kReadBuffer));
            continue;
        }
        if (st == wire::FrameReader::Broken)
            return close(socket, error);
        const QJsonValue id = frame.value(QLatin1String("id"));
        const QJsonValue call = frame.value(QLatin1String("call"));
        // Without a numeric id a reply cannot be matched to its request, so the connection is
        // dropped rather than answered.
        if (!id.isDouble() || !call.isString())
            return close(socket, QStringLiteral("Bozuk istek: sayısal id ve metin call gerekli"));
        QElapsedTimer timer;
        timer.start();
        // Clearing first keeps tables left over from the previous request out of this reply.
        ctx.tables.clear();
        const QJsonValue key = frame.value(QLatin1String("key"));
        QJsonObject reply;
        // A missing key is accepted. A key that is present but not a string reads as empty and
        // fails validKey; this gets an error reply while the connection stays open.
        if (!key.isUndefined() && !validKey(key.toString())) {
            reply = QJsonObject{{"id", id}, {"error", QStringLiteral("Geçersiz istek anahtarı")}};
        } else {
            ctx.requestKey = key.toString();
            try {
                reply = answerCall(ctx, id, call.toString(), frame.value(QLatin1String("params")));
            } catch (const LimitExceeded &e) {
                // Only LimitExceeded ends the connection here; every other outcome is whatever
                // reply answerCall returns.
                return close(socket, e.why());
            }
        }
        QByteArray bytes = wire::encodeReplyFrame(reply, ctx.tables);
        // Four bytes of the encoded frame are not counted against wire::kMaxFrame. An oversized
        // reply is replaced by a short error carrying the same id, and its tables are dropped.
        if (bytes.size() - 4 > qsizetype(wire::kMaxFrame))
            bytes = wire::encodeFrame(QJsonObject{{"id", id}, {"error", QStringLiteral("Sonuç çok büyük")}});
        if (m_limits.verbose)
            std::fprintf(stderr, "%s %.1f ms, %lld bytes%s\n", qPrintable(call.toString()), timer.nsecsElapsed() / 1e6,
                         qlonglong(bytes.size()), reply.contains(QLatin1String("error")) ? " (hata)" : "");
        // The tables are already encoded in bytes, so they are freed before the blocking write.
        ctx.tables.clear();
        const bool sent = send(socket, bytes);
        // Runs whether or not the write succeeded.
        ctx.endLargeReplyTurn();
        if (!sent)
            return;
    }
}

bool ClientSession::waitForData(QTcpSocket &socket, int idleLimitMs)
{
    QElapsedTimer idle;
    idle.start();
    // Waits in slices of at most one second, so a dropped connection or a passed deadline is
    // noticed between slices. With a 2500 ms limit and 2100 ms gone, the last slice is 400 ms.
    while (socket.bytesAvailable() == 0) {
        if (socket.state() != QAbstractSocket::ConnectedState || idle.elapsed() > idleLimitMs)
            return false;
        const int slice = int(qBound(qint64(1), qint64(idleLimitMs) - idle.elapsed(), qint64(1000)));
        // A plain timeout of one slice keeps the loop going; any other socket error ends the wait.
        if (!socket.waitForReadyRead(slice) && socket.error() != QAbstractSocket::SocketTimeoutError)
            return false;
    }
    return true;
}

bool ClientSession::send(QTcpSocket &socket, const QJsonObject &frame)
{
    return send(socket, wire::encodeFrame(frame));
}

bool ClientSession::send(QTcpSocket &socket, const QByteArray &bytes)
{
    // Returns false without writing if the peer has already gone.
    if (socket.state() != QAbstractSocket::ConnectedState)
        return false;
    if (socket.write(bytes) < 0)
        return false;
    // A peer that keeps draining keeps the loop alive; 30 seconds with nothing written gives
    // false.
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(30000))
            return false;
    return true;
}
