// Open order balances (order lines not fully delivered), their edits, and
// the representatives' two reports.
//
// A line's open balance is miktar - teslimmiktar - kapanan: deleting the
// balance closes what is left, a new balance closes the difference. Edits
// answer 1 when done and 0, with nothing changed, when refused.
#include "database.h"
#include "handlers.h"
#include "pricing.h"

#include <QHash>
#include <algorithm>
#include <baglantiu.h>
#include <cmath>
#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

enum Col {
    VERILISTARIHI, SIRANO, SIPARISNO, CARINO, TARIH, AKTAR, STOKNO, BARKOD, FINISHKOD, OEMNO, STOKADI, MIKTAR,
    BIRIMFIYAT, ILKFIYAT, TUTAR, INDIRIMYAZI, INDIRIMORANI1, INDIRIMORANI2, INDIRIMORANI3, INDIRIMORANI4,
    INDIRIMTUTAR, NETBIRIMFIYAT, KDV, VERGITUTARI, NETTUTAR, KUR, KURTL, VERENIDNO, SAAT, TESLIMID, KARGOID,
    ACIKLAMA, IDNO, VERENSIRANO, VEREN, CARIKOD, CARIADI, OEM1, OEM2, OEM3, OEM4, STOK_STOKNO, URETICIKODU,
    DIGERADI, DPKOD, PKOD, MARKA, MODEL, ANAGRUP, OZELKOD, TESLIM, KARGO, TESLIMEDILEN, KALAN, STOKHAR_NO,
    ELDEKI, DURUM, ALINANSIPARIS, VERILENSIPARIS,
};

TableData balanceTable()
{
    using T = FieldType;
    return TableData({
        {"VERILISTARIHI", T::DateTime}, {"SIRANO", T::Integer}, {"SIPARISNO", T::Integer}, {"CARINO", T::Integer},
        {"TARIH", T::DateTime}, {"AKTAR", T::Integer}, {"STOKNO", T::Integer}, {"BARKOD", T::String},
        {"FINISHKOD", T::String}, {"OEMNO", T::String}, {"STOKADI", T::String}, {"MIKTAR", T::Float},
        {"BIRIMFIYAT", T::Float}, {"ILKFIYAT", T::Float}, {"TUTAR", T::Float}, {"INDIRIMYAZI", T::String},
        {"INDIRIMORANI1", T::Float}, {"INDIRIMORANI2", T::Float}, {"INDIRIMORANI3", T::Float},
        {"INDIRIMORANI4", T::Float}, {"INDIRIMTUTAR", T::Float}, {"NETBIRIMFIYAT", T::Float}, {"KDV", T::Float},
        {"VERGITUTARI", T::Float}, {"NETTUTAR", T::Float}, {"KUR", T::Float}, {"KURTL", T::Float},
        {"VERENIDNO", T::Integer}, {"SAAT", T::String}, {"TESLIMID", T::Integer}, {"KARGOID", T::Integer},
        {"ACIKLAMA", T::String}, {"IDNO", T::Integer}, {"VERENSIRANO", T::Integer}, {"VEREN", T::String},
        {"CARIKOD", T::String}, {"CARIADI", T::String}, {"OEM1", T::String}, {"OEM2", T::String},
        {"OEM3", T::String}, {"OEM4", T::String}, {"STOK_STOKNO", T::Integer}, {"URETICIKODU", T::String},
        {"DIGERADI", T::String}, {"DPKOD", T::String}, {"PKOD", T::String}, {"MARKA", T::String},
        {"MODEL", T::String}, {"ANAGRUP", T::String}, {"OZELKOD", T::String}, {"TESLIM", T::String},
        {"KARGO", T::String}, {"TESLIMEDILEN", T::Float}, {"KALAN", T::Float}, {"STOKHAR_NO", T::Integer},
        {"ELDEKI", T::Float}, {"DURUM", T::Integer}, {"ALINANSIPARIS", T::Float}, {"VERILENSIPARIS", T::Float},
    });
}

// The state of an order as the lists show it.
QString orderStateText(int durum)
{
    switch (durum) {
    case 0: return QStringLiteral("Onay Bekliyor");
    case 1: return QStringLiteral("Hazırlanıyor");
    case 2: return QStringLiteral("Kısmen Sevk Edildi");
    case 3: return QStringLiteral("Sevk Edildi");
    default: return QStringLiteral("İptal Edildi");
    }
}

// An order line as an edit finds it.
struct Line {
    int carino = 0;
    int stokno = 0;
    QString barkod;
    double miktar = 0;
    double teslim = 0;
    double kapanan = 0;
    double open() const { return miktar - teslim - kapanan; }
};

// The line of an edit, if the row's keys name it: the line number twice (the
// stand-in keeps one stock movement per order line), its item unless 0, and
// its barcode. It must belong to the record's customer (the access check let
// through a line of any customer the session reaches) and still be open.
bool openLineOf(CallContext &ctx, const Caller &c, const CallArgs &a, Line *line)
{
    const int sirano = a.integer(2);
    if (ctx.access.orderLine(sirano) != c.carino)
        return false;
    if (a.integer(3) != sirano)
        return false;
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT o.carino, l.stokno, l.barkod, l.miktar, l.teslimmiktar, l.kapanan"
        " FROM siparissatir l JOIN siparis o ON o.idno = l.siparis WHERE l.sirano = ?"), {sirano});
    if (!q.next())
        return false;
    line->carino = q.value(0).toInt();
    line->stokno = q.value(1).toInt();
    line->barkod = q.value(2).toString();
    line->miktar = q.value(3).toDouble();
    line->teslim = q.value(4).toDouble();
    line->kapanan = q.value(5).toDouble();
    return (a.integer(1) == 0 || a.integer(1) == line->stokno)
        && a.text(6) == line->barkod && line->open() > 0;
}

QJsonArray done(db::Transaction &t)
{
    t.commit();
    return QJsonArray{1};
}

// Customers whose orders a representative's reports cover: those assigned to him.
QList<int> reportCustomers(CallContext &ctx, const CallArgs &a)
{
    ctx.access.representative();
    ctx.access.caller(a.session(0));
    return ctx.access.customers();
}

QString inList(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("NULL") : parts.join(u',');
}

// Whole days from the first date's day to the second's, both included.
struct DayRange {
    double from, to;
};
DayRange daysOf(const CallArgs &a)
{
    return {std::floor(a.number(1)), std::floor(a.number(2)) + 1};
}

} // namespace

QJsonArray BakiyelerVer2(CallContext &ctx, const CallArgs &a)
{
    TableData t = balanceTable();
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT l.sirano, o.idno, o.carino, o.tarih, l.stokno, l.barkod, l.stokadi, l.miktar, l.birimfiyat,"
        " COALESCE(l.ilkfiyat, l.birimfiyat), l.kdv, l.ind1, l.ind2, l.ind3, l.ind4, l.veren, k.adi, c.carikod,"
        " c.cariadi, s.finishkod, s.oem1, s.oem2, s.oem3, s.oem4, s.ureticikodu, s.digeradi, s.dpkod, s.pkod,"
        " s.marka, s.model, s.anagrup, s.ozelkod, te.adi, kt.adi, l.teslimmiktar,"
        " l.miktar - l.teslimmiktar - l.kapanan, s.kalan, s.durum, s.alinansiparis, s.verilensiparis,"
        " o.teslim, o.kargoturu"
        " FROM siparissatir l JOIN siparis o ON o.idno = l.siparis JOIN stok s ON s.stokno = l.stokno"
        " JOIN cari c ON c.carino = o.carino LEFT JOIN kullanici k ON k.sirano = l.veren"
        " LEFT JOIN teslim te ON te.sirano = o.teslim LEFT JOIN kargoturu kt ON kt.sirano = o.kargoturu"
        " WHERE o.carino = ? AND l.miktar - l.teslimmiktar - l.kapanan > 0"
        " ORDER BY o.tarih, l.sirano"), {ctx.access.customer(a.integer(0))});
    while (q.next()) {
        const int r = t.appendRow();
        const double qty = q.value(7).toDouble();
        const Rates rates{q.value(11).toDouble(), q.value(12).toDouble(), q.value(13).toDouble(), q.value(14).toDouble()};
        const LineAmounts m = lineAmounts(qty, q.value(8).toDouble(), rates, q.value(10).toDouble());
        const double when = q.value(3).toDouble();
        t.setFloat(r, VERILISTARIHI, when);
        t.setFloat(r, TARIH, std::floor(when));
        t.setString(r, SAAT, wire::fromDayNumber(when).toString(QStringLiteral("HH:mm")));
        t.setInt(r, SIRANO, q.value(0).toInt());
        t.setInt(r, STOKHAR_NO, q.value(0).toInt());
        t.setInt(r, SIPARISNO, q.value(1).toInt());
        t.setInt(r, IDNO, q.value(1).toInt());
        t.setInt(r, CARINO, q.value(2).toInt());
        t.setInt(r, AKTAR, 0);
        t.setInt(r, STOKNO, q.value(4).toInt());
        t.setInt(r, STOK_STOKNO, q.value(4).toInt());
        t.setString(r, BARKOD, q.value(5).toString());
        t.setString(r, STOKADI, q.value(6).toString());
        t.setString(r, ACIKLAMA, q.value(6).toString());
        t.setFloat(r, MIKTAR, qty);
        t.setFloat(r, BIRIMFIYAT, q.value(8).toDouble());
        t.setFloat(r, ILKFIYAT, q.value(9).toDouble());
        t.setFloat(r, KDV, q.value(10).toDouble());
        t.setFloat(r, INDIRIMORANI1, rates[0]);
        t.setFloat(r, INDIRIMORANI2, rates[1]);
        t.setFloat(r, INDIRIMORANI3, rates[2]);
        t.setFloat(r, INDIRIMORANI4, rates[3]);
        t.setString(r, INDIRIMYAZI, discountText(rates));
        t.setFloat(r, TUTAR, m.tutar);
        t.setFloat(r, INDIRIMTUTAR, m.indirimTutar);
        t.setFloat(r, NETTUTAR, m.netTutar);
        t.setFloat(r, VERGITUTARI, m.vergiTutari);
        t.setFloat(r, NETBIRIMFIYAT, m.netBirimFiyat);
        t.setFloat(r, KUR, 1.0);
        t.setFloat(r, KURTL, 1.0);
        t.setInt(r, VERENIDNO, q.value(15).toInt());
        t.setInt(r, VERENSIRANO, q.value(15).toInt());
        t.setString(r, VEREN, q.value(16).toString());
        t.setString(r, CARIKOD, q.value(17).toString());
        t.setString(r, CARIADI, q.value(18).toString());
        t.setString(r, FINISHKOD, q.value(19).toString());
        t.setString(r, OEM1, q.value(20).toString());
        t.setString(r, OEMNO, q.value(20).toString());
        t.setString(r, OEM2, q.value(21).toString());
        t.setString(r, OEM3, q.value(22).toString());
        t.setString(r, OEM4, q.value(23).toString());
        t.setString(r, URETICIKODU, q.value(24).toString());
        t.setString(r, DIGERADI, q.value(25).toString());
        t.setString(r, DPKOD, q.value(26).toString());
        t.setString(r, PKOD, q.value(27).toString());
        t.setString(r, MARKA, q.value(28).toString());
        t.setString(r, MODEL, q.value(29).toString());
        t.setString(r, ANAGRUP, q.value(30).toString());
        t.setString(r, OZELKOD, q.value(31).toString());
        t.setString(r, TESLIM, q.value(32).toString());
        t.setString(r, KARGO, q.value(33).toString());
        t.setFloat(r, TESLIMEDILEN, q.value(34).toDouble());
        t.setFloat(r, KALAN, q.value(35).toDouble());
        t.setFloat(r, ELDEKI, q.value(36).toDouble());
        t.setInt(r, DURUM, q.value(37).toInt());
        t.setFloat(r, ALINANSIPARIS, q.value(38).toDouble());
        t.setFloat(r, VERILENSIPARIS, q.value(39).toDouble());
        t.setInt(r, TESLIMID, q.value(40).toInt());
        t.setInt(r, KARGOID, q.value(41).toInt());
    }
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray BakiyeDuzenle(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(0));
    db::Transaction t(ctx.db);
    Line line;
    if (!openLineOf(ctx, c, a, &line))
        return QJsonArray{0};
    db::run(ctx.db, QStringLiteral("UPDATE siparissatir SET kapanan = miktar - teslimmiktar WHERE sirano = ?"), {a.integer(2)});
    return done(t);
}

QJsonArray BakiyeDegistir(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(0));
    const double balance = a.number(5);
    db::Transaction t(ctx.db);
    Line line;
    // A whole number from 1 up to what was ordered and not delivered.
    if (!openLineOf(ctx, c, a, &line) || balance != std::floor(balance) || balance < 1
        || balance > line.miktar - line.teslim)
        return QJsonArray{0};
    db::run(ctx.db, QStringLiteral("UPDATE siparissatir SET kapanan = miktar - teslimmiktar - ? WHERE sirano = ?"),
            {balance, a.integer(2)});
    return done(t);
}

QJsonArray BakiyeFiyatDegistir(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(0));
    const double price = a.number(7);
    const double discount = a.number(8);
    // Only a senior representative changes prices; a dealer never does.
    if (c.type != 2 || !(price > 0) || price > 1e9 || discount < 0 || discount >= 100)
        return QJsonArray{0};
    db::Transaction t(ctx.db);
    Line line;
    if (!openLineOf(ctx, c, a, &line))
        return QJsonArray{0};
    db::run(ctx.db, QStringLiteral(
        "UPDATE siparissatir SET ilkfiyat = COALESCE(ilkfiyat, birimfiyat), birimfiyat = ?, ind1 = ?, ind2 = 0,"
        " ind3 = 0, ind4 = 0 WHERE sirano = ?"), {price, discount, a.integer(2)});
    return done(t);
}

QJsonArray RaporAlinanSiparisler(CallContext &ctx, const CallArgs &a)
{
    const QList<int> customers = reportCustomers(ctx, a);
    const DayRange days = daysOf(a);
    using T = FieldType;
    TableData t({{"SATICIADI", T::String}, {"IDNO", T::Float}, {"CARINO", T::Integer}, {"TARIH", T::DateTime},
                 {"KUR", T::String}, {"KURTL", T::Float}, {"VERENIDNO", T::Integer}, {"KARGO", T::String},
                 {"TESLIM", T::String}, {"VEREN", T::String}, {"CARIKOD", T::String}, {"CARIADI", T::String},
                 {"DURUM", T::String}, {"KARGOADI", T::String}, {"VERGI", T::Float}, {"NETTUTAR", T::Float},
                 {"TUTAR", T::Float}});
    // Amounts per line (each rounded as the order shows it), summed per order.
    struct Sums {
        double vergi = 0, net = 0, tutar = 0;
    };
    QHash<qint64, Sums> sums;
    QSqlQuery lines = db::run(ctx.db, QStringLiteral(
        "SELECT l.siparis, l.miktar, l.birimfiyat, l.ind1, l.ind2, l.ind3, l.ind4, l.kdv"
        " FROM siparissatir l JOIN siparis o ON o.idno = l.siparis"
        " WHERE o.tarih >= ? AND o.tarih < ? AND o.carino IN (%1)").arg(inList(customers)), {days.from, days.to});
    while (lines.next()) {
        const LineAmounts m = lineAmounts(lines.value(1).toDouble(), lines.value(2).toDouble(),
                                          {lines.value(3).toDouble(), lines.value(4).toDouble(),
                                           lines.value(5).toDouble(), lines.value(6).toDouble()},
                                          lines.value(7).toDouble());
        Sums &s = sums[lines.value(0).toLongLong()];
        s.vergi += m.vergiTutari;
        s.net += m.netTutar;
        s.tutar += m.tutar;
    }
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT sa.adi, o.idno, o.carino, o.tarih, o.veren, kt.adi, te.adi, k.adi, c.carikod, c.cariadi, o.durum, kf.adi"
        " FROM siparis o JOIN cari c ON c.carino = o.carino JOIN satici sa ON sa.saticino = c.saticino"
        " LEFT JOIN kullanici k ON k.sirano = o.veren LEFT JOIN teslim te ON te.sirano = o.teslim"
        " LEFT JOIN kargoturu kt ON kt.sirano = o.kargoturu LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirma"
        " WHERE o.tarih >= ? AND o.tarih < ? AND o.carino IN (%1) ORDER BY o.tarih, o.idno").arg(inList(customers)),
        {days.from, days.to});
    while (q.next()) {
        const int r = t.appendRow();
        const Sums s = sums.value(q.value(1).toLongLong());
        t.setString(r, 0, q.value(0).toString());
        t.setFloat(r, 1, q.value(1).toDouble());
        t.setInt(r, 2, q.value(2).toInt());
        t.setFloat(r, 3, std::floor(q.value(3).toDouble()));
        t.setString(r, 4, QStringLiteral("TL"));
        t.setFloat(r, 5, 1.0);
        t.setInt(r, 6, q.value(4).toInt());
        t.setString(r, 7, q.value(5).toString());
        t.setString(r, 8, q.value(6).toString());
        t.setString(r, 9, q.value(7).toString());
        t.setString(r, 10, q.value(8).toString());
        t.setString(r, 11, q.value(9).toString());
        t.setString(r, 12, orderStateText(q.value(10).toInt()));
        t.setString(r, 13, q.value(11).toString());
        t.setFloat(r, 14, round2(s.vergi));
        t.setFloat(r, 15, round2(s.net));
        t.setFloat(r, 16, round2(s.tutar));
    }
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray RaporEnCokSatilanStoklar(CallContext &ctx, const CallArgs &a)
{
    const QList<int> customers = reportCustomers(ctx, a);
    const DayRange days = daysOf(a);
    struct Item {
        QString barkod, kod, adi, departman;
        double miktar = 0, net = 0, vergi = 0, tutar = 0;
    };
    QHash<int, Item> items;
    // What was ordered and not closed counts as sold.
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT l.stokno, s.barkod, s.finishkod, s.adi, s.anagrup, l.miktar - l.kapanan, l.birimfiyat,"
        " l.ind1, l.ind2, l.ind3, l.ind4, l.kdv"
        " FROM siparissatir l JOIN siparis o ON o.idno = l.siparis JOIN stok s ON s.stokno = l.stokno"
        " WHERE o.tarih >= ? AND o.tarih < ? AND o.carino IN (%1) AND l.miktar - l.kapanan > 0")
        .arg(inList(customers)), {days.from, days.to});
    while (q.next()) {
        Item &it = items[q.value(0).toInt()];
        if (it.barkod.isEmpty()) {
            it.barkod = q.value(1).toString();
            it.kod = q.value(2).toString();
            it.adi = q.value(3).toString();
            it.departman = q.value(4).toString();
        }
        const double qty = q.value(5).toDouble();
        const LineAmounts m = lineAmounts(qty, q.value(6).toDouble(),
                                          {q.value(7).toDouble(), q.value(8).toDouble(), q.value(9).toDouble(),
                                           q.value(10).toDouble()},
                                          q.value(11).toDouble());
        it.miktar += qty;
        it.net += m.netTutar;
        it.vergi += m.vergiTutari;
        it.tutar += m.tutar;
    }
    QList<Item> sorted = items.values();
    // Most sold first; equal quantities by amount, then by name.
    std::sort(sorted.begin(), sorted.end(), [](const Item &x, const Item &y) {
        if (x.miktar != y.miktar)
            return x.miktar > y.miktar;
        if (x.tutar != y.tutar)
            return x.tutar > y.tutar;
        return x.adi < y.adi;
    });
    using T = FieldType;
    TableData t({{"BARKOD", T::String}, {"KOD", T::String}, {"ADI", T::String}, {"DEPARTMAN", T::String},
                 {"MIKTAR", T::Float}, {"NETTUTAR", T::Float}, {"TLVERGI", T::Float}, {"TUTAR", T::Float}});
    for (const Item &it : std::as_const(sorted)) {
        const int r = t.appendRow();
        t.setString(r, 0, it.barkod);
        t.setString(r, 1, it.kod);
        t.setString(r, 2, it.adi);
        t.setString(r, 3, it.departman);
        t.setFloat(r, 4, it.miktar);
        t.setFloat(r, 5, round2(it.net));
        t.setFloat(r, 6, round2(it.vergi));
        t.setFloat(r, 7, round2(it.tutar));
    }
    return QJsonArray{ctx.table(t, false)};
}

} // namespace handlers
