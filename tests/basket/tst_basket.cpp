// The basket tab against the real stand-in server: load, totals, selection,
// change and delete, checked against the server's database.
#include "baskettab.h"
#include "baskettotals.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "numfmt.h"
#include "shelltab.h"
#include "testlogin.h"
#include "testserver.h"
#include "testshell.h"

#include <QLabel>
#include <QSqlQuery>
#include <QtTest>

class TstBasket : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void totals_data();
    void totals();
    void showingTheTabLoadsIt();
    void selectAllAndClear_data();
    void selectAllAndClear();
    void doubleClickTogglesSecOrOpensTheLine();
    void deleteLineAnsweredNoSendsNothing();
    void deleteLineReloads();
    void deleteAllOnEmptyBasketAsksNothing();
    void deleteAll();
    void connectionLostDuringLoad();
    void roleColumns_data();
    void roleColumns();
    void totalsAddLinesRoundedEach();

private:
    // Counts the sepet rows with carino 1001 and appends the given SQL condition after AND. The
    // default "1" is always true, so it counts all of that dealer's lines. It returns -1 if the
    // query fails or yields no row, and -1 never equals a real count, so a broken query fails the
    // test.
    int dbCount(const QString &where = QStringLiteral("1"));
    // Fresh for each test function: init() starts a new server and cleanup() destroys it.
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<TestShell> m_shell;
    // Not owned here: the tab is created with the shell as its Qt parent, so resetting the shell
    // deletes it.
    BasketTab *m_basket = nullptr;
    // Uses TestShell's own show overload, which activates the sepet tab; the tab loads its basket
    // when it is shown.
    void showBasket() { m_shell->show(m_basket->ssepet); }
};

void TstBasket::initTestCase()
{
    // Money labels are compared as literal strings such as "0,00" and "0,09", which presumes a
    // decimal comma from this default locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstBasket::init()
{
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->start());
    m_seams = std::make_unique<FakeSeams>();
    m_shell = std::make_unique<TestShell>();
    m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi")); // the basket is not shown at first
    // Created after the stok tab so the sepet tab is not the one showing; each test decides when
    // the load happens by calling showBasket().
    m_basket = new BasketTab(*m_shell, m_shell->context, m_shell.get());
    QVERIFY(testLogin(*m_server, m_shell->bagc, m_shell->sbilgi));
    m_shell->resize(1600, 900);
    // Qualified call because TestShell's show(tab) member hides QWidget::show by name.
    m_shell->QWidget::show();
    m_shell->shape();
}

void TstBasket::cleanup()
{
    // The shell, and with it the tab, is destroyed first, while the fakes and the server it may
    // still reach are alive.
    m_shell.reset();
    m_seams.reset();
    m_server.reset();
}

int TstBasket::dbCount(const QString &where)
{
    QSqlQuery q(m_server->db());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = 1001 AND ") + where) || !q.next())
        return -1;
    return q.value(0).toInt();
}

struct Line { int sec; double tutar, indirim, vergi; };
using Lines = QList<Line>;
// QTest::addColumn<Lines> requires the type to be known to the meta-type system.
Q_DECLARE_METATYPE(Lines)

void TstBasket::totals_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QList<double>>("expected"); // T, I, V, A, G
    // SEC 0 on every line means no line counts, whatever its amounts.
    QTest::newRow("nothing selected") << Lines{{0, 10, 1, 2}, {0, 5, 0, 1}} << QList<double>{0, 0, 0, 0, 0};
    // Each 0.125 rounds to 0.13 on its own, so two lines give 0.26, not the 0.25 that rounding
    // their sum would give.
    QTest::newRow("0.125 twice rounds each time") << Lines{{1, 0.125, 0, 0}, {1, 0.125, 0, 0}}
                                                   << QList<double>{0.26, 0, 0, 0.26, 0.26};
    // Only the lines with SEC 1 count: T = 100 + 50.5 = 150.5, I = 10 + 5.05 = 15.05, V = 18 +
    // 9.09 = 27.09, A = T - I = 135.45, G = A + V = 162.54.
    QTest::newRow("only the selected count") << Lines{{1, 100, 10, 18}, {0, 999, 99, 99}, {1, 50.5, 5.05, 9.09}}
                                             << QList<double>{150.5, 15.05, 27.09, 135.45, 162.54};
    QTest::newRow("empty basket") << Lines{} << QList<double>{0, 0, 0, 0, 0};
}

void TstBasket::totals()
{
    QFETCH(Lines, lines);
    QFETCH(QList<double>, expected);
    // Only the four columns basketTotals reads, in the order used by the setters below.
    TableData t({{"SEC", FieldType::Integer}, {"TUTAR", FieldType::Float}, {"INDIRIMTUTAR", FieldType::Float},
                 {"VERGITUTARI", FieldType::Float}});
    for (const Line &l : lines) {
        const int r = t.appendRow();
        t.setInt(r, 0, l.sec);
        t.setFloat(r, 1, l.tutar);
        t.setFloat(r, 2, l.indirim);
        t.setFloat(r, 3, l.vergi);
    }
    TClientDataSet ds;
    ds.loadFromPacket(t);
    const BasketTotals got = basketTotals(ds);
    QCOMPARE((QList<double>{got.toplam, got.indirim, got.vergi, got.ara, got.genel}), expected);
}

void TstBasket::showingTheTabLoadsIt()
{
    BasketTab *b = m_basket;
    showBasket();
    // The caption carries the line count as "<count>=Sepet", so it must match the server's row
    // count.
    QCOMPARE(m_basket->ssepet->caption(), QStringLiteral("%1=Sepet").arg(dbCount()));
    QCOMPARE(b->cxGrid2->rowCount(), dbCount());
    QVERIFY(b->cxGrid2->isEnabled());
    QVERIFY(b->cxGrid2->isAttached());
    // The seeded dealer is overdue: the red warning comes from its own thread.
    QTRY_VERIFY(b->lbluyarbakiye->text().contains(QStringLiteral("Vadesi")));
    const BasketTotals t = basketTotals(m_basket->sepet);
    QVERIFY(t.genel > 0);
    // The expected label is computed from the loaded rows rather than hardcoded, so the check
    // holds for any seed data.
    QCOMPARE(b->geneltoplaml->text(), formatFloat(moneyFormat(), t.genel));
    // The STOKADI footer shows the number of lines.
    QCOMPARE(b->cxGrid2->footerText("STOKADI"), QString::number(dbCount()));
}

void TstBasket::selectAllAndClear_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("Hepsini Seç") << 1;
    QTest::newRow("Seçimleri Kaldır") << 0;
}

void TstBasket::selectAllAndClear()
{
    QFETCH(int, value);
    BasketTab *b = m_basket;
    showBasket();
    // The row tags name the two buttons: Button4 selects every line and Button5 clears every
    // selection.
    value ? b->Button4Click() : b->Button5Click();
    QCOMPARE(dbCount(QStringLiteral("sec = %1").arg(value)), dbCount()); // one call per line reached the server
    if (value == 0) {
        // With nothing selected, all five totals labels fall back to zero.
        for (QLabel *l : {b->aratoplaml, b->indiriml, b->nettutarl, b->vergil, b->geneltoplaml})
            QCOMPARE(l->text(), QStringLiteral("0,00"));
    } else {
        QVERIFY(b->geneltoplaml->text() != QStringLiteral("0,00"));
    }
    // Neither button asks or reports anything.
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstBasket::doubleClickTogglesSecOrOpensTheLine()
{
    BasketTab *b = m_basket;
    QList<int> opened;
    // lineChangeRequested carries the SIRANO of the line to open; collecting it shows whether and
    // for which line it fired.
    connect(b, &BasketTab::lineChangeRequested, this, [&](int sirano) { opened << sirano; });
    showBasket();
    QVERIFY(b->cxGrid2->focusRecord(0));
    const int sirano = b->cxGrid2->focusedValue("SIRANO").toInt();
    const int before = b->cxGrid2->focusedValue("SEC").toInt();

    b->cxGrid2->setFocusedColumn("SEC");
    b->Deitir1Click();
    // 1 - before flips 0 to 1 and 1 to 0, so the check holds whatever the seeded line's SEC was.
    QCOMPARE(b->cxGrid2->focusedValue("SEC").toInt(), 1 - before);
    QCOMPARE(dbCount(QStringLiteral("sirano = %1 AND sec = %2").arg(sirano).arg(1 - before)), 1);
    // A double-click on the SEC column only toggles; it must not open the line.
    QVERIFY(opened.isEmpty());

    b->cxGrid2->setFocusedColumn("STOKADI");
    // On any other column the same action opens the focused line instead of toggling it.
    b->Deitir1Click();
    QCOMPARE(opened, QList<int>{sirano});
}

void TstBasket::deleteLineAnsweredNoSendsNothing()
{
    BasketTab *b = m_basket;
    showBasket();
    const int before = dbCount();
    QVERIFY(b->cxGrid2->focusRecord(0));
    // The queued answer is returned by the next confirmation dialog.
    m_seams->answers = {mrNo};
    b->SatrSil1Click();
    QCOMPARE(m_seams->dialogTexts(), QStringList{"Satırı silmek istiyor musunuz "});
    // No is the focused button, so a stray Enter does not delete.
    QCOMPARE(m_seams->dialogs.first().focused, int(mbNo));
    QCOMPARE(dbCount(), before);
}

void TstBasket::deleteLineReloads()
{
    BasketTab *b = m_basket;
    showBasket();
    const int before = dbCount();
    QVERIFY(b->cxGrid2->focusRecord(0));
    const int sirano = b->cxGrid2->focusedValue("SIRANO").toInt();
    m_seams->answers = {mrYes};
    b->SatrSil1Click();
    QVERIFY(!m_seams->dialogs.isEmpty());
    // After a Yes, the last message confirms the deletion.
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Satır silindi !"));
    QCOMPARE(dbCount(), before - 1);
    QCOMPARE(dbCount(QStringLiteral("sirano = %1").arg(sirano)), 0);
    // Caption and totals follow the reloaded basket.
    QCOMPARE(m_basket->ssepet->caption(), QStringLiteral("%1=Sepet").arg(before - 1));
    QCOMPARE(m_basket->sepet.RecordCount(), before - 1);
    QCOMPARE(b->geneltoplaml->text(), formatFloat(moneyFormat(), basketTotals(m_basket->sepet).genel));
}

void TstBasket::deleteAllOnEmptyBasketAsksNothing()
{
    BasketTab *b = m_basket;
    // Loads an empty packet straight into the dataset without showing the tab, so nothing is
    // fetched and the server rows stay in place.
    m_basket->sepet.loadFromPacket(TableData({{"SIRANO", FieldType::Integer}, {"SEC", FieldType::Integer}}));
    b->HepsiniSil1Click();
    QVERIFY(m_seams->dialogs.isEmpty());
    // The server's rows are untouched, so no delete call was sent either.
    QVERIFY(dbCount() > 0);
}

void TstBasket::deleteAll()
{
    BasketTab *b = m_basket;
    showBasket();
    m_seams->answers = {mrYes};
    b->HepsiniSil1Click();
    // A confirmation is asked first and a report follows once the server has deleted.
    QCOMPARE(m_seams->dialogTexts(), QStringList({"Tüm Sepeti Silmek İstiyor musunuz ", "Sepet Silindi !"}));
    QCOMPARE(dbCount(), 0);
    QCOMPARE(m_basket->ssepet->caption(), QStringLiteral("0=Sepet"));
    QCOMPARE(b->geneltoplaml->text(), QStringLiteral("0,00"));
}

void TstBasket::connectionLostDuringLoad()
{
    BasketTab *b = m_basket;
    // Points the connection at port 1, where no server listens, so every connect attempt fails.
    m_shell->bagc.Params["Port"] = QStringLiteral("1");
    showBasket();
    // Only the connect helper speaks: the attempts of the basket load and of
    // the warning check, and the load's final message.
    QCOMPARE(m_seams->plain.size(), 22);
    QCOMPARE(m_seams->dialogTexts(), QStringList{"Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"});
    // The grid is enabled again even though the load failed.
    QVERIFY(b->cxGrid2->isEnabled());
    QVERIFY(m_seams->errors.isEmpty());
}

void TstBasket::roleColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("remaining");
    QTest::addColumn<bool>("status");
    // Types 1 and 2 show both DURUM and KALAN; type 3 shows neither; type 4 and the plain customer
    // show only DURUM.
    QTest::newRow("representative 1") << 1 << true << true;
    QTest::newRow("representative 2") << 2 << true << true;
    QTest::newRow("customer 3") << 3 << false << false;
    QTest::newRow("customer 4") << 4 << false << true;
    QTest::newRow("plain customer") << 0 << false << true;
}

void TstBasket::roleColumns()
{
    QFETCH(int, type);
    QFETCH(bool, remaining);
    QFETCH(bool, status);
    m_shell->shape(customerTypeOf(type)); // on top of the plain dealer's, which changes nothing
    DataGrid *g = m_basket->cxGrid2;
    QCOMPARE(g->isColumnVisible("DURUM"), status);
    // For every role, whether a column is shown and whether it is offered always agree.
    QCOMPARE(g->isColumnOffered("DURUM"), status);
    QCOMPARE(g->isColumnVisible("KALAN"), remaining);
    QCOMPARE(g->isColumnOffered("KALAN"), remaining);
}

void TstBasket::totalsAddLinesRoundedEach()
{
    // Three selected lines of 0,25 at 10 % VAT: each line's VAT is 0,025,
    // 0,03 rounded; the basket owes 0,09, not the 0,08 of the rounded sum.
    QSqlQuery q(m_server->db());
    // Clears the dealer's seeded lines so the basket holds exactly the three lines inserted below.
    QVERIFY(q.exec("DELETE FROM sepet WHERE carino = 1001"));
    for (int i = 0; i < 3; ++i)
        QVERIFY(q.exec("INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4,"
                       " k, sec, veren, tarih)"
                       " SELECT 1001, stokno, barkod, adi, 1, 0.25, 10, 0, 0, 0, 0, 0, 1,"
                       " (SELECT sirano FROM kullanici WHERE adi = 'DEMO'), 46000 FROM stok LIMIT 1"));
    showBasket();
    QCOMPARE(m_basket->sepet.RecordCount(), 3);
    QCOMPARE(m_basket->vergil->text(), QStringLiteral("0,09"));
    // There is no discount, so both of these labels show the plain 3 × 0,25.
    QCOMPARE(m_basket->aratoplaml->text(), QStringLiteral("0,75"));
    QCOMPARE(m_basket->nettutarl->text(), QStringLiteral("0,75"));
    // 0,75 plus the per-line-rounded VAT of 0,09.
    QCOMPARE(m_basket->geneltoplaml->text(), QStringLiteral("0,84"));
}

QTEST_MAIN(TstBasket)
#include "tst_basket.moc"
