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
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toString(round2(amount), 'f', 2);
}

QString discountText(const Rates &rates)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    QStringList parts;
    for (double r : rates)
        if (r > 0)
            parts.append(tr.toString(r, 'g', 6));
    return parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char('+'));
}

LineAmounts lineAmounts(double quantity, double unitPrice, const Rates &rates, double vatRate)
{
    const Tutarlar t = TutarHesapla(unitPrice, quantity, rates, vatRate);
    LineAmounts a;
    a.tutar = round2(t.brut);
    a.netTutar = t.netToplam;
    a.indirimTutar = round2(a.tutar - a.netTutar);
    a.vergiTutari = round2(a.netTutar * vatRate / 100.0);
    a.netBirimFiyat = t.netBirim;
    return a;
}

UnitPrices unitPrices(double listPrice, const Rates &rates, double vatRate)
{
    const Tutarlar t = TutarHesapla(listPrice, 1, rates, vatRate);
    return {t.netBirim, t.kdvDahil};
}
