// From the search box to a sent order with the keyboard alone: every step
// below is a key pressed on the widget that has the focus; the test only
// looks at what the program shows and what the server stored.
#include "baskettab.h"
#include "clientfixture.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "onaysip.h"
#include "program.h"
#include "shelltab.h"
#include "stocklists.h"
#include "stokayarinti.h"
#include "testserver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

// A key on whatever has the focus, as the keyboard would send it.
bool press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *w = focused();
    if (!w)
        return false;
    QTest::keyClick(w, Qt::Key(key), modifiers);
    return true;
}

bool type(const QString &text)
{
    QWidget *w = focused();
    if (!w)
        return false;
    QTest::keyClicks(w, text);
    return true;
}

// Tab until `reached` holds for the focused widget; false after 20 presses.
bool tabUntil(const std::function<bool(QWidget *)> &reached)
{
    for (int i = 0; i < 20; ++i) {
        if (focused() && reached(focused()))
            return true;
        press(Qt::Key_Tab);
    }
    return false;
}

// Down until the grid's focused row holds `stokno` in `field`; false at the end of the list.
bool downTo(DataGrid *grid, const QString &field, int stokno)
{
    for (int i = 0; i <= grid->rowCount(); ++i) {
        if (grid->focusedValue(field).toInt() == stokno)
            return true;
        press(Qt::Key_Down);
    }
    return false;
}

// What the window system does for a window being shown modally; the
// offscreen platform leaves it to the program.
bool activate(QWidget *window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class TstKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void searchToSentOrderWithKeysOnly();
    void keysAreInTheMenu();
    void downFromAnEmptyListStaysInTheBox();
};

void TstKeyboard::searchToSentOrderWithKeysOnly()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QVERIFY(activate(client.form.get()));
    StockLists *lists = client.subsystems.catalogue;
    BasketTab *basket = client.subsystems.basket;

    // An item of the catalogue that is not in the dealer's basket yet.
    QSqlQuery q(server.db());
    QVERIFY(q.exec("SELECT stokno, barkod FROM stok WHERE stokno NOT IN (SELECT stokno FROM sepet WHERE carino = 1001)"
                   " AND length(barkod) >= 5 ORDER BY stokno LIMIT 1") && q.next());
    const int stokno = q.value(0).toInt();
    const QString barkod = q.value(1).toString();
    QVERIFY(q.exec("SELECT COALESCE(MAX(idno), 0) FROM siparis") && q.next());
    const int lastOrder = q.value(0).toInt();

    // Ctrl+F: the search box, whatever had the focus.
    client.form->setFocus();
    QVERIFY(press(Qt::Key_F, Qt::ControlModifier));
    QCOMPARE(focused(), client.form->araedit);
    QVERIFY(type(barkod));
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(lists->cxGrid1->rowCount() > 0);
    QCOMPARE(focused(), client.form->araedit); // the search gives the focus back to the box

    // Down: into the list; then down to the item.
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(focused(), lists->cxGrid1->view());
    QVERIFY(downTo(lists->cxGrid1, QStringLiteral("STOK_STOKNO"), stokno));

    // Enter: item entry with the quantity selected; typing replaces it, Enter adds.
    struct Seen { bool entry = false, quantitySelected = false, confirm = false; } seen;
    seams.onDialog = [&seen](QDialog *d) {
        d->show();
        if (!activate(d))
            return int(QDialog::Rejected);
        if (auto *entry = qobject_cast<Tstokayarinti *>(d)) {
            if (seen.entry)
                return int(QDialog::Rejected);
            seen.entry = true;
            seen.quantitySelected = (focused() == entry->adet || entry->adet->isAncestorOf(focused()))
                && entry->adet->findChild<QLineEdit *>()->selectedText() == entry->adet->text();
            type(QStringLiteral("3"));
            press(Qt::Key_Return);
        } else if (auto *confirm = qobject_cast<TONAYSIP *>(d)) {
            seen.confirm = true;
            // Delivery is chosen already; a cargo type, its carrier, a note, "Evet".
            const auto inGroup = [confirm](QWidget *w) { return confirm->boxkargo->isAncestorOf(w); };
            if (tabUntil(inGroup))
                press(Qt::Key_Space);
            if (tabUntil([confirm](QWidget *w) { return w == confirm->kargocombo; }))
                press(Qt::Key_Down);
            if (tabUntil([confirm](QWidget *w) { return w == confirm->aciklamagir; }))
                type(QStringLiteral("Klavyeyle verildi"));
            if (tabUntil([confirm](QWidget *w) { return w == confirm->Button1; }))
                press(Qt::Key_Space);
        }
        const int result = d->result();
        d->hide();
        return result;
    };
    QVERIFY(press(Qt::Key_Return));
    QVERIFY(seen.entry);
    QVERIFY(seen.quantitySelected);
    QVERIFY(q.exec(QStringLiteral("SELECT miktar FROM sepet WHERE carino = 1001 AND stokno = %1").arg(stokno)) && q.next());
    QCOMPARE(q.value(0).toDouble(), 3.0);

    // F9: the basket, the focus on its lines. Space ticks only the new line.
    QVERIFY(activate(client.form.get()));
    QVERIFY(press(Qt::Key_F9));
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(basket->ssepet->isCurrent());
    QCOMPARE(focused(), basket->cxGrid2->view());
    for (int row = 0; row < basket->cxGrid2->rowCount(); ++row) {
        const bool ours = basket->cxGrid2->focusedValue("STOKNO").toInt() == stokno;
        if ((basket->cxGrid2->focusedValue("SEC").toInt() == 1) != ours)
            QVERIFY(press(Qt::Key_Space));
        QVERIFY(press(Qt::Key_Down));
    }
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(q.exec("SELECT stokno FROM sepet WHERE carino = 1001 AND sec = 1"));
    QList<int> ticked;
    while (q.next())
        ticked << q.value(0).toInt();
    QCOMPARE(ticked, QList<int>{stokno});

    // Ctrl+Enter: "Gönder"; the confirmation is answered by keys.
    QVERIFY(press(Qt::Key_Return, Qt::ControlModifier));
    QTRY_VERIFY(seen.confirm); // a button's shortcut clicks it a moment later, as the mouse would
    QVERIFY(!seams.dialogs.isEmpty());
    QCOMPARE(seams.dialogs.last().kind, int(mtInformation)); // the order was sent

    QVERIFY(q.exec(QStringLiteral("SELECT o.idno, o.aciklama, l.stokno, l.miktar FROM siparis o"
                                  " JOIN siparissatir l ON l.siparis = o.idno WHERE o.idno > %1").arg(lastOrder)));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toString(), QStringLiteral("Klavyeyle verildi"));
    QCOMPARE(q.value(2).toInt(), stokno);
    QCOMPARE(q.value(3).toDouble(), 3.0);
    QVERIFY(!q.next()); // one order of one line
}

void TstKeyboard::keysAreInTheMenu()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    // Each key can be found in the general menu, where the menu shows it.
    const struct { const char *item; QKeySequence key; } items[] = {
        {"StokAra", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {"SepeteGit", QKeySequence(Qt::Key_F9)},
        {"KlavyeKisayollari", QKeySequence(Qt::Key_F1)},
    };
    for (const auto &i : items) {
        QAction *a = client.form->menuItem(QLatin1String(i.item));
        QVERIFY2(a, i.item);
        QCOMPARE(a->shortcut(), i.key);
    }
    QVERIFY(activate(client.form.get()));
    QVERIFY(press(Qt::Key_F1));
    QVERIFY(!seams.dialogs.isEmpty());
    QCOMPARE(seams.dialogs.last().text, keyboardHelpText());
    QVERIFY(keyboardHelpText().contains(QStringLiteral("F9")));
    QVERIFY(client.subsystems.basket->Button1->toolTip().contains(QStringLiteral("Ctrl+Enter")));
}

void TstKeyboard::downFromAnEmptyListStaysInTheBox()
{
    TestServer server;
    QVERIFY(server.start());
    FakeSeams seams;
    ClientFixture client(server);
    QVERIFY(activate(client.form.get()));
    client.form->araedit->setFocus();
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(focused(), client.form->araedit);
    // Enter on a list without rows opens nothing.
    int dialogs = 0;
    seams.onDialog = [&dialogs](QDialog *) { ++dialogs; return int(QDialog::Rejected); };
    client.subsystems.catalogue->cxGrid1->view()->setFocus();
    QVERIFY(press(Qt::Key_Return));
    QCOMPARE(dialogs, 0);
}

QTEST_MAIN(TstKeyboard)
#include "tst_keyboard.moc"
