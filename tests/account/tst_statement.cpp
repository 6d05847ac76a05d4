// The account statement tab, the invoice and collection windows and the
// card-payment receipt, against a scripted server.
#include "ayrintifatura.h"
#include "ayrintitahsilat.h"
#include "cariekstre.h"
#include "datagrid.h"
#include "ekstreyaslandirma.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "orderpanels.h"
#include "shelltab.h"
#include "testshell.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the account-statement tab and the windows it opens: the invoice, the collection and the
// card-payment receipt. The fake server answers CariEkstreVer with m_rows in m_fields, or throws
// when m_failLoad is set. It answers FaturaGetir and FaturaAltGetir with a two-line invoice and
// its totals, Tahsilat with one card collection, SanalposSiranoVer with m_payment and
// SAnalPosPdfVer with whatever m_pdf returns. HOME points into a temporary folder, so saved
// receipts land under its Documents folder and can be checked and removed. Grid contents are read
// through DataGrid, and modal windows through the FakeSeams dialog hook.
const QList<FieldDef> kStatementFields = {
    {"CARINO", FieldType::Integer}, {"TARIH", FieldType::DateTime}, {"TURADI", FieldType::String},
    {"EVRAK", FieldType::String},   {"BORC", FieldType::Float},     {"ALACAK", FieldType::Float},
    {"KUR", FieldType::String},     {"BAKIYE", FieldType::Float},   {"D", FieldType::String},
    {"IDNO", FieldType::Integer},   {"ACIKLAMA", FieldType::String},
};

// One statement row: CARINO 1001, the date as a day number, EVRAK "E-idno", TL, a fixed BAKIYE of
// 12345 and side "X", which the tab's own running balance must replace.
QVariantList move(double day, const char *turadi, double borc, double alacak, int idno)
{
    return {1001, day, QString::fromUtf8(turadi), QStringLiteral("E-%1").arg(idno), borc, alacak, "TL", 12345.0, "X", idno,
            QString()};
}

// A PDF-like stream and its announced size.
QJsonArray receipt(const QByteArray &bytes, qint64 announced)
{
    return {double(announced), wire::encodeStream(bytes)};
}

} // namespace

class TstStatement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void runningBalanceReplacesTheServers();
    void headerClicksDoNotSort();
    void failedLoadSaysTheConnectionIsLost();
    void rowOpensItsDocument_data();
    void rowOpensItsDocument();
    void invoiceShowsTheServersTotals();
    void pdfButtonOnlyForACardPayment_data();
    void pdfButtonOnlyForACardPayment();
    void collectionWithoutConnectionOpensEmpty();
    void receiptIsSavedAndOpened();
    void secondFetchFailingLeavesNoStaleFile_data();
    void secondFetchFailingLeavesNoStaleFile();
    void agingAndChartFollowTheLoad();

private:
    // The receipt for payment sirano is expected at Documents/sanalposodeme<sirano>.pdf under the
    // test HOME.
    QString receiptPath(int sirano) const { return m_home.path() + QStringLiteral("/Documents/sanalposodeme%1.pdf").arg(sirano); }
    void showStatement() { m_shell->show(m_tab->sccariekstre); }

    QTemporaryDir m_home;
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    StatementTab *m_tab = nullptr;
    QList<QVariantList> m_rows;
    // The SanalposSiranoVer answer; 0 means the collection has no card payment.
    int m_payment = 0;
    // Builds the SAnalPosPdfVer answer of announced size and encoded stream; tests replace it to
    // script failures.
    std::function<QJsonArray()> m_pdf;
    bool m_failLoad = false;
    // Reset to kStatementFields in init, so a test can append VADETARIHI for one run.
    QList<FieldDef> m_fields;
};

void TstStatement::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The Documents folder of this test, made when the receipt is saved.
    qputenv("HOME", m_home.path().toUtf8());
    // XDG_CONFIG_HOME is also kept inside the temporary folder.
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8());
}

void TstStatement::init()
{
    m_seams = std::make_unique<FakeSeams>();
    // Default rows give one of each kind rowOpensItsDocument needs: opening entry, collection,
    // invoice and payment, with IDNOs 0, 11, 21 and 12.
    m_rows = {move(46000, "Devir Fişi", 100, 0, 0), move(46001, "Tahsilat", 0, 40, 11), move(46002, "Toptan Satış Faturası", 0, 60, 21),
              move(46003, "Tediye", 0, 10, 12)};
    m_payment = 0;
    m_failLoad = false;
    m_fields = kStatementFields;
    // "%PDF-1.4 receipt" is 16 bytes, so the announced size matches the stream.
    m_pdf = [] { return receipt(QByteArray("%PDF-1.4 receipt"), 16); };
    m_server = std::make_unique<FakeWireServer>();
    m_server->setHandler([this](const QString &method, const QJsonArray &) -> QJsonArray {
        if (method == QLatin1String("CariEkstreVer")) {
            if (m_failLoad)
                throw std::runtime_error("Veritabanı hatası");
            return {FakeWireServer::table(m_fields, m_rows)};
        }
        if (method == QLatin1String("FaturaGetir"))
            return {FakeWireServer::table({{"OEMNO", FieldType::String}, {"STOKHAR_MIKTAR", FieldType::Float},
                                           {"STOKHAR_HAREKETTARIHI", FieldType::DateTime},
                                           {"STOKHAR_HAREKETTIPI2", FieldType::String}, {"SATICIADI", FieldType::String},
                                           {"EVRAKNO", FieldType::String}, {"STOKHAR_VADE", FieldType::Integer}},
                                          {{"7701208265", 2.0, 46023.0, "Toptan Satış Faturası", "Murat Kaya", "ZRD2026000121", 60},
                                           {"7701206343", 3.0, 46023.0, "Toptan Satış Faturası", "Murat Kaya", "ZRD2026000121", 60}})};
        if (method == QLatin1String("FaturaAltGetir"))
            return {FakeWireServer::table({{"TOPLAM", FieldType::Float}, {"TOPLAMINDIRIM", FieldType::Float},
                                           {"MATRAH", FieldType::Float}, {"KDVDAHIL", FieldType::Float},
                                           {"KDVTUTAR", FieldType::Float}},
                                          {{12000.0, 1500.5, 10499.5, 12599.4, 2099.9}})};
        if (method == QLatin1String("Tahsilat"))
            return {FakeWireServer::table({{"Tarih", FieldType::DateTime}, {"Cins", FieldType::String}, {"Tutar", FieldType::Float}},
                                          {{46001.0, "Kredi Kartı", 40.0}})};
        if (method == QLatin1String("SanalposSiranoVer"))
            return {m_payment};
        if (method == QLatin1String("SAnalPosPdfVer"))
            return m_pdf();
        throw std::runtime_error("unexpected " + method.toStdString());
    });
    m_shell = std::make_unique<TestShell>();
    m_server->pointAt(m_shell->bagc);
    m_shell->sbilgi.update([](TSonucBilgisi &s) { s.setCARINO(1001); });
    m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi"));
    m_tab = new StatementTab(*m_shell, m_shell->context, m_shell.get());
    m_shell->resize(1400, 800);
    m_shell->QWidget::show();
    // Removes any receipt left by an earlier test, so its presence proves the current save.
    QFile::remove(receiptPath(1234));
}

void TstStatement::cleanup()
{
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

void TstStatement::runningBalanceReplacesTheServers()
{
    m_rows = {move(46000, "Satış Faturası", 100, 0, 1), move(46001, "Tahsilat", 0, 40, 2), move(46002, "Tahsilat", 0, 60, 3),
              move(46003, "Tahsilat", 0, 10, 4)};
    showStatement();
    DataGrid *g = m_tab->cxGrid5;
    QCOMPARE(g->rowCount(), 4);
    QStringList balances, sides;
    for (int r = 0; r < g->rowCount(); ++r) {
        const QModelIndex row = g->view()->model()->index(r, 0);
        balances << row.siblingAtColumn(g->columnIndex(QStringLiteral("BAKIYE"))).data().toString();
        sides << row.siblingAtColumn(g->columnIndex(QStringLiteral("D"))).data().toString();
    }
    // Balances run 100, 100 − 40 = 60, 60 − 60 = 0 and 0 − 10 = −10. The side is B while positive,
    // blank at zero and A below zero.
    QCOMPARE(balances, (QStringList{"100,00", "60,00", "0,00", "-10,00"}));
    QCOMPARE(sides, (QStringList{"B", "B", " ", "A"}));
    // The footers sum BORC to 100 and ALACAK to 40 + 60 + 10 = 110.
    QCOMPARE(g->footerText(QStringLiteral("BORC")), QStringLiteral("100,00"));
    QCOMPARE(g->footerText(QStringLiteral("ALACAK")), QStringLiteral("110,00"));
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstStatement::headerClicksDoNotSort()
{
    showStatement();
    DataGrid *g = m_tab->cxGrid5;
    QHeaderView *header = g->view()->horizontalHeader();
    const int col = g->columnIndex(QStringLiteral("BORC"));
    // Two clicks would sort one way and then the other if sorting were on; row 0 still being the
    // opening entry shows that the order is unchanged.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(col) + 5, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(col) + 5, 5));
    QVERIFY(g->focusRecord(0));
    QCOMPARE(g->focusedValue(QStringLiteral("TURADI")).toString(), QStringLiteral("Devir Fişi"));
    // The header menu offers no sort action either.
    std::unique_ptr<QMenu> menu(g->createHeaderMenu(col, nullptr));
    for (QAction *a : menu->actions())
        QVERIFY2(!a->text().contains(QStringLiteral("Sırala")), qPrintable(a->text()));
}

void TstStatement::failedLoadSaysTheConnectionIsLost()
{
    m_failLoad = true;
    showStatement();
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs[0].text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QVERIFY(m_tab->cxGrid5->isEnabled());
}

void TstStatement::rowOpensItsDocument_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("method"); // the first call the document makes; empty: nothing opens
    QTest::addColumn<int>("idno");
    // An opening entry opens nothing. Tahsilat and Tediye both ask Tahsilat, and an invoice asks
    // FaturaGetir, each with the row's IDNO as the last parameter.
    QTest::newRow("Devir Fişi") << 0 << "" << 0;
    QTest::newRow("Tahsilat") << 1 << "Tahsilat" << 11;
    QTest::newRow("invoice") << 2 << "FaturaGetir" << 21;
    QTest::newRow("Tediye") << 3 << "Tahsilat" << 12;
}

void TstStatement::rowOpensItsDocument()
{
    QFETCH(int, row);
    QFETCH(QString, method);
    QFETCH(int, idno);
    showStatement();
    // Drops the load call, so calls() starts with the first call the document makes.
    m_server->clearCalls();
    QStringList windows;
    m_seams->onDialog = [&](QDialog *d) {
        windows << d->windowTitle();
        return int(QDialog::Accepted);
    };
    QVERIFY(m_tab->cxGrid5->focusRecord(row));
    m_tab->H1Click();
    QVERIFY(m_seams->errors.isEmpty());
    if (method.isEmpty()) {
        QVERIFY(m_server->calls().isEmpty());
        QVERIFY(windows.isEmpty());
        return;
    }
    QCOMPARE(m_server->calls().value(0).method, method);
    QCOMPARE(m_server->calls().value(0).params.last().toInt(), idno);
    // The collection window is titled "Evrak Ayrıntı" and the invoice window "Evrak Ayrıntısı".
    QCOMPARE(windows, QStringList{method == QLatin1String("Tahsilat") ? "Evrak Ayrıntı" : "Evrak Ayrıntısı"});
}

void TstStatement::invoiceShowsTheServersTotals()
{
    QStringList totals, header;
    QString quantity;
    int rows = -1;
    m_seams->onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tayrinti_fatura *>(d)) {
            totals = {w->tutar->aratoplaml->text(), w->tutar->indiriml->text(), w->tutar->nettutarl->text(),
                      w->tutar->vergil->text(), w->tutar->geneltoplaml->text()};
            header = {w->_evrakcinsi->text(), w->_saticiadi->text(), w->_evrakno->text(), w->_vadegun->text()};
            rows = w->cxGrid2->rowCount();
            quantity = w->cxGrid2->footerText(QStringLiteral("STOKHAR_MIKTAR"));
        }
        return int(QDialog::Accepted);
    };
    m_tab->openInvoice(21);
    // The lines are asked for with the account and the invoice, the totals with the invoice only.
    QCOMPARE(m_server->callsOf(QStringLiteral("FaturaGetir")).value(0).params, (QJsonArray{1001, 21}));
    QCOMPARE(m_server->callsOf(QStringLiteral("FaturaAltGetir")).value(0).params, QJsonArray{21});
    // The totals are shown as the server sent them, not recomputed from the lines.
    QCOMPARE(totals, (QStringList{"12.000,00", "1.500,50", "10.499,50", "2.099,90", "12.599,40"}));
    QCOMPARE(header, (QStringList{"Toptan Satış Faturası", "Murat Kaya", "ZRD2026000121", "60"}));
    QCOMPARE(rows, 2);
    // The quantity footer sums 2 + 3 = 5.
    QCOMPARE(quantity, QStringLiteral("5,00"));
}

void TstStatement::pdfButtonOnlyForACardPayment_data()
{
    QTest::addColumn<int>("payment");
    QTest::newRow("no card payment") << 0;
    QTest::newRow("card payment") << 1234;
}

void TstStatement::pdfButtonOnlyForACardPayment()
{
    QFETCH(int, payment);
    m_payment = payment;
    // Starts opposite to the expected value, so the check fails if no collection window opens.
    bool visible = !payment;
    m_seams->onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tayrinti_tahsilat *>(d))
            visible = !w->belgeyaz->isHidden();
        return int(QDialog::Accepted);
    };
    m_tab->openCollection(11);
    QCOMPARE(visible, payment > 0);
    QCOMPARE(m_server->callsOf(QStringLiteral("SanalposSiranoVer")).value(0).params, QJsonArray{11});
}

void TstStatement::collectionWithoutConnectionOpensEmpty()
{
    // Points the connection at closedPort(), so the calls cannot connect.
    m_shell->bagc.Params[QStringLiteral("Port")] = QString::number(closedPort());
    int rows = -1;
    bool button = true;
    m_seams->onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tayrinti_tahsilat *>(d)) {
            rows = w->cxGrid2->rowCount();
            button = !w->belgeyaz->isHidden();
        }
        return int(QDialog::Accepted);
    };
    m_tab->openCollection(11);
    // The window still opens, empty and without the PDF button, and the connection message is
    // shown.
    QCOMPARE(rows, 0);
    QVERIFY(!button);
    QVERIFY(m_seams->dialogTexts().contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
}

void TstStatement::receiptIsSavedAndOpened()
{
    // Built directly with its connection and payment number, so belgeyazClick is the only path
    // under test.
    Tayrinti_tahsilat w(m_shell.get());
    w.con = &m_shell->bagc;
    w.sirano = 1234;
    w.belgeyazClick();
    QCOMPARE(m_server->callsOf(QStringLiteral("SAnalPosPdfVer")).value(0).params, QJsonArray{1234});
    QFile f(receiptPath(1234));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("%PDF-1.4 receipt"));
    // The saved file is handed to the opener exactly once.
    QCOMPARE(m_seams->opened.size(), 1);
    QCOMPARE(m_seams->opened[0].first, receiptPath(1234));
    QVERIFY(m_seams->dialogs.isEmpty());
    QVERIFY(m_seams->errors.isEmpty());
}

void TstStatement::secondFetchFailingLeavesNoStaleFile_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("server error") << 0;
    QTest::newRow("size 0") << 1;
    QTest::newRow("short stream") << 2;
    QTest::newRow("no connection") << 3;
}

void TstStatement::secondFetchFailingLeavesNoStaleFile()
{
    QFETCH(int, failure);
    Tayrinti_tahsilat w(m_shell.get());
    w.con = &m_shell->bagc;
    w.sirano = 1234;
    w.belgeyazClick();
    QVERIFY(QFile::exists(receiptPath(1234)));
    QCOMPARE(m_seams->opened.size(), 1);

    // Failure 0 is a server error, 1 an announced size of 0, 2 a 2000-byte stream against 4096
    // announced, and 3 a closed port.
    switch (failure) {
    case 0: m_pdf = []() -> QJsonArray { throw std::runtime_error("Dekont hazırlanamadı"); }; break;
    case 1: m_pdf = [] { return receipt(QByteArray(), 0); }; break;
    case 2: m_pdf = [] { return receipt(QByteArray(2000, 'x'), 4096); }; break;
    default: m_shell->bagc.Params[QStringLiteral("Port")] = QString::number(closedPort()); break;
    }
    w.belgeyazClick();
    // The first receipt must be gone after a failed fetch, and nothing more is opened.
    QVERIFY(!QFile::exists(receiptPath(1234)));
    QCOMPARE(m_seams->opened.size(), 1);
    // Only a connection that cannot be opened is told, with its own text.
    QCOMPARE(m_seams->errors.size(), failure == 3 ? 1 : 0);
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstStatement::agingAndChartFollowTheLoad()
{
    // Aged to day 46040. The collection of 50 settles half the opening
    // balance, due 40 days ago; the invoices fall due 10 days ago and in 10 days.
    m_fields.append({"VADETARIHI", FieldType::DateTime});
    m_rows = {move(46000, "Devir Fişi", 100, 0, 0) << 46000.0, move(46000, "Toptan Satış Faturası", 200, 0, 21) << 46030.0,
              move(46010, "Tahsilat", 0, 50, 11) << 46010.0, move(46020, "Toptan Satış Faturası", 300, 0, 22) << 46050.0};
    // Day 46040 counted from 1899-12-30, the origin the row day numbers are compared against.
    m_tab->today = [] { return QDate(1899, 12, 30).addDays(46040); };
    showStatement();
    StatementAgingPanel *panel = m_tab->yaslandirma;
    QCOMPARE(panel->shownAmount(QStringLiteral("vadesiGelmemis")), QStringLiteral("300,00"));
    QCOMPARE(panel->shownAmount(QStringLiteral("gun1_30")), QStringLiteral("200,00"));
    QCOMPARE(panel->shownAmount(QStringLiteral("gun31_60")), QStringLiteral("50,00"));
    QCOMPARE(panel->shownAmount(QStringLiteral("gun90")), QStringLiteral("0,00"));
    // One balance point a day: the two rows of day 46000 make one.
    QCOMPARE(panel->balanceSeries()->count(), 3);
    // Day 46000 sums 100 + 200 = 300, day 46010 drops to 250 after the collection, and day 46020
    // adds 300 for 550.
    QCOMPARE(panel->balanceSeries()->at(0).y(), 300.0);
    QCOMPARE(panel->balanceSeries()->at(2).y(), 550.0);
    QCOMPARE(panel->dueSeries()->count(), 3);
    QCOMPARE(panel->dueSeries()->at(0).y(), 50.0);

    // A long statement stays a point a day; a failed load leaves the panel as the grid is.
    m_rows.clear();
    // 2000 invoices of 10 spread over 20 days give 20 points and an open total of 20000.
    for (int i = 0; i < 2000; ++i)
        m_rows.append(move(46000 + i % 20, "Toptan Satış Faturası", 10, 0, 100 + i) << double(46000 + i % 20));
    // Reloads without reshowing; the wait lets the load finish before anything is read.
    m_tab->sccariekstreShow();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_tab->cxGrid5->rowCount(), 2000);
    QCOMPARE(panel->balanceSeries()->count(), 20);
    QCOMPARE(panel->summary().open(), 20000.0);
    m_failLoad = true;
    // A failed load keeps the previous summary at 20000.
    m_tab->sccariekstreShow();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(panel->summary().open(), 20000.0);
}

QTEST_MAIN(TstStatement)
#include "tst_statement.moc"
