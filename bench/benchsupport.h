#pragma once
// What the benchmarks share: timing helpers, memory figures, seams that
// answer instead of a person, a stand-in server on a catalogue built once per
// size, the login of the demo dealer, and one call on a raw connection timed
// phase by phase (the last two figures in benchsupport.cpp).

#include "async.h"
#include "callframe.h"
#include "mainwindow.h"
#include "seams.h"
#include "testclient.h"
#include "testserver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

inline double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }
// CPU time of the calling thread: on a machine shared with builds the wall
// clock says more about the others than about the code measured.
double cpuMs();

inline double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Sleeps in the event loop as the program does: a busy loop here would take a
// core from the worker and the server being measured. The timer only makes
// sure the count is looked at again.
inline void waitForLoads()
{
    QTimer tick;
    tick.start(5);
    while (pendingBackgroundTasks() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// No dialog may block a benchmark: messages go to stderr, dialogs as `onDialog` says.
struct QuietSeams : Seams {
    std::function<int(QDialog *)> onDialog;
    int messageDialog(const MessageRequest &r) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return 1;
    }
    void plainMessage(const QString &t) override { std::fprintf(stderr, "message: %s\n", qPrintable(t)); }
    void errorReport(const QString &t) override { std::fprintf(stderr, "error: %s\n", qPrintable(t)); }
    int execDialog(QDialog *d) override { return onDialog ? onDialog(d) : 0; }
    void terminate(int) override {}
};

// What every benchmark starts with: widgets offscreen, Turkish formats, and
// the quiet seams installed.
struct BenchApp {
    BenchApp(int &argc, char **argv)
        : app((qputenv("QT_QPA_PLATFORM", "offscreen"), argc), argv)
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        Seams::install(&seams);
    }
    QApplication app;
    QuietSeams seams;
};

// Starts `server` on "<prefix>-<items>.sqlite" in the current folder, built
// on first use, with workstation BENCH-WS registered for the dealer DEMO.
inline bool startBenchServer(TestServer &server, const QString &prefix, int items)
{
    const QString db = QDir::currentPath() + QStringLiteral("/%1-%2.sqlite").arg(prefix).arg(items);
    if (!QFile::exists(db)) {
        std::printf("Building a %d-item catalogue in %s ...\n", items, qPrintable(db));
        std::fflush(stdout);
        QProcess gen;
        gen.setProcessChannelMode(QProcess::ForwardedChannels);
        gen.start(QStringLiteral(ZERDA_SERVER_BIN), {"--db", db, "--items", QString::number(items), "--generate-only"});
        gen.waitForFinished(-1);
    }
    server.useDatabase(db);
    if (!server.start() || !server.registerWorkstation(QStringLiteral("BENCH-WS"), QStringLiteral("DEMO"))) {
        std::fprintf(stderr, "server did not start\n");
        return false;
    }
    return true;
}

// Logs in as DEMO on the workstation BENCH-WS (or as `user` on `workstation`),
// as the login dialog does.
inline void benchLogin(TForm1 &form, const QString &workstation = QStringLiteral("BENCH-WS"),
                       const QString &user = QStringLiteral("DEMO"))
{
    const auto token = Call(form.bagc, Report::Final, [&](TServerMethods1Client &proxy) {
        QString t;
        if (proxy.OturumAc(workstation, user, demoPassword(user), t) == 1)
            form.sbilgi.Kopyala(*proxy.BuyukGetir(workstation));
        return t;
    });
    form.sbilgi.setToken(token.valueOr(QString()));
    form.bagc.Params["SessionToken"] = token.valueOr(QString());
}

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when unknown.
long procStatusKb(const char *key);

// One request on a new connection, after the hello (with the session's
// token): the time until the first byte of the reply (the server's work), the
// rest of it (the transfer), and the reply's JSON payload for the client's reader.
struct RawReply {
    double connect = 0, server = 0, transfer = 0;
    QByteArray payload;
};
RawReply rawCall(quint16 port, const QJsonObject &request, const QString &token = QString());
