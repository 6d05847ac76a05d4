// One item, one net price: the stock list's net and VAT-inclusive prices, the
// basket line made of the same item and the item-entry window's figures agree
// for prices and discount sets that land on a half cent.
#include "callframe.h"
#include "fakeseams.h"
#include "fiyatkurali.h"
#include "session.h"
#include "testlogin.h"
#include "testserver.h"

#include <QSqlQuery>
#include <QtTest>

// Registers IndirimOranlari as a metatype so QTest data columns can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(IndirimOranlari)

class TstPricing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void stockListAndBasketAgree_data();
    void stockListAndBasketAgree();

private:
    // Looks a column up by its name on every call, so the checks do not depend on the order in
    // which the server sends its columns.
    double column(const TableData &t, int row, const char *name) const
    {
        return t.floatValue(row, t.indexOf(QLatin1String(name)));
    }

    TestServer m_server;
    DSConnection m_bagc;
    Session m_session;
    // The one stock item that every data row rewrites and prices; it is chosen once in
    // initTestCase together with its barcode.
    int m_stokno = 0;
    QString m_barkod;
};

void TstPricing::initTestCase()
{
    QVERIFY(m_server.start());
    QVERIFY(testLogin(m_server, m_bagc, m_session));
    QSqlQuery q(m_server.db());
    // Takes the lowest-numbered item with k = 0, so every row works on the same item and searches
    // for it by the same barcode.
    QVERIFY(q.exec("SELECT stokno, barkod FROM stok WHERE k = 0 ORDER BY stokno LIMIT 1") && q.next());
    m_stokno = q.value(0).toInt();
    m_barkod = q.value(1).toString();
}

void TstPricing::stockListAndBasketAgree_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<IndirimOranlari>("rates");
    QTest::addColumn<double>("vat");
    QTest::addColumn<int>("quantity");
    // Rows with a quantity above 1 test the basket's net total against the entry figures; the
    // list-to-basket unit price comparison at the end runs only for quantity 1.
    QTest::newRow("half cent after one rate") << 10.05 << IndirimOranlari{50, 0, 0, 0} << 20.0 << 1;
    QTest::newRow("half cent after a cascade") << 632.85 << IndirimOranlari{15, 0, 0, 0} << 20.0 << 1;
    QTest::newRow("four rates") << 1234.57 << IndirimOranlari{10, 5, 2.5, 1} << 18.0 << 1;
    QTest::newRow("no discount") << 99.99 << IndirimOranlari{0, 0, 0, 0} << 20.0 << 1;
    QTest::newRow("VAT on a half cent") << 0.25 << IndirimOranlari{0, 0, 0, 0} << 10.0 << 1;
    QTest::newRow("three of them") << 10.05 << IndirimOranlari{50, 0, 0, 0} << 20.0 << 3;
    QTest::newRow("seven, cascade") << 537.91 << IndirimOranlari{12.5, 7, 0, 0} << 20.0 << 7;
    QTest::newRow("large amount") << 987654.35 << IndirimOranlari{33, 3, 0, 0} << 20.0 << 2;
}

void TstPricing::stockListAndBasketAgree()
{
    QFETCH(double, price);
    QFETCH(IndirimOranlari, rates);
    QFETCH(double, vat);
    QFETCH(int, quantity);
    FakeSeams seams;
    const int carino = m_session.snapshot().CARINO();
    {
        QSqlQuery q(m_server.db());
        // Writes the price with 17 significant digits so the stored double equals the test's own;
        // with the default precision of 6, 987654.35 would be stored as 987654. Setting kampfiyat
        // and k to 0 keeps the item priced from listefiyat and the customer's rates.
        QVERIFY(q.exec(QStringLiteral("UPDATE stok SET listefiyat = %1, kdv = %2, kampfiyat = 0, k = 0 WHERE stokno = %3")
                           .arg(price, 0, 'g', 17).arg(vat).arg(m_stokno)));
        // The rates go onto the logged-in customer's account, because the stock list call sends
        // only the barcode and the session, so the server must take the rates from there.
        QVERIFY(q.exec(QStringLiteral("UPDATE cari SET ind1 = %1, ind2 = %2, ind3 = %3, ind4 = %4 WHERE carino = %5")
                           .arg(rates[0]).arg(rates[1]).arg(rates[2]).arg(rates[3]).arg(carino)));
        // Empties this customer's basket so that the basket holds only the line added below, which
        // the row count of 1 then checks.
        QVERIFY(q.exec(QStringLiteral("DELETE FROM sepet WHERE carino = %1").arg(carino)));
    }
    // The item-entry window's figures for the row's quantity, which the basket line must match.
    const Tutarlar entry = TutarHesapla(price, quantity, rates, vat);

    auto list = Call(m_bagc, Report::Final, [&](TServerMethods1Client &p) {
        return std::move(*p.StokAraGetir(m_barkod, m_session.copy()));
    });
    QVERIFY(list.ok());
    const TableData &items = list.value();
    int row = 0;
    // A barcode search can return other items as well, so the test scans for the row of m_stokno.
    while (row < items.rowCount() && items.intValue(row, items.indexOf("STOK_STOKNO")) != m_stokno)
        ++row;
    QVERIFY(row < items.rowCount());
    // The list shows per-unit prices, so it is compared with the figures for a quantity of 1.
    const Tutarlar one = TutarHesapla(price, 1, rates, vat);
    QCOMPARE(column(items, row, "NETFIYAT"), one.netBirim);
    QCOMPARE(column(items, row, "KDVDAHIL"), one.kdvDahil);

    const TSonucBilgisi s = m_session.snapshot();
    auto added = Call(m_bagc, Report::Final, [&](TServerMethods1Client &p) {
        return p.SepetEkle2(m_session.copy(), carino, m_stokno, m_barkod, QStringLiteral("X"), quantity, vat, price,
                            rates[0], s.Sirano(), 0, rates[1], rates[2], rates[3]);
    });
    QVERIFY(added.ok());
    QCOMPARE(added.value(), 1);
    auto basket = Call(m_bagc, Report::Final, [&](TServerMethods1Client &p) { return std::move(*p.SepetVer2(carino)); });
    QVERIFY(basket.ok());
    QCOMPARE(basket.value().rowCount(), 1);
    QCOMPARE(column(basket.value(), 0, "NETTUTAR"), entry.netToplam);
    QCOMPARE(column(basket.value(), 0, "NETBIRIMFIYAT"), entry.netBirim);
    // Only for a single item must the basket's unit price equal the list's net price as well.
    if (quantity == 1)
        QCOMPARE(column(basket.value(), 0, "NETBIRIMFIYAT"), column(items, row, "NETFIYAT"));
}

QTEST_MAIN(TstPricing)
#include "tst_pricing.moc"
