#pragma once
// Demo data: accounts, customers, catalogue, delivery and cargo choices and
// a started basket. Deterministic: the same item count gives the same data.

#include <QSqlDatabase>
#include <QString>

// Creates the schema and, when the database is new, fills it with `items`
// catalogue items (and `extraDealers` more dealer accounts, `repCustomers`
// more customers of the representative TEMSILCI) in one transaction.
bool seedDatabase(QSqlDatabase &d, int items, int extraDealers, int repCustomers, QString *error);

// Stores a new password (as a hash) for the account with that user name.
bool setPassword(QSqlDatabase &d, const QString &userName, const QString &password, QString *error);

// Hashes passwords that older demo databases kept as plain text.
bool upgradePasswords(QSqlDatabase &d, int *upgraded, QString *error);

// The demo's received requests (seed_requests.cpp).
void seedRequests(QSqlDatabase &d);

// Adds or moves a workstation identifier to the account with that user name.
bool registerWorkstation(QSqlDatabase &d, const QString &id, const QString &userName, QString *error);

// Index words of one item (the text of its stok_ara row).
QString itemSearchText(const QStringList &fields);
