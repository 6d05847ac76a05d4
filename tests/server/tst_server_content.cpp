// The server's content for the main window: ticker, announcements (also the
// opening screens), banners and badges, through the client proxy.
#include "testclient.h"
#include "testserver.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSqlQuery>
#include <QtTest>
#include <errors.h>
#include <mobilstokunit.h>
#include <proxy.h>

namespace {

QByteArray bytesOf(const QString &hex)
{
    QByteArray out;
    return HexCoz(hex, &out) ? out : QByteArray();
}

QByteArray readAll(QIODevice *stream)
{
    stream->seek(0);
    return stream->readAll();
}

int scalar(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TstServerContent : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tickerCarriesMarkup();
    void screensAgree();
    void screenPastTheLastIsNull();
    void banners_data();
    void banners();
    void badges_data();
    void badges();
    void withoutASessionNothing_data();
    void withoutASessionNothing();
    void badgesOfAnotherCustomerAreRefused_data();
    void badgesOfAnotherCustomerAreRefused();

private:
    // Started once in initTestCase and shared by every slot; each later test reaches it through
    // its port and its database handle.
    std::unique_ptr<TestServer> m_server;
    // Session of the dealer workstation logged in at start; BalonGetir calls take a copy of its
    // record, and withoutASessionNothing reuses that copy over a connection that never logged in.
    TestSession m_session;
    // Owned here and declared before m_proxy, so it is destroyed after the proxy that keeps its
    // raw pointer.
    std::unique_ptr<DSConnection> m_connection;
    std::unique_ptr<TServerMethods1Client> m_proxy;
};

// QVERIFY returns from the function on failure, so no later step runs against a server that did
// not start or a session that did not log in.
void TstServerContent::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    m_session = demoLogin(m_server->port(), QStringLiteral("ZERDA-DEMO-0001"));
    QVERIFY(m_session.ok());
    m_connection = m_session.connect();
    // The proxy needs the connection from the logged-in session; creating it before connect()
    // would leave it with a null connection.
    m_proxy = std::make_unique<TServerMethods1Client>(m_connection.get());
}

void TstServerContent::tickerCarriesMarkup()
{
    // The ticker text must reach the client with its HTML markup intact: bold, a font colour and
    // non-breaking spaces.
    const QString text = m_proxy->KayanYaziGetir();
    QVERIFY(text.contains(QStringLiteral("<b>")));
    QVERIFY(text.contains(QStringLiteral("<font color=")));
    QVERIFY(text.contains(QStringLiteral("&nbsp;")));
}

void TstServerContent::screensAgree()
{
    // Five opening screens are expected; the list and the single fetches below are both checked
    // against this count.
    const int count = m_proxy->AcilisReklamAdet();
    QCOMPARE(count, 5);
    // Pictures are kept as decoded bytes so they can be compared with the single fetches and then
    // read in place by QImageReader.
    struct Seen { QString baslik, arama; QByteArray picture; };
    QList<Seen> listed;
    for (const auto &e : m_proxy->AcilisEkranlarVer2()->Ekranlar())
        listed.append({e->Baslik(), e->Arama(), bytesOf(e->Resim())});
    QCOMPARE(listed.size(), count);
    QStringList markers;
    for (int i = 0; i < count; ++i) {
        // One at a time, counted from 0, the same as in the list.
        const TAcilisEkran *one = m_proxy->AcilisREklamVer(i);
        QVERIFY(one);
        QCOMPARE(one->Baslik(), listed[i].baslik);
        QCOMPARE(one->Arama(), listed[i].arama);
        QCOMPARE(bytesOf(one->Resim()), listed[i].picture);
        // The buffer reads the stored list entry in place, so the list must stay unchanged while
        // the reader uses it.
        QBuffer b(&listed[i].picture);
        QImageReader reader(&b);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        // Every screen picture must be a JPEG of 605 by 405 pixels.
        QCOMPARE(reader.size(), QSize(605, 405));
        markers << listed[i].arama;
    }
    QVERIFY(markers.contains(QStringLiteral("#KAMPANYA#")));
    QVERIFY(markers.contains(QStringLiteral("#YENİ#")));
    QVERIFY(markers.contains(QString())); // one screen leads nowhere
}

void TstServerContent::screenPastTheLastIsNull()
{
    // With five screens the valid indices are 0 to 4; 5 is one past the last and -1 is below the
    // first, and both must give a null pointer instead of a screen.
    QVERIFY(!m_proxy->AcilisREklamVer(5));
    QVERIFY(!m_proxy->AcilisREklamVer(-1));
}

void TstServerContent::banners_data()
{
    // The place column selects the proxy method: 1 is BannerResimVer, 2 is BannerResimVer2, and
    // any other value is BannerResimVer3.
    QTest::addColumn<int>("place");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("animated");
    QTest::newRow("header, any format") << 1 << QByteArray("png") << 64 << false;
    QTest::newRow("under the header, animated GIF") << 2 << QByteArray("gif") << 48 << true;
    QTest::newRow("bottom, bitmap 60 high") << 3 << QByteArray("bmp") << 60 << false;
}

void TstServerContent::banners()
{
    QFETCH(int, place);
    QFETCH(QByteArray, format);
    QFETCH(int, height);
    QFETCH(bool, animated);
    // Starts at -1 so that an out parameter the call leaves unset fails the size check below.
    qint64 size = -1;
    QIODevice *stream = place == 1 ? m_proxy->BannerResimVer(size)
        : place == 2 ? m_proxy->BannerResimVer2(size) : m_proxy->BannerResimVer3(size);
    // The stream is rewound before reading, so the bytes compared are the whole content whatever
    // position the proxy left it at.
    QByteArray bytes = readAll(stream);
    QVERIFY(size > 10);
    // The announced size must equal the number of bytes actually read, not just be positive.
    QCOMPARE(qint64(bytes.size()), size);
    QBuffer b(&bytes);
    QImageReader reader(&b);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size().height(), height);
    // Only the GIF row expects more than one frame; PNG and BMP banners must hold a single image.
    QCOMPARE(reader.imageCount() > 1, animated);
    // Beyond matching the header, the whole image must decode.
    QVERIFY(!reader.read().isNull());
}

void TstServerContent::badges_data()
{
    // Each row logs in with its own workstation; carino is the customer whose counts it checks,
    // and campaigns tells whether column 2 should count campaign items or be 0.
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<int>("carino");
    QTest::addColumn<bool>("campaigns");
    QTest::newRow("dealer") << "ZERDA-DEMO-0001" << 1001 << true;
    QTest::newRow("customer without campaigns") << "ZERDA-TIP4-0001" << 1003 << false;
    QTest::newRow("representative for his customer") << "ZERDA-BOLG-0001" << 1005 << true;
}

void TstServerContent::badges()
{
    QFETCH(QString, workstation);
    QFETCH(int, carino);
    QFETCH(bool, campaigns);
    QSqlDatabase d = m_server->db();
    QSqlQuery q(d);
    // Open order lines added to three customers' seeded history: each sees
    // only its own remainder.
    static QHash<int, double> seeded;
    if (seeded.isEmpty()) {
        for (int customer : {1001, 1003, 1005}) {
            // TOTAL gives 0.0 rather than NULL when a customer has no open lines, so seeded holds
            // a number for each customer before the new order is added.
            QVERIFY(q.exec(QStringLiteral("SELECT TOTAL(l.miktar - l.teslimmiktar) FROM siparissatir l JOIN siparis s"
                                          " ON s.idno = l.siparis WHERE s.carino = %1 AND l.miktar > l.teslimmiktar")
                               .arg(customer)) && q.next());
            seeded.insert(customer, q.value(0).toDouble());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren,"
                                          " satirsayisi) VALUES (%1, 46023, 1, 1, 1, '', 1, 2)").arg(customer)));
            // The new order's id becomes the siparis of both inserted lines.
            const QString order = q.lastInsertId().toString();
            // %1 is the order id and %2 the quantity of the first line: for customer 1001 that is
            // 10.01 with 1.25 delivered, so 8.76 stays open, while the second line delivers all 3
            // and adds nothing.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv,"
                                          " ind1, ind2, ind3, ind4, k, veren, sepettarihi, teslimmiktar) VALUES"
                                          " (%1, 1, 'B', 'A', %2, 10, 20, 0, 0, 0, 0, 0, 1, 46023, 1.25),"
                                          " (%1, 2, 'B', 'A', 3, 10, 20, 0, 0, 0, 0, 0, 1, 46023, 3)")
                               .arg(order).arg(customer / 100.0)));
        }
    }
    const TestSession session = demoLogin(m_server->port(), workstation);
    QVERIFY(session.ok());
    const auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    const TableData *t = proxy.BalonGetir(session.copy());
    QVERIFY(t);
    // One row; columns by position are basket lines, items with y > 0, campaign items or 0, the
    // fixed 5, and the open order remainder as a Float.
    QCOMPARE(t->rowCount(), 1);
    QVERIFY(t->columnCount() >= 5);
    QCOMPARE(t->fields().at(4).type, FieldType::Float);
    QCOMPARE(int(t->intValue(0, 0)), scalar(d, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = %1").arg(carino)));
    QCOMPARE(int(t->intValue(0, 1)), scalar(d, QStringLiteral("SELECT COUNT(*) FROM stok WHERE y > 0")));
    QCOMPARE(int(t->intValue(0, 2)),
             campaigns ? scalar(d, QStringLiteral("SELECT COUNT(*) FROM stok WHERE k > 0 AND kampfiyat > 0")) : 0);
    // The same 5 that screensAgree expects from AcilisReklamAdet.
    QCOMPARE(int(t->intValue(0, 3)), 5);
    // For customer 1001 this is the earlier remainder plus 10.01 minus 1.25.
    QCOMPARE(t->floatValue(0, 4), seeded.value(carino) + carino / 100.0 - 1.25); // the delivered line is closed
}

void TstServerContent::withoutASessionNothing_data()
{
    QTest::addColumn<QString>("method");
    // One row per method; each name must also be a key in the calls table of the test.
    for (const char *m : {"KayanYaziGetir", "BalonGetir", "AcilisReklamAdet", "AcilisREklamVer", "AcilisEkranlarVer2",
                          "BannerResimVer", "BannerResimVer2", "BannerResimVer3"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

// Content the same for everyone is still only for a logged-in session.
void TstServerContent::withoutASessionNothing()
{
    QFETCH(QString, method);
    // The connection is opened without logging in, so every call below runs with no session.
    const auto c = openTestConnection(m_server->port());
    TServerMethods1Client proxy(c.get());
    qint64 size = 0;
    // BalonGetir is given a record copied from the logged-in m_session, so the expected error
    // shows that the connection's state decides, not the record the call carries.
    const QHash<QString, std::function<void()>> calls = {
        {"KayanYaziGetir", [&] { proxy.KayanYaziGetir(); }},
        {"BalonGetir", [&] { proxy.BalonGetir(m_session.copy()); }},
        {"AcilisReklamAdet", [&] { proxy.AcilisReklamAdet(); }},
        {"AcilisREklamVer", [&] { proxy.AcilisREklamVer(0); }},
        {"AcilisEkranlarVer2", [&] { proxy.AcilisEkranlarVer2(); }},
        {"BannerResimVer", [&] { proxy.BannerResimVer(size); }},
        {"BannerResimVer2", [&] { proxy.BannerResimVer2(size); }},
        {"BannerResimVer3", [&] { proxy.BannerResimVer3(size); }},
    };
    // Stays empty if no RemoteError is thrown, so a call that succeeds fails the comparison.
    QString error;
    try {
        calls.value(method)();
    } catch (const RemoteError &e) {
        error = e.message();
    }
    QCOMPARE(error, QStringLiteral("Oturum açık değil ya da süresi doldu: lütfen yeniden giriş yapın"));
}

void TstServerContent::badgesOfAnotherCustomerAreRefused_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<int>("carino");
    QTest::addColumn<bool>("refused");
    // A dealer may not name any other customer, known or unknown; a representative may name its
    // own customer 1002 but not 1003.
    QTest::newRow("dealer naming another customer") << "ZERDA-DEMO-0001" << 1002 << true;
    QTest::newRow("dealer naming an unknown customer") << "ZERDA-DEMO-0001" << 424242 << true;
    QTest::newRow("representative naming his other customer") << "ZERDA-TEMS-0001" << 1002 << false;
    QTest::newRow("representative naming another's customer") << "ZERDA-TEMS-0001" << 1003 << true;
}

void TstServerContent::badgesOfAnotherCustomerAreRefused()
{
    QFETCH(QString, workstation);
    QFETCH(int, carino);
    QFETCH(bool, refused);
    const TestSession session = demoLogin(m_server->port(), workstation);
    QVERIFY(session.ok());
    const auto c = session.connect();
    TServerMethods1Client proxy(c.get());
    // Only CARINO in the copied record changes; the login stays that of the row's workstation.
    auto record = session.copy();
    record->setCARINO(carino);
    QString error;
    // Stays -1 unless BalonGetir returns a table.
    int basket = -1;
    try {
        basket = int(proxy.BalonGetir(std::move(record))->intValue(0, 0));
    } catch (const RemoteError &e) {
        error = e.message();
    }
    if (refused) {
        QCOMPARE(error, QStringLiteral("Bu kayda erişim yetkiniz yok"));
    } else {
        QVERIFY(error.isEmpty());
        // When allowed, the basket count must be that of the named customer, not of the logged-in
        // one.
        QCOMPARE(basket, scalar(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = %1").arg(carino)));
    }
}

QTEST_GUILESS_MAIN(TstServerContent)
#include "tst_server_content.moc"
