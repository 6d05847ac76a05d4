#pragma once
// The price and rates a customer gets for an item, as the item lists show
// them: a campaign price is net (no rates; none for a type 4 customer),
// otherwise the list price less the customer's rates.

#include "pricing.h"

#include <QSqlDatabase>
#include <QString>

struct Offer {
    QString barkod, adi;
    double price = 0, vat = 0;
    int k = 0;
    Rates rates{};
};

// False when the item or the customer is unknown.
bool offerFor(QSqlDatabase &d, int stokno, int carino, Offer *o);
