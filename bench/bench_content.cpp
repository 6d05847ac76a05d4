// Main-window content: the start-up load (header labels, ticker, three
// banners, opening-screen count, badges) against the stand-in server on
// loopback, and the ticker's frames while a large stock search loads.
// See docs/performance.md. With --screenshots DIR it also saves pictures of
// the window, the announcements tab and an opening screen.

#include "acilisreklam.h"
#include "announcements.h"
#include "benchsupport.h"
#include "callframe.h"
#include "content.h"
#include "marquee.h"
#include "mainwindow.h"
#include "program.h"
#include "shelltab.h"
#include "stocklists.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// CPU time of the calling thread: a gap between frames that the UI thread
// did not spend working was the machine's, not ours.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double worst(const QList<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end());
}

// The longest time the UI thread did not get to a 1 ms timer while it ran.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, ms(m_since));
            m_since.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, ms(m_since));
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

// Notes the UI thread's CPU time when a paint event reaches the widget.
struct PaintWatch : QObject {
    double cpuAtStart = 0;
    explicit PaintWatch(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            cpuAtStart = threadCpuMs();
        return false;
    }
};

struct Client {
    TForm1 form;
    Subsystems installed;
    explicit Client(quint16 port)
    {
        form.bagc.Params["Port"] = QString::number(port);
        installed = installSubsystems(form);
        benchLogin(form);
        form.resize(1600, 900);
        form.show();
        // The window's first paint is not part of what is measured.
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "the window was not shown\n");
        QTest::qWait(50);
    }
};

void startupLoad(quint16 port)
{
    constexpr int kRuns = 10;
    QList<double> total, stall;
    for (int run = 0; run < kRuns; ++run) {
        Client c(port);
        double done = -1;
        QElapsedTimer t;
        // After every UI half, the opening screens' offer included.
        c.form.onStartupLoaded([&] { done = ms(t); });
        StallWatch watch;
        watch.start();
        t.start();
        c.form.StartStartupLoad();
        while (done < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        stall << watch.stop();
        total << done;
        waitForLoads();
    }

    // Each loader alone, on the UI thread, to see where the time goes.
    Client c(port);
    Content *content = c.installed.content;
    const struct { const char *name; void (Content::*load)(); } loaders[] = {
        {"ticker (KayanYaziGetir)", &Content::KayanYaziGoster},
        {"header banner (BannerResimVer, PNG)", &Content::BannerREsimAl},
        {"top banner (BannerResimVer2, GIF of 12 frames)", &Content::BannerREsimAlUst},
        {"bottom banner (BannerResimVer3, BMP)", &Content::BannerREsimAlAlt},
        {"opening-screen count (AcilisReklamAdet)", &Content::AcilisReklamAdetAl},
        {"badges (BalonGetir)", &Content::BalonYaz},
    };
    std::printf("\n## Start-up load, %d runs (ms)\n\n", kRuns);
    std::printf("| step | median | worst |\n|---|---:|---:|\n");
    for (const auto &l : loaders) {
        QList<double> times;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            (content->*l.load)();
            times << ms(t);
        }
        std::printf("| %s | %.1f | %.1f |\n", l.name, median(times), worst(times));
    }
    std::printf("| **whole start-up load, in the background** | **%.1f** | **%.1f** |\n", median(total), worst(total));
    std::printf("| longest UI-thread stall while it ran | %.1f | %.1f |\n", median(stall), worst(stall));
    std::fflush(stdout);
}

void tickerWhileSearching(quint16 port, const QString &term)
{
    Client c(port);
    c.form.StartStartupLoad();
    waitForLoads();
    TRealTimeMarquee *ticker = c.installed.content->kayanyazi;
    StockLists *lists = c.installed.catalogue;

    QList<double> paints, gaps, gapsCpu;
    QElapsedTimer sincePaint;
    double cpuAtPaint = 0;
    bool measuring = false;
    // A frame's cost: the UI thread's CPU from the paint event to the end of the paint.
    PaintWatch watch(ticker);
    QObject::connect(ticker, &TRealTimeMarquee::painted, [&] {
        if (!measuring)
            return;
        paints << threadCpuMs() - watch.cpuAtStart;
        const double cpu = threadCpuMs();
        if (sincePaint.isValid()) {
            gaps << ms(sincePaint);
            gapsCpu << cpu - cpuAtPaint;
        }
        cpuAtPaint = cpu;
        sincePaint.restart();
    });
    // Steady scrolling first, as a reference, once the strip is drawn.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    measuring = true;
    t.restart();
    while (t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const QList<double> idlePaints = paints, idleGaps = gaps, idleCpu = gapsCpu;

    QList<double> searchPaints, searchGaps, searchCpu;
    int rows = 0;
    double searchMs = 0;
    for (int run = 0; run < 5; ++run) {
        paints.clear();
        gaps.clear();
        gapsCpu.clear();
        sincePaint.invalidate();
        c.form.araedit->setText(term);
        t.restart();
        QTest::keyClick(c.form.araedit, Qt::Key_Return);
        while (lists->searching())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        searchMs = std::max(searchMs, ms(t));
        rows = lists->stok.RecordCount();
        searchPaints << paints;
        searchGaps << gaps;
        searchCpu << gapsCpu;
    }
    measuring = false;
    std::printf("\n## Ticker while the stock list loads \"%s\" (%d rows, up to %.0f ms), 5 searches (ms)\n\n",
                qPrintable(term), rows, searchMs);
    std::printf("| | frames | paint median (CPU) | paint worst (CPU) | between frames median | between frames worst |"
                " UI-thread CPU in a gap, worst |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    std::printf("| idle, 1 s | %lld | %.2f | %.2f | %.1f | %.1f | %.1f |\n", qint64(idlePaints.size()), median(idlePaints),
                worst(idlePaints), median(idleGaps), worst(idleGaps), worst(idleCpu));
    std::printf("| during the searches | %lld | %.2f | %.2f | %.1f | %.1f | %.1f |\n", qint64(searchPaints.size()),
                median(searchPaints), worst(searchPaints), median(searchGaps), worst(searchGaps), worst(searchCpu));
    std::fflush(stdout);
}

void screenshots(quint16 port, const QString &dir, QuietSeams &seams)
{
    Client c(port);
    seams.onDialog = [&](QDialog *d) {
        auto *w = qobject_cast<Tacilisreklam *>(d);
        w->show();
        while (w->loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        w->grab().save(dir + QStringLiteral("/opening-screen.png"));
        return 0;
    };
    c.form.StartStartupLoad();
    waitForLoads();
    seams.onDialog = nullptr;
    c.form.araedit->setText(QStringLiteral("BOSCH BUJI"));
    QTest::keyClick(c.form.araedit, Qt::Key_Return);
    waitForLoads();
    // The ticker and the bottom banner half way across.
    for (TRealTimeMarquee *m : c.form.findChildren<TRealTimeMarquee *>())
        m->scrollTo(qint64(m->width()) * 1000 / m->speed());
    QCoreApplication::processEvents();
    c.form.grab().save(dir + QStringLiteral("/main-window-content.png"));
    c.installed.content->duyurular->sTabSheetduyuru->activate();
    waitForLoads();
    c.form.grab().save(dir + QStringLiteral("/announcements.png"));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchApp bench(argc, argv);

    QStringList args = bench.app.arguments().mid(1);
    QString shots;
    if (const qsizetype i = args.indexOf(QStringLiteral("--screenshots")); i >= 0 && i + 1 < args.size()) {
        shots = args.at(i + 1);
        args.remove(i, 2);
    }
    const int items = args.isEmpty() ? 500000 : args.first().toInt();
    TestServer server({QStringLiteral("--items"), QString::number(items)});
    if (!startBenchServer(server, QStringLiteral("content"), items))
        return 1;
    if (!shots.isEmpty()) {
        screenshots(server.port(), shots, bench.seams);
        return 0;
    }
    startupLoad(server.port());
    // A broad search: tens of thousands of rows on the large catalogue.
    tickerWhileSearching(server.port(), QStringLiteral("BALATA"));
    Seams::install(nullptr);
    return 0;
}
