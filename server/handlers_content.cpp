// What the main window shows besides the lists: ticker, badges, banners and
// the announcements, which are also the opening screens.
#include "database.h"
#include "handlers.h"

#include <mobilstokunit.h>
#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

// One screen as the client reads it: the picture as hexadecimal text.
std::unique_ptr<TAcilisEkran> screenOf(const QSqlQuery &q)
{
    auto e = std::make_unique<TAcilisEkran>();
    e->setSiraNo(q.value(0).toInt());
    e->setBaslik(q.value(1).toString());
    e->setArama(q.value(2).toString());
    // The picture bytes are sent as upper-case hexadecimal text, two characters per byte, so bytes
    // 0x0A 0xFF become "0AFF".
    e->setResim(QString::fromLatin1(q.value(3).toByteArray().toHex().toUpper()));
    return e;
}

// Both the single-screen reader and the full list use this query, so a position in one matches the
// same screen in the other: rows are ordered by sira, and ties by sirano.
const QString kScreens = QStringLiteral("SELECT sira, baslik, arama, resim FROM acilisekran ORDER BY sira, sirano");

QJsonArray banner(CallContext &ctx, int place)
{
    // `place` picks the banner row by its yer column; the three BannerResimVer handlers pass 1, 2
    // and 3.
    const QByteArray bytes = db::scalar(ctx.db, QStringLiteral("SELECT resim FROM banner WHERE yer = ?"), {place}).toByteArray();
    // The byte length goes first so the client knows how much of the stream to read; with no
    // matching row the bytes are empty and the length is 0.
    return QJsonArray{double(bytes.size()), wire::encodeStream(bytes)};
}

} // namespace

QJsonArray KayanYaziGetir(CallContext &ctx, const CallArgs &)
{
    // The stored setting is answered as a one-element array.
    return QJsonArray{db::setting(ctx.db, QStringLiteral("kayanyazi"))};
}

// Counts for the tab captions, of the customer the record names (checked).
QJsonArray BalonGetir(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(0));
    // The campaign count is hidden when either the caller's type or the customer record's tip
    // equals 4.
    const bool campaigns = c.type != 4
        && db::scalar(ctx.db, QStringLiteral("SELECT tip FROM cari WHERE carino = ?"), {c.carino}).toInt() != 4;
    // One round trip gives all five figures. The last one sums the open quantity (ordered minus
    // delivered minus closed) over the customer's order lines; a line with miktar 10, teslimmiktar
    // 4 and kapanan 1 adds 5. TOTAL gives 0.0 rather than NULL when no line is open.
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM sepet WHERE carino = ?),"
        " (SELECT COUNT(*) FROM stok WHERE y > 0),"
        " (SELECT COUNT(*) FROM stok WHERE k > 0 AND kampfiyat > 0),"
        " (SELECT COUNT(*) FROM acilisekran),"
        " (SELECT TOTAL(l.miktar - l.teslimmiktar - l.kapanan) FROM siparissatir l JOIN siparis s ON s.idno = l.siparis"
        "  WHERE s.carino = ? AND l.miktar > l.teslimmiktar + l.kapanan)"), {c.carino, c.carino});
    q.next();
    TableData t({{"SEPET", FieldType::Integer}, {"YENI", FieldType::Integer}, {"KAMPANYALI", FieldType::Integer},
                 {"DUYURU", FieldType::Integer}, {"BAKIYE", FieldType::Float}});
    const int r = t.appendRow();
    t.setInt(r, 0, q.value(0).toInt());
    t.setInt(r, 1, q.value(1).toInt());
    t.setInt(r, 2, campaigns ? q.value(2).toInt() : 0);
    t.setInt(r, 3, q.value(3).toInt());
    t.setFloat(r, 4, q.value(4).toDouble());
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray AcilisReklamAdet(CallContext &ctx, const CallArgs &)
{
    return QJsonArray{db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM acilisekran")).toInt()};
}

// The screen at position `sira`, counted from 0; null past the last or below 0.
QJsonArray AcilisREklamVer(CallContext &ctx, const CallArgs &a)
{
    // The position is used as the OFFSET under LIMIT 1, so 0 gives the first screen in kScreens
    // order and 2 gives the third.
    QSqlQuery q = db::run(ctx.db, kScreens + QStringLiteral(" LIMIT 1 OFFSET ?"), {a.integer(0)});
    if (a.integer(0) < 0 || !q.next())
        return QJsonArray{QJsonValue::Null};
    const std::unique_ptr<TAcilisEkran> screen = screenOf(q);
    ObjectWriter w;
    return QJsonArray{w.write(screen.get())};
}

QJsonArray AcilisEkranlarVer2(CallContext &ctx, const CallArgs &)
{
    TAcilisEkranlariki screens;
    QSqlQuery q = db::run(ctx.db, kScreens);
    // Each row goes through the same screenOf as the single-screen reader, so both replies carry
    // the pictures in the same form.
    while (q.next())
        screens.Ekranlar().push_back(screenOf(q));
    ObjectWriter w;
    return QJsonArray{w.write(&screens)};
}

QJsonArray BannerResimVer(CallContext &ctx, const CallArgs &)
{
    return banner(ctx, 1);
}

QJsonArray BannerResimVer2(CallContext &ctx, const CallArgs &)
{
    return banner(ctx, 2);
}

QJsonArray BannerResimVer3(CallContext &ctx, const CallArgs &)
{
    return banner(ctx, 3);
}

} // namespace handlers
