// The basket's background load never puts back rows older than a basket
// loaded meanwhile on the UI thread (after an item was added).
#include "baskettab.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "shelltab.h"
#include "testshell.h"

#include <QtTest>
#include <atomic>

class TstBasketLoad : public QObject
{
    Q_OBJECT
private slots:
    void olderBackgroundRowsAreDropped()
    {
        FakeSeams seams;
        FakeWireServer server;
        std::atomic<int> served{0};
        // The first answer (the tab's load) is slow and has 2 lines; the next has 3.
        server.setHandler([&](const QString &method, const QJsonArray &) -> QJsonArray {
            if (method == "CariVadeGunGecmismiBul")
                return {QString()};
            const int n = ++served;
            if (n == 1)
                QThread::msleep(300);
            TableData t({{"SIRANO", FieldType::Integer}, {"SEC", FieldType::Integer}, {"STOKNO", FieldType::Integer}});
            for (int i = 0; i < (n == 1 ? 2 : 3); ++i) {
                const int r = t.appendRow();
                t.setInt(r, 0, 100 * n + i);
                t.setInt(r, 2, 7 + i);
            }
            return {wire::encodeTable(t, true)};
        });
        TestShell shell;
        server.pointAt(shell.bagc);
        shell.addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi"));
        BasketTab basket(shell, shell.context);
        basket.ssepet->activate(); // the background load starts
        QTRY_COMPARE(served.load(), 1);
        basket.SepetGetir(); // an item was added: the newer basket, on the UI thread
        QCOMPARE(basket.sepet.RecordCount(), 3);
        QVERIFY(waitForBackgroundTasks());
        QCOMPARE(basket.sepet.RecordCount(), 3); // the older rows did not come back
        QCOMPARE(basket.sepet.FieldByName("SIRANO").AsInteger() / 100, 2);
        QCOMPARE(basket.ssepet->caption(), QStringLiteral("3=Sepet"));
        QVERIFY(basket.cxGrid2->isEnabled());
    }
};

QTEST_MAIN(TstBasketLoad)
#include "tst_basketload.moc"
