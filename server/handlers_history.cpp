// Previous orders: the order list, an order's lines and footer, and the order
// movements of all items or one.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"

#include <baglantiu.h>
#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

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

// The item's stock figures go to representatives only.
bool stockFigures(const CallContext &ctx)
{
    const std::optional<Principal> &p = ctx.access.principal();
    return p && p->representative();
}

} // namespace

QJsonArray OncekiSiparisler(CallContext &ctx, const CallArgs &a)
{
    const int carino = ctx.access.customer(a.integer(0));
    TableData t = orderTable();
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT s.carino, s.idno, s.tarih, s.veren, kt.adi, te.adi, k.adi, c.carikod, c.cariadi, s.vergi, s.nettutar,"
        " s.tutar, d.adi, kf.adi, s.aciklama, s.alannotu"
        " FROM siparis s JOIN cari c ON c.carino = s.carino"
        " LEFT JOIN kargoturu kt ON kt.sirano = s.kargoturu LEFT JOIN teslim te ON te.sirano = s.teslim"
        " LEFT JOIN kullanici k ON k.sirano = s.veren LEFT JOIN kargofirma kf ON kf.sirano = s.kargofirma"
        " LEFT JOIN siparisdurum d ON d.sirano = s.durum"
        " WHERE s.carino = ? ORDER BY s.tarih DESC, s.idno DESC"), {carino});
    while (q.next()) {
        const int r = t.appendRow();
        t.setInt(r, CARINO, q.value(0).toInt());
        t.setInt(r, IDNO, q.value(1).toInt());
        t.setFloat(r, TARIH, q.value(2).toDouble());
        t.setString(r, KUR, QStringLiteral("TL"));
        t.setFloat(r, KURTL, 1.0);
        t.setInt(r, VERENIDNO, q.value(3).toInt());
        t.setString(r, KARGO, q.value(4).toString());
        t.setString(r, TESLIM, q.value(5).toString());
        t.setString(r, VEREN, q.value(6).toString());
        t.setString(r, CARIKOD, q.value(7).toString());
        t.setString(r, CARIADI, q.value(8).toString());
        t.setFloat(r, VERGI, q.value(9).toDouble());
        t.setFloat(r, NETTUTAR, q.value(10).toDouble());
        t.setFloat(r, TUTAR, q.value(11).toDouble());
        t.setString(r, DURUM, q.value(12).toString());
        t.setString(r, KARGOADI, q.value(13).toString());
        t.setString(r, VERENINNOTU, q.value(14).toString());
        t.setString(r, ALANNOTU, q.value(15).toString());
    }
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray SiparisAyrintisi2(CallContext &ctx, const CallArgs &a)
{
    const int carino = ctx.access.customer(a.integer(0));
    const int idno = a.integer(1);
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
    ctx.access.order(idno);
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT s.aciklama, d.adi, k.adi, kf.adi, s.alannotu, te.adi, kt.adi, s.saticinotu"
        " FROM siparis s LEFT JOIN siparisdurum d ON d.sirano = s.durum LEFT JOIN kullanici k ON k.sirano = s.veren"
        " LEFT JOIN kargofirma kf ON kf.sirano = s.kargofirma LEFT JOIN teslim te ON te.sirano = s.teslim"
        " LEFT JOIN kargoturu kt ON kt.sirano = s.kargoturu WHERE s.idno = ?"), {idno});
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
