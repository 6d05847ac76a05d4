// Connecting with retries and the call frame, against a small in-test server.
#include "attemptswindow.h"
#include "callframe.h"
#include "preferences.h"
#include "errors.h"
#include "fakeseams.h"
#include "session.h"
#include "wire.h"

#include "fakewireserver.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// Listening on port 0 makes the system pick a free port. The probe closes when it returns, so a
// connection to that port is refused.
static quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Only HostName and Port are set; the connection's other parameters keep their defaults.
static void pointAt(DSConnection &c, quint16 port)
{
    c.Params["HostName"] = QStringLiteral("127.0.0.1");
    c.Params["Port"] = QString::number(port);
}

// Registering Report as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Report)

class TstCallFrame : public QObject
{
    Q_OBJECT
private slots:
    void serverDown_data();
    void serverDown();
    void serverAcceptsThirdAttempt();
    void directOpensOnceAndSaysNothing();
    void oneWindowCountsTheAttempts_data();
    void oneWindowCountsTheAttempts();
    void attemptsWindowShowsTheCount();
    void callCopiesSessionAndCloses();
    void serverErrorCarriesItsText();
    void oneCommandPerMethodOnAProxy();
    void silentServerTimesOut();
    void failingCallStillCloses();
};

void TstCallFrame::serverDown_data()
{
    // Both rows expect eleven failed attempts; only Final adds the closing dialog.
    QTest::addColumn<Report>("report");
    QTest::newRow("attempts only") << Report::Attempts;
    QTest::newRow("attempts and the final message") << Report::Final;
}

void TstCallFrame::serverDown()
{
    QFETCH(Report, report);
    FakeSeams seams;
    DSConnection c;
    const quint16 port = freePort();
    pointAt(c, port);
    bool called = false;
    // With nothing listening, Call never reaches the lambda and returns a not-connected result.
    const auto result = Call(c, report, [&](TServerMethods1Client &) { called = true; });
    QVERIFY(!called);
    QVERIFY(result.notConnected());
    // Each of the eleven attempts leaves one plain message and one sleep.
    QCOMPARE(seams.plain.size(), 11);
    QCOMPARE(seams.sleeps, 11);
    QVERIFY(seams.plain.first().contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    // Only the Final report ends with a single error dialog that has an OK button; Attempts shows
    // nothing beyond the per-attempt messages.
    if (report == Report::Final) {
        QCOMPARE(seams.dialogs.size(), 1);
        QCOMPARE(seams.dialogTexts(), QStringList{QString::fromUtf8(kConnectionFailedText)});
        QCOMPARE(seams.dialogs.first().kind, int(mtError));
        QCOMPARE(seams.dialogs.first().buttons, int(mbOK));
    } else {
        QVERIFY(seams.dialogs.isEmpty());
    }
    QVERIFY(!c.Connected());
}

void TstCallFrame::directOpensOnceAndSaysNothing()
{
    FakeSeams seams;
    DSConnection c;
    const quint16 port = freePort();
    pointAt(c, port);
    bool called = false;
    // Direct makes one attempt, with no sleep and no message. The error text, which names the
    // address, is left for the caller to show.
    const auto result = Call(c, Report::Direct, [&](TServerMethods1Client &) { called = true; });
    QVERIFY(!called);
    QVERIFY(result.notConnected());
    // The connection's own text, for the caller to show.
    QVERIFY(result.error().text.contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    QVERIFY(seams.plain.isEmpty() && seams.dialogs.isEmpty() && seams.errors.isEmpty());
    QCOMPARE(seams.sleeps, 0);
    // OpenConnection with Direct fails the same way, still without waiting.
    QVERIFY(!OpenConnection(c, Report::Direct));
    QCOMPARE(seams.sleeps, 0);
}

void TstCallFrame::serverAcceptsThirdAttempt()
{
    FakeSeams seams;
    const quint16 port = freePort();
    std::unique_ptr<FakeWireServer> server;
    // Every wait between attempts is 500 ms. The server starts when the sleep count reaches two,
    // so the third attempt connects and only two failures are reported.
    seams.onSleep = [&](int ms) {
        QCOMPARE(ms, 500);
        if (seams.sleeps == 2)
            server = std::make_unique<FakeWireServer>(port); // up in time for the third attempt
    };
    DSConnection c;
    pointAt(c, port);
    QVERIFY(OpenConnection(c, Report::Final));
    QCOMPARE(seams.plain.size(), 2);
    QVERIFY(seams.dialogs.isEmpty());
    QVERIFY(c.Connected());
}

void TstCallFrame::oneWindowCountsTheAttempts_data()
{
    QTest::addColumn<int>("giveUpAt");
    QTest::addColumn<int>("attempts");
    QTest::newRow("all eleven") << 0 << 11;
    QTest::newRow("Vazgeç after the third") << 3 << 3;
}

void TstCallFrame::oneWindowCountsTheAttempts()
{
    QFETCH(int, giveUpAt);
    QFETCH(int, attempts);
    QTemporaryDir home;
    // Points the preferences file at a temporary directory, so the default can be checked and the
    // choice written without touching the user's settings.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    Preferences::reload();
    QVERIFY(!Preferences::connectionErrorsInOneWindow()); // eleven boxes unless chosen
    Preferences::setConnectionErrorsInOneWindow(true);
    Preferences::reload();
    QVERIFY(Preferences::connectionErrorsInOneWindow()); // remembered
    // The saved preferences file must not be readable by group or others.
    QCOMPARE(QFile::permissions(Preferences::filePath()) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    FakeSeams seams;
    // A giveUpAt of 0 never presses Vazgeç, so all eleven attempts run; 3 stops the run after the
    // third attempt.
    seams.giveUpAtAttempt = giveUpAt;
    DSConnection c;
    const quint16 port = freePort();
    pointAt(c, port);
    const auto result = Call(c, Report::Final, [](TServerMethods1Client &) {});
    // The setting is turned back off before the checks, because a failing check returns from the
    // test early.
    Preferences::setConnectionErrorsInOneWindow(false);
    QVERIFY(result.notConnected());
    QVERIFY(seams.plain.isEmpty()); // no box per attempt
    QCOMPARE(seams.attempts.size(), attempts);
    // Each attempt line reads "n / 11: " followed by that attempt's error text.
    QVERIFY(seams.attempts.first().startsWith(QStringLiteral("1 / 11: ")));
    QVERIFY(seams.attempts.last().startsWith(QStringLiteral("%1 / 11: ").arg(attempts)));
    QVERIFY(seams.attempts.last().contains(QStringLiteral("127.0.0.1:%1").arg(port))); // the last error's text
    // One window serves the whole run: it is opened once and closed once, even when the user gives
    // up.
    QCOMPARE(seams.attemptWindowsOpened, 1);
    QCOMPARE(seams.attemptWindowsClosed, 1);
    // Then the usual final message.
    QCOMPARE(seams.dialogTexts(), QStringList{QString::fromUtf8(kConnectionFailedText)});
}

void TstCallFrame::attemptsWindowShowsTheCount()
{
    AttemptsWindow w;
    w.showAttempt(3, 11, QStringLiteral("Bağlantı reddedildi"));
    // The counter label shows the attempt number over the total; the error label shows the text
    // exactly as given.
    QCOMPARE(w.sayac->text(), QStringLiteral("Sunucuya bağlanılıyor… 3 / 11"));
    QCOMPARE(w.hata->text(), QStringLiteral("Bağlantı reddedildi"));
    QVERIFY(!w.givenUp());
    w.vazgec->click();
    QVERIFY(w.givenUp());
}

void TstCallFrame::callCopiesSessionAndCloses()
{
    FakeSeams seams;
    FakeWireServer server;
    // The fake server answers every method with 7, which becomes the value of the Call result.
    server.setHandler([](const QString &, const QJsonArray &) { return QJsonArray{7}; });
    DSConnection c;
    server.pointAt(c);
    Session sbilgi;
    sbilgi.update([](TSonucBilgisi &s) {
        s.setCARINO(1001);
        s.setADI("DEMO");
    });
    // The proxy receives sbilgi.copy(), so the call works on a copy rather than on the session
    // record itself.
    const auto count = Call(c, Report::Final, [&](TServerMethods1Client &proxy) { return proxy.SepetSayisi(sbilgi.copy()); });
    QVERIFY(count.ok());
    QCOMPARE(count.value(), 7);
    QCOMPARE(server.methods(), QStringList{"SepetSayisi"});
    const QJsonObject sent = server.calls().first().params.at(0).toObject();
    // The session goes over the wire as a typed object whose fields carry an F prefix, such as
    // CARINO as FCARINO.
    QCOMPARE(sent.value("type").toString(), QStringLiteral("baglantiu.TSonucBilgisi"));
    QCOMPARE(sent.value("fields").toObject().value("FCARINO").toInt(), 1001);
    // The session itself is untouched and usable for the next call.
    QCOMPARE(sbilgi.snapshot().ADI(), QStringLiteral("DEMO"));
    // Call closes the connection after the call, whether it succeeded or not.
    QVERIFY(!c.Connected());
}

void TstCallFrame::serverErrorCarriesItsText()
{
    FakeSeams seams;
    FakeWireServer server;
    server.setHandler([](const QString &, const QJsonArray &) -> QJsonArray {
        // An exception in the handler comes back to the client as a server error of class
        // TDBXError carrying the thrown text.
        throw std::runtime_error("Sepet satırı bulunamadı");
    });
    DSConnection c;
    server.pointAt(c);
    const auto result = Call(c, Report::Final, [](TServerMethods1Client &proxy) { proxy.SepetSecimGuncelle(5, 1); });
    QVERIFY(result.failed());
    QCOMPARE(result.error().text, QStringLiteral("Sepet satırı bulunamadı"));
    QCOMPARE(result.error().className, QStringLiteral("TDBXError"));
    QVERIFY(!c.Connected());
    // Nothing is shown until the caller asks for the error report.
    QVERIFY(seams.errors.isEmpty());
    result.reportError();
    QCOMPARE(seams.errors, QStringList{QStringLiteral("Sepet satırı bulunamadı")});
}

void TstCallFrame::oneCommandPerMethodOnAProxy()
{
    FakeSeams seams;
    FakeWireServer server;
    int n = 0;
    server.setHandler([&](const QString &, const QJsonArray &) {
        return QJsonArray{FakeWireServer::table({{"ADI", FieldType::String}}, {{QStringLiteral("sonuç %1").arg(++n)}})};
    });
    DSConnection c;
    server.pointAt(c);
    QVERIFY(OpenConnection(c, Report::Final));
    TServerMethods1Client proxy(&c);
    TableData *first = proxy.TeslimVer();
    QCOMPARE(first->stringValue(0, 0), QStringLiteral("sonuç 1"));
    TableData *second = proxy.TeslimVer();
    QCOMPARE(second->stringValue(0, 0), QStringLiteral("sonuç 2"));
    proxy.KargoVer();
    // The proxy prepares one command per method. Two TeslimVer calls and one KargoVer call give
    // two prepared commands.
    QCOMPARE(proxy.preparedCommands(), 2);
    // A data packet where a reader is expected is a conversion error.
    server.setHandler([](const QString &, const QJsonArray &) {
        return QJsonArray{wire::encodeTable(TableData({{"A", FieldType::Integer}}), true)};
    });
    QVERIFY_THROWS_EXCEPTION(ConversionError, proxy.KargoVer());
}

void TstCallFrame::silentServerTimesOut()
{
    FakeSeams seams;
    FakeWireServer server;
    server.setHandler([](const QString &, const QJsonArray &) {
        // The handler takes 600 ms against the client's 300 ms read time-out, so the call throws
        // ConnectionError and the connection is closed.
        QThread::msleep(600); // answers after the client has given up
        return QJsonArray{QString()};
    });
    DSConnection c;
    server.pointAt(c);
    c.readTimeoutMs = 300;
    QVERIFY(OpenConnection(c, Report::Final));
    try {
        TServerMethods1Client proxy(&c);
        proxy.KayanYaziGetir();
        QFAIL("no time-out");
    } catch (const ConnectionError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("zaman aşımı")), qPrintable(e.message()));
    }
    QVERIFY(!c.Connected());
}

void TstCallFrame::failingCallStillCloses()
{
    FakeSeams seams;
    FakeWireServer server;
    server.setHandler([](const QString &, const QJsonArray &) { return QJsonArray{QStringLiteral("metin")}; });
    DSConnection c;
    server.pointAt(c);
    // A string where an Integer is due.
    const auto result = Call(c, Report::Final, [](TServerMethods1Client &proxy) { return proxy.AcilisReklamAdet(); });
    QVERIFY(result.failed());
    QCOMPARE(result.error().className, QStringLiteral("EConvertError"));
    QVERIFY(!c.Connected());
}

QTEST_MAIN(TstCallFrame)
#include "tst_callframe.moc"
