// The links the program wires between subsystems, against the real server.
#include "acilisreklam.h"
#include "announcements.h"
#include "bakiyesiparisler.h"
#include "banners.h"
#include "bakiyesiparisler.h"
#include "baskettab.h"
#include "baskettotals.h"
#include "clientfixture.h"
#include "content.h"
#include "datagrid.h"
#include "deployment.h"
#include "fakeseams.h"
#include "gifresim.h"
#include "gridlayoutstore.h"
#include "marquee.h"
#include "oncekisiparisler.h"
#include "quickorderwindow.h"
#include "numfmt.h"
#include "seccari.h"
#include "shelltab.h"
#include "stocklists.h"
#include "stokayarinti.h"
#include "testserver.h"
#include "tumsiparisler.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// Each test runs the whole client against a freshly started test server and follows one link
// between subsystems, from a user action to the state it should produce.
class TstProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The Turkish locale makes formatted numbers use Turkish separators, so 1234.5 is shown as
        // "1.234,50" in the reorder summary.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Remembered grid layouts of this run only.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    void itemInTheBasketOpensItsLine();
    void basketLineOpensItemEntry();
    void stockListFitsTheWindow_data();
    void stockListFitsTheWindow();
    void generalMenuReachesTheRequests();
    void announcementSearchesTheCatalogue();
    void startupLoadFillsTheWindow();
    void stockListShowsTheOrderMovementsOfAnItem();
    void previousOrdersOpenTheBalances();
    void changingCustomerRefreshesTheViews_data();
    void changingCustomerRefreshesTheViews();
    void customerChoiceOpensTheCustomersBalances();
    void widenedColumnComesBackAndTheListStillFits();
    void reorderPutsAnOrderIntoTheBasket();
    void quickOrderIsInTheGeneralMenu();

private:
    // A config home shared by the whole run, so the grid layouts saved by one client can be read
    // back by the next.
    QTemporaryDir m_config;
};

// Searches for an item and focuses its row in the stock list; false when it is not listed.
static bool focusItem(ClientFixture &client, const QString &barkod, int stokno)
{
    // The search may list several items; the row loop focuses each row in turn until the focused
    // STOK_STOKNO matches, and leaves that row focused on return.
    StockLists *lists = client.subsystems.catalogue;
    client.search(barkod);
    for (int row = 0; row < lists->cxGrid1->rowCount(); ++row)
        if (lists->cxGrid1->focusRecord(row) && lists->cxGrid1->focusedValue("STOK_STOKNO").toInt() == stokno)
            return true;
    return false;
}

// Item entry dialogs opened, by stock number; each is cancelled.
static QList<int> *watchItemEntry(FakeSeams &seams)
{
    // The list is static so that the returned pointer stays valid after the function returns;
    // clearing it on each call drops entries left by earlier tests.
    static QList<int> opened;
    opened.clear();
    // Every dialog the seams would show passes through this hook, and its return value becomes
    // that dialog's result.
    seams.onDialog = [](QDialog *d) {
        if (auto *entry = qobject_cast<Tstokayarinti *>(d))
            opened << entry->stokno;
        // Every dialog is rejected, whether or not it is an entry dialog, so nothing in the basket
        // changes.
        return int(QDialog::Rejected);
    };
    return &opened;
}

void TstProgram::itemInTheBasketOpensItsLine()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QList<int> *opened = watchItemEntry(seams);
    StockLists *lists = client.subsystems.catalogue;
    BasketTab *basket = client.subsystems.basket;
    // The basket must not be loaded yet, so the test can prove that opening the entry loads it on
    // demand.
    QVERIFY(!basket->sepet.Active());

    QSqlQuery q(server.db());
    // Takes the first basket line of customer 1001 by line order, so the seeded basket must not be
    // empty.
    QVERIFY(q.exec("SELECT s.stokno, s.barkod FROM sepet s WHERE s.carino = 1001 ORDER BY s.sirano LIMIT 1") && q.next());
    const int stokno = q.value(0).toInt();
    QVERIFY(focusItem(client, q.value(1).toString(), stokno));
    lists->openItemEntry(lists->cxGrid1);
    QVERIFY(basket->sepet.Active()); // the basket was loaded to look the item up
    QCOMPARE(*opened, QList<int>{stokno});
    QCOMPARE(basket->sepet.FieldByName("STOKNO").AsInteger(), stokno); // on its line
}

void TstProgram::basketLineOpensItemEntry()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QList<int> *opened = watchItemEntry(seams);
    BasketTab *basket = client.subsystems.basket;
    client.show(basket->ssepet);
    // Focuses the first row and a column, as a user would before choosing the edit command.
    QVERIFY(basket->cxGrid2->focusRecord(0));
    basket->cxGrid2->setFocusedColumn("STOKADI");
    const int stokno = basket->cxGrid2->focusedValue("STOKNO").toInt();
    // This handler must open item entry for the stock number of the focused line.
    basket->Deitir1Click();
    QCOMPARE(*opened, QList<int>{stokno});
}

void TstProgram::stockListFitsTheWindow_data()
{
    // Three window sizes, from the largest down to 1280x800.
    QTest::addColumn<QSize>("window");
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("1600x1000") << QSize(1600, 1000);
    QTest::newRow("1280x800") << QSize(1280, 800);
}

void TstProgram::stockListFitsTheWindow()
{
    QFETCH(QSize, window);
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    client.form->resize(window);
    client.search(QStringLiteral("FREN"));
    DataGrid *grid = client.subsystems.catalogue->cxGrid1;
    QVERIFY(grid->rowCount() > 0);
    // Pending layout events run first, so the column widths and the scroll bar range are final.
    QCoreApplication::processEvents();
    // Every visible column, net and VAT-inclusive prices included, without scrolling sideways.
    QVERIFY(grid->isColumnVisible("NETFIYAT"));
    QVERIFY(grid->isColumnVisible("KDVDAHIL"));
    // A maximum of 0 means the horizontal scroll bar has no range, so every column fits.
    QCOMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
    // A screenshot is saved for each size, for example stock-1280x800.png, in the temp directory.
    const QString shot = QDir::temp().filePath(QStringLiteral("stock-%1x%2.png").arg(window.width()).arg(window.height()));
    QVERIFY(client.form->grab().save(shot));
}

void TstProgram::generalMenuReachesTheRequests()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    // Waiting for the window to become active makes the focus check at the end meaningful.
    QVERIFY(QTest::qWaitForWindowActive(client.form.get()));
    QStringList opened;
    seams.onDialog = [&](QDialog *d) {
        opened << QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    };
    client.form->M1->trigger();
    client.form->N4->trigger();
    // The two triggers must open these two dialogs in this order; each one is rejected at once by
    // the hook.
    QCOMPARE(opened, (QStringList{"Tmailform", "Tkullanicikayit"}));
    client.form->WebSiteItem->trigger();
    QCOMPARE(seams.opened.size(), 1); // the subsystem opens it; the window no longer does
    QCOMPARE(seams.opened.first().first, Deployment::current().webSiteBase);
    // After the web site item, focus must be back in the search box.
    QCOMPARE(QApplication::focusWidget(), client.form->araedit);
}

void TstProgram::announcementSearchesTheCatalogue()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    AnnouncementsTab *duyurular = client.subsystems.content->duyurular;
    client.show(duyurular->sTabSheetduyuru);
    // Five announcements are seeded; the loop focuses them one by one until it reaches the one
    // whose arama field is "BOSCH BUJI".
    QCOMPARE(duyurular->cxGridduyuru->rowCount(), 5);
    int row = 0;
    // The comma expression focuses the row and always yields true, so the loop stops only on a
    // match or after five rows.
    while (row < 5 && (duyurular->cxGridduyuru->focusRecord(row), true)
           && duyurular->cxGridduyuru->focusedValue("arama").toString() != "BOSCH BUJI")
        ++row;
    QVERIFY(row < 5);
    // The double click starts a catalogue search for the announcement's text, which finishes in
    // the background.
    duyurular->cxGridduyuruBandedDuyuruDblClick();
    waitForBackgroundTasks();
    StockLists *lists = client.subsystems.catalogue;
    QVERIFY(lists->sstoklistesi->isCurrent());
    QCOMPARE(client.form->araedit->text(), QStringLiteral("BOSCH BUJI"));
    QVERIFY(lists->stok.RecordCount() > 0);
    // The caption is the record count, "=" and the title, for example "37=Stok Listesi".
    QCOMPARE(lists->sstoklistesi->caption(), QString::number(lists->stok.RecordCount()) + "=Stok Listesi");
}

void TstProgram::startupLoadFillsTheWindow()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QStringList shown;
    // Offered from the start-up load's own UI half, so wait for the screen only.
    const auto loaded = [](Tacilisreklam *w) {
        QElapsedTimer t;
        t.start();
        while (w->loading() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // On the first screen the hook reads the counter, steps to the next screen, reads its counter
    // and arama value, then clicks the image, and the dialog's result is returned.
    seams.onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tacilisreklam *>(d);
        loaded(w);
        shown << w->Label2->text();
        w->Button2Click();
        loaded(w);
        shown << w->Label2->text() << w->arama;
        w->cxImage1Click();
        return w->result();
    };
    client.form->StartStartupLoad();
    QVERIFY(waitForBackgroundTasks());
    Content *content = client.subsystems.content;
    // The start-up load must leave one ticker item, a 409x64 banner, a running animation, the
    // panel heights, five opening screens, and tab captions with their counts.
    QCOMPARE(content->kayanyazi->itemCount(), 1);
    QVERIFY(content->kayanyazi->Active());
    Banners &banners = content->banners();
    QCOMPARE(banners.GifResim1->pixmap().size(), QSize(409, 64));
    QVERIFY(banners.RxGIFAnimator2->isAnimating());
    QCOMPARE(banners.RxGIFAnimator2->height(), 48);
    QCOMPARE(client.form->place("Panel5")->height(), 100);
    QCOMPARE(content->_acilisadet, 5);
    QCOMPARE(client.form->findTab("ssepet")->caption(), QStringLiteral("4=Sepet"));
    QCOMPARE(client.form->findTab("sTabSheetduyuru")->caption(), QStringLiteral("5=Duyurular"));
    // The dealer's seeded order history leaves quantities open.
    QSqlQuery open(server.db());
    QVERIFY(open.exec("SELECT TOTAL(l.miktar - l.teslimmiktar) FROM siparissatir l JOIN siparis s ON s.idno = l.siparis"
                      " WHERE s.carino = 1001 AND l.miktar > l.teslimmiktar") && open.next());
    QVERIFY(open.value(0).toDouble() > 0);
    QCOMPARE(client.form->findTab("sTabbakiyeler")->caption(), QString::number(open.value(0).toDouble()) + "=Bakiyeler");
    // The second screen leads to the new items.
    QCOMPARE(shown, (QStringList{"1 / 5", "2 / 5", "#YENİ#"}));
    // Clicking the image of the second screen, whose arama is "#YENİ#", must make the new items
    // tab current.
    QVERIFY(client.form->findTab("syeniler")->isCurrent());
    // Nothing may reach the user as a dialog or an error during the start-up load.
    QVERIFY(seams.dialogs.isEmpty() && seams.errors.isEmpty());
}

void TstProgram::stockListShowsTheOrderMovementsOfAnItem()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QSqlQuery q(server.db());
    // Picks an item that appears in at least one order line of customer 1001, so its order
    // movement list is not empty.
    QVERIFY(q.exec("SELECT st.stokno, st.barkod FROM siparissatir l JOIN siparis s ON s.idno = l.siparis"
                   " JOIN stok st ON st.stokno = l.stokno WHERE s.carino = 1001 LIMIT 1") && q.next());
    const int stokno = q.value(0).toInt();
    StockLists *lists = client.subsystems.catalogue;
    QVERIFY(focusItem(client, q.value(1).toString(), stokno));
    QList<int> shown, opened;
    seams.onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Ttumsiparisler *>(d)) {
            opened << w->stokno;
            // Collects the stock number of every record in the dialog's list; the comparison below
            // requires them all to be the chosen item.
            for (int r = 0; r < w->bakiyesepet.RecordCount(); ++r) {
                w->bakiyesepet.setRecNo(r);
                shown << w->bakiyesepet.FieldByName("STOK_STOKNO").AsInteger();
            }
        }
        return int(QDialog::Accepted);
    };
    lists->S3->trigger(); // "Siparişleri Göster"
    QCOMPARE(opened, QList<int>{stokno});
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, QList<int>(shown.size(), stokno));
    QVERIFY(seams.errors.isEmpty());
}

void TstProgram::previousOrdersOpenTheBalances()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QSqlQuery q(server.db());
    // Counts the lines still open after deliveries and closings, where miktar exceeds teslimmiktar
    // plus kapanan; the balances dialog must list exactly that many records.
    QVERIFY(q.exec("SELECT COUNT(*) FROM siparissatir l JOIN siparis s ON s.idno = l.siparis"
                   " WHERE s.carino = 1001 AND l.miktar > l.teslimmiktar + l.kapanan") && q.next());
    const int open = q.value(0).toInt();
    QVERIFY(open > 0);
    QList<int> shown;
    seams.onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tbakiyesiparisler *>(d))
            shown << w->bakiyesepet.RecordCount();
        return int(QDialog::Accepted);
    };
    client.subsystems.orders->SipariBakiyeleriniz1->trigger(); // "Sipariş Bakiyeleriniz"
    QCOMPARE(shown, QList<int>{open});
    QVERIFY(seams.errors.isEmpty());
}

void TstProgram::changingCustomerRefreshesTheViews_data()
{
    QTest::addColumn<int>("chosen");
    // One row changes to a different customer and the other picks 1001 again; both must refresh
    // the views.
    QTest::newRow("another customer") << 1002;
    QTest::newRow("the same customer again") << 1001;
}

void TstProgram::changingCustomerRefreshesTheViews()
{
    QFETCH(int, chosen);
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    // Logging in as the representative user makes the customer choice button available.
    ClientFixture client(server, QStringLiteral("TEMSILCI"));
    StockLists *lists = client.subsystems.catalogue;
    BasketTab *basket = client.subsystems.basket;
    client.show(basket->ssepet);
    // The seeded basket of customer 1001 holds four lines.
    QCOMPARE(basket->sepet.RecordCount(), 4); // 1001's basket
    client.search(QStringLiteral("FREN"));
    QVERIFY(lists->stok.RecordCount() > 0);
    QVERIFY(client.form->musteritus->isVisibleTo(client.form.get()));

    // The representative lists his customers and chooses one.
    int listed = 0;
    seams.onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tseccari *>(d);
        if (!w)
            return int(QDialog::Rejected);
        // After listing, the loop focuses the row of the chosen number; if no row matches, the
        // last row stays focused when CariSec runs.
        w->CariListele();
        listed = w->CARILER.RecordCount();
        for (int r = 0; r < listed; ++r)
            if (w->cxGrid1->focusRecord(r) && w->cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt() == chosen)
                break;
        w->CariSec();
        return w->result();
    };
    client.form->musteritus->click();
    // More than two customers must be listed for the representative.
    QVERIFY(listed > 2);
    QVERIFY(seams.errors.isEmpty());

    QSqlQuery q(server.db());
    // Reads the chosen customer's name, code and number of basket lines from the database, to
    // compare with what the client shows.
    QVERIFY(q.exec(QStringLiteral("SELECT cariadi, carikod, (SELECT COUNT(*) FROM sepet WHERE carino = c.carino)"
                                  " FROM cari c WHERE carino = %1").arg(chosen)) && q.next());
    const TSonucBilgisi s = client.form->sbilgi.snapshot();
    QCOMPARE(s.CARINO(), chosen);
    QCOMPARE(s.carikod(), q.value(1).toString());
    // Header
    QCOMPARE(client.form->cariadilbl->text(), q.value(0).toString());
    QCOMPARE(client.form->kullanicilbl->text(), QStringLiteral("TEMSILCI"));
    QVERIFY(client.form->saticilbl->text().startsWith(s.SaticiAdi() + QStringLiteral(" Telefonu: ")));
    // Basket: the new customer's lines, caption and totals
    const int lines = q.value(2).toInt();
    QCOMPARE(basket->sepet.RecordCount(), lines);
    QCOMPARE(basket->ssepet->caption(), ShellTab::captionFor(QStringLiteral("Sepet"), lines));
    // The totals label must equal the overall total that basketTotals computes, formatted with the
    // money format.
    QCOMPARE(basket->geneltoplaml->text(), formatFloat(moneyFormat(), basketTotals(basket->sepet).genel));
    if (lines > 0)
        QCOMPARE(basket->sepet.FieldByName(QStringLiteral("CARINO")).AsInteger(), chosen);
    // Stock list: emptied, "0=Stok Listesi", current, the search box ready
    QCOMPARE(lists->stok.RecordCount(), 0);
    // After the change the stock list is emptied, titled "0=Stok Listesi" and made current, and
    // the last search text stays selected in the box.
    QCOMPARE(lists->sstoklistesi->caption(), QStringLiteral("0=Stok Listesi"));
    QVERIFY(lists->sstoklistesi->isCurrent());
    QCOMPARE(client.form->araedit->selectedText(), QStringLiteral("FREN"));
}

void TstProgram::customerChoiceOpensTheCustomersBalances()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server, QStringLiteral("TEMSILCI"));
    // "Bakiyelerini Göster" on 1002 while the session works for 1001.
    QList<int> balancesOf;
    // The hook serves two dialogs: a balances dialog records its customer number, and the customer
    // dialog focuses the row of 1002 before both are rejected.
    seams.onDialog = [&](QDialog *d) {
        if (auto *b = qobject_cast<Tbakiyesiparisler *>(d)) {
            balancesOf << b->bilgi.CARINO();
            return int(QDialog::Rejected);
        }
        auto *w = qobject_cast<Tseccari *>(d);
        if (!w)
            return int(QDialog::Rejected);
        w->CariListele();
        for (int r = 0; r < w->CARILER.RecordCount(); ++r)
            if (w->cxGrid1->focusRecord(r) && w->cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt() == 1002)
                break;
        w->B1->trigger();
        return int(QDialog::Rejected);
    };
    client.form->musteritus->click();
    QCOMPARE(balancesOf, QList<int>{1002});
    QCOMPARE(client.form->sbilgi.snapshot().CARINO(), 1001); // the session's customer stays
    QVERIFY(seams.errors.isEmpty());
}

void TstProgram::reorderPutsAnOrderIntoTheBasket()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QSqlDatabase db = server.db();
    // An order of the demo dealer with at least three lines of items not on campaign.
    QSqlQuery q(db);
    // Picks the first order of 1001 that has at least three lines whose item has k equal to 0 and
    // no line whose item has k above 0.
    QVERIFY(q.exec("SELECT s.idno FROM siparis s WHERE s.carino = 1001 AND (SELECT COUNT(*) FROM siparissatir l"
                   " JOIN stok st ON st.stokno = l.stokno WHERE l.siparis = s.idno AND st.k = 0) >= 3"
                   " AND NOT EXISTS (SELECT 1 FROM siparissatir l JOIN stok st ON st.stokno = l.stokno"
                   " WHERE l.siparis = s.idno AND st.k > 0) ORDER BY s.idno LIMIT 1") && q.next());
    const int idno = q.value(0).toInt();
    QList<int> stoknos;
    QStringList barkods;
    QVERIFY(q.exec(QStringLiteral("SELECT stokno, barkod FROM siparissatir WHERE siparis = %1 ORDER BY sirano").arg(idno)));
    while (q.next()) {
        stoknos << q.value(0).toInt();
        barkods << q.value(1).toString();
    }
    // The first item has left the catalogue; the second costs 1 234,50 now.
    QVERIFY(q.exec(QStringLiteral("DELETE FROM stok WHERE stokno = %1").arg(stoknos[0])));
    QVERIFY(q.exec(QStringLiteral("UPDATE stok SET listefiyat = 1234.5 WHERE stokno = %1").arg(stoknos[1])));
    QVERIFY(q.exec("SELECT COUNT(*) FROM sepet WHERE carino = 1001") && q.next());
    // The number of basket lines before the reorder, used to check how many lines the reorder
    // adds.
    const int before = q.value(0).toInt();

    PreviousOrdersTab *orders = client.subsystems.orders;
    client.show(orders->sonceki);
    int row = -1;
    // Finds the order's record by walking ONCEKILER, then focuses the same index in the grid, so
    // the grid rows are taken to follow the record order.
    for (int r = 0; r < orders->ONCEKILER.RecordCount() && row < 0; ++r) {
        orders->ONCEKILER.setRecNo(r);
        if (orders->ONCEKILER.FieldByName("IDNO").AsInteger() == idno)
            row = r;
    }
    QVERIFY(row >= 0);
    QVERIFY(orders->cxGrid3->focusRecord(row));
    orders->TekrarSiparis1->trigger(); // "Tekrar Sipariş Ver"
    // The summary dialog comes after background work, so the test waits up to 20 seconds for it.
    QTRY_VERIFY_WITH_TIMEOUT(!seams.dialogs.isEmpty(), 20000);
    QVERIFY(waitForBackgroundTasks());
    const QString summary = seams.dialogTexts().last();
    // Every line except the deleted item's is added, so a three-line order adds two, and the
    // summary starts "2 satır ...".
    const int added = stoknos.size() - 1;
    QVERIFY2(summary.startsWith(QStringLiteral("%1 satır bugünkü fiyatlarla sepete eklendi.").arg(added)), qPrintable(summary));
    QVERIFY(summary.contains(QStringLiteral("Artık bulunmayan ürünler (1):\n  ") + barkods[0]));
    QVERIFY(summary.contains(QStringLiteral("→ 1.234,50")));
    QVERIFY(q.exec("SELECT COUNT(*) FROM sepet WHERE carino = 1001") && q.next());
    QCOMPARE(q.value(0).toInt(), before + added);
    // The basket was reloaded once the lines were in.
    QTRY_COMPARE(client.subsystems.basket->lines()->RecordCount(), before + added);
    QVERIFY(seams.errors.isEmpty());
}

void TstProgram::quickOrderIsInTheGeneralMenu()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    // The action is looked up by its name, and Ctrl+Q must be its shortcut.
    QAction *item = client.form->menuItem(QStringLiteral("HizliSiparis"));
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    item->trigger();
    THizliSiparis *w = client.subsystems.catalogue->quickOrder().window();
    QVERIFY(w);
    // The quick order window must be parented to the form's dialog owner.
    QCOMPARE(w->parentWidget(), client.form->dialogOwner());
    w->close();
}

QTEST_MAIN(TstProgram)
void TstProgram::widenedColumnComesBackAndTheListStillFits()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    // Declared outside the block so the second client can compare against the width set by the
    // first.
    int widened = 0;
    {
        ClientFixture client(server);
        // Shown after the login, as the program does.
        client.form->hide();
        client.form->show();
        client.search(QStringLiteral("FREN"));
        DataGrid *grid = client.subsystems.catalogue->cxGrid1;
        QVERIFY(grid->rowCount() > 0);
        // The new width is 60 pixels wider than the current one, so a 200-pixel column becomes
        // 260.
        widened = grid->columnWidth(QStringLiteral("ADI")) + 60;
        QHeaderView *header = grid->view()->horizontalHeader();
        header->resizeSection(grid->columnIndex(QStringLiteral("ADI")), widened); // the user drags its edge
        // A new search reloads the grid; the dragged width must survive, and the list must still
        // fit without scrolling sideways.
        client.search(QStringLiteral("FAR"));
        QCoreApplication::processEvents();
        QCOMPARE(grid->columnWidth(QStringLiteral("ADI")), widened);
        QCOMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
    }
    // When the first client closes, the layouts must be written to zerdaoto/gorunum.json under the
    // temporary config home.
    QVERIFY(QFile::exists(m_config.filePath(QStringLiteral("zerdaoto/gorunum.json"))));

    ClientFixture again(server);
    again.form->hide();
    again.form->show();
    again.search(QStringLiteral("FREN"));
    QCoreApplication::processEvents();
    DataGrid *grid = again.subsystems.catalogue->cxGrid1;
    QCOMPARE(grid->columnWidth(QStringLiteral("ADI")), widened);
    QCOMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
    // Restoring the default layout clears the user's width, so the column is no longer user-sized,
    // and the list still fits.
    grid->restoreDefaultLayout();
    QVERIFY(!grid->isUserSized(QStringLiteral("ADI")));
    QCOMPARE(grid->view()->horizontalScrollBar()->maximum(), 0);
    GridLayouts::close();
}

#include "tst_program.moc"
