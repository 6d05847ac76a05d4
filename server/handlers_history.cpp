// Previous orders: the order list, an order's lines and footer, and the order
// movements of all items or one.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"

#include <QHash>
#include <baglantiu.h>
#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

// These are the column indices of orderTable, in the same order as its field list; a new field
// needs its enumerator at the same position.
enum OrderCol {
    CARINO, IDNO, TARIH, KUR, KURTL, VERENIDNO, KARGO, TESLIM, VEREN, CARIKOD, CARIADI, VERGI, NETTUTAR, TUTAR,
    DURUM, KARGOADI, VERENINNOTU, ALANNOTU,
};

TableData orderTable()
{
    using T = FieldType;
    return TableData({
        {"CARINO", T::Integer}, {"IDNO", T::Integer}, {"TARIH", T::DateTime}, {"KUR", T::String},
        {"KURTL", T::Float}, {"VERENIDNO", T::Integer}, {"KARGO", T::String}, {"TESLIM", T::String},
        {"VEREN", T::String}, {"CARIKOD", T::String}, {"CARIADI", T::String}, {"VERGI", T::Float},
        {"NETTUTAR", T::Float}, {"TUTAR", T::Float}, {"DURUM", T::String}, {"KARGOADI", T::String},
        {"VERENINNOTU", T::String}, {"ALANNOTU", T::String},
    });
}

// Number -> name of a small table.
QHash<int, QString> names(QSqlDatabase &d, const QString &sql)
{
    // The first column is the key and the second the name. For a duplicate key, insert replaces
    // the earlier name, so the last row read wins.
    QHash<int, QString> out;
    QSqlQuery q = db::run(d, sql);
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toString());
    return out;
}

} // namespace

QJsonArray OncekiSiparisler(CallContext &ctx, const CallArgs &a)
{
    // The customer number from the client goes through the access check, and the result is what
    // every query below filters on.
    const int carino = ctx.access.customer(a.integer(0));
    TableData t = orderTable();
    // The table is reserved for the customer's order count, so appending rows does not grow it
    // step by step.
    t.reserve(db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM siparis WHERE carino = ?"), {carino}).toInt());
    // Names from the small tables are read once and shared by every row; a
    // long order history then costs only its own columns.
    const QHash<int, QString> users = names(ctx.db, QStringLiteral("SELECT sirano, adi FROM kullanici"));
    const QHash<int, QString> cargoTypes = names(ctx.db, QStringLiteral("SELECT sirano, adi FROM kargoturu"));
    const QHash<int, QString> deliveries = names(ctx.db, QStringLiteral("SELECT sirano, adi FROM teslim"));
    const QHash<int, QString> carriers = names(ctx.db, QStringLiteral("SELECT sirano, adi FROM kargofirma"));
    const QHash<int, QString> states = names(ctx.db, QStringLiteral("SELECT sirano, adi FROM siparisdurum"));
    // The customer's code and name are read once and written unchanged into every row.
    QSqlQuery c = db::run(ctx.db, QStringLiteral("SELECT carikod, cariadi FROM cari WHERE carino = ?"), {carino});
    const QString carikod = c.next() ? c.value(0).toString() : QString();
    const QString cariadi = c.value(1).toString();
    // Every row gets the currency TL with a rate of 1.0.
    const QString kur = QStringLiteral("TL");
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT idno, tarih, veren, kargoturu, teslim, kargofirma, durum, vergi, nettutar, tutar, aciklama, alannotu"
        " FROM siparis WHERE carino = ? ORDER BY tarih DESC, idno DESC"), {carino});
    while (q.next()) {
        const int r = t.appendRow();
        const int veren = q.value(2).toInt();
        t.setInt(r, CARINO, carino);
        t.setInt(r, IDNO, q.value(0).toInt());
        // The date is stored as a day number, with the time of day as the fraction.
        t.setFloat(r, TARIH, q.value(1).toDouble());
        t.setString(r, KUR, kur);
        t.setFloat(r, KURTL, 1.0);
        t.setInt(r, VERENIDNO, veren);
        // A number that is missing from a lookup table gives an empty name, since QHash::value
        // returns a default QString.
        t.setString(r, VEREN, users.value(veren));
        t.setString(r, KARGO, cargoTypes.value(q.value(3).toInt()));
        t.setString(r, TESLIM, deliveries.value(q.value(4).toInt()));
        t.setString(r, KARGOADI, carriers.value(q.value(5).toInt()));
        t.setString(r, DURUM, states.value(q.value(6).toInt()));
        t.setString(r, CARIKOD, carikod);
        t.setString(r, CARIADI, cariadi);
        t.setFloat(r, VERGI, q.value(7).toDouble());
        t.setFloat(r, NETTUTAR, q.value(8).toDouble());
        t.setFloat(r, TUTAR, q.value(9).toDouble());
        t.setString(r, VERENINNOTU, q.value(10).toString());
        t.setString(r, ALANNOTU, q.value(11).toString());
    }
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray SiparisAyrintisi2(CallContext &ctx, const CallArgs &a)
{
    const int carino = ctx.access.customer(a.integer(0));
    const int idno = a.integer(1);
    // The order number is checked by access before anything is read, and the lines are also
    // filtered on both the customer and the order.
    ctx.access.order(idno);
    TableData t = orderLineTable();
    appendOrderLines(ctx.db, t, QStringLiteral("s.carino = ? AND s.idno = ?"), {carino, idno}, stockFigures(ctx));
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray TumSiparislerVer(CallContext &ctx, const CallArgs &a)
{
    const int carino = ctx.access.customer(a.integer(0));
    const int stokno = a.integer(1);
    TableData t = orderLineTable();
    // A stock number of 0 means the lines of every item; any other value keeps only the lines of
    // that item.
    if (stokno == 0)
        appendOrderLines(ctx.db, t, QStringLiteral("s.carino = ?"), {carino}, stockFigures(ctx));
    else
        appendOrderLines(ctx.db, t, QStringLiteral("s.carino = ? AND l.stokno = ?"), {carino, stokno}, stockFigures(ctx));
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray SiparisAytintisiDip(CallContext &ctx, const CallArgs &a)
{
    // The client sends 0 for the customer: the order number alone names the order.
    const int idno = a.integer(1);
    // Only the order number is checked here, because the customer argument is never read.
    ctx.access.order(idno);
    // The LEFT JOINs keep the order even when a lookup row is missing; that name then comes back
    // NULL and is read as an empty string.
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT s.aciklama, d.adi, k.adi, kf.adi, s.alannotu, te.adi, kt.adi, s.saticinotu"
        " FROM siparis s LEFT JOIN siparisdurum d ON d.sirano = s.durum LEFT JOIN kullanici k ON k.sirano = s.veren"
        " LEFT JOIN kargofirma kf ON kf.sirano = s.kargofirma LEFT JOIN teslim te ON te.sirano = s.teslim"
        " LEFT JOIN kargoturu kt ON kt.sirano = s.kargoturu WHERE s.idno = ?"), {idno});
    // When no order has this number, the call fails with the number in the message.
    if (!q.next())
        throw CallError(QStringLiteral("Sipariş bulunamadı: %1").arg(idno));
    TSiparisDipAyrinti dip;
    dip.setSizinMesaj(q.value(0).toString());
    dip.setDurumu(q.value(1).toString());
    dip.setVeren(q.value(2).toString());
    dip.setKargo(q.value(3).toString());
    dip.setBizimMesaj(q.value(4).toString());
    dip.setTeslimCinsi(q.value(5).toString());
    dip.setKargoCinsi(q.value(6).toString());
    dip.setSaticiNotu(q.value(7).toString());
    ObjectWriter w;
    return QJsonArray{w.write(&dip)};
}

} // namespace handlers
