// Mail and password-change requests sent from the program, and the balance
// the card-payment page is opened with.
#include "access.h"
#include "database.h"
#include "handlers.h"
#include "passwords.h"
#include "pricing.h"
#include "requeststore.h"

namespace handlers {

namespace {

// The parameters both request methods share, in their order.
enum Param { Idsi, Baslik, FirmaAdi, Adres1, Adres2, Ilce, Sehir, Telefon, Fax, Vd, Vn, Yetkili, KullaniciAdi, Sifre,
             Mail, KargoAmbar, Konu };

// Stored for the session's account and its own customer, from the session's
// own workstation (the guard checked `idsi`).
QJsonArray store(CallContext &ctx, const CallArgs &a, const QString &tur, const QString &konu)
{
    ctx.access.workstation(a.text(Idsi));
    const Caller c = ctx.access.caller();
    ReceivedRequest r;
    r.tur = tur;
    r.bilgisayarid = a.text(Idsi);
    r.kullanici = c.user;
    r.carino = c.carino;
    r.fields = {a.text(Baslik), a.text(FirmaAdi), a.text(Adres1), a.text(Adres2), a.text(Ilce), a.text(Sehir),
                a.text(Telefon), a.text(Fax), a.text(Vd), a.text(Vn), a.text(Yetkili), a.text(KullaniciAdi),
                a.text(Mail), a.text(KargoAmbar), konu};
    // Kept as an account's password is: the distributor can set it, nobody can
    // read it. Hashed before the write lock is taken (it takes a while).
    if (!a.text(Sifre).isEmpty())
        r.sifreOzeti = passwords::hash(a.text(Sifre));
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
    const int carino = ctx.access.customer(a.integer(0));
    const QVariant balance = db::scalar(ctx.db, QStringLiteral("SELECT tlborc - tlalacak FROM cari WHERE carino = ?"),
                                        {carino});
    return QJsonArray{balance.isValid() ? moneyText(balance.toDouble()) : QString()};
}

} // namespace handlers
