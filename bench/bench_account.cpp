// Orders and account benchmark: the statement tab with 10 000 lines and the
// previous-orders tab with 5 000 orders, from the tab shown until the grid is
// painted, phase by phase; an order of 500 lines opened with its totals; the
// client's memory for a 10 000-line statement. See docs/performance.md.

#include "ayrintisiparis.h"
#include "benchsupport.h"
#include "callframe.h"
#include "cariekstre.h"
#include "clientdataset.h"
#include "datagrid.h"
#include "ekstrehesap.h"
#include "jsonreader.h"
#include "mainwindow.h"
#include "oncekisiparisler.h"
#include "orderpanels.h"
#include "program.h"
#include "shelltab.h"
#include "siparishesap.h"
#include "stocklists.h"
#include "testserver.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Customer 1001's statement is topped up to this total; the rows already present count toward it.
constexpr int kStatementLines = 10000;
constexpr int kOrders = 5000;
constexpr int kOrderLines = 500;
constexpr int kRuns = 5;
const QString kWorkstation = QStringLiteral("BENCH-WS"); // benchLogin logs in there

// Any failed statement stops the benchmark through qFatal, reporting the SQL and the driver's
// error.
void exec(QSqlDatabase d, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(d);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
}

int count(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    // Returns 0 when the query fails, has no row, or yields NULL. For example, MAX on an empty
    // table gives 0.
    return q.exec(sql) && q.next() ? q.value(0).toInt() : 0;
}

// The demo dealer's history grows to the sizes measured; returns the 500-line order.
int addBenchData(QSqlDatabase d)
{
    const int moves = kStatementLines - count(d, QStringLiteral("SELECT COUNT(*) FROM carihareket WHERE carino = 1001"));
    // The recursive CTE numbers the new rows 1 to moves. Every sixth row is a collection and every
    // row with i % 6 == 3 a sales return; these two kinds are credits and the rest are debits. For
    // example, i = 1 gives a debit of 537.45 with document BNC000001, and i = 6 a credit of
    // 1118.3. Dates step by 0.2, so five moves fall in each whole date unit.
    exec(d, QStringLiteral(
        "INSERT INTO carihareket (carino, tarih, turadi, evrak, borc, alacak, idno, aciklama)"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
        " SELECT 1001, 44000 + i * 0.2,"
        " CASE i % 6 WHEN 0 THEN 'Tahsilat' WHEN 3 THEN 'Satış İade Faturası' ELSE 'Toptan Satış Faturası' END,"
        " printf('BNC%06d', i),"
        " CASE WHEN i % 6 IN (0, 3) THEN 0 ELSE 500 + (i * 37) % 9000 + 0.45 END,"
        " CASE WHEN i % 6 IN (0, 3) THEN 800 + (i * 53) % 12000 + 0.3 ELSE 0 END,"
        " 0, 'Toplu hareket ' || i FROM n"), {moves});

    // Taken before the inserts below, so that s.idno > lastOrder later selects only the orders
    // added now.
    const int lastOrder = count(d, QStringLiteral("SELECT MAX(idno) FROM siparis"));
    // One order short of kOrders, leaving room for the big order added after. With 3 existing
    // orders, 4996 are added, and the big one makes 5000.
    const int orders = kOrders - 1 - count(d, QStringLiteral("SELECT COUNT(*) FROM siparis WHERE carino = 1001"));
    exec(d, QStringLiteral(
        "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi,"
        " alannotu, saticinotu, tutar, nettutar, vergi)"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
        " SELECT 1001, 44000 + i * 0.4, 1 + i % 3, 1, 1,"
        " CASE i % 3 WHEN 0 THEN 'Öğleden önce teslim lütfen.' ELSE '' END, 1, 5, 2, 'Depoya iletildi.', '',"
        " 1000 + i % 900, 850 + i % 700, 170 + i % 140 FROM n"), {orders});
    // Adds two lines to each new order, matching satirsayisi 2. Their stock numbers come from the
    // order id and fall in 1 to 20000, the catalogue size the server starts with. A number with no
    // stok row adds no line.
    for (const char *item : {"1 + s.idno % 20000", "1 + (s.idno * 7) % 20000"})
        exec(d, QStringLiteral(
            "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4,"
            " k, veren, sepettarihi, teslimmiktar)"
            " SELECT s.idno, st.stokno, st.barkod, st.adi, 2, st.listefiyat, st.kdv, 10, 5, 0, 0, 0, 1, s.tarih, 2"
            " FROM siparis s JOIN stok st ON st.stokno = %1 WHERE s.idno > ?").arg(QLatin1String(item)), {lastOrder});

    exec(d, QStringLiteral(
        "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi)"
        " VALUES (1001, 46100.5, 1, 1, 1, 'Büyük sipariş', 1, 2, ?)"), {kOrderLines});
    // The largest idno right after the insert is taken as the big order's id.
    const int big = count(d, QStringLiteral("SELECT MAX(idno) FROM siparis"));
    // The first 500 items by stokno become the lines, with quantities cycling from 1 to 5.
    exec(d, QStringLiteral(
        "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4,"
        " k, veren, sepettarihi, teslimmiktar)"
        " SELECT ?, stokno, barkod, adi, 1 + stokno % 5, listefiyat, kdv, 10, 5, 0, 0, 0, 1, 46100.4, 0"
        " FROM stok ORDER BY stokno LIMIT ?"), {big, kOrderLines});
    return big;
}

void login(TForm1 &form, quint16 port)
{
    // Points the form's connection at the local test server before benchLogin logs in.
    form.bagc.Params["HostName"] = QStringLiteral("127.0.0.1");
    form.bagc.Params["Port"] = QString::number(port);
    benchLogin(form);
    form.resize(1600, 900);
    form.show();
    // Lets the shown window handle its pending events before any timing starts.
    QCoreApplication::processEvents();
}

struct Phases {
    int rows = 0;
    double connect = 0, server = 0, transfer = 0, decode = 0, balance = 0, model = 0;
};

// One load done step by step: the call on a raw socket, the client's reader,
// the running balance and a grid over the dataset painting its rows.
Phases measurePhases(quint16 port, const QString &token, const QString &method, bool statement)
{
    static const GridColumn columns[] = {{"TARIH", "Tarih", 2}, {"TURADI", "Tür Adı", 3}, {"EVRAK", "Evrak No", 2},
                                         {"BORC", "Borç", 2}, {"ALACAK", "Alacak", 2}, {"BAKIYE", "Bakiye", 2},
                                         {"D", {}, 1}, {"IDNO", "Sipariş No", 1}, {"TUTAR", "Tutar", 2},
                                         {"DURUM", "Durum", 2}, {"VERENINNOTU", "Verenin Notu", 3}};
    Phases p;
    // Customer 1001 is the only parameter of both measured methods.
    const RawReply reply =
        rawCall(port, QJsonObject{{"id", 1}, {"call", "TServerMethods1." + method}, {"params", QJsonArray{1001}}}, token);
    p.connect = reply.connect;
    p.server = reply.server;
    p.transfer = reply.transfer;
    QElapsedTimer t;
    t.start();
    ParsedFrame parsed;
    QString error;
    // The parse error is not checked. A reply with no table gives an empty TableData, so rows
    // comes out as 0.
    parseFrameJson(reply.payload, &parsed, &error);
    TableData table = parsed.tables.empty() ? TableData() : std::move(parsed.tables.front());
    p.decode = ms(t);
    p.rows = table.rowCount();
    t.restart();
    // Only the statement has a running balance; for orders this phase times an empty step.
    if (statement)
        CariBakiyeHesapla(table);
    p.balance = ms(t);
    t.restart();
    TClientDataSet ds;
    ds.loadFromReader(std::move(table));
    FormatFloatFields(ds);
    DataGrid grid(columns);
    grid.resize(1500, 700);
    grid.setDataSet(&ds);
    // grab forces the visible rows to be painted, so the model time includes drawing them.
    grid.view()->viewport()->grab();
    p.model = ms(t);
    return p;
}

// From the tab made current until its grid has painted the loaded rows.
double showTab(ShellTab *other, ShellTab *tab, DataGrid *grid)
{
    // Making another tab current first, and waiting for its loads, ensures that activating the
    // measured tab starts a new load.
    other->activate();
    waitForLoads();
    QElapsedTimer t;
    t.start();
    tab->activate();
    waitForLoads();
    // Paints the grid now if the events after the load have not painted it yet.
    grid->view()->viewport()->grab();
    return ms(t);
}

void report(const char *title, quint16 port, const QString &token, const QString &method, bool statement,
            ShellTab *other, ShellTab *tab, DataGrid *grid)
{
    QList<double> c, sv, tr, de, ba, mo, e2e;
    int rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        const Phases p = measurePhases(port, token, method, statement);
        rows = p.rows;
        c << p.connect; sv << p.server; tr << p.transfer; de << p.decode; ba << p.balance; mo << p.model;
        e2e << showTab(other, tab, grid);
    }
    // The client share is the sum of the client phase medians over the end-to-end median. For
    // example, 20 + 5 + 25 against 200 ms prints 25 %. The phases come from raw calls and the
    // end-to-end time from the window, so the two are separate runs.
    const double client = median(de) + median(ba) + median(mo);
    std::printf("\n## %s: %d rows, %d runs (median, ms)\n\n", title, rows, kRuns);
    std::printf("| connect | server | transfer | decode | running balance | dataset + grid | end to end (window) | client share |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    std::printf("| %.1f | %.1f | %.1f | %.1f | %.2f | %.1f | %.1f | %.0f %% |\n", median(c), median(sv), median(tr),
                median(de), median(ba), median(mo), median(e2e), client / median(e2e) * 100);
    std::fflush(stdout);
}

// A client process of its own: window shown, logged in, the statement loaded twice.
int memoryRun(quint16 port)
{
    TForm1 form;
    const Subsystems installed = installSubsystems(form);
    login(form, port);
    StatementTab *statement = installed.statement;
    // Resident size in kB read from the process status; dividing by 1024 gives the MB printed.
    const long before = procStatusKb("VmRSS:");
    showTab(installed.catalogue->sstoklistesi, statement->sccariekstre, statement->cxGrid5);
    const long first = procStatusKb("VmRSS:");
    showTab(installed.catalogue->sstoklistesi, statement->sccariekstre, statement->cxGrid5);
    QThread::msleep(200); // the previous rows are freed on a pool thread
    QCoreApplication::processEvents();
    const long second = procStatusKb("VmRSS:");
    std::printf("\n## Client memory, a statement of %d lines in a fresh client\n\n", statement->EKSTRE.RecordCount());
    std::printf("VmRSS %.1f MB before, %.1f MB after the first load (+%.1f MB), %.1f MB after loading it again; peak %.1f MB\n",
                before / 1024.0, first / 1024.0, (first - before) / 1024.0, second / 1024.0, procStatusKb("VmHWM:") / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApp bench(argc, argv);
    // The child started near the end of main enters here with "--memory" and the server's port.
    if (argc == 3 && QByteArrayView(argv[1]) == "--memory")
        return memoryRun(quint16(QByteArray(argv[2]).toUShort()));

    // The 20 000-item catalogue supplies the stok rows that addBenchData joins and copies.
    TestServer server({QStringLiteral("--items"), QStringLiteral("20000")});
    if (!server.start() || !server.registerWorkstation(kWorkstation, QStringLiteral("DEMO"))) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }
    const int bigOrder = addBenchData(server.db());
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    std::printf("# Orders and account benchmark (load average %s)\n", load.readAll().trimmed().constData());

    TForm1 form;
    const Subsystems installed = installSubsystems(form);
    login(form, server.port());
    ShellTab *other = installed.catalogue->sstoklistesi;
    // The logged-in session's token, so the raw calls in measurePhases run as that session.
    const QString token = form.bagc.Params.value("SessionToken");
    report("Statement (\"Cari Ekstre\")", server.port(), token, QStringLiteral("CariEkstreVer"), true, other,
           installed.statement->sccariekstre, installed.statement->cxGrid5);
    report("Previous orders (\"Önceki Siparişler\")", server.port(), token, QStringLiteral("OncekiSiparisler"), false, other,
           installed.orders->sonceki, installed.orders->cxGrid3);

    // An order of 500 lines: lines, footer, totals, the window painted.
    QList<double> opened;
    QString grand;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        // A new window on each run, destroyed at the end of the iteration, so every open starts
        // from nothing on the client.
        Tayrinti_siparis window(&form);
        window.Ac(form.context(), bigOrder);
        window.show();
        window.cxGrid2->view()->viewport()->grab();
        opened << ms(t);
        // Kept from the last run only; the printed total is the same big order each time.
        grand = window.tutar->geneltoplaml->text();
    }
    std::printf("\n## An order of %d lines opened with its totals (Genel Toplam %s), %d runs\n\n", kOrderLines,
                qPrintable(grand), kRuns);
    std::printf("median %.1f ms, worst %.1f ms\n", median(opened), *std::max_element(opened.begin(), opened.end()));
    std::fflush(stdout);

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The same executable in a fresh process, so the memory figures do not include anything the
    // runs above allocated.
    child.start(QCoreApplication::applicationFilePath(), {"--memory", QString::number(server.port())});
    // A timeout of -1 waits for the child however long it runs.
    child.waitForFinished(-1);
    // Called before return, so it runs before the form's and the server's destructors.
    Seams::install(nullptr);
    return 0;
}
