#include "testlogin.h"

#include "callframe.h"
#include "session.h"
#include "testclient.h"
#include "testserver.h"

bool testLogin(TestServer &server, DSConnection &connection, Session &session, const QString &user)
{
    connection.Params["HostName"] = QStringLiteral("127.0.0.1");
    connection.Params["Port"] = QString::number(server.port());
    connection.Params.remove(QStringLiteral("SessionToken"));
    const QString workstation = QStringLiteral("FIXTURE-") + user;
    if (!server.registerWorkstation(workstation, user))
        return false;
    // As the login does: the server checks the password and answers a session,
    // which the connection then presents (its clones copy it).
    const auto token = Call(connection, Report::Final, [&](TServerMethods1Client &proxy) {
        QString t;
        if (proxy.OturumAc(workstation, user, demoPassword(user), t) == 1 && !t.isEmpty())
            if (const TSonucBilgisi *account = proxy.BuyukGetir(workstation))
                session.Kopyala(*account);
        return t;
    });
    if (!token || token.value().isEmpty())
        return false;
    session.setToken(token.value());
    connection.Params["SessionToken"] = token.value();
    return true;
}
