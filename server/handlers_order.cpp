// Delivery and cargo choices, and turning the selected basket lines into an order.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"

#include <QDateTime>
#include <QJsonObject>
#include <baglantiu.h>
#include <tabledata.h>
#include <wire.h>

namespace handlers {

namespace {

// This lists a lookup table's numbers and names in display order, by sira and then sirano. The
// table name is spliced into the SQL text, and the two callers pass fixed names.
QJsonArray choiceReader(CallContext &ctx, const QString &table)
{
    TableData t({{"SIRANO", FieldType::Integer}, {"ADI", FieldType::String}});
    QSqlQuery q = db::run(ctx.db, QStringLiteral("SELECT sirano, adi FROM %1 ORDER BY sira, sirano").arg(table));
    while (q.next()) {
        const int r = t.appendRow();
        t.setInt(r, 0, q.value(0).toInt());
        t.setString(r, 1, q.value(1).toString());
    }
    return QJsonArray{ctx.table(t, false)};
}

} // namespace

QJsonArray TeslimVer(CallContext &ctx, const CallArgs &)
{
    return choiceReader(ctx, QStringLiteral("teslim"));
}

QJsonArray KargoVer(CallContext &ctx, const CallArgs &)
{
    return choiceReader(ctx, QStringLiteral("kargoturu"));
}

QJsonArray KargolarVer(CallContext &ctx, const CallArgs &a)
{
    TableData t({{"SIRANO", FieldType::Integer}, {"ADI", FieldType::String}, {"UYARI", FieldType::String},
                 {"TELEFON", FieldType::String}, {"TURU", FieldType::Integer}});
    // Carriers are filtered by the cargo type in argument 0 and ordered by number.
    QSqlQuery q = db::run(ctx.db, QStringLiteral("SELECT sirano, adi, uyari, telefon, tur FROM kargofirma WHERE tur = ? ORDER BY sirano"),
                          {a.integer(0)});
    while (q.next()) {
        const int r = t.appendRow();
        t.setInt(r, 0, q.value(0).toInt());
        t.setString(r, 1, q.value(1).toString());
        t.setString(r, 2, q.value(2).toString());
        t.setString(r, 3, q.value(3).toString());
        t.setInt(r, 4, q.value(4).toInt());
    }
    return QJsonArray{ctx.table(t, false)};
}

QJsonArray SiparisKaydet(CallContext &ctx, const CallArgs &a)
{
    // The arguments are: 0 the session, 1 the customer, 2 the delivery choice, 3 the cargo type, 4
    // the note, and 6 the carrier.
    const Caller c = ctx.access.caller(a.session(0));
    const int carino = ctx.access.customer(a.integer(1));
    const int teslim = a.integer(2);
    const int kargo = a.integer(3);
    const int firma = a.integer(6);
    const QString key = ctx.requestKey;
    // One transaction: the order header, its lines and the basket removal are
    // stored together or not at all. It also orders two sends of one key.
    db::Transaction t(ctx.db);
    // The order number, and whether it was stored by an earlier send, go into the reply extras;
    // the answer is true in both cases.
    const auto stored = [&](qint64 idno, bool already) {
        ctx.replyExtra.insert(QLatin1String("order"), QJsonObject{{"IDNO", double(idno)}, {"already", already}});
        return QJsonArray{true};
    };
    // With an empty key the resend check is skipped, and NULL is stored as anahtar.
    if (!key.isEmpty()) {
        // A resend after a lost reply: the first send went through.
        const QVariant earlier = db::scalar(ctx.db, QStringLiteral("SELECT idno FROM siparis WHERE carino = ? AND anahtar = ?"),
                                            {carino, key});
        if (earlier.isValid())
            return stored(earlier.toLongLong(), true);
    }
    // The delivery choice must exist, and the carrier must belong to the chosen cargo type.
    // Carrier 5 with tur 2 passes when kargo is 2 and fails when it is 3.
    const bool choicesValid =
        db::scalar(ctx.db, QStringLiteral("SELECT 1 FROM teslim WHERE sirano = ?"), {teslim}).isValid()
        && db::scalar(ctx.db, QStringLiteral("SELECT 1 FROM kargofirma WHERE sirano = ? AND tur = ?"), {firma, kargo}).isValid();
    if (!choicesValid)
        return QJsonArray{false};
    // Only selected basket lines (sec = 1) become the order, and their count is stored in the
    // header as satirsayisi.
    const int lines = db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = ? AND sec = 1"), {carino}).toInt();
    if (lines == 0)
        return QJsonArray{false};
    QSqlQuery head = db::run(ctx.db, QStringLiteral(
        "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, satirsayisi, anahtar)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {carino, wire::toDayNumber(QDateTime::currentDateTime()), teslim, kargo, firma, a.text(4), c.user, lines,
         key.isEmpty() ? QVariant() : QVariant(key)});
    // The header's new idno links the lines below to it.
    const qint64 idno = head.lastInsertId().toLongLong();
    // The selected basket lines are copied in basket order, and each basket row's tarih becomes
    // the line's sepettarihi.
    db::run(ctx.db, QStringLiteral(
        "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k, veren, sepettarihi)"
        " SELECT ?, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k, veren, tarih"
        " FROM sepet WHERE carino = ? AND sec = 1 ORDER BY sirano"), {idno, carino});
    // The totals are stored after the lines are inserted and before the basket rows are removed.
    storeOrderTotals(ctx.db, idno);
    // The same filter as the copy removes exactly the lines that were just copied, inside the same
    // transaction.
    db::run(ctx.db, QStringLiteral("DELETE FROM sepet WHERE carino = ? AND sec = 1"), {carino});
    t.commit();
    return stored(idno, false);
}

} // namespace handlers
