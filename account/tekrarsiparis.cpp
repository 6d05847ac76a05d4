/*
 * Turns order lines into reorder items, hands them to the program's reorder link and reports the
 * outcome. ReorderLines reads stock number, barcode, name, quantity and unit price from the chosen
 * records. TekrarSiparisVer checks that there are lines and that the link is set, then calls it
 * with a callback that shows ReorderSummary's text. The summary gives the count added, price
 * changes, missing items and failed lines.
 */
#include "tekrarsiparis.h"

#include "clientdataset.h"
#include "messages.h"
#include "numfmt.h"

namespace {

QString satirAdi(const ReorderLine &l)
{
    return l.barkod + QStringLiteral(" – ") + l.stokadi;
}

QString para(double v)
{
    return formatFloat(moneyFormat(), v);
}

// Appends a titled, counted block of line names; an empty list adds nothing, not even the title.
void liste(QString &out, const QString &baslik, const QList<ReorderLine> &lines)
{
    if (lines.isEmpty())
        return;
    out += QStringLiteral("\n\n%1 (%2):").arg(baslik).arg(lines.size());
    for (const ReorderLine &l : lines)
        out += QStringLiteral("\n  ") + satirAdi(l);
}

} // namespace

QList<ReorderLine> ReorderLines(TClientDataSet &lines, const std::vector<int> &records)
{
    QList<ReorderLine> out;
    if (!lines.Active())
        return out;
    // An empty record list means every record, from 0 to RecordCount-1.
    std::vector<int> rows = records;
    if (rows.empty())
        for (int r = 0; r < lines.RecordCount(); ++r)
            rows.push_back(r);
    // The current record is saved and restored after the walk, so the dataset keeps its position;
    // a negative RecNo is not restored.
    const int keep = lines.RecNo();
    for (int r : rows) {
        lines.setRecNo(r);
        ReorderLine l;
        l.stokno = lines.FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger();
        l.barkod = lines.FieldByName(QStringLiteral("BARKOD")).AsString();
        l.stokadi = lines.FieldByName(QStringLiteral("STOKADI")).AsString();
        l.miktar = lines.FieldByName(QStringLiteral("MIKTAR")).AsFloat();
        l.birimfiyat = lines.FieldByName(QStringLiteral("BIRIMFIYAT")).AsFloat();
        out << l;
    }
    if (keep >= 0)
        lines.setRecNo(keep);
    return out;
}

QString ReorderSummary(const ReorderResult &r)
{
    QString out = QStringLiteral("%1 satır bugünkü fiyatlarla sepete eklendi.").arg(r.added.size());
    if (r.cancelled)
        out += QStringLiteral(" İşlem yarıda kesildi.");
    if (!r.changed.isEmpty()) {
        out += QStringLiteral("\n\nFiyatı değişen ürünler (%1):").arg(r.changed.size());
        for (const ReorderPriceChange &c : r.changed)
            out += QStringLiteral("\n  %1: %2 → %3").arg(satirAdi(c.line), para(c.line.birimfiyat), para(c.newPrice));
    }
    liste(out, QStringLiteral("Artık bulunmayan ürünler"), r.missing);
    liste(out, QStringLiteral("Eklenemeyen satırlar"), r.failed);
    // The reason is printed only under failed lines.
    if (!r.failed.isEmpty() && !r.reason.isEmpty())
        out += QStringLiteral("\n  Neden: ") + r.reason;
    return out;
}

void TekrarSiparisVer(const ReorderLink &link, const QList<ReorderLine> &lines)
{
    if (lines.isEmpty()) {
        ShowWarning(QStringLiteral("Siparişte tekrar verilecek satır yok."));
        return;
    }
    if (!link.reorder) {
        ShowWarning(QStringLiteral("Tekrar sipariş şu anda verilemiyor."));
        return;
    }
    // A false return from the link triggers the "not finished yet" warning; the summary is shown
    // whenever the link calls the callback.
    if (!link.reorder(lines, [](ReorderResult r) { ShowInfo(ReorderSummary(r)); }))
        ShowWarning(QStringLiteral("Önceki tekrar sipariş henüz bitmedi, lütfen biraz sonra tekrar deneyiniz."));
}
