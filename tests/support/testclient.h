#pragma once
// A client of a test server logged in as the program does: the workstation's
// record, the login check, then the account's record on the session.

#include <QString>
#include <memory>

#include <baglantiu.h>
#include <connection.h>
#include <errors.h>

// An open connection to 127.0.0.1:port presenting `token` in its hello.
std::unique_ptr<DSConnection> openTestConnection(quint16 port, const QString &token = QString());

// The password of a seeded demo account (DEMO 1234, TEMSILCI 1111, ...);
// "1234" for the load-test dealers BAYI0001...
QString demoPassword(const QString &user);
// The user name of a seeded demo workstation (ZERDA-DEMO-0001 -> DEMO ...).
QString demoUser(const QString &workstation);

class TestSession
{
public:
    TestSession() = default;
    // Logs in; ok() is false when the login was refused.
    TestSession(quint16 port, const QString &workstation, const QString &user, const QString &password);

    bool ok() const { return !token.isEmpty(); }
    std::unique_ptr<TSonucBilgisi> copy() const; // a fresh record for one call
    const TSonucBilgisi *operator->() const { return &record; }
    std::unique_ptr<DSConnection> connect() const { return openTestConnection(port, token); }

    quint16 port = 0;
    QString token;
    int loginResult = 0; // what OturumAc answered
    TSonucBilgisi record;
};

// A seeded demo account, by its workstation (registered ones too, given the user).
TestSession demoLogin(quint16 port, const QString &workstation, const QString &user = QString());

// A writing call that must store nothing: its 0 answer, and -1 for a refusal
// (another customer's, unknown, not allowed to this session).
template <class F>
int answerOrRefusal(F &&call)
{
    try {
        return call();
    } catch (const RemoteError &) {
        return -1;
    }
}
