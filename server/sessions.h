#pragma once
// Sessions and login throttling. A successful login gets a random token;
// every connection of that client presents it in its hello. Only a hash of
// each token is stored, so the database never holds a usable token.

#include "access.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace sessions {

// A new session for account `user`; answers the token for the client.
// Sessions unused for `idleSeconds` are removed on the way.
QString open(QSqlDatabase &d, int user, int idleSeconds);

// The account of a live session, marking it used. Nothing when the token is
// unknown, unused for longer than `idleSeconds`, or its account is inactive.
std::optional<Principal> resolve(QSqlDatabase &d, const QString &token, int idleSeconds);

// The account as a principal (active or not); nothing for an unknown number.
std::optional<Principal> principalOf(QSqlDatabase &d, int user);

} // namespace sessions

// Failed logins, per workstation and per account, shared by all connections:
// each failure waits a little longer, and after `failuresBeforeLock` of them
// the key is refused for `lockSeconds` whatever is typed.
class LoginThrottle
{
public:
    LoginThrottle(int failuresBeforeLock, int lockSeconds)
        : m_limit(failuresBeforeLock), m_lockMs(qint64(lockSeconds) * 1000) {}

    bool locked(const QStringList &keys);
    // Records a failure for each key; answers how long to wait before replying.
    int failed(const QStringList &keys);
    void succeeded(const QStringList &keys);

private:
    struct Entry {
        int failures = 0;
        qint64 lastFailure = 0;
        qint64 lockedUntil = 0;
    };
    void prune(qint64 now);

    QMutex m_lock;
    QHash<QString, Entry> m_entries;
    int m_limit;
    qint64 m_lockMs;
};
