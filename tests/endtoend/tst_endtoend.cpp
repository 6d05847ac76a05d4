// The dealer's whole path through the real windows against the real server:
// log in, search, add an item, select it, send it with a carrier and a
// message; the order is in the server's database, the basket no longer
// holds the line, and the previous orders list it with its line.
#include "ayrintisiparis.h"
#include "baskettab.h"
#include "datagrid.h"
#include "deployment.h"
#include "fakeseams.h"
#include "girisform.h"
#include "mainwindow.h"
#include "onaysip.h"
#include "oncekisiparisler.h"
#include "orderpanels.h"
#include "program.h"
#include "shelltab.h"
#include "stocklists.h"
#include "stokayarinti.h"
#include "testserver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void dealerSendsAnOrder();
};

// Answers the program's dialogs as the dealer would.
static int answer(QDialog *dialog)
{
    if (auto *login = qobject_cast<Tgirisform *>(dialog)) {
        login->adi->setText(QStringLiteral("DEMO"));
        login->sifre->setText(QStringLiteral("1234"));
        login->Button1Click();
        waitForBackgroundTasks();
        return login->result();
    }
    if (auto *entry = qobject_cast<Tstokayarinti *>(dialog)) {
        entry->show();
        // Quantity 2, which the basket row and the order line are later checked to hold.
        entry->adet->setValue(2);
        entry->ParcaliTus1->click();
        return entry->result();
    }
    if (auto *confirm = qobject_cast<TONAYSIP *>(dialog)) {
        confirm->show();
        // "Kurye" has a single carrier, which is chosen by itself.
        for (int i = 0; i < confirm->boxkargo->count(); ++i)
            if (confirm->boxkargo->text(i) == QStringLiteral("Kurye"))
                confirm->boxkargo->button(i)->click();
        // The same message is later looked for in the order row and in its detail window.
        confirm->aciklamagir->setPlainText(QStringLiteral("Öğleden önce teslim lütfen."));
        confirm->Button1->click();
        return confirm->result();
    }
    // Any other dialog is rejected.
    return QDialog::Rejected;
}

void TstEndToEnd::dealerSendsAnOrder()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QTemporaryDir home;
    // The program's settings go under the temporary directory rather than the real configuration.
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    TestServer server;
    QVERIFY(server.start());
    // The registered name differs from the serial file below in case and trailing newline; the
    // login checks pass only if the program matches the two up.
    QVERIFY(server.registerWorkstation(QStringLiteral("E2E-DISK-1"), QStringLiteral("DEMO")));
    QDir().mkpath(home.path() + "/sys/block/sda/device");
    QFile serial(home.path() + "/sys/block/sda/device/serial");
    QVERIFY(serial.open(QIODevice::WriteOnly));
    serial.write("e2e-disk-1\n");
    serial.close();
    Deployment &d = Deployment::current();
    // The program reads its system files under the temporary root and talks only to the test
    // server.
    d.systemRoot = home.path();
    d.serverHost = QStringLiteral("127.0.0.1");
    d.serverPort = server.port();
    d.webSiteBase = QStringLiteral("http://127.0.0.1:%1/").arg(server.httpPort());

    FakeSeams seams;
    seams.onDialog = answer;
    TForm1 form;
    const Subsystems installed = installSubsystems(form);
    // FormCreate shows the login dialog, which answer fills in.
    form.FormCreate(); // the login dialog, answered above
    QVERIFY(seams.exits.isEmpty());
    // Customer 1001 is the one every SQL query below filters on.
    QCOMPARE(form.sbilgi.snapshot().CARINO(), 1001);
    form.resize(1600, 900);
    form.show();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(form.kullanicilbl->text(), QStringLiteral("DEMO"));

    // Search and add the first item that is not in the basket yet.
    StockLists *lists = installed.catalogue;
    form.araedit->setText(QStringLiteral("BUJI"));
    QTest::keyClick(form.araedit, Qt::Key_Return);
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(lists->stok.RecordCount() > 0);
    QSqlQuery q(server.db());
    int row = 0, stokno = 0;
    // Picks the first listed item with no basket line for customer 1001, so the new line can be
    // found by its stock number.
    for (; row < lists->cxGrid1->rowCount(); ++row) {
        QVERIFY(lists->cxGrid1->focusRecord(row));
        stokno = lists->cxGrid1->focusedValue(QStringLiteral("STOK_STOKNO")).toInt();
        q.prepare("SELECT COUNT(*) FROM sepet WHERE carino = 1001 AND stokno = ?");
        q.addBindValue(stokno);
        QVERIFY(q.exec() && q.next());
        if (q.value(0).toInt() == 0)
            break;
    }
    // Opens the item entry dialog, answered with quantity 2, which adds the basket line.
    lists->openItemEntry(lists->cxGrid1);
    q.prepare("SELECT sirano, miktar FROM sepet WHERE carino = 1001 AND stokno = ?");
    q.addBindValue(stokno);
    QVERIFY(q.exec() && q.next());
    // sirano identifies the new line through the rest of the test.
    const int sirano = q.value(0).toInt();
    QCOMPARE(q.value(1).toDouble(), 2.0);

    // Only the new line goes with this order.
    BasketTab *basket = installed.basket;
    basket->ssepet->activate();
    QVERIFY(waitForBackgroundTasks());
    basket->Button5Click();
    // Focuses the new line so the SEC column of that line is the one Deitir1Click acts on.
    for (int r = 0; r < basket->cxGrid2->rowCount(); ++r) {
        QVERIFY(basket->cxGrid2->focusRecord(r));
        if (basket->cxGrid2->focusedValue(QStringLiteral("SIRANO")).toInt() == sirano)
            break;
    }
    basket->cxGrid2->setFocusedColumn(QStringLiteral("SEC"));
    basket->Deitir1Click();
    // Counted before sending so the reloaded basket can be checked for exactly one line fewer.
    const int linesBefore = basket->sepet.RecordCount();

    // The confirmation dialog, answered with the carrier and message, opens from here.
    basket->Button1Click(); // "Gönder"
    QVERIFY(seams.dialogTexts().contains(QStringLiteral("Siparişiniz Gönderildi !")));
    QVERIFY(seams.errors.isEmpty());

    // The order and its line are on the server; the basket was reloaded without it.
    QVERIFY(q.exec("SELECT idno, aciklama, kargoturu, kargofirma FROM siparis WHERE carino = 1001 ORDER BY idno DESC LIMIT 1")
            && q.next());
    const int idno = q.value(0).toInt();
    QCOMPARE(q.value(1).toString(), QStringLiteral("Öğleden önce teslim lütfen."));
    // A carrier company was recorded, so the carrier choice reached the server.
    QVERIFY(q.value(3).toInt() > 0);
    q.prepare("SELECT stokno, miktar FROM siparissatir WHERE siparis = ?");
    q.addBindValue(idno);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), stokno);
    QCOMPARE(q.value(1).toDouble(), 2.0);
    QVERIFY(!q.next()); // only the selected line
    q.prepare("SELECT COUNT(*) FROM sepet WHERE sirano = ?");
    q.addBindValue(sirano);
    QVERIFY(q.exec() && q.next());
    QCOMPARE(q.value(0).toInt(), 0);
    QCOMPARE(basket->sepet.RecordCount(), linesBefore - 1);
    QVERIFY(!basket->sepet.Locate(QStringLiteral("SIRANO"), sirano));
    // The basket tab's caption now carries the reduced count.
    QCOMPARE(basket->ssepet->caption(), QStringLiteral("%1=Sepet").arg(linesBefore - 1));

    // "Önceki Siparişler": the order comes first, and its detail shows the line.
    PreviousOrdersTab *orders = installed.orders;
    orders->sonceki->activate();
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(orders->cxGrid3->focusRecord(0));
    QCOMPARE(orders->cxGrid3->focusedValue(QStringLiteral("IDNO")).toInt(), idno);
    QCOMPARE(orders->cxGrid3->focusedValue(QStringLiteral("VERENINNOTU")).toString(), QStringLiteral("Öğleden önce teslim lütfen."));
    QList<QVariantList> detail;
    QString message;
    // The detail window is read inside the hook while it is open, then accepted.
    seams.onDialog = [&](QDialog *d) {
        if (auto *w = qobject_cast<Tayrinti_siparis *>(d)) {
            for (int r = 0; r < w->sepet.RecordCount(); ++r) {
                w->sepet.setRecNo(r);
                detail << QVariantList{w->sepet.FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger(),
                                       w->sepet.FieldByName(QStringLiteral("MIKTAR")).AsFloat()};
            }
            message = w->bilgiler->_sizin->toPlainText();
        }
        return int(QDialog::Accepted);
    };
    // Opens the detail of the focused order, the newest one checked above.
    orders->S1Click();
    QVERIFY(seams.errors.isEmpty());
    QCOMPARE(detail, (QList<QVariantList>{{stokno, 2.0}}));
    QCOMPARE(message, QStringLiteral("Öğleden önce teslim lütfen."));
}

QTEST_MAIN(TstEndToEnd)
#include "tst_endtoend.moc"
