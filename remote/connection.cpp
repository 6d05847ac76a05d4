/*
 * Implements the blocking client side of the request/reply exchange over a plain TCP or a TLS
 * socket. Open connects within connectTimeoutMs, sends the hello with the session token and reads
 * the hello reply. After that, each call writes one frame and blocks in readFrame until a whole
 * reply frame arrives. The reply is parsed with parseFrameJson, so its tables come back apart from
 * the JSON tree. The socket, the frame reader holding partial input and the request id counter are
 * shared by these steps. fail closes the socket before it throws, so after any failure Open must
 * run again before the next call.
 */
#include "connection.h"

#include "errors.h"
#include "jsonreader.h"

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// Checks every string in v, at any depth of arrays and objects, against kMaxRequestText in UTF-16
// code units; numbers, booleans and null always pass.
bool withinTextLimit(const QJsonValue &v)
{
    if (v.isString())
        return v.toString().size() <= wire::kMaxRequestText;
    if (v.isArray()) {
        for (const QJsonValue &item : v.toArray())
            if (!withinTextLimit(item))
                return false;
    } else if (v.isObject()) {
        for (const QJsonValue &item : v.toObject())
            if (!withinTextLimit(item))
                return false;
    }
    return true;
}

} // namespace

DSConnection::DSConnection()
{
    // Encryption is not among the defaults, so Open uses a plain TCP socket until it is set to
    // tls.
    Params = {
        {"DriverName", "DataSnap"},
        {"CommunicationProtocol", "tcp/ip"},
        {"HostName", "127.0.0.1"},
        {"Port", "9090"},
        {"DatasnapContext", "datasnap/"},
        {"Filters", "{}"},
        {"DSProxyPort", "8090"},
    };
}

DSConnection::~DSConnection()
{
    // Close aborts the socket, which drops any bytes still waiting to be sent.
    Close();
}

QString DSConnection::endpoint() const
{
    return Params.value("HostName") + QLatin1Char(':') + Params.value("Port");
}

void DSConnection::fail(const QString &what)
{
    Close();
    throw ConnectionError(QStringLiteral("Sunucuya bağlanılamadı (%1): %2").arg(endpoint(), what));
}

void DSConnection::Open()
{
    // An open connection is kept as it is, and the hello is not repeated.
    if (Connected())
        return;
    // Drops a socket that exists but is no longer connected, e.g. one the peer closed.
    Close();
    bool portOk = false;
    // toUShort fails for non-numeric text or anything outside 0–65535; this throws directly
    // because there is no socket to close yet.
    const quint16 port = Params.value("Port").toUShort(&portOk);
    if (!portOk)
        throw ConnectionError(QStringLiteral("Geçersiz port: %1").arg(Params.value("Port")));
    const bool tls = Params.value("Encryption").compare(QLatin1String("tls"), Qt::CaseInsensitive) == 0;
    // A fresh reader discards bytes left from an earlier connection, which would otherwise be read
    // ahead of the new hello reply.
    m_reader = wire::FrameReader();
    m_sessionAccepted = false;
    QElapsedTimer clock;
    clock.start();
    if (tls) {
        auto *ssl = new QSslSocket;
        // m_socket owns the QSslSocket from here on, so fail can abort and free it on any later
        // error.
        m_socket.reset(ssl);
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setProtocol(QSsl::TlsV1_2OrLater);
        // Trust comes from the system CAs plus CACertificate when it is given, and a peer that
        // fails verification makes the handshake fail.
        c.setPeerVerifyMode(QSslSocket::VerifyPeer);
        const QString ca = Params.value("CACertificate");
        if (!ca.isEmpty()) {
            const QList<QSslCertificate> extra = QSslCertificate::fromPath(ca, QSsl::Pem);
            // A path that yields no PEM certificate is an error rather than a silent fallback to
            // the system CAs alone.
            if (extra.isEmpty())
                fail(QStringLiteral("sertifika dosyası okunamadı: %1").arg(ca));
            c.addCaCertificates(extra);
        }
        ssl->setSslConfiguration(c);
        ssl->connectToHostEncrypted(Params.value("HostName"), port);
        if (!ssl->waitForEncrypted(connectTimeoutMs)) {
            const QList<QSslError> errors = ssl->sslHandshakeErrors();
            // The first handshake error is the most specific text; without one, a timeout is
            // reported as such, and otherwise the socket's own error text is used.
            fail(!errors.isEmpty() ? errors.first().errorString()
                 : ssl->error() == QAbstractSocket::SocketTimeoutError ? QStringLiteral("zaman aşımı")
                                                                         : ssl->errorString());
        }
    } else {
        m_socket = std::make_unique<QTcpSocket>();
        m_socket->connectToHost(Params.value("HostName"), port);
        if (!m_socket->waitForConnected(connectTimeoutMs))
            fail(m_socket->error() == QAbstractSocket::SocketTimeoutError
                     ? QStringLiteral("zaman aşımı") : m_socket->errorString());
    }
    // LowDelayOption turns off Nagle's algorithm, so small request frames are sent at once instead
    // of being held back to merge.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    writeFrame(wire::helloRequest(Params.value("SessionToken")));
    ParsedFrame hello;
    QString error;
    // The hello reply gets only what the connect left of connectTimeoutMs, and at least 1 ms: with
    // 5000 and 4200 already spent, it gets 800.
    if (!parseFrameJson(readFrame(int(qMax<qint64>(1, connectTimeoutMs - clock.elapsed()))), &hello, &error))
        fail(error);
    const QJsonObject reply = hello.value.toObject();
    if (!wire::isHelloReply(reply))
        fail(reply.value("error").toString(QStringLiteral("sunucu el sıkışmayı kabul etmedi")));
    // A valid hello reply may still decline the session; that is only recorded here, not treated
    // as an error.
    m_sessionAccepted = reply.value("session").toBool();
}

void DSConnection::Close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
}

bool DSConnection::Connected() const
{
    // A socket that exists but has dropped counts as not connected, so the next Open reconnects.
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

// Copies the settings only: the clone has no socket, a fresh reader and ids starting at 1.
std::unique_ptr<DSConnection> DSConnection::CloneConnection() const
{
    auto c = std::make_unique<DSConnection>();
    c->ConnectionName = ConnectionName;
    c->Params = Params;
    c->connectTimeoutMs = connectTimeoutMs;
    c->readTimeoutMs = readTimeoutMs;
    return c;
}

void DSConnection::writeFrame(const QJsonObject &o)
{
    writeBytes(wire::encodeFrame(o));
}

// Blocks until Qt's write buffer is empty; a short write, or any single wait longer than
// readTimeoutMs, ends in fail.
void DSConnection::writeBytes(const QByteArray &bytes)
{
    if (m_socket->write(bytes) != bytes.size())
        fail(m_socket->errorString());
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(readTimeoutMs))
            fail(m_socket->errorString());
    }
}

QByteArray DSConnection::readFrame(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QByteArray frame;
        QString error;
        // Bytes already buffered are tried first, so a frame that arrived together with an earlier
        // one is returned without waiting.
        switch (m_reader.nextRaw(&frame, &error)) {
        case wire::FrameReader::Ready: return frame;
        // fail never returns, so this case cannot fall through into NeedMore.
        case wire::FrameReader::Broken: fail(error);
        case wire::FrameReader::NeedMore: break;
        }
        if (m_socket->bytesAvailable() > 0) {
            m_reader.feed(m_socket->readAll());
            continue;
        }
        // The timeout covers the whole frame, not each read: every wait gets only the time that is
        // left.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            fail(QStringLiteral("yanıt zaman aşımına uğradı"));
        // A false return is either a closed peer or an expired wait; any other wake-up loops back
        // and tries the reader again.
        if (!m_socket->waitForReadyRead(int(left))) {
            if (m_socket->state() != QAbstractSocket::ConnectedState)
                fail(QStringLiteral("bağlantı sunucu tarafından kapatıldı"));
            if (clock.elapsed() >= timeoutMs)
                fail(QStringLiteral("yanıt zaman aşımına uğradı"));
        }
    }
}

DSConnection::Reply DSConnection::call(const QString &commandText, const QJsonArray &params, const QJsonObject &extra)
{
    if (!Connected())
        throw ConnectionError(QStringLiteral("Bağlantı açık değil (%1)").arg(endpoint()));
    // Ids rise per connection and are compared with the reply's id below, which catches a stream
    // that is out of step.
    const int id = m_nextId++;
    // extra goes in first, so id, call and params always replace members of the same name.
    QJsonObject request = extra;
    request.insert(QLatin1String("id"), id);
    request.insert(QLatin1String("call"), commandText);
    request.insert(QLatin1String("params"), params);
    // The server closes a connection whose request breaks its limits; say so here instead.
    const QByteArray bytes = wire::encodeFrame(request);
    // The 4-byte length header does not count against kMaxRequestFrame; an oversized request
    // throws ConversionError and leaves the connection open, since nothing was sent.
    if (bytes.size() - 4 > qsizetype(wire::kMaxRequestFrame) || !withinTextLimit(params))
        throw ConversionError(QStringLiteral("%1: istek çok büyük").arg(commandText));
    writeBytes(bytes);
    const QByteArray text = readFrame(readTimeoutMs);
    ParsedFrame parsed;
    QString error;
    if (!parseFrameJson(text, &parsed, &error)) {
        Close(); // the stream can no longer be trusted
        throw ConversionError(QStringLiteral("%1: %2").arg(commandText, error));
    }
    const QJsonObject reply = parsed.value.toObject();
    // An error reply is checked before id and result and keeps the connection open, because its
    // frame was read whole.
    if (reply.contains("error"))
        throw RemoteError(reply.value("error").toString());
    // A wrong id, or a result that is not an array, closes the connection through fail.
    if (reply.value("id").toInt(-1) != id || !reply.value("result").isArray())
        fail(QStringLiteral("beklenmeyen yanıt"));
    // Every member except id and result goes to Reply::extra, e.g. order; no error member is left
    // here, since that case threw above.
    QJsonObject others = reply;
    others.remove(QLatin1String("id"));
    others.remove(QLatin1String("result"));
    return Reply{reply.value("result").toArray(), std::move(parsed.tables), others};
}
