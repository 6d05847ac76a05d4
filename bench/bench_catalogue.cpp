// Large-catalogue benchmark: from Enter in the search box until the grid can
// show the rows, phase by phase, against the stand-in server on loopback with
// a 500 000-item catalogue; the client's memory with 20 000 rows; scrolling
// that list; and "Hepsini Seç" on a 500-line basket. See docs/performance.md.

#include "baskettab.h"
#include "benchsupport.h"
#include "callframe.h"
#include "clientdataset.h"
#include "datagrid.h"
#include "deployment.h"
#include "mainwindow.h"
#include "program.h"
#include "shelltab.h"
#include "stocklists.h"
#include "itemsearch.h"
#include "sqlitesettings.h"
#include "jsonreader.h"
#include "textfold.h"
#include "wire.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTableView>
#include <QThreadPool>
#include <QtConcurrent>
#include <QtTest>
#include <algorithm>
#include <cstdio>

namespace {

struct Phases {
    int rows = 0;
    double connect = 0, server = 0, transfer = 0, parse = 0, model = 0, total = 0;
};

// One search done step by step on a raw socket, so the time up to the first
// byte of the reply (the server's work) and the rest (the transfer) can be told apart.
Phases measurePhases(quint16 port, const QString &text, const TSonucBilgisi &session, const QString &token,
                     QByteArray *replyBytes = nullptr)
{
    Phases p;
    QElapsedTimer all;
    all.start();
    ObjectWriter w;
    const RawReply reply = rawCall(port, QJsonObject{{"id", 1}, {"call", "TServerMethods1.StokAraGetir"},
                                                     {"params", QJsonArray{text, w.write(&session)}}},
                                   token);
    p.connect = reply.connect;
    p.server = reply.server;
    p.transfer = reply.transfer;
    if (replyBytes)
        *replyBytes = reply.payload;

    // The client's own reader: rows go straight into the table.
    QElapsedTimer t;
    t.start();
    ParsedFrame parsed;
    QString error;
    parseFrameJson(reply.payload, &parsed, &error);
    TableData table = parsed.tables.empty() ? TableData() : std::move(parsed.tables.front());
    p.parse = ms(t);
    p.rows = table.rowCount();

    t.restart();
    static const GridColumn columns[] = {{"BARKOD", "Barkod", 2}, {"ADI", "Açıklama", 3}, {"LISTEFIYAT1", "Liste Fiyatı", 2},
                                         {"NETFIYAT", "Net Fiyatı", 2}, {"KDVDAHIL", "KDV Dahil Fiyat", 3}};
    TClientDataSet ds;
    ds.loadFromPacket(std::move(table));
    FormatFloatFields(ds);
    DataGrid grid(columns);
    grid.resize(1400, 700);
    grid.setDataSet(&ds);
    grid.view()->viewport()->grab(); // the visible rows are drawn
    p.model = ms(t);
    p.total = ms(all);
    return p;
}

// When a widget ended its first paint after a load ended (the rows on the
// screen), in ms of `clock`; -1 until then. A paint during the load (the
// list emptied while it waits) does not count.
struct PaintClock : QObject {
    PaintClock(QWidget *w, const QElapsedTimer &clock) : m_widget(w), m_clock(clock) { w->installEventFilter(this); }
    ~PaintClock() override { m_widget->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || at >= 0 || pendingBackgroundTasks() > 0)
            return false;
        o->removeEventFilter(this);
        o->event(e); // the paint itself, so its end is timed
        at = ms(m_clock);
        return true;
    }
    double at = -1;

private:
    QWidget *m_widget;
    const QElapsedTimer &m_clock;
};

// The floor of the database part: the server's own query, run straight
// through SQLite's C interface on a warm connection, every column of every
// row copied into memory. Median of 5 runs, ms.
double floorQuery(sqlite3 *h, const QString &typed, int *rows)
{
    QList<double> runs;
    const QByteArray expr = searchExpression(typed).toUtf8();
    for (int run = 0; run < 6; ++run) { // the first only warms the cache
        QElapsedTimer t;
        t.start();
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, handlers::kItemSearchSql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, expr.constData(), int(expr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, handlers::kSearchCap);
        std::vector<std::string> texts;
        std::vector<double> numbers;
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++n;
            for (int c = 0, nc = sqlite3_column_count(st); c < nc; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT)
                    texts.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                       size_t(sqlite3_column_bytes(st, c)));
                else
                    numbers.push_back(sqlite3_column_double(st, c));
            }
        }
        sqlite3_finalize(st);
        *rows = n;
        if (run > 0)
            runs << ms(t);
    }
    return median(runs);
}

// The floor of the transfer: the reply's bytes sent over loopback by a plain
// socket that does no work, from the request until the last byte is read.
// Median of 5 runs, ms.
double floorTransfer(const QByteArray &bytes)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
    std::thread sender([&] {
        const int c = ::accept(listener, nullptr, nullptr);
        char ask;
        while (::recv(c, &ask, 1, 0) == 1)
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t n = ::send(c, bytes.constData() + at, size_t(bytes.size() - at), 0);
                if (n <= 0)
                    break;
                at += n;
            }
        ::close(c);
    });
    const int c = ::socket(AF_INET, SOCK_STREAM, 0);
    ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
    std::vector<char> buf(1 << 20);
    QList<double> runs;
    for (int run = 0; run < 6; ++run) {
        QElapsedTimer t;
        t.start();
        ::send(c, "?", 1, 0);
        for (qsizetype got = 0; got < bytes.size();) {
            const ssize_t n = ::recv(c, buf.data(), buf.size(), 0);
            if (n <= 0)
                break;
            got += n;
        }
        if (run > 0)
            runs << ms(t);
    }
    ::close(c);
    sender.join();
    ::close(listener);
    return median(runs);
}

QString pickTerm(TServerMethods1Client &proxy, const TSonucBilgisi &session, const QStringList &candidates, int target,
                 int *rows)
{
    QString best;
    double bestRatio = 1e9;
    for (const QString &c : candidates) {
        const int n = proxy.StokAraGetir(c, std::make_unique<TSonucBilgisi>(session))->rowCount();
        if (n == 0)
            continue;
        // Below the target counts double: the big case must not come out easier than asked.
        const double ratio = n >= target ? double(n) / target : 2.0 * target / n;
        if (ratio < bestRatio) {
            bestRatio = ratio;
            best = c;
            *rows = n;
        }
    }
    return best;
}

// A client process of its own: window shown, logged in, one search.
int memoryRun(quint16 port, const QString &term)
{
    TForm1 form;
    form.bagc.Params["Port"] = QString::number(port);
    const Subsystems installed = installSubsystems(form);
    benchLogin(form);
    form.resize(1600, 900);
    form.show();
    QCoreApplication::processEvents();
    const long before = procStatusKb("VmRSS:");
    const long peakBefore = procStatusKb("VmHWM:");
    form.araedit->setText(term);
    QTest::keyClick(form.araedit, Qt::Key_Return);
    waitForLoads();
    installed.catalogue->cxGrid1->view()->viewport()->grab();
    std::printf("\n## Client memory, one search of %d rows in a fresh client\n\n", installed.catalogue->stok.RecordCount());
    std::printf("VmRSS %.1f MB before the search, %.1f MB after; peak (VmHWM) %.1f MB, %.1f MB before the search\n",
                before / 1024.0, procStatusKb("VmRSS:") / 1024.0, procStatusKb("VmHWM:") / 1024.0, peakBefore / 1024.0);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApp bench(argc, argv);

    if (argc == 4 && QByteArrayView(argv[1]) == "--memory")
        return memoryRun(quint16(QByteArray(argv[2]).toUShort()), QString::fromLocal8Bit(argv[3]));
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500000;
    TestServer server({QStringLiteral("--items"), QString::number(items)});
    if (!startBenchServer(server, QStringLiteral("catalogue"), items))
        return 1;

    TForm1 form;
    form.bagc.Params["Port"] = QString::number(server.port());
    const Subsystems installed = installSubsystems(form);
    benchLogin(form);
    form.resize(1600, 900);
    form.show();
    StockLists *lists = installed.catalogue;
    const TSonucBilgisi session = form.sbilgi.snapshot();

    // Searches a dealer types, from narrow to broad; the closest to each size is used.
    const QStringList candidates{"BUJI TOYOTA NGK", "FREN BALATASI ON CLIO", "YAG FILTRESI CLIO", "SALINCAK GOLF", "BUJI TOYOTA",
                                 "AMORTISOR ON RENAULT", "FREN DISKI FORD", "RULMAN FIAT", "DEBRIYAJ SETI", "SILECEK",
                                 "TERMOSTAT", "BUJI", "RULMAN", "AMORTISOR", "BALATA", "DISKI", "ARKA", "ON",
                                 "FILTRESI", "FREN", "CLIO", "TOYOTA"};
    QList<QPair<QString, int>> terms;
    // Searches named after the size are used as given (the same ones on two
    // catalogue sizes); otherwise the closest to 100, 2 000 and 20 000 rows.
    (void)Call(form.bagc, Report::Final, [&](TServerMethods1Client &proxy) {
        for (int i = 2; i < argc; ++i)
            terms.append({QString::fromLocal8Bit(argv[i]), 0});
        if (!terms.isEmpty())
            return;
        for (int target : {100, 2000, 20000}) {
            int rows = 0;
            const QString term = pickTerm(proxy, session, candidates, target, &rows);
            terms.append({term, rows});
        }
    });

    const QString token = form.bagc.Params.value("SessionToken");
    sqlite3 *floorDb = nullptr;
    sqlite3_open_v2(qPrintable(server.dbPath()), &floorDb, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(floorDb, db::kMemoryMapPragma, nullptr, nullptr, nullptr); // as the server reads

    std::printf("\n## Search, %d items, 5 runs each (median, ms)\n\n", items);
    std::printf("| search | rows | connect | server | transfer | decode | dataset + grid | phases total | end to end (window) | decode + model share |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    QStringList floorLines;
    for (const auto &[term, expectedRows] : terms) {
        QList<double> c, sv, tr, pa, mo, to, e2e;
        int rows = 0;
        QByteArray reply;
        for (int i = 0; i < 5; ++i) {
            const Phases p = measurePhases(server.port(), term, session, token, &reply);
            rows = p.rows;
            c << p.connect; sv << p.server; tr << p.transfer; pa << p.parse; mo << p.model; to << p.total;
            // The real path: Enter in the search box until the grid has painted its rows.
            lists->sstoklistesi->activate();
            form.araedit->setText(term);
            QElapsedTimer t;
            t.start();
            PaintClock painted(lists->cxGrid1->view()->viewport(), t);
            QTest::keyClick(form.araedit, Qt::Key_Return);
            waitForLoads();
            // The window paints itself as the events after the load run; a
            // grid not painted by then is painted here.
            if (painted.at < 0)
                lists->cxGrid1->view()->viewport()->grab();
            e2e << (painted.at >= 0 ? painted.at : ms(t));
        }
        const double share = (median(pa) + median(mo)) / median(e2e) * 100;
        std::printf("| %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.1f | %.0f %% |\n", qPrintable(term), rows,
                    median(c), median(sv), median(tr), median(pa), median(mo), median(to), median(e2e), share);
        std::fflush(stdout);
        int floorRows = 0;
        const double query = floorQuery(floorDb, term, &floorRows);
        const double wire = floorTransfer(reply);
        const double floor = query + wire;
        floorLines << QString::asprintf("| %s | %d | %.1f | %.1f | %.1f | %.1f | %.1f | %.2f | %.2f |", qPrintable(term),
                                        floorRows, reply.size() / 1048576.0, query, wire, floor, median(e2e),
                                        median(e2e) / floor, median(sv) / query);
    }
    sqlite3_close(floorDb);
    std::printf("\n## Beside the floor: the same query straight through SQLite, the same bytes over loopback (median, ms)\n\n");
    std::printf("| search | rows | reply MiB | query floor | transfer floor | floor | end to end (window) | end to end ÷ floor | server ÷ query floor |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const QString &line : floorLines)
        std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);

    // Server memory: its peak after the searches above (one at a time), then
    // with 50 clients asking for the largest list at once, each on its own
    // connection and thread. The anonymous part (RssAnon) is what the replies
    // cost: every connection maps the database file, and the same file page
    // mapped by 50 connections counts 50 times in VmRSS, not in memory used.
    {
        const auto status = [&server](const char *key) { return server.procStatus(key) / 1024.0; };
        const double peakOne = status("VmHWM:"), anonBefore = status("RssAnon:");
        ObjectWriter w;
        const QJsonObject request{{"id", 1}, {"call", "TServerMethods1.StokAraGetir"},
                                  {"params", QJsonArray{terms.last().first, w.write(&session)}}};
        const quint16 port = server.port();
        std::atomic<bool> running{true};
        double anonPeak = 0;
        std::thread sampler([&] {
            while (running) {
                anonPeak = std::max(anonPeak, status("RssAnon:"));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // A full reply is as long as the reply to the same call made alone.
        const qsizetype whole = rawCall(port, request, token).payload.size();
        QThreadPool pool;
        pool.setMaxThreadCount(50);
        QList<QFuture<qsizetype>> clients;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 50; ++i)
            clients << QtConcurrent::run(&pool, [&] { return rawCall(port, request, token).payload.size(); });
        int full = 0;
        for (QFuture<qsizetype> &c : clients)
            full += c.result() == whole && whole > 0 ? 1 : 0;
        const double storm = ms(t);
        running = false;
        sampler.join();
        std::printf("\n## Server memory (MB)\n\n");
        std::printf("after the searches above, one at a time: peak VmRSS %.0f; anonymous memory %.0f at rest\n", peakOne,
                    anonBefore);
        std::printf("50 clients searching \"%s\" at once: %d of 50 full replies, the last after %.0f ms;"
                    " anonymous memory at most %.0f, peak VmRSS %.0f\n",
                    qPrintable(terms.last().first), full, storm, anonPeak, status("VmHWM:"));
        std::fflush(stdout);
    }

    // Memory: a fresh client process that logs in, shows the window and runs the largest search once.
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--memory", QString::number(server.port()), terms.last().first});
        child.waitForFinished(-1);
    }

    // Scrolling the largest list in the window.
    form.araedit->setText(terms.last().first);
    QTest::keyClick(form.araedit, Qt::Key_Return);
    waitForLoads();
    QTableView *view = lists->cxGrid1->view();
    view->viewport()->grab();

    QList<double> frames;
    QScrollBar *bar = view->verticalScrollBar();
    for (int i = 0; i <= 40; ++i) {
        QElapsedTimer t;
        t.start();
        bar->setValue(bar->maximum() * i / 40);
        view->viewport()->grab();
        frames << ms(t);
    }
    std::printf("\n## Scrolling the %d-row list: 41 jumps across it, each repainted\n\n", installed.catalogue->stok.RecordCount());
    std::printf("median %.1f ms, worst %.1f ms per repaint\n", median(frames), *std::max_element(frames.begin(), frames.end()));

    // "Hepsini Seç" on a 500-line basket.
    {
        QSqlQuery q(server.db());
        q.exec("DELETE FROM sepet WHERE carino = 1001");
        q.exec("INSERT INTO sepet (carino, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4, k, sec, veren, tarih)"
               " SELECT 1001, stokno, barkod, adi, 1, listefiyat, kdv, 10, 5, 0, 0, 0, 0, 1, 46000 FROM stok LIMIT 500");
    }
    installed.basket->ssepet->activate();
    waitForLoads();
    BasketTab *basket = installed.basket;
    QList<double> selectAll;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        (i % 2 == 0) ? basket->Button4Click() : basket->Button5Click();
        selectAll << ms(t);
    }
    std::printf("\n## \"Hepsini Seç\" / \"Seçimleri Kaldır\" on a %d-line basket (one call per line, each on a new connection)\n\n",
                basket->sepet.RecordCount());
    std::printf("runs: %.0f ms, %.0f ms, %.0f ms\n", selectAll[0], selectAll[1], selectAll[2]);
    Seams::install(nullptr);
    return 0;
}
