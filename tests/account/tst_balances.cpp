// Order balances: the arithmetic and rules, what each edit sends and says,
// the three ways of opening; the reports window and the date dialog.
#include "async.h"
#include "ayrintifatura.h"
#include "ayrintisiparis.h"
#include "ayrintitahsilat.h"
#include "bakiyedegistir.h"
#include "bakiyehesap.h"
#include "bakiyesiparisler.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "fiyatdegistir.h"
#include "objectform.h"
#include "raporform.h"
#include "shelltab.h"
#include "siparishesap.h"
#include "tarihsec.h"
#include "testshell.h"
#include "tumsiparisler.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Field layout of the BakiyelerVer2 answer; each row of kLines lists its values in this order.
// VERILISTARIHI is a day number, where 46023.5 is noon on 2026-01-01.
const QList<FieldDef> kLine = {
    {"VERILISTARIHI", FieldType::DateTime}, {"SIRANO", FieldType::Integer}, {"STOKHAR_NO", FieldType::Integer},
    {"STOK_STOKNO", FieldType::Integer},    {"IDNO", FieldType::Integer},   {"BARKOD", FieldType::String},
    {"ACIKLAMA", FieldType::String},        {"FINISHKOD", FieldType::String}, {"MARKA", FieldType::String},
    {"MODEL", FieldType::String},           {"MIKTAR", FieldType::Float},   {"TESLIMEDILEN", FieldType::Float},
    {"KALAN", FieldType::Float},            {"ELDEKI", FieldType::Float},   {"BIRIMFIYAT", FieldType::Float},
    {"INDIRIMORANI1", FieldType::Float},    {"TUTAR", FieldType::Float},    {"INDIRIMTUTAR", FieldType::Float},
    {"DURUM", FieldType::Integer},
};

// Two lines of order 900 and one of order 901.
const QList<QVariantList> kLines = {
    {46023.5, 11, 711, 301, 900, "BRK-301", "FREN BALATASI ÖN", "F301", "BOSCH", "CLIO IV", 12.0, 5.0, 7.0, 40.0, 200.0, 10.0, 100.0, 10.0, 1},
    {46023.5, 12, 712, 302, 900, "BRK-302", "YAĞ FİLTRESİ", "F302", "MANN", "EGEA", 3.0, 0.0, 3.0, 0.0, 50.0, 0.0, 50.0, 0.0, 3},
    {46030.5, 13, 713, 303, 901, "BRK-303", "ŞANZIMAN TAKOZU", "F303", "FEBI", "GOLF VII", 2.0, 1.0, 1.0, 2.0, 80.0, 0.0, 160.0, 0.0, 0},
};

// Layout of the orders report. SATICIADI is the column the reports grid groups by.
const QList<FieldDef> kOrderReport = {
    {"SATICIADI", FieldType::String}, {"IDNO", FieldType::Float}, {"CARINO", FieldType::Integer},
    {"TARIH", FieldType::DateTime},   {"TUTAR", FieldType::Float}, {"CARIADI", FieldType::String},
};

// The parameters after the session record.
QJsonArray tail(const QJsonArray &params)
{
    QJsonArray out = params;
    out.removeFirst();
    return out;
}

} // namespace

// Each test gets a fresh fake server, fake dialogs and shell from init. The server answers every
// call through answer() and records it, so tests check what was sent by method name.
class TestBalances : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeSeams> seams;
    // Pointed at shell->bagc in init, so windows built on that connection reach it.
    std::unique_ptr<FakeWireServer> server;
    std::unique_ptr<TestShell> shell;
    // Returned by each of the three edit calls; tests set it to 0 to see the refusal messages.
    int editResult = 1;
    // When set, BakiyelerVer2 throws and the test checks how the failed load is reported.
    bool failLoad = false;

    // Any method not handled here throws, so an unexpected call made by a window fails the test.
    QJsonArray answer(const QString &method, const QJsonArray &params)
    {
        if (method == "BakiyelerVer2") {
            if (failLoad)
                throw std::runtime_error("Bakiyeler okunamadı");
            return {FakeWireServer::table(kLine, kLines)};
        }
        if (method == "SiparisAytintisiDip") {
            TSiparisDipAyrinti dip;
            // The status carries params[1], the order number, so a test can tell which order's
            // footer is on screen.
            dip.setDurumu(QStringLiteral("Hazırlanıyor %1").arg(params[1].toInt()));
            dip.setKargo(QStringLiteral("Yurtiçi Kargo"));
            dip.setSizinMesaj(QStringLiteral("Acele"));
            // A seller note is present so loadShowsTotalsAndFooterOfFocusedLine can check that the
            // window leaves it out.
            dip.setSaticiNotu(QStringLiteral("gösterilmez"));
            ObjectWriter w;
            return {w.write(&dip)};
        }
        if (method == "BakiyeDuzenle" || method == "BakiyeDegistir" || method == "BakiyeFiyatDegistir")
            return {editResult};
        if (method == "RaporAlinanSiparisler")
            return {FakeWireServer::table(kOrderReport, {{"Murat Kaya", 1.0, 1001, 46023.0, 100.0, "Yıldız Oto"},
                                                         {"Elif Demir", 2.0, 1003, 46023.0, 40.0, "Kuzey Oto"},
                                                         {"Murat Kaya", 3.0, 1002, 46024.0, 250.5, "Akdeniz"}})};
        if (method == "RaporEnCokSatilanStoklar")
            return {FakeWireServer::table({{"BARKOD", FieldType::String}, {"MIKTAR", FieldType::Float}},
                                          {{"B-1", 9.0}, {"B-2", 4.0}})};
        throw std::runtime_error("unexpected " + method.toStdString());
    }

    // The session-style record for customer 1001. The type argument selects the column rules.
    TSonucBilgisi record(int type)
    {
        TSonucBilgisi s;
        s.setCARINO(1001);
        s.setSirano(55);
        s.setADI("AHMET");
        s.setMusteriTipi(type);
        return s;
    }

    // A window of way `way` for a customer type, loaded.
    std::unique_ptr<Tbakiyesiparisler> window(int type, BalancesWay way = BalancesWay::OrdersPopup)
    {
        // Rules are applied before BakiyeAlalim loads, matching the order the tests expect.
        auto w = std::make_unique<Tbakiyesiparisler>(shell->bagc, record(type));
        w->applyRules(way);
        w->BakiyeAlalim();
        return w;
    }

    QList<FakeWireServer::Call> callsOf(const QString &m) const { return server->callsOf(m); }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    // Everything is rebuilt per test. The server must be pointed at the shell's connection before
    // any window is made, and cleanup releases the objects in reverse order of creation.
    void init()
    {
        seams = std::make_unique<FakeSeams>();
        server = std::make_unique<FakeWireServer>();
        server->setHandler([this](const QString &m, const QJsonArray &p) { return answer(m, p); });
        shell = std::make_unique<TestShell>();
        server->pointAt(shell->bagc);
        // The session customer is a type 0 dealer unless a test passes another record.
        shell->sbilgi.Kopyala(record(0));
        editResult = 1;
        failLoad = false;
    }
    void cleanup()
    {
        shell.reset();
        server.reset();
        seams.reset();
    }

    void pricePreview_data()
    {
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("iskonto");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("kdvDahil");
        // The discount is a percentage and VAT is 18 %. For example, 200 less 10 % gives 180, and
        // 180 × 1.18 = 212.40. "TL" and thousands dots are read; an unreadable discount counts as
        // 0; an unreadable price shows "00,00"; and 5 less 50 % gives 2.50, then 2.95.
        QTest::newRow("200 and 10") << "200,00 TL" << "10,00 TL" << "180,00" << "212,40";
        QTest::newRow("no discount") << "200" << "0" << "200,00" << "236,00";
        QTest::newRow("discount unreadable") << "200" << "on" << "200,00" << "236,00";
        QTest::newRow("price unreadable") << "iki yüz" << "10" << "00,00" << "00,00";
        QTest::newRow("thousands") << "1.234,50 TL" << "" << "1.234,50" << "1.456,71";
        QTest::newRow("small price") << "5" << "50" << "02,50" << "02,95";
    }
    void pricePreview()
    {
        QFETCH(QString, fiyat);
        QFETCH(QString, iskonto);
        QFETCH(QString, net);
        QFETCH(QString, kdvDahil);
        const PricePreview p = ::pricePreview(fiyat, iskonto);
        QCOMPARE(previewText(p.net), net);
        QCOMPARE(previewText(p.kdvDahil), kdvDahil);

        // The dialog recomputes on every key release in either field.
        Tfiyatdegistir dlg;
        // Before any key is released, both labels still hold their initial "Net Fiyat:" text.
        QCOMPARE(dlg.LBLNET->text(), "Net Fiyat:");
        QCOMPARE(dlg.LABELKDV->text(), "Net Fiyat:");
        dlg._fiyat->setText(fiyat);
        dlg._iskonto->setText(iskonto);
        // setText alone does not recompute the preview; the key release on the discount field
        // does.
        QTest::keyRelease(dlg._iskonto, Qt::Key_0);
        QCOMPARE(dlg.LBLNET->text(), net);
        QCOMPARE(dlg.LABELKDV->text(), kdvDahil);
    }

    void totals()
    {
        TClientDataSet lines;
        lines.loadFromPacket(TableData({{"TUTAR", FieldType::Float}, {"INDIRIMTUTAR", FieldType::Float},
                                        {"VERGITUTARI", FieldType::Float}}));
        // An empty but loaded packet must format to "00,00".
        QCOMPARE(formatGenelToplam(SepetHesapla(lines).genel), "00,00");
        for (auto [tutar, indirim] : {std::pair{100.0, 10.0}, {50.0, 0.0}}) {
            const int r = lines.data().appendRow();
            lines.data().setFloat(r, 0, tutar);
            lines.data().setFloat(r, 1, indirim);
            lines.data().setFloat(r, 2, 999); // the lines' own VAT plays no part
        }
        // The lines are reloaded from a copy of their own data before the totals are taken. As in
        // the other test file, the 999 VAT is ignored: 165.2 = 140 × 1.18.
        lines.loadFromPacket(TableData(lines.data()));
        const SiparisToplam t = SepetHesapla(lines);
        QCOMPARE(t.toplam, 150.0);
        QCOMPARE(t.indirim, 10.0);
        QCOMPARE(t.net, 140.0);
        QCOMPARE(t.vergi, 25.2);
        QCOMPARE(t.genel, 165.2);
    }

    void columnRules_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("shown"); // I ILKFIYAT and F1, E ELDEKI, S the two order columns, D DURUM
        const int tab = int(BalancesWay::Tab), popup = int(BalancesWay::OrdersPopup), rep = int(BalancesWay::Representative);
        // In the tab and popup ways, type 3 shows none of the columns. The popup never offers the
        // two order columns. The representative way shows stock on hand and the order columns for
        // every type. Only type 2 gets the first price and the price-change item.
        QTest::newRow("tab, dealer") << tab << 0 << "D";
        QTest::newRow("tab, type 1") << tab << 1 << "ESD";
        QTest::newRow("tab, type 2") << tab << 2 << "IESD";
        QTest::newRow("tab, type 3") << tab << 3 << "";
        QTest::newRow("tab, type 4") << tab << 4 << "D";
        QTest::newRow("popup, dealer") << popup << 0 << "D";
        QTest::newRow("popup, type 1") << popup << 1 << "ED";
        QTest::newRow("popup, type 2") << popup << 2 << "IED";
        QTest::newRow("popup, type 3") << popup << 3 << "";
        QTest::newRow("representative, type 1") << rep << 1 << "ESD";
        QTest::newRow("representative, type 2") << rep << 2 << "IESD";
        QTest::newRow("representative, type 3") << rep << 3 << "ESD";
    }
    void columnRules()
    {
        QFETCH(int, way);
        QFETCH(int, type);
        QFETCH(QString, shown);
        const BalanceColumnRules r = balanceColumnRules(BalancesWay(way), customerTypeOf(type));
        QString got;
        // 'I' needs both the first-price column and the price-change item, since the window shows
        // or hides them together with F1.
        if (r.ilkFiyat && r.fiyatDegistir)
            got += 'I';
        if (r.eldeki)
            got += 'E';
        if (r.siparisler)
            got += 'S';
        if (!r.durumHidden)
            got += 'D';
        QCOMPARE(got, shown);

        // The window applies them to its grid and menu.
        Tbakiyesiparisler w(shell->bagc, record(type));
        w.applyRules(BalancesWay(way));
        QCOMPARE(w.cxGrid2->isColumnVisible("ILKFIYAT"), shown.contains('I'));
        QCOMPARE(w.F1->isVisible(), shown.contains('I'));
        QCOMPARE(w.cxGrid2->isColumnVisible("ELDEKI"), shown.contains('E'));
        // For ALINANSIPARIS, the test checks whether the grid offers the column; for
        // VERILENSIPARIS, it checks whether the column is visible.
        QCOMPARE(w.cxGrid2->isColumnOffered("ALINANSIPARIS"), shown.contains('S'));
        QCOMPARE(w.cxGrid2->isColumnVisible("VERILENSIPARIS"), shown.contains('S'));
        QCOMPARE(w.cxGrid2->isColumnVisible("DURUM"), shown.contains('D'));
        QCOMPARE(w.cxGrid2->isColumnOffered("DURUM"), shown.contains('D'));
    }

    void loadShowsTotalsAndFooterOfFocusedLine()
    {
        auto w = window(0);
        QCOMPARE(callsOf("BakiyelerVer2").size(), 1);
        QCOMPARE(callsOf("BakiyelerVer2")[0].params, QJsonArray{1001});
        // The VERILISTARIHI footer counts rows (3). KALAN sums 7 + 3 + 1 = 11. The totals are 100
        // + 50 + 160 = 310, less the 10 discount gives 300, and with 18 % VAT the grand total is
        // 354.
        QCOMPARE(w->cxGrid2->footerText("VERILISTARIHI"), "3");
        QCOMPARE(w->cxGrid2->footerText("KALAN"), "11,00");
        QCOMPARE(w->aratoplaml->text(), "310,00");
        QCOMPARE(w->indiriml->text(), "10,00");
        QCOMPARE(w->geneltoplaml->text(), "354,00");
        // The first line is focused: its order's footer, without the seller note.
        QCOMPARE(callsOf("SiparisAytintisiDip").size(), 1);
        // The footer call sends 0 and then the focused line's IDNO.
        QCOMPARE(callsOf("SiparisAytintisiDip")[0].params, (QJsonArray{0, 900}));
        QCOMPARE(w->_sipdurun->text(), "Hazırlanıyor 900");
        QCOMPARE(w->_kargo->text(), "Yurtiçi Kargo");
        QCOMPARE(w->_sizin->toPlainText(), "Acele");
        QVERIFY(!w->_bizim->toPlainText().contains("gösterilmez"));
        // Another line of the same order needs no call; a line of another order does.
        QVERIFY(w->cxGrid2->focusRecord(1));
        QCOMPARE(callsOf("SiparisAytintisiDip").size(), 1);
        QVERIFY(w->cxGrid2->focusRecord(2));
        QCOMPARE(callsOf("SiparisAytintisiDip").size(), 2);
        QCOMPARE(w->_sipdurun->text(), "Hazırlanıyor 901");
    }

    void answeredNoSendsNothing_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("focused");
        // The delete question puts focus on No and the change question on Yes. In both cases an
        // answer of No opens no dialog and sends nothing.
        QTest::newRow("delete") << false << "Sipariş Bakiyesini Silmek İstiyor musunuz ?" << int(mbNo);
        QTest::newRow("change") << true << "Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?" << int(mbYes);
    }
    void answeredNoSendsNothing()
    {
        QFETCH(bool, change);
        QFETCH(QString, question);
        QFETCH(int, focused);
        auto w = window(0);
        server->clearCalls();
        seams->answers << mrNo;
        int dialogs = 0;
        seams->onDialog = [&](QDialog *) { ++dialogs; return int(QDialog::Accepted); };
        // B2Click is the change action and B1Click the delete action.
        change ? w->B2Click() : w->B1Click();
        QVERIFY(seams->dialogs.size() == 1);
        QCOMPARE(seams->dialogs[0].text, question);
        QCOMPARE(seams->dialogs[0].focused, focused);
        QCOMPARE(dialogs, 0);
        QCOMPARE(server->calls().size(), 0);
    }

    void deleteSendsTheRowsKeys()
    {
        auto w = window(0);
        QVERIFY(w->cxGrid2->focusRecord(2));
        server->clearCalls();
        seams->answers << mrYes;
        w->B1Click();
        const auto sent = callsOf("BakiyeDuzenle");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].params[0].toObject()["fields"].toObject()["FCARINO"].toInt(), 1001);
        // After the session record, delete sends the focused row's STOK_STOKNO, SIRANO,
        // STOKHAR_NO, MIKTAR, TESLIMEDILEN and BARKOD (row 2: 303, 13, 713, 2, 1).
        QCOMPARE(tail(sent[0].params), (QJsonArray{303, 13, 713, 2.0, 1.0, "BRK-303"}));
        // The call right after BakiyeDuzenle must be the reload.
        QCOMPARE(server->methods().mid(1, 1), QStringList{"BakiyelerVer2"}); // reloaded
        QCOMPARE(seams->dialogs.size(), 1); // the question only
    }

    void changeSendsNewBalanceTwice()
    {
        auto w = window(0);
        server->clearCalls();
        seams->answers << mrYes;
        QStringList shown;
        bool elimizdeVisible = true;
        seams->onDialog = [&](QDialog *d) {
            auto *dlg = qobject_cast<Tbakiyedegistir *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            shown << dlg->barkod->text() << dlg->adi->text() << dlg->alinansiparis->text()
                  << dlg->teslimedilen->text() << dlg->eskibakiye->text();
            elimizdeVisible = !dlg->elimizde->isHidden();
            dlg->adet->setValue(5);
            return int(QDialog::Accepted);
        };
        w->B2Click();
        // The dialog is filled from the focused row: the ordered quantity (12), delivered quantity
        // (5) and old balance KALAN (7).
        QCOMPARE(shown, (QStringList{"BRK-301", "FREN BALATASI ÖN", "12", "5", "7"}));
        QVERIFY(!elimizdeVisible); // a plain dealer does not see the stock on hand
        const auto sent = callsOf("BakiyeDegistir");
        QCOMPARE(sent.size(), 1);
        // In place of MIKTAR and TESLIMEDILEN, the new quantity 5 is sent twice, after
        // STOK_STOKNO, SIRANO and STOKHAR_NO.
        QCOMPARE(tail(sent[0].params), (QJsonArray{301, 11, 711, 5.0, 5.0, "BRK-301"}));
        // clearCalls ran after the first load, so this one BakiyelerVer2 call is the reload after
        // the change.
        QCOMPARE(callsOf("BakiyelerVer2").size(), 1);
        QVERIFY(seams->dialogs.size() == 2);
        QCOMPARE(seams->dialogs[1].text, "Bakiye Değiştirildi !");
        QCOMPARE(seams->dialogs[1].kind, int(mtInformation));
    }

    void refusedEditIsNotToldAsDone()
    {
        // A result of 0 from the edit calls must give warnings, never the success messages.
        editResult = 0;
        auto w = window(2);
        seams->answers << mrYes;
        seams->onDialog = [](QDialog *) { return int(QDialog::Accepted); };
        w->B2Click();
        QVERIFY(seams->dialogs.size() == 2);
        QCOMPARE(seams->dialogs[1].text, "Bakiye değiştirilemedi !");
        QCOMPARE(seams->dialogs[1].kind, int(mtWarning));
        // Type 2 can reach the price change. Its refusal is shown as a warning dialog, and nothing
        // goes to the plain message list that the success case uses.
        w->F1Click();
        QCOMPARE(seams->plain.size(), 0);
        QVERIFY(seams->dialogs.size() == 3);
        QCOMPARE(seams->dialogs[2].text, "Fiyat değiştirilemedi !");
    }

    void priceChangeSendsZeroStockAndQuantityTwice()
    {
        auto w = window(2);
        QVERIFY(w->F1->isVisible());
        server->clearCalls();
        QStringList initial;
        seams->onDialog = [&](QDialog *d) {
            auto *dlg = qobject_cast<Tfiyatdegistir *>(d);
            if (!dlg)
                return int(QDialog::Rejected);
            initial << dlg->_fiyat->text() << dlg->_iskonto->text();
            dlg->_fiyat->setText("250");
            dlg->_iskonto->setText("5");
            return int(QDialog::Accepted);
        };
        w->F1Click();
        // The dialog opens with the focused line's price and discount formatted as money with
        // "TL".
        QCOMPARE(initial, (QStringList{"200,00 TL", "10,00 TL"}));
        QCOMPARE(seams->dialogs.size(), 0); // no question first
        const auto sent = callsOf("BakiyeFiyatDegistir");
        QCOMPARE(sent.size(), 1);
        // The price change sends 0 where the other edits send STOK_STOKNO, then SIRANO,
        // STOKHAR_NO, MIKTAR twice, BARKOD, and the new price and discount parsed from the fields.
        QCOMPARE(tail(sent[0].params), (QJsonArray{0, 11, 711, 12.0, 12.0, "BRK-301", 250.0, 5.0}));
        QCOMPARE(seams->plain, QStringList{"Fiyat Değiştirildi !"});
        QCOMPARE(seams->plainTitles, QStringList{"Bilgi"});
    }

    void priceItemOnlyForType2()
    {
        // For each type but 2 the item is hidden, and calling F1Click directly still sends nothing
        // and shows nothing.
        for (int type : {0, 1, 3, 4}) {
            auto w = window(type);
            QVERIFY(!w->F1->isVisible());
            w->F1Click(); // unreachable: nothing happens
        }
        QCOMPARE(callsOf("BakiyeFiyatDegistir").size(), 0);
        QCOMPARE(seams->plain.size(), 0);
    }

    void failedLoadShowsNoWindow()
    {
        failLoad = true;
        int shown = 0;
        seams->onDialog = [&](QDialog *) { ++shown; return int(QDialog::Rejected); };
        // When the load fails, showBalancesModal only reports the error text and never opens the
        // window.
        showBalancesModal(shell->bagc, record(0), BalancesWay::OrdersPopup, shell.get());
        QCOMPARE(shown, 0);
        QCOMPARE(seams->errors, QStringList{"Bakiyeler okunamadı"});
    }

    void representativesWayForACustomer()
    {
        BakiyelerTab tab(*shell, shell->context);
        TSonucBilgisi rep = record(2);
        QString seen;
        seams->onDialog = [&](QDialog *d) {
            auto *w = qobject_cast<Tbakiyesiparisler *>(d);
            if (w)
                seen = QStringLiteral("%1 %2 %3 %4").arg(w->bilgi.CARINO()).arg(w->isMaximized() || w->windowState() & Qt::WindowMaximized)
                           .arg(w->cxGrid2->isColumnVisible("ALINANSIPARIS")).arg(w->F1->isVisible());
            return int(QDialog::Accepted);
        };
        // The window opens for the customer number passed in, maximized, with the representative's
        // columns and the price item, while the caller's record keeps 1001.
        tab.showForCustomer(shell->bagc, rep, 1004);
        QCOMPARE(seen, "1004 1 1 1");
        QCOMPARE(callsOf("BakiyelerVer2")[0].params, QJsonArray{1004});
        QCOMPARE(rep.CARINO(), 1001); // the caller's record is left alone

        tab.showForCustomer(1007); // on a connection of its own
        // Only the customer number and maximized state are compared here.
        QCOMPARE(seen.left(7), "1007 1 ");
        QCOMPARE(callsOf("BakiyelerVer2").size(), 2);
        QCOMPARE(callsOf("BakiyelerVer2")[1].params, QJsonArray{1007});
    }

    void tabMadeOnShowFreedOnHide()
    {
        ShellTab *other = shell->addTab("ssepet", "Sepet"); // current first, as in the main window
        BakiyelerTab tab(*shell, shell->context);
        // Showing the tab creates a loaded window with Button1 hidden; hiding the tab deletes it,
        // which is why both pointers become null.
        shell->show(tab.sTabbakiyeler);
        QVERIFY(tab.benimbakiyesiparisler);
        QVERIFY(tab.benimbakiyesiparisler->Button1->isHidden());
        QCOMPARE(tab.benimbakiyesiparisler->bakiyesepet.RecordCount(), 3);
        QPointer<Tbakiyesiparisler> first = tab.benimbakiyesiparisler;
        shell->show(other);
        QVERIFY(!first);
        QVERIFY(!tab.benimbakiyesiparisler);
        shell->show(tab.sTabbakiyeler);
        QVERIFY(tab.benimbakiyesiparisler);
        // One load for each of the two showings.
        QCOMPARE(callsOf("BakiyelerVer2").size(), 2); // every showing reloads
    }

    // Every window with an "Excel Kaydet" writes its grid.
    void excelKaydet_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w : {"Tbakiyesiparisler", "Tayrinti_siparis", "Ttumsiparisler", "Tayrinti_fatura", "Tayrinti_tahsilat"})
            QTest::newRow(w) << w;
    }

    void excelKaydet()
    {
        QFETCH(QString, window);
        // The temporary directory is removed with its files when the test ends.
        QTemporaryDir dir;
        auto balances = this->window(0);
        Tayrinti_siparis order(nullptr);
        Ttumsiparisler movements(shell->context, 0, nullptr);
        Tayrinti_fatura invoice(nullptr);
        Tayrinti_tahsilat collection(nullptr);
        const QHash<QString, QPushButton *> buttons{
            {"Tbakiyesiparisler", balances->Button2}, {"Tayrinti_siparis", order.Button2},
            {"Ttumsiparisler", movements.Button2},    {"Tayrinti_fatura", invoice.Button2},
            {"Tayrinti_tahsilat", collection.Button2},
        };
        // The save dialog returns a name ending in .xlsx, and the test expects the file at
        // liste.xls, with the filter offered as "Excel (*.xls*)".
        seams->saveAnswers << dir.filePath("liste.xlsx");
        QCOMPARE(buttons[window]->text(), "Excel Kaydet");
        buttons[window]->click();
        QVERIFY(QFile::exists(dir.filePath("liste.xls")));
        QCOMPARE(seams->saveFilters, QStringList{"Excel (*.xls*)"});
        QVERIFY(seams->errors.isEmpty());
    }

    // --- reports and dates ---------------------------------------------------

    void dayNumbers()
    {
        // Day numbers count days from 1899-12-30, so 2026-01-01 is 46023.
        QCOMPARE(dayNumber(QDate(2026, 1, 1)), 46023.0);
        QCOMPARE(dayNumber(QDate(1899, 12, 30)), 0.0);
    }

    void sameDaySendsThatDayTwice()
    {
        // The orders page is current by default, so Göster fetches only the orders report, with
        // both dates sent as the same day number.
        Traporform form(shell->context, shell->context.clone());
        form.tarih1->setDate(QDate(2026, 1, 1));
        form.tarih2->setDate(QDate(2026, 1, 1));
        form.Button1->click();
        const auto sent = callsOf("RaporAlinanSiparisler");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(tail(sent[0].params), (QJsonArray{46023.0, 46023.0}));
        QCOMPARE(callsOf("RaporEnCokSatilanStoklar").size(), 0);
    }

    void ordersReportOpensCollapsed()
    {
        Traporform form(shell->context, shell->context.clone());
        QCOMPARE(form.PageControl1->currentWidget(), form.tabsiparis);
        form.Button1Click();
        DataGrid *g = form.cxGrid1;
        // Groups are ordered by representative name and start collapsed. Each shows one line and
        // one footer, giving 4 model rows. Murat Kaya's footer sums 100 + 250.5 = 350.50 over 2
        // rows, the grand footer is 390.50, and the grouped column is hidden.
        QCOMPARE(g->groupCount(), 2);
        QCOMPARE(g->groupText(0), "SATICIADI : Elif Demir");
        QCOMPARE(g->groupText(1), "SATICIADI : Murat Kaya");
        QVERIFY(!g->isGroupExpanded(0) && !g->isGroupExpanded(1));
        QCOMPARE(g->view()->model()->rowCount(), 4); // a line and a footer per representative
        QCOMPARE(g->groupFooterText(1, "TUTAR"), "350,50");
        QCOMPARE(g->groupFooterText(1, "TARIH"), "2");
        QCOMPARE(g->footerText("TUTAR"), "390,50");
        QVERIFY(!g->isColumnVisible("SATICIADI"));
    }

    void secondPageFetchesOnlySoldItems()
    {
        Traporform form(shell->context, shell->context.clone());
        form.PageControl1->setCurrentWidget(form.tabstok);
        form.Button1Click();
        // With the stock page current, only the best-sellers report is requested; its MIKTAR
        // footer is 9 + 4 = 13.
        QCOMPARE(server->methods(), QStringList{"RaporEnCokSatilanStoklar"});
        QCOMPARE(form.stok.RecordCount(), 2);
        QCOMPARE(form.cxGrid2->footerText("MIKTAR"), "13,00");
    }

    void reportsMenuItemOpensTheWindow()
    {
        Raporlar reports(*shell, shell->context);
        QString title;
        seams->onDialog = [&](QDialog *d) {
            title = d->windowTitle();
            return int(QDialog::Rejected);
        };
        // The R1 menu item opens the reports window, titled "Raporlar", without fetching anything.
        shell->menuItem("R1")->trigger();
        QCOMPARE(title, "Raporlar");
        QCOMPARE(server->calls().size(), 0); // nothing is fetched before "Göster"
    }

    void dateDialog_data()
    {
        QTest::addColumn<bool>("twoDates");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one date") << false << true;
        QTest::newRow("two dates") << true << true;
        QTest::newRow("closed") << true << false;
    }
    void dateDialog()
    {
        QFETCH(bool, twoDates);
        QFETCH(bool, accepted);
        bool secondShown = false;
        seams->onDialog = [&](QDialog *d) {
            auto *t = qobject_cast<Ttarihsec *>(d);
            if (!t)
                return int(QDialog::Rejected);
            secondShown = !t->DateTimePicker2->isHidden();
            t->DateTimePicker1->setDate(QDate(2026, 1, 1));
            t->DateTimePicker2->setDate(QDate(2026, 1, 31));
            return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        double t1 = -1, t2 = -1;
        // With one date, the second picker is hidden and both outputs get the first date. With two
        // dates, t2 is the second date's day number (2026-01-31 gives 46053). A closed dialog
        // returns false.
        QCOMPARE(TarihSor(shell.get(), twoDates, &t1, &t2), accepted);
        QCOMPARE(secondShown, twoDates);
        if (!accepted)
            return;
        QCOMPARE(t1, 46023.0);
        QCOMPARE(t2, twoDates ? 46053.0 : 46023.0);
    }
};

// Unlike the arithmetic tests, this one needs a full application object because it builds widgets.
QTEST_MAIN(TestBalances)
#include "tst_balances.moc"
