#pragma once
// Listens for clients; every connection gets a thread of its own, up to the
// connection limit. Connections over it are closed at once.

#include "itemcache.h"
#include "options.h"
#include "sessions.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QString>
#include <QTcpServer>

class Pictures;

class ProtocolServer : public QTcpServer
{
    Q_OBJECT
public:
    ProtocolServer(const QString &dbPath, Pictures &pictures, const ServerLimits &limits, QObject *parent = nullptr);
    ItemCache &items() { return m_items; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    QString m_dbPath;
    Pictures &m_pictures;
    ItemCache m_items;
    const ServerLimits m_limits;
    LoginThrottle m_throttle;
    QAtomicInt m_open;        // connections being served
    int m_refusedSinceLog = 0;
    QElapsedTimer m_lastRefusalLog;
};
