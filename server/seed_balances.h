#pragma once
// Order history with open balances for the demo customers.

#include <QSqlDatabase>

// Columns the balance edits keep on order lines; added to an older database too.
void ensureBalanceColumns(QSqlDatabase &d);
// A year of orders for each demo customer, the recent ones not fully
// delivered; nothing when orders are there already.
void seedBalances(QSqlDatabase &d, int items);
