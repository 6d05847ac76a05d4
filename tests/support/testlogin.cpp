#include "testlogin.h"

#include "callframe.h"
#include "session.h"
#include "testserver.h"

bool testLogin(TestServer &server, DSConnection &connection, Session &session, const QString &user)
{
    connection.Params["HostName"] = QStringLiteral("127.0.0.1");
    connection.Params["Port"] = QString::number(server.port());
    const QString workstation = QStringLiteral("FIXTURE-") + user;
    if (!server.registerWorkstation(workstation, user))
        return false;
    const auto fetched = Call(connection, Report::Final, [&](TServerMethods1Client &proxy) {
        const TSonucBilgisi *account = proxy.BuyukGetir(workstation);
        if (account)
            session.Kopyala(*account);
        return account != nullptr;
    });
    return fetched.valueOr(false);
}
