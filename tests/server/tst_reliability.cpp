// Limits of the server (frames, texts, idle and surplus connections, memory)
// and orders that survive kill -9 in the middle of a stream of them.
#include "rawclient.h"
#include "testclient.h"
#include "testserver.h"

#include <QJsonArray>
#include <QMutex>
#include <QSqlQuery>
#include <QUuid>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <errors.h>
#include <proxy.h>
#include <thread>

namespace {

// Workstation used for the shared demo login and as the first of the three streaming clients in
// the kill test.
const QString kDemoPc = QStringLiteral("ZERDA-DEMO-0001");

// Returns an invalid QVariant when the query fails or yields no row, so toInt() on it reads as 0.
QVariant dbValue(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Builds only the 4-byte big-endian length prefix, so a test can announce a length other than what
// it sends; header(60u << 20) claims 62914560 bytes while only 1000 follow.
QByteArray header(quint32 length)
{
    QByteArray head(4, 0);
    qToBigEndian<quint32>(length, head.data());
    return head;
}

QByteArray frameOf(const QJsonObject &o)
{
    return wire::encodeFrame(o);
}

} // namespace

class TstReliability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overLimitClosed_data();
    void overLimitClosed();
    void textAtTheLimitServed();
    void idleConnectionClosed();
    void surplusConnectionsClosed();
    void memoryBoundedUnderMaximalRequests();
    void acknowledgedOrdersSurviveKills();

private:
    std::unique_ptr<TestServer> m_server;
    TestSession m_demo;
};

void TstReliability::initTestCase()
{
    // One server with 60 items is shared by the tests that do not start their own; m_demo logs in
    // once, and the raw clients reuse its token.
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--items"), QStringLiteral("60")});
    QVERIFY(m_server->start());
    m_demo = demoLogin(m_server->port(), kDemoPc);
    QVERIFY(m_demo.ok());
}

void TstReliability::overLimitClosed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    ObjectWriter w;
    TSonucBilgisi longName;
    longName.setCARINO(1001);
    // One character over kMaxRequestText, so in the last row only the object's field breaks the
    // limit.
    longName.setADI(QString(wire::kMaxRequestText + 1, QLatin1Char('A')));
    // The announced length alone is over the limit, so 1000 bytes of body are enough: the server
    // must refuse without waiting for the rest.
    QTest::newRow("frame one byte over 1 MiB") << header(wire::kMaxRequestFrame + 1) + QByteArray(1000, ' ');
    QTest::newRow("frame of 60 MiB") << header(60u << 20) + QByteArray(1000, ' ');
    QTest::newRow("text parameter too long")
        << frameOf({{"id", 1}, {"call", "TServerMethods1.StokAraGetir"},
                    {"params", QJsonArray{QString(wire::kMaxRequestText + 1, QLatin1Char('F')), w.write(&longName)}}});
    ObjectWriter w2; // a writer of its own: a second write would be a reference
    QTest::newRow("object field too long")
        << frameOf({{"id", 1}, {"call", "TServerMethods1.SepetSayisi"}, {"params", QJsonArray{w2.write(&longName)}}});
}

void TstReliability::overLimitClosed()
{
    QFETCH(QByteArray, bytes);
    // Both counts are taken before the bad frame, to show afterwards that it changed neither the
    // whole basket table nor the demo account's lines.
    const int lines = dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet")).toInt();
    const int demoLines = dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001")).toInt();
    {
        RawClient raw(m_server->port());
        // The hello carries the token, so the refusal that follows comes from the limit and not
        // from a missing session.
        QVERIFY(raw.hello(m_demo.token).value("session").toBool());
        raw.sendBytes(bytes);
        const QJsonObject reply = raw.read();
        QVERIFY(reply.value("error").isString());
        // A reply with neither id nor result is an error about the connection, not an answer to
        // call 1.
        QVERIFY2(!reply.contains("id") && !reply.contains("result"), qPrintable(reply.value("error").toString()));
        QVERIFY(raw.closedByServer());
    }
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM sepet")).toInt(), lines);
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    // A fresh connection still sees the demo's lines unchanged, so the closed connection left the
    // account intact.
    QCOMPARE(proxy.SepetVer2(1001)->rowCount(), demoLines);
}

void TstReliability::textAtTheLimitServed()
{
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    // A text of exactly kMaxRequestText is served; the row count of 0 shows that the search ran
    // and found nothing.
    QCOMPARE(proxy.StokAraGetir(QString(wire::kMaxRequestText, QLatin1Char('Z')), m_demo.copy())->rowCount(), 0);
    // The client refuses to send what the server would close the connection for.
    QVERIFY_THROWS_EXCEPTION(ConversionError, proxy.StokAraGetir(QString(wire::kMaxRequestText + 1, QLatin1Char('Z')), m_demo.copy()));
    // Each text within its limit, but escaped control characters make the frame too big.
    const QString t(16000, QChar(1));
    QVERIFY_THROWS_EXCEPTION(ConversionError, proxy.MailGonserCariNormal(t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t));
}

void TstReliability::idleConnectionClosed()
{
    // A private server with an idle timeout of 1, so the shared server's connections are not
    // affected.
    TestServer server({QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--idle-timeout"), QStringLiteral("1")});
    QVERIFY(server.start());
    RawClient raw(server.port());
    QVERIFY(wire::isHelloReply(raw.hello()));
    QElapsedTimer t;
    t.start();
    QVERIFY(raw.closedByServer(5000));
    // The connection must not close much before the timeout: 800 ms leaves room for timer slack,
    // while the wait above gives up after 5000 ms.
    QVERIFY(t.elapsed() >= 800);
}

void TstReliability::surplusConnectionsClosed()
{
    TestServer server({QStringLiteral("--items"), QStringLiteral("20"), QStringLiteral("--max-connections"), QStringLiteral("4")});
    QVERIFY(server.start());
    // The thread count is taken before any client connects, so the check after the refused
    // connections bounds what the four held clients may add.
    const qint64 threadsBefore = server.threads();
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(server.port()));
        QVERIFY(wire::isHelloReply(held.back()->hello()));
    }
    // Over the cap: closed at once, no hello reply.
    for (int i = 0; i < 20; ++i) {
        // Each surplus client sends a hello but is closed within 3000 ms.
        RawClient extra(server.port());
        extra.sendBytes(wire::encodeFrame(wire::helloRequest()));
        QVERIFY(extra.closedByServer(3000));
    }
    // Twenty refused connections may add no threads beyond the four held ones.
    QVERIFY(server.threads() <= threadsBefore + 4);
    // A place that frees up is taken again.
    held.pop_back();
    // (Tried by hand: each try takes a place for a moment.)
    bool served = false;
    // Up to 200 tries 100 ms apart, about 20 s, because the server can free the place a moment
    // after the client drops it.
    for (int i = 0; i < 200 && !served; ++i) {
        RawClient again(server.port());
        served = wire::isHelloReply(again.hello());
        if (!served)
            QTest::qWait(100);
    }
    QVERIFY(served);
}

void TstReliability::memoryBoundedUnderMaximalRequests()
{
    // 16 clients each send a request of the largest size allowed, at once,
    // and 16 more announce 60 MiB frames: the server's memory stays bounded.
    const qint64 before = m_server->peakResidentKiB();
    // A positive reading shows that the peak can be measured at all, so the comparison at the end
    // means something.
    QVERIFY(before > 0);
    // The pad stays 200 bytes under the frame limit to leave room for the rest of the JSON; the
    // check two lines down confirms that the whole frame still fits.
    const QByteArray pad(wire::kMaxRequestFrame - 200, 'x');
    QJsonObject call{{"id", 1}, {"call", "TServerMethods1.KargoVer"}, {"params", QJsonArray{}}};
    call.insert(QStringLiteral("pad"), QString::fromLatin1(pad));
    const QByteArray maximal = frameOf(call);
    QVERIFY(maximal.size() - 4 <= qsizetype(wire::kMaxRequestFrame));
    std::vector<std::unique_ptr<RawClient>> clients;
    // All 32 clients connect and log in before any of them sends, so their requests reach the
    // server together.
    for (int i = 0; i < 32; ++i) {
        clients.push_back(std::make_unique<RawClient>(m_server->port()));
        QVERIFY(clients.back()->hello(m_demo.token).value("session").toBool());
    }
    for (int i = 0; i < 32; ++i)
        clients[size_t(i)]->sendBytes(i < 16 ? maximal : header(60u << 20) + QByteArray(64 * 1024, 'y'));
    // Only the first 16 are read; each must get a KargoVer result array despite the large
    // announcements beside it.
    for (int i = 0; i < 16; ++i)
        QVERIFY(clients[size_t(i)]->read().value("result").isArray());
    const qint64 after = m_server->peakResidentKiB();
    qInfo("peak resident memory: %lld KiB before, %lld KiB after", before, after);
    // Growth must stay under 200 × 1024 KiB, that is 200 MiB; buffering the 16 announced frames
    // whole would alone need 960 MiB.
    QVERIFY2(after - before < 200 * 1024, qPrintable(QString::number(after - before)));
}

void TstReliability::acknowledgedOrdersSurviveKills()
{
    // Three rounds: clients stream orders, each with its own key; the server
    // is killed in the middle and started again on the same database. Every
    // order a client saw acknowledged must be there, whole, exactly once.
    TestServer first({QStringLiteral("--items"), QStringLiteral("40")});
    QVERIFY(first.start());
    // The database path is kept so that each later round opens the same file the killed server
    // wrote.
    const QString path = first.dbPath();
    QMutex lock;
    QStringList acknowledged;
    int kills = 0;
    // Holds the servers of rounds 1 and 2; replacing it destroys the previous, already killed,
    // server.
    std::unique_ptr<TestServer> current;
    for (int round = 0; round < 3; ++round) {
        TestServer *server = &first;
        if (round > 0) {
            current = std::make_unique<TestServer>(QStringList{QStringLiteral("--items"), QStringLiteral("40")});
            current->useDatabase(path);
            QVERIFY(current->start());
            server = current.get();
        }
        std::vector<TestSession> sessions;
        // Three workstations stream at once, so the kill falls among several concurrent orders.
        for (const QString &pc : {kDemoPc, QStringLiteral("ZERDA-TIP3-0001"), QStringLiteral("ZERDA-TIP4-0001")}) {
            sessions.push_back(demoLogin(server->port(), pc));
            QVERIFY(sessions.back().ok());
        }
        std::atomic<bool> stop{false};
        std::atomic<int> orders{0};
        std::vector<std::thread> threads;
        for (size_t t = 0; t < sessions.size(); ++t) {
            // Each thread opens a new connection per order and ends through ZerdaError once the
            // server is gone, or through stop.
            threads.emplace_back([&, t] {
                const TestSession &s = sessions[t];
                try {
                    while (!stop) {
                        auto c = s.connect();
                        TServerMethods1Client proxy(c.get());
                        for (int i = 1; i <= 3; ++i)
                            proxy.SepetEkle2(s.copy(), s->CARINO(), i, QString(), QString(), i, 20, 10, 0, s->Sirano(), 0, 0, 0, 0);
                        // A fresh key per order lets each acknowledged order be counted in the
                        // database one by one.
                        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
                        // Only orders the server reported as stored are recorded; the mutex is
                        // needed because three threads append to the same list.
                        if (proxy.SiparisKaydet(key, s.copy(), s->CARINO(), 1, 4, QString(), s->Sirano(), 8).stored) {
                            QMutexLocker l(&lock);
                            acknowledged << key;
                            ++orders;
                        }
                    }
                } catch (const ZerdaError &) {
                    // the server is gone
                }
            });
        }
        // Waits up to 20 s until this round has at least 4 acknowledged orders, so the kill lands
        // in the middle of the stream.
        QTRY_VERIFY_WITH_TIMEOUT(orders.load() >= 4, 20000);
        // Killed before stop is set, so the threads are still sending when the server dies.
        server->kill();
        ++kills;
        stop = true;
        for (auto &th : threads)
            th.join();
    }
    QCOMPARE(kills, 3);
    QSqlDatabase d = first.db();
    // Three rounds of at least 4 orders each give at least 12.
    QVERIFY(acknowledged.size() >= 12);
    // Each acknowledged key must occur exactly once: none lost and none stored twice.
    for (const QString &key : acknowledged)
        QCOMPARE(dbValue(d, QStringLiteral("SELECT COUNT(*) FROM siparis WHERE anahtar = '%1'").arg(key)).toInt(), 1);
    // No order without all its lines, none without lines at all.
    QCOMPARE(dbValue(d, QStringLiteral(
        "SELECT COUNT(*) FROM siparis o WHERE o.satirsayisi <> (SELECT COUNT(*) FROM siparissatir l WHERE l.siparis = o.idno)"
        " OR o.satirsayisi = 0")).toInt(), 0);
    // SQLite's integrity_check returns a single row with "ok" when the file is intact after the
    // kills.
    QCOMPARE(dbValue(d, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

QTEST_GUILESS_MAIN(TstReliability)
#include "tst_reliability.moc"
