#pragma once
// A client session against a test server, made the way the login makes it.

#include <QString>

class DSConnection;
class Session;
class TestServer;

// Points `connection` at `server`, registers a workstation for `user` and
// logs in with its demo password: the account goes into `session`, the
// session token into both. False when any step fails.
bool testLogin(TestServer &server, DSConnection &connection, Session &session, const QString &user = QStringLiteral("DEMO"));
