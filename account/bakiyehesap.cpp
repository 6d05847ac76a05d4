/*
 * Helpers behind the balances window: reading typed amounts, the price preview, number texts, and
 * which columns each way of opening shows.
 */
#include "bakiyehesap.h"

#include "numfmt.h"

#include <QLocale>

double readAmount(const QString &text)
{
    QString s = text;
    // "TL" and spaces go before the locale parse, e.g. "1.234,50 TL" in a Turkish locale reads as
    // 1234.5. Text that fails to parse gives 0.
    s.remove(QStringLiteral("TL")).remove(u' ');
    const QLocale locale;
    bool ok = false;
    const double v = locale.toDouble(s, &ok);
    return ok ? v : 0.0;
}

PricePreview pricePreview(double fiyat, double iskonto)
{
    // For example, fiyat 200 and iskonto 10 give net 180 and kdvDahil 212.4.
    const double net = iskonto > 0 ? fiyat - iskonto * fiyat / 100 : fiyat;
    return {net, net * 1.18};
}

PricePreview pricePreview(const QString &fiyat, const QString &iskonto)
{
    return pricePreview(readAmount(fiyat), readAmount(iskonto));
}

QString previewText(double value)
{
    return formatFloat(QStringLiteral("#,###,##00.00"), value);
}

QString shortNumber(double v)
{
    // Fifteen significant digits in 'g' form, with group separators stripped, so 1000 becomes
    // "1000".
    return QLocale().toString(v, 'g', 15).remove(QLocale().groupSeparator());
}

BalanceColumnRules balanceColumnRules(BalancesWay way, CustomerType type)
{
    const bool rep = isRepresentative(type);
    BalanceColumnRules r;
    // Only SeniorRepresentative sees ILKFIYAT and the price change.
    r.ilkFiyat = r.fiyatDegistir = type == CustomerType::SeniorRepresentative;
    r.eldeki = way == BalancesWay::Representative || rep;
    r.siparisler = way == BalancesWay::Representative || (way == BalancesWay::Tab && rep);
    r.durumHidden = way != BalancesWay::Representative && type == CustomerType::CustomerWithoutStatus;
    return r;
}
