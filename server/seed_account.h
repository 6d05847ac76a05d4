#pragma once
// Orders and account history of the demo customers: previous orders in every
// state, invoices, collections, card payments and the account statement.

#include <QSqlDatabase>
#include <QString>

// Tables of the order history and the account; adds the order columns an
// older database lacks. Safe to run on every start.
bool createAccountSchema(QSqlDatabase &d, QString *error);

// Fills the history of a new database; `items` is the catalogue size.
// Throws CallError on a database failure.
void seedAccount(QSqlDatabase &d, int items);
