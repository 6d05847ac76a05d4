#pragma once
// One client connection, served on its own thread with blocking socket I/O
// and its own database connection: (TLS,) hello with the session token, then
// request/reply until the client leaves, idles too long or breaks a rule.

#include <QAtomicInt>
#include <QThread>

class LoginThrottle;
class ItemCache;
class Pictures;
class QJsonObject;
class QTcpSocket;
struct ServerLimits;

class ClientSession : public QThread
{
    Q_OBJECT
public:
    ClientSession(qintptr socketDescriptor, const QString &dbPath, Pictures &pictures, ItemCache &items, const ServerLimits &limits,
                  LoginThrottle &throttle, QAtomicInt &openCount);

protected:
    void run() override;

private:
    void serve(QTcpSocket &socket, const QString &connectionName);
    static bool waitForData(QTcpSocket &socket, int idleLimitMs);
    static bool send(QTcpSocket &socket, const QJsonObject &frame);
    static bool send(QTcpSocket &socket, const QByteArray &bytes);
    void close(QTcpSocket &socket, const QString &why, bool tellClient = true);

    qintptr m_socketDescriptor;
    QString m_dbPath;
    Pictures &m_pictures;
    ItemCache &m_items;
    const ServerLimits &m_limits;
    LoginThrottle &m_throttle;
    QAtomicInt &m_openCount;
    QString m_peer;
};
