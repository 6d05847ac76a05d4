// Mail, requests and the card-payment balance on the stand-in server, who
// may send and read them, and the web pages that show them.
#include "access.h"
#include "passwords.h"
#include "testclient.h"
#include "testserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <errors.h>
#include <functional>
#include <proxy.h>

namespace {

// The seeded workstation that demoUser maps to the account DEMO. The shared session logs in from
// it, and it is the idsi the server accepts on that session.
const QString kDemoPc = QStringLiteral("ZERDA-DEMO-0001");
// A seeded workstation of another account (KUZEY in demoUser). Here it serves only as an idsi the
// DEMO session does not own.
const QString kType4Pc = QStringLiteral("ZERDA-TIP4-0001");

// The error a call ends in; empty when it succeeds.
QString errorOf(const std::function<void()> &call)
{
    // Only RemoteError is turned into its message. Any other exception leaves this helper, so a
    // crash in the call is not mistaken for a refusal.
    try {
        call();
    } catch (const RemoteError &e) {
        return e.message();
    }
    return QString();
}

// The sixteen texts of a request, each named after its parameter.
QStringList requestTexts(const QString &tag)
{
    QStringList t;
    // The names follow the proxy's parameter order, because sendMail and sendRequest pass
    // t[0]..t[15] by position. Tag "m" gives "m-idsi", "m-baslik" and so on, so a stored column
    // can be traced back to its parameter.
    for (const char *name : {"idsi", "baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax", "vd",
                             "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"})
        t << tag + u'-' + QLatin1String(name);
    return t;
}

// Passes the sixteen texts and then konu to MailGonserCariNormal. The answer is read by the tests
// as the sirano of the new istek row.
int sendMail(TServerMethods1Client &proxy, const QStringList &t, const QString &konu)
{
    return proxy.MailGonserCariNormal(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12],
                                      t[13], t[14], t[15], konu);
}

// Passes the same sixteen texts with no konu. requestKeepsNoPasswordText expects the stored row to
// have tur "istek" and an empty konu.
int sendRequest(TServerMethods1Client &proxy, const QStringList &t)
{
    return proxy.MailGonserCari(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
                                t[14], t[15]);
}

} // namespace

// One server and one DEMO session serve every test function, so rows written by one test are still
// in istek for the later ones. The server's database and HTTP port are read directly through
// requestCount and get.
class TstServerRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void mailIsStoredAsSent();
    void requestKeepsNoPasswordText();
    void onlyFromTheSessionsOwnWorkstation_data();
    void onlyFromTheSessionsOwnWorkstation();
    void balance_data();
    void balance();
    void requestListEscapesAndSplitsTheMessage();
    void paymentPageEchoesTheValues();

private:
    // Gives -1 when the query fails or returns no row.
    int requestCount();
    // A plain HTTP GET on the server's web port. A reply that never arrives leaves status at 0,
    // because a missing status attribute converts to 0.
    QByteArray get(const QByteArray &pathAndQuery, int *status = nullptr);

    TestServer m_server;
    TestSession m_demo;
};

void TstServerRequests::initTestCase()
{
    QVERIFY(m_server.start());
    m_demo = demoLogin(m_server.port(), kDemoPc);
    QVERIFY(m_demo.ok());
}

int TstServerRequests::requestCount()
{
    QSqlQuery q(m_server.db());
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM istek")) && q.next() ? q.value(0).toInt() : -1;
}

QByteArray TstServerRequests::get(const QByteArray &pathAndQuery, int *status)
{
    QNetworkAccessManager nam;
    // fromEncoded keeps the caller's percent escapes as written, so query values reach the server
    // exactly as the test spells them.
    const QUrl url = QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(m_server.httpPort()) + pathAndQuery);
    QNetworkReply *reply = nam.get(QNetworkRequest(url));
    // The spy is attached before isFinished is checked, so a finish between the two is not missed.
    // The wait is capped at 10 s, and the reply is then read as it stands.
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(10000);
    // deleteLater only schedules the deletion, so the status and body can still be read below.
    reply->deleteLater();
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply->readAll();
}

void TstServerRequests::mailIsStoredAsSent()
{
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    QStringList t = requestTexts(QStringLiteral("m"));
    // idsi must be the session's own workstation, or both send calls are refused (see
    // onlyFromTheSessionsOwnWorkstation).
    t[0] = kDemoPc;
    // The leading and trailing spaces and the non-ASCII letter check that baslik comes back
    // exactly as sent, untrimmed.
    t[1] = QStringLiteral("  Konu ile boşluk  ");
    // An empty adres2 must be stored and read back as empty text.
    t[4] = QString();
    // The doubled comma and quotes must be stored verbatim in konu. Only the web page splits such
    // text, as requestListEscapesAndSplitsTheMessage checks.
    const QString konu = QStringLiteral("Merhaba,,\"Sipariş durumu nedir?\"");
    const int number = sendMail(proxy, t, konu);
    QVERIFY(number > 0);
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec(QStringLiteral("SELECT tur, bilgisayarid, kullanici, carino, baslik, adres2, yetkili, konu, kargoambar"
                                  " FROM istek WHERE sirano = %1").arg(number)));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("mail"));
    QCOMPARE(q.value(1).toString(), kDemoPc);
    QCOMPARE(q.value(2).toInt(), 1);    // the workstation's account, DEMO
    QCOMPARE(q.value(3).toInt(), 1001); // and its customer
    QCOMPARE(q.value(4).toString(), t[1]);
    QCOMPARE(q.value(5).toString(), QString());
    QCOMPARE(q.value(6).toString(), t[11]);
    QCOMPARE(q.value(7).toString(), konu);
    QCOMPARE(q.value(8).toString(), t[15]);
}

void TstServerRequests::requestKeepsNoPasswordText()
{
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    QStringList t = requestTexts(QStringLiteral("r"));
    t[0] = kDemoPc;
    // A recognisable sifre, so that every column of the stored row can be searched for it.
    t[13] = QStringLiteral("GIZLISIFRE42");
    const int number = sendRequest(proxy, t);
    QVERIFY(number > 0);
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM istek WHERE sirano = %1").arg(number)));
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("tur")).toString(), QStringLiteral("istek"));
    QCOMPARE(q.value(QStringLiteral("konu")).toString(), QString());
    // Each column is checked on its own, and the failure message names the column that holds the
    // plain sifre.
    for (int i = 0; i < q.record().count(); ++i)
        QVERIFY2(!q.value(i).toString().contains(t[13]), qPrintable(q.record().fieldName(i)));
    // Kept as an account's password: the distributor can set it, nobody can read it.
    QVERIFY(passwords::verify(q.value(QStringLiteral("sifreozeti")).toString(), t[13]));
    // The request list shows the row's other texts, such as r-yetkili, but never the password.
    const QByteArray page = get("/istekler.html");
    QVERIFY(page.contains("r-yetkili"));
    QVERIFY(!page.contains("GIZLISIFRE42"));
}

void TstServerRequests::onlyFromTheSessionsOwnWorkstation_data()
{
    QTest::addColumn<bool>("session");
    QTest::addColumn<QString>("idsi");
    QTest::addColumn<QString>("error");
    // Each row sends both calls with this idsi. The first three rows use the DEMO session; the
    // last uses a connection without a token.
    QTest::newRow("another account's workstation") << true << kType4Pc << QString::fromUtf8(kRefusedText);
    QTest::newRow("unknown workstation") << true << "NO-SUCH-PC" << QString::fromUtf8(kRefusedText);
    QTest::newRow("empty identifier") << true << "" << QString::fromUtf8(kRefusedText);
    QTest::newRow("no session") << false << kDemoPc << QString::fromUtf8(kNoSessionText);
}

void TstServerRequests::onlyFromTheSessionsOwnWorkstation()
{
    QFETCH(bool, session);
    QFETCH(QString, idsi);
    QFETCH(QString, error);
    // Without a session the connection presents no token, so the expected error is kNoSessionText
    // rather than the workstation refusal.
    auto c = session ? m_demo.connect() : openTestConnection(m_server.port());
    TServerMethods1Client proxy(c.get());
    // The count is taken before and after, because a refused call must add no istek row.
    const int before = requestCount();
    QStringList t = requestTexts(QStringLiteral("x"));
    t[0] = idsi;
    QCOMPARE(errorOf([&] { sendMail(proxy, t, QStringLiteral("k")); }), error);
    QCOMPARE(errorOf([&] { sendRequest(proxy, t); }), error);
    QCOMPARE(requestCount(), before);
}

void TstServerRequests::balance_data()
{
    // An empty text is the refusal: another customer's balance never shows.
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString refused = QString::fromUtf8(kRefusedText);
    // text is the balance exactly as the server formats it, with '.' for thousands and ',' for
    // decimals, for example 12.345,67.
    QTest::newRow("dealer, own, overdue") << kDemoPc << 1001 << "12.345,67" << "";
    QTest::newRow("dealer, another customer") << kDemoPc << 1002 << "" << refused;
    QTest::newRow("dealer, unknown customer") << kDemoPc << 999999 << "" << refused;
    QTest::newRow("representative, assigned, settled") << "ZERDA-TEMS-0001" << 1002 << "0,00" << "";
    QTest::newRow("representative, another's customer") << "ZERDA-TEMS-0001" << 1005 << "" << refused;
    QTest::newRow("representative, in credit") << "ZERDA-BOLG-0001" << 1005 << "-2.789,10" << "";
    // An empty workstation means no login: balance then opens a connection that presents no token.
    QTest::newRow("no session") << "" << 1001 << "" << QString::fromUtf8(kNoSessionText);
}

void TstServerRequests::balance()
{
    QFETCH(QString, workstation);
    QFETCH(int, carino);
    QFETCH(QString, text);
    QFETCH(QString, error);
    // Each row logs in afresh, so it runs with the rights of that workstation's account.
    const TestSession s = workstation.isEmpty() ? TestSession() : demoLogin(m_server.port(), workstation);
    auto c = workstation.isEmpty() ? openTestConnection(m_server.port()) : s.connect();
    TServerMethods1Client proxy(c.get());
    QString balance;
    // On a refusal the lambda throws before the assignment, so balance stays empty and matches the
    // row's empty text.
    QCOMPARE(errorOf([&] { balance = proxy.CariDurumVer(carino); }), error);
    QCOMPARE(balance, text);
}

void TstServerRequests::requestListEscapesAndSplitsTheMessage()
{
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    QStringList t = requestTexts(QStringLiteral("e"));
    t[0] = kDemoPc;
    // The script tag in baslik checks that the page HTML-escapes the texts it shows.
    t[1] = QStringLiteral("<script>alert(1)</script>");
    // The page is expected to split konu at commas outside quotes and read a doubled quote as one.
    // This gives three lines: "Satır bir", an empty one, and Satır "üç", virgüllü. They are joined
    // with <br> (the empty line makes the double <br>) and their quotes become &quot;.
    sendMail(proxy, t, QStringLiteral("\"Satır bir\",,\"Satır \"\"üç\"\", virgüllü\""));
    int status = 0;
    const QString page = QString::fromUtf8(get("/istekler.html", &status));
    QCOMPARE(status, 200);
    QVERIFY(!page.contains(QStringLiteral("<script>alert")));
    QVERIFY(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
    QVERIFY(page.contains(QStringLiteral("Satır bir<br><br>Satır &quot;üç&quot;, virgüllü")));
    // Newest first: this one above the seeded mail.
    QVERIFY(page.indexOf(QStringLiteral("&lt;script&gt;")) < page.indexOf(QStringLiteral("Kargo takip numarası")));
}

void TstServerRequests::paymentPageEchoesTheValues()
{
    int status = 0;
    // The values are percent-encoded. firmasi arrives as "Kaya & Oğlu <b>" and bakiye as
    // "1.250,00", and the page must show & and < > escaped.
    const QString page = QString::fromUtf8(
        get("/nuvelkart.html?carino=42&sube=MERKEZ&firmasi=Kaya%20%26%20O%C4%9Flu%20%3Cb%3E&bakiye=1.250%2C00", &status));
    QCOMPARE(status, 200);
    QVERIFY(page.contains(QStringLiteral("<td>42</td>")));
    QVERIFY(page.contains(QStringLiteral("Kaya &amp; Oğlu &lt;b&gt;")));
    QVERIFY(page.contains(QStringLiteral("MERKEZ")));
    QVERIFY(page.contains(QStringLiteral("1.250,00")));
    QVERIFY(!page.contains(QStringLiteral("<input"), Qt::CaseInsensitive)); // it asks for no card data
    get("/iletisim.html?v=112.12.2026", &status);
    // The contact page must answer 200 even with an extra v parameter in its query.
    QCOMPARE(status, 200);
}

// The tests get a QCoreApplication with no GUI, which is enough event loop for QNetworkReply and
// QSignalSpy::wait.
QTEST_GUILESS_MAIN(TstServerRequests)
#include "tst_server_requests.moc"
