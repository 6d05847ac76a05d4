#pragma once
// The representatives' customers of the demo: a few hundred firms across five
// representatives, with baskets and orders in every state.

#include <QSqlDatabase>

// Murat Kaya (TEMSILCI) gets `repCustomers` more customers, each other
// representative 50; `items` is the catalogue size. Throws CallError.
void seedRepCustomers(QSqlDatabase &d, int items, int repCustomers);
