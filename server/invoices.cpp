/*
 * Totals an invoice from its lines: each faturasatir row goes through lineAmounts with the
 * invoice's two discount rates, and the sums are rounded once at the end.
 */
#include "invoices.h"

#include "database.h"
#include "pricing.h"

InvoiceTotals invoiceTotals(QSqlDatabase &d, qint64 idno)
{
    QSqlQuery q = db::run(d, QStringLiteral("SELECT miktar, birimfiyat, kdv, ind1, ind2 FROM faturasatir WHERE fatura = ?"),
                          {idno});
    InvoiceTotals t;
    while (q.next()) {
        const LineAmounts m = lineAmounts(q.value(0).toDouble(), q.value(1).toDouble(),
                                          Rates{q.value(3).toDouble(), q.value(4).toDouble(), 0, 0}, q.value(2).toDouble());
        t.toplam += m.tutar;
        t.toplamIndirim += m.indirimTutar;
        t.matrah += m.netTutar;
        t.kdvTutar += m.vergiTutari;
    }
    t.toplam = round2(t.toplam);
    t.toplamIndirim = round2(t.toplamIndirim);
    t.matrah = round2(t.matrah);
    t.kdvTutar = round2(t.kdvTutar);
    // Built from the rounded net and VAT, so kdvDahil is exactly matrah plus kdvTutar.
    t.kdvDahil = round2(t.matrah + t.kdvTutar);
    return t;
}
