/*
 * A read-only view of the main connection and the shared Session; each record accessor takes a
 * fresh locked snapshot, so two calls may see different records.
 */
#include "sessioncontext.h"

#include "connection.h"
#include "session.h"

std::shared_ptr<DSConnection> SessionContext::clone() const
{
    return m_bagc.CloneConnection();
}

TSonucBilgisi SessionContext::record() const
{
    return m_sbilgi.snapshot();
}

std::unique_ptr<TSonucBilgisi> SessionContext::recordCopy() const
{
    return m_sbilgi.copy();
}

CustomerType SessionContext::customerType() const
{
    return customerTypeOf(m_sbilgi.snapshot().MusteriTipi());
}

qint32 SessionContext::carino() const
{
    return m_sbilgi.snapshot().CARINO();
}
