/*
 * Runs a loopback TCP server on a thread of its own, so a client under test can block on its
 * calls. Connections are served one at a time, each until it closes or the server stops. A hello
 * request gets the standard hello reply. Every other frame is logged as a Call and answered with
 * the handler's result, after any extra members. The handler, the extra hook and the call log are
 * shared with the test thread under m_lock; the port and the stop flag are atomics.
 */
#pragma once
// A scripted application server for client tests: speaks the wire protocol
// on a loopback port from a thread of its own (the client blocks while it
// waits), records every call and answers through a handler.

#include "connection.h"
#include "tabledata.h"
#include "wire.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <functional>
#include <stdexcept>

class FakeWireServer : public QThread
{
public:
    struct Call {
        QString method; // without "TServerMethods1."
        QJsonArray params;
        QJsonObject request; // the whole request frame (its "key", ...)
    };
    // Returns the reply's result array; throwing std::runtime_error answers an
    // error, throwing Drop closes the connection without a reply (a lost reply).
    using Handler = std::function<QJsonArray(const QString &method, const QJsonArray &params)>;
    // Caught before std::exception, so the connection is aborted with no reply at all.
    struct Drop {};
    // Members a reply carries beside its result ("order").
    using Extra = std::function<QJsonObject(const QString &method)>;

    // Listens on `port` (0: a free one) from the start.
    explicit FakeWireServer(quint16 port = 0) : m_port(port)
    {
        // The constructor waits on m_ready until run() has bound the socket and stored the real
        // port, so port() and pointAt are valid once it returns.
        start();
        m_ready.acquire();
    }
    ~FakeWireServer() override
    {
        // run and serve check m_stop after every idle wait of at most 20 ms, so wait() returns
        // soon after.
        m_stop = true;
        wait();
    }

    void setHandler(Handler h)
    {
        QMutexLocker l(&m_lock);
        m_handler = std::move(h);
    }
    void setExtra(Extra e)
    {
        QMutexLocker l(&m_lock);
        m_extra = std::move(e);
    }
    // A copy taken under the lock; callsOf and methods filter this snapshot and never race the
    // server thread.
    QList<Call> calls() const
    {
        QMutexLocker l(&m_lock);
        return m_calls;
    }
    QList<Call> callsOf(const QString &method) const
    {
        QList<Call> out;
        for (const Call &c : calls())
            if (c.method == method)
                out << c;
        return out;
    }
    QStringList methods() const
    {
        QStringList out;
        for (const Call &c : calls())
            out << c.method;
        return out;
    }
    void clearCalls()
    {
        QMutexLocker l(&m_lock);
        m_calls.clear();
    }
    quint16 port() const { return m_port; }
    // Short timeouts keep a test of a dropped or silent reply from hanging for long.
    void pointAt(DSConnection &c) const
    {
        c.Params[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        c.Params[QStringLiteral("Port")] = QString::number(m_port);
        c.connectTimeoutMs = 2000;
        c.readTimeoutMs = 5000;
    }

    // Values in the wire encoding.
    static QJsonObject table(const QList<FieldDef> &fields, const QList<QVariantList> &rows)
    {
        // Fills a TableData row by row, putting value c of each row into column c, then encodes it
        // the way a reply carries a table.
        TableData t(fields);
        for (const QVariantList &row : rows) {
            const int r = t.appendRow();
            for (int c = 0; c < row.size(); ++c)
                t.setValue(r, c, row[c]);
        }
        return wire::encodeTable(t, false);
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, m_port);
        // Read back after listen because port 0 picks a free port; it is stored before m_ready is
        // released.
        m_port = server.serverPort();
        m_ready.release();
        while (!m_stop) {
            // Short polls let m_stop be seen even when no connection arrives.
            if (!server.waitForNewConnection(20))
                continue;
            // Connections are served one after another, so a second client waits until serve
            // returns.
            while (QTcpSocket *s = server.nextPendingConnection()) {
                serve(s);
                delete s;
            }
        }
    }

private:
    void serve(QTcpSocket *s)
    {
        wire::FrameReader reader;
        while (!m_stop) {
            // Waits only when nothing is buffered. A closed peer ends serve, while a quiet one
            // keeps it polling m_stop.
            if (s->bytesAvailable() == 0 && !s->waitForReadyRead(20)) {
                if (s->state() != QAbstractSocket::ConnectedState)
                    return;
                continue;
            }
            reader.feed(s->readAll());
            QJsonObject frame;
            QString error;
            // One read may hold several frames or part of one. Each whole frame is answered in
            // turn, NeedMore waits for more bytes, and Broken drops the connection.
            for (;;) {
                const auto st = reader.next(&frame, &error);
                if (st == wire::FrameReader::Broken)
                    return;
                if (st == wire::FrameReader::NeedMore)
                    break;
                QJsonObject reply;
                if (wire::isHelloRequest(frame)) {
                    reply = wire::helloReply();
                } else {
                    // "TServerMethods1.OturumAc" becomes "OturumAc": the 16-character prefix is
                    // cut off.
                    const QString method = frame.value("call").toString().mid(int(qstrlen("TServerMethods1.")));
                    const QJsonArray params = frame.value("params").toArray();
                    Handler h;
                    Extra extra;
                    {
                        // The call is logged and the hooks are copied under the lock, then run
                        // outside it. A handler can therefore call calls() or setHandler without
                        // deadlocking on the non-recursive mutex.
                        QMutexLocker l(&m_lock);
                        m_calls << Call{method, params, frame};
                        h = m_handler;
                        extra = m_extra;
                    }
                    // Extra members go in first, so an "id" or "result" among them is overwritten
                    // below.
                    if (extra)
                        reply = extra(method);
                    reply.insert("id", frame.value("id"));
                    try {
                        // With no handler the reply carries an empty result array.
                        reply.insert("result", h ? h(method, params) : QJsonArray());
                    } catch (const Drop &) {
                        s->abort();
                        return;
                    } catch (const std::exception &e) {
                        // The throw comes before the result is inserted, so the reply carries the
                        // id and an error member but no result.
                        reply.insert("error", QString::fromUtf8(e.what()));
                    }
                }
                s->write(wire::encodeFrame(reply));
                // Each reply is written before the next frame is parsed, so replies go out in
                // request order.
                s->waitForBytesWritten(2000);
            }
        }
    }

    mutable QMutex m_lock;
    Handler m_handler;
    Extra m_extra;
    QList<Call> m_calls;
    QSemaphore m_ready;
    std::atomic<bool> m_stop{false};
    std::atomic<quint16> m_port{0};
};

// A port nothing listens on.
inline quint16 closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // closed again when s goes
}
