#pragma once
// The session record shared by the whole window. Workers take their copy
// under a lock, so a customer change on the UI thread can never tear it.

#include "baglantiu.h"

#include <QMutex>
#include <functional>
#include <memory>

class Session
{
public:
    // A fresh copy for one server call (the proxy frees it).
    std::unique_ptr<TSonucBilgisi> copy() const;
    TSonucBilgisi snapshot() const;
    void Kopyala(const TSonucBilgisi &source);
    void update(const std::function<void(TSonucBilgisi &)> &change);
    // The session token the login got; the main connection presents it in
    // every hello, and every clone copies it from there.
    QString token() const;
    void setToken(const QString &token);

private:
    mutable QMutex m_lock;
    TSonucBilgisi m_record;
    QString m_token;
};
