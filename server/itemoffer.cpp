/*
 * Reads one item and one customer in a single query and fills an Offer with either the campaign
 * price or the list price and the customer's four rates.
 */
#include "itemoffer.h"

#include "database.h"

bool offerFor(QSqlDatabase &d, int stokno, int carino, Offer *o)
{
    QSqlQuery q = db::run(d, QStringLiteral(
        "SELECT s.barkod, s.adi, s.listefiyat, s.kampfiyat, s.k, s.kdv, c.ind1, c.ind2, c.ind3, c.ind4, c.tip"
        " FROM stok s, cari c WHERE s.stokno = ? AND c.carino = ?"), {stokno, carino});
    if (!q.next())
        return false;
    o->barkod = q.value(0).toString();
    o->adi = q.value(1).toString();
    o->vat = q.value(5).toDouble();
    // A campaign needs k above zero, a campaign price above zero and a customer type other than 4;
    // during a campaign the Offer's rates are left as they were.
    const bool campaign = q.value(4).toInt() > 0 && q.value(3).toDouble() > 0 && q.value(10).toInt() != 4;
    o->k = campaign ? q.value(4).toInt() : 0;
    o->price = campaign ? q.value(3).toDouble() : q.value(2).toDouble();
    if (!campaign)
        for (int i = 0; i < 4; ++i)
            o->rates[size_t(i)] = q.value(6 + i).toDouble();
    return true;
}
