// Open balances, their three edits and the two reports, through the client proxy.
#include "testclient.h"
#include "testserver.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QtTest>
#include <baglantiu.h>
#include <cmath>
#include <connection.h>
#include <errors.h>
#include <proxy.h>
#include <wire.h>

namespace {

const char *const kDemo = "ZERDA-DEMO-0001";     // dealer 1001, type 0
const char *const kTemsilci = "ZERDA-TEMS-0001"; // representative, type 1: 1001, 1002
const char *const kBolge = "ZERDA-BOLG-0001";    // representative, type 2: 1003-1005

// Stored as an int in the data rows and cast back in edits().
enum class Edit { Delete, Change, Price };

// An order line as the database holds it, to see that a refusal changed nothing.
QString lineState(QSqlDatabase d, int sirano)
{
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT miktar, teslimmiktar, kapanan, birimfiyat, ind1, ind2, ind3, ind4, ilkfiyat"
                             " FROM siparissatir WHERE sirano = ?"));
    q.addBindValue(sirano);
    // A missing line gives a fixed marker, so a line that vanished still differs from its earlier
    // state.
    if (!q.exec() || !q.next())
        return QStringLiteral("yok");
    QStringList parts;
    for (int i = 0; i < 9; ++i)
        parts << q.value(i).toString();
    // All nine values joined into one string, so one comparison catches any column that changed.
    return parts.join(u'|');
}

} // namespace

class TestServerBalances : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void balancesAreTheOpenLines();
    void edits_data();
    void edits();
    void ordersReport();
    void ordersReportOfOneDay();
    void soldItemsReport();
    void reportsAreForRepresentativesOnly();

private:
    // One login per account: a login checks a password hash, which is slow on purpose.
    TestSession login(const char *workstation)
    {
        // Sessions are cached by workstation name; every later call for the same name reuses the
        // first login.
        const QString id = QString::fromLatin1(workstation);
        if (!m_sessions.contains(id))
            m_sessions.insert(id, demoLogin(m_server.port(), id));
        return m_sessions.value(id);
    }
    // A session that may read the customer: its representative's.
    TestSession readerOf(int carino) { return login(carino <= 1002 ? kTemsilci : kBolge); }
    // A record for one call, naming the customer it acts for.
    static std::unique_ptr<TSonucBilgisi> recordFor(const TestSession &s, int carino)
    {
        // A copy of the session's record, with CARINO set to the customer the call acts for; the
        // session itself is left unchanged.
        auto k = s.copy();
        k->setCARINO(carino);
        return k;
    }
    // The open lines of a customer.
    std::unique_ptr<TableData> balances(int carino);
    // The open quantity the "Bakiyeler" tab's badge shows.
    static double badge(const TestSession &s, int carino)
    {
        // A fresh connection for each call, released when the function returns.
        auto c = s.connect();
        TServerMethods1Client proxy(c.get());
        const TableData *t = proxy.BalonGetir(recordFor(s, carino));
        // The badge figure is read from row 0 of the answer.
        return t->floatValue(0, t->indexOf("BAKIYE"));
    }

    // Held by value, so the server exists for the whole life of the test object.
    TestServer m_server;
    QHash<QString, TestSession> m_sessions;
};

void TestServerBalances::initTestCase()
{
    // Sessions are made lazily through login(), once the server has started here.
    QVERIFY(m_server.start());
}

std::unique_ptr<TableData> TestServerBalances::balances(int carino)
{
    // Read through the representative who may reach the customer, not through the session that
    // makes an edit.
    const TestSession s = readerOf(carino);
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    // Builds its own TableData from the answer, so the result stays usable after the connection
    // and proxy go out of scope.
    return std::make_unique<TableData>(*proxy.BakiyelerVer2(carino));
}

void TestServerBalances::balancesAreTheOpenLines()
{
    const auto t = balances(1001);
    QVERIFY(t->rowCount() > 0);
    const QSqlDatabase d = m_server.db();
    QSqlQuery q(d);
    QVERIFY(q.exec("SELECT COUNT(*) FROM siparissatir l JOIN siparis o ON o.idno = l.siparis"
                   " WHERE o.carino = 1001 AND l.miktar > l.teslimmiktar + l.kapanan"));
    QVERIFY(q.next());
    QCOMPARE(t->rowCount(), q.value(0).toInt());
    for (const char *name : {"SIRANO", "STOKHAR_NO", "STOK_STOKNO", "IDNO", "BARKOD", "MIKTAR", "TESLIMEDILEN", "KALAN",
                             "ILKFIYAT", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS", "DURUM", "ACIKLAMA"})
        QVERIFY2(t->indexOf(name) >= 0, name);
    QCOMPARE(t->fields()[t->indexOf("VERILISTARIHI")].type, FieldType::DateTime);
    for (int r = 0; r < t->rowCount(); ++r) {
        const double kalan = t->floatValue(r, t->indexOf("KALAN"));
        QVERIFY(kalan > 0);
        // At most, not equal: the closed quantity also comes off, so for 10, 4 and 3 KALAN may be
        // 3 but never above 6.
        QVERIFY(kalan <= t->floatValue(r, t->indexOf("MIKTAR")) - t->floatValue(r, t->indexOf("TESLIMEDILEN")));
        QCOMPARE(t->intValue(r, t->indexOf("CARINO")), 1001);
        // Each row's STOKHAR_NO must be the same number as its SIRANO.
        QCOMPARE(t->intValue(r, t->indexOf("STOKHAR_NO")), t->intValue(r, t->indexOf("SIRANO")));
    }
    // A dealer reads only its own customer's balances.
    const TestSession demo = login(kDemo);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    // The dealer asking for another customer, or for one that does not exist, must get an error
    // from the server.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.BakiyelerVer2(1002));
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.BakiyelerVer2(999999));
}

void TestServerBalances::edits_data()
{
    QTest::addColumn<int>("account");  // 0 DEMO, 1 TEMSILCI, 2 BOLGE
    QTest::addColumn<int>("customer"); // whose line
    QTest::addColumn<int>("acting");   // the record's customer
    QTest::addColumn<int>("edit");
    // Which key of the line is spoiled before the call; empty leaves all of them right.
    QTest::addColumn<QString>("wrongKey"); // "", "stokhar", "stok", "barkod"
    QTest::addColumn<double>("value");     // new balance, or new price
    QTest::addColumn<double>("discount");
    QTest::addColumn<int>("expected");     // -1: refused by the access check
    const int del = int(Edit::Delete), chg = int(Edit::Change), price = int(Edit::Price);
    QTest::newRow("delete") << 0 << 1001 << 1001 << del << "" << 0.0 << 0.0 << 1;
    QTest::newRow("delete, STOKHAR_NO of another line") << 0 << 1001 << 1001 << del << "stokhar" << 0.0 << 0.0 << 0;
    QTest::newRow("delete, another item") << 0 << 1001 << 1001 << del << "stok" << 0.0 << 0.0 << 0;
    QTest::newRow("delete, another barcode") << 0 << 1001 << 1001 << del << "barkod" << 0.0 << 0.0 << 0;
    QTest::newRow("delete another customer's line") << 0 << 1002 << 1001 << del << "" << 0.0 << 0.0 << -1;
    QTest::newRow("delete a line of another customer than the record's") << 1 << 1002 << 1001 << del << "" << 0.0 << 0.0 << 0;
    QTest::newRow("change to 1") << 0 << 1001 << 1001 << chg << "" << 1.0 << 0.0 << 1;
    QTest::newRow("change to 0") << 0 << 1001 << 1001 << chg << "" << 0.0 << 0.0 << 0;
    QTest::newRow("change to a fraction") << 0 << 1001 << 1001 << chg << "" << 1.5 << 0.0 << 0;
    QTest::newRow("change above the undelivered quantity") << 0 << 1001 << 1001 << chg << "" << 1000.0 << 0.0 << 0;
    QTest::newRow("change another customer's line") << 0 << 1003 << 1001 << chg << "" << 1.0 << 0.0 << -1;
    QTest::newRow("change by the customer's representative") << 1 << 1002 << 1002 << chg << "" << 1.0 << 0.0 << 1;
    QTest::newRow("price by a dealer") << 0 << 1001 << 1001 << price << "" << 200.0 << 10.0 << -1;
    QTest::newRow("price by a type 1 representative") << 1 << 1001 << 1001 << price << "" << 200.0 << 10.0 << 0;
    QTest::newRow("price for a customer the representative may not reach") << 2 << 1001 << 1005 << price << "" << 200.0 << 10.0 << -1;
    QTest::newRow("price by a type 2 representative") << 2 << 1005 << 1005 << price << "" << 200.0 << 10.0 << 1;
    QTest::newRow("price 0") << 2 << 1005 << 1005 << price << "" << 0.0 << 10.0 << 0;
    QTest::newRow("discount 100") << 2 << 1005 << 1005 << price << "" << 200.0 << 100.0 << 0;
    QTest::newRow("negative discount") << 2 << 1005 << 1005 << price << "" << 200.0 << -1.0 << 0;
}

void TestServerBalances::edits()
{
    QFETCH(int, account);
    QFETCH(int, customer);
    QFETCH(int, acting);
    QFETCH(int, edit);
    QFETCH(QString, wrongKey);
    QFETCH(double, value);
    QFETCH(double, discount);
    QFETCH(int, expected);
    // Maps the account column to its workstation: 0 dealer, 1 and 2 the two representatives.
    const TestSession who = login(account == 0 ? kDemo : (account == 1 ? kTemsilci : kBolge));

    const auto t = balances(customer);
    // At least two open lines, because the stokhar case borrows row 1's STOKHAR_NO.
    QVERIFY(t->rowCount() > 1);
    const int row = 0;
    const int sirano = int(t->intValue(row, t->indexOf("SIRANO")));
    int stokhar = int(t->intValue(row, t->indexOf("STOKHAR_NO")));
    int stokno = int(t->intValue(row, t->indexOf("STOK_STOKNO")));
    QString barkod = t->stringValue(row, t->indexOf("BARKOD"));
    const double miktar = t->floatValue(row, t->indexOf("MIKTAR"));
    const double kalan = t->floatValue(row, t->indexOf("KALAN"));
    // Each spoiled key still names something real or near it: another line's number, the next item
    // number, or the barcode with a character added.
    if (wrongKey == "stokhar")
        stokhar = int(t->intValue(1, t->indexOf("STOKHAR_NO")));
    else if (wrongKey == "stok")
        stokno += 1;
    else if (wrongKey == "barkod")
        barkod += "X";
    // Both taken before the call, so a refused edit can be shown to have changed nothing.
    const QString before = lineState(m_server.db(), sirano);
    const double badgeBefore = badge(who, acting);

    auto c = who.connect();
    TServerMethods1Client proxy(c.get());
    // Compared with expected, where the data marks -1 as a refusal by the access check.
    const int result = answerOrRefusal([&] {
        switch (Edit(edit)) {
        case Edit::Delete:
            // A delete passes the line's own quantity and open remainder.
            return proxy.BakiyeDuzenle(recordFor(who, acting), stokno, sirano, stokhar, miktar, kalan, barkod);
        case Edit::Change:
            // A change passes the new balance in both quantity arguments.
            return proxy.BakiyeDegistir(recordFor(who, acting), stokno, sirano, stokhar, value, value, barkod);
        case Edit::Price:
            break;
        }
        // The price edit is reached by breaking out of the switch; its item number is passed as 0.
        return proxy.BakiyeFiyatDegistir(recordFor(who, acting), 0, sirano, stokhar, miktar, miktar, barkod, value, discount);
    });
    QCOMPARE(result, expected);
    const QString after = lineState(m_server.db(), sirano);
    // Every outcome other than 1 must leave the line's nine columns exactly as before.
    if (expected != 1) {
        QCOMPARE(after, before);
        return;
    }
    // Reread through the customer's reader; found keeps the row whose SIRANO matches, -1 when none
    // does.
    const auto now = balances(customer);
    int found = -1;
    for (int r = 0; r < now->rowCount(); ++r)
        if (now->intValue(r, now->indexOf("SIRANO")) == sirano)
            found = r;
    switch (Edit(edit)) {
    case Edit::Delete:
        QCOMPARE(found, -1); // no open balance left
        // The badge drops by the line's open remainder: 50 with KALAN 6 becomes 44.
        QCOMPARE(badge(who, acting), badgeBefore - kalan);
        // A closed line cannot be edited again.
        QCOMPARE(proxy.BakiyeDegistir(recordFor(who, acting), stokno, sirano, stokhar, 1, 1, barkod), 0);
        break;
    case Edit::Change:
        QVERIFY(found >= 0);
        QCOMPARE(now->floatValue(found, now->indexOf("KALAN")), value);
        // The badge loses the old remainder and gains the new one: 50 - 6 + 1 gives 45.
        QCOMPARE(badge(who, acting), badgeBefore - kalan + value);
        break;
    case Edit::Price:
        QVERIFY(found >= 0);
        QCOMPARE(now->floatValue(found, now->indexOf("BIRIMFIYAT")), value);
        // The new discount goes into the first rate and the second is cleared.
        QCOMPARE(now->floatValue(found, now->indexOf("INDIRIMORANI1")), discount);
        QCOMPARE(now->floatValue(found, now->indexOf("INDIRIMORANI2")), 0.0);
        // The price before the edit is kept in ILKFIYAT.
        QCOMPARE(now->floatValue(found, now->indexOf("ILKFIYAT")), t->floatValue(row, t->indexOf("BIRIMFIYAT")));
        // The only applied price row sets 200 with 10 percent off: 200 - 20 = 180.
        QCOMPARE(now->floatValue(found, now->indexOf("NETBIRIMFIYAT")), 180.0);
        break;
    }
}

void TestServerBalances::ordersReport()
{
    const TestSession rep = login(kTemsilci);
    auto c = rep.connect();
    TServerMethods1Client proxy(c.get());
    // Today as a whole day number; the report covers the last 400 days.
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    const std::unique_ptr<TableData> t(new TableData(*proxy.RaporAlinanSiparisler(rep.copy(), today - 400, today)));
    QVERIFY(t->rowCount() > 0);
    QSet<qint64> customers;
    QSet<QString> names;
    for (int r = 0; r < t->rowCount(); ++r) {
        customers << t->intValue(r, t->indexOf("CARINO"));
        names << t->stringValue(r, t->indexOf("SATICIADI"));
    }
    // Murat Kaya's customers only, the demo ones among them.
    QSqlQuery mine(m_server.db());
    // The customers with saticino 1, to check that the report stays within them.
    QVERIFY(mine.exec("SELECT carino FROM cari WHERE saticino = 1"));
    QSet<qint64> his;
    while (mine.next())
        his << mine.value(0).toLongLong();
    QVERIFY(customers.contains(1001) && customers.contains(1002));
    // QSet::contains with a set checks that every reported customer is among them.
    QVERIFY(his.contains(customers));
    QCOMPARE(names, QSet<QString>{"Murat Kaya"});
    // Column types are checked too: IDNO arrives as a float.
    QCOMPARE(t->fields()[t->indexOf("IDNO")].type, FieldType::Float);
    QCOMPARE(t->fields()[t->indexOf("TARIH")].type, FieldType::DateTime);
    QCOMPARE(t->fields()[t->indexOf("DURUM")].type, FieldType::String);

    // One order's TUTAR is the sum of its lines.
    const int idno = int(t->floatValue(0, t->indexOf("IDNO")));
    QSqlQuery q(m_server.db());
    // Each line rounded to cents before summing: lines of 2 × 10.125 and 1 × 5.10 give 20.25 +
    // 5.10 = 25.35.
    QVERIFY(q.exec(QStringLiteral("SELECT SUM(ROUND(miktar * birimfiyat, 2)) FROM siparissatir WHERE siparis = %1").arg(idno)));
    QVERIFY(q.next());
    // Rounded again to cents, so floating noise in the SQL sum does not break the exact
    // comparison.
    QCOMPARE(t->floatValue(0, t->indexOf("TUTAR")), std::round(q.value(0).toDouble() * 100) / 100);
}

void TestServerBalances::ordersReportOfOneDay()
{
    // Both dates on one day: that day's orders, whatever their time of day.
    QSqlQuery q(m_server.db());
    QVERIFY(q.exec("SELECT tarih FROM siparis WHERE carino = 1002 ORDER BY tarih DESC LIMIT 1"));
    QVERIFY(q.next());
    // The day of 1002's latest order, with the time of day dropped.
    const double day = std::floor(q.value(0).toDouble());
    // Orders of saticino 1's customers from the start of that day up to the next, whatever their
    // time.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM siparis WHERE carino IN (SELECT carino FROM cari WHERE saticino = 1)"
                                  " AND tarih >= %1 AND tarih < %2")
                       .arg(day).arg(day + 1)));
    QVERIFY(q.next());
    const TestSession rep = login(kTemsilci);
    auto c = rep.connect();
    TServerMethods1Client proxy(c.get());
    const std::unique_ptr<TableData> t(new TableData(*proxy.RaporAlinanSiparisler(rep.copy(), day, day)));
    QCOMPARE(t->rowCount(), q.value(0).toInt());
    for (int r = 0; r < t->rowCount(); ++r)
        QCOMPARE(t->floatValue(r, t->indexOf("TARIH")), day);
    const std::unique_ptr<TableData> none(new TableData(*proxy.RaporAlinanSiparisler(rep.copy(), day + 1, day)));
    // A range whose start is after its end gives no rows.
    QCOMPARE(none->rowCount(), 0);
}

void TestServerBalances::soldItemsReport()
{
    const TestSession rep = login(kBolge);
    auto c = rep.connect();
    TServerMethods1Client proxy(c.get());
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    const std::unique_ptr<TableData> t(new TableData(*proxy.RaporEnCokSatilanStoklar(rep.copy(), today - 400, today)));
    QVERIFY(t->rowCount() > 1);
    // Eight columns; the quantity is read by position from column 4.
    QCOMPARE(t->columnCount(), 8);
    double total = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
        total += t->floatValue(r, 4);
        if (r > 0)
            QVERIFY(t->floatValue(r - 1, 4) >= t->floatValue(r, 4)); // most sold first
    }
    QSqlQuery q(m_server.db());
    // Sold quantity is ordered less closed, over every order line of saticino 2's customers.
    QVERIFY(q.exec("SELECT SUM(l.miktar - l.kapanan) FROM siparissatir l JOIN siparis o ON o.idno = l.siparis"
                   " WHERE o.carino IN (SELECT carino FROM cari WHERE saticino = 2)"));
    QVERIFY(q.next());
    // The report's quantities must add up to that total.
    QCOMPARE(total, q.value(0).toDouble());
}

void TestServerBalances::reportsAreForRepresentativesOnly()
{
    const TestSession demo = login(kDemo);
    auto c = demo.connect();
    TServerMethods1Client proxy(c.get());
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    // A dealer asking for either report must get an error from the server.
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.RaporAlinanSiparisler(demo.copy(), today - 400, today));
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy.RaporEnCokSatilanStoklar(demo.copy(), today - 400, today));
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestServerBalances)
#include "tst_server_balances.moc"
