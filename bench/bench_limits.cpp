// The server's memory and threads under hostile load: 16 maximal requests at
// once, 16 announced 60 MiB frames, and 3 000 connections that say hello and
// then idle (docs/reliability.md).
//
//   bench_limits [--idle 3000]
#include "rawclient.h"
#include "testclient.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// Keeps the highest resident size and thread count seen over the sample() calls; it only sees the
// server at the moments sample() is called, so it can miss a peak that falls between two calls.
struct Watch {
    const TestServer &server;
    qint64 peakKiB = 0;
    qint64 peakThreads = 0;
    void sample()
    {
        peakKiB = qMax(peakKiB, server.residentKiB());
        peakThreads = qMax(peakThreads, server.threads());
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--idle"));
    // Falls back to 3000 when --idle is absent or is the last argument.
    const int idle = at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : 3000;

    // Enough descriptors for the idle connections, here and in the server.
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    // The soft limit is raised to idle + 1024 but is never raised past the hard limit; when the
    // hard limit is lower, some connects below fail and are skipped.
    r.rlim_cur = std::min<rlim_t>(r.rlim_max, rlim_t(idle) + 1024);
    setrlimit(RLIMIT_NOFILE, &r);

    TestServer server({QStringLiteral("--items"), QStringLiteral("2000"), QStringLiteral("--idle-timeout"), QStringLiteral("10")});
    if (!server.start())
        return 1;
    // The token from this single login is reused by every raw client in the first two scenarios.
    const TestSession demo = demoLogin(server.port(), QStringLiteral("ZERDA-DEMO-0001"));
    QThread::msleep(500);
    std::printf("after start and one login: %lld KiB resident, %lld threads\n", server.residentKiB(), server.threads());

    {
        Watch w{server};
        // The padding leaves 200 bytes below wire::kMaxRequestFrame for the rest of the JSON and
        // the frame, so the request sits close to that limit.
        const QByteArray pad(wire::kMaxRequestFrame - 200, 'x');
        QJsonObject call{{"id", 1}, {"call", "TServerMethods1.KargoVer"}, {"params", QJsonArray{}}};
        call.insert(QStringLiteral("pad"), QString::fromLatin1(pad));
        const QByteArray maximal = wire::encodeFrame(call);
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 16; ++i) {
            clients.push_back(std::make_unique<RawClient>(server.port()));
            clients.back()->hello(demo.token);
        }
        // All 16 frames are queued before any reply is read, so the server holds every request at
        // the same time.
        for (auto &c : clients)
            c->socket().write(maximal);
        int answered = 0;
        for (auto &c : clients) {
            c->socket().waitForBytesWritten(5000);
            w.sample();
            // A reply counts as answered only when its "result" is an array.
            answered += c->read().value("result").isArray() ? 1 : 0;
            w.sample();
        }
        std::printf("16 requests of %lld bytes at once: %d answered, peak %lld KiB resident, %lld threads\n",
                    qlonglong(maximal.size()), answered, w.peakKiB, w.peakThreads);
    }
    {
        Watch w{server};
        QByteArray head(4, 0);
        // The 4-byte big-endian length announces 60 << 20 = 62 914 560 bytes, but only 1 MiB of
        // body follows, so any close can only come from the length itself.
        qToBigEndian<quint32>(60u << 20, head.data());
        std::vector<std::unique_ptr<RawClient>> clients;
        int closed = 0;
        for (int i = 0; i < 16; ++i) {
            clients.push_back(std::make_unique<RawClient>(server.port()));
            clients.back()->hello(demo.token);
            clients.back()->sendBytes(head + QByteArray(1 << 20, 'y'));
            w.sample();
        }
        for (auto &c : clients)
            closed += c->closedByServer(5000) ? 1 : 0;
        w.sample();
        std::printf("16 frames announcing 60 MiB: %d closed at the length, peak %lld KiB resident, %lld threads\n", closed,
                    w.peakKiB, w.peakThreads);
    }
    {
        Watch w{server};
        QElapsedTimer t;
        t.start();
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        const QByteArray hello = wire::encodeFrame(wire::helloRequest());
        for (int i = 0; i < idle; ++i) {
            auto s = std::make_unique<QTcpSocket>();
            s->connectToHost(QStringLiteral("127.0.0.1"), server.port());
            // Failed connects are dropped, so sockets can end up with fewer than idle entries.
            if (!s->waitForConnected(2000))
                continue;
            s->write(hello);
            s->waitForBytesWritten(100);
            sockets.push_back(std::move(s));
            // Samples on i = 0, 100, 200, … to keep the reading cost low while thousands of
            // connections open.
            if (i % 100 == 0)
                w.sample();
        }
        QThread::msleep(1000);
        int open = 0;
        for (auto &s : sockets) {
            // The 1 ms wait lets each socket take in any pending reply; a socket counts as served
            // only if it is still connected and has received bytes.
            s->waitForReadyRead(1);
            open += s->state() == QAbstractSocket::ConnectedState && s->bytesAvailable() > 0 ? 1 : 0;
        }
        w.sample();
        std::printf("%d idle connection attempts in %.1f s: %d served, the rest closed; peak %lld KiB resident, %lld threads\n",
                    idle, t.elapsed() / 1000.0, open, w.peakKiB, w.peakThreads);
        QThread::msleep(12000); // past the idle time-out (10 s here)
        std::printf("12 s later: %lld KiB resident, %lld threads\n", server.residentKiB(), server.threads());
    }
    return 0;
}
