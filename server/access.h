#pragma once
// Who a connection acts for, and what it may reach. The dispatcher admits a
// call only through the method's guard (access.cpp); handlers then ask here
// for the account and the customer they work on. A refusal reads the same
// for "not yours" and "does not exist", and is logged.

#include "database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

class CallArgs;
class TSonucBilgisi;
struct MethodSignature;

// The account behind a connection's session.
struct Principal {
    int user = 0;       // kullanici.sirano
    QString userName;
    int type = 0;       // FMusteriTipi
    int carino = 0;     // the account's own customer
    int saticino = 0;   // a representative's number: the customers assigned to him
    bool representative() const { return type == 1 || type == 2; }
};

// An account acting for one customer it may reach.
struct Caller {
    int user = 0;
    QString userName;
    int type = 0;
    int carino = 0;
    bool representative() const { return type == 1 || type == 2; }
};

// The texts of a refused call.
extern const char *const kNoSessionText; // no (valid) session on the connection
extern const char *const kRefusedText;   // not yours, or does not exist

class Refused : public CallError
{
public:
    using CallError::CallError;
};

// What a method requires before its handler runs.
enum class Need {
    Nothing,        // login methods: allowed without a session
    Session,        // any logged-in account
    Representative, // types 1 and 2 only
};

// A parameter whose value must be reachable by the session.
enum class Check {
    Customer,      // Integer: a customer number
    CustomerOrAll, // Integer: a customer number, or 0 for all of a representative's
    Record,        // TSonucBilgisi: its FCARINO is a customer number
    BasketLine,    // Integer: sepet.sirano
    Order,         // Integer: siparis.idno
    OrderLine,     // Integer: siparissatir.sirano
    Document,      // Integer: a statement row (invoice or collection) IDNO
    Payment,       // Integer: a card payment's number
    Workstation,   // string: a workstation registered for the session's own account
};

struct ParamCheck {
    Check check;
    int param; // input parameter index
};

struct Guard {
    Need need = Need::Session;
    std::vector<ParamCheck> checks;
};

// The guard of a method (name without "TServerMethods1."); null for a method
// without one, which the dispatcher refuses.
const Guard *guardFor(const QString &method);
QString checkName(Check c);

class Access
{
public:
    Access(QSqlDatabase &d, const QString &peer) : m_db(d), m_peer(peer) {}

    void bind(const Principal &p) { m_principal = p; }
    bool hasSession() const { return m_principal.has_value(); }
    const std::optional<Principal> &principal() const { return m_principal; }
    void setMethod(const QString &method) { m_method = method; }

    // Runs the method's guard on its decoded arguments; throws Refused.
    void admit(const MethodSignature &sig, const CallArgs &args) const;

    // Each returns what it checked or throws Refused.
    Caller caller() const;                             // acting for the account's own customer
    Caller caller(const TSonucBilgisi *record) const; // acting for the record's FCARINO
    int customer(int carino) const;
    int basketLine(int sirano) const; // returns the line's customer
    int order(int idno) const;        // returns the order's customer
    int orderLine(int sirano) const;
    int document(int idno) const;
    int payment(int sirano) const;
    void workstation(const QString &id) const;
    void representative() const;
    // Every customer the session may reach (a dealer: its own).
    QList<int> customers() const;
    // The same as a condition on the customer table named `alias`, for
    // queries over many customers: `where` holds one "?" for `value`.
    struct CustomerScope {
        QString where;
        int value = 0;
    };
    CustomerScope customerScope(const QString &alias) const;

private:
    const Principal &session() const;
    int owned(Check kind, int id) const;
    [[noreturn]] void refuse(const QString &why, const char *text = kRefusedText) const;

    QSqlDatabase &m_db;
    QString m_peer;
    QString m_method;
    std::optional<Principal> m_principal;
};
