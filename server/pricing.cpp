/*
 * Wraps the shared price rule, TutarHesapla and RoundTo2, into the figures the server shows.
 * lineAmounts derives a line's rounded gross, discount and VAT from the rule's net amounts.
 * PricedLineWriter finds the basket columns by name once and writes a whole priced line into a
 * row. unitPrices prices a single unit for the stock list.
 */
#include "pricing.h"

#include "numfmt.h"

#include <QLocale>
#include <QStringList>

double round2(double v)
{
    return RoundTo2(v);
}

QString moneyText(double amount)
{
    // The Turkish locale is built once and gives "." for thousands and "," for decimals.
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toString(round2(amount), 'f', 2);
}

QString moneyTextTL(double amount)
{
    return moneyText(amount) + QStringLiteral(" TL");
}

QString discountText(const Rates &rates)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QStringList parts;
    // Zero and negative rates are left out; 'g' with six digits shows 12.5 as "12,5" and 10 as
    // "10".
    for (double r : rates)
        if (r > 0)
            parts.append(tr.toString(r, 'g', 6));
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char('+'));
}

LineAmounts lineAmounts(double quantity, double unitPrice, const Rates &rates, double vatRate)
{
    const Tutarlar t = TutarHesapla(unitPrice, quantity, rates, vatRate);
    LineAmounts a;
    // The gross is rounded, the net total is kept as the rule returns it, and the discount is the
    // rounded difference of the two. VAT is computed on the net total and rounded.
    a.tutar = round2(t.brut);
    a.netTutar = t.netToplam;
    a.indirimTutar = round2(a.tutar - a.netTutar);
    a.vergiTutari = round2(a.netTutar * vatRate / 100.0);
    a.netBirimFiyat = t.netBirim;
    return a;
}

// Each column index is looked up by name once, so write does no name lookups per row.
PricedLineWriter::PricedLineWriter(const TableData &t)
    : m_miktar(t.indexOf(QStringLiteral("MIKTAR"))), m_birimFiyat(t.indexOf(QStringLiteral("BIRIMFIYAT"))),
      m_kdv(t.indexOf(QStringLiteral("KDV"))),
      m_oran{t.indexOf(QStringLiteral("INDIRIMORANI1")), t.indexOf(QStringLiteral("INDIRIMORANI2")),
             t.indexOf(QStringLiteral("INDIRIMORANI3")), t.indexOf(QStringLiteral("INDIRIMORANI4"))},
      m_indirimYazi(t.indexOf(QStringLiteral("INDIRIMYAZI"))), m_tutar(t.indexOf(QStringLiteral("TUTAR"))),
      m_indirimTutar(t.indexOf(QStringLiteral("INDIRIMTUTAR"))), m_netTutar(t.indexOf(QStringLiteral("NETTUTAR"))),
      m_vergiTutari(t.indexOf(QStringLiteral("VERGITUTARI"))), m_netBirimFiyat(t.indexOf(QStringLiteral("NETBIRIMFIYAT"))),
      m_kur(t.indexOf(QStringLiteral("KUR"))), m_kurTl(t.indexOf(QStringLiteral("KURTL")))
{
}

void PricedLineWriter::write(TableData &t, int row, double quantity, double unitPrice, const Rates &rates,
                             double vatRate) const
{
    const LineAmounts m = lineAmounts(quantity, unitPrice, rates, vatRate);
    t.setFloat(row, m_miktar, quantity);
    t.setFloat(row, m_birimFiyat, unitPrice);
    t.setFloat(row, m_kdv, vatRate);
    for (int i = 0; i < 4; ++i)
        t.setFloat(row, m_oran[i], rates[size_t(i)]);
    t.setString(row, m_indirimYazi, discountText(rates));
    t.setFloat(row, m_tutar, m.tutar);
    t.setFloat(row, m_indirimTutar, m.indirimTutar);
    t.setFloat(row, m_netTutar, m.netTutar);
    t.setFloat(row, m_vergiTutari, m.vergiTutari);
    t.setFloat(row, m_netBirimFiyat, m.netBirimFiyat);
    // KUR and KURTL are always 1.
    t.setFloat(row, m_kur, 1.0);
    t.setFloat(row, m_kurTl, 1.0);
}

UnitPrices unitPrices(double listPrice, const Rates &rates, double vatRate)
{
    // A quantity of 1 gives the net and VAT-inclusive price of one unit.
    const Tutarlar t = TutarHesapla(listPrice, 1, rates, vatRate);
    return {t.netBirim, t.kdvDahil};
}
