#pragma once
// Connection to the application server (docs/wire-protocol.md). Blocking: it
// is used by one thread at a time, and every thread other than the UI thread
// works on a clone of its own.

#include "tabledata.h"
#include "wire.h"

#include <QJsonArray>
#include <QMap>
#include <QString>
#include <memory>

class QTcpSocket;

class DSConnection
{
public:
    DSConnection();
    ~DSConnection();
    DSConnection(const DSConnection &) = delete;
    DSConnection &operator=(const DSConnection &) = delete;

    QString ConnectionName = QStringLiteral("DataSnapCONNECTION");
    // DriverName, HostName, Port, ...; SessionToken (presented in the hello),
    // Encryption ("tls" or "none") and CACertificate (a PEM file trusted
    // besides the system's certificates) are ours: docs/wire-protocol.md.
    QMap<QString, QString> Params;

    int connectTimeoutMs = 5000;
    int readTimeoutMs = 60000;

    // Opens the TCP connection and does the handshake; throws ConnectionError
    // with a text that names host and port. Opening an open connection is a no-op.
    void Open();
    void Close();
    bool Connected() const;

    // A new, closed connection with the same parameters, owned by the caller.
    std::unique_ptr<DSConnection> CloneConnection() const;

    // Whether the server took the session token of the hello (after Open).
    bool sessionAccepted() const { return m_sessionAccepted; }

    struct Reply {
        QJsonArray result;             // out parameters, then the result
        std::vector<TableData> tables; // tables, read apart: {"$table": i} in result
        QJsonObject extra;             // members beside "id" and "result" ("order")
    };
    // One request/reply exchange on the open connection; `extra` adds members
    // to the request (the order "key"). Throws RemoteError with the server's
    // text, ConversionError for a reply it cannot read or a request over the
    // server's limits, or ConnectionError when the connection fails (it is
    // closed then).
    Reply call(const QString &commandText, const QJsonArray &params, const QJsonObject &extra = QJsonObject());

private:
    QByteArray readFrame(int timeoutMs);
    void writeFrame(const QJsonObject &o);
    void writeBytes(const QByteArray &bytes);
    [[noreturn]] void fail(const QString &what);
    QString endpoint() const;

    std::unique_ptr<QTcpSocket> m_socket;
    wire::FrameReader m_reader;
    int m_nextId = 1;
    bool m_sessionAccepted = false;
};
