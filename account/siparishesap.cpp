/*
 * Sums the TUTAR and INDIRIMTUTAR columns of a loaded line dataset into order totals. It formats
 * those totals for display and joins the two notes of an order footer into one memo.
 */
#include "siparishesap.h"

#include "baglantiu.h"
#include "clientdataset.h"
#include "errors.h"
#include "numfmt.h"

namespace {

constexpr double kVatMultiplier = 1.18;

// Throws for an inactive dataset as well as for a missing field, so callers never use a column
// index of -1.
int requiredField(const TClientDataSet &ds, const char *name)
{
    const int f = ds.data().indexOf(QLatin1String(name));
    if (!ds.Active() || f < 0)
        throw ConversionError(QStringLiteral("%1 alanı bulunamadı").arg(QLatin1String(name)));
    return f;
}

} // namespace

SiparisToplam SepetHesapla(const TClientDataSet &lines)
{
    const int tutar = requiredField(lines, "TUTAR");
    const int indirim = requiredField(lines, "INDIRIMTUTAR");
    const TableData &rows = lines.data();
    SiparisToplam t;
    // Each running sum is rounded to two decimals after every line, not once at the end.
    for (int r = 0; r < rows.rowCount(); ++r) {
        t.toplam = RoundTo2(t.toplam + rows.floatValue(r, tutar));
        t.indirim = RoundTo2(t.indirim + rows.floatValue(r, indirim));
    }
    t.net = RoundTo2(t.toplam - t.indirim);
    // Example: a net of 100.00 gives RoundTo2(118.00) - 100 = 18.00 VAT and a grand total of
    // 118.00.
    t.vergi = RoundTo2(t.net * kVatMultiplier) - t.net;
    t.genel = RoundTo2(t.net + t.vergi);
    return t;
}

QString formatToplam(double value)
{
    return formatFloat(moneyFormat(), value);
}

QString formatGenelToplam(double value)
{
    static const QString kFormat = QStringLiteral("#,###,##00.00");
    return formatFloat(kFormat, value);
}

QString BizimNotu(const TSiparisDipAyrinti &dip)
{
    QString text = dip.BizimMesaj();
    if (!dip.SaticiNotu().trimmed().isEmpty()) {
        const QStringList block{QStringLiteral("----------------------"), QStringLiteral("Satıcı Notu:"), dip.SaticiNotu()};
        // With an empty own note the block starts the text; otherwise a newline separates the two.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + block.join(QLatin1Char('\n'));
    }
    return text;
}
