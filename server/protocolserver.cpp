/*
 * Accepts protocol connections and gives each one its own ClientSession thread. Every session
 * shares the server's database path, pictures, in-memory item store, login throttle and
 * open-connection counter. Connections beyond the limit are closed at once and counted, with a log
 * line at most once a second.
 */
#include "protocolserver.h"

#include "clientsession.h"
#include "log.h"

#include <QTcpSocket>

ProtocolServer::ProtocolServer(const QString &dbPath, Pictures &pictures, const ServerLimits &limits, QObject *parent)
    : QTcpServer(parent), m_dbPath(dbPath), m_pictures(pictures), m_items(limits.itemCacheItems, dbPath, limits.itemCopyInCall), m_limits(limits),
      m_throttle(limits.loginFailuresBeforeLock, limits.loginLockSeconds)
{
    // The kernel's queue of connections not yet accepted stays short too.
    setMaxPendingConnections(64);
}

void ProtocolServer::incomingConnection(qintptr socketDescriptor)
{
    // m_open is raised here before the session starts; the same counter is handed to each session.
    if (m_open.loadRelaxed() >= m_limits.maxConnections) {
        // The socket is adopted only so it can be aborted, which closes the connection at once.
        QTcpSocket s;
        s.setSocketDescriptor(socketDescriptor);
        s.abort();
        // A flood of them is logged once a second, with the count.
        ++m_refusedSinceLog;
        // An invalid timer means nothing was logged yet, so the first refusal is logged
        // immediately.
        if (!m_lastRefusalLog.isValid() || m_lastRefusalLog.elapsed() >= 1000) {
            serverLog(QStringLiteral("bağlantı sınırı (%1) dolu: %2 bağlantı kapatıldı")
                          .arg(m_limits.maxConnections).arg(m_refusedSinceLog));
            m_refusedSinceLog = 0;
            m_lastRefusalLog.start();
        }
        return;
    }
    m_open.fetchAndAddRelaxed(1);
    auto *session = new ClientSession(socketDescriptor, m_dbPath, m_pictures, m_items, m_limits, m_throttle, m_open);
    // The thread object deletes itself once its thread has finished.
    connect(session, &QThread::finished, session, &QObject::deleteLater);
    session->start();
}
