// Mail and password-change requests sent from the program, and the balance
// the card-payment page is opened with.
#include "database.h"
#include "handlers.h"
#include "pricing.h"
#include "requeststore.h"

#include <QDateTime>

namespace handlers {

namespace {

// The parameters both request methods share, in their order.
enum Param { Idsi, Baslik, FirmaAdi, Adres1, Adres2, Ilce, Sehir, Telefon, Fax, Vd, Vn, Yetkili, KullaniciAdi, Sifre,
             Mail, KargoAmbar, Konu };

QJsonArray store(CallContext &ctx, const CallArgs &a, const QString &tur, const QString &konu)
{
    const QString idsi = a.text(Idsi);
    QSqlQuery q = db::run(ctx.db, QStringLiteral("SELECT k.sirano, k.carino FROM bilgisayar b"
                                                 " JOIN kullanici k ON k.sirano = b.kullanici WHERE b.bilgisayarid = ?"),
                          {idsi});
    if (idsi.isEmpty() || !q.next())
        throw CallError(QStringLiteral("Bilgisayar kayıtlı değil"));
    ReceivedRequest r;
    r.tur = tur;
    r.bilgisayarid = idsi;
    r.kullanici = q.value(0).toInt();
    r.carino = q.value(1).toInt();
    r.fields = {a.text(Baslik), a.text(FirmaAdi), a.text(Adres1), a.text(Adres2), a.text(Ilce), a.text(Sehir),
                a.text(Telefon), a.text(Fax), a.text(Vd), a.text(Vn), a.text(Yetkili), a.text(KullaniciAdi),
                a.text(Mail), a.text(KargoAmbar), konu};
    r.sifre = a.text(Sifre);
    db::Transaction t(ctx.db);
    const int sirano = storeRequest(ctx.db, r);
    t.commit();
    return QJsonArray{sirano};
}

} // namespace

QJsonArray MailGonserCariNormal(CallContext &ctx, const CallArgs &a)
{
    return store(ctx, a, QStringLiteral("mail"), a.text(Konu));
}

QJsonArray MailGonserCari(CallContext &ctx, const CallArgs &a)
{
    return store(ctx, a, QStringLiteral("istek"), QString());
}

QJsonArray CariDurumVer(CallContext &ctx, const CallArgs &a)
{
    const QVariant balance = db::scalar(ctx.db, QStringLiteral("SELECT tlborc - tlalacak FROM cari WHERE carino = ?"),
                                        {a.integer(0)});
    // An unknown customer has no balance: the client reads the empty text as a failure.
    return QJsonArray{balance.isValid() ? moneyText(balance.toDouble()) : QString()};
}

} // namespace handlers
