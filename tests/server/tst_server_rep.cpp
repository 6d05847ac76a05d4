// The representative's methods: customer search, customers by state, the
// board's counters and basket figure, and what each session may reach.
#include "testclient.h"
#include "testserver.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <access.h>
#include <errors.h>
#include <proxy.h>
#include <wire.h>

#include <cmath>

namespace {

const QString kDemoPc = QStringLiteral("ZERDA-DEMO-0001");
// Workstations of two representatives: the queries below give this one's customers as saticino = 1
// and the next one's as saticino = 2.
const QString kRepPc = QStringLiteral("ZERDA-TEMS-0001");   // Murat Kaya's TEMSILCI, type 1
const QString kOtherRepPc = QStringLiteral("ZERDA-BOLG-0001"); // Elif Demir's BOLGE, type 2

// The CARINO column is looked up by name, so column order does not matter; as a set, the result
// ignores row order and duplicate rows.
QSet<int> carinos(const TableData &t)
{
    QSet<int> out;
    const int c = t.indexOf(QStringLiteral("CARINO"));
    for (int r = 0; r < t.rowCount(); ++r)
        out.insert(int(t.intValue(r, c)));
    return out;
}

// The first column of each result row; a failed query gives an empty set, which is why several
// tests require the expected set to be non-empty.
QSet<int> dbCarinos(QSqlDatabase d, const QString &sql)
{
    QSet<int> out;
    QSqlQuery q(d);
    if (q.exec(sql))
        while (q.next())
            out.insert(q.value(0).toInt());
    return out;
}

// The document's title as the PDF's information dictionary holds it: UTF-16
// with a byte-order mark, parentheses and backslashes escaped.
bool hasTitle(const QByteArray &pdf, const QString &title)
{
    // The byte-order mark comes first, then each UTF-16 code unit with its high byte before its
    // low byte, so 'C' (0x0043) gives 0x00 then 0x43.
    QByteArray utf16("\xfe\xff");
    for (QChar c : title)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xff);
    QByteArray escaped;
    for (char b : utf16) {
        // Escaping works on bytes, so a low byte equal to '(' is escaped even when it is half of a
        // wider character, as in a PDF literal string.
        if (b == '(' || b == ')' || b == '\\')
            escaped += '\\';
        escaped += b;
    }
    return pdf.contains("/Title (" + escaped + ")");
}

int pageCount(const QByteArray &pdf)
{
    // Matches each "/Type /Page" followed by any character other than 's', which leaves out the
    // "/Pages" tree nodes; Latin-1 maps every byte to one character.
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Only ZerdaError is caught, and its message returned; a call that does not throw gives an empty
// string, and any other exception passes through to the test.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ZerdaError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// The server and the three sessions are set up once in initTestCase; each helper opens its own
// connection from a session, so a call always runs under the login it names.
class TstServerRep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void seedSpreadsCustomersAndStates();
    void searchAll();
    void searchFoldsTurkishI_data();
    void searchFoldsTurkishI();
    void searchByCodeNameAndCity_data();
    void searchByCodeNameAndCity();
    void rowOfACustomer();
    void statusLists_data();
    void statusLists();
    void unknownStatusIsAnError();
    void boardCounters_data();
    void boardCounters();
    void basketFigure();
    void representativeReachesOnlyItsCustomers();
    void dealerReachesNoCustomerList();
    void reports_data();
    void reports();
    void reportOfAllCustomersIsLonger();
    void reportRefusals_data();
    void reportRefusals();

private:
    // Each call opens a fresh connection from the session and moves the returned table out of the
    // pointer the proxy gives back.
    TableData search(const TestSession &s, const QString &text);
    TableData byStatus(const TestSession &s, int n);
    // The report's bytes; the announced size must match them.
    QByteArray report(const TestSession &s, int raporno, int carino, const QString &saticiadi, double t1, double t2);

    std::unique_ptr<TestServer> m_server;
    TestSession m_rep, m_otherRep, m_demo;
};

void TstServerRep::initTestCase()
{
    m_server = std::make_unique<TestServer>(QStringList{QStringLiteral("--items"), QStringLiteral("80")});
    QVERIFY(m_server->start());
    m_rep = demoLogin(m_server->port(), kRepPc);
    m_otherRep = demoLogin(m_server->port(), kOtherRepPc);
    m_demo = demoLogin(m_server->port(), kDemoPc);
    // All three logins must succeed before any slot runs.
    QVERIFY(m_rep.ok() && m_otherRep.ok() && m_demo.ok());
}

TableData TstServerRep::search(const TestSession &s, const QString &text)
{
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    return std::move(*proxy.CariAra(s.copy(), text));
}

TableData TstServerRep::byStatus(const TestSession &s, int n)
{
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    return std::move(*proxy.CariSepetVer(s.copy(), n));
}

// Checks the seed data the later tests rely on: enough customers, five representatives, and orders
// in all six states for each of them.
void TstServerRep::seedSpreadsCustomersAndStates()
{
    QSqlDatabase d = m_server->db();
    QSqlQuery q(d);
    // A few hundred customers over five representatives, each with orders in all six states.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT saticino) FROM cari")) && q.next());
    QVERIFY(q.value(0).toInt() >= 300);
    QCOMPARE(q.value(1).toInt(), 5);
    QVERIFY(q.exec(QStringLiteral("SELECT c.saticino, COUNT(DISTINCT o.durum) FROM siparis o JOIN cari c ON c.carino = o.carino"
                                  " GROUP BY c.saticino")));
    // Counting the groups as well catches a representative that has no orders at all, which the
    // per-group check alone would miss.
    int reps = 0;
    while (q.next()) {
        ++reps;
        QCOMPARE(q.value(1).toInt(), 6);
    }
    QCOMPARE(reps, 5);
    // Every order has lines; every representative has customers with a basket.
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM siparis o WHERE NOT EXISTS (SELECT 1 FROM siparissatir l WHERE l.siparis = o.idno)"))
            && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QVERIFY(q.exec(QStringLiteral("SELECT COUNT(DISTINCT c.saticino) FROM sepet b JOIN cari c ON c.carino = b.carino")) && q.next());
    QCOMPARE(q.value(0).toInt(), 5);
}

void TstServerRep::searchAll()
{
    // Empty search text lists every customer of this representative and no others.
    const TableData all = search(m_rep, QString());
    QCOMPARE(carinos(all), dbCarinos(m_server->db(), QStringLiteral("SELECT carino FROM cari WHERE saticino = 1")));
    QVERIFY(all.rowCount() > 100);
    // The grid's columns, by name.
    const QStringList expected = {"CARINO", "CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "OZELKOD", "KOD1",
                                  "KOD2", "KOD3", "KOD4", "KOD5", "TEL1", "TEL2", "ILCE", "IL", "GSM", "SEPET",
                                  "YETKILI", "INDIRIM", "VADE", "VADEKONTROLGUN", "VADEKONTROLAY", "VERGIDAIRESI",
                                  "VERGINO", "ADRES1", "ADRES2", "ANAGRUP", "ALTGRUP", "FAX1", "FAX2", "EMAIL",
                                  "ALINDI", "ONAYLANDI", "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI"};
    QStringList names;
    for (const FieldDef &f : all.fields())
        names << f.name;
    // QStringList comparison is order-sensitive, so both the names and the order of the grid's
    // columns are fixed.
    QCOMPARE(names, expected);
}

void TstServerRep::searchFoldsTurkishI_data()
{
    QTest::addColumn<QString>("text");
    // All four spellings must find the same set of customers.
    QTest::newRow("as the client sends ışık") << "işik";
    QTest::newRow("dotless upper") << "IŞIK";
    QTest::newRow("dotted upper") << "İŞİK";
    QTest::newRow("plain") << "isik";
}

void TstServerRep::searchFoldsTurkishI()
{
    QFETCH(QString, text);
    const TableData found = search(m_rep, text);
    // The seeded "Işık ..." and "Işıklar ..." firms of this representative, whatever the spelling.
    const QSet<int> expected = dbCarinos(m_server->db(), QStringLiteral(
        "SELECT carino FROM cari WHERE saticino = 1 AND (cariadi LIKE '%Işık%' OR sehir LIKE '%Işık%')"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(carinos(found), expected);
}

void TstServerRep::searchByCodeNameAndCity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finds1002");
    // 1002 must be found by its full code, a code prefix, two name words in either order, or its
    // city, but not by words from its address only.
    QTest::newRow("code") << "120.07.014" << true;
    QTest::newRow("code prefix") << "120.07" << true;
    QTest::newRow("name, two words, any order") << "OTOMOTIV akdeniz" << true;
    QTest::newRow("city") << "antalya" << true;
    QTest::newRow("word of the address only") << "KEPEZ SANAYI" << false;
    QTest::newRow("no such firm") << "zzqxw" << false;
}

void TstServerRep::searchByCodeNameAndCity()
{
    QFETCH(QString, text);
    QFETCH(bool, finds1002);
    const QSet<int> found = carinos(search(m_rep, text));
    QCOMPARE(found.contains(1002), finds1002);
    QVERIFY(!found.contains(1003)); // another representative's, never
}

void TstServerRep::rowOfACustomer()
{
    // An exact code gives one row, whose fields are checked by name.
    const TableData t = search(m_rep, QStringLiteral("120.01.001"));
    QCOMPARE(t.rowCount(), 1);
    const auto value = [&t](const char *field) { return t.value(0, t.indexOf(QString::fromLatin1(field))); };
    QCOMPARE(value("CARINO").toInt(), 1001);
    QCOMPARE(value("CARIADI").toString(), QStringLiteral("Yıldız Oto Yedek Parça Ltd. Şti."));
    QCOMPARE(value("SATICISI").toString(), QStringLiteral("Murat Kaya"));
    QCOMPARE(value("TLBAKIYE").toDouble(), 12345.67); // debit less credit
    QCOMPARE(value("DURUM").toString(), QStringLiteral("B"));
    // Discounts apply one after the other: 1 − 0.90 × 0.95 = 0.145, so 14.5 rather than 15.
    QCOMPARE(value("INDIRIM").toDouble(), 14.5); // 10 then 5
    QCOMPARE(value("VADE").toInt(), 60);
    QCOMPARE(value("VADEKONTROLGUN").toInt(), 37);
    QCOMPARE(value("SEPET").toInt(), 4);
    QCOMPARE(value("IL").toString(), QStringLiteral("İstanbul"));
    QCOMPARE(value("YETKILI").toString(), QStringLiteral("Hakan Yıldız"));
}

void TstServerRep::statusLists_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("where"); // the customers it lists, on cari c
    QTest::newRow("1 basket") << 1 << "EXISTS (SELECT 1 FROM sepet b WHERE b.carino = c.carino)";
    // Status 1 is the basket; statuses 2 to 7 map to durum through this table, so status 3 is
    // durum 2 and status 4 is durum 1.
    const char *const states[] = {"2 Alındı", "3 Onaylandı", "4 Görüldü", "5 Parçalı Hazırlandı", "6 Hazırlandı", "7 Sevk Edildi"};
    const int durum[] = {0, 2, 1, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(states[i]) << i + 2
                                 << QStringLiteral("EXISTS (SELECT 1 FROM siparis o WHERE o.carino = c.carino AND o.durum = %1)").arg(durum[i]);
}

void TstServerRep::statusLists()
{
    QFETCH(int, n);
    QFETCH(QString, where);
    // A non-empty result must equal exactly this representative's customers that meet the row's
    // condition.
    const QSet<int> listed = carinos(byStatus(m_rep, n));
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed, dbCarinos(m_server->db(), QStringLiteral("SELECT carino FROM cari c WHERE saticino = 1 AND ") + where));
}

void TstServerRep::unknownStatusIsAnError()
{
    // Values below 1 and above 7 are each refused with a message that carries the value given.
    for (int n : {0, 8, -1}) {
        const QString error = errorOf([&] { byStatus(m_rep, n); });
        QCOMPARE(error, QStringLiteral("Geçersiz sipariş durumu: %1").arg(n));
    }
}

void TstServerRep::boardCounters_data()
{
    QTest::addColumn<QString>("pc");
    QTest::addColumn<QString>("scope"); // the customers counted, on cari c
    // scope is a condition on cari c that picks out the customers whose orders the counters cover.
    QTest::newRow("representative: his customers") << kRepPc << "c.saticino = 1";
    QTest::newRow("dealer: its own") << kDemoPc << "c.carino = 1001";
}

void TstServerRep::boardCounters()
{
    QFETCH(QString, pc);
    QFETCH(QString, scope);
    const TestSession &s = pc == kRepPc ? m_rep : m_demo;
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    const TTusSonuclari *t = proxy.TusSonuclariVer(s.copy());
    QVERIFY(t);
    QSqlQuery q(m_server->db());
    // Reuses q for each state and gives -1 if the query fails.
    const auto count = [&](int durum) {
        q.exec(QStringLiteral("SELECT COUNT(*) FROM siparis o JOIN cari c ON c.carino = o.carino WHERE %1 AND o.durum = %2")
                   .arg(scope).arg(durum));
        return q.next() ? q.value(0).toInt() : -1;
    };
    QCOMPARE(t->Alindi(), count(0));
    QCOMPARE(t->Goruldu(), count(1));
    QCOMPARE(t->Onaylandi(), count(2));
    QCOMPARE(t->ParcaliHazirlandi(), count(3));
    QCOMPARE(t->Hazirlandi(), count(4));
    QCOMPARE(t->SevkEdildi(), count(5));
    if (pc == kRepPc)
        QVERIFY(t->Alindi() > 0 && t->SevkEdildi() > 0);
}

void TstServerRep::basketFigure()
{
    // The figure means different things by session: for a representative the number of customers
    // with a basket, for a dealer the lines of its own basket.
    const auto figure = [](const TestSession &s) {
        auto c = s.connect();
        TServerMethods1Client proxy(c.get());
        return proxy.SepetSayisi(s.copy());
    };
    // A representative: his customers with a started basket, what "sepettus" lists.
    const int customers = dbCarinos(m_server->db(), QStringLiteral(
        "SELECT DISTINCT b.carino FROM sepet b JOIN cari c ON c.carino = b.carino WHERE c.saticino = 1")).size();
    QVERIFY(customers > 1);
    QCOMPARE(figure(m_rep), customers);
    // Must also match the number of rows status 1 lists.
    QCOMPARE(figure(m_rep), int(byStatus(m_rep, 1).rowCount()));
    // A dealer: its own basket's lines.
    QCOMPARE(figure(m_demo), 4);
}

void TstServerRep::representativeReachesOnlyItsCustomers()
{
    // Elif Demir's lists hold only her customers; Murat Kaya's none of hers.
    const QSet<int> hers = dbCarinos(m_server->db(), QStringLiteral("SELECT carino FROM cari WHERE saticino = 2"));
    // The second representative's search returns exactly her customers, and for every status her
    // lists hold none of anyone else's and the first representative's hold none of hers.
    QCOMPARE(carinos(search(m_otherRep, QString())), hers);
    for (int n = 1; n <= 7; ++n) {
        QVERIFY(carinos(byStatus(m_otherRep, n)).subtract(hers).isEmpty());
        QVERIFY(!carinos(byStatus(m_rep, n)).intersects(hers));
    }
    // Searching for the firm by name does not reach it across representatives either.
    QVERIFY(!carinos(search(m_rep, QStringLiteral("EGE KARDAN"))).contains(1005));
    // Naming her customer in the record is refused, not counted.
    auto c = m_rep.connect();
    TServerMethods1Client proxy(c.get());
    const QString refused = QString::fromUtf8(kRefusedText);
    // Setting another representative's customer in the record must raise the refusal, not return a
    // count.
    for (const auto &call : std::initializer_list<std::function<void()>>{
             [&] { auto r = m_rep.copy(); r->setCARINO(1005); proxy.SepetSayisi(std::move(r)); },
             [&] { auto r = m_rep.copy(); r->setCARINO(1005); proxy.TusSonuclariVer(std::move(r)); },
         })
        QCOMPARE(errorOf(call), refused);
}

void TstServerRep::dealerReachesNoCustomerList()
{
    auto c = m_demo.connect();
    TServerMethods1Client proxy(c.get());
    const QString refused = QString::fromUtf8(kRefusedText);
    // A dealer session is refused both the customer search and the status lists.
    QCOMPARE(errorOf([&] { proxy.CariAra(m_demo.copy(), QString()); }), refused);
    QCOMPARE(errorOf([&] { proxy.CariSepetVer(m_demo.copy(), 2); }), refused);
}

QByteArray TstServerRep::report(const TestSession &s, int raporno, int carino, const QString &saticiadi, double t1, double t2)
{
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    qint64 size = -1;
    // The report number is passed twice along with the session's Sirano.
    QIODevice *stream = proxy.RaporGetir(raporno, raporno, s->Sirano(), carino, saticiadi, t1, t2, size);
    // A null or unseekable stream gives an empty array, which fails the PDF header check in the
    // caller.
    if (!stream || !stream->seek(0))
        return {};
    const QByteArray bytes = stream->readAll();
    // A length mismatch returns a marker that is not a PDF, so the caller's first check fails.
    return bytes.size() == size ? bytes : QByteArray("size differs");
}

void TstServerRep::reports_data()
{
    QTest::addColumn<int>("raporno");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("saticiadi");
    // The second date is the first plus days: 120 gives a period ending today, -120 gives the two
    // dates in reverse, and 0 gives today for both.
    QTest::addColumn<int>("days"); // second date after the first
    QTest::addColumn<QString>("title");
    QTest::newRow("6: a customer's summary") << 6 << 1001 << "Murat Kaya" << 0 << "Cari Özeti";
    QTest::newRow("6: receivables, every representative") << 6 << 0 << "." << 0 << "Cari Toplu Alacak Vadeleri";
    QTest::newRow("6: receivables, by user name") << 6 << 0 << "TEMSILCI" << 0 << "Cari Toplu Alacak Vadeleri";
    QTest::newRow("7: a customer by representative") << 7 << 1101 << "Murat Kaya" << 120
                                                     << "Cari Alış Satış Tablosu (Satıcılı)";
    QTest::newRow("7: dates given backwards") << 7 << 1101 << "Murat Kaya" << -120 << "Cari Alış Satış Tablosu (Satıcılı)";
}

void TstServerRep::reports()
{
    QFETCH(int, raporno);
    QFETCH(int, carino);
    QFETCH(QString, saticiadi);
    QFETCH(int, days);
    QFETCH(QString, title);
    // The floor drops the time of day, leaving a whole day number.
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    // For days = -120 the first date is today and the second 120 days earlier; for days = 120 the
    // first is 120 days before today and the second today.
    const double first = days < 0 ? today : today - days;
    const QByteArray pdf = report(m_rep, raporno, carino, saticiadi, first, first + days);
    // Each report must be a complete PDF with an embedded font, the expected title and at least
    // one page.
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    QVERIFY(pdf.contains("/FontFile"));
    QVERIFY(hasTitle(pdf, title));
    QVERIFY(pageCount(pdf) >= 1);
}

void TstServerRep::reportOfAllCustomersIsLonger()
{
    // Every order of his hundred customers runs over more pages than one customer's.
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    const QByteArray one = report(m_rep, 7, 1101, QStringLiteral("Murat Kaya"), today - 120, today);
    const QByteArray all = report(m_rep, 7, 0, QStringLiteral("."), today - 120, today);
    // One customer fits on a single page, while all of the representative's customers take more
    // than three.
    QCOMPARE(pageCount(one), 1);
    QVERIFY(pageCount(all) > 3);
    // An empty period is still a document.
    const QByteArray none = report(m_rep, 7, 1101, QStringLiteral("Murat Kaya"), today + 400, today + 410);
    QCOMPARE(pageCount(none), 1);
}

void TstServerRep::reportRefusals_data()
{
    QTest::addColumn<QString>("pc");
    QTest::addColumn<int>("raporno");
    QTest::addColumn<int>("carino");
    QTest::addColumn<double>("tarih");
    QTest::addColumn<QString>("error");
    const QString refused = QString::fromUtf8(kRefusedText);
    // A dealer is refused even for its own customer; an unknown report number and dates out of
    // range each give their own message.
    QTest::newRow("another representative's customer") << kRepPc << 6 << 1005 << 46000.0 << refused;
    QTest::newRow("her customer in report 7") << kRepPc << 7 << 1005 << 46000.0 << refused;
    QTest::newRow("no such customer") << kRepPc << 6 << 999999 << 46000.0 << refused;
    QTest::newRow("a dealer, its own customer") << kDemoPc << 6 << 1001 << 46000.0 << refused;
    QTest::newRow("a dealer, all customers") << kDemoPc << 6 << 0 << 46000.0 << refused;
    QTest::newRow("unknown report") << kRepPc << 5 << 1001 << 46000.0 << "Bilinmeyen rapor: 5";
    QTest::newRow("date out of the calendar") << kRepPc << 6 << 1001 << 1e300 << "Geçersiz tarih";
    QTest::newRow("before the first year") << kRepPc << 7 << 0 << -1e6 << "Geçersiz tarih";
}

void TstServerRep::reportRefusals()
{
    QFETCH(QString, pc);
    QFETCH(int, raporno);
    QFETCH(int, carino);
    QFETCH(double, tarih);
    QFETCH(QString, error);
    const TestSession &s = pc == kRepPc ? m_rep : m_demo;
    auto c = s.connect();
    TServerMethods1Client proxy(c.get());
    qint64 size = 0;
    // The same date is passed as both ends of the period, and the returned size is not checked.
    QCOMPARE(errorOf([&] { proxy.RaporGetir(raporno, raporno, s->Sirano(), carino, QStringLiteral("."), tarih, tarih, size); }),
             error);
}

QTEST_MAIN(TstServerRep)
#include "tst_server_rep.moc"
