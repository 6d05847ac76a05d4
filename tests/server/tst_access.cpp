// Sessions, the login check, what each session may reach, and the order key.
#include "rawclient.h"
#include "testclient.h"
#include "testserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <access.h>
#include <errors.h>
#include <methods.h>
#include <protodoc.h>
#include <proxy.h>

namespace {

const QString kDemoPc = QStringLiteral("ZERDA-DEMO-0001");
const QString kType3Pc = QStringLiteral("ZERDA-TIP3-0001");
const QString kRepPc = QStringLiteral("ZERDA-TEMS-0001");

// Returns the first column of the first row, or an invalid QVariant when the query fails or finds
// no row; a caller's toInt() then reads 0, which is why initTestCase checks the item numbers for
// being above zero.
QVariant dbValue(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Everything a refused call must leave as it was.
QString dbState(QSqlDatabase d)
{
    QStringList parts;
    // Each query appends its columns in order, so the result is every count and total joined by
    // '/'. TOTAL yields 0.0 rather than NULL on an empty table, so an empty table still gives a
    // comparable string.
    for (const char *sql : {"SELECT COUNT(*), TOTAL(miktar), TOTAL(sec), TOTAL(birimfiyat), TOTAL(carino) FROM sepet",
                            "SELECT COUNT(*), TOTAL(satirsayisi), TOTAL(carino) FROM siparis",
                            "SELECT COUNT(*), TOTAL(miktar), TOTAL(birimfiyat) FROM siparissatir",
                            "SELECT COUNT(*), TOTAL(tlborc) FROM cari"}) {
        QSqlQuery q(d);
        q.exec(QString::fromLatin1(sql));
        q.next();
        for (int i = 0; i < q.record().count(); ++i)
            parts << q.value(i).toString();
    }
    return parts.join(QLatin1Char('/'));
}

// What one customer's calls name: its number and items of its own.
struct Items {
    int carino = 0;
    int line = 0;      // a basket line
    int order = 0;     // an order
    int orderLine = 0; // a line of that order
    int document = 0;  // a statement document (invoice or collection) of its seeded history
    int payment = 0;   // a card payment of its seeded history
    // The session's workstation id, sent wherever a guard checks a Workstation parameter.
    QString workstation;
    TSonucBilgisi record; // FCARINO = carino
};

// Builds items that match nothing seeded: customer 424242, item numbers 999999 and an unknown
// workstation. A guarded parameter naming them must draw the same refusal as one naming another
// customer's item.
Items missingItems()
{
    Items m;
    m.carino = 424242;
    m.line = m.order = m.orderLine = m.document = m.payment = 999999;
    m.workstation = QStringLiteral("NO-SUCH-PC");
    m.record.setCARINO(m.carino);
    return m;
}

// Picks the JSON value for parameter i. If the method's guard checks that parameter, it takes the
// matching field of items, with the session record written as an object for Check::Record. If a
// parameter has several checks, the first one wins. Unchecked parameters get a fixed value by
// declared type, e.g. 1 for an Integer or "A" for a String, and a type not listed gets null.
QJsonValue valueFor(const MethodSignature &m, int i, const Items &items)
{
    ObjectWriter w;
    if (const Guard *g = guardFor(m.name)) {
        for (const ParamCheck &c : g->checks) {
            if (c.param != i)
                continue;
            switch (c.check) {
            case Check::Customer:
            case Check::CustomerOrAll: return items.carino;
            case Check::Record: return w.write(&items.record);
            case Check::BasketLine: return items.line;
            case Check::Order: return items.order;
            case Check::OrderLine: return items.orderLine;
            case Check::Document: return items.document;
            case Check::Payment: return items.payment;
            case Check::Workstation: return items.workstation;
            }
        }
    }
    switch (m.inputs[size_t(i)]) {
    case ParamType::Integer: return 1;
    case ParamType::Double: return 1.0;
    case ParamType::Boolean: return false;
    case ParamType::String: return QStringLiteral("A");
    // An unchecked Session parameter still carries the own record, so only the guarded parameter
    // differs between own and foreign calls.
    case ParamType::Session: return w.write(&items.record);
    default: return QJsonValue();
    }
}

// A call of `m` naming `own` items, except parameter `foreignParam`, which
// names `foreign` ones.
QJsonObject callOf(const MethodSignature &m, const Items &own, const Items *foreign = nullptr, int foreignParam = -1)
{
    QJsonArray params;
    for (int i = 0; i < int(m.inputs.size()); ++i)
        params.append(valueFor(m, i, i == foreignParam && foreign ? *foreign : own));
    // The fixed id 7 is the one withoutSessionNothingButLogin expects echoed in the reply.
    return QJsonObject{{"id", 7}, {"call", commandText(m.name)}, {"params", params}};
}

// True only when a guard exists and needs nothing, so a method without a guard counts as closed
// and still gets a row in withoutSessionNothingButLogin_data.
bool isOpen(const MethodSignature &m)
{
    const Guard *g = guardFor(m.name);
    return g && g->need == Need::Nothing;
}

} // namespace

// Slots run in declaration order against the one server started in initTestCase.
// invalidOrExpiredTokenIsNoSession expires every session and then replaces m_demo, m_akdeniz and
// m_rep, so later slots run with fresh tokens.
class TstAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyMethodHasAGuard();
    void protocolDocumentListsEveryMethod();
    void withoutSessionNothingButLogin_data();
    void withoutSessionNothingButLogin();
    void invalidOrExpiredTokenIsNoSession();
    void dealerNamingAnotherCustomerIsRefused_data();
    void dealerNamingAnotherCustomerIsRefused();
    void representativeReachesOnlyItsCustomers_data();
    void representativeReachesOnlyItsCustomers();
    void representativeCannotOrderForAnotherCustomer();
    void noReplyCarriesAPassword();
    void passwordsStoredAsHashes();
    void plainPasswordsUpgradedOnOpen();
    void turkishILogin_data();
    void turkishILogin();
    void failedLoginsSlowedThenLocked();
    void resendAnsweredAlreadyStored();
    void orderKeyRules_data();
    void orderKeyRules();
    void tlsWhenTheServerHasACertificate();

private:
    Items itemsOf(const TestSession &s);
    QJsonObject rawCall(const QString &token, const QJsonObject &request);

    // Started once with 60 items and a lock after 3 failed logins; its database is also read
    // directly for dbState snapshots.
    std::unique_ptr<TestServer> m_server;
    quint16 m_port = 0;
    TestSession m_demo, m_akdeniz, m_rep;
    // Seeded by itemsOf; m_akdenizItems serve as the other customer's items when the demo dealer
    // is tested.
    Items m_demoItems, m_akdenizItems;
};

// Stores data through the client, then reads the items back from the database. The basket line,
// order and order line are the newest ones, taken with MAX. The statement document and card
// payment are the first ones of the seeded history, taken with MIN. An absent value reads 0
// through dbValue, which initTestCase checks for.
Items TstAccess::itemsOf(const TestSession &s)
{
    // An order with lines, then one more basket line, of this customer.
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    const int carino = s->CARINO();
    proxy.SepetEkle2(s.copy(), carino, 3, QString(), QString(), 2, 20, 1, 0, s->Sirano(), 0, 0, 0, 0);
    // The order is saved between the two basket additions, so MAX(sirano) in sepet below picks the
    // line added after it.
    proxy.SiparisKaydet(s.copy(), carino, 1, 4, QStringLiteral("deneme"), s->Sirano(), 8);
    proxy.SepetEkle2(s.copy(), carino, 4, QString(), QString(), 1, 20, 1, 0, s->Sirano(), 0, 0, 0, 0);
    QSqlDatabase d = m_server->db();
    Items it;
    it.carino = carino;
    it.line = dbValue(d, QStringLiteral("SELECT MAX(sirano) FROM sepet WHERE carino = %1").arg(carino)).toInt();
    it.order = dbValue(d, QStringLiteral("SELECT MAX(idno) FROM siparis WHERE carino = %1").arg(carino)).toInt();
    it.orderLine = dbValue(d, QStringLiteral("SELECT MAX(sirano) FROM siparissatir WHERE siparis = %1").arg(it.order)).toInt();
    it.document = dbValue(d, QStringLiteral("SELECT MIN(idno) FROM carihareket WHERE carino = %1 AND idno > 0").arg(carino)).toInt();
    it.payment = dbValue(d, QStringLiteral("SELECT MIN(sirano) FROM sanalpos WHERE carino = %1").arg(carino)).toInt();
    it.workstation = s->BILGISAYARID();
    // The record is copied, so the Items keep their own record independent of the session's.
    it.record.Kopyala(s.record);
    return it;
}

// Opens a fresh raw connection for each call. It returns an empty object when the hello is not
// accepted, so the caller's id check then fails. An empty token still gets a hello reply;
// withoutSessionNothingButLogin relies on that.
QJsonObject TstAccess::rawCall(const QString &token, const QJsonObject &request)
{
    RawClient raw(m_port);
    if (!wire::isHelloReply(raw.hello(token)))
        return QJsonObject();
    raw.send(request);
    return raw.read();
}

void TstAccess::initTestCase()
{
    // The limit of 3 is what failedLoginsSlowedThenLocked counts against.
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--items"), QStringLiteral("60"),
                                                        QStringLiteral("--login-failures"), QStringLiteral("3")});
    QVERIFY(m_server->start());
    m_port = m_server->port();
    m_demo = demoLogin(m_port, kDemoPc);
    m_akdeniz = demoLogin(m_port, kType3Pc);
    m_rep = demoLogin(m_port, kRepPc);
    QVERIFY(m_demo.ok() && m_akdeniz.ok() && m_rep.ok());
    // itemsOf needs the logged-in sessions. The type-3 customer must also have a seeded document
    // and payment, because those are sent as the foreign items.
    m_demoItems = itemsOf(m_demo);
    m_akdenizItems = itemsOf(m_akdeniz);
    QVERIFY(m_demoItems.line > 0 && m_demoItems.order > 0 && m_demoItems.orderLine > 0);
    QVERIFY(m_akdenizItems.line > 0 && m_akdenizItems.order > 0 && m_akdenizItems.orderLine > 0);
    QVERIFY(m_akdenizItems.document > 0 && m_akdenizItems.payment > 0);
}

// Checks that each signature has a guard and that each checked parameter index is in range. Each
// such parameter must also have the type its check fills: Session for Record, String for
// Workstation and Integer for every other check, matching what valueFor sends.
void TstAccess::everyMethodHasAGuard()
{
    QStringList open;
    for (const MethodSignature &m : serverMethods()) {
        const Guard *g = guardFor(m.name);
        QVERIFY2(g, qPrintable(m.name));
        if (g->need == Need::Nothing)
            open << m.name;
        for (const ParamCheck &c : g->checks) {
            QVERIFY2(c.param >= 0 && c.param < int(m.inputs.size()), qPrintable(m.name));
            const ParamType t = m.inputs[size_t(c.param)];
            const ParamType expected = c.check == Check::Record ? ParamType::Session
                : c.check == Check::Workstation ? ParamType::String : ParamType::Integer;
            QVERIFY2(t == expected, qPrintable(QStringLiteral("%1 parameter %2").arg(m.name).arg(c.param)));
        }
    }
    // Only the login itself needs no session.
    QCOMPARE(open, (QStringList{QStringLiteral("BuyukGetir"), QStringLiteral("OturumAc")}));
    // guardFor returns null for an unknown name; isOpen and the data functions rely on that.
    QVERIFY(!guardFor(QStringLiteral("YokBoyle")));
}

void TstAccess::protocolDocumentListsEveryMethod()
{
    // ZERDA_SOURCE_DIR is a build-time path macro, so the test reads the document in the source
    // tree, not in the build tree.
    QFile f(QStringLiteral(ZERDA_SOURCE_DIR "/docs/wire-protocol.md"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString doc = QString::fromUtf8(f.readAll());
    QVERIFY2(doc.contains(QString::fromLatin1(kMethodsBegin)), "method-list markers missing");
    // withMethodList regenerates the list between the markers. Any difference from the file means
    // it is stale, and the message names the tool that rewrites it.
    QVERIFY2(withMethodList(doc) == doc,
             "docs/wire-protocol.md lags the signature table: run build/server/zerda-protodoc docs/wire-protocol.md");
}

void TstAccess::withoutSessionNothingButLogin_data()
{
    QTest::addColumn<QString>("method");
    for (const MethodSignature &m : serverMethods())
        if (!isOpen(m))
            QTest::newRow(qPrintable(m.name)) << m.name;
}

// Sends the call with no token, naming the demo customer's own items. It requires the no-session
// error under id 7, no result, and unchanged database totals.
void TstAccess::withoutSessionNothingButLogin()
{
    QFETCH(QString, method);
    const QString before = dbState(m_server->db());
    const QJsonObject reply = rawCall(QString(), callOf(*findMethod(method), m_demoItems));
    QCOMPARE(reply.value("id").toInt(), 7);
    QVERIFY(!reply.contains("result"));
    QCOMPARE(reply.value("error").toString(), QString::fromUtf8(kNoSessionText));
    QCOMPARE(dbState(m_server->db()), before);
}

void TstAccess::invalidOrExpiredTokenIsNoSession()
{
    // A valid demo session may make this SepetVer2 call, so the only thing that changes between
    // the checks below is the token.
    const QJsonObject call = callOf(*findMethod(QStringLiteral("SepetVer2")), m_demoItems);
    {
        RawClient raw(m_port);
        // A made-up token still gets a hello reply, but with session false, and the call after it
        // is answered as having no session.
        QCOMPARE(raw.hello(QStringLiteral("made-up-token")).value("session").toBool(), false);
        raw.send(call);
        QCOMPARE(raw.read().value("error").toString(), QString::fromUtf8(kNoSessionText));
    }
    const TestSession s = demoLogin(m_port, kDemoPc);
    QVERIFY(s.ok());
    // A fresh token works, which shows the call itself is acceptable.
    QVERIFY(rawCall(s.token, call).value("result").isArray());
    // Unused for longer than the idle time (8 hours by default): expired.
    QSqlQuery q(m_server->db());
    // Moves every session's sonkullanim back nine hours, past the idle time, so all stored
    // sessions expire at once.
    QVERIFY(q.exec(QStringLiteral("UPDATE oturum SET sonkullanim = sonkullanim - 9 * 3600")));
    QCOMPARE(rawCall(s.token, call).value("error").toString(), QString::fromUtf8(kNoSessionText));
    // The other sessions were expired as well; log in again for the rest.
    m_demo = demoLogin(m_port, kDemoPc);
    m_akdeniz = demoLogin(m_port, kType3Pc);
    m_rep = demoLogin(m_port, kRepPc);
    QVERIFY(m_demo.ok() && m_akdeniz.ok() && m_rep.ok());
}

void TstAccess::dealerNamingAnotherCustomerIsRefused_data()
{
    // Every guarded parameter of every method, naming another customer's
    // item or an item that does not exist: the same refusal for both.
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("param");
    QTest::addColumn<bool>("missing");
    for (const MethodSignature &m : serverMethods()) {
        const Guard *g = guardFor(m.name);
        if (!g || g->need == Need::Nothing)
            continue;
        // The representatives-only row uses param -1, so callOf sends only the dealer's own items
        // and the refusal can only come from the dealer not being a representative.
        if (g->need == Need::Representative)
            QTest::newRow(qPrintable(m.name + QStringLiteral(" (representatives only)"))) << m.name << -1 << false;
        for (const ParamCheck &c : g->checks) {
            // Each checked parameter gives two rows, named by method and parameter: one naming
            // another customer's item, one naming an unknown item.
            const QString name = m.name + QLatin1Char(' ') + m.paramNames[size_t(c.param)];
            QTest::newRow(qPrintable(name + QStringLiteral(" of another"))) << m.name << c.param << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" unknown"))) << m.name << c.param << true;
        }
    }
}

// The demo dealer sends its own items except at param, which names either the akdeniz items or
// missingItems. Both must yield exactly kRefusedText and leave dbState as before, so a refusal
// never tells another customer's item apart from a missing one.
void TstAccess::dealerNamingAnotherCustomerIsRefused()
{
    QFETCH(QString, method);
    QFETCH(int, param);
    QFETCH(bool, missing);
    const Items other = missing ? missingItems() : m_akdenizItems;
    const QString before = dbState(m_server->db());
    const QJsonObject reply = rawCall(m_demo.token, callOf(*findMethod(method), m_demoItems, &other, param));
    // The whole reply is printed on failure to show what was returned.
    QVERIFY2(!reply.contains("result"), qPrintable(QString::fromUtf8(QJsonDocument(reply).toJson())));
    QCOMPARE(reply.value("error").toString(), QString::fromUtf8(kRefusedText));
    QCOMPARE(dbState(m_server->db()), before);
}

void TstAccess::representativeReachesOnlyItsCustomers_data()
{
    // TEMSILCI serves 1001 and 1002; 1003 to 1005 are another representative's.
    QTest::addColumn<int>("carino");
    QTest::addColumn<bool>("reached");
    QTest::newRow("1001, assigned") << 1001 << true;
    QTest::newRow("1002, assigned") << 1002 << true;
    QTest::newRow("1003, another's") << 1003 << false;
    QTest::newRow("1005, another's") << 1005 << false;
    QTest::newRow("unknown") << 424242 << false;
}

// Runs eight calls for the given customer; the last two name it only through the session record.
// An assigned customer may succeed or get the message checked below, and any other customer must
// get exactly kRefusedText.
void TstAccess::representativeReachesOnlyItsCustomers()
{
    QFETCH(int, carino);
    QFETCH(bool, reached);
    auto c = m_rep.connect();
    TServerMethods1Client proxy(c.get());
    auto record = m_rep.copy();
    record->setCARINO(carino);
    const std::function<void()> calls[] = {
        [&] { proxy.SepetVer2(carino); },
        [&] { proxy.CariVadeGunGecmismiBul(carino); },
        [&] { proxy.KampanyaliVer2(carino, 1); },
        [&] { proxy.YenilerVer2(carino); },
        [&] { proxy.OncekiSiparisler(carino); },
        [&] { proxy.CariEkstreVer(carino); },
        [&] { auto r = m_rep.copy(); r->setCARINO(carino); proxy.StokAraGetir(QStringLiteral("FREN"), std::move(r)); },
        [&] { auto r = m_rep.copy(); r->setCARINO(carino); proxy.SepetSayisi(std::move(r)); },
    };
    for (const auto &call : calls) {
        // A call without a RemoteError leaves error empty; that passes for an assigned customer
        // and fails the comparison for any other.
        QString error;
        try {
            call();
        } catch (const RemoteError &e) {
            error = e.message();
        }
        if (reached)
            QVERIFY2(error.isEmpty() || error.startsWith(QStringLiteral("Bu sunucuda henüz desteklenmiyor")), qPrintable(error));
        else
            QCOMPARE(error, QString::fromUtf8(kRefusedText));
    }
}

void TstAccess::representativeCannotOrderForAnotherCustomer()
{
    // A representative of 1001 and 1002 puts 1003 in the record, adds a line
    // at 0,01 and sends it: nothing reaches 1003.
    auto c = m_rep.connect();
    TServerMethods1Client proxy(c.get());
    const QString before = dbState(m_server->db());
    // Returns a fresh copy of the representative's record set to customer 1003, one per call.
    auto forged = [&] {
        auto r = m_rep.copy();
        r->setCARINO(1003);
        return r;
    };
    // The line is refused when both the record and the parameter name 1003, and when only the
    // parameter does.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SepetEkle2(forged(), 1003, 5, QString(), QString(), 1, 20, 0.01, 0, m_rep->Sirano(), 0, 0, 0, 0));
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SepetEkle2(m_rep.copy(), 1003, 5, QString(), QString(), 1, 20, 0.01, 0, m_rep->Sirano(), 0, 0, 0, 0));
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SiparisKaydet(forged(), 1003, 1, 4, QString(), m_rep->Sirano(), 8));
    QCOMPARE(dbState(m_server->db()), before);
    // For an assigned customer the same works.
    auto own = m_rep.copy();
    own->setCARINO(1002);
    // The same arguments for customer 1002 return 1, so the refusals above come from the customer,
    // not from the other values.
    QCOMPARE(proxy.SepetEkle2(std::move(own), 1002, 5, QString(), QString(), 1, 20, 0.01, 0, m_rep->Sirano(), 0, 0, 0, 0), 1);
}

void TstAccess::noReplyCarriesAPassword()
{
    // Every account logs in and calls every method once, with its own items;
    // no reply may hold a password, as text or as a hash.
    const QStringList workstations{kDemoPc, kType3Pc, QStringLiteral("ZERDA-TIP4-0001"), kRepPc,
                                   QStringLiteral("ZERDA-BOLG-0001"), QStringLiteral("ZERDA-PASF-0001")};
    // Every stored hash begins with $argon2. Each password is searched with its quotes, so it
    // matches only as a whole JSON string, not as part of a longer one.
    QStringList forbidden{QStringLiteral("$argon2")};
    for (const QString &pc : workstations)
        forbidden << QStringLiteral("\"%1\"").arg(demoPassword(demoUser(pc)));
    int replies = 0;
    for (const QString &pc : workstations) {
        const QString user = demoUser(pc);
        QList<QByteArray> texts;
        RawClient login(m_port);
        QVERIFY(wire::isHelloReply(login.hello()));
        // Three replies come from the login connection: BuyukGetir before login, OturumAc with the
        // token first in its result array, and BuyukGetir again. The last one supplies the own
        // record.
        login.send(QJsonObject{{"id", 1}, {"call", commandText("BuyukGetir")}, {"params", QJsonArray{pc}}});
        texts << login.readRaw();
        login.send(QJsonObject{{"id", 2}, {"call", commandText("OturumAc")}, {"params", QJsonArray{pc, user, demoPassword(user)}}});
        texts << login.readRaw();
        const QString token = QJsonDocument::fromJson(texts.last()).object().value("result").toArray().at(0).toString();
        login.send(QJsonObject{{"id", 3}, {"call", commandText("BuyukGetir")}, {"params", QJsonArray{pc}}});
        texts << login.readRaw();
        // Only record, carino and workstation are filled; the other item numbers stay 0.
        Items own;
        {
            ObjectReader reader;
            std::unique_ptr<TSonucBilgisi> got;
            QString error;
            reader.read(QJsonDocument::fromJson(texts.last()).object().value("result").toArray().at(0), &got, &error);
            // If the reply cannot be read into a record, own keeps a default record and takes its
            // carino from that.
            if (got)
                own.record.Kopyala(*got);
        }
        own.carino = own.record.CARINO();
        own.workstation = pc;
        for (const MethodSignature &m : serverMethods()) {
            RawClient raw(m_port);
            QVERIFY(wire::isHelloReply(raw.hello(token)));
            raw.send(callOf(m, own));
            texts << raw.readRaw();
        }
        for (const QByteArray &text : texts) {
            QVERIFY(!text.isEmpty());
            ++replies;
            const QString s = QString::fromUtf8(text);
            for (const QString &f : forbidden)
                QVERIFY2(!s.contains(f), qPrintable(pc + QStringLiteral(": ") + s.left(300)));
            // Rejects an FSIFRE field holding any text; an empty FSIFRE passes.
            QVERIFY2(!s.contains(QRegularExpression(QStringLiteral("\"FSIFRE\":\"[^\"]"))), qPrintable(s.left(300)));
        }
    }
    // Six accounts give 3 login replies plus one per method each, so 6 × (3 + N) > 300 holds only
    // with more than 47 methods.
    QVERIFY(replies > 6 * 50);
}

void TstAccess::passwordsStoredAsHashes()
{
    QSqlQuery q(m_server->db());
    QVERIFY(q.exec(QStringLiteral("SELECT adi, sifre FROM kullanici")));
    int accounts = 0;
    while (q.next()) {
        // Each kullanici row must hold an argon2id hash; the account name is printed when one does
        // not.
        QVERIFY2(q.value(1).toString().startsWith(QLatin1String("$argon2id$")), qPrintable(q.value(0).toString()));
        ++accounts;
    }
    QVERIFY(accounts >= 6);
    // Sessions exist at this point, so finding no row equal to the demo token below is not
    // explained by an empty table.
    QVERIFY(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM oturum")).toInt() > 0);
    // The database keeps hashes of the tokens, never the tokens themselves.
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM oturum WHERE anahtar = '%1'").arg(m_demo.token)).toInt(), 0);
}

void TstAccess::plainPasswordsUpgradedOnOpen()
{
    // A demo database from before hashing held the passwords as text.
    TestServer first({QStringLiteral("--items"), QStringLiteral("20")});
    QVERIFY(first.start());
    // The first server is killed before its database is edited, then the second server opens the
    // same file.
    first.kill();
    {
        QSqlQuery q(first.db());
        QVERIFY(q.exec(QStringLiteral("UPDATE kullanici SET sifre = '1234' WHERE adi = 'DEMO'")));
    }
    TestServer second({QStringLiteral("--items"), QStringLiteral("20")});
    second.useDatabase(first.dbPath());
    QVERIFY(second.start());
    // On open the plain '1234' was rewritten as a hash, and the demo login still succeeds against
    // it.
    QVERIFY(dbValue(second.db(), QStringLiteral("SELECT sifre FROM kullanici WHERE adi = 'DEMO'")).toString().startsWith(QLatin1String("$argon2id$")));
    QVERIFY(demoLogin(second.port(), kDemoPc).ok());
}

void TstAccess::turkishILogin_data()
{
    // The client's boxes force Turkish upper case: a typed "i" arrives as "İ".
    // "İ" and "I" are one letter on both sides; everything else is exact.
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer");
    const QString rep = kRepPc;                           // TEMSILCI / 1111, stored with "I"
    const QString type4 = QStringLiteral("ZERDA-TIP4-0001"); // KUZEY, password set to "GIZLI" below
    QTest::newRow("name as stored") << rep << "TEMSILCI" << "1111" << 1;
    QTest::newRow("name typed with İ") << rep << "TEMSİLCİ" << "1111" << 1;
    QTest::newRow("name mixed İ and I") << rep << "TEMSİLCI" << "1111" << 1;
    QTest::newRow("name lower case") << rep << "temsilci" << "1111" << 0;
    QTest::newRow("name with dotless ı") << rep << "TEMSıLCI" << "1111" << 0;
    QTest::newRow("password as stored") << type4 << "KUZEY" << "GIZLI" << 1;
    QTest::newRow("password typed with İ") << type4 << "KUZEY" << "GİZLİ" << 1;
    QTest::newRow("password mixed") << type4 << "KUZEY" << "GIZLİ" << 1;
    QTest::newRow("password lower case") << type4 << "KUZEY" << "gizli" << 0;
    // A trailing blank is not trimmed away, so the password no longer matches.
    QTest::newRow("password with a blank") << type4 << "KUZEY" << "GIZLI " << 0;
}

void TstAccess::turkishILogin()
{
    QFETCH(QString, workstation);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(int, answer);
    // Static, so the password is set once, on the first data row, and stays set for the rows after
    // it.
    static bool passwordSet = false;
    if (!passwordSet) {
        // Set with "İ": the stored hash is of the folded text, so "I" matches too.
        QVERIFY(m_server->setPassword(QStringLiteral("KUZEY"), QStringLiteral("GİZLİ")));
        passwordSet = true;
    }
    // loginResult is 1 on success and 0 on refusal, and ok() must agree with it.
    const TestSession s(m_port, workstation, user, password);
    QCOMPARE(s.loginResult, answer);
    QCOMPARE(s.ok(), answer == 1);
}

void TstAccess::failedLoginsSlowedThenLocked()
{
    // This server locks after 3 failures (--login-failures 3).
    const QString pc = QStringLiteral("ZERDA-BOLG-0001");
    QElapsedTimer t;
    t.start();
    QCOMPARE(TestSession(m_port, pc, QStringLiteral("BOLGE"), QStringLiteral("0000")).loginResult, 0);
    QVERIFY(t.elapsed() >= 200); // a wrong password waits before it is answered
    // The second and third failures; the third reaches the limit of 3.
    QCOMPARE(TestSession(m_port, pc, QStringLiteral("BOLGE"), QStringLiteral("0001")).loginResult, 0);
    QCOMPARE(TestSession(m_port, pc, QStringLiteral("BOLGE"), QStringLiteral("0002")).loginResult, 0);
    // Locked: the right password is refused too, with the same answer.
    QCOMPARE(TestSession(m_port, pc, QStringLiteral("BOLGE"), QStringLiteral("2222")).loginResult, 0);
    // Other workstations and accounts are not affected.
    QVERIFY(demoLogin(m_port, kDemoPc).ok());
}

void TstAccess::resendAnsweredAlreadyStored()
{
    TestSession s = demoLogin(m_port, kDemoPc);
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    // Puts a line in customer 1001's basket so the first SiparisKaydet has something to store.
    proxy.SepetEkle2(s.copy(), 1001, 7, QString(), QString(), 3, 20, 1, 0, s->Sirano(), 0, 0, 0, 0);
    const int ordersBefore = dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt();
    // Sent as the request's key field; the stored order is found below by it in siparis.anahtar.
    const QString key = QStringLiteral("f2b8c7d0-resend-test");

    // The first send is stored, but its reply is lost: the client closes first.
    {
        RawClient raw(m_port);
        QVERIFY(wire::isHelloReply(raw.hello(s.token)));
        ObjectWriter w;
        raw.send(QJsonObject{{"id", 1}, {"call", commandText("SiparisKaydet")}, {"key", key},
                             {"params", QJsonArray{w.write(&s.record), 1001, 1, 4, QStringLiteral("kayıp yanıt"), s->Sirano(), 8}}});
        // abort drops the connection at once, before any reply is read.
        raw.socket().abort();
    }
    // Retries until the server has finished storing, since the order is written after the socket
    // is already gone.
    QTRY_COMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt(), ordersBefore + 1);
    const int idno = dbValue(m_server->db(), QStringLiteral("SELECT idno FROM siparis WHERE anahtar = '%1'").arg(key)).toInt();
    QVERIFY(idno > 0);

    // The resend with the same key: already stored, with that order's number.
    const auto again = proxy.SiparisKaydet(key, s.copy(), 1001, 1, 4, QStringLiteral("kayıp yanıt"), s->Sirano(), 8);
    QVERIFY(again.stored);
    QVERIFY(again.already);
    QCOMPARE(again.idno, idno);
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt(), ordersBefore + 1);

    // A new submission with a new key and nothing selected: a refusal, not "already".
    const auto refused = proxy.SiparisKaydet(QStringLiteral("another-key"), s.copy(), 1001, 1, 4, QString(), s->Sirano(), 8);
    QVERIFY(!refused.stored);
    QVERIFY(!refused.already);

    // A fresh store tells its number too; the old call without a key still works.
    proxy.SepetEkle2(s.copy(), 1001, 9, QString(), QString(), 1, 20, 1, 0, s->Sirano(), 0, 0, 0, 0);
    const auto fresh = proxy.SiparisKaydet(QStringLiteral("third-key"), s.copy(), 1001, 1, 4, QString(), s->Sirano(), 8);
    QVERIFY(fresh.stored && !fresh.already && fresh.idno > idno);
    proxy.SepetEkle2(s.copy(), 1001, 9, QString(), QString(), 1, 20, 1, 0, s->Sirano(), 0, 0, 0, 0);
    // The overload without a key returns a value that tests true on success.
    QVERIFY(proxy.SiparisKaydet(s.copy(), 1001, 1, 4, QString(), s->Sirano(), 8));
}

void TstAccess::orderKeyRules_data()
{
    QTest::addColumn<QJsonValue>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("uuid") << QJsonValue(QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301")) << true;
    QTest::newRow("empty") << QJsonValue(QString()) << false;
    // 65 characters, refused as too long.
    QTest::newRow("too long") << QJsonValue(QString(65, QLatin1Char('k'))) << false;
    QTest::newRow("blank inside") << QJsonValue(QStringLiteral("a b")) << false;
    QTest::newRow("not a text") << QJsonValue(12) << false;
}

// Only the key varies between rows. Acceptance shows as a result member and refusal as its
// absence, with id 1 echoed either way.
void TstAccess::orderKeyRules()
{
    QFETCH(QJsonValue, key);
    QFETCH(bool, accepted);
    ObjectWriter w;
    const QJsonObject reply = rawCall(m_demo.token, QJsonObject{
        {"id", 1}, {"call", commandText("SiparisKaydet")}, {"key", key},
        {"params", QJsonArray{w.write(&m_demo.record), 1001, 1, 4, QString(), m_demo->Sirano(), 8}}});
    QCOMPARE(reply.value("id").toInt(), 1);
    QCOMPARE(reply.contains("result"), accepted);
}

void TstAccess::tlsWhenTheServerHasACertificate()
{
    const QString tls = QStringLiteral(ZERDA_SOURCE_DIR "/tests/support/tls/");
    TestServer server({QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--tls-cert"), tls + "server.crt",
                       QStringLiteral("--tls-key"), tls + "server.key"});
    QVERIFY(server.start());
    // Builds a connection to the server's port with the given encryption, CA file and optional
    // session token, timing out after 3 seconds.
    const auto connection = [&](const QString &encryption, const QString &ca, const QString &token = QString()) {
        auto c = std::make_unique<DSConnection>();
        c->Params["HostName"] = QStringLiteral("127.0.0.1");
        c->Params["Port"] = QString::number(server.port());
        c->Params["Encryption"] = encryption;
        c->Params["CACertificate"] = ca;
        c->Params["SessionToken"] = token;
        c->connectTimeoutMs = 3000;
        return c;
    };
    // Plain TCP to a TLS port, or TLS without trusting the certificate: no connection.
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection(QStringLiteral("none"), QString())->Open());
    QVERIFY_THROWS_EXCEPTION(ConnectionError, connection(QStringLiteral("tls"), QString())->Open());
    // Trusting it: the login and the calls go through TLS.
    auto c = connection(QStringLiteral("tls"), tls + "server.crt");
    c->Open();
    TServerMethods1Client proxy(c.get());
    QString token;
    // OturumAc returns 1 and fills token on success.
    QCOMPARE(proxy.OturumAc(kDemoPc, QStringLiteral("DEMO"), QStringLiteral("1234"), token), 1);
    QVERIFY(!token.isEmpty());
    // A second TLS connection carrying the token must have its session accepted at open; it can
    // then read customer 1001's basket.
    auto next = connection(QStringLiteral("tls"), tls + "server.crt", token);
    next->Open();
    QVERIFY(next->sessionAccepted());
    TServerMethods1Client proxy2(next.get());
    QVERIFY(proxy2.SepetVer2(1001)->rowCount() > 0);
}

QTEST_GUILESS_MAIN(TstAccess)
#include "tst_access.moc"
