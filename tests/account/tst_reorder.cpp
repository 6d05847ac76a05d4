// "Tekrar Sipariş Ver" of the previous orders and the order detail window:
// which lines go to the link and what the dealer reads afterwards.
#include "ayrintisiparis.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "objectform.h"
#include "oncekisiparisler.h"
#include "testshell.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Tests reordering from the previous-orders tab and from the order detail window, and the summary
// text the dealer reads afterwards. The fake server answers OncekiSiparisler with two orders,
// SiparisAyrintisi2 with m_lines generated lines and SiparisAytintisiDip with an empty footer. A
// ReorderLink from recordingLink is put in the tab's reorder field. It records the lines it is
// given in m_sent and answers at once through its done callback, after which the tab shows
// ReorderSummary of that result in a dialog.
QJsonObject orderList()
{
    return FakeWireServer::table({{"CARINO", FieldType::Integer}, {"IDNO", FieldType::Integer}, {"TARIH", FieldType::DateTime}},
                                 {{1001, 501, 46000.5}, {1001, 502, 46001.5}});
}

// Line i is stock 70+i, barcode FBO-10000i, name PARCA i, quantity i+2 and unit price 100+i. The
// third line therefore reads 72, FBO-100002, PARCA 2, 4 and 102, while TUTAR is 200 on every line.
QJsonObject orderLines(int lines)
{
    QList<QVariantList> values;
    for (int i = 0; i < lines; ++i)
        values << QVariantList{i + 1, 70 + i, QStringLiteral("FBO-10000%1").arg(i), QStringLiteral("PARCA %1").arg(i),
                               double(i + 2), 100.0 + i, 200.0, 0.0, 40.0, 1.0, 0.0, 1};
    return FakeWireServer::table({{"SIRANO", FieldType::Integer}, {"STOK_STOKNO", FieldType::Integer},
                                  {"BARKOD", FieldType::String}, {"STOKADI", FieldType::String},
                                  {"MIKTAR", FieldType::Float}, {"BIRIMFIYAT", FieldType::Float},
                                  {"TUTAR", FieldType::Float}, {"INDIRIMTUTAR", FieldType::Float},
                                  {"VERGITUTARI", FieldType::Float}, {"KALAN", FieldType::Float},
                                  {"ELDEKI", FieldType::Float}, {"DURUM", FieldType::Integer}},
                                 values);
}

// Builds a ReorderLine from UTF-8 literals for the summary cases.
ReorderLine line(int stokno, const char *barkod, const char *adi, double miktar, double fiyat)
{
    return ReorderLine{stokno, QString::fromUtf8(barkod), QString::fromUtf8(adi), miktar, fiyat};
}

} // namespace

class TstReorder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void init();
    void cleanup();
    void summary_data();
    void summary();
    void previousOrdersSendTheFocusedOrder();
    void busyOrMissingLinkIsSaid();
    void detailSendsSelectedOrAllLines_data();
    void detailSendsSelectedOrAllLines();

private:
    // Shows the tab and waits for the load, so ONCEKILER holds both orders before any action.
    void showOrders();
    ReorderLink recordingLink(bool accept = true);
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    PreviousOrdersTab *m_orders = nullptr;
    // Line count of every SiparisAyrintisi2 answer, read at call time; 0 gives an order without
    // lines.
    int m_lines = 3;
    // One entry per accepted link call, in call order.
    QList<QList<ReorderLine>> m_sent;
};

void TstReorder::init()
{
    m_seams = std::make_unique<FakeSeams>();
    m_server = std::make_unique<FakeWireServer>();
    m_lines = 3;
    m_sent.clear();
    m_server->setHandler([this](const QString &method, const QJsonArray &) -> QJsonArray {
        if (method == QLatin1String("OncekiSiparisler"))
            return {orderList()};
        if (method == QLatin1String("SiparisAyrintisi2"))
            return {orderLines(m_lines)};
        if (method == QLatin1String("SiparisAytintisiDip")) {
            TSiparisDipAyrinti dip;
            ObjectWriter w;
            return {w.write(&dip)};
        }
        throw std::runtime_error("unexpected " + method.toStdString());
    });
    m_shell = std::make_unique<TestShell>();
    m_server->pointAt(m_shell->bagc);
    m_shell->sbilgi.update([](TSonucBilgisi &s) { s.setCARINO(1001); });
    m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi")); // the orders are not shown at first
    m_orders = new PreviousOrdersTab(*m_shell, m_shell->context, m_shell.get());
}

void TstReorder::cleanup()
{
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

void TstReorder::showOrders()
{
    m_shell->show(m_orders->sonceki);
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_orders->ONCEKILER.RecordCount(), 2);
}

// Records the lines and answers at once: the first line is gone, the second costs more.
ReorderLink TstReorder::recordingLink(bool accept)
{
    // Returning false is the refusal the tab reports as an earlier reorder still running; nothing
    // is recorded then.
    return {[this, accept](const QList<ReorderLine> &lines, std::function<void(ReorderResult)> done) {
        if (!accept)
            return false;
        m_sent << lines;
        ReorderResult r;
        // With three lines, PARCA 0 becomes missing, PARCA 1 and PARCA 2 are added, and PARCA 1
        // costs 10 more, 101 → 111.
        r.missing << lines.front();
        r.added = lines.mid(1);
        if (lines.size() > 1)
            r.changed << ReorderPriceChange{lines[1], lines[1].birimfiyat + 10};
        done(r);
        return true;
    }};
}

void TstReorder::summary_data()
{
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("missing");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("text");
    // Amounts follow the Turkish locale, so 1150 shows as 1.150,00. Each section gives its count
    // and then "barcode – name" per line, and failed lines end with the server's reason.
    QTest::newRow("all added") << 2 << false << false << false << "2 satır bugünkü fiyatlarla sepete eklendi.";
    QTest::newRow("gone and dearer")
        << 1 << true << true << false
        << "1 satır bugünkü fiyatlarla sepete eklendi.\n\n"
           "Fiyatı değişen ürünler (1):\n  FDO-100002 – FREN DISKI: 1.150,00 → 1.234,50\n\n"
           "Artık bulunmayan ürünler (1):\n  FBO-100001 – FREN BALATASI";
    QTest::newRow("refused, with the server's reason")
        << 0 << false << false << true
        << "0 satır bugünkü fiyatlarla sepete eklendi.\n\n"
           "Eklenemeyen satırlar (1):\n  YFL-100003 – YAG FILTRESI\n  Neden: Sunucuya bağlanılamadı (Connection refused)";
}

void TstReorder::summary()
{
    QFETCH(int, added);
    QFETCH(bool, missing);
    QFETCH(bool, changed);
    QFETCH(bool, failed);
    QFETCH(QString, text);
    ReorderResult r;
    for (int i = 0; i < added; ++i)
        r.added << line(i, "X", "Y", 1, 1);
    if (missing)
        r.missing << line(1, "FBO-100001", "FREN BALATASI", 2, 850);
    if (changed)
        r.changed << ReorderPriceChange{line(2, "FDO-100002", "FREN DISKI", 1, 1150), 1234.5};
    if (failed) {
        r.failed << line(3, "YFL-100003", "YAG FILTRESI", 1, 180);
        r.reason = QStringLiteral("Sunucuya bağlanılamadı (Connection refused)");
    }
    // ReorderSummary depends only on the result, so no tab or server is needed here.
    QCOMPARE(ReorderSummary(r), text);
}

void TstReorder::previousOrdersSendTheFocusedOrder()
{
    // The link is set before showing; focused row 1 is order 502, which the detail call must
    // carry.
    m_orders->reorder = recordingLink();
    showOrders();
    QCOMPARE(m_orders->TekrarSiparis1->text(), QStringLiteral("Tekrar Sipariş Ver"));
    QVERIFY(m_orders->poponceki->actions().contains(m_orders->TekrarSiparis1));
    QVERIFY(m_orders->cxGrid3->focusRecord(1));
    m_orders->TekrarSiparis1->trigger();
    QCOMPARE(m_server->callsOf(QStringLiteral("SiparisAyrintisi2")).value(0).params, (QJsonArray{1001, 502}));
    QCOMPARE(m_sent.size(), 1);
    QCOMPARE(m_sent[0].size(), 3);
    const ReorderLine &l = m_sent[0][2];
    QCOMPARE(l.stokno, 72);
    QCOMPARE(l.barkod, QStringLiteral("FBO-100002"));
    QCOMPARE(l.stokadi, QStringLiteral("PARCA 2"));
    QCOMPARE(l.miktar, 4.0);
    QCOMPARE(l.birimfiyat, 102.0);
    QVERIFY(!m_seams->dialogs.isEmpty());
    const QString shown = m_seams->dialogTexts().last();
    // The last dialog is the summary of the link's answer: the first line missing and the second
    // dearer.
    QVERIFY(shown.contains(QStringLiteral("Artık bulunmayan ürünler (1):\n  FBO-100000 – PARCA 0")));
    QVERIFY(shown.contains(QStringLiteral("FBO-100001 – PARCA 1: 101,00 → 111,00")));
}

void TstReorder::busyOrMissingLinkIsSaid()
{
    showOrders();
    QVERIFY(m_orders->cxGrid3->focusRecord(0));
    m_orders->TekrarSiparis1->trigger(); // no link
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Tekrar sipariş şu anda verilemiyor."));
    // A link that refuses gets its own message, distinct from having no link.
    m_orders->reorder = recordingLink(false);
    m_orders->TekrarSiparis1->trigger();
    QCOMPARE(m_seams->dialogs.size(), 2);
    QVERIFY(m_seams->dialogTexts().last().startsWith(QStringLiteral("Önceki tekrar sipariş henüz bitmedi")));
    // An order without lines asks nothing of the link.
    m_orders->reorder = recordingLink();
    m_lines = 0;
    m_orders->TekrarSiparis1->trigger();
    QCOMPARE(m_seams->dialogs.size(), 3);
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Siparişte tekrar verilecek satır yok."));
    QVERIFY(m_sent.isEmpty());
}

void TstReorder::detailSendsSelectedOrAllLines_data()
{
    QTest::addColumn<QList<int>>("selected"); // view rows
    QTest::addColumn<QList<int>>("sent");     // stock numbers
    // A single selected row counts as no choice and sends every line. Two or more rows send just
    // those lines in row order, so rows 2 and 0 give stocks 70 and 72.
    QTest::newRow("one selected: all") << QList<int>{1} << QList<int>{70, 71, 72};
    QTest::newRow("two selected") << QList<int>{2, 0} << QList<int>{70, 72};
}

void TstReorder::detailSendsSelectedOrAllLines()
{
    QFETCH(QList<int>, selected);
    QFETCH(QList<int>, sent);
    showOrders();
    QVERIFY(m_orders->cxGrid3->focusRecord(0));
    m_orders->reorder = recordingLink();
    bool buttonShown = false;
    m_seams->onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tayrinti_siparis *>(d);
        if (!w)
            return int(QDialog::Rejected);
        // Read inside the hook, while the modal window is open; Button3 is clicked with the chosen
        // rows selected.
        buttonShown = w->Button3->isVisibleTo(w);
        QItemSelectionModel *sel = w->cxGrid2->view()->selectionModel();
        sel->clearSelection();
        for (int row : selected)
            sel->select(w->cxGrid2->view()->model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->Button3->click();
        return int(QDialog::Accepted);
    };
    m_orders->S1Click();
    QVERIFY(buttonShown);
    QCOMPARE(m_sent.size(), 1);
    QList<int> got;
    for (const ReorderLine &l : m_sent[0])
        got << l.stokno;
    QCOMPARE(got, sent);

    // Without a link the window has no such button.
    Tayrinti_siparis bare(m_shell.get());
    QCOMPARE(bare.Button3->text(), QStringLiteral("Tekrar Sipariş Ver"));
    QVERIFY(!bare.Button3->isVisibleTo(&bare));
}

QTEST_MAIN(TstReorder)
#include "tst_reorder.moc"
