// The stand-in server through the real client proxy and through raw sockets.
#include "rawclient.h"
#include "testclient.h"
#include "testserver.h"

#include <QSqlQuery>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <errors.h>
#include <proxy.h>
#include <thread>

namespace {

// Workstations known to the seeded database; login_data shows what each logs in as: the dealer and
// the representative on 1001, type 4 on 1003; the type 3 one is used as account 1002.
const QString kDemoPc = QStringLiteral("ZERDA-DEMO-0001");
const QString kType3Pc = QStringLiteral("ZERDA-TIP3-0001");
const QString kType4Pc = QStringLiteral("ZERDA-TIP4-0001");
const QString kRepPc = QStringLiteral("ZERDA-TEMS-0001");

// An empty user is passed on to demoLogin as a null QString.
TestSession sessionFor(quint16 port, const QString &workstation, const QString &user = QString())
{
    return demoLogin(port, workstation, user);
}

// Each call takes its own record by unique_ptr, so every call gets a fresh copy.
std::unique_ptr<TSonucBilgisi> copyOf(const TestSession &s)
{
    return s.copy();
}

// Rounds to cents, halves away from zero: 0.125 gives 12.5, rounded to 13, so 0.13.
double money(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QVariant dbValue(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Collects one integer column of a table in row order, so two searches can be compared for the
// same items in the same order.
QList<int> column(const TableData *t, const QString &name)
{
    QList<int> out;
    const int c = t->indexOf(name);
    for (int r = 0; r < t->rowCount(); ++r)
        out.append(int(t->intValue(r, c)));
    return out;
}

struct HttpReply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Reads until the server closes the connection or sends nothing for 5 s, so the parse below sees
// the whole reply.
HttpReply httpGet(quint16 port, const QByteArray &requestLine)
{
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    s.waitForConnected(5000);
    s.write(requestLine + "\r\nHost: localhost\r\n\r\n");
    QByteArray all;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(5000))
        all += s.readAll();
    // Picks up whatever arrived together with the close.
    all += s.readAll();
    HttpReply r;
    const qsizetype end = all.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = all.left(end).split('\n');
    // Without a blank line ending the header the reply is broken, and status stays 0.
    if (lines.isEmpty() || end < 0)
        return r;
    // The status is the second word of the status line: "HTTP/1.1 404 Not Found" gives 404; a
    // missing word gives 0.
    r.status = lines.first().split(' ').value(1).toInt();
    qsizetype length = -1;
    for (const QByteArray &l : lines) {
        if (l.toLower().startsWith("content-type:"))
            r.contentType = l.mid(13).trimmed();
        if (l.toLower().startsWith("content-length:"))
            length = l.mid(15).trimmed().toLongLong();
    }
    r.body = all.mid(end + 4);
    // A reply without Content-Length leaves length at -1, which never equals a body size, so it
    // too counts as broken.
    if (length != r.body.size())
        r.status = -1; // a wrong Content-Length counts as a broken reply
    return r;
}

} // namespace

class TestStandInServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void login_data();
    void login();
    void expectedVersionOption();
    void customerCard();
    void overdueWarning();
    void searchFoldsAndPrefixes_data();
    void searchFoldsAndPrefixes();
    void searchRequiresEveryWord();
    void searchFindsCodesWithoutSeparators();
    void searchWithoutMatch();
    void customerPrices();
    void campaignsHiddenFromType4();
    void quantitiesOnlyForRepresentatives();
    void pictures();
    void basketAmounts_data();
    void basketAmounts();
    void customerCannotSetOwnPrice();
    void addRefused_data();
    void addRefused();
    void updateLine();
    void selectionUpdate();
    void deleteOnlyOwnLine();
    void orderChoices();
    void mainWindowContent();
    void orderMovesSelectedLines();
    void brokenInput_data();
    void brokenInput();
    void clientLeavingMidCall();
    void concurrentClients();
    void killAfterOrder();
    void webSite_data();
    void webSite();
    void requestPageEscapes();

private:
    std::unique_ptr<TestServer> m_server;
    quint16 m_port = 0;
};

void TestStandInServer::initTestCase()
{
    // Shared by most tests; basket changes made by one test stay for the next, so tests that need
    // a known basket start a server of their own.
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    m_port = m_server->port();
    // Registers YENI-PC-42 for BOLGE before the login row "registered by option" uses it.
    QVERIFY(m_server->registerWorkstation(QStringLiteral("YENI-PC-42"), QStringLiteral("BOLGE")));
    // Registering is idempotent, and moves an identifier to another account.
    QVERIFY(m_server->registerWorkstation(QStringLiteral("YENI-PC-42"), QStringLiteral("BOLGE")));
    // Registering for an unknown account fails.
    QVERIFY(!m_server->registerWorkstation(QStringLiteral("YENI-PC-43"), QStringLiteral("YOKBOYLE")));
}

void TestStandInServer::login_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("answer"); // OturumAc: 1 name and password right
    QTest::addColumn<bool>("session");
    // For rows without a session, carino 0 and type 1 are the values expected from the record.
    QTest::addColumn<int>("carino");
    QTest::addColumn<int>("type");
    QTest::newRow("dealer") << kDemoPc << true << "DEMO" << 1 << true << 1001 << 0;
    QTest::newRow("type 4") << kType4Pc << true << "KUZEY" << 1 << true << 1003 << 4;
    QTest::newRow("representative") << kRepPc << true << "TEMSILCI" << 1 << true << 1001 << 1;
    // Right name and password, but no session: the record stays the public part.
    QTest::newRow("inactive") << "ZERDA-PASF-0001" << true << "PASIF" << 1 << false << 0 << 1;
    QTest::newRow("registered by option") << "YENI-PC-42" << true << "BOLGE" << 1 << true << 1005 << 2;
    QTest::newRow("unknown") << "NO-SUCH-PC" << false << "DEMO" << 0 << false << 0 << 1;
    // An empty workstation is treated as unknown: Varmi false and no session.
    QTest::newRow("empty") << "" << false << "DEMO" << 0 << false << 0 << 1;
}

void TestStandInServer::login()
{
    QFETCH(QString, workstation);
    QFETCH(bool, known);
    QFETCH(QString, user);
    QFETCH(int, answer);
    QFETCH(bool, session);
    QFETCH(int, carino);
    QFETCH(int, type);
    auto s = sessionFor(m_port, workstation, user);
    QCOMPARE(s.loginResult, answer);
    QCOMPARE(s.ok(), session);
    QCOMPARE(s->Varmi(), known);
    // The name comes back only with a session.
    QCOMPARE(s->ADI(), session ? user : QString());
    QCOMPARE(s->CARINO(), carino);
    QCOMPARE(s->MusteriTipi(), type);
    QCOMPARE(s->AKTIF(), session ? 1 : 0);
    // 8 is the version reported without --expected-version; expectedVersionOption changes it.
    QCOMPARE(s->Version(), 8);
    QCOMPARE(s->BILGISAYARID(), workstation);
    // The password is never sent back, with or without a session.
    QVERIFY(s->SIFRE().isEmpty());
    if (session) {
        QVERIFY(s->Sirano() > 0);
        QVERIFY(!s->CariAdi().isEmpty());
        QVERIFY(!s->carikod().isEmpty());
        QVERIFY(!s->SaticiAdi().isEmpty());
        QVERIFY(s->SaticiMail().contains(QLatin1Char('@')));
    }
}

void TestStandInServer::expectedVersionOption()
{
    TestServer server({QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--expected-version"), QStringLiteral("9")});
    QVERIFY(server.start());
    // The option shows both to an unknown workstation and to a logged-in one.
    QCOMPARE(sessionFor(server.port(), QStringLiteral("NO-SUCH-PC"))->Version(), 9);
    QCOMPARE(sessionFor(server.port(), kDemoPc)->Version(), 9);
}

void TestStandInServer::customerCard()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // The card is chosen by the workstation; the first argument is 0.
    const TMobilCariBilgisi *card = proxy.MobilCariBilgisiGetir(0, kDemoPc);
    QVERIFY(card);
    QCOMPARE(card->CARINO(), 1001);
    QCOMPARE(card->KULLANICIADI(), QStringLiteral("DEMO"));
    QVERIFY(card->SIFRE().isEmpty());
    QVERIFY(!card->ADRES1().isEmpty() && !card->SEHIR().isEmpty() && !card->VERGINO().isEmpty());
    // The balance is debt minus credit, rounded to cents.
    QCOMPARE(card->TLBAKIYE(), money(card->TLBORC() - card->TLALACAK()));
    // Another account's workstation reads the same as an unknown one: refused.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.MobilCariBilgisiGetir(0, QStringLiteral("NO-SUCH-PC")));
    // A workstation of another account is refused the same way as an unknown one.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.MobilCariBilgisiGetir(0, kType3Pc));
}

void TestStandInServer::overdueWarning()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // The warning text, with days and amount from the seeded account 1001.
    QCOMPARE(proxy.CariVadeGunGecmismiBul(1001), QStringLiteral("Vadesi 37 gün geçmiş 12.345,67 TL bakiyeniz bulunmaktadır."));
    auto akdeniz = sessionFor(m_port, kType3Pc);
    auto other = akdeniz.connect();
    TServerMethods1Client proxy2(other.get());
    // Account 1002 has no overdue balance: the text is empty.
    QCOMPARE(proxy2.CariVadeGunGecmismiBul(1002), QString());
}

void TestStandInServer::searchFoldsAndPrefixes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("same");
    // Each row pairs a typed text with its folded, upper-case form; both must find the same items.
    QTest::newRow("dotless i") << "fren balatası" << "FREN BALATASI";
    QTest::newRow("g, s, i with dot") << "YAĞ FİLTRESİ" << "YAG FILTRESI";
    QTest::newRow("lower case, c") << "debriyaj seti" << "DEBRIYAJ SETI";
    QTest::newRow("extra blanks") << "  FREN    DISKI  " << "FREN DISKI";
    QTest::newRow("prefix") << "AMORT" << "AMORTISOR";
    QTest::newRow("word order") << "FILTRESI HAVA" << "HAVA FILTRESI";
}

void TestStandInServer::searchFoldsAndPrefixes()
{
    QFETCH(QString, typed);
    QFETCH(QString, same);
    auto session = sessionFor(m_port, kDemoPc);
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    const QList<int> a = column(proxy.StokAraGetir(typed, copyOf(session)), QStringLiteral("STOK_STOKNO"));
    const QList<int> b = column(proxy.StokAraGetir(same, copyOf(session)), QStringLiteral("STOK_STOKNO"));
    QVERIFY(!a.isEmpty());
    // Same items in the same order, not just the same count.
    QCOMPARE(a, b);
}

void TestStandInServer::searchRequiresEveryWord()
{
    auto session = sessionFor(m_port, kDemoPc);
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    const TableData *t = proxy.StokAraGetir(QStringLiteral("fren diski golf"), copyOf(session));
    // Only items named exactly this carry all three words, so their count is what the search must
    // return.
    const int expected = dbValue(m_server->db(), QStringLiteral(
        "SELECT COUNT(*) FROM stok WHERE adi = 'FREN DISKI ON GOLF VII'")).toInt();
    QVERIFY(expected > 0);
    QCOMPARE(t->rowCount(), expected);
    const int name = t->indexOf(QStringLiteral("ADI"));
    for (int r = 0; r < t->rowCount(); ++r)
        QCOMPARE(t->stringValue(r, name), QStringLiteral("FREN DISKI ON GOLF VII"));
    // Dropping "golf" must widen the result.
    const int broader = proxy.StokAraGetir(QStringLiteral("fren diski"), copyOf(session))->rowCount();
    QVERIFY(broader > expected);
}

void TestStandInServer::searchFindsCodesWithoutSeparators()
{
    QSqlQuery q(m_server->db());
    // Picks an item whose OEM number contains a space or a hyphen.
    QVERIFY(q.exec(QStringLiteral("SELECT stokno, oem1 FROM stok WHERE oem1 LIKE '% %' OR oem1 LIKE '%-%' LIMIT 1")));
    QVERIFY(q.next());
    const int stokno = q.value(0).toInt();
    const QString oem = q.value(1).toString();
    QString plain = oem;
    // Both separators are removed, and the next search also lowercases the text, so folding and
    // joining are tested together.
    plain.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
    auto session = sessionFor(m_port, kDemoPc);
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    QVERIFY(column(proxy.StokAraGetir(oem, copyOf(session)), QStringLiteral("STOK_STOKNO")).contains(stokno));
    QVERIFY(column(proxy.StokAraGetir(plain.toLower(), copyOf(session)), QStringLiteral("STOK_STOKNO")).contains(stokno));
}

void TestStandInServer::searchWithoutMatch()
{
    auto session = sessionFor(m_port, kDemoPc);
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    // The last text has no letters or digits at all.
    for (const QString &text : {QStringLiteral("ZZQXW"), QStringLiteral("FREN ZZQXW"), QStringLiteral("*** \" ( )")}) {
        const TableData *t = proxy.StokAraGetir(text, copyOf(session));
        QCOMPARE(t->rowCount(), 0);
        // Even an empty result must carry the IND1 column.
        QVERIFY(t->indexOf(QStringLiteral("IND1")) >= 0); // the client insists on the column
    }
}

void TestStandInServer::customerPrices()
{
    // Dealer 1001 has the cascading rates 10 and 5.
    auto session = sessionFor(m_port, kDemoPc);
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    const TableData *t = proxy.StokAraGetir(QStringLiteral("FILTRESI"), copyOf(session));
    QVERIFY(t->rowCount() > 0);
    const auto col = [&](const char *n) { return t->indexOf(QString::fromLatin1(n)); };
    int checked = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        const double price = t->floatValue(r, col("FIYAT"));
        const double vat = t->floatValue(r, col("KDV"));
        // A campaign item (K > 0) is priced at KAMPFIYAT with no customer discount on top.
        if (t->intValue(r, col("K")) > 0) {
            QCOMPARE(price, t->floatValue(r, col("KAMPFIYAT")));
            QCOMPARE(t->floatValue(r, col("NETFIYAT")), price);
            continue;
        }
        QCOMPARE(price, t->floatValue(r, col("LISTEFIYAT1")));
        QCOMPARE(t->floatValue(r, col("IND1")), 10.0);
        QCOMPARE(t->floatValue(r, col("IND2")), 5.0);
        QCOMPARE(t->stringValue(r, col("INDIRIMYAZI")), QStringLiteral("10+5"));
        const double net = t->floatValue(r, col("NETFIYAT"));
        // The net must lie within half a cent of price × 0.9 × 0.95, plus 1e-9 for floating error;
        // price 100 gives 85.5.
        QVERIFY2(std::fabs(net - price * 0.9 * 0.95) <= 0.005 + 1e-9, qPrintable(QString::number(price)));
        QVERIFY(std::fabs(t->floatValue(r, col("KDVDAHIL")) - net * (1 + vat / 100)) <= 0.005 + 1e-9);
        // The seeded items carry only VAT 20 or 10.
        QVERIFY(vat == 20 || vat == 10);
        ++checked;
    }
    QVERIFY(checked > 0);
}

void TestStandInServer::campaignsHiddenFromType4()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // The second argument is the customer type; type 0 sees the campaign items.
    const TableData *campaign = proxy.KampanyaliVer2(1001, 0);
    QVERIFY(campaign->rowCount() > 0);
    for (int r = 0; r < campaign->rowCount(); ++r) {
        QVERIFY(campaign->intValue(r, campaign->indexOf(QStringLiteral("K"))) > 0);
        QVERIFY(campaign->floatValue(r, campaign->indexOf(QStringLiteral("FIYAT")))
                < campaign->floatValue(r, campaign->indexOf(QStringLiteral("ESKIFIYAT"))));
    }
    auto type4 = sessionFor(m_port, kType4Pc);
    auto c4 = type4.connect();
    TServerMethods1Client proxy4(c4.get());
    // Type 4 gets no campaign list, and in the search every item shows K 0 and KAMPFIYAT 0.
    QCOMPARE(proxy4.KampanyaliVer2(1003, 4)->rowCount(), 0);
    const TableData *t = proxy4.StokAraGetir(QStringLiteral("A"), copyOf(type4));
    QVERIFY(t->rowCount() > 0);
    for (int r = 0; r < t->rowCount(); ++r) {
        QCOMPARE(t->intValue(r, t->indexOf(QStringLiteral("K"))), 0);
        QCOMPARE(t->floatValue(r, t->indexOf(QStringLiteral("KAMPFIYAT"))), 0.0);
    }
}

void TestStandInServer::quantitiesOnlyForRepresentatives()
{
    // Sums KALAN and VERILENSIPARIS over all FREN results; 0 for the dealer means both are zeroed
    // on every row.
    const auto stockTotal = [this](const QString &pc) {
        auto session = sessionFor(m_port, pc);
        auto c = session.connect();
        TServerMethods1Client proxy(c.get());
        const TableData *t = proxy.StokAraGetir(QStringLiteral("FREN"), copyOf(session));
        double sum = 0;
        for (int r = 0; r < t->rowCount(); ++r)
            sum += t->floatValue(r, t->indexOf(QStringLiteral("KALAN")))
                + t->floatValue(r, t->indexOf(QStringLiteral("VERILENSIPARIS")));
        return sum;
    };
    QVERIFY(stockTotal(kRepPc) > 0);
    QCOMPARE(stockTotal(kDemoPc), 0.0);
}

void TestStandInServer::pictures()
{
    const int with = dbValue(m_server->db(), QStringLiteral("SELECT MIN(stokno) FROM stok WHERE resim = 1")).toInt();
    const int without = dbValue(m_server->db(), QStringLiteral("SELECT MIN(stokno) FROM stok WHERE resim = 0")).toInt();
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // ResimVer5 sets size through its reference argument.
    qint64 size = -1;
    const QByteArray jpeg = proxy.ResimVer5(with, size)->readAll();
    QVERIFY(size > 1000);
    QCOMPARE(jpeg.size(), size);
    // A JPEG starts with FF D8 and ends with FF D9.
    QVERIFY(jpeg.startsWith("\xFF\xD8") && jpeg.endsWith("\xFF\xD9"));
    QCOMPARE(proxy.ResimVer5(with, size)->readAll(), jpeg); // the same picture every time
    // No picture and a nonexistent item both give an empty stream and size 0.
    for (int stokno : {without, 999999}) {
        QCOMPARE(proxy.ResimVer5(stokno, size)->readAll(), QByteArray());
        QCOMPARE(size, 0);
    }
}

void TestStandInServer::basketAmounts_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QList<double>>("rates");
    QTest::addColumn<QList<double>>("expected"); // TUTAR, INDIRIMTUTAR, NETTUTAR, VERGITUTARI, NETBIRIMFIYAT
    QTest::addColumn<QString>("text");
    // 100 × 3 = 300; 10% off gives 270 and 5% off that gives 256.5; the discount is 43.5, VAT 20%
    // is 51.3, and 256.5 / 3 = 85.5 per unit.
    QTest::newRow("cascade 10+5") << 100.0 << 3.0 << QList<double>{10, 5, 0, 0}
                                  << QList<double>{300, 43.5, 256.5, 51.3, 85.5} << "10+5";
    // 0.01 × 3 = 0.03 with no discount; VAT 20% of 0.03 is 0.006, rounded to 0.01; the text for no
    // rate is "0".
    QTest::newRow("no discount, tiny price") << 0.01 << 3.0 << QList<double>{0, 0, 0, 0}
                                             << QList<double>{0.03, 0, 0.03, 0.01, 0.01} << "0";
    // 33.33 × 7 = 233.31; × 0.875 = 204.14625; × 0.97 = 198.0218625, so 198.02 net; discount
    // 35.29; VAT 39.604 gives 39.60; 198.02 / 7 gives 28.29. The text skips zero rates and uses a
    // decimal comma.
    QTest::newRow("four rates, fractions") << 33.33 << 7.0 << QList<double>{12.5, 0, 3, 0}
                                           << QList<double>{233.31, 35.29, 198.02, 39.60, 28.29} << "12,5+3";
}

void TestStandInServer::basketAmounts()
{
    QFETCH(double, price);
    QFETCH(double, qty);
    QFETCH(QList<double>, rates);
    QFETCH(QList<double>, expected);
    QFETCH(QString, text);
    // A representative sets his own price and rates; the server computes the amounts.
    const int stokno = dbValue(m_server->db(), QStringLiteral("SELECT MIN(stokno) FROM stok WHERE kdv = 20 AND k = 0")).toInt();
    auto rep = sessionFor(m_port, kRepPc);
    auto c = rep.connect();
    TServerMethods1Client proxy(c.get());
    QCOMPARE(proxy.SepetEkle2(copyOf(rep), 1001, stokno, QString(), QString(), qty, 20, price, rates[0], rep->Sirano(), 0,
                              rates[1], rates[2], rates[3]), 1);
    const TableData *t = proxy.SepetVer2(1001);
    // The new line is expected last in the basket list; the stock number check confirms it.
    const int last = t->rowCount() - 1;
    QVERIFY(last >= 0);
    QCOMPARE(t->intValue(last, t->indexOf(QStringLiteral("STOKNO"))), stokno);
    const char *names[] = {"TUTAR", "INDIRIMTUTAR", "NETTUTAR", "VERGITUTARI", "NETBIRIMFIYAT"};
    for (int i = 0; i < 5; ++i)
        QVERIFY2(qFuzzyCompare(1 + t->floatValue(last, t->indexOf(QString::fromLatin1(names[i]))), 1 + expected[i]), names[i]);
    QCOMPARE(t->stringValue(last, t->indexOf(QStringLiteral("INDIRIMYAZI"))), text);
    // VEREN records who entered the line.
    QCOMPARE(t->stringValue(last, t->indexOf(QStringLiteral("VEREN"))), QStringLiteral("TEMSILCI"));
}

void TestStandInServer::customerCannotSetOwnPrice()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    const TableData *items = proxy.StokAraGetir(QStringLiteral("RADYATOR"), copyOf(demo));
    QVERIFY(items->rowCount() > 0);
    const int stokno = int(items->intValue(0, items->indexOf(QStringLiteral("STOK_STOKNO"))));
    const double offered = items->floatValue(0, items->indexOf(QStringLiteral("FIYAT")));
    // The dealer offers 0.5 with a 99% rate; the line is accepted, but the unit price must be the
    // list price the search showed.
    QCOMPARE(proxy.SepetEkle2(copyOf(demo), 1001, stokno, QString(), QString(), 1, 20, 0.5, 99, demo->Sirano(), 0, 0, 0, 0), 1);
    const TableData *t = proxy.SepetVer2(1001);
    QCOMPARE(t->floatValue(t->rowCount() - 1, t->indexOf(QStringLiteral("BIRIMFIYAT"))), offered);
}

void TestStandInServer::addRefused_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<int>("carino");
    QTest::addColumn<int>("stokno");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("rate");
    QTest::newRow("quantity 0") << kDemoPc << 1001 << 5 << 0.0 << 10.0 << 0.0;
    QTest::newRow("quantity below 1") << kDemoPc << 1001 << 5 << 0.5 << 10.0 << 0.0;
    QTest::newRow("negative quantity") << kDemoPc << 1001 << 5 << -3.0 << 10.0 << 0.0;
    QTest::newRow("unknown item") << kDemoPc << 1001 << 999999 << 1.0 << 10.0 << 0.0;
    QTest::newRow("item 0") << kDemoPc << 1001 << 0 << 1.0 << 10.0 << 0.0;
    QTest::newRow("another customer") << kDemoPc << 1002 << 5 << 1.0 << 10.0 << 0.0;
    QTest::newRow("unknown customer") << kRepPc << 4242 << 5 << 1.0 << 10.0 << 0.0;
    QTest::newRow("representative, price 0") << kRepPc << 1001 << 5 << 1.0 << 0.0 << 0.0;
    QTest::newRow("representative, rate 100") << kRepPc << 1001 << 5 << 1.0 << 10.0 << 100.0;
    QTest::newRow("representative, negative rate") << kRepPc << 1001 << 5 << 1.0 << 10.0 << -5.0;
}

void TestStandInServer::addRefused()
{
    QFETCH(QString, workstation);
    QFETCH(int, carino);
    QFETCH(int, stokno);
    QFETCH(double, qty);
    QFETCH(double, price);
    QFETCH(double, rate);
    auto s = sessionFor(m_port, workstation);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM sepet");
    const int before = dbValue(m_server->db(), count).toInt();
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    // A refusal and any answer other than 1 both pass; the real check is that the basket count is
    // unchanged.
    QVERIFY(answerOrRefusal([&] {
        return proxy.SepetEkle2(copyOf(s), carino, stokno, QString(), QString(), qty, 20, price, rate, s->Sirano(), 0, 0, 0, 0);
    }) != 1);
    QCOMPARE(dbValue(m_server->db(), count).toInt(), before);
}

void TestStandInServer::updateLine()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto other = sessionFor(m_port, kType3Pc);
    // The demo's lowest line number; deleteOnlyOwnLine takes the highest, so the two do not
    // collide.
    const int line = dbValue(m_server->db(), QStringLiteral("SELECT MIN(sirano) FROM sepet WHERE carino = 1001")).toInt();
    const QString qty = QStringLiteral("SELECT miktar FROM sepet WHERE sirano = %1").arg(line);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    auto otherConnection = other.connect();
    TServerMethods1Client otherProxy(otherConnection.get());
    // Another customer's line, or a quantity below 1: refused, nothing changes.
    const double before = dbValue(m_server->db(), qty).toDouble();
    QVERIFY(answerOrRefusal([&] {
        // The type 3 account claims its own carino 1002 for the demo's line.
        return otherProxy.SepetGuncelle2(copyOf(other), 1002, 0, QString(), QString(), 9, 20, 1, 0, other->Sirano(), line, 0, 0, 0);
    }) != 1);
    // A quantity of 0 on the demo's own line is refused too.
    QVERIFY(proxy.SepetGuncelle2(copyOf(demo), 1001, 0, QString(), QString(), 0, 20, 1, 0, demo->Sirano(), line, 0, 0, 0) != 1);
    QCOMPARE(dbValue(m_server->db(), qty).toDouble(), before);
    // The client sends stock number 0; the line is found by its number.
    QCOMPARE(proxy.SepetGuncelle2(copyOf(demo), 1001, 0, QString(), QString(), before + 4, 20, 1, 0, demo->Sirano(), line, 0, 0, 0), 1);
    QCOMPARE(dbValue(m_server->db(), qty).toDouble(), before + 4);
}

void TestStandInServer::selectionUpdate()
{
    const int line = dbValue(m_server->db(), QStringLiteral("SELECT MIN(sirano) FROM sepet WHERE carino = 1001")).toInt();
    const QString sec = QStringLiteral("SELECT sec FROM sepet WHERE sirano = %1").arg(line);
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // Turns the selection off and on again; each change must reach the database.
    proxy.SepetSecimGuncelle(line, 0);
    QCOMPARE(dbValue(m_server->db(), sec).toInt(), 0);
    proxy.SepetSecimGuncelle(line, 1);
    QCOMPARE(dbValue(m_server->db(), sec).toInt(), 1);
    const TableData *t = proxy.SepetVer2(1001);
    // Finds the line's row by SIRANO rather than relying on its position.
    const int row = int(column(t, QStringLiteral("SIRANO")).indexOf(line));
    QCOMPARE(t->intValue(row, t->indexOf(QStringLiteral("SEC"))), 1);
    // An unknown line is refused like another customer's.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SepetSecimGuncelle(999999, 1));
}

void TestStandInServer::deleteOnlyOwnLine()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto other = sessionFor(m_port, kType3Pc);
    // Takes the demo's highest line, away from the one updateLine and selectionUpdate use.
    const int line = dbValue(m_server->db(), QStringLiteral("SELECT MAX(sirano) FROM sepet WHERE carino = 1001")).toInt();
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM sepet WHERE sirano = %1").arg(line);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    auto otherConnection = other.connect();
    TServerMethods1Client otherProxy(otherConnection.get());
    // The other account's delete must fail, and the line must still be there.
    QVERIFY(answerOrRefusal([&] { return otherProxy.SepetSatirSil(copyOf(other), line, QStringLiteral("X-Y")); }) != 1);
    QCOMPARE(dbValue(m_server->db(), exists).toInt(), 1);
    QCOMPARE(proxy.SepetSatirSil(copyOf(demo), line, QStringLiteral("X-Y")), 1);
    QCOMPARE(dbValue(m_server->db(), exists).toInt(), 0);
    // A record naming another customer is refused as a whole.
    auto forged = copyOf(demo);
    forged->setCARINO(1002);
    const int lines = dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet")).toInt();
    // The record's CARINO no longer matches the demo session, so the whole call is refused and no
    // basket line anywhere is removed.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.SepetHepsiniSil(std::move(forged)));
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet")).toInt(), lines);
}

void TestStandInServer::orderChoices()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    const TableData *teslim = proxy.TeslimVer();
    // Three delivery choices: an integer code, then a text.
    QCOMPARE(teslim->rowCount(), 3);
    QCOMPARE(teslim->fields()[0].type, FieldType::Integer);
    QCOMPARE(teslim->fields()[1].type, FieldType::String);
    const TableData *types = proxy.KargoVer();
    QVERIFY(types->rowCount() >= 3);
    QList<int> carriers;
    for (int r = 0; r < types->rowCount(); ++r) {
        // Column 0 of KargoVer holds the cargo type passed to KargolarVer.
        const TableData *k = proxy.KargolarVer(int(types->intValue(r, 0)));
        QVERIFY(k->indexOf(QStringLiteral("ADI")) >= 0 && k->indexOf(QStringLiteral("UYARI")) >= 0);
        QCOMPARE(k->fields()[k->indexOf(QStringLiteral("SIRANO"))].type, FieldType::Integer);
        carriers.append(k->rowCount());
    }
    QVERIFY(carriers.contains(1)); // a type with exactly one carrier
    QVERIFY(carriers.contains(0)); // and one with none
}

void TestStandInServer::mainWindowContent()
{
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // The basket count the main window shows must equal the database count.
    QCOMPARE(proxy.SepetSayisi(copyOf(demo)),
             dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001")).toInt());
    QVERIFY(!proxy.KayanYaziGetir().trimmed().isEmpty());
    const TAcilisEkranlariki *screens = proxy.AcilisEkranlarVer2();
    QVERIFY(screens);
    // The announced number of opening screens must equal the number sent.
    QCOMPARE(proxy.AcilisReklamAdet(), int(screens->Ekranlar().size()));
}

void TestStandInServer::orderMovesSelectedLines()
{
    // A fresh server, so the seeded selected and unselected lines are there, unaffected by earlier
    // tests.
    TestServer server({QStringLiteral("--items"), QStringLiteral("40")});
    QVERIFY(server.start());
    auto demo = sessionFor(server.port(), kDemoPc);
    QSqlDatabase d = server.db();
    const int selected = dbValue(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001 AND sec = 1")).toInt();
    const int unselected = dbValue(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001 AND sec = 0")).toInt();
    QVERIFY(selected > 0 && unselected > 0);
    // The carrier of cargo type 4, matching the type passed to SiparisKaydet; otherCarrier belongs
    // to type 1.
    const int courier = dbValue(d, QStringLiteral("SELECT sirano FROM kargofirma WHERE tur = 4")).toInt();
    const int otherCarrier = dbValue(d, QStringLiteral("SELECT sirano FROM kargofirma WHERE tur = 1 LIMIT 1")).toInt();
    // The seeded order history stays as it is.
    const int ordersBefore = dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt();
    const int lastBefore = dbValue(d, QStringLiteral("SELECT COALESCE(MAX(idno), 0) FROM siparis")).toInt();
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());

    // A carrier of another cargo type is refused; nothing changes.
    QVERIFY(!proxy.SiparisKaydet(copyOf(demo), 1001, 2, 4, QStringLiteral("x"), demo->Sirano(), otherCarrier));
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt(), ordersBefore);

    QVERIFY(proxy.SiparisKaydet(copyOf(demo), 1001, 2, 4, QStringLiteral("Acil lütfen"), demo->Sirano(), courier));
    QSqlQuery q(d);
    // Orders above the previous maximum idno were made by this call; the check below allows
    // exactly one.
    QVERIFY(q.exec(QStringLiteral("SELECT idno, teslim, kargoturu, kargofirma, aciklama, veren, satirsayisi FROM siparis"
                                  " WHERE idno > %1").arg(lastBefore)));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 2);
    QCOMPARE(q.value(2).toInt(), 4);
    QCOMPARE(q.value(3).toInt(), courier);
    QCOMPARE(q.value(4).toString(), QStringLiteral("Acil lütfen"));
    QCOMPARE(q.value(5).toInt(), demo->Sirano());
    // satirsayisi counts the selected lines.
    QCOMPARE(q.value(6).toInt(), selected);
    const int idno = q.value(0).toInt();
    QVERIFY(!q.next());
    // Releases the open query before the same connection runs further reads.
    q.finish();
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparissatir WHERE siparis = %1").arg(idno)).toInt(), selected);
    // Only unselected lines stay in the basket; the selected ones went into the order.
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001")).toInt(), unselected);

    // Nothing selected any more: false, nothing stored.
    QVERIFY(!proxy.SiparisKaydet(copyOf(demo), 1001, 2, 4, QString(), demo->Sirano(), courier));
    // Still only one order more than before.
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt(), ordersBefore + 1);
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001")).toInt(), unselected);
}

void TestStandInServer::brokenInput_data()
{
    QTest::addColumn<bool>("hello");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closes"); // true: {"error"} frame without id and the connection is closed

    // Builds a frame whose length prefix matches the JSON, so only the content is at fault.
    const auto frame = [](const QByteArray &json) {
        QByteArray head(4, 0);
        qToBigEndian<quint32>(quint32(json.size()), head.data());
        return head + json;
    };
    QTest::newRow("no hello first") << false << frame(R"({"id":1,"call":"TServerMethods1.KargoVer","params":[]})") << true;
    QTest::newRow("wrong protocol") << false << frame(R"({"hello":"DataSnap","protocol":2})") << true;
    // The length 0x7fffffff announces about 2 GiB; the connection closes without the body being
    // read.
    QTest::newRow("oversized length") << true << QByteArray("\x7f\xff\xff\xff{}", 6) << true;
    // A complete frame of one byte, "{", which is not JSON.
    QTest::newRow("length 1") << true << QByteArray("\x00\x00\x00\x01{", 5) << true;
    QTest::newRow("garbage json") << true << frame("{nope") << true;
    QTest::newRow("not an object") << true << frame("[1,2,3]") << true;
    QTest::newRow("missing id") << true << frame(R"({"call":"TServerMethods1.KargoVer","params":[]})") << true;
    // A text id counts like no id: the connection is closed.
    QTest::newRow("text id") << true << frame(R"({"id":"1","call":"TServerMethods1.KargoVer","params":[]})") << true;
    QTest::newRow("missing call") << true << frame(R"({"id":1,"params":[]})") << true;
    // From here on the error is an answer to call 1, and the connection stays open.
    QTest::newRow("unknown method") << true << frame(R"({"id":1,"call":"TServerMethods1.Yok","params":[]})") << false;
    QTest::newRow("no class prefix") << true << frame(R"({"id":1,"call":"KargoVer","params":[]})") << false;
    QTest::newRow("too few params") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":[]})") << false;
    QTest::newRow("too many params") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":[1,2]})") << false;
    QTest::newRow("text for integer") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":["1001"]})") << false;
    QTest::newRow("fraction for integer") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":[1.5]})") << false;
    // 4294967296 is 2^32, outside the integer parameter's range.
    QTest::newRow("integer out of range") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":[4294967296]})") << false;
    QTest::newRow("params not an array") << true << frame(R"({"id":1,"call":"TServerMethods1.SepetVer2","params":{"a":1}})") << false;
    QTest::newRow("unknown object type") << true
        << frame(R"({"id":1,"call":"TServerMethods1.StokAraGetir","params":["FREN",{"type":"x.Y","id":1,"fields":{}}]})") << false;
    // The reference points to no object written before it in the message.
    QTest::newRow("dangling reference") << true
        << frame(R"({"id":1,"call":"TServerMethods1.StokAraGetir","params":["FREN",{"type":"baglantiu.TSonucBilgisi","ref":7}]})") << false;
    QTest::newRow("null session") << true << frame(R"({"id":1,"call":"TServerMethods1.StokAraGetir","params":["FREN",null]})") << false;
}

void TestStandInServer::brokenInput()
{
    QFETCH(bool, hello);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closes);
    {
        RawClient raw(m_port);
        // Rows that test the missing or wrong hello skip it.
        if (hello)
            QVERIFY(wire::isHelloReply(raw.hello()));
        raw.sendBytes(bytes);
        const QJsonObject reply = raw.read();
        QVERIFY2(reply.value("error").isString(), qPrintable(QString::fromUtf8(QJsonDocument(reply).toJson())));
        if (closes) {
            QVERIFY(!reply.contains("id"));
            QVERIFY(raw.closedByServer());
        } else {
            QCOMPARE(reply.value("id").toInt(), 1);
            // The connection stays usable.
            raw.sendPayload(R"({"id":2,"call":"TServerMethods1.BuyukGetir","params":["X"]})");
            const QJsonObject next = raw.read();
            QCOMPARE(next.value("id").toInt(), 2);
            QVERIFY(next.value("result").isArray());
        }
    }
    // Other clients are served as before.
    auto demo = sessionFor(m_port, kDemoPc);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    QCOMPARE(proxy.TeslimVer()->rowCount(), 3);
}

void TestStandInServer::clientLeavingMidCall()
{
    auto session = sessionFor(m_port, kRepPc);
    ObjectWriter w;
    const QJsonObject call{{"id", 1}, {"call", "TServerMethods1.StokAraGetir"}, {"params", QJsonArray{"A", w.write(&session.record)}}};
    // Five clients send a full call and abort without reading the reply.
    for (int i = 0; i < 5; ++i) {
        RawClient raw(m_port);
        QVERIFY(wire::isHelloReply(raw.hello(session.token)));
        raw.sendBytes(wire::encodeFrame(call));
        raw.socket().abort();
    }
    {
        RawClient raw(m_port); // half a frame, then gone
        QVERIFY(wire::isHelloReply(raw.hello()));
        // The prefix announces 0x100 = 256 bytes, but only 6 follow before the abort.
        raw.sendBytes(QByteArray("\x00\x00\x01\x00{\"id\":", 10));
        raw.socket().abort();
    }
    auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    // The server still serves normally after the aborted calls.
    QVERIFY(proxy.StokAraGetir(QStringLiteral("FREN"), copyOf(session))->rowCount() > 0);
}

void TestStandInServer::concurrentClients()
{
    // 8 threads × 10 rounds = 80 additions, checked at the end.
    constexpr int kThreads = 8;
    constexpr int kRounds = 10;
    auto demo = sessionFor(m_port, kDemoPc);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001");
    const int before = dbValue(m_server->db(), count).toInt();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            try {
                for (int i = 0; i < kRounds; ++i) {
                    auto c = demo.connect();
                    TServerMethods1Client proxy(c.get());
                    // t × 10 + i runs from 0 to 79, so the items are 1 to 80; each round opens a
                    // new connection.
                    if (!proxy.BuyukGetir(kDemoPc)->Varmi()
                        || proxy.StokAraGetir(QStringLiteral("FILTRESI"), copyOf(demo))->rowCount() == 0
                        || proxy.SepetEkle2(copyOf(demo), 1001, 1 + (t * kRounds + i) % 200, QString(), QString(), 1, 20, 1, 0,
                                            demo->Sirano(), 0, 0, 0, 0) != 1
                        || proxy.SepetVer2(1001)->rowCount() == 0)
                        ++failures;
                }
            } catch (const ZerdaError &e) {
                qWarning("%s", qPrintable(e.message()));
                ++failures;
            }
        });
    }
    for (auto &th : threads)
        th.join();
    QCOMPARE(failures.load(), 0);
    // Exactly 80 lines more: none lost and none doubled under concurrency.
    QCOMPARE(dbValue(m_server->db(), count).toInt(), before + kThreads * kRounds);
}

void TestStandInServer::killAfterOrder()
{
    // A private server, because this test kills it.
    TestServer server({QStringLiteral("--items"), QStringLiteral("40")});
    QVERIFY(server.start());
    auto demo = sessionFor(server.port(), kDemoPc);
    const int ordersBefore = dbValue(server.db(), QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt();
    {
        auto c = demo.connect();
        TServerMethods1Client proxy(c.get());
        QVERIFY(proxy.SiparisKaydet(copyOf(demo), 1001, 1, 4, QStringLiteral("son"), demo->Sirano(), 8));
    }
    // Killed only after the order was acknowledged, so the order must already be on disk.
    server.kill();
    QSqlDatabase d = server.db();
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt(), ordersBefore + 1);
    // The newest order has as many lines as its satirsayisi says.
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparissatir WHERE siparis = (SELECT MAX(idno) FROM siparis)")).toInt(),
             dbValue(d, QStringLiteral("SELECT satirsayisi FROM siparis ORDER BY idno DESC LIMIT 1")).toInt());
    // No selected line is left in the demo's basket: all went into the order.
    QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE sec = 1 AND carino = 1001")).toInt(), 0);
}

void TestStandInServer::webSite_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("bodyStart");
    const int with = dbValue(m_server->db(), QStringLiteral("SELECT MIN(stokno) FROM stok WHERE resim = 1")).toInt();
    const int without = dbValue(m_server->db(), QStringLiteral("SELECT MIN(stokno) FROM stok WHERE resim = 0")).toInt();
    QTest::newRow("picture") << "GET /resimgoster.ashx?id=" + QByteArray::number(with) + " HTTP/1.1" << 200
                             << QByteArray("image/jpeg") << QByteArray("\xFF\xD8");
    QTest::newRow("no picture") << "GET /resimgoster.ashx?id=" + QByteArray::number(without) + " HTTP/1.1" << 404
                                << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("unknown item") << QByteArray("GET /resimgoster.ashx?id=999999 HTTP/1.1") << 404
                                  << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("bad id") << QByteArray("GET /resimgoster.ashx?id=abc HTTP/1.1") << 404
                            << QByteArray("text/plain; charset=utf-8") << QByteArray();
    // The installer path serves a file that starts with "#!/bin/sh".
    QTest::newRow("installer") << QByteArray("GET /exe/ZerdaSetup.exe HTTP/1.1") << 200
                               << QByteArray("application/octet-stream") << QByteArray("#!/bin/sh\n");
    // A raw blank in the query string is still served.
    QTest::newRow("request page, raw blank") << QByteArray("GET /formmailgonder.aspx?carino=0&kullanici= &id=AB12 HTTP/1.1") << 200
                                             << QByteArray("text/html; charset=utf-8") << QByteArray("<!DOCTYPE html>");
    QTest::newRow("contact") << QByteArray("GET /iletisim.html?v=110.12.2026 HTTP/1.1") << 200
                             << QByteArray("text/html; charset=utf-8") << QByteArray("<!DOCTYPE html>");
    QTest::newRow("missing page") << QByteArray("GET /yok.html HTTP/1.1") << 404
                                  << QByteArray("text/html; charset=utf-8") << QByteArray("<!DOCTYPE html>");
    QTest::newRow("post") << QByteArray("POST / HTTP/1.1") << 405 << QByteArray("text/plain; charset=utf-8") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x01\x02 nonsense") << 400 << QByteArray("text/plain; charset=utf-8") << QByteArray();
}

void TestStandInServer::webSite()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, bodyStart);
    const HttpReply r = httpGet(m_server->httpPort(), request);
    QCOMPARE(r.status, status);
    QCOMPARE(r.contentType, type);
    QVERIFY(r.body.startsWith(bodyStart));
    // Every non-200 reply must carry a body.
    if (status != 200)
        QVERIFY(!r.body.isEmpty());
}

void TestStandInServer::requestPageEscapes()
{
    // Percent-encoded markup in all three parameters; the page must show it as escaped text.
    const HttpReply r = httpGet(m_server->httpPort(),
        "GET /formmailgonder.aspx?carino=%3Cb%3E1%3C%2Fb%3E&kullanici=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E&id=A%26B HTTP/1.1");
    QCOMPARE(r.status, 200);
    const QString html = QString::fromUtf8(r.body);
    QVERIFY(!html.contains(QLatin1String("<script>")));
    QVERIFY(!html.contains(QLatin1String("<b>1")));
    // Quotes, angle brackets and the script tag must come back as entities.
    QVERIFY(html.contains(QLatin1String("&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(html.contains(QLatin1String("&lt;b&gt;1&lt;/b&gt;")));
    // A lone ampersand is escaped as well.
    QVERIFY(html.contains(QLatin1String("A&amp;B")));
}

QTEST_GUILESS_MAIN(TestStandInServer)
#include "tst_server.moc"
