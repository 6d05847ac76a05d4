#pragma once
// The logged-in session as subsystems see it: the main connection and the
// session record, read-only. The main connection is for the UI thread; a
// worker gets a clone, made on the UI thread before it starts.

#include "customertype.h"

#include <memory>

class DSConnection;
class Session;
class TSonucBilgisi;

class SessionContext
{
public:
    SessionContext(DSConnection &bagc, const Session &sbilgi) : m_bagc(bagc), m_sbilgi(sbilgi) {}

    DSConnection &connection() const { return m_bagc; }
    std::shared_ptr<DSConnection> clone() const;
    const Session &session() const { return m_sbilgi; }
    // A copy of the record as it is now.
    TSonucBilgisi record() const;
    // A fresh record for one call (the proxy frees it).
    std::unique_ptr<TSonucBilgisi> recordCopy() const;
    CustomerType customerType() const;
    qint32 carino() const;

private:
    DSConnection &m_bagc;
    const Session &m_sbilgi;
};
