/*
 * Guards one session record and its token with a single mutex, so every read returns a copy taken
 * under the lock and every change runs inside it.
 */
#include "session.h"

std::unique_ptr<TSonucBilgisi> Session::copy() const
{
    QMutexLocker lock(&m_lock);
    auto c = std::make_unique<TSonucBilgisi>();
    c->Kopyala(m_record);
    return c;
}

TSonucBilgisi Session::snapshot() const
{
    QMutexLocker lock(&m_lock);
    return m_record;
}

void Session::Kopyala(const TSonucBilgisi &source)
{
    QMutexLocker lock(&m_lock);
    m_record.Kopyala(source);
}

void Session::update(const std::function<void(TSonucBilgisi &)> &change)
{
    QMutexLocker lock(&m_lock);
    // The lock is held while change runs, so change must not call back into this Session.
    change(m_record);
}

QString Session::token() const
{
    QMutexLocker lock(&m_lock);
    return m_token;
}

void Session::setToken(const QString &token)
{
    QMutexLocker lock(&m_lock);
    m_token = token;
}
