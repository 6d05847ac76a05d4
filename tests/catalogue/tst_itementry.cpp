// Item entry: the figures of the dialog, its keys, the four entry flows and
// what they send; the price cell of the stock list.

#include "asyncresim.h"
#include "callframe.h"
#include "clientdataset.h"
#include "deployment.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "itementry.h"
#include "testshell.h"
#include "pricecell.h"
#include "stokayarinti.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QtTest>
#include <memory>

namespace {

const QList<FieldDef> kStockFields = {
    {"STOK_STOKNO", FieldType::Integer}, {"BARKOD", FieldType::String}, {"ADI", FieldType::String},
    {"MARKA", FieldType::String},        {"MODEL", FieldType::String},  {"FINISHKOD", FieldType::String},
    {"KDV", FieldType::Float},           {"FIYAT", FieldType::Float},   {"K", FieldType::Integer},
    {"IND1", FieldType::Float},          {"IND2", FieldType::Float},    {"IND3", FieldType::Float},
    {"IND4", FieldType::Float},          {"INDIRIMYAZI", FieldType::String},
};

const QList<FieldDef> kBasketFields = {
    {"SEC", FieldType::Integer},           {"SIRANO", FieldType::Integer},        {"STOKNO", FieldType::Integer},
    {"BARKOD", FieldType::String},         {"STOKADI", FieldType::String},        {"MARKA", FieldType::String},
    {"MODEL", FieldType::String},          {"FINISHKOD", FieldType::String},      {"MIKTAR", FieldType::Float},
    {"BIRIMFIYAT", FieldType::Float},      {"INDIRIMORANI1", FieldType::Float},   {"INDIRIMORANI2", FieldType::Float},
    {"INDIRIMORANI3", FieldType::Float},   {"INDIRIMORANI4", FieldType::Float},   {"KDV", FieldType::Float},
};

// Builds a table with the given columns, writes each row's values in column order, loads it into
// the dataset as a packet and moves the cursor to the first record; a row shorter than the field
// list leaves its later columns unset.
void fill(TClientDataSet &ds, const QList<FieldDef> &fields, const QList<QVariantList> &rows)
{
    TableData t(fields);
    for (const QVariantList &row : rows) {
        const int r = t.appendRow();
        for (int c = 0; c < row.size(); ++c)
            t.setValue(r, c, row[c]);
    }
    ds.loadFromPacket(t);
    ds.First();
}

// Values follow kStockFields in order: the barcode is derived from the stock number, KDV is fixed
// at 20, and the discount text is "10+5" whatever rates are passed.
QVariantList stockRow(int stokno, int k, double fiyat = 100, QList<double> rates = {10, 5, 0, 0})
{
    return {stokno, "BRK-" + QString::number(stokno), "FREN BALATASI ON", "BOSCH", "DOBLO", "FK-9", 20.0, fiyat, k,
            rates[0], rates[1], rates[2], rates[3], "10+5"};
}

// A 40 by 30 JPEG; changingABasketLine recognises the loaded picture by exactly this size.
QByteArray jpegBytes()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "JPEG");
    return bytes;
}

// Numbers of a call's parameters, with the session record's customer in place of the object.
QList<double> numbers(const QJsonArray &params)
{
    QList<double> out;
    for (const QJsonValue &v : params)
        out << (v.isObject() ? v["fields"]["FCARINO"].toDouble() : v.toDouble());
    return out;
}

} // namespace

class TestItemEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeSeams> seams;
    std::unique_ptr<FakeWireServer> server;
    std::unique_ptr<TestShell> form;
    std::unique_ptr<ItemEntry> entry;
    // sepet is the basket dataset handed to the entry through setBasket in init; the other three
    // feed the stock, new-items and campaign flows.
    TClientDataSet stok, YENILER, kampstok, sepet;
    // basketLoads and basketRefreshes count calls to the second and third basket callbacks, so
    // tests can tell a basket reload after an insert from a refresh after a line update.
    int basketLoads = 0;
    int basketRefreshes = 0;
    // What the fake server returns for any method except ResimVer5; 1 is the default, and tests
    // set 0 to model a server that does not take the row.
    qint32 serverAnswer = 1;
    // Bytes served by ResimVer5, sent as their size followed by the encoded stream; cleared in
    // init so no picture is served unless a test sets one.
    QByteArray picture;

    void setCustomerType(int tip)
    {
        form->sbilgi.update([tip](TSonucBilgisi &s) { s.setMusteriTipi(tip); });
    }
    // Calls of one method.
    QList<FakeWireServer::Call> callsOf(const QString &method) const { return server->callsOf(method); }
    // Answers the dialog with a script; the dialog is shown, as exec would.
    void answerWith(std::function<void(Tstokayarinti *)> script)
    {
        seams->onDialog = [script](QDialog *d) {
            auto *dlg = qobject_cast<Tstokayarinti *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            // Showing the dialog lets the script's key clicks and visibility checks behave as in a
            // real modal run.
            dlg->show();
            script(dlg);
            // Read before hiding; if the script neither accepts nor rejects, this is QDialog's
            // default result, Rejected, so the flow treats it as cancelled.
            const int result = dlg->result();
            dlg->hide();
            return result;
        };
    }

private slots:
    void initTestCase()
    {
        // A Turkish default locale gives a comma decimal separator and a point for grouping, which
        // every expected text such as "1.234,50" depends on.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    void init()
    {
        seams = std::make_unique<FakeSeams>();
        server = std::make_unique<FakeWireServer>();
        form = std::make_unique<TestShell>();
        // The entry is built on the form's context with the form passed in, which is why cleanup
        // destroys it before the form.
        entry = std::make_unique<ItemEntry>(form->context, form.get());
        server->pointAt(form->bagc);
        form->sbilgi.update([](TSonucBilgisi &s) {
            s.setCARINO(1001);
            s.setSirano(55);
            s.setMusteriTipi(3);
        });
        basketLoads = basketRefreshes = 0;
        serverAnswer = 1;
        picture.clear();
        // The three basket callbacks are the dataset getter, the reload counter and the refresh
        // counter, in that order.
        entry->setBasket({[this] { return &sepet; }, [this] { ++basketLoads; }, [this] { ++basketRefreshes; }});
        // ResimVer5 answers with the picture's size and its encoded bytes; every other method
        // answers with serverAnswer alone.
        server->setHandler([this](const QString &method, const QJsonArray &) -> QJsonArray {
            if (method == QLatin1String("ResimVer5"))
                return {qint64(picture.size()), wire::encodeStream(picture)};
            return {serverAnswer};
        });
    }

    void cleanup()
    {
        // Teardown runs in the reverse order of init, so nothing outlives an object it was built
        // on.
        entry.reset();
        form.reset();
        server.reset();
        seams.reset();
    }

    // ---- arithmetic --------------------------------------------------------

    void tutarHesapla_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("unitNet");
        QTest::addColumn<double>("unitWithVat");
        QTest::addColumn<double>("total");
        // Trace: 100 less 10 % is 90, less 5 % is 85,50 a unit; 14,50 off a unit times 3 gives the
        // 43,50 discount; 85,50 plus 20 % VAT is 102,60, and 3 of them make 307,80.
        QTest::newRow("100 x 3, 10 and 5 off") << 100.0 << 3 << QList<double>{10, 5, 0, 0} << 20.0 << 43.5 << 85.5 << 102.6 << 307.8;
        QTest::newRow("10 then 5 of 200") << 200.0 << 1 << QList<double>{10, 0, 5, 0} << 20.0 << 29.0 << 171.0 << 205.2 << 205.2;
        // The -10 is skipped rather than raising the price, so only the 10 % applies: 90 net and
        // 108 with VAT.
        QTest::newRow("negative rate ignored") << 100.0 << 1 << QList<double>{-10, 10, 0, 0} << 20.0 << 10.0 << 90.0 << 108.0 << 108.0;
        // 0,01 plus VAT is 0,012, shown as 0,01; the total of 0,03 is three rounded units, since
        // 0,012 times 3 would round to 0,04.
        QTest::newRow("0,01 x 3") << 0.01 << 3 << QList<double>{0, 0, 0, 0} << 20.0 << 0.0 << 0.01 << 0.01 << 0.03;
        QTest::newRow("quantity 0") << 50.0 << 0 << QList<double>{0, 0, 0, 0} << 20.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // 1000 falls to 900, 810, 729 and then 656,10; the 343,90 off a unit times 2 is 687,80,
        // and 656,10 times 1,18 is 774,198, rounded to 774,20.
        QTest::newRow("four rates cascade") << 1000.0 << 2 << QList<double>{10, 10, 10, 10} << 18.0 << 687.8 << 656.1 << 774.2 << 1548.4;
    }
    void tutarHesapla()
    {
        QFETCH(double, price);
        QFETCH(int, quantity);
        QFETCH(QList<double>, rates);
        QFETCH(double, vat);
        const Tutarlar t = TutarHesapla(price, quantity, {rates[0], rates[1], rates[2], rates[3]}, vat);
        // Only the discount is rounded here, so the other three figures must come out of
        // TutarHesapla already rounded to two places.
        QTEST(RoundTo2(t.indirim), "discount");
        QTEST(t.netBirim, "unitNet");
        QTEST(t.kdvDahil, "unitWithVat");
        QTEST(t.genelTutar, "total");
    }

    void indirimVarmi_data()
    {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<bool>("shown");
        // The rows fit a rule where the discount row appears only once the rates add up to more
        // than 1: 0,9 and exactly 1 stay hidden, while 1,1 and 1,2 show it.
        QTest::newRow("0,5 + 0,4") << QList<double>{0.5, 0.4, 0, 0} << false;
        QTest::newRow("0,6 + 0,5") << QList<double>{0.6, 0.5, 0, 0} << true;
        QTest::newRow("exactly 1") << QList<double>{1, 0, 0, 0} << false;
        QTest::newRow("spread over four") << QList<double>{0.3, 0.3, 0.3, 0.3} << true;
        QTest::newRow("none") << QList<double>{0, 0, 0, 0} << false;
    }
    void indirimVarmi()
    {
        QFETCH(QList<double>, rates);
        QTEST(IndirimVarmi({rates[0], rates[1], rates[2], rates[3]}), "shown");
    }

    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("two");
        QTest::addColumn<double>("three");
        // 1,005 has no exact binary form, yet both it and -1,005 are expected to round away from
        // zero at two places.
        QTest::newRow("1.005") << 1.005 << 1.01 << 1.005;
        QTest::newRow("0.125") << 0.125 << 0.13 << 0.125;
        QTest::newRow("0.012") << 0.012 << 0.01 << 0.012;
        QTest::newRow("-1.005") << -1.005 << -1.01 << -1.005;
        // With three places the fourth digit decides, so 2,0005 becomes 2,001 while two places
        // give 2,00.
        QTest::newRow("2.0005") << 2.0005 << 2.0 << 2.001;
    }
    void rounding()
    {
        QFETCH(double, x);
        QTEST(RoundTo2(x), "two");
        QTEST(RoundTo3(x), "three");
    }

    void paketYuvarla_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("package");
        QTest::addColumn<int>("rounded");
        // The quantity rounds up to the next whole package, and an exact multiple such as 10 stays
        // as it is.
        QTest::newRow("7 in fives") << 7 << 5 << 10;
        QTest::newRow("10 in fives") << 10 << 5 << 10;
        QTest::newRow("11 in fives") << 11 << 5 << 15;
        QTest::newRow("any in ones") << 13 << 1 << 13;
    }
    void paketYuvarla()
    {
        QFETCH(int, quantity);
        QFETCH(int, package);
        QTEST(PaketYuvarla(quantity, package), "rounded");
    }

    void adetOku_data()
    {
        QTest::addColumn<QString>("text");
        // Only whole numbers from 1 to 10000 are accepted, with blanks around them trimmed; a
        // zero, a negative, a fraction, letters or an empty text all yield no value.
        QTest::addColumn<int>("quantity"); // 0: none
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("10000") << "10000" << 10000;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("over the maximum") << "10001" << 0;
        QTest::newRow("negative") << "-1" << 0;
        QTest::newRow("fraction") << "1,5" << 0;
    }
    void adetOku()
    {
        QFETCH(QString, text);
        QFETCH(int, quantity);
        QCOMPARE(AdetOku(text).value_or(0), quantity);
    }

    void money_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("144,00") << "144,00" << true << 144.0;
        QTest::newRow("grouped") << "1.234,56" << true << 1234.56;
        // Both a Turkish text with comma and grouping points and a single point used as the
        // decimal separator are accepted; "1.234" is read as grouping, giving 1234.
        QTest::newRow("point as decimal") << "144.5" << true << 144.5;
        QTest::newRow("thousands only") << "1.234" << true << 1234.0;
        // An empty text counts as success with the value 0.
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("letters") << "abc" << false << 0.0;
    }
    void money()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        double v = -1;
        QTEST(ParaOku(text, &v), "ok");
        // The letters row checks only the failure flag, not what was left in v.
        if (QTest::currentDataTag() != QByteArray("letters"))
            QCOMPARE(v, value);
        QCOMPARE(ParaMetni(1234.5), QString("1.234,50"));
        QCOMPARE(ParaMetni(0), QString("0,00"));
    }

    // ---- the dialog's keys ---------------------------------------------------

    void f4TakesVatOutOfThePrice()
    {
        Tstokayarinti d(nullptr, 9);
        d.kdvoran = 20;
        d.setFiyatDuzenlenebilir(true);
        d.birimfiyat->setValue(144);
        d.show();
        // Each F4 divides the price by one plus the VAT rate: 144 over 1,2 is 120, and a second
        // press gives 100.
        QTest::keyClick(d.birimfiyat, Qt::Key_F4);
        QCOMPARE(d.birimfiyat->value(), 120.0);
        // The key is handled for the whole dialog, so pressing it in a discount box changes the
        // price as well.
        QTest::keyClick(d.edindirim2, Qt::Key_F4); // any of the boxes
        QCOMPARE(d.birimfiyat->value(), 100.0);
        QCOMPARE(d.birimfiyat->text(), QString("100,00"));
        QCOMPARE(d.kdvdahiltutar->text(), QString("120,00"));
    }

    void f4WorksOnALockedPriceToo()
    {
        Tstokayarinti d(nullptr, 9);
        d.birimfiyat->setValue(144);
        d.show();
        // Without setFiyatDuzenlenebilir the price box is read-only, yet F4 is still expected to
        // change its value.
        QVERIFY(d.birimfiyat->isReadOnly());
        QTest::keyClick(d.birimfiyat, Qt::Key_F4);
        QCOMPARE(d.birimfiyat->value(), 120.0);
    }

    void typedPriceIsRecomputed()
    {
        Tstokayarinti d(nullptr, 9);
        d.kdvoran = 20;
        d.setFiyatDuzenlenebilir(true);
        d.show();
        // The window has to be active before setFocus takes effect, and the focus change at the
        // end must trigger the box's reformatting on exit.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.birimfiyat->setFocus();
        d.birimfiyat->selectAll();
        // Typing either point key inserts the decimal comma, and a second one is ignored, leaving
        // "1,2345".
        QTest::keyClicks(d.birimfiyat, "1.234.5"); // both point keys give the comma once
        QCOMPARE(d.birimfiyat->text(), QString("1,2345"));
        d.birimfiyat->selectAll();
        QTest::keyClicks(d.birimfiyat, "144,5");
        QCOMPARE(d.birimfiyat->value(), 144.5);
        // 144,50 for the default quantity of 1, plus 20 % VAT, gives 173,40, recomputed while
        // typing.
        QCOMPARE(d.geneltutar->text(), QString("173,40"));
        d.adet->setFocus();
        // Leaving the box rewrites the typed text with two decimals.
        QCOMPARE(d.birimfiyat->text(), QString("144,50"));
    }

    void enterInQuantityConfirmsAtOnce()
    {
        Tstokayarinti d(nullptr, 9);
        d.show();
        d.adet->setValue(4);
        // Return in the quantity box accepts the dialog at once, and miktar reports the typed
        // value.
        QTest::keyClick(d.adet, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.miktar().value_or(0), 4);
    }

    void enterInPriceIsConsumed()
    {
        Tstokayarinti d(nullptr, 9);
        d.show();
        // Return in the price box and in a discount box is swallowed, so the dialog stays open
        // with its default Rejected result.
        QTest::keyClick(d.birimfiyat, Qt::Key_Return);
        QTest::keyClick(d.edindirim1, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void emptyQuantityIsRefusedByTheDialog()
    {
        Tstokayarinti d(nullptr, 9);
        d.show();
        // An empty quantity is refused both by Return and by the OK button, each producing an
        // error message, so the expected list holds the same text twice.
        d.adet->clear();
        QTest::keyClick(d.adet, Qt::Key_Return);
        QVERIFY(d.isVisible());
        d.ParcaliTus1->click();
        QVERIFY(d.isVisible());
        QCOMPARE(seams->dialogTexts(), QStringList(2, QString::fromUtf8(kAdetHataMetni)));
        QCOMPARE(seams->dialogs[0].kind, int(mtError));
    }

    void cancelButton()
    {
        Tstokayarinti d(nullptr, 9);
        d.show();
        // ParcaliTus2 is the cancel button and ParcaliTus1 the confirm button throughout these
        // tests.
        d.ParcaliTus2->click();
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void packageQuantity()
    {
        Tstokayarinti d(nullptr, 9);
        // A package size sets the quantity's value, minimum and step, so the box starts at one
        // package and moves in packages.
        d.setKoliadet(5);
        QCOMPARE(d.adet->value(), 5);
        QCOMPARE(d.adet->minimum(), 5);
        QCOMPARE(d.adet->singleStep(), 5);
        d.show();
        d.adet->setValue(7);
        // Leaving the box rounds 7 up to 10, and confirming with 12 rounds it up to 15 before the
        // dialog is accepted.
        d.adetExit();
        QCOMPARE(d.adet->value(), 10);
        d.adet->setValue(12);
        d.ParcaliTus1->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.miktar().value_or(0), 15);
    }

    void discountRowDecidedAtShow_data()
    {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<bool>("shown");
        QTest::newRow("0,5 + 0,4") << QList<double>{0.5, 0.4, 0, 0} << false;
        QTest::newRow("0,6 + 0,5") << QList<double>{0.6, 0.5, 0, 0} << true;
    }
    void discountRowDecidedAtShow()
    {
        QFETCH(QList<double>, rates);
        QFETCH(bool, shown);
        Tstokayarinti d(nullptr, 9);
        d.birimfiyat->setValue(100);
        d.setOranlar({rates[0], rates[1], rates[2], rates[3]});
        d.show();
        // The discount label and amount are shown or hidden together, and indirimSatiriGorunur
        // reports the same state.
        QCOMPARE(d.indirimoran->isVisible(), shown);
        QCOMPARE(d.indtutar->isVisible(), shown);
        QCOMPARE(d.indirimSatiriGorunur(), shown);
        // The dialog's second constructor argument, 9, is the id in the address the picture
        // control is given.
        QCOMPARE(d.AsyncResim1->Url(), Deployment::current().webSiteBase + "resimgoster.ashx?id=9");
    }

    // ---- entry flows ---------------------------------------------------------

    void flowLabels_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("tip");
        QTest::addColumn<QString>("priceLabel");
        QTest::addColumn<QString>("discountLabel");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate1");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("editable");
        // K selects the kind of price: 0 is ordinary, 1 or 2 is a campaign with its own labels,
        // and -1 leaves price and rate at 0 with a bare "İndirim:" label.
        QTest::newRow("stock, ordinary") << "stok" << 0 << 3 << "Fiyat:" << "İndirim: %10+5" << 100.0 << 10.0 << false << false;
        QTest::newRow("stock, campaign") << "stok" << 1 << 3 << "Kampanyalı Fiyat:" << "Kampanyalı 10+5" << 100.0 << 10.0 << false << false;
        QTest::newRow("stock, K = -1") << "stok" << -1 << 3 << "Fiyat:" << "İndirim:" << 0.0 << 0.0 << false << false;
        // Customer types 1 and 2 count as a representative, who sees the rates panel and may edit
        // price and discounts in the stock and new-items flows; types 3 and 4 may not.
        QTest::newRow("stock, representative") << "stok" << 0 << 1 << "Fiyat:" << "İndirim: %10+5" << 100.0 << 10.0 << true << true;
        // The new-items flow builds its discount label with different spacing from the stock flow,
        // and the expected text keeps that spacing exactly.
        QTest::newRow("new, ordinary") << "yeni" << 0 << 3 << "Fiyat:" << "İndirim:  % 10+5" << 100.0 << 10.0 << false << false;
        QTest::newRow("new, campaign") << "yeni" << 2 << 4 << "Kampanyalı Fiyat:" << "Kampanyalı 10+5" << 100.0 << 10.0 << false << false;
        QTest::newRow("new, representative") << "yeni" << 0 << 2 << "Fiyat:" << "İndirim:  % 10+5" << 100.0 << 10.0 << true << true;
        QTest::newRow("campaign") << "kamp" << 0 << 3 << "Kampanyalı Fiyat:" << "Kampanyalı 10+5" << 100.0 << 10.0 << false << false;
        // In the campaign flow a representative may edit but never sees the rates panel.
        QTest::newRow("campaign, representative") << "kamp" << 1 << 2 << "Kampanyalı Fiyat:" << "Kampanyalı 10+5" << 100.0 << 10.0 << false << true;
    }
    void flowLabels()
    {
        QFETCH(QString, flow);
        QFETCH(int, k);
        QFETCH(int, tip);
        setCustomerType(tip);
        TClientDataSet &ds = flow == "stok" ? stok : flow == "yeni" ? YENILER : kampstok;
        // Two rows are loaded so the flow has to pick the row for stock number 7 rather than take
        // whichever record comes first.
        fill(ds, kStockFields, {stockRow(3, 0), stockRow(7, k)});
        // Record numbers count from 0, so this puts the cursor on the stokno 7 row.
        ds.setRecNo(1);
        QString priceLabel, discountLabel, barkod, header;
        double price = -1, rate1 = -1, kdv = -1;
        bool panel = false, editable = false;
        int quantity = 0, stokno = 0;
        answerWith([&](Tstokayarinti *d) {
            priceLabel = d->Label2->text();
            discountLabel = d->indirimoran->text();
            price = d->birimfiyat->value();
            rate1 = d->edindirim1->value();
            panel = d->GridPanel2->isVisible();
            editable = !d->birimfiyat->isReadOnly() && !d->edindirim4->isReadOnly();
            quantity = d->adet->value();
            kdv = d->kdvoran;
            stokno = d->stokno;
            barkod = d->barkod->text();
            header = d->adi->text() + "|" + d->marka->text() + "|" + d->model->text() + "|" + d->finishkod->text();
            // The script only reads the dialog's fields and then cancels, so every flow is checked
            // for its labels without sending anything.
            d->ParcaliTus2->click();
        });
        if (flow == "stok")
            entry->StokListesindenEkle(stok, 7);
        else if (flow == "yeni")
            entry->YenilerdenEkle(YENILER, 7);
        else
            entry->KampanyalidanEkle(kampstok, 7);
        QTEST(priceLabel, "priceLabel");
        QTEST(discountLabel, "discountLabel");
        QTEST(price, "price");
        QTEST(rate1, "rate1");
        QTEST(panel, "panel");
        QTEST(editable, "editable");
        QCOMPARE(quantity, 1);
        QCOMPARE(kdv, 20.0);
        QCOMPARE(stokno, 7);
        QCOMPARE(barkod, QString("BRK-7"));
        QCOMPARE(header, QString("FREN BALATASI ON|BOSCH|DOBLO|FK-9"));
        QVERIFY(server->calls().isEmpty()); // cancelled: nothing sent
        QCOMPARE(basketLoads, 0);
    }

    void confirmSendsTheRow()
    {
        // The second row carries K = 1, a price of 80 and four distinct rates, so every position
        // in the sent parameters can be told apart.
        fill(stok, kStockFields, {stockRow(3, 0), stockRow(7, 1, 80, {10, 5, 2, 1})});
        stok.setRecNo(1);
        answerWith([](Tstokayarinti *d) {
            d->adet->selectAll();
            QTest::keyClicks(d->adet, "4");
            QTest::keyClick(d->adet, Qt::Key_Return);
        });
        entry->StokListesindenEkle(stok, 7);
        const auto calls = callsOf("SepetEkle2");
        QCOMPARE(calls.size(), 1);
        const QJsonArray p = calls[0].params;
        QCOMPARE(p.size(), 14);
        // The first parameter is the session record object itself; numbers() replaces it with that
        // record's FCARINO.
        QCOMPARE(p[0]["type"].toString(), QString("baglantiu.TSonucBilgisi"));
        QCOMPARE(p[3].toString(), QString("BRK-7"));
        QCOMPARE(p[4].toString(), QString("FREN BALATASI ON"));
        //                      carino stokno miktar kdv fiyat ind1 verenid k ind2 ind3 ind4
        const QList<double> expected{1001, 1001, 7, 0, 0, 4, 20, 80, 10, 55, 1, 5, 2, 1};
        QList<double> got = numbers(p);
        // Positions 3 and 4 hold the barcode and name strings, already checked above, so they are
        // zeroed before the numeric comparison.
        got[3] = got[4] = 0;
        QCOMPARE(got, expected);
        QCOMPARE(basketLoads, 1);
        QVERIFY(seams->dialogs.isEmpty());
        // After the call the connection is expected to be closed again.
        QVERIFY(!form->bagc.Connected());
    }

    void otherResultLeavesTheBasket()
    {
        // With an answer of 0 the row is sent, but neither the basket is reloaded nor any message
        // or error shown.
        serverAnswer = 0;
        fill(YENILER, kStockFields, {stockRow(7, 0)});
        answerWith([](Tstokayarinti *d) { QTest::keyClick(d->adet, Qt::Key_Return); });
        entry->YenilerdenEkle(YENILER, 7);
        QCOMPARE(callsOf("SepetEkle2").size(), 1);
        QCOMPARE(basketLoads, 0);
        QVERIFY(seams->dialogs.isEmpty());
        QVERIFY(seams->errors.isEmpty());
    }

    void representativeChangesAreSent()
    {
        setCustomerType(1);
        fill(stok, kStockFields, {stockRow(7, 0, 144, {0, 0, 0, 0})});
        answerWith([](Tstokayarinti *d) {
            // Price 144 with 20 % VAT falls to 120 and then 100 after two F4 presses, which the
            // representative may do on an editable price.
            QTest::keyClick(d->birimfiyat, Qt::Key_F4);
            QTest::keyClick(d->birimfiyat, Qt::Key_F4);
            d->edindirim3->setFocus();
            d->edindirim3->selectAll();
            QTest::keyClicks(d->edindirim3, "7,5");
            d->ParcaliTus1->click();
        });
        entry->StokListesindenEkle(stok, 7);
        const auto calls = callsOf("SepetEkle2");
        QCOMPARE(calls.size(), 1);
        // Parameter 7 is the price, 8 is the first rate and 12 the third, following the order in
        // confirmSendsTheRow.
        QCOMPARE(calls[0].params[7].toDouble(), 100.0);
        QCOMPARE(calls[0].params[8].toDouble(), 0.0);
        QCOMPARE(calls[0].params[12].toDouble(), 7.5);
    }

    void emptyQuantityOnConfirmSendsNothing_data()
    {
        QTest::addColumn<bool>("throughButton");
        QTest::newRow("Enter in the box") << false;
        QTest::newRow("dialog closed with OK regardless") << true;
    }
    void emptyQuantityOnConfirmSendsNothing()
    {
        QFETCH(bool, throughButton);
        fill(stok, kStockFields, {stockRow(7, 0)});
        answerWith([throughButton](Tstokayarinti *d) {
            d->adet->clear();
            if (throughButton)
                d->accept();
            else
                QTest::keyClick(d->adet, Qt::Key_Return);
        });
        entry->StokListesindenEkle(stok, 7);
        QVERIFY(server->calls().isEmpty());
        QCOMPARE(seams->dialogTexts(), QStringList{QString::fromUtf8(kAdetHataMetni)});
        // An empty seams->errors shows the refusal went out as a message box, not as an error
        // raised by reading the empty box.
        QVERIFY(seams->errors.isEmpty()); // a message of ours, not an escaped conversion error
        QCOMPARE(basketLoads, 0);
    }

    void noConnectionReopensWithWhatWasTyped_data()
    {
        QTest::addColumn<bool>("basketLine");
        QTest::newRow("new line") << false;
        QTest::newRow("basket line") << true;
    }

    void noConnectionReopensWithWhatWasTyped()
    {
        QFETCH(bool, basketLine);
        // Pointing the connection at a closed port makes every server call fail to connect.
        form->bagc.Params["Port"] = QString::number(closedPort());
        fill(kampstok, kStockFields, {stockRow(7, 0)});
        fill(sepet, kBasketFields, {{1, 77, 7, "B", "D", "M", "X", "F", 3.0, 50.0, 0.0, 0.0, 0.0, 0.0, 20.0}});
        QList<int> shownWith;
        answerWith([&](Tstokayarinti *d) {
            // The first showing starts at 1 for a new item or at the line's quantity of 3; the
            // second must start at the 4 typed before the connection failed.
            shownWith << d->adet->value();
            if (shownWith.size() == 1) {
                d->adet->setValue(4);
                QTest::keyClick(d->adet, Qt::Key_Return);
            } else {
                d->reject(); // the dealer gives up the second time
            }
        });
        if (basketLine)
            entry->SepetSatirDegistir(77);
        else
            entry->KampanyalidanEkle(kampstok, 7);
        QCOMPARE(shownWith, (QList<int>{basketLine ? 3 : 1, 4}));
        // The line's picture is fetched first and fails the same way.
        const QString failed = QString::fromUtf8(kConnectionFailedText);
        // On a basket line the picture fetch runs before the dialog and reports the failed
        // connection too, so two identical messages are expected there and one for a new item.
        const QStringList told = basketLine ? QStringList{failed, failed} : QStringList{failed};
        QCOMPARE(seams->dialogTexts(), told);
        QVERIFY(server->calls().isEmpty());
        QCOMPARE(basketLoads, 0);
        QCOMPARE(basketRefreshes, 0); // given up: nothing reached the server, nothing to show again
    }

    void serverErrorIsReported()
    {
        // Every call throws, standing in for the server raising an error with this text.
        server->setHandler([](const QString &, const QJsonArray &) -> QJsonArray { throw std::runtime_error("Stok kapalı"); });
        fill(stok, kStockFields, {stockRow(7, 0)});
        answerWith([](Tstokayarinti *d) { QTest::keyClick(d->adet, Qt::Key_Return); });
        entry->StokListesindenEkle(stok, 7);
        // The server's message reaches seams->errors unchanged, the basket is not reloaded and the
        // connection ends closed.
        QCOMPARE(seams->errors, QStringList{"Stok kapalı"});
        QCOMPARE(basketLoads, 0);
        QVERIFY(!form->bagc.Connected());
    }

    // ---- a basket line -------------------------------------------------------

    void changingABasketLine_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("changed") << 1;
        // Both answers lead to one refresh of the basket, unlike the insert flows, where an answer
        // of 0 leaves the basket alone.
        QTest::newRow("refused") << 0;
    }
    void changingABasketLine()
    {
        QFETCH(int, answer);
        serverAnswer = answer;
        picture = jpegBytes();
        fill(sepet, kBasketFields,
             {{1, 12, 3, "BRK-3", "YAG FILTRESI", "M", "X", "F", 1.0, 30.0, 0.0, 0.0, 0.0, 0.0, 20.0},
              {1, 77, 5, "BRK-5", "DISK", "BOSCH", "DOBLO", "FK", 3.0, 50.0, 10.0, 20.0, 0.0, 5.0, 18.0}});
        // Cursor on record 0, the line with SIRANO 12, so SepetSatirDegistir must search for
        // SIRANO 77.
        sepet.setRecNo(0); // on another line: the flow finds 77 itself
        QString priceLabel, discountLabel;
        QList<double> rates;
        int quantity = 0, stokno = 0;
        bool pictureLoaded = false, editable = true;
        answerWith([&](Tstokayarinti *d) {
            priceLabel = d->Label2->text();
            discountLabel = d->indirimoran->text();
            const IndirimOranlari r = d->oranlar();
            rates = {r[0], r[1], r[2], r[3]};
            quantity = d->adet->value();
            stokno = d->stokno;
            editable = !d->birimfiyat->isReadOnly();
            // A 40 by 30 picture means the bytes served by ResimVer5 were decoded into the dialog
            // before it was shown.
            pictureLoaded = d->Image1->picture().size() == QSize(40, 30);
            // What the line costs: 150 less 10, 20 and 5 % is 102,60; 34,20 a piece, 40,36 with VAT.
            QCOMPARE(d->geneltutar->text(), QString("121,08"));
            QTest::keyClick(d->adet, Qt::Key_Return);
        });
        entry->SepetSatirDegistir(77);
        // Exactly two calls, in order: the picture for stock number 5, which is the only
        // parameter, and then the update.
        QCOMPARE(server->methods(), (QStringList{"ResimVer5", "SepetGuncelle2"}));
        QCOMPARE(server->calls()[0].params, QJsonArray{5});
        QCOMPARE(priceLabel, QString("Fiyat:"));
        QCOMPARE(discountLabel, QString("İndirim:"));
        // The four rates come from the line's INDIRIMORANI columns; an ordinary customer sees them
        // but cannot change them.
        QCOMPARE(rates, (QList<double>{10, 20, 0, 5})); // shown, not editable
        QCOMPARE(quantity, 3);
        QCOMPARE(stokno, 5);
        QVERIFY(!editable);
        QVERIFY(pictureLoaded);
        const QJsonArray p = callsOf("SepetGuncelle2")[0].params;
        QCOMPARE(p[3].toString(), QString("BRK-5"));
        QCOMPARE(p[4].toString(), QString("DISK"));
        //                     carino stokno miktar kdv fiyat ind1 verenid sirano ind2 ind3 ind4
        QList<double> got = numbers(p);
        got[3] = got[4] = 0;
        // SIRANO 77 is sent after verenid, where the insert call sends K.
        QCOMPARE(got, (QList<double>{1001, 1001, 0, 0, 0, 3, 18, 50, 10, 55, 77, 20, 0, 5}));
        QCOMPARE(basketRefreshes, 1);
        QCOMPARE(basketLoads, 0);
    }

    void representativeCannotEditABasketLine()
    {
        // Customer type 2 is a representative, yet on a basket line price and rates stay read-only
        // while the panel still shows them.
        setCustomerType(2);
        fill(sepet, kBasketFields, {{1, 77, 5, "B", "D", "M", "X", "F", 3.0, 50.0, 0.0, 0.0, 0.0, 0.0, 20.0}});
        bool editable = true, panel = false;
        answerWith([&](Tstokayarinti *d) {
            editable = !d->birimfiyat->isReadOnly() || !d->edindirim1->isReadOnly() || !d->edindirim4->isReadOnly();
            panel = d->GridPanel2->isVisible();
        });
        entry->SepetSatirDegistir(77);
        QVERIFY(!editable);
        QVERIFY(panel); // the line's rates, to read
        QCOMPARE(callsOf("SepetGuncelle2").size(), 0);
        QCOMPARE(basketRefreshes, 0);
    }

    void unknownLineOpensNothing()
    {
        fill(sepet, kBasketFields, {{1, 77, 5, "B", "D", "M", "X", "F", 3.0, 50.0, 0.0, 0.0, 0.0, 0.0, 20.0}});
        bool opened = false;
        answerWith([&](Tstokayarinti *) { opened = true; });
        // No line has SIRANO 78, so neither the dialog nor any server call happens.
        entry->SepetSatirDegistir(78);
        QVERIFY(!opened);
        QVERIFY(server->calls().isEmpty());
    }

    // ---- price cell ------------------------------------------------------------

    void priceCellText()
    {
        // A campaign price of 0 leaves its line out, and each line ends with a newline, the last
        // one included.
        QCOMPARE(FiyatBilgisiMetni(1234.5, 0, 1000, 1200),
                 QString("Liste Fiyatı: 1.234,50\nNetFiyat: 1.000,00\nKDV li Fiyat: 1.200,00\n"));
        // 90,125 rounds up to 90,13 in the campaign line.
        QCOMPARE(FiyatBilgisiMetni(100, 90.125, 80, 96),
                 QString("Liste Fiyatı: 100,00\nKampanyalı Fiyat: 90,13\nNetFiyat: 80,00\nKDV li Fiyat: 96,00\n"));
        // A negative campaign price leaves its line out as well.
        QVERIFY(!FiyatBilgisiMetni(100, -1, 80, 96).contains("Kampanyalı"));
    }

    void priceCellPainting_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("row");
        QTest::addColumn<QColor>("fill");
        // A selected cell fills with Highlight, an odd row with AlternateBase and an even row with
        // Base, each set to its own colour below.
        QTest::newRow("selected") << true << 2 << QColor(Qt::darkBlue);
        QTest::newRow("odd row") << false << 3 << QColor(Qt::yellow);
        QTest::newRow("even row") << false << 4 << QColor(Qt::white);
    }
    void priceCellPainting()
    {
        QFETCH(bool, selected);
        QFETCH(int, row);
        QFETCH(QColor, fill);
        QImage img(240, 90, QImage::Format_RGB32);
        // Magenta is used in none of the palette colours, so any pixel the painter skips would not
        // match the expected fill.
        img.fill(Qt::magenta);
        QStyleOptionViewItem o;
        o.rect = img.rect();
        o.state = QStyle::State_Enabled | QStyle::State_Active | (selected ? QStyle::State_Selected : QStyle::State_None);
        o.palette.setColor(QPalette::Highlight, Qt::darkBlue);
        o.palette.setColor(QPalette::HighlightedText, Qt::white);
        o.palette.setColor(QPalette::AlternateBase, Qt::yellow);
        o.palette.setColor(QPalette::Base, Qt::white);
        o.palette.setColor(QPalette::Text, Qt::black);
        {
            QPainter p(&img);
            FiyatBilgisiCiz(&p, o, row, FiyatBilgisiMetni(100, 0, 80, 96));
        }
        // Pixel (1,1) sits inside the left margin, where only the background is painted.
        QCOMPARE(img.pixelColor(1, 1), fill);
        // Right-aligned inside a 10-pixel margin: ink near the right edge, none in the margin.
        int inkRight = -1, inkLeft = img.width();
        // Every pixel that differs from the fill counts as ink, giving the leftmost and rightmost
        // columns the text reaches.
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) != fill) {
                    inkRight = std::max(inkRight, x);
                    inkLeft = std::min(inkLeft, x);
                }
        // The text ends inside the 10-pixel right margin but within 25 pixels of the edge, and
        // starts past the left margin.
        QVERIFY(inkRight < img.width() - 10);
        QVERIFY(inkRight > img.width() - 25);
        QVERIFY(inkLeft > 10);
    }
};

QTEST_MAIN(TestItemEntry)
#include "tst_itementry.moc"
