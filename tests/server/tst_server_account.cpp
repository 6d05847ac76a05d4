// The order history and the account on the stand-in server, through the
// client proxy: the seeded history adds up, a sent order is listed with its
// lines, receipts are real PDFs.
#include "testclient.h"
#include "testserver.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <errors.h>
#include <proxy.h>

namespace {

// Runs the query and returns the first column of the first row, or an empty QVariant when the
// query fails or yields no row; toInt() of that gives 0, so callers that check for a value above
// zero also catch a missing row.
QVariant dbValue(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Looks the column up by name on every call and reads it as a double, so ids, quantities and dates
// all pass through here as floats.
double column(const TableData &t, int row, const char *name)
{
    return t.floatValue(row, t.indexOf(QString::fromUtf8(name)));
}

QString text(const TableData &t, int row, const char *name)
{
    return t.stringValue(row, t.indexOf(QString::fromUtf8(name)));
}

// Adds the named column over every row; a table with no rows sums to 0.
double sum(const TableData &t, const char *name)
{
    double s = 0;
    for (int r = 0; r < t.rowCount(); ++r)
        s += column(t, r, name);
    return s;
}

// Money matches to within half a cent: 10.004 against 10.00 passes, 10.006 against 10.00 does not.
bool sameMoney(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

// QtTest runs initTestCase first, then each slot in declaration order, then cleanupTestCase; all
// slots share the one demo session and proxy built in initTestCase.
class TstServerAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Reset in this order because the proxy holds the connection's raw pointer and the connection
    // talks to the server; releasing the server first would leave both pointing at a stopped
    // server.
    void cleanupTestCase() { m_proxy.reset(); m_connection.reset(); m_server.reset(); }
    void ordersInEveryState();
    void orderTotalsAreTheSumOfTheLines();
    void deliveredAndOpenLines();
    void movementsOfOneItem();
    void footerOfAnOrder();
    void statementAddsUpToTheCustomerCard_data();
    void statementAddsUpToTheCustomerCard();
    void invoicesAddUp();
    void statementRowsFallDueByTheirTerms();
    void collectionsAddUp();
    void receiptIsARealPdf();
    void sentOrderIsListedWithItsLines();
    void anotherCustomersDocumentsAreRefused_data();
    void anotherCustomersDocumentsAreRefused();
    void stockFiguresOnlyForRepresentatives_data();
    void stockFiguresOnlyForRepresentatives();

private:
    // Valid only after initTestCase has built m_proxy; a failed initTestCase leaves it null.
    TServerMethods1Client &proxy() { return *m_proxy; }
    std::unique_ptr<TestServer> m_server;
    TestSession m_demo;
    std::unique_ptr<DSConnection> m_connection;
    std::unique_ptr<TServerMethods1Client> m_proxy;
};

void TstServerAccount::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    // The dealer workstation's login, for customer 1001; every slot that uses proxy() acts as this
    // dealer.
    m_demo = demoLogin(m_server->port(), QStringLiteral("ZERDA-DEMO-0001"));
    QVERIFY(m_demo.ok());
    m_connection = m_demo.connect();
    // The proxy keeps only the raw pointer, so m_connection must outlive m_proxy.
    m_proxy = std::make_unique<TServerMethods1Client>(m_connection.get());
}

void TstServerAccount::ordersInEveryState()
{
    const TableData orders = *proxy().OncekiSiparisler(1001);
    // The seeded history gives customer 1001 at least 30 orders, enough to cover every state
    // below.
    QVERIFY(orders.rowCount() >= 30);
    QSet<QString> states;
    int withNote = 0, withTakerNote = 0;
    for (int r = 0; r < orders.rowCount(); ++r) {
        states.insert(text(orders, r, "DURUM"));
        // A true comparison adds 1, so these count the orders with a non-empty note.
        withNote += !text(orders, r, "VERENINNOTU").isEmpty();
        withTakerNote += !text(orders, r, "ALANNOTU").isEmpty();
        QCOMPARE(int(column(orders, r, "CARINO")), 1001);
        if (r > 0) // newest first
            QVERIFY(column(orders, r, "TARIH") <= column(orders, r - 1, "TARIH"));
    }
    // Equality of sets: every listed state must occur and no other state may.
    QCOMPARE(states, (QSet<QString>{"Alındı", "Görüldü", "Onaylandı", "Parçalı Hazırlandı", "Hazırlandı", "Sevk Edildi"}));
    QVERIFY(withNote > 0 && withTakerNote > 0);
}

void TstServerAccount::orderTotalsAreTheSumOfTheLines()
{
    const TableData orders = *proxy().OncekiSiparisler(1001);
    QVERIFY(orders.rowCount() > 0);
    for (int r = 0; r < orders.rowCount(); ++r) {
        const int idno = int(column(orders, r, "IDNO"));
        const TableData lines = *proxy().SiparisAyrintisi2(1001, idno);
        QVERIFY(lines.rowCount() > 0);
        // The header's totals are the sums of its lines; the tax column is VERGITUTARI on a line
        // but VERGI on the header.
        QVERIFY(sameMoney(sum(lines, "TUTAR"), column(orders, r, "TUTAR")));
        QVERIFY(sameMoney(sum(lines, "NETTUTAR"), column(orders, r, "NETTUTAR")));
        QVERIFY(sameMoney(sum(lines, "VERGITUTARI"), column(orders, r, "VERGI")));
        for (int l = 0; l < lines.rowCount(); ++l)
            QVERIFY(sameMoney(column(lines, l, "TUTAR") - column(lines, l, "INDIRIMTUTAR"), column(lines, l, "NETTUTAR")));
    }
}

void TstServerAccount::deliveredAndOpenLines()
{
    // An item number of 0 asks for every line of the customer, as the row count compared below
    // requires.
    const TableData lines = *proxy().TumSiparislerVer(1001, 0);
    int full = 0, partly = 0, open = 0;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const double qty = column(lines, r, "MIKTAR"), delivered = column(lines, r, "TESLIMEDILEN");
        // For MIKTAR 10 and TESLIMEDILEN 4, KALAN must be exactly 6; each line then counts as
        // fully delivered, partly delivered or open.
        QCOMPARE(column(lines, r, "KALAN"), qty - delivered);
        full += delivered == qty;
        partly += delivered > 0 && delivered < qty;
        open += delivered == 0;
    }
    QVERIFY(full > 0 && partly > 0 && open > 0);
    // The proxy must list every order line of customer 1001 that the database holds.
    QCOMPARE(lines.rowCount(), dbValue(m_server->db(), QStringLiteral(
        "SELECT COUNT(*) FROM siparissatir l JOIN siparis s ON s.idno = l.siparis WHERE s.carino = 1001")).toInt());
}

void TstServerAccount::movementsOfOneItem()
{
    // The item with the most lines for customer 1001, so the filtered call below has several rows
    // to check.
    const int stokno = dbValue(m_server->db(), QStringLiteral(
        "SELECT l.stokno FROM siparissatir l JOIN siparis s ON s.idno = l.siparis WHERE s.carino = 1001"
        " GROUP BY l.stokno ORDER BY COUNT(*) DESC LIMIT 1")).toInt();
    const TableData lines = *proxy().TumSiparislerVer(1001, stokno);
    QVERIFY(lines.rowCount() > 0);
    for (int r = 0; r < lines.rowCount(); ++r)
        QCOMPARE(int(column(lines, r, "STOK_STOKNO")), stokno);
}

void TstServerAccount::footerOfAnOrder()
{
    QSqlQuery q(m_server->db());
    // A state-5 order with a description and a non-blank seller note, so every text field of the
    // footer has something to compare.
    QVERIFY(q.exec(QStringLiteral("SELECT idno, aciklama, alannotu, saticinotu FROM siparis WHERE carino = 1001"
                                  " AND durum = 5 AND aciklama <> '' AND TRIM(saticinotu) <> '' LIMIT 1")) && q.next());
    // Only the order number identifies the order here; the first argument is 0.
    const TSiparisDipAyrinti dip = *proxy().SiparisAytintisiDip(0, q.value(0).toInt());
    QCOMPARE(dip.Durumu(), QStringLiteral("Sevk Edildi"));
    // The order's aciklama comes back as SizinMesaj and alannotu as BizimMesaj.
    QCOMPARE(dip.SizinMesaj(), q.value(1).toString());
    QCOMPARE(dip.BizimMesaj(), q.value(2).toString());
    QCOMPARE(dip.SaticiNotu(), q.value(3).toString());
    QVERIFY(!dip.Veren().isEmpty() && !dip.Kargo().isEmpty() && !dip.TeslimCinsi().isEmpty() && !dip.KargoCinsi().isEmpty());
}

void TstServerAccount::statementAddsUpToTheCustomerCard_data()
{
    QTest::addColumn<int>("carino");
    QTest::addColumn<double>("balance"); // the customer card's debit minus credit
    // Positive balances are in debit, negative ones in credit; 1002 is exactly even.
    QTest::newRow("overdue dealer") << 1001 << 12345.67;
    QTest::newRow("even") << 1002 << 0.0;
    QTest::newRow("in debit") << 1003 << 3780.50;
    QTest::newRow("in credit") << 1005 << -2789.10;
}

void TstServerAccount::statementAddsUpToTheCustomerCard()
{
    QFETCH(int, carino);
    QFETCH(double, balance);
    // Each customer's statement as a representative reaching it reads it.
    const TestSession rep = demoLogin(m_server->port(), carino == 1003 || carino == 1005 ? QStringLiteral("ZERDA-BOLG-0001")
                                                                                         : QStringLiteral("ZERDA-TEMS-0001"));
    auto c = rep.connect();
    TServerMethods1Client proxy(c.get());
    const TableData rows = *proxy.CariEkstreVer(carino);
    // Unlike the order list, statement rows run oldest first; equal dates may sit side by side.
    QVERIFY(rows.rowCount() > 20);
    QSet<QString> kinds;
    for (int r = 0; r < rows.rowCount(); ++r) {
        kinds.insert(text(rows, r, "TURADI"));
        if (r > 0)
            QVERIFY(column(rows, r, "TARIH") >= column(rows, r - 1, "TARIH"));
    }
    QVERIFY(kinds.contains(QStringLiteral("Tahsilat")) && kinds.contains(QStringLiteral("Tediye")));
    QVERIFY(kinds.contains(QStringLiteral("Toptan Satış Faturası")) && kinds.contains(QStringLiteral("Satış İade Faturası")));
    QVERIFY(kinds.contains(QStringLiteral("Devir Fişi")));
    const double borc = sum(rows, "BORC"), alacak = sum(rows, "ALACAK");
    // For 1005 the credits must exceed the debits by 2789.10.
    QVERIFY(sameMoney(borc - alacak, balance));
    QSqlQuery q(m_server->db());
    QVERIFY(q.exec(QStringLiteral("SELECT tlborc, tlalacak FROM cari WHERE carino = %1").arg(carino)) && q.next());
    // Both sums must also equal the debit and credit totals kept on the customer's card.
    QVERIFY(sameMoney(q.value(0).toDouble(), borc));
    QVERIFY(sameMoney(q.value(1).toDouble(), alacak));
}

void TstServerAccount::invoicesAddUp()
{
    const TableData rows = *proxy().CariEkstreVer(1001);
    int invoices = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A substring match, so both sales invoices and return invoices are checked.
        if (!text(rows, r, "TURADI").contains(QStringLiteral("Fatura")))
            continue;
        ++invoices;
        const int idno = int(column(rows, r, "IDNO"));
        const TableData lines = *proxy().FaturaGetir(1001, idno);
        const TableData totals = *proxy().FaturaAltGetir(idno);
        QVERIFY(lines.rowCount() > 0);
        // One totals row per invoice: FaturaAltGetir takes only the document number.
        QCOMPARE(totals.rowCount(), 1);
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TLTUTAR"), column(totals, 0, "TOPLAM")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TOPLAMINDIRIM"), column(totals, 0, "TOPLAMINDIRIM")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_NETTLTUTAR"), column(totals, 0, "MATRAH")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TLVERGI"), column(totals, 0, "KDVTUTAR")));
        // Tax-inclusive total is base plus tax: MATRAH 1000 with KDVTUTAR 200 must give KDVDAHIL
        // 1200.
        QVERIFY(sameMoney(column(totals, 0, "MATRAH") + column(totals, 0, "KDVTUTAR"), column(totals, 0, "KDVDAHIL")));
        // Adding both sides lets one check cover invoices booked as debit or as credit.
        QVERIFY(sameMoney(column(rows, r, "BORC") + column(rows, r, "ALACAK"), column(totals, 0, "KDVDAHIL")));
        // The first line must carry the statement row's document number and its kind.
        QCOMPARE(text(lines, 0, "EVRAKNO"), text(rows, r, "EVRAK"));
        QCOMPARE(text(lines, 0, "STOKHAR_HAREKETTIPI2"), text(rows, r, "TURADI"));
        QVERIFY(!text(lines, 0, "SATICIADI").isEmpty());
    }
    // More than ten invoices, so the sums above were tried on many documents.
    QVERIFY(invoices > 10);
}

void TstServerAccount::statementRowsFallDueByTheirTerms()
{
    const TableData rows = *proxy().CariEkstreVer(1001);
    // Added last: readers of the columns before it are untouched.
    QCOMPARE(rows.indexOf(QStringLiteral("VADETARIHI")), rows.columnCount() - 1);
    QCOMPARE(rows.indexOf(QStringLiteral("ACIKLAMA")), rows.columnCount() - 2);
    int withTerms = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const int idno = int(column(rows, r, "IDNO"));
        const bool invoice = text(rows, r, "TURADI").contains(QStringLiteral("Fatura"));
        // Only invoice rows have terms, read from fatura.vadegun; every other row falls due on its
        // own date.
        const int terms = invoice ? dbValue(m_server->db(), QStringLiteral("SELECT vadegun FROM fatura WHERE idno = %1").arg(idno)).toInt() : 0;
        // Dates are day numbers, so terms add whole days: TARIH 45000 with 30 days of terms must
        // give VADETARIHI 45030.
        QCOMPARE(column(rows, r, "VADETARIHI"), column(rows, r, "TARIH") + terms);
        withTerms += terms > 0;
    }
    // Several rows with terms, so the addition was exercised and not just TARIH plus 0.
    QVERIFY(withTerms > 5);
}

void TstServerAccount::collectionsAddUp()
{
    const TableData rows = *proxy().CariEkstreVer(1001);
    int collections = 0, cards = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString kind = text(rows, r, "TURADI");
        // Both kinds of money movement are checked: Tahsilat and Tediye.
        if (kind != QLatin1String("Tahsilat") && kind != QLatin1String("Tediye"))
            continue;
        ++collections;
        const int idno = int(column(rows, r, "IDNO"));
        const TableData parts = *proxy().Tahsilat(idno);
        QVERIFY(parts.rowCount() > 0);
        // A collection's parts add up to the amount on its statement row, whichever side holds it.
        QVERIFY(sameMoney(sum(parts, "Tutar"), column(rows, r, "BORC") + column(rows, r, "ALACAK")));
        QCOMPARE(text(parts, 0, "Türü"), kind);
        // A collection counts as a card payment when SanalposSiranoVer answers a number above
        // zero.
        cards += proxy().SanalposSiranoVer(idno) > 0;
    }
    QVERIFY(collections > 5);
    // Some collections must be card payments and some not, so both answers of SanalposSiranoVer
    // occur.
    QVERIFY(cards > 0 && cards < collections);
    // A statement row's number names one document: invoices and collections never share one.
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM fatura f JOIN tahsilat t ON t.idno = f.idno")).toInt(), 0);
}

void TstServerAccount::receiptIsARealPdf()
{
    // MIN over no rows is NULL, which dbValue turns into 0, so the next check fails when 1001 has
    // no payment.
    const int sirano = dbValue(m_server->db(), QStringLiteral("SELECT MIN(sirano) FROM sanalpos WHERE carino = 1001")).toInt();
    QVERIFY(sirano > 0);
    qint64 boy = 0;
    // The length is given back through boy, to be matched against the bytes actually read.
    QIODevice *stream = proxy().SAnalPosPdfVer(sirano, boy);
    const QByteArray pdf = stream->readAll();
    QCOMPARE(boy, qint64(pdf.size()));
    QVERIFY(pdf.startsWith("%PDF-"));
    // trimmed() lets trailing whitespace after the end marker pass.
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // Text was drawn with a real font, embedded in the file.
    QVERIFY(pdf.contains("/FontFile") && pdf.contains("DejaVu"));
}

void TstServerAccount::sentOrderIsListedWithItsLines()
{
    QSqlQuery q(m_server->db());
    // Selected basket items in sirano order, the order the sent lines are expected to keep.
    QVERIFY(q.exec(QStringLiteral("SELECT stokno FROM sepet WHERE carino = 1001 AND sec = 1 ORDER BY sirano")));
    QList<int> items;
    while (q.next())
        items << q.value(0).toInt();
    QVERIFY(!items.isEmpty());
    const int courier = dbValue(m_server->db(), QStringLiteral("SELECT sirano FROM kargofirma WHERE tur = 4")).toInt();
    // Sends the basket as a new order; it must answer true. This slot comes after the ones that
    // count 1001's orders, so those see only the seeded history.
    QVERIFY(proxy().SiparisKaydet(m_demo.copy(), 1001, 1, 4, QStringLiteral("Yeni sipariş"), m_demo->Sirano(), courier));

    const TableData orders = *proxy().OncekiSiparisler(1001);
    // Relies on the newest-first order checked in ordersInEveryState, so row 0 is the order just
    // sent.
    const int idno = int(column(orders, 0, "IDNO")); // newest first
    QCOMPARE(text(orders, 0, "DURUM"), QStringLiteral("Alındı"));
    QCOMPARE(text(orders, 0, "VERENINNOTU"), QStringLiteral("Yeni sipariş"));
    QCOMPARE(text(orders, 0, "KARGO"), QStringLiteral("Kurye"));
    const TableData lines = *proxy().SiparisAyrintisi2(1001, idno);
    QList<int> listed;
    for (int r = 0; r < lines.rowCount(); ++r)
        listed << int(column(lines, r, "STOK_STOKNO"));
    // Same items in the same order as the selected basket.
    QCOMPARE(listed, items);
    QVERIFY(column(orders, 0, "TUTAR") > 0);
    QVERIFY(sameMoney(sum(lines, "TUTAR"), column(orders, 0, "TUTAR")));
    QCOMPARE(proxy().SiparisAytintisiDip(0, idno)->SizinMesaj(), QStringLiteral("Yeni sipariş"));
}

// What one call names, as the numbers of the seeded history give them.
struct Named {
    // Each field is the smallest number of its kind for one customer, 0 when the customer has
    // none.
    int order = 0, invoice = 0, collection = 0, payment = 0;
};

static Named namedFor(QSqlDatabase d, int carino)
{
    Named n;
    n.order = dbValue(d, QStringLiteral("SELECT MIN(idno) FROM siparis WHERE carino = %1").arg(carino)).toInt();
    n.invoice = dbValue(d, QStringLiteral("SELECT MIN(idno) FROM fatura WHERE carino = %1").arg(carino)).toInt();
    // Only collections with a non-zero sanalpos are taken.
    n.collection = dbValue(d, QStringLiteral("SELECT MIN(idno) FROM tahsilat WHERE carino = %1 AND sanalpos > 0").arg(carino)).toInt();
    n.payment = dbValue(d, QStringLiteral("SELECT MIN(sirano) FROM sanalpos WHERE carino = %1").arg(carino)).toInt();
    return n;
}

// Calls one method on what the customer's numbers name; answers the error text, empty when it went through.
static QString tryCall(TServerMethods1Client &p, const QString &method, int carino, const Named &n)
{
    try {
        qint64 boy = 0;
        // The method names here must match the data rows; an unknown name returns a marker that
        // equals neither the refusal text nor an empty answer, so the test fails.
        if (method == QLatin1String("OncekiSiparisler")) p.OncekiSiparisler(carino);
        else if (method == QLatin1String("SiparisAyrintisi2")) p.SiparisAyrintisi2(carino, n.order);
        else if (method == QLatin1String("SiparisAyrintisi2 own customer")) p.SiparisAyrintisi2(1001, n.order);
        else if (method == QLatin1String("TumSiparislerVer")) p.TumSiparislerVer(carino, 0);
        else if (method == QLatin1String("SiparisAytintisiDip")) p.SiparisAytintisiDip(0, n.order);
        else if (method == QLatin1String("CariEkstreVer")) p.CariEkstreVer(carino);
        else if (method == QLatin1String("FaturaGetir")) p.FaturaGetir(carino, n.invoice);
        else if (method == QLatin1String("FaturaGetir own customer")) p.FaturaGetir(1001, n.invoice);
        else if (method == QLatin1String("FaturaAltGetir")) p.FaturaAltGetir(n.invoice);
        else if (method == QLatin1String("Tahsilat")) p.Tahsilat(n.collection);
        else if (method == QLatin1String("SanalposSiranoVer")) p.SanalposSiranoVer(n.collection);
        else if (method == QLatin1String("SAnalPosPdfVer")) p.SAnalPosPdfVer(n.payment, boy);
        else if (method == QLatin1String("FaturaAltGetir of a row without a document")) p.FaturaAltGetir(0);
        else return QStringLiteral("?");
    } catch (const ZerdaError &e) {
        // Only ZerdaError counts as a refusal; any other exception leaves the test.
        return e.message();
    }
    return QString();
}

void TstServerAccount::anotherCustomersDocumentsAreRefused_data()
{
    QTest::addColumn<QString>("method");
    // The own-customer variants pair customer 1001 with 1005's document, and the last one asks for
    // document 0.
    for (const char *m : {"OncekiSiparisler", "SiparisAyrintisi2", "SiparisAyrintisi2 own customer", "TumSiparislerVer",
                          "SiparisAytintisiDip", "CariEkstreVer", "FaturaGetir", "FaturaGetir own customer",
                          "FaturaAltGetir", "Tahsilat", "SanalposSiranoVer", "SAnalPosPdfVer",
                          "FaturaAltGetir of a row without a document"})
        QTest::newRow(m) << QString::fromLatin1(m);
}

// The demo dealer (1001) naming Ege Kardan's (1005) orders and documents, and
// Murat Kaya (1001, 1002) naming them too: refused alike. Elif Demir, whose
// customer it is, reads them.
void TstServerAccount::anotherCustomersDocumentsAreRefused()
{
    QFETCH(QString, method);
    static const QString kRefused = QStringLiteral("Bu kayda erişim yetkiniz yok");
    const Named n = namedFor(m_server->db(), 1005);
    // All four numbers must exist, so a refusal below is about access and not about a missing
    // record.
    QVERIFY(n.order > 0 && n.invoice > 0 && n.collection > 0 && n.payment > 0);
    // The demo dealer, who acts for 1001, must get the refusal text.
    QCOMPARE(tryCall(proxy(), method, 1005, n), kRefused);
    const TestSession otherRep = demoLogin(m_server->port(), QStringLiteral("ZERDA-TEMS-0001"));
    auto c = otherRep.connect();
    TServerMethods1Client asOtherRep(c.get());
    QCOMPARE(tryCall(asOtherRep, method, 1005, n), kRefused);
    // These variants are checked only for refusal; the reading check is skipped for them.
    if (method.contains(QLatin1String("own customer")) || method.contains(QLatin1String("without a document")))
        return;
    const TestSession ownRep = demoLogin(m_server->port(), QStringLiteral("ZERDA-BOLG-0001"));
    auto own = ownRep.connect();
    TServerMethods1Client asOwnRep(own.get());
    // The owning representative's call must go through: an empty error text.
    QCOMPARE(tryCall(asOwnRep, method, 1005, n), QString());
}

void TstServerAccount::stockFiguresOnlyForRepresentatives_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<bool>("figures");
    QTest::newRow("dealer") << "ZERDA-DEMO-0001" << false;
    QTest::newRow("representative") << "ZERDA-TEMS-0001" << true;
}

void TstServerAccount::stockFiguresOnlyForRepresentatives()
{
    QFETCH(QString, workstation);
    QFETCH(bool, figures);
    const TestSession s = demoLogin(m_server->port(), workstation);
    auto c = s.connect();
    TServerMethods1Client p(c.get());
    const TableData lines = *p.TumSiparislerVer(1001, 0);
    double onHand = 0;
    for (int r = 0; r < lines.rowCount(); ++r)
        onHand += column(lines, r, "ELDEKI") + column(lines, r, "VERILENSIPARIS");
    // A dealer's lines must not add up to a positive figure; a representative's must.
    QCOMPARE(onHand > 0, figures);
}

QTEST_MAIN(TstServerAccount)
#include "tst_server_account.moc"
