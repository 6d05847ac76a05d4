/*
 * Builds connections and logged-in sessions against a test server from the seeded demo accounts.
 * demoLogin maps a workstation to its user and password and hands them to TestSession. TestSession
 * fetches the workstation's record, calls OturumAc, and on success fetches the record again on the
 * now-authenticated connection. connect() then opens new connections that present the same token.
 */
#include "testclient.h"

#include <QHash>
#include <proxy.h>

std::unique_ptr<DSConnection> openTestConnection(quint16 port, const QString &token)
{
    auto c = std::make_unique<DSConnection>();
    c->Params["HostName"] = QStringLiteral("127.0.0.1");
    c->Params["Port"] = QString::number(port);
    if (!token.isEmpty())
        c->Params["SessionToken"] = token;
    c->Open();
    return c;
}

QString demoPassword(const QString &user)
{
    static const QHash<QString, QString> passwords = {
        {"DEMO", "1234"}, {"AKDENIZ", "3333"}, {"KUZEY", "4444"},
        {"TEMSILCI", "1111"}, {"BOLGE", "2222"}, {"PASIF", "9999"},
    };
    // Users not in the table, such as the BAYI names derived by demoUser, fall back to 1234.
    return passwords.value(user, QStringLiteral("1234"));
}

QString demoUser(const QString &workstation)
{
    static const QHash<QString, QString> users = {
        {"ZERDA-DEMO-0001", "DEMO"}, {"ZERDA-TIP3-0001", "AKDENIZ"}, {"ZERDA-TIP4-0001", "KUZEY"},
        {"ZERDA-TEMS-0001", "TEMSILCI"}, {"ZERDA-BOLG-0001", "BOLGE"}, {"ZERDA-PASF-0001", "PASIF"},
    };
    if (workstation.startsWith(QLatin1String("ZERDA-BAYI-")))
        return QStringLiteral("BAYI") + workstation.mid(11);
    // A workstation that is not in the table gives an empty user name.
    return users.value(workstation);
}

TestSession::TestSession(quint16 p, const QString &workstation, const QString &user, const QString &password)
    : port(p)
{
    auto c = openTestConnection(port);
    TServerMethods1Client proxy(c.get());
    if (const TSonucBilgisi *r = proxy.BuyukGetir(workstation))
        record.Kopyala(*r);
    // token is filled only on a successful login, and ok() reads an empty token as a refusal.
    loginResult = proxy.OturumAc(workstation, user, password, token);
    // The connection is now the session's: the whole record comes back.
    if (!token.isEmpty())
        if (const TSonucBilgisi *r = proxy.BuyukGetir(workstation))
            record.Kopyala(*r);
}

std::unique_ptr<TSonucBilgisi> TestSession::copy() const
{
    auto c = std::make_unique<TSonucBilgisi>();
    c->Kopyala(record);
    return c;
}

TestSession demoLogin(quint16 port, const QString &workstation, const QString &user)
{
    const QString name = user.isEmpty() ? demoUser(workstation) : user;
    return TestSession(port, workstation, name, demoPassword(name));
}
