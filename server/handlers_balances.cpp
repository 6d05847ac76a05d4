// Open order balances (order lines not fully delivered), their edits, and
// the representatives' two reports.
//
// A line's open balance is miktar - teslimmiktar - kapanan: deleting the
// balance closes what is left, a new balance closes the difference. Edits
// answer 1 when done and 0, with nothing changed, when refused.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"
#include "pricing.h"

#include <QHash>
#include <algorithm>
#include <baglantiu.h>
#include <cmath>
#include <tabledata.h>

namespace handlers {

namespace {

// An order line as an edit finds it.
struct Line {
    qint64 siparis = 0;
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
        "SELECT o.carino, l.stokno, l.barkod, l.miktar, l.teslimmiktar, l.kapanan, l.siparis"
        " FROM siparissatir l JOIN siparis o ON o.idno = l.siparis WHERE l.sirano = ?"), {sirano});
    if (!q.next())
        return false;
    line->carino = q.value(0).toInt();
    line->stokno = q.value(1).toInt();
    line->barkod = q.value(2).toString();
    line->miktar = q.value(3).toDouble();
    line->teslim = q.value(4).toDouble();
    line->kapanan = q.value(5).toDouble();
    line->siparis = q.value(6).toLongLong();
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
    TableData t = orderLineTable();
    appendOrderLines(ctx.db, t, QStringLiteral("s.carino = ? AND l.miktar - l.teslimmiktar - l.kapanan > 0"),
                     {ctx.access.customer(a.integer(0))}, stockFigures(ctx));
    // The balance dialog describes the line by its item.
    const int aciklama = t.indexOf("ACIKLAMA"), stokadi = t.indexOf("STOKADI");
    for (int r = 0; r < t.rowCount(); ++r)
        t.setString(r, aciklama, t.stringRef(r, stokadi));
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
    storeOrderTotals(ctx.db, line.siparis);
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
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT sa.adi, o.idno, o.carino, o.tarih, o.veren, kt.adi, te.adi, k.adi, c.carikod, c.cariadi, sd.adi, kf.adi,"
        " o.vergi, o.nettutar, o.tutar"
        " FROM siparis o JOIN cari c ON c.carino = o.carino JOIN satici sa ON sa.saticino = c.saticino"
        " LEFT JOIN siparisdurum sd ON sd.sirano = o.durum"
        " LEFT JOIN kullanici k ON k.sirano = o.veren LEFT JOIN teslim te ON te.sirano = o.teslim"
        " LEFT JOIN kargoturu kt ON kt.sirano = o.kargoturu LEFT JOIN kargofirma kf ON kf.sirano = o.kargofirma"
        " WHERE o.tarih >= ? AND o.tarih < ? AND o.carino IN (%1) ORDER BY o.tarih, o.idno").arg(inList(customers)),
        {days.from, days.to});
    while (q.next()) {
        const int r = t.appendRow();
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
        t.setString(r, 12, q.value(10).toString());
        t.setString(r, 13, q.value(11).toString());
        t.setFloat(r, 14, q.value(12).toDouble());
        t.setFloat(r, 15, q.value(13).toDouble());
        t.setFloat(r, 16, q.value(14).toDouble());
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
