/*
 * Keeps login sessions in the oturum table and counts failed logins in memory. open stores the
 * hash of a fresh random token and hands the token itself to the caller. resolve hashes a
 * presented token and finds its row for an active account. It then drops the session if idle too
 * long, or refreshes its last-use time at most once a minute, and loads the account through
 * principalOf. LoginThrottle is guarded by one mutex: locked tells whether any key is refused,
 * failed counts a failure and returns a delay, and succeeded forgets the keys.
 */
#include "sessions.h"

#include <QDateTime>
#include <sodium.h>

namespace sessions {

namespace {

// Unkeyed BLAKE2b of the token's Latin-1 bytes, crypto_generichash_BYTES long, as lowercase hex;
// the same token always gives the same key, which lookup depends on.
QString tokenHash(const QString &token)
{
    const QByteArray t = token.toLatin1();
    unsigned char h[crypto_generichash_BYTES];
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char *>(t.constData()), quint64(t.size()), nullptr, 0);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(h), sizeof h).toHex());
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Marking a session used costs a write; once a minute is enough.
constexpr qint64 kTouchEverySeconds = 60;

} // namespace

QString open(QSqlDatabase &d, int user, int idleSeconds)
{
    // sodium_init may run more than once; only a negative result means the library cannot be used.
    if (sodium_init() < 0)
        throw CallError(QStringLiteral("Oturum açılamadı"));
    // 32 random bytes as unpadded base64url give a 43-character token, well inside resolve's limit
    // of 128.
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(raw), sizeof raw).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const qint64 t = now();
    db::Transaction tx(d);
    // Expired sessions of every account are purged in the same transaction as the insert.
    db::run(d, QStringLiteral("DELETE FROM oturum WHERE sonkullanim < ?"), {t - idleSeconds});
    db::run(d, QStringLiteral("INSERT INTO oturum (anahtar, kullanici, acilis, sonkullanim) VALUES (?, ?, ?, ?)"),
            {tokenHash(token), user, t, t});
    tx.commit();
    return token;
}

std::optional<Principal> principalOf(QSqlDatabase &d, int user)
{
    QSqlQuery q = db::run(d, QStringLiteral(
        "SELECT sirano, adi, musteritipi, carino, COALESCE(saticino, 0), aktif FROM kullanici WHERE sirano = ?"), {user});
    if (!q.next())
        return std::nullopt;
    Principal p;
    p.user = q.value(0).toInt();
    p.userName = q.value(1).toString();
    p.type = q.value(2).toInt();
    p.carino = q.value(3).toInt();
    p.saticino = q.value(4).toInt();
    return p;
}

std::optional<Principal> resolve(QSqlDatabase &d, const QString &token, int idleSeconds)
{
    // Empty or oversized tokens are refused before any hashing or query.
    if (token.isEmpty() || token.size() > 128)
        return std::nullopt;
    const QString key = tokenHash(token);
    QSqlQuery q = db::run(d, QStringLiteral(
        "SELECT o.kullanici, o.sonkullanim FROM oturum o JOIN kullanici k ON k.sirano = o.kullanici"
        " WHERE o.anahtar = ? AND k.aktif = 1"), {key});
    if (!q.next())
        return std::nullopt;
    const int user = q.value(0).toInt();
    const qint64 last = q.value(1).toLongLong();
    // Ends the read before the writes below.
    q.finish();
    const qint64 t = now();
    // A session idle for longer than idleSeconds is deleted on sight; at exactly idleSeconds it
    // still counts as live.
    if (t - last > idleSeconds) {
        db::Transaction tx(d);
        db::run(d, QStringLiteral("DELETE FROM oturum WHERE anahtar = ?"), {key});
        tx.commit();
        return std::nullopt;
    }
    // Writes at most once per kTouchEverySeconds: with last at 1000, a call at 1059 writes nothing
    // and one at 1060 stores 1060.
    if (t - last >= kTouchEverySeconds) {
        db::Transaction tx(d);
        db::run(d, QStringLiteral("UPDATE oturum SET sonkullanim = ? WHERE anahtar = ?"), {t, key});
        tx.commit();
    }
    // The account is read after the session check, so its fields come from its current row.
    return principalOf(d, user);
}

} // namespace sessions

namespace {
// Failures older than this are forgotten.
constexpr qint64 kFailureMemoryMs = 15 * 60 * 1000;
// Entries kept at most; an attacker inventing workstation names cannot grow it further.
constexpr int kMaxEntries = 100000;
}

void LoginThrottle::prune(qint64 now)
{
    // Nothing is dropped until the map reaches the cap. Entries neither locked nor failed within
    // the memory span go first; if that is not enough, entries are removed in hash order until the
    // map is below the cap.
    if (m_entries.size() < kMaxEntries)
        return;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->lockedUntil < now && now - it->lastFailure > kFailureMemoryMs)
            it = m_entries.erase(it);
        else
            ++it;
    }
    while (m_entries.size() >= kMaxEntries)
        m_entries.erase(m_entries.begin());
}

bool LoginThrottle::locked(const QStringList &keys)
{
    QMutexLocker l(&m_lock);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QString &k : keys) {
        const auto it = m_entries.constFind(k);
        if (it != m_entries.constEnd() && it->lockedUntil > now)
            return true;
    }
    return false;
}

int LoginThrottle::failed(const QStringList &keys)
{
    QMutexLocker l(&m_lock);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    prune(now);
    int worst = 0;
    for (const QString &k : keys) {
        // operator[] creates a zeroed entry for a new key.
        Entry &e = m_entries[k];
        if (now - e.lastFailure > kFailureMemoryMs)
            e.failures = 0;
        ++e.failures;
        e.lastFailure = now;
        // A lock starts only once the limit is reached and no lock is running, so failures during
        // a lock do not extend it.
        if (e.failures >= m_limit && e.lockedUntil <= now)
            e.lockedUntil = now + m_lockMs;
        worst = qMax(worst, e.failures);
    }
    // 250 ms, 500 ms, 1 s, then 2 s for every further failure.
    return int(qMin<qint64>(2000, 250LL << qMin(worst - 1, 4)));
}

void LoginThrottle::succeeded(const QStringList &keys)
{
    QMutexLocker l(&m_lock);
    // Success forgets each key entirely, its count and any lock.
    for (const QString &k : keys)
        m_entries.remove(k);
}
