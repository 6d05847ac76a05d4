// The previous-orders tab, the order detail window and the order movements,
// against a scripted server.
#include "ayrintisiparis.h"
#include "busyindicator.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "objectform.h"
#include "orderpanels.h"
#include "oncekisiparisler.h"
#include "shelltab.h"
#include "testshell.h"
#include "tumsiparisler.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

namespace {

// Drives the previous-orders tab against a FakeWireServer whose handler answers OncekiSiparisler
// with a three-row order list, SiparisAyrintisi2 and TumSiparislerVer with the lines in m_lines,
// and SiparisAytintisiDip with a footer carrying m_sellerNote. Any other method throws. Each test
// starts from init, which rebuilds the seams, server and shell, points the server at the shell's
// connection and sets the account to CARINO 1001. Modal windows are answered through
// FakeSeams::onDialog, where a test reads the open window before returning. The recorded calls and
// their parameters are compared afterwards.
QJsonObject orderList(int rows)
{
    QList<QVariantList> values;
    for (int i = 0; i < rows; ++i)
        values << QVariantList{1001, 500 + i, 46000.5 + i, "TL", 1.0, 1, "Anlaşmalı Kargo", "Kargo ile gönderilsin", "DEMO",
                               "120.01.001", "Yıldız Oto", 18.0, 100.0, 110.0, "Alındı", "Aras Kargo",
                               "Öğleden önce teslim lütfen.\nFaturayı e-posta ile gönderin.", ""};
    return FakeWireServer::table({{"CARINO", FieldType::Integer}, {"IDNO", FieldType::Integer}, {"TARIH", FieldType::DateTime},
                                  {"KUR", FieldType::String}, {"KURTL", FieldType::Float}, {"VERENIDNO", FieldType::Integer},
                                  {"KARGO", FieldType::String}, {"TESLIM", FieldType::String}, {"VEREN", FieldType::String},
                                  {"CARIKOD", FieldType::String}, {"CARIADI", FieldType::String}, {"VERGI", FieldType::Float},
                                  {"NETTUTAR", FieldType::Float}, {"TUTAR", FieldType::Float}, {"DURUM", FieldType::String},
                                  {"KARGOADI", FieldType::String}, {"VERENINNOTU", FieldType::String},
                                  {"ALANNOTU", FieldType::String}},
                                 values);
}

// One order line's amount, discount and VAT, sent as TUTAR, INDIRIMTUTAR and VERGITUTARI.
struct Line {
    double tutar, indirim, vergi;
};

// Builds the SiparisAyrintisi2 and TumSiparislerVer table. SIRANO counts up from 1, and every row
// is stock 77 with quantity 2, KALAN 1, ELDEKI 0 and DURUM 1, so only the three amounts vary.
QJsonObject orderLines(const QList<Line> &lines)
{
    QList<QVariantList> values;
    int n = 0;
    for (const Line &l : lines)
        values << QVariantList{++n, 77, "FBO-100001", "FREN BALATASI ON CLIO IV", 2.0, l.tutar, l.indirim, l.vergi, 1.0, 0.0, 1};
    return FakeWireServer::table({{"SIRANO", FieldType::Integer}, {"STOK_STOKNO", FieldType::Integer},
                                  {"BARKOD", FieldType::String}, {"STOKADI", FieldType::String}, {"MIKTAR", FieldType::Float},
                                  {"TUTAR", FieldType::Float}, {"INDIRIMTUTAR", FieldType::Float},
                                  {"VERGITUTARI", FieldType::Float}, {"KALAN", FieldType::Float},
                                  {"ELDEKI", FieldType::Float}, {"DURUM", FieldType::Integer}},
                                 values);
}

// Serializes a TSiparisDipAyrinti through ObjectWriter as the SiparisAytintisiDip answer. Only the
// seller note varies, so the tests can check how the detail window joins it to BizimMesaj.
QJsonValue footer(const QString &sellerNote)
{
    TSiparisDipAyrinti dip;
    dip.setSizinMesaj(QStringLiteral("Acil, araç serviste bekliyor."));
    dip.setDurumu(QStringLiteral("Sevk Edildi"));
    dip.setVeren(QStringLiteral("DEMO"));
    dip.setKargo(QStringLiteral("Aras Kargo"));
    dip.setBizimMesaj(QStringLiteral("Depoya iletildi."));
    dip.setTeslimCinsi(QStringLiteral("Kargo ile gönderilsin"));
    dip.setKargoCinsi(QStringLiteral("Anlaşmalı Kargo"));
    dip.setSaticiNotu(sellerNote);
    ObjectWriter w;
    return w.write(&dip);
}

} // namespace

using Lines = QList<Line>;
// Registers Lines with the meta-type system so QTest::addColumn<Lines> and QFETCH can carry it in
// data rows.
Q_DECLARE_METATYPE(Lines)

class TstOrders : public QObject
{
    Q_OBJECT
private slots:
    // A Turkish default locale makes amounts read as "150,00" or "12.000,00", the forms the tests
    // compare.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init();
    void cleanup();
    void everyShowingLoadsTheList();
    void failedLoadSaysTheConnectionIsLost();
    void detailTotalsAndFooter_data();
    void detailTotalsAndFooter();
    void detailWidthsFollowTheWeights();
    void failedDetailCallShowsNoWindow();
    void noFocusedOrderOpensNothing();
    void movementsSendTheStockNumber_data();
    void movementsSendTheStockNumber();
    void movementColumnsByCustomerType_data();
    void movementColumnsByCustomerType();

private:
    // Shows the tab through the shell; each showing is what starts a list load.
    void showOrders() { m_shell->show(m_orders->sonceki); }

    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    // Parented to the shell, so the shell's reset deletes it.
    PreviousOrdersTab *m_orders = nullptr;
    // Read by the server handler at call time, so a test can change these after init and before
    // the tab loads.
    Lines m_lines;
    QString m_sellerNote;
    bool m_failLoad = false;
};

void TstOrders::init()
{
    m_seams = std::make_unique<FakeSeams>();
    // Default lines with amounts 100 and 50 and discounts 10 and 0. Their VERGITUTARI values of
    // 999 and 1 are far from the 18% the totals use.
    m_lines = {{100, 10, 999}, {50, 0, 1}};
    m_sellerNote.clear();
    m_failLoad = false;
    m_server = std::make_unique<FakeWireServer>();
    m_server->setHandler([this](const QString &method, const QJsonArray &) -> QJsonArray {
        if (method == QLatin1String("OncekiSiparisler")) {
            if (m_failLoad)
                throw std::runtime_error("Veritabanı hatası");
            return {orderList(3)};
        }
        if (method == QLatin1String("SiparisAyrintisi2") || method == QLatin1String("TumSiparislerVer"))
            return {orderLines(m_lines)};
        if (method == QLatin1String("SiparisAytintisiDip"))
            return {footer(m_sellerNote)};
        // Any unscripted call fails, so each test also proves that no other method was used.
        throw std::runtime_error("unexpected " + method.toStdString());
    });
    m_shell = std::make_unique<TestShell>();
    // Routes the shell's connection bagc to this fake server.
    m_server->pointAt(m_shell->bagc);
    // Account 1001 is the first parameter the calls are checked to carry. MusteriTipi 0 is the
    // plain customer row of movementColumnsByCustomerType.
    m_shell->sbilgi.update([](TSonucBilgisi &s) {
        s.setCARINO(1001);
        s.setMusteriTipi(0);
    });
    // An earlier tab keeps the orders tab from being current at start, so showOrders is what first
    // shows it, and index 0 is a tab to switch away to.
    m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi"));
    m_orders = new PreviousOrdersTab(*m_shell, m_shell->context, m_shell.get());
    m_shell->resize(1400, 800);
    // Calls QWidget::show explicitly, because TestShell's own show takes a tab; the window must be
    // on screen for the visibility checks.
    m_shell->QWidget::show();
}

void TstOrders::cleanup()
{
    // Fails the test if background work is still running, then destroys the shell, the server and
    // the seams in that order.
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

void TstOrders::everyShowingLoadsTheList()
{
    // Showing, moving to tab 0 and showing again must cause two OncekiSiparisler calls: each
    // showing reloads.
    showOrders();
    m_shell->tabs->setCurrentIndex(0);
    showOrders();
    const auto calls = m_server->callsOf(QStringLiteral("OncekiSiparisler"));
    QCOMPARE(calls.size(), 2);
    // The list is asked for with the account's CARINO only.
    QCOMPARE(calls[1].params, QJsonArray{1001});
    QCOMPARE(m_orders->cxGrid3->rowCount(), 3);
    QVERIFY(m_orders->cxGrid3->isEnabled());
    // The busy indicator gifoncekiler is hidden again once the load is done.
    QVERIFY(!m_orders->gifoncekiler->isVisible());
    QCOMPARE(m_orders->cxGrid3->columnWidth(QStringLiteral("VERENINNOTU")), 200);
    QCOMPARE(m_orders->cxGrid3->columnWidth(QStringLiteral("ALANNOTU")), 200);
    // CARINO is hidden, KUR is not even offered in the column chooser, and CARIADI is offered.
    QVERIFY(!m_orders->cxGrid3->isColumnVisible(QStringLiteral("CARINO")));
    QVERIFY(!m_orders->cxGrid3->isColumnOffered(QStringLiteral("KUR")));
    QVERIFY(m_orders->cxGrid3->isColumnOffered(QStringLiteral("CARIADI")));
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstOrders::failedLoadSaysTheConnectionIsLost()
{
    m_failLoad = true;
    showOrders();
    // A server error yields the generic connection message as one mtError dialog and nothing on
    // the error channel.
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs[0].text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QCOMPARE(m_seams->dialogs[0].kind, int(mtError));
    QVERIFY(m_seams->errors.isEmpty());
    // The grid stays enabled and attached to its data after the failure.
    QVERIFY(m_orders->cxGrid3->isEnabled());
    QVERIFY(m_orders->cxGrid3->isAttached());
}

void TstOrders::detailTotalsAndFooter_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("sellerNote");
    QTest::addColumn<QStringList>("totals"); // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
    QTest::addColumn<QString>("bizim");
    // Totals are 100 + 50 = 150, a discount of 10, a subtotal of 140, VAT of 140 × 18% = 25,20
    // from the list's VERGI of 18, and 140 + 25,20 = 165,20. The lines' 999 and 1 play no part.
    // The seller note follows BizimMesaj after a dashed rule and a "Satıcı Notu:" heading.
    QTest::newRow("two lines, the lines' VAT ignored")
        << Lines{{100, 10, 999}, {50, 0, 1}} << "Vade 60 gün"
        << QStringList{"150,00", "10,00", "140,00", "25,20", "165,20"}
        << "Depoya iletildi.\n----------------------\nSatıcı Notu:\nVade 60 gün";
    // A seller note of blanks adds no section, and no lines give zero totals.
    QTest::newRow("empty order, seller note of blanks") << Lines{} << "    "
                                                        << QStringList{"0,00", "0,00", "0,00", "0,00", "00,00"}
                                                        << "Depoya iletildi.";
}

void TstOrders::detailTotalsAndFooter()
{
    QFETCH(Lines, lines);
    QFETCH(QString, sellerNote);
    QFETCH(QStringList, totals);
    QFETCH(QString, bizim);
    m_lines = lines;
    m_sellerNote = sellerNote;
    showOrders();
    // Record 1 is the second order, IDNO 500 + 1 = 501, which both detail calls must carry.
    QVERIFY(m_orders->cxGrid3->focusRecord(1));
    QStringList shown;
    QString memo, status, sizin;
    int rows = -1;
    // The window is modal, so its labels and grid are read inside the hook before it closes. Any
    // other dialog is rejected.
    m_seams->onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tayrinti_siparis *>(d);
        if (!w)
            return int(QDialog::Rejected);
        shown = {w->tutar->aratoplaml->text(), w->tutar->indiriml->text(), w->tutar->nettutarl->text(),
                 w->tutar->vergil->text(), w->tutar->geneltoplaml->text()};
        memo = w->bilgiler->_bizim->toPlainText();
        status = w->bilgiler->_sipdurun->text();
        sizin = w->bilgiler->_sizin->toPlainText();
        rows = w->cxGrid2->rowCount();
        return int(QDialog::Accepted);
    };
    m_orders->S1Click();
    QVERIFY(m_seams->errors.isEmpty());
    QCOMPARE(shown, totals);
    QCOMPARE(memo, bizim);
    QCOMPARE(status, QStringLiteral("Sevk Edildi"));
    QCOMPARE(sizin, QStringLiteral("Acil, araç serviste bekliyor."));
    QCOMPARE(rows, lines.size());
    // SiparisAyrintisi2 gets the account and the order; SiparisAytintisiDip gets 0 and the order.
    QCOMPARE(m_server->callsOf(QStringLiteral("SiparisAyrintisi2")).value(0).params, (QJsonArray{1001, 501}));
    QCOMPARE(m_server->callsOf(QStringLiteral("SiparisAytintisiDip")).value(0).params, (QJsonArray{0, 501}));
}

void TstOrders::detailWidthsFollowTheWeights()
{
    // Built directly, without a server, because only column sizing is under test.
    Tayrinti_siparis w(m_shell.get());
    w.cxGrid2->resize(1330, 300);
    // Called by hand after the resize so the widths are computed for 1330 pixels.
    w.cxGrid2Resize();
    // Visible weights: 1+2+2+2+3+1+1+1+2+1+1+1+1+1+1+1 = 22; (1330 - 30) / 22 = 59.
    QCOMPARE(w.cxGrid2->columnWidth(QStringLiteral("STOKADI")), 3 * 59);
    QCOMPARE(w.cxGrid2->columnWidth(QStringLiteral("BARKOD")), 2 * 59);
    QCOMPARE(w.cxGrid2->columnWidth(QStringLiteral("KALAN")), 59);
}

void TstOrders::failedDetailCallShowsNoWindow()
{
    showOrders();
    // Every call now fails. The first call, SiparisAyrintisi2, stops the detail before any window
    // is built, and its message reaches the error channel unchanged.
    m_server->setHandler([](const QString &method, const QJsonArray &) -> QJsonArray {
        throw std::runtime_error("Sipariş bulunamadı: " + method.toStdString());
    });
    int windows = 0;
    m_seams->onDialog = [&](QDialog *) {
        ++windows;
        return int(QDialog::Rejected);
    };
    m_orders->S1Click();
    QCOMPARE(windows, 0);
    QCOMPARE(m_seams->errors.size(), 1);
    QCOMPARE(m_seams->errors[0], QStringLiteral("Sipariş bulunamadı: SiparisAyrintisi2"));
}

void TstOrders::noFocusedOrderOpensNothing()
{
    // The list was never shown, so no record is focused and S1Click must make no server call.
    m_orders->S1Click();
    QVERIFY(m_server->calls().isEmpty());
}

void TstOrders::movementsSendTheStockNumber_data()
{
    QTest::addColumn<int>("stokno");
    // 0 selects T1Click, which asks for all of the account's movements rather than one stock's.
    QTest::newRow("Tüm Siparişler") << 0;
    QTest::newRow("one item") << 77;
}

void TstOrders::movementsSendTheStockNumber()
{
    QFETCH(int, stokno);
    int rows = -1;
    QRect placed;
    m_seams->onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Ttumsiparisler *>(d)) {
            rows = w->cxGrid1->rowCount();
            placed = w->geometry();
        }
        return int(QDialog::Accepted);
    };
    // Both paths end in TumSiparislerVer with the account and stock number. The two default lines
    // fill the grid, and the window is placed at 50,50.
    if (stokno == 0)
        m_orders->T1Click();
    else
        m_orders->TumSiparislerAc(stokno);
    QCOMPARE(m_server->callsOf(QStringLiteral("TumSiparislerVer")).value(0).params, (QJsonArray{1001, stokno}));
    QCOMPARE(rows, 2);
    QCOMPARE(placed.topLeft(), QPoint(50, 50));
}

void TstOrders::movementColumnsByCustomerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("eldeki");
    QTest::addColumn<bool>("durum");
    // ELDEKI is shown only to the representative types 1 and 2, and DURUM is hidden only for type
    // 3.
    QTest::newRow("customer") << 0 << false << true;
    QTest::newRow("representative") << 1 << true << true;
    QTest::newRow("senior representative") << 2 << true << true;
    QTest::newRow("customer without status") << 3 << false << false;
    QTest::newRow("customer without campaigns") << 4 << false << true;
}

void TstOrders::movementColumnsByCustomerType()
{
    QFETCH(int, type);
    QFETCH(bool, eldeki);
    QFETCH(bool, durum);
    // The type is set before the window is constructed, because the checks follow straight after
    // construction.
    m_shell->sbilgi.update([type](TSonucBilgisi &s) { s.setMusteriTipi(type); });
    Ttumsiparisler w(m_shell->context, 0, m_shell.get());
    // Visible and offered must agree: a hidden column is also left out of the chooser.
    QCOMPARE(w.cxGrid1->isColumnVisible(QStringLiteral("ELDEKI")), eldeki);
    QCOMPARE(w.cxGrid1->isColumnOffered(QStringLiteral("ELDEKI")), eldeki);
    QCOMPARE(w.cxGrid1->isColumnVisible(QStringLiteral("DURUM")), durum);
    QCOMPARE(w.cxGrid1->isColumnOffered(QStringLiteral("DURUM")), durum);
}

QTEST_MAIN(TstOrders)
#include "tst_orders.moc"
