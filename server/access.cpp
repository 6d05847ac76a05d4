/*
 * Decides on the server whether a call may run. guardFor maps each method name to a Guard: what
 * the caller needs (nothing, a session or a representative) and which arguments, by index, name
 * items to check. admit applies the guard; item checks find the owning customer in the database
 * and hand it to customer, which allows a customer only their own number and a representative only
 * customers whose saticino is theirs. Every refusal logs method, peer, user and reason, then
 * throws Refused with a user-facing text, so each check either returns or throws.
 */
#include "access.h"

#include "handlers.h"
#include "log.h"

#include <QHash>
#include <QSqlQuery>
#include <baglantiu.h>
#include <methods.h>

const char *const kNoSessionText = "Oturum açık değil ya da süresi doldu: lütfen yeniden giriş yapın";
const char *const kRefusedText = "Bu kayda erişim yetkiniz yok";

// Every method of the signature table, with what it needs. A method missing
// here is refused for everyone (tests keep the two tables in step).
const Guard *guardFor(const QString &method)
{
    using C = Check;
    // Shared guards: open needs nothing, session needs only a logged-in caller.
    static const Guard open{Need::Nothing, {}};
    static const Guard session{Need::Session, {}};
    static const QHash<QString, Guard> guards = {
        // Login: the workstation's account and version, then the password.
        {QStringLiteral("BuyukGetir"), open},
        {QStringLiteral("OturumAc"), open},
        // Catalogue
        {QStringLiteral("KampanyaliVer2"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("StokAraGetir"), {Need::Session, {{C::Record, 1}}}},
        {QStringLiteral("YenilerVer2"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("ResimVer5"), session},
        // Basket and order
        {QStringLiteral("SepetEkle2"), {Need::Session, {{C::Record, 0}, {C::Customer, 1}}}},
        {QStringLiteral("SepetGuncelle2"), {Need::Session, {{C::Record, 0}, {C::Customer, 1}, {C::BasketLine, 10}}}},
        {QStringLiteral("SepetHepsiniSil"), {Need::Session, {{C::Record, 0}}}},
        {QStringLiteral("SepetSatirSil"), {Need::Session, {{C::Record, 0}, {C::BasketLine, 1}}}},
        {QStringLiteral("SepetSecimGuncelle"), {Need::Session, {{C::BasketLine, 0}}}},
        {QStringLiteral("SepetVer2"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("CariVadeGunGecmismiBul"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("KargoVer"), session},
        {QStringLiteral("KargolarVer"), session},
        {QStringLiteral("SiparisKaydet"), {Need::Session, {{C::Record, 0}, {C::Customer, 1}}}},
        {QStringLiteral("TeslimVer"), session},
        // Previous orders, statement, balances
        {QStringLiteral("OncekiSiparisler"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("SiparisAyrintisi2"), {Need::Session, {{C::Customer, 0}, {C::Order, 1}}}},
        {QStringLiteral("TumSiparislerVer"), {Need::Session, {{C::Customer, 0}}}},
        // The client always sends 0 as the customer here: the order decides.
        {QStringLiteral("SiparisAytintisiDip"), {Need::Session, {{C::Order, 1}}}},
        {QStringLiteral("CariEkstreVer"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("FaturaAltGetir"), {Need::Session, {{C::Document, 0}}}},
        {QStringLiteral("FaturaGetir"), {Need::Session, {{C::Customer, 0}, {C::Document, 1}}}},
        {QStringLiteral("SAnalPosPdfVer"), {Need::Session, {{C::Payment, 0}}}},
        {QStringLiteral("SanalposSiranoVer"), {Need::Session, {{C::Document, 0}}}},
        {QStringLiteral("Tahsilat"), {Need::Session, {{C::Document, 0}}}},
        {QStringLiteral("BakiyeDegistir"), {Need::Session, {{C::Record, 0}, {C::OrderLine, 2}}}},
        {QStringLiteral("BakiyeDuzenle"), {Need::Session, {{C::Record, 0}, {C::OrderLine, 2}}}},
        {QStringLiteral("BakiyeFiyatDegistir"), {Need::Representative, {{C::Record, 0}, {C::OrderLine, 2}}}},
        {QStringLiteral("BakiyelerVer2"), {Need::Session, {{C::Customer, 0}}}},
        {QStringLiteral("CariDurumVer"), {Need::Session, {{C::Customer, 0}}}},
        // Representative's tools
        {QStringLiteral("RaporAlinanSiparisler"), {Need::Representative, {{C::Record, 0}}}},
        {QStringLiteral("RaporEnCokSatilanStoklar"), {Need::Representative, {{C::Record, 0}}}},
        {QStringLiteral("CariAra"), {Need::Representative, {}}},
        {QStringLiteral("CariSepetVer"), {Need::Representative, {}}},
        {QStringLiteral("RaporGetir"), {Need::Representative, {{C::CustomerOrAll, 3}}}},
        {QStringLiteral("SepetSayisi"), {Need::Session, {{C::Record, 0}}}},
        {QStringLiteral("TusSonuclariVer"), {Need::Session, {{C::Record, 0}}}},
        // Main-window content
        {QStringLiteral("AcilisEkranlarVer2"), session},
        {QStringLiteral("BalonGetir"), {Need::Session, {{C::Record, 0}}}},
        {QStringLiteral("KayanYaziGetir"), session},
        {QStringLiteral("AcilisREklamVer"), session},
        {QStringLiteral("AcilisReklamAdet"), session},
        {QStringLiteral("BannerResimVer"), session},
        {QStringLiteral("BannerResimVer2"), session},
        {QStringLiteral("BannerResimVer3"), session},
        // Mail and requests from inside the program, after login: the login's
        // access request is a page of the web site and calls none of them.
        {QStringLiteral("MailGonserCari"), {Need::Session, {{C::Workstation, 0}}}},
        {QStringLiteral("MailGonserCariNormal"), {Need::Session, {{C::Workstation, 0}}}},
        {QStringLiteral("MobilCariBilgisiGetir"), {Need::Session, {{C::Workstation, 1}}}},
    };
    // An unknown name yields nullptr, which admit refuses.
    const auto it = guards.constFind(method);
    return it == guards.constEnd() ? nullptr : &*it;
}

QString checkName(Check c)
{
    switch (c) {
    case Check::Customer: return QStringLiteral("customer");
    case Check::CustomerOrAll: return QStringLiteral("customer or 0 (all)");
    case Check::Record: return QStringLiteral("session record's FCARINO");
    case Check::BasketLine: return QStringLiteral("basket line");
    case Check::Order: return QStringLiteral("order");
    case Check::OrderLine: return QStringLiteral("order line");
    case Check::Document: return QStringLiteral("statement document");
    case Check::Payment: return QStringLiteral("card payment");
    case Check::Workstation: return QStringLiteral("own workstation");
    }
    return QString();
}

void Access::refuse(const QString &why, const char *text) const
{
    serverLog(QStringLiteral("reddedildi %1 %2 [%3]: %4")
                  .arg(m_method, m_peer, m_principal ? m_principal->userName : QStringLiteral("oturumsuz"), why));
    // refuse always throws, so code after a refusal never runs; customer relies on this instead of
    // a final return.
    throw Refused(QString::fromUtf8(text));
}

const Principal &Access::session() const
{
    if (!m_principal)
        refuse(QStringLiteral("oturum yok"), kNoSessionText);
    return *m_principal;
}

void Access::admit(const MethodSignature &sig, const CallArgs &args) const
{
    const Guard *g = guardFor(sig.name);
    if (!g)
        refuse(QStringLiteral("yöntemin erişim kuralı yok"));
    // Methods that need nothing return before any session check, which lets login run without a
    // session.
    if (g->need == Need::Nothing)
        return;
    if (g->need == Need::Representative)
        representative();
    else
        session();
    // Checks run in table order and the first failure throws; for SepetGuncelle2 the record at 0,
    // the customer at 1, then the basket line at 10.
    for (const ParamCheck &c : g->checks) {
        switch (c.check) {
        case Check::Customer: customer(args.integer(c.param)); break;
        case Check::CustomerOrAll:
            // Zero asks for all customers and is allowed only to a representative, as for
            // RaporGetir's argument 3.
            if (args.integer(c.param) != 0)
                customer(args.integer(c.param));
            else
                representative();
            break;
        case Check::Record: caller(args.session(c.param)); break;
        case Check::BasketLine: basketLine(args.integer(c.param)); break;
        case Check::Order: order(args.integer(c.param)); break;
        case Check::OrderLine: orderLine(args.integer(c.param)); break;
        case Check::Document: document(args.integer(c.param)); break;
        case Check::Payment: payment(args.integer(c.param)); break;
        case Check::Workstation: workstation(args.text(c.param)); break;
        }
    }
}

Caller Access::caller() const
{
    const Principal &p = session();
    return Caller{p.user, p.userName, p.type, p.carino};
}

Caller Access::caller(const TSonucBilgisi *record) const
{
    const Principal &p = session();
    if (!record)
        refuse(QStringLiteral("oturum kaydı yok"));
    // The record is the client's: only the customer it names is read, and checked.
    return Caller{p.user, p.userName, p.type, customer(record->CARINO())};
}

int Access::customer(int carino) const
{
    const Principal &p = session();
    // A representative's own carino does not pass here: representatives always go through the
    // database check.
    if (carino == p.carino && !p.representative())
        return carino;
    if (p.representative()
        && db::scalar(m_db, QStringLiteral("SELECT 1 FROM cari WHERE carino = ? AND saticino = ?"), {carino, p.saticino}).isValid())
        return carino;
    refuse(QStringLiteral("cari %1").arg(carino));
}

QList<int> Access::customers() const
{
    // The customer list uses the same scope as single checks, so it holds exactly the customers
    // customer would allow.
    const CustomerScope scope = customerScope(QStringLiteral("c"));
    QList<int> out;
    // The WHERE text comes only from the alias and a fixed column; the customer or representative
    // number is bound.
    QSqlQuery q = db::run(m_db, QStringLiteral("SELECT c.carino FROM cari c WHERE %1 ORDER BY c.carino").arg(scope.where),
                          {scope.value});
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

Access::CustomerScope Access::customerScope(const QString &alias) const
{
    const Principal &p = session();
    if (!p.representative())
        return {alias + QStringLiteral(".carino = ?"), p.carino};
    return {alias + QStringLiteral(".saticino = ?"), p.saticino};
}

// Which customer owns a numbered item. Statement documents (invoices and
// collections share one sequence of numbers) are found by their statement row.
int Access::owned(Check kind, int id) const
{
    // Keys are Check values as ints; each query returns the owning carino of one item.
    static const QHash<int, QString> owners = {
        {int(Check::BasketLine), QStringLiteral("SELECT carino FROM sepet WHERE sirano = ?")},
        {int(Check::Order), QStringLiteral("SELECT carino FROM siparis WHERE idno = ?")},
        {int(Check::OrderLine), QStringLiteral(
            "SELECT o.carino FROM siparissatir l JOIN siparis o ON o.idno = l.siparis WHERE l.sirano = ?")},
        // A statement row without a document has idno 0, which names nothing.
        {int(Check::Document), QStringLiteral("SELECT carino FROM carihareket WHERE idno = ? AND idno > 0")},
        {int(Check::Payment), QStringLiteral("SELECT carino FROM sanalpos WHERE sirano = ?")},
    };
    // A caller without a session is refused before any query runs.
    session();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // A kind with no query yields an empty string, so prepare fails and the call is refused, as it
    // is when the table is absent.
    if (!q.prepare(owners.value(int(kind))))
        refuse(QStringLiteral("%1 %2 (tablo yok)").arg(checkName(kind)).arg(id));
    q.addBindValue(id);
    // An item number that matches no row is refused.
    if (!q.exec() || !q.next())
        refuse(QStringLiteral("%1 %2").arg(checkName(kind)).arg(id));
    const int carino = q.value(0).toInt();
    // The query is finished before customer runs its own query on the same database.
    q.finish();
    return customer(carino);
}

int Access::basketLine(int sirano) const { return owned(Check::BasketLine, sirano); }
int Access::order(int idno) const { return owned(Check::Order, idno); }
int Access::orderLine(int sirano) const { return owned(Check::OrderLine, sirano); }
int Access::document(int idno) const { return owned(Check::Document, idno); }
int Access::payment(int sirano) const { return owned(Check::Payment, sirano); }

void Access::workstation(const QString &id) const
{
    const Principal &p = session();
    const QVariant user = db::scalar(m_db, QStringLiteral("SELECT kullanici FROM bilgisayar WHERE bilgisayarid = ?"), {id});
    // An empty id, an unknown workstation or one registered to another user is refused.
    if (id.isEmpty() || !user.isValid() || user.toInt() != p.user)
        refuse(QStringLiteral("bilgisayar %1").arg(id));
}

void Access::representative() const
{
    // session() inside also refuses a caller with no session, before the representative test.
    if (!session().representative())
        refuse(QStringLiteral("temsilci değil"));
}
