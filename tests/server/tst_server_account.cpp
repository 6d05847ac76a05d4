// The order history and the account on the stand-in server, through the
// client proxy: the seeded history adds up, a sent order is listed with its
// lines, receipts are real PDFs.
#include "testserver.h"

#include <QSet>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <errors.h>
#include <proxy.h>

namespace {

std::unique_ptr<DSConnection> openConnection(quint16 port)
{
    auto c = std::make_unique<DSConnection>();
    c->Params["HostName"] = QStringLiteral("127.0.0.1");
    c->Params["Port"] = QString::number(port);
    c->Open();
    return c;
}

QVariant dbValue(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

double column(const TableData &t, int row, const char *name)
{
    return t.floatValue(row, t.indexOf(QString::fromUtf8(name)));
}

QString text(const TableData &t, int row, const char *name)
{
    return t.stringValue(row, t.indexOf(QString::fromUtf8(name)));
}

double sum(const TableData &t, const char *name)
{
    double s = 0;
    for (int r = 0; r < t.rowCount(); ++r)
        s += column(t, r, name);
    return s;
}

bool sameMoney(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

class TstServerAccount : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_proxy.reset(); m_connection.reset(); m_server.reset(); }
    void ordersInEveryState();
    void orderTotalsAreTheSumOfTheLines();
    void deliveredAndOpenLines();
    void movementsOfOneItem();
    void footerOfAnOrder();
    void statementAddsUpToTheCustomerCard_data();
    void statementAddsUpToTheCustomerCard();
    void invoicesAddUp();
    void collectionsAddUp();
    void receiptIsARealPdf();
    void unknownReceiptIsEmpty();
    void sentOrderIsListedWithItsLines();

private:
    TServerMethods1Client &proxy() { return *m_proxy; }
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<DSConnection> m_connection;
    std::unique_ptr<TServerMethods1Client> m_proxy;
};

void TstServerAccount::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    m_connection = openConnection(m_server->port());
    m_proxy = std::make_unique<TServerMethods1Client>(m_connection.get());
}

void TstServerAccount::ordersInEveryState()
{
    const TableData orders = *proxy().OncekiSiparisler(1001);
    QVERIFY(orders.rowCount() >= 30);
    QSet<QString> states;
    int withNote = 0, withTakerNote = 0;
    for (int r = 0; r < orders.rowCount(); ++r) {
        states.insert(text(orders, r, "DURUM"));
        withNote += !text(orders, r, "VERENINNOTU").isEmpty();
        withTakerNote += !text(orders, r, "ALANNOTU").isEmpty();
        QCOMPARE(int(column(orders, r, "CARINO")), 1001);
        if (r > 0) // newest first
            QVERIFY(column(orders, r, "TARIH") <= column(orders, r - 1, "TARIH"));
    }
    QCOMPARE(states, (QSet<QString>{"Alındı", "Görüldü", "Onaylandı", "Parçalı Hazırlandı", "Hazırlandı", "Sevk Edildi"}));
    QVERIFY(withNote > 0 && withTakerNote > 0);
    QCOMPARE(proxy().OncekiSiparisler(1004)->rowCount(), 0);
}

void TstServerAccount::orderTotalsAreTheSumOfTheLines()
{
    const TableData orders = *proxy().OncekiSiparisler(1002);
    QVERIFY(orders.rowCount() > 0);
    for (int r = 0; r < orders.rowCount(); ++r) {
        const int idno = int(column(orders, r, "IDNO"));
        const TableData lines = *proxy().SiparisAyrintisi2(1002, idno);
        QVERIFY(lines.rowCount() > 0);
        QVERIFY(sameMoney(sum(lines, "TUTAR"), column(orders, r, "TUTAR")));
        QVERIFY(sameMoney(sum(lines, "NETTUTAR"), column(orders, r, "NETTUTAR")));
        QVERIFY(sameMoney(sum(lines, "VERGITUTARI"), column(orders, r, "VERGI")));
        for (int l = 0; l < lines.rowCount(); ++l)
            QVERIFY(sameMoney(column(lines, l, "TUTAR") - column(lines, l, "INDIRIMTUTAR"), column(lines, l, "NETTUTAR")));
    }
    // Another customer's order number gives no lines.
    QCOMPARE(proxy().SiparisAyrintisi2(1001, int(column(orders, 0, "IDNO")))->rowCount(), 0);
}

void TstServerAccount::deliveredAndOpenLines()
{
    const TableData lines = *proxy().TumSiparislerVer(1001, 0);
    int full = 0, partly = 0, open = 0;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const double qty = column(lines, r, "MIKTAR"), delivered = column(lines, r, "TESLIMEDILEN");
        QCOMPARE(column(lines, r, "KALAN"), qty - delivered);
        full += delivered == qty;
        partly += delivered > 0 && delivered < qty;
        open += delivered == 0;
    }
    QVERIFY(full > 0 && partly > 0 && open > 0);
    QCOMPARE(lines.rowCount(), dbValue(m_server->db(), QStringLiteral(
        "SELECT COUNT(*) FROM siparissatir l JOIN siparis s ON s.idno = l.siparis WHERE s.carino = 1001")).toInt());
}

void TstServerAccount::movementsOfOneItem()
{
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
    QVERIFY(q.exec(QStringLiteral("SELECT idno, aciklama, alannotu, saticinotu FROM siparis WHERE carino = 1001"
                                  " AND durum = 5 AND aciklama <> '' AND TRIM(saticinotu) <> '' LIMIT 1")) && q.next());
    const TSiparisDipAyrinti dip = *proxy().SiparisAytintisiDip(0, q.value(0).toInt());
    QCOMPARE(dip.Durumu(), QStringLiteral("Sevk Edildi"));
    QCOMPARE(dip.SizinMesaj(), q.value(1).toString());
    QCOMPARE(dip.BizimMesaj(), q.value(2).toString());
    QCOMPARE(dip.SaticiNotu(), q.value(3).toString());
    QVERIFY(!dip.Veren().isEmpty() && !dip.Kargo().isEmpty() && !dip.TeslimCinsi().isEmpty() && !dip.KargoCinsi().isEmpty());
    QVERIFY_THROWS_EXCEPTION(RemoteError, proxy().SiparisAytintisiDip(0, 999999));
}

void TstServerAccount::statementAddsUpToTheCustomerCard_data()
{
    QTest::addColumn<int>("carino");
    QTest::addColumn<double>("balance"); // the customer card's debit minus credit
    QTest::newRow("overdue dealer") << 1001 << 12345.67;
    QTest::newRow("even") << 1002 << 0.0;
    QTest::newRow("in debit") << 1003 << 3780.50;
    QTest::newRow("in credit") << 1005 << -2789.10;
}

void TstServerAccount::statementAddsUpToTheCustomerCard()
{
    QFETCH(int, carino);
    QFETCH(double, balance);
    const TableData rows = *proxy().CariEkstreVer(carino);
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
    QVERIFY(sameMoney(borc - alacak, balance));
    QSqlQuery q(m_server->db());
    QVERIFY(q.exec(QStringLiteral("SELECT tlborc, tlalacak FROM cari WHERE carino = %1").arg(carino)) && q.next());
    QVERIFY(sameMoney(q.value(0).toDouble(), borc));
    QVERIFY(sameMoney(q.value(1).toDouble(), alacak));
}

void TstServerAccount::invoicesAddUp()
{
    const TableData rows = *proxy().CariEkstreVer(1001);
    int invoices = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (!text(rows, r, "TURADI").contains(QStringLiteral("Fatura")))
            continue;
        ++invoices;
        const int idno = int(column(rows, r, "IDNO"));
        const TableData lines = *proxy().FaturaGetir(1001, idno);
        const TableData totals = *proxy().FaturaAltGetir(idno);
        QVERIFY(lines.rowCount() > 0);
        QCOMPARE(totals.rowCount(), 1);
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TLTUTAR"), column(totals, 0, "TOPLAM")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TOPLAMINDIRIM"), column(totals, 0, "TOPLAMINDIRIM")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_NETTLTUTAR"), column(totals, 0, "MATRAH")));
        QVERIFY(sameMoney(sum(lines, "STOKHAR_TLVERGI"), column(totals, 0, "KDVTUTAR")));
        QVERIFY(sameMoney(column(totals, 0, "MATRAH") + column(totals, 0, "KDVTUTAR"), column(totals, 0, "KDVDAHIL")));
        QVERIFY(sameMoney(column(rows, r, "BORC") + column(rows, r, "ALACAK"), column(totals, 0, "KDVDAHIL")));
        QCOMPARE(text(lines, 0, "EVRAKNO"), text(rows, r, "EVRAK"));
        QCOMPARE(text(lines, 0, "STOKHAR_HAREKETTIPI2"), text(rows, r, "TURADI"));
        QVERIFY(!text(lines, 0, "SATICIADI").isEmpty());
    }
    QVERIFY(invoices > 10);
    // Another customer's invoice gives no lines.
    QCOMPARE(proxy().FaturaGetir(1002, int(column(rows, 1, "IDNO")))->rowCount(), 0);
}

void TstServerAccount::collectionsAddUp()
{
    const TableData rows = *proxy().CariEkstreVer(1001);
    int collections = 0, cards = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString kind = text(rows, r, "TURADI");
        if (kind != QLatin1String("Tahsilat") && kind != QLatin1String("Tediye"))
            continue;
        ++collections;
        const int idno = int(column(rows, r, "IDNO"));
        const TableData parts = *proxy().Tahsilat(idno);
        QVERIFY(parts.rowCount() > 0);
        QVERIFY(sameMoney(sum(parts, "Tutar"), column(rows, r, "BORC") + column(rows, r, "ALACAK")));
        QCOMPARE(text(parts, 0, "Türü"), kind);
        cards += proxy().SanalposSiranoVer(idno) > 0;
    }
    QVERIFY(collections > 5);
    QVERIFY(cards > 0 && cards < collections);
    // A statement row's number names one document: invoices and collections never share one.
    QCOMPARE(dbValue(m_server->db(), QStringLiteral("SELECT COUNT(*) FROM fatura f JOIN tahsilat t ON t.idno = f.idno")).toInt(), 0);
}

void TstServerAccount::receiptIsARealPdf()
{
    const int sirano = dbValue(m_server->db(), QStringLiteral("SELECT MIN(sirano) FROM sanalpos")).toInt();
    QVERIFY(sirano > 0);
    qint64 boy = 0;
    QIODevice *stream = proxy().SAnalPosPdfVer(sirano, boy);
    const QByteArray pdf = stream->readAll();
    QCOMPARE(boy, qint64(pdf.size()));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
    // Text was drawn with a real font, embedded in the file.
    QVERIFY(pdf.contains("/FontFile") && pdf.contains("DejaVu"));
}

void TstServerAccount::unknownReceiptIsEmpty()
{
    qint64 boy = -1;
    QIODevice *stream = proxy().SAnalPosPdfVer(987654, boy);
    QCOMPARE(boy, qint64(0));
    QCOMPARE(stream->size(), qint64(0));
}

void TstServerAccount::sentOrderIsListedWithItsLines()
{
    auto session = std::make_unique<TSonucBilgisi>();
    QVERIFY(m_server->registerWorkstation(QStringLiteral("ACCOUNT-TEST"), QStringLiteral("DEMO")));
    session->Kopyala(*proxy().BuyukGetir(QStringLiteral("ACCOUNT-TEST")));
    QSqlQuery q(m_server->db());
    QVERIFY(q.exec(QStringLiteral("SELECT stokno FROM sepet WHERE carino = 1001 AND sec = 1 ORDER BY sirano")));
    QList<int> items;
    while (q.next())
        items << q.value(0).toInt();
    QVERIFY(!items.isEmpty());
    const int courier = dbValue(m_server->db(), QStringLiteral("SELECT sirano FROM kargofirma WHERE tur = 4")).toInt();
    auto copy = std::make_unique<TSonucBilgisi>();
    copy->Kopyala(*session);
    QVERIFY(proxy().SiparisKaydet(std::move(copy), 1001, 1, 4, QStringLiteral("Yeni sipariş"), session->Sirano(), courier));

    const TableData orders = *proxy().OncekiSiparisler(1001);
    const int idno = int(column(orders, 0, "IDNO")); // newest first
    QCOMPARE(text(orders, 0, "DURUM"), QStringLiteral("Alındı"));
    QCOMPARE(text(orders, 0, "VERENINNOTU"), QStringLiteral("Yeni sipariş"));
    QCOMPARE(text(orders, 0, "KARGO"), QStringLiteral("Kurye"));
    const TableData lines = *proxy().SiparisAyrintisi2(1001, idno);
    QList<int> listed;
    for (int r = 0; r < lines.rowCount(); ++r)
        listed << int(column(lines, r, "STOK_STOKNO"));
    QCOMPARE(listed, items);
    QVERIFY(column(orders, 0, "TUTAR") > 0);
    QVERIFY(sameMoney(sum(lines, "TUTAR"), column(orders, 0, "TUTAR")));
    QCOMPARE(proxy().SiparisAytintisiDip(0, idno)->SizinMesaj(), QStringLiteral("Yeni sipariş"));
}

QTEST_MAIN(TstServerAccount)
#include "tst_server_account.moc"
