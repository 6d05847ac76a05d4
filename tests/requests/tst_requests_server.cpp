// The request windows and the card-payment tab against the stand-in server
// and its web site, with the real embedded browser.
#include "deployment.h"
#include "fakeseams.h"
#include "kullanicikayit.h"
#include "mailform.h"
#include "requests.h"
#include "shelltab.h"
#include "testlogin.h"
#include "testserver.h"
#include "testshell.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

// Runs against a real test server that is started once for all tests. Each test logs a fresh shell
// in against it.
class TstRequestsServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestsReachTheServerAndItsList();
    void paymentPageInTheEmbeddedBrowser();

private:
    QByteArray webPage(const QString &path);

    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<TestShell> m_shell;
};

void TstRequestsServer::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The server stays up across tests; only the shell and the seams are rebuilt in init and
    // cleanup.
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--items"), QStringLiteral("50")});
    QVERIFY(m_server->start());
    // Both site bases point at the server's HTTP port, so the payment page loads from it.
    const QString site = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->httpPort());
    Deployment::current().webSiteBase = site;
    Deployment::current().secureWebSiteBase = site; // the demo site has no TLS
}

void TstRequestsServer::init()
{
    m_seams = std::make_unique<FakeSeams>();
    m_shell = std::make_unique<TestShell>();
    m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi"));
    // Login fills the shell's connection parameters and session from the server.
    QVERIFY(testLogin(*m_server, m_shell->bagc, m_shell->sbilgi));
}

void TstRequestsServer::cleanup()
{
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_seams.reset();
}

// Fetches a page synchronously, waiting up to ten seconds. It returns an empty array on timeout.
// isFinished is checked first because the reply may already be done.
QByteArray TstRequestsServer::webPage(const QString &path)
{
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(Deployment::current().webSiteBase + path)));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !done.wait(10000))
        return {};
    // Deferred deletion keeps the reply readable for readAll on the next line.
    reply->deleteLater();
    return reply->readAll();
}

void TstRequestsServer::requestsReachTheServerAndItsList()
{
    // The request window is filled from the server's card for the logged-in customer.
    auto request = Tkullanicikayit::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    QCOMPARE(request->adres1->text(), QStringLiteral("Kocatepe Mah. Oto Sanayi Sitesi 4. Blok No: 27"));
    QCOMPARE(request->firmaadi->text(), QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
    request->yetkili->setText(QStringLiteral("Hakan Yıldız <yetkili>"));
    request->sifre->setText(QStringLiteral("YENISIFRE77"));
    request->mail->setText(QStringLiteral("hakan@yildizoto.com.tr"));
    request->Button2Click();
    QCOMPARE(m_seams->dialogTexts(), QStringList{"İsteğiniz Gönderildi!"});

    auto mail = Tmailform::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    mail->baslik->setText(QStringLiteral("Fatura"));
    mail->konu->setPlainText(QStringLiteral("Merhaba\nFatura kopyası rica ederim."));
    mail->Button2Click();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Mail Gönderildi !"));

    // Reads back the rows both sends stored for the login's computer id in send order: the request
    // first, then the mail.
    QSqlQuery q(m_server->db());
    QVERIFY(q.exec(QStringLiteral("SELECT tur, carino, baslik, yetkili, konu FROM istek WHERE bilgisayarid = 'FIXTURE-DEMO'"
                                  " ORDER BY sirano")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("istek"));
    QCOMPARE(q.value(1).toInt(), 1001);
    QCOMPARE(q.value(2).toString(), QStringLiteral("Şifre Değiştirme İsteği"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("mail"));
    // The two memo lines are stored as comma text, with the line holding spaces quoted.
    QCOMPARE(q.value(4).toString(), QStringLiteral("Merhaba,\"Fatura kopyası rica ederim.\""));
    QVERIFY(!q.next());

    // The server's request list page joins the memo lines with <br> and escapes the angle brackets
    // in the contact name.
    const QString page = QString::fromUtf8(webPage(QStringLiteral("istekler.html")));
    QVERIFY(page.contains(QStringLiteral("Merhaba<br>Fatura kopyası rica ederim.")));
    QVERIFY(page.contains(QStringLiteral("Hakan Yıldız &lt;yetkili&gt;")));
    QVERIFY(!page.contains(QStringLiteral("YENISIFRE77"))); // the requested password is never shown
}

void TstRequestsServer::paymentPageInTheEmbeddedBrowser()
{
    // Built without a platform argument, so the real embedded browser is used.
    auto *requests = new Requests(*m_shell, m_shell->context, m_shell.get());
    // The shell is sized and shown so the web view can load and render.
    m_shell->resize(1000, 700);
    m_shell->QWidget::show();
    m_shell->show(requests->ss);
    QVERIFY(requests->sitem);
    auto *view = requests->sitem->findChild<QWebEngineView *>();
    QVERIFY(view);
    QString text;
    // toPlainText answers asynchronously. Each poll asks for fresh text and then tests the last
    // answer received, for up to 30 seconds, until the balance appears.
    QTRY_VERIFY_WITH_TIMEOUT((view->page()->toPlainText([&](const QString &t) { text = t; }),
                              text.contains(QStringLiteral("12.345,67"))),
                             30000);
    QVERIFY(text.contains(QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti.")));
    QVERIFY(text.contains(QStringLiteral("MERKEZ")));
    QVERIFY(m_seams->dialogs.isEmpty());
    QVERIFY(m_seams->opened.isEmpty());
    // Deleted explicitly before the next test.
    delete requests;
}

QTEST_MAIN(TstRequestsServer)
#include "tst_requests_server.moc"
