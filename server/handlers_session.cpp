// Login, customer card and the overdue-balance warning.
#include "database.h"
#include "handlers.h"
#include "log.h"
#include "options.h"
#include "passwords.h"
#include "pricing.h"
#include "sessions.h"

#include <QThread>
#include <baglantiu.h>
#include <mobilstokunit.h>

namespace handlers {

namespace {

} // namespace

// Builds the workstation record the client reads at start-up and answers it as one value written
// through ObjectWriter.
QJsonArray BuyukGetir(CallContext &ctx, const CallArgs &a)
{
    // An empty id still runs the query below, but the check further down means it is never marked
    // known.
    const QString id = a.text(0);
    TSonucBilgisi s;
    s.setBILGISAYARID(id);
    // The version is set for unknown workstations too: the client checks it first.
    s.setVersion(db::setting(ctx.db, QStringLiteral("beklenensurum"), QStringLiteral("8")).toInt());
    // The seller is the account's own saticino when that is not null, else the customer's; inner
    // joins mean a workstation without account, customer or matching seller gives no row.
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT k.sirano, k.adi, k.carino, k.musteritipi, k.aktif, k.mail, c.carikod, c.cariadi,"
        " s.saticino, s.adi, s.telefon, s.mail"
        " FROM bilgisayar b JOIN kullanici k ON k.sirano = b.kullanici JOIN cari c ON c.carino = k.carino"
        " JOIN satici s ON s.saticino = COALESCE(k.saticino, c.saticino)"
        " WHERE b.bilgisayarid = ?"), {id});
    if (!id.isEmpty() && q.next()) {
        s.setVarmi(true);
        // Before the login only that the workstation is known; the account
        // itself goes to the connection whose session is that account's.
        const std::optional<Principal> &p = ctx.access.principal();
        // Only when the bound principal's user equals this workstation's account are the account,
        // customer and seller fields filled; any other connection, including one not yet logged
        // in, gets only the version, the id and Varmi.
        if (p && p->user == q.value(0).toInt()) {
            s.setSirano(q.value(0).toInt());
            s.setADI(q.value(1).toString());
            s.setCARINO(q.value(2).toInt());
            s.setMusteriTipi(q.value(3).toInt());
            s.setAKTIF(q.value(4).toInt());
            s.setKullanicimail(q.value(5).toString());
            s.setcarikod(q.value(6).toString());
            s.setCariAdi(q.value(7).toString());
            s.setSaticiNo(q.value(8).toInt());
            s.setSaticiAdi(q.value(9).toString());
            s.setSaticiTelefon(q.value(10).toString());
            s.setSaticiMail(q.value(11).toString());
        }
    }
    ObjectWriter w;
    return QJsonArray{w.write(&s)};
}

// The login check: the workstation picks the account, name and password must
// be that account's. Answers 1 when they are (with a session token when the
// account is active; the connection is then that session's), 0 otherwise.
QJsonArray OturumAc(CallContext &ctx, const CallArgs &a)
{
    const QString workstation = a.text(0);
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT k.sirano, k.adi, k.sifre, k.aktif FROM bilgisayar b JOIN kullanici k ON k.sirano = b.kullanici"
        " WHERE b.bilgisayarid = ?"), {workstation});
    // An empty workstation id counts as unknown even if a row matched, so user is 0, name and
    // stored hash are empty and active is false.
    const bool known = !workstation.isEmpty() && q.next();
    const int user = known ? q.value(0).toInt() : 0;
    const QString name = known ? q.value(1).toString() : QString();
    const QString stored = known ? q.value(2).toString() : QString();
    const bool active = known && q.value(3).toInt() == 1;
    // The result is released here, before the throttle, log and session calls that follow.
    q.finish();
    // Failures always count against the workstation key, and also against the account key once the
    // account is known, so one account reached from several workstations shares its count.
    QStringList keys{QStringLiteral("bilgisayar:") + workstation};
    if (known)
        keys << QStringLiteral("kullanici:%1").arg(user);
    // Each refusal records the failure, logs the workstation, the account name (empty when
    // unknown) and the reason, then sleeps for the wait the throttle returned before answering an
    // empty token with 0.
    const auto refuse = [&](const QString &why) {
        const int waitMs = ctx.throttle.failed(keys);
        serverLog(QStringLiteral("giriş başarısız %1 [%2]: %3").arg(workstation, name, why));
        QThread::msleep(ulong(waitMs));
        return QJsonArray{QString(), 0};
    };
    // Checked before the password, so while the keys are locked even correct credentials are
    // refused, and each such try is recorded as another failure.
    if (ctx.throttle.locked(keys))
        return refuse(QStringLiteral("çok sayıda hatalı deneme, geçici olarak kilitli"));
    if (!known)
        return refuse(QStringLiteral("bilgisayar kayıtlı değil"));
    // Both names pass through passwords::fold before comparing; the password is verified first,
    // and both mismatches log the same reason and give the client the same answer.
    const bool nameOk = passwords::fold(a.text(1)) == passwords::fold(name);
    if (!passwords::verify(stored, a.text(2)) || !nameOk)
        return refuse(QStringLiteral("kullanıcı adı ya da şifre yanlış"));
    // A match is reported to the throttle for both keys before the active check, so an inactive
    // account's correct login also counts as a success.
    ctx.throttle.succeeded(keys);
    // An inactive account answers 1 with an empty token: the credentials are right, but no session
    // is opened and the connection stays unbound.
    if (!active)
        return QJsonArray{QString(), 1};
    // The idle limit comes from ctx.limits; the connection is bound only when principalOf yields a
    // principal, yet the token is returned either way.
    const QString token = sessions::open(ctx.db, user, ctx.limits.sessionIdleSeconds);
    if (const std::optional<Principal> p = sessions::principalOf(ctx.db, user))
        ctx.access.bind(*p);
    return QJsonArray{token, 1};
}

// The card of the session's own workstation (the guard checked it).
QJsonArray MobilCariBilgisiGetir(CallContext &ctx, const CallArgs &a)
{
    // Here the workstation id is the second argument; it goes to the access guard before the query
    // runs.
    const QString id = a.text(1);
    ctx.access.workstation(id);
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT c.carino, c.carikod, c.cariadi, c.sehir, c.ilce, c.adres1, c.adres2, c.ulke, c.tel1, c.tel2, c.gsm,"
        " c.fax1, c.fax2, c.email, c.mail, c.yetkili, c.vergidairesi, c.vergino, c.anagrup, c.altgrup, c.ozelkod,"
        " c.tlborc, c.tlalacak, k.adi, s.adi, s.telefon, s.mail"
        " FROM bilgisayar b JOIN kullanici k ON k.sirano = b.kullanici JOIN cari c ON c.carino = k.carino"
        " JOIN satici s ON s.saticino = c.saticino WHERE b.bilgisayarid = ?"), {id});
    // An empty id or no matching row answers a null JSON value instead of an object.
    if (id.isEmpty() || !q.next())
        return QJsonArray{QJsonValue()};
    TMobilCariBilgisi c;
    c.setBILGISAYARID(id);
    c.setCARINO(q.value(0).toInt());
    c.setCARIKOD(q.value(1).toString());
    c.setCARIADI(q.value(2).toString());
    c.setSEHIR(q.value(3).toString());
    c.setILCE(q.value(4).toString());
    c.setADRES1(q.value(5).toString());
    c.setADRES2(q.value(6).toString());
    c.setULKE(q.value(7).toString());
    c.setTEL1(q.value(8).toString());
    c.setTEL2(q.value(9).toString());
    c.setGSM(q.value(10).toString());
    c.setFAX1(q.value(11).toString());
    c.setFAX2(q.value(12).toString());
    c.setEMAIL(q.value(13).toString());
    c.setMAIL(q.value(14).toString());
    c.setYETKILI(q.value(15).toString());
    c.setVERGIDAIRESI(q.value(16).toString());
    c.setVERGINO(q.value(17).toString());
    c.setAnaGrup(q.value(18).toString());
    c.setAltGrup(q.value(19).toString());
    c.setOzelKod(q.value(20).toString());
    c.setTLBORC(q.value(21).toDouble());
    c.setTLALACAK(q.value(22).toDouble());
    // The balance is debit minus credit passed through round2, e.g. 1200.50 − 350.25 = 850.25.
    c.setTLBAKIYE(round2(q.value(21).toDouble() - q.value(22).toDouble()));
    c.setKULLANICIADI(q.value(23).toString());
    // FSIFRE stays empty: no password ever leaves the server.
    c.setSATICIADI(q.value(24).toString());
    c.setSATICITELEFON(q.value(25).toString());
    c.setSATICIMAIL(q.value(26).toString());
    ObjectWriter w;
    return QJsonArray{w.write(&c)};
}

// Answers the overdue warning for a customer the session may read, or an empty string.
QJsonArray CariVadeGunGecmismiBul(CallContext &ctx, const CallArgs &a)
{
    const int carino = ctx.access.customer(a.integer(0));
    QSqlQuery q = db::run(ctx.db, QStringLiteral("SELECT vadegecen, vadetutar FROM cari WHERE carino = ?"), {carino});
    // No row, a non-positive day count or a non-positive amount all answer an empty string; e.g.
    // vadegecen 12 with vadetutar 0 gives no warning.
    if (!q.next() || q.value(0).toInt() <= 0 || q.value(1).toDouble() <= 0)
        return QJsonArray{QString()};
    // The day count and the moneyText form of the amount fill the two placeholders in that order.
    return QJsonArray{QStringLiteral("Vadesi %1 gün geçmiş %2 TL bakiyeniz bulunmaktadır.")
                          .arg(q.value(0).toInt()).arg(moneyText(q.value(1).toDouble()))};
}

} // namespace handlers
