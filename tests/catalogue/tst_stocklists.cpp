// The catalogue tabs: search box, loads, failures, layout and role columns.
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "searchtext.h"
#include "shelltab.h"
#include "stocklists.h"
#include "testshell.h"

#include <QLineEdit>
#include <QtTest>

// An item packet as the server sends it; `rows` items, IND1 optional.
static QJsonArray itemPacket(int rows, bool withInd1 = true)
{
    // The field order fixes the column indices the loop below writes by: 0 is STOK_STOKNO, 1
    // BARKOD, 2 ADI and 3 LISTEFIYAT1, while the other price columns and DURUM are left unset in
    // every row.
    QList<FieldDef> fields{{"STOK_STOKNO", FieldType::Integer}, {"BARKOD", FieldType::String}, {"ADI", FieldType::String},
                           {"LISTEFIYAT1", FieldType::Float}, {"KAMPFIYAT", FieldType::Float}, {"NETFIYAT", FieldType::Float},
                           {"KDVDAHIL", FieldType::Float}, {"DURUM", FieldType::Integer}};
    // IND1 is appended last, so leaving it out shifts no other index; the "noind1" failure row
    // depends on a packet that lacks only this column.
    if (withInd1)
        fields.append({"IND1", FieldType::Float});
    TableData t(fields);
    for (int i = 0; i < rows; ++i) {
        const int r = t.appendRow();
        // Item numbers start at 100, so the second row is item 101, the one the basket test
        // focuses on.
        t.setInt(r, 0, 100 + i);
        t.setString(r, 1, QStringLiteral("YF-%1").arg(i));
        t.setString(r, 2, QStringLiteral("YAG FILTRESI %1").arg(i));
        // Every row gets the same list price, 1234.5, which under the Turkish default locale
        // displays as "1.234,50".
        t.setFloat(r, 3, 1234.5);
    }
    return QJsonArray{wire::encodeTable(t, true)};
}

// Each slot runs with a fresh shell, server and lists built by init, and cleanup waits for
// background work before tearing them down, so a load from one test cannot land in the next.
class TstStockLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void foldingTable_data();
    void foldingTable();
    void typingFoldsTurkishLetters();
    void twoLettersWarnAndSendNothing();
    void threeLettersWithBlanksAreSentAsTyped();
    void searchWithNoRows();
    void araWhileSearchingDoesNothing();
    void failedSearchEmptiesTheList_data();
    void failedSearchEmptiesTheList();
    void failedNewItemsKeepTheirRows();
    void secondShowingWhileLoadingLoadsOnceMore();
    void clearEmptiesTheList();
    void customerChangeDropsARunningSearch();
    void wideAndNarrow_data();
    void wideAndNarrow();
    void roleColumns_data();
    void roleColumns();
    void itemInTheBasketOpensItsLine();

private:
    std::unique_ptr<FakeSeams> m_seams;
    QList<FakeWireServer::Call> searches() const;
    void startSlowSearch(); // "FREN", answered after 300 ms
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    StockLists *m_lists = nullptr;
    ShellTab *m_otherTab = nullptr;
    // This is what the fake server answers to every call. Tests swap it for fewer rows, a packet
    // without IND1, a delayed packet or a throw, and the handler reads it at call time, so a
    // change applies from the next call on.
    std::function<QJsonArray()> m_reply;
};

void TstStockLists::initTestCase()
{
    // The Turkish default locale decides how numbers are displayed, such as the decimal comma
    // checked on LISTEFIYAT1.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
}

void TstStockLists::init()
{
    m_seams = std::make_unique<FakeSeams>();
    // The default answer is three items, so a plain search gives a caption count of 3 and three
    // grid rows.
    m_reply = [] { return itemPacket(3); };
    m_server = std::make_unique<FakeWireServer>();
    // Every call gets the item packet (the basket and the warning too: they
    // only need to answer something).
    m_server->setHandler([this](const QString &, const QJsonArray &) { return m_reply(); });
    m_shell = std::make_unique<TestShell>();
    // pointAt connects the shell's connection object bagc to the fake server; tests break that
    // link later by changing its Port parameter.
    m_server->pointAt(m_shell->bagc);
    // The lists are parented to the shell, so resetting m_shell in cleanup also destroys them.
    m_lists = new StockLists(*m_shell, m_shell->context, m_shell.get());
    // A second tab exists so tests can make it current and then check that the lists switch back
    // to the stock list tab.
    m_otherTab = m_shell->addTab(QStringLiteral("ssepet"), QStringLiteral("Sepet"));
    // 1600 pixels is above the 1152 boundary checked in wideAndNarrow, so tests start in the wide
    // layout.
    m_shell->resize(1600, 900);
    m_shell->QWidget::show();
}

void TstStockLists::cleanup()
{
    // Waiting first lets any running search or load finish while the shell and server it uses
    // still exist; the shell is then destroyed before the server it talks to.
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

QList<FakeWireServer::Call> TstStockLists::searches() const
{
    // Only calls to the search method are counted, because init's handler also answers basket and
    // other calls.
    return m_server->callsOf(QStringLiteral("StokAraGetir"));
}

void TstStockLists::foldingTable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Each row maps typed text to what foldSearchText returns: Turkish letters lose their marks
    // and everything is upper-cased, with both dotless ı and dotted İ becoming I.
    QTest::newRow("çiğ") << "çiğ" << "CIG";
    QTest::newRow("all lower") << "ğüşöçı" << "GUSOCI";
    QTest::newRow("all upper") << "ĞÜŞİÖÇ" << "GUSIOC";
    QTest::newRow("plain i") << "fiat" << "FIAT";
    // Digits, hyphens and blanks pass through unchanged; only letters are upper-cased.
    QTest::newRow("digits and marks") << "0z5-706 875" << "0Z5-706 875";
}

void TstStockLists::foldingTable()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(foldSearchText(typed), shown);
}

void TstStockLists::typingFoldsTurkishLetters()
{
    // Key by key, as typed (QTest::keyClicks takes ASCII only).
    for (const QChar c : QStringLiteral("çiğ")) {
        // Each character is sent as a key press carrying its text, so the edit's own input
        // handling does the folding, and the result must match the table's "çiğ" row.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(m_shell->araedit, &press);
    }
    QCOMPARE(m_shell->araedit->text(), QStringLiteral("CIG"));
}

void TstStockLists::twoLettersWarnAndSendNothing()
{
    // The other tab is made current first, so the test can show that even a rejected search brings
    // the stock list tab forward.
    m_otherTab->activate();
    // The length rule is applied to the trimmed text, so "  AB  " counts as two letters and gets
    // the warning.
    m_shell->araedit->setText(QStringLiteral("  AB  "));
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Lütfen en az 3 harf giriniz !"));
    QCOMPARE(m_seams->dialogs.last().kind, int(mtWarning));
    // No StokAraGetir call goes out, and the stock dataset stays closed.
    QVERIFY(searches().isEmpty());
    QVERIFY(m_lists->sstoklistesi->isCurrent());
    QVERIFY(!m_lists->stok.Active());
}

void TstStockLists::threeLettersWithBlanksAreSentAsTyped()
{
    // Trimmed, this is three letters and passes the length rule, yet the parameter sent is the
    // untrimmed text with its blanks.
    m_shell->araedit->setText(QStringLiteral("  YAG  "));
    QTest::keyClick(m_shell->araedit, Qt::Key_Return);
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(searches().size(), 1);
    const QJsonArray params = searches().first().params;
    QCOMPARE(params.at(0).toString(), QStringLiteral("  YAG  "));
    // The second parameter is an object whose type field names the result-info class.
    QCOMPARE(params.at(1).toObject().value("type").toString(), QStringLiteral("baglantiu.TSonucBilgisi"));
    // The caption carries the row count before "=", here 3 from the default packet.
    QCOMPARE(m_lists->sstoklistesi->caption(), QStringLiteral("3=Stok Listesi"));
    QCOMPARE(m_lists->cxGrid1->rowCount(), 3);
    QCOMPARE(m_lists->stok.FieldByName("LISTEFIYAT1").DisplayText(), QStringLiteral("1.234,50"));
    // The edit is enabled again once the search has finished.
    QVERIFY(m_shell->araedit->isEnabled());
}

void TstStockLists::searchWithNoRows()
{
    // An empty packet counts as success rather than failure: the caption reads 0 and no dialog
    // appears.
    m_reply = [] { return itemPacket(0); };
    m_shell->araedit->setText(QStringLiteral("YOKBOYLEBIRSEY"));
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_lists->sstoklistesi->caption(), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(m_lists->cxGrid1->rowCount(), 0);
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstStockLists::startSlowSearch()
{
    m_reply = [] {
        // The sleep runs inside the server handler and keeps the search in flight for 300 ms, so
        // the caller can act while searching() is true.
        QThread::msleep(300);
        return itemPacket(3);
    };
    m_shell->araedit->setText(QStringLiteral("FREN"));
    m_lists->araeditEnter();
}

void TstStockLists::araWhileSearchingDoesNothing()
{
    startSlowSearch();
    QVERIFY(m_lists->searching());
    // Clear, the other button and Enter are all tried during the search; none of them starts a
    // second call or clears the edit.
    m_lists->SpeedButton2Click();
    m_lists->SpeedButton1Click();
    QTest::keyClick(m_shell->araedit, Qt::Key_Return);
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(searches().size(), 1);
    QCOMPARE(m_shell->araedit->text(), QStringLiteral("FREN")); // "Temizle" did nothing either
}

void TstStockLists::failedSearchEmptiesTheList_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("server error") << "error";
    QTest::newRow("packet without IND1") << "noind1";
    QTest::newRow("server down") << "down";
}

void TstStockLists::failedSearchEmptiesTheList()
{
    QFETCH(QString, failure);
    m_shell->araedit->setText(QStringLiteral("FREN"));
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    // A first successful search fills three records, so the empty list afterwards proves that the
    // failure cleared them.
    QCOMPARE(m_lists->stok.RecordCount(), 3);

    // There are three ways to fail: the handler throws, the packet lacks the IND1 column, or the
    // connection's port is set to 1 so that no server answers.
    if (failure == "error")
        m_reply = []() -> QJsonArray { throw std::runtime_error("Veritabanı meşgul"); };
    else if (failure == "noind1")
        m_reply = [] { return itemPacket(2, false); };
    else
        m_shell->bagc.Params["Port"] = QStringLiteral("1");
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    // Whatever the cause, the list is emptied, the same connection message is shown as a dialog,
    // and the caption drops its count entirely instead of showing 0.
    QCOMPARE(m_lists->stok.RecordCount(), 0);
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QCOMPARE(m_lists->sstoklistesi->caption(), QStringLiteral("Stok Listesi"));
    QVERIFY(m_shell->araedit->isEnabled());
    QVERIFY(m_seams->errors.isEmpty());
    // Only the unreachable-server case produces plain messages, 11 of them; the other two cases
    // produce none.
    QCOMPARE(m_seams->plain.size(), failure == "down" ? 11 : 0);
}

void TstStockLists::failedNewItemsKeepTheirRows()
{
    // syenilerShow loads the new-items tab, and its three rows come from the default packet.
    m_lists->syenilerShow();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_lists->YENILER.RecordCount(), 3);
    QCOMPARE(m_lists->syeniler->caption(), QStringLiteral("3=Yeni Stoklar"));
    // After the port change the second load fails, but unlike the search, the new-items table
    // keeps its three earlier rows and its grid stays enabled.
    m_shell->bagc.Params["Port"] = QStringLiteral("1");
    m_lists->syenilerShow();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_lists->YENILER.RecordCount(), 3);
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogTexts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QVERIFY(m_lists->cxGrid6->isEnabled());
    QCOMPARE(m_lists->cxGrid6->rowCount(), 3);
}

void TstStockLists::secondShowingWhileLoadingLoadsOnceMore()
{
    // inside counts the handler calls running at the same moment, and most keeps the highest value
    // seen; both are read after all loads have ended.
    std::atomic<int> inside{0}, most{0};
    m_reply = [&] {
        most = std::max(most.load(), ++inside);
        QThread::msleep(200);
        --inside;
        return itemPacket(2);
    };
    // These are three showings in a row while the first load is still sleeping. The result is the
    // running load plus exactly one more, never three calls and never two running together.
    m_lists->skampanyaliShow();
    m_lists->skampanyaliShow();
    m_lists->skampanyaliShow();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_server->methods(), QStringList({"KampanyaliVer2", "KampanyaliVer2"})); // the running load, then one more
    QCOMPARE(most.load(), 1);        // never two at once
    // The caption shows the count 2 from the packet this handler returns.
    QCOMPARE(m_lists->skampanyali->caption(), QStringLiteral("2=Kampanyalı"));
}

void TstStockLists::clearEmptiesTheList()
{
    m_shell->araedit->setText(QStringLiteral("FREN"));
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    // Making the other tab current before Clear shows that Clear also brings the stock list tab
    // forward.
    m_otherTab->activate();
    // Clear acts on a finished search: the records, the caption count and the edit text all go.
    m_lists->SpeedButton1Click();
    QCOMPARE(m_lists->stok.RecordCount(), 0);
    QCOMPARE(m_lists->sstoklistesi->caption(), QStringLiteral("Stok Listesi"));
    QVERIFY(m_lists->sstoklistesi->isCurrent());
    QVERIFY(m_shell->araedit->text().isEmpty());
}

// A search still running when the representative picks another customer
// priced its rows for the previous one: they must not fill the list after it.
void TstStockLists::customerChangeDropsARunningSearch()
{
    startSlowSearch();
    QVERIFY(m_lists->searching());
    // The search is dropped while it runs, so its late rows must not fill the list; unlike a
    // failure, the caption keeps a 0 count and no dialog or error is raised.
    m_lists->clearForCustomerChange();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_lists->stok.RecordCount(), 0);
    QCOMPARE(m_lists->sstoklistesi->caption(), QStringLiteral("0=Stok Listesi"));
    QVERIFY(m_seams->dialogs.isEmpty() && m_seams->errors.isEmpty());
}

void TstStockLists::wideAndNarrow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    // Width 1152 is the last narrow width and 1153 the first wide one.
    QTest::newRow("1152 counts as narrow") << 1152 << false;
    QTest::newRow("1153 is wide") << 1153 << true;
    QTest::newRow("1000 narrow") << 1000 << false;
}

void TstStockLists::wideAndNarrow()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    m_shell->resize(width, 800);
    // StokGridDuzenle rereads the shell width. In the wide layout the four price columns show,
    // FiyatBilgisi is hidden and rows are 80 high; in the narrow layout this is reversed, with
    // FiyatBilgisi 150 wide and rows 100 high.
    m_lists->StokGridDuzenle();
    DataGrid *g = m_lists->cxGrid1;
    for (const char *price : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        QCOMPARE(g->isColumnVisible(price), wide);
    QCOMPARE(g->isColumnVisible("FiyatBilgisi"), !wide);
    QCOMPARE(g->rowHeight(), wide ? 80 : 100);
    if (!wide)
        QCOMPARE(g->columnWidth("FiyatBilgisi"), 150);
}

void TstStockLists::roleColumns_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("repColumns");
    QTest::addColumn<bool>("campaignColumns");
    // Types 1 and 2 get the KALAN and order columns. Type 4 loses the campaign column K, KAMPFIYAT
    // and the campaign tab, while types 0 and 3 keep the campaign parts.
    QTest::newRow("representative 1") << 1 << true << true;
    QTest::newRow("representative 2") << 2 << true << true;
    QTest::newRow("customer 3") << 3 << false << true;
    QTest::newRow("customer 4") << 4 << false << false;
    QTest::newRow("plain customer") << 0 << false << true;
}

void TstStockLists::roleColumns()
{
    QFETCH(int, type);
    QFETCH(bool, repColumns);
    QFETCH(bool, campaignColumns);
    // shape applies the customer type to the shell before the lists lay out their grids again.
    m_shell->shape(customerTypeOf(type));
    m_shell->resize(1600, 900);
    m_lists->StokGridDuzenle(); // the wide layout must not bring campaign prices back
    for (DataGrid *g : {m_lists->cxGrid1, m_lists->cxGrid6, m_lists->cxkampanyali})
        for (const char *c : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
            // Each role column's visibility and its isColumnOffered result must both match the
            // role.
            QCOMPARE(g->isColumnVisible(c), repColumns);
            QCOMPARE(g->isColumnOffered(c), repColumns);
        }
    // The campaign columns are checked only on the list and new-items grids, not on the campaign
    // grid.
    for (DataGrid *g : {m_lists->cxGrid1, m_lists->cxGrid6})
        for (const char *c : {"K", "KAMPFIYAT"}) {
            QCOMPARE(g->isColumnVisible(c), campaignColumns);
            QCOMPARE(g->isColumnOffered(c), campaignColumns);
        }
    QCOMPARE(m_lists->skampanyali->isTabVisible(), campaignColumns); // type 4 loses the whole tab
}

void TstStockLists::itemInTheBasketOpensItsLine()
{
    // A basket of one line for item 101; the list row of 101 opens that line.
    TableData line({{"SIRANO", FieldType::Integer}, {"STOKNO", FieldType::Integer}, {"BARKOD", FieldType::String},
                    {"STOKADI", FieldType::String}, {"KDV", FieldType::Float}, {"BIRIMFIYAT", FieldType::Float},
                    {"MIKTAR", FieldType::Float}, {"INDIRIMORANI1", FieldType::Float}, {"INDIRIMORANI2", FieldType::Float},
                    {"INDIRIMORANI3", FieldType::Float}, {"INDIRIMORANI4", FieldType::Float}});
    // The single basket line has SIRANO 77 for item 101; its other fields are left unset.
    const int r = line.appendRow();
    line.setInt(r, 0, 77);
    line.setInt(r, 1, 101);
    TClientDataSet sepet;
    sepet.loadFromPacket(std::move(line));
    m_server->setHandler([this](const QString &m, const QJsonArray &) {
        // ResimVer5 is answered with a zero and a null value, and every other call still gets the
        // item packet.
        return m == "ResimVer5" ? QJsonArray{0, QJsonValue()} : m_reply(); // no picture
    });
    int asked = 0;
    // The basket getter counts how often it is asked and hands back sepet; the other two members
    // are left empty.
    m_lists->itemEntry().setBasket({[&] { ++asked; return &sepet; }, {}, {}});
    QList<int> opened;
    // Instead of showing the line dialog, the fake records which basket line is current when the
    // dialog opens, then rejects it.
    m_seams->onDialog = [&](QDialog *) { opened << sepet.FieldByName("SIRANO").AsInteger(); return int(QDialog::Rejected); };

    // Empty list: nothing happens, the basket is not even asked.
    m_lists->openItemEntry(m_lists->cxGrid1);
    // With no rows in the grid, openItemEntry returns before asking for the basket.
    QCOMPARE(asked, 0);

    m_shell->araedit->setText(QStringLiteral("FREN"));
    m_lists->araeditEnter();
    QVERIFY(waitForBackgroundTasks());
    // Record 1 is the second row, item 101 (100 + 1), which matches the basket line.
    QVERIFY(m_lists->cxGrid1->focusRecord(1)); // STOK_STOKNO 101
    m_lists->openItemEntry(m_lists->cxGrid1);
    // The basket is asked twice, once to find the line for item 101 and once by the dialog; the
    // recorded line is 77, so the dialog opened on that line.
    QCOMPARE(asked, 2); // looked up, then read by the line's dialog
    QCOMPARE(opened, QList<int>{77});
}

QTEST_MAIN(TstStockLists)
#include "tst_stocklists.moc"
