// Quick-order benchmark: 500 lines of distinct stock codes from the demo
// catalogue pasted into "Hızlı Sipariş", resolved (one search per code) and
// added to the basket, against the stand-in server on loopback. See
// docs/performance.md.

#include "benchsupport.h"
#include "program.h"
#include "quickorderwindow.h"
#include "stocklists.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>

namespace {

// Also the count every line must reach in the basket for the exit code to be 0.
constexpr int kLines = 500;
constexpr int kRuns = 5;
constexpr int kItems = 20000;

} // namespace

int main(int argc, char *argv[])
{
    BenchApp bench(argc, argv);

    TestServer server({QStringLiteral("--items"), QString::number(kItems)});
    if (!server.start() || !server.registerWorkstation(QStringLiteral("BENCH-WS"), QStringLiteral("DEMO"))) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }
    // Distinct codes spread over the catalogue, each with a quantity.
    QStringList lines;
    QSqlQuery q(server.db());
    // Ordering by (stokno * 7919) % kItems scatters the picked codes over the catalogue instead of
    // taking the first ones. With 20000 items, stock numbers 1, 2 and 3 sort at 7919, 15838 and
    // 3757. Each line is "code;quantity", and the quantity cycles 1 to 5 by line position.
    q.exec(QStringLiteral("SELECT barkod FROM stok ORDER BY (stokno * 7919) % %1 LIMIT %2").arg(kItems).arg(kLines));
    while (q.next())
        lines << q.value(0).toString() + QStringLiteral(";") + QString::number(lines.size() % 5 + 1);
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    std::printf("# Quick-order benchmark (load average %s)\n\n", load.readAll().trimmed().constData());
    std::printf("%lld lines of distinct codes, %d-item catalogue, %d runs\n\n", qint64(lines.size()), kItems, kRuns);

    TForm1 form;
    const Subsystems installed = installSubsystems(form);
    form.bagc.Params["HostName"] = QStringLiteral("127.0.0.1");
    form.bagc.Params["Port"] = QString::number(server.port());
    benchLogin(form);
    QuickOrder &quick = installed.catalogue->quickOrder();

    QList<double> resolveMs, addMs, totalMs;
    int added = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Customer 1001's basket is emptied so every run adds the same lines to an empty basket.
        QSqlQuery(server.db()).exec(QStringLiteral("DELETE FROM sepet WHERE carino = 1001"));
        THizliSiparis *w = quick.ac();
        // Cleared before pasting so no line or state from the previous run carries over.
        w->TemizleClick();
        w->metin->setPlainText(lines.join(u'\n'));
        QElapsedTimer t;
        t.start();
        w->KontrolEtClick();
        // Resolving runs as background tasks; the clock stops only when none is pending.
        waitForLoads();
        resolveMs << ms(t);
        // t keeps running, so totalMs covers both steps and addMs only the second.
        QElapsedTimer a;
        a.start();
        w->SepeteEkleClick();
        waitForLoads();
        addMs << ms(a);
        totalMs << ms(t);
        // Reset each run: only the last run's count is printed and decides the exit code.
        added = 0;
        for (int i = 0; i < w->satirSayisi(); ++i)
            added += w->durum(i) == SatirDurumu::Eklendi;
    }
    std::printf("| step | median ms | worst ms |\n|---|---:|---:|\n");
    const auto row = [](const char *name, const QList<double> &v) {
        std::printf("| %s | %.0f | %.0f |\n", name, median(v), *std::max_element(v.begin(), v.end()));
    };
    row("resolve (\"Kontrol Et\": parse, one search per code, lines shown)", resolveMs);
    row("add (\"Sepete Ekle\": one SepetEkle2 per line, basket reloaded once)", addMs);
    row("both", totalMs);
    std::printf("\nlines added in the last run: %d of %lld\n", added, qint64(lines.size()));
    // Removes the quiet seams before bench, which owns them, is destroyed.
    Seams::install(nullptr);
    // Exit 1 unless every pasted line reached the Eklendi state in the last run.
    return added == lines.size() ? 0 : 1;
}
