// The background view load: one more load for a request made while one
// runs, stale rows dropped, the view restored before a failure is told, and
// each way of telling a failure.
#include "busyindicator.h"
#include "clientdataset.h"
#include "datagrid.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "session.h"
#include "tabload.h"

#include <QtTest>
#include <atomic>

// Lets LoadFailure be used as a QTest data column.
Q_DECLARE_METATYPE(LoadFailure)

namespace {

const GridColumn kColumns[] = {{"ADI", "Adı", 1, Show::Yes}};

// A server reply holding one encoded table of n rows, so a reply's row count shows which load it
// came from.
QJsonArray rows(int n)
{
    TableData t({{"ADI", FieldType::String}});
    for (int i = 0; i < n; ++i)
        t.setString(t.appendRow(), 0, QStringLiteral("satır %1").arg(i));
    return QJsonArray{wire::encodeTable(t, false)};
}

// Runs `onTell` whenever the user is told something.
struct WatchingSeams : FakeSeams {
    std::function<void()> onTell;
    // onTell runs before the dialog or report is passed on, so it sees the view as it is at the
    // moment of telling.
    int messageDialog(const MessageRequest &r) override
    {
        if (onTell)
            onTell();
        return FakeSeams::messageDialog(r);
    }
    void errorReport(const QString &text) override
    {
        if (onTell)
            onTell();
        FakeSeams::errorReport(text);
    }
};

} // namespace

class TstTabLoad : public QObject
{
    Q_OBJECT

    struct View {
        FakeWireServer server;
        DSConnection bagc;
        Session sbilgi;
        SessionContext context{bagc, sbilgi};
        // Members are destroyed in reverse order, so load goes first, then grid, busy and ds.
        // Nothing the load uses is gone before the load itself.
        TClientDataSet ds; // outlives the grid that shows it
        BusyIndicator busy;
        DataGrid grid{kColumns};
        QList<LoadOutcome> outcomes;
        std::unique_ptr<TabLoad<TableData>> load;

        explicit View(LoadFailure failure)
        {
            server.pointAt(bagc);
            grid.setDataSet(&ds);
            // The factory gives the load's three steps: fetch TeslimVer on a connection clone, put
            // the table into ds, and record each outcome.
            load = std::make_unique<TabLoad<TableData>>(context, LoadView{&busy, &grid}, failure, [this] {
                return LoadSteps<TableData>{
                    [](DSConnection &clone) {
                        return Call(clone, Report::Attempts, [](TServerMethods1Client &p) { return std::move(*p.TeslimVer()); });
                    },
                    [this](TableData &&t) { ds.loadFromReader(t); },
                    [this](LoadOutcome o) { outcomes << o; },
                };
            });
        }
    };

private slots:
    void requestWhileLoadingLoadsOnceMore()
    {
        FakeSeams seams;
        View v(LoadFailure::Tell);
        // inside counts handler calls running right now and most keeps the highest value reached.
        // served numbers the replies, so the n-th reply has n rows.
        std::atomic<int> inside{0}, most{0}, served{0};
        v.server.setHandler([&](const QString &, const QJsonArray &) {
            most = std::max(most.load(), ++inside);
            // Slow enough that the starts below arrive while the first load is still running.
            QThread::msleep(150);
            --inside;
            return rows(++served);
        });
        v.load->start();
        QVERIFY(v.load->running());
        // While loading, the grid is disabled and the busy indicator runs.
        QVERIFY(!v.grid.isEnabled());
        QVERIFY(v.busy.running());
        v.load->start();
        v.load->start();
        QVERIFY(waitForBackgroundTasks());
        // Two extra starts during one load lead to a single second load, which returns rows(2).
        QCOMPARE(served.load(), 2); // the running load, then exactly one more
        QCOMPARE(most.load(), 1);   // never two at once
        QCOMPARE(v.ds.RecordCount(), 2); // the rows of the last load
        QCOMPARE(v.outcomes, (QList<LoadOutcome>{LoadOutcome::Applied, LoadOutcome::Applied}));
        QVERIFY(v.grid.isEnabled());
        QVERIFY(v.grid.isAttached());
        QVERIFY(!v.busy.running());
    }

    void supersededRowsAreDropped()
    {
        FakeSeams seams;
        View v(LoadFailure::Tell);
        v.server.setHandler([](const QString &, const QJsonArray &) {
            QThread::msleep(150);
            return rows(5);
        });
        v.load->start();
        // Newer rows arrive on the UI thread while the load runs.
        v.ds.loadFromReader(TableData({{"ADI", FieldType::String}}));
        v.load->supersede();
        QVERIFY(waitForBackgroundTasks());
        // The five fetched rows are not applied, ds keeps the newer empty table, and the user is
        // not told.
        QCOMPARE(v.ds.RecordCount(), 0);
        QCOMPARE(v.outcomes, QList<LoadOutcome>{LoadOutcome::Stale});
        QVERIFY(v.grid.isEnabled());
        QVERIFY(seams.dialogs.isEmpty());
    }

    void failureIsToldAfterTheViewIsBack_data()
    {
        QTest::addColumn<LoadFailure>("failure");
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<QStringList>("errors");
        // Whether the user gets a connection dialog, the server's text as an error report, or
        // nothing depends on the failure mode and on why the load failed.
        const QStringList connection{QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")};
        const QStringList serverText{QStringLiteral("Veritabanı meşgul")};
        QTest::newRow("tell: down") << LoadFailure::Tell << true << connection << QStringList{};
        QTest::newRow("tell: server error") << LoadFailure::Tell << false << QStringList{} << serverText;
        // TellAlways shows the connection dialog even when the server answered with an error.
        QTest::newRow("tell always: server error") << LoadFailure::TellAlways << false << connection << QStringList{};
        QTest::newRow("report only: down") << LoadFailure::ReportOnly << true << QStringList{} << QStringList{};
        QTest::newRow("report only: server error") << LoadFailure::ReportOnly << false << QStringList{} << serverText;
    }

    void failureIsToldAfterTheViewIsBack()
    {
        QFETCH(LoadFailure, failure);
        QFETCH(bool, serverDown);
        QFETCH(QStringList, dialogs);
        QFETCH(QStringList, errors);
        WatchingSeams seams;
        View v(failure);
        v.server.setHandler([](const QString &, const QJsonArray &) -> QJsonArray {
            throw std::runtime_error("Veritabanı meşgul");
        });
        if (serverDown)
            v.bagc.Params["Port"] = QStringLiteral("1");
        bool restoredFirst = true;
        // Stays true only if, at every time the user is told, the grid is enabled and attached and
        // the busy indicator has stopped.
        seams.onTell = [&] { restoredFirst = restoredFirst && v.grid.isEnabled() && v.grid.isAttached() && !v.busy.running(); };
        v.load->start();
        QVERIFY(waitForBackgroundTasks());
        QCOMPARE(seams.dialogTexts(), dialogs);
        QCOMPARE(seams.errors, errors);
        // Only the unreachable case leaves entries in seams.plain, exactly 11 of them.
        QCOMPARE(seams.plain.size(), serverDown ? 11 : 0);
        QCOMPARE(v.outcomes, QList<LoadOutcome>{LoadOutcome::Failed});
        QVERIFY(restoredFirst);
    }

    void viewGoneWhileLoading()
    {
        FakeSeams seams;
        auto v = std::make_unique<View>(LoadFailure::Tell);
        v->server.setHandler([](const QString &, const QJsonArray &) {
            QThread::msleep(100);
            return rows(1);
        });
        v->load->start();
        // The load is destroyed while its worker still sleeps in the handler.
        v->load.reset(); // the view's load ends before its worker does
        QVERIFY(waitForBackgroundTasks());
        // After the load is gone, no outcome is recorded and no dialog is shown.
        QVERIFY(v->outcomes.isEmpty());
        QVERIFY(seams.dialogs.isEmpty());
    }
};

QTEST_MAIN(TstTabLoad)
#include "tst_tabload.moc"
