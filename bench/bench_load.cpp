// Load run: many dealers at once search, add to their baskets and send
// orders against one stand-in server on loopback, each call on a connection
// of its own as the client makes them. Prints latencies per method and
// checks that every acknowledged order is stored exactly once.
//
//   bench_load [--clients 50] [--seconds 60] [--items 20000]
//
// Exit code 0 only with no error and every order stored once
// (docs/reliability.md).
#include "testclient.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <errors.h>
#include <proxy.h>
#include <thread>

namespace {

// One instance is shared by every client thread; add() takes the mutex, while main reads ms
// without the lock only after all threads are joined.
struct Samples {
    QMutex lock;
    QMap<QString, std::vector<double>> ms; // per method
    void add(const QString &method, double v)
    {
        QMutexLocker l(&lock);
        ms[method].push_back(v);
    }
};

// Takes v by value, so sorting leaves the caller's vector untouched; the index is p*(n-1) rounded
// and clamped to n-1, so with 10 values p = 0.5 picks v[5] and p = 0.99 picks v[9], the maximum.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// Returns the fallback when the option is absent or last; a non-numeric value gives 0 through
// toInt.
int option(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = option(args, QStringLiteral("--clients"), 50);
    const int seconds = option(args, QStringLiteral("--seconds"), 60);
    const int items = option(args, QStringLiteral("--items"), 20000);

    // The server is asked for as many extra dealers as there are client threads, and each thread
    // logs in under its own name.
    TestServer server({QStringLiteral("--items"), QString::number(items), QStringLiteral("--extra-dealers"),
                       QString::number(clients)});
    if (!server.start()) {
        std::fprintf(stderr, "bench_load: the server did not start\n");
        return 1;
    }
    std::printf("%d clients, %d s, %d items, server pid %lld\n", clients, seconds, items, server.pid());
    // The demo customers' seeded order history is there before the run.
    int seeded = 0;
    {
        QSqlQuery before(server.db());
        if (before.exec(QStringLiteral("SELECT COUNT(*) FROM siparis")) && before.next())
            seeded = before.value(0).toInt();
    }

    const QStringList words{"FREN", "FILTRESI", "BUJI", "AMORTISOR ON", "YAG FILTRESI CLIO", "RADYATOR GOLF",
                            "7701", "BOSCH", "TRIGER SETI", "DEBRIYAJ"};
    Samples samples;
    QMutex keysLock;
    QStringList acknowledged;
    std::atomic<int> errors{0};
    std::atomic<qint64> peakKiB{0};
    QElapsedTimer clock;
    clock.start();
    // The deadline is in milliseconds; a loop that starts before it still finishes all its calls,
    // so the run can go past it.
    const qint64 deadline = qint64(seconds) * 1000;

    std::vector<std::thread> threads;
    for (int c = 1; c <= clients; ++c) {
        threads.emplace_back([&, c] {
            // Seeding with c makes each thread's sequence of choices repeatable from run to run.
            QRandomGenerator rng{quint32(c)};
            // For c = 7 this gives "ZERDA-BAYI-0007".
            const QString pc = QStringLiteral("ZERDA-BAYI-%1").arg(c, 4, 10, QLatin1Char('0'));
            TestSession s;
            try {
                QElapsedTimer t;
                t.start();
                s = demoLogin(server.port(), pc);
                samples.add(QStringLiteral("login"), t.nsecsElapsed() / 1e6);
            } catch (const ZerdaError &e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(pc), qPrintable(e.message()));
            }
            // A failed login counts one error and ends this thread, so it makes no further calls.
            if (!s.ok()) {
                ++errors;
                return;
            }
            // One call on a connection of its own, timed from connect to reply.
            const auto timed = [&](const QString &method, const std::function<bool(TServerMethods1Client &)> &fn) {
                QElapsedTimer t;
                t.start();
                try {
                    auto connection = s.connect();
                    TServerMethods1Client proxy(connection.get());
                    if (!fn(proxy))
                        ++errors;
                } catch (const ZerdaError &e) {
                    std::fprintf(stderr, "%s %s: %s\n", qPrintable(pc), qPrintable(method), qPrintable(e.message()));
                    ++errors;
                }
                samples.add(method, t.nsecsElapsed() / 1e6);
            };
            while (clock.elapsed() < deadline) {
                QList<int> found;
                timed(QStringLiteral("StokAraGetir"), [&](TServerMethods1Client &p) {
                    const TableData *t = p.StokAraGetir(words[int(rng.bounded(quint32(words.size())))], s.copy());
                    // At most the first 50 stock numbers from the result are kept, and they feed
                    // the basket additions below.
                    const int col = t->indexOf(QStringLiteral("STOK_STOKNO"));
                    for (int r = 0; r < t->rowCount() && found.size() < 50; ++r)
                        found << int(t->intValue(r, col));
                    return col >= 0;
                });
                for (int i = 0; i < 2; ++i) {
                    // When the search found nothing, a random stock number from 1 to items is used
                    // instead.
                    const int stokno = found.isEmpty() ? 1 + int(rng.bounded(quint32(items)))
                                                       : found[int(rng.bounded(quint32(found.size())))];
                    timed(QStringLiteral("SepetEkle2"), [&](TServerMethods1Client &p) {
                        return p.SepetEkle2(s.copy(), s->CARINO(), stokno, QString(), QString(), double(1 + rng.bounded(5)), 20, 1, 0,
                                            s->Sirano(), 0, 0, 0, 0) == 1;
                    });
                }
                timed(QStringLiteral("SepetVer2"), [&](TServerMethods1Client &p) { return p.SepetVer2(s->CARINO())->rowCount() > 0; });
                // A fresh key for every order; the key is recorded as acknowledged only when the
                // server reports it stored and not already present.
                const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
                timed(QStringLiteral("SiparisKaydet"), [&](TServerMethods1Client &p) {
                    const auto r = p.SiparisKaydet(key, s.copy(), s->CARINO(), 1, 4, QStringLiteral("yük"), s->Sirano(), 8);
                    if (r.stored && !r.already) {
                        QMutexLocker l(&keysLock);
                        acknowledged << key;
                    }
                    return r.stored && !r.already;
                });
                const qint64 rss = server.residentKiB();
                // compare_exchange_weak reloads seen when it fails, so the loop ends once this
                // reading is stored or another thread has stored an equal or higher one.
                qint64 seen = peakKiB.load();
                while (rss > seen && !peakKiB.compare_exchange_weak(seen, rss)) {
                }
            }
        });
    }
    for (auto &t : threads)
        t.join();
    const double elapsed = clock.elapsed() / 1000.0;

    // Every acknowledged order exactly once, each with its lines; nothing else.
    QSqlDatabase d = server.db();
    int missingOrTwice = 0;
    QSqlQuery q(d);
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM siparis WHERE anahtar = ?"));
    // The prepared query is reused; finish() releases the previous result before the next bind.
    for (const QString &key : acknowledged) {
        q.addBindValue(key);
        if (!q.exec() || !q.next() || q.value(0).toInt() != 1)
            ++missingOrTwice;
        q.finish();
    }
    QSqlQuery totals(d);
    // The second column counts every order, seeded ones included, whose satirsayisi differs from
    // its number of siparissatir rows.
    totals.exec(QStringLiteral("SELECT COUNT(*), (SELECT COUNT(*) FROM siparis o WHERE o.satirsayisi <> "
                               "(SELECT COUNT(*) FROM siparissatir l WHERE l.siparis = o.idno)) FROM siparis"));
    totals.next();
    const int stored = totals.value(0).toInt() - seeded;
    const int broken = totals.value(1).toInt();

    std::printf("\n%-14s %8s %9s %9s %9s\n", "method", "calls", "p50 ms", "p99 ms", "max ms");
    std::vector<double> all;
    int calls = 0;
    for (auto it = samples.ms.cbegin(); it != samples.ms.cend(); ++it) {
        std::printf("%-14s %8zu %9.1f %9.1f %9.1f\n", qPrintable(it.key()), it.value().size(), percentile(it.value(), 0.5),
                    percentile(it.value(), 0.99), percentile(it.value(), 1.0));
        // Logins are listed on their own line but left out of the "all calls" totals and the
        // calls/s rate.
        if (it.key() != QLatin1String("login")) {
            all.insert(all.end(), it.value().begin(), it.value().end());
            calls += int(it.value().size());
        }
    }
    std::printf("%-14s %8d %9.1f %9.1f %9.1f\n", "all calls", calls, percentile(all, 0.5), percentile(all, 0.99),
                percentile(all, 1.0));
    std::printf("\n%.1f s, %.0f calls/s, %d errors; orders acknowledged %lld, stored %d, missing or twice %d, "
                "without all lines %d; server memory peak %lld KiB (VmRSS sampled), threads now %lld\n",
                elapsed, calls / elapsed, errors.load(), qlonglong(acknowledged.size()), stored, missingOrTwice, broken,
                peakKiB.load(), server.threads());
    // A pass also needs at least one acknowledged order, and any stored order that was not
    // acknowledged makes stored differ from acknowledged.size(), which fails the run.
    const bool ok = errors == 0 && missingOrTwice == 0 && broken == 0 && stored == acknowledged.size() && !acknowledged.isEmpty();
    std::printf("%s\n", ok ? "load run passed" : "load run FAILED");
    return ok ? 0 : 1;
}
