/*
 * Builds the order-line records the client reads and keeps order totals in step with their lines.
 * orderLineTable fixes the columns, and the Col enum gives each column's position, so the two
 * lists must stay in the same order. appendOrderLines runs one joined query and fills one row per
 * stored line, handing the money columns to PricedLineWriter so they are computed like the
 * basket's. stockFigures decides whether the item's stock columns are filled or zeroed.
 * storeOrderTotals sums the same per-line amounts again and writes them onto the order header.
 */
#include "orderlines.h"

#include "database.h"
#include "handlers.h"
#include "pricing.h"

#include <algorithm>
#include <cmath>
#include <wire.h>

namespace {

// Each name's position is the column index the setters below write to; it must match the entry at
// the same place in orderLineTable, or values land in the wrong column.
enum Col {
    VERILISTARIHI, SIRANO, SIPARISNO, CARINO, TARIH, AKTAR, STOKNO, BARKOD, FINISHKOD, OEMNO, STOKADI, MIKTAR,
    BIRIMFIYAT, ILKFIYAT, TUTAR, INDIRIMYAZI, INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4,
    INDIRIMTUTAR, NETBIRIMFIYAT, KDV, VERGITUTARI, NETTUTAR, KUR, KURTL, VERENIDNO, TESLIMID, KARGOID, IDNO,
    VERENSIRANO, STOK_STOKNO, URETICIKODU, TESLIM, KARGO, SAAT, ACIKLAMA, VEREN, CARIKOD, CARIADI, OEM1, OEM2,
    OEM3, OEM4, DIGERADI, DPKOD, PKOD, MARKA, MODEL, ANAGRUP, OZELKOD, TESLIMEDILEN, KALAN, STOKHAR_NO, ELDEKI,
    DURUM, ALINANSIPARIS, VERILENSIPARIS,
};

} // namespace

TableData orderLineTable()
{
    using T = FieldType;
    // The order of these entries defines the column indexes named by Col. Each setter must match
    // the column's type: DateTime columns take a day number through setFloat.
    return TableData({
        {"VERILISTARIHI", T::DateTime}, {"SIRANO", T::Integer}, {"SIPARISNO", T::Integer}, {"CARINO", T::Integer},
        {"TARIH", T::DateTime}, {"AKTAR", T::Integer}, {"STOKNO", T::Integer}, {"BARKOD", T::String},
        {"FINISHKOD", T::String}, {"OEMNO", T::String}, {"STOKADI", T::String}, {"MIKTAR", T::Float},
        {"BIRIMFIYAT", T::Float}, {"ILKFIYAT", T::Float}, {"TUTAR", T::Float}, {"INDIRIMYAZI", T::String},
        {"INDIRIMORANI1", T::Float}, {"INDIRIMORANI2", T::Float}, {"INDIRIMORANI3", T::Float},
        {"INDIRIMORANI4", T::Float}, {"INDIRIMTUTAR", T::Float}, {"NETBIRIMFIYAT", T::Float}, {"KDV", T::Float},
        {"VERGITUTARI", T::Float}, {"NETTUTAR", T::Float}, {"KUR", T::Float}, {"KURTL", T::Float},
        {"VERENIDNO", T::Integer}, {"TESLIMID", T::Integer}, {"KARGOID", T::Integer}, {"IDNO", T::Integer},
        {"VERENSIRANO", T::Integer}, {"STOK_STOKNO", T::Integer}, {"URETICIKODU", T::String}, {"TESLIM", T::String},
        {"KARGO", T::String}, {"SAAT", T::String}, {"ACIKLAMA", T::String}, {"VEREN", T::String},
        {"CARIKOD", T::String}, {"CARIADI", T::String}, {"OEM1", T::String}, {"OEM2", T::String},
        {"OEM3", T::String}, {"OEM4", T::String}, {"DIGERADI", T::String}, {"DPKOD", T::String},
        {"PKOD", T::String}, {"MARKA", T::String}, {"MODEL", T::String}, {"ANAGRUP", T::String},
        {"OZELKOD", T::String}, {"TESLIMEDILEN", T::Float}, {"KALAN", T::Float}, {"STOKHAR_NO", T::Integer},
        {"ELDEKI", T::Float}, {"DURUM", T::Integer}, {"ALINANSIPARIS", T::Float}, {"VERILENSIPARIS", T::Float},
    });
}

// `where` is pasted into the SQL text as the filter, and `binds` fill its ? placeholders in order.
void appendOrderLines(QSqlDatabase &d, TableData &t, const QString &where, std::initializer_list<QVariant> binds,
                      bool stockFigures)
{
    // q.value(n) below reads by position in this select list (0 to 41), so adding or moving a
    // column shifts every later index. The LEFT JOINs keep lines whose item, user, delivery or
    // cargo row is missing; those values come back null and read as empty text or 0. The inner
    // joins drop lines without an order header or customer. The last column falls back to
    // birimfiyat when ilkfiyat is null.
    QSqlQuery q = db::run(d, QStringLiteral(
        "SELECT l.sirano, l.siparis, s.carino, s.tarih, l.stokno, l.barkod, l.stokadi, l.miktar, l.birimfiyat, l.kdv,"
        " l.ind1, l.ind2, l.ind3, l.ind4, l.teslimmiktar, l.veren, k.adi, c.carikod, c.cariadi, s.teslim, s.kargoturu,"
        " t.adi, kt.adi, st.finishkod, st.oem1, st.oem2, st.oem3, st.oem4, st.ureticikodu, st.digeradi, st.dpkod,"
        " st.pkod, st.marka, st.model, st.anagrup, st.ozelkod, st.durum, st.kalan, st.alinansiparis, st.verilensiparis,"
        " l.kapanan, COALESCE(l.ilkfiyat, l.birimfiyat)"
        " FROM siparissatir l JOIN siparis s ON s.idno = l.siparis JOIN cari c ON c.carino = s.carino"
        " LEFT JOIN stok st ON st.stokno = l.stokno LEFT JOIN kullanici k ON k.sirano = l.veren"
        " LEFT JOIN teslim t ON t.sirano = s.teslim LEFT JOIN kargoturu kt ON kt.sirano = s.kargoturu"
        " WHERE %1 ORDER BY s.tarih DESC, s.idno DESC, l.sirano").arg(where), binds);
    // Column indexes are looked up once here, not for every row.
    const PricedLineWriter priced(t);
    while (q.next()) {
        const int r = t.appendRow();
        const int sirano = q.value(0).toInt();
        const int idno = q.value(1).toInt();
        // A day number whose fraction is the time of day.
        const double when = q.value(3).toDouble();
        const double qty = q.value(7).toDouble();
        const double price = q.value(8).toDouble();
        const double vat = q.value(9).toDouble();
        const Rates rates{q.value(10).toDouble(), q.value(11).toDouble(), q.value(12).toDouble(), q.value(13).toDouble()};
        const double delivered = q.value(14).toDouble();
        t.setFloat(r, VERILISTARIHI, when);
        // The floor keeps only the date: 46000.75 gives TARIH 46000 and SAAT "18:00".
        t.setFloat(r, TARIH, std::floor(when));
        t.setString(r, SAAT, wire::fromDayNumber(when).toString(QStringLiteral("HH:mm")));
        // The same line number fills SIRANO and STOKHAR_NO, and the order number fills SIPARISNO
        // and IDNO.
        t.setInt(r, SIRANO, sirano);
        t.setInt(r, STOKHAR_NO, sirano);
        t.setInt(r, SIPARISNO, idno);
        t.setInt(r, IDNO, idno);
        t.setInt(r, CARINO, q.value(2).toInt());
        // AKTAR is always 1 for stored lines.
        t.setInt(r, AKTAR, 1);
        t.setInt(r, STOKNO, q.value(4).toInt());
        t.setInt(r, STOK_STOKNO, q.value(4).toInt());
        t.setString(r, BARKOD, q.value(5).toString());
        t.setString(r, STOKADI, q.value(6).toString());
        t.setFloat(r, ILKFIYAT, q.value(41).toDouble());
        // Fills MIKTAR, BIRIMFIYAT, KDV, the four rates, INDIRIMYAZI, the amounts, and KUR and
        // KURTL from quantity, price, rates and VAT.
        priced.write(t, r, qty, price, rates, vat);
        t.setInt(r, VERENIDNO, q.value(15).toInt());
        t.setInt(r, VERENSIRANO, q.value(15).toInt());
        t.setString(r, VEREN, q.value(16).toString());
        t.setString(r, CARIKOD, q.value(17).toString());
        t.setString(r, CARIADI, q.value(18).toString());
        t.setInt(r, TESLIMID, q.value(19).toInt());
        t.setInt(r, KARGOID, q.value(20).toInt());
        t.setString(r, TESLIM, q.value(21).toString());
        t.setString(r, KARGO, q.value(22).toString());
        // ACIKLAMA is always empty here.
        t.setString(r, ACIKLAMA, QString());
        t.setString(r, FINISHKOD, q.value(23).toString());
        // OEMNO repeats the first OEM code.
        t.setString(r, OEMNO, q.value(24).toString());
        t.setString(r, OEM1, q.value(24).toString());
        t.setString(r, OEM2, q.value(25).toString());
        t.setString(r, OEM3, q.value(26).toString());
        t.setString(r, OEM4, q.value(27).toString());
        t.setString(r, URETICIKODU, q.value(28).toString());
        t.setString(r, DIGERADI, q.value(29).toString());
        t.setString(r, DPKOD, q.value(30).toString());
        t.setString(r, PKOD, q.value(31).toString());
        t.setString(r, MARKA, q.value(32).toString());
        t.setString(r, MODEL, q.value(33).toString());
        t.setString(r, ANAGRUP, q.value(34).toString());
        t.setString(r, OZELKOD, q.value(35).toString());
        t.setInt(r, DURUM, q.value(36).toInt());
        t.setFloat(r, TESLIMEDILEN, delivered);
        // What is still open is the quantity minus what was delivered and what was closed, never
        // below zero: 10 ordered, 6 delivered and 5 closed gives -1, stored as 0.
        t.setFloat(r, KALAN, std::max(0.0, qty - delivered - q.value(40).toDouble()));
        // Callers without stock figures get zeros in these three columns, not the item's values.
        t.setFloat(r, ELDEKI, stockFigures ? q.value(37).toDouble() : 0.0);
        t.setFloat(r, ALINANSIPARIS, stockFigures ? q.value(38).toDouble() : 0.0);
        t.setFloat(r, VERILENSIPARIS, stockFigures ? q.value(39).toDouble() : 0.0);
    }
}

bool stockFigures(const CallContext &ctx)
{
    // With no principal the answer is false.
    const std::optional<Principal> &p = ctx.access.principal();
    return p && p->representative();
}

// The totals are recomputed from the stored lines, not adjusted, so an order with no lines gets
// zeros.
void storeOrderTotals(QSqlDatabase &d, qint64 idno)
{
    QSqlQuery q = db::run(d, QStringLiteral(
        "SELECT miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4 FROM siparissatir WHERE siparis = ?"), {idno});
    double tutar = 0, net = 0, vergi = 0;
    while (q.next()) {
        // Each line goes through lineAmounts, so header totals agree with the figures
        // appendOrderLines shows per line.
        const Rates rates{q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toDouble()};
        const LineAmounts m = lineAmounts(q.value(0).toDouble(), q.value(1).toDouble(), rates, q.value(2).toDouble());
        tutar += m.tutar;
        net += m.netTutar;
        vergi += m.vergiTutari;
    }
    // The per-line amounts are summed first and the sums rounded to two decimals once.
    db::run(d, QStringLiteral("UPDATE siparis SET tutar = ?, nettutar = ?, vergi = ? WHERE idno = ?"),
            {round2(tutar), round2(net), round2(vergi), idno});
}
