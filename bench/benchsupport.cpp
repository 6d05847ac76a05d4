/*
 * Measuring helpers for the benchmarks. They give the CPU time of the calling thread, a figure
 * from the process status file, and one request timed on a fresh TCP connection. rawCall first
 * completes the hello and waits for its whole reply frame before timing anything. It then splits
 * the request's time at the first readable byte into server and transfer parts.
 */
#include "benchsupport.h"

#include "wire.h"

#include <QTcpSocket>
#include <QtEndian>
#include <ctime>

double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    // Seconds and nanoseconds into milliseconds: 2 s and 500000 ns give 2000.5 ms.
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long procStatusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The key includes its colon, and the first word after it is the number: "VmRSS:   1234 kB"
    // gives 1234.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLong();
    return -1;
}

RawReply rawCall(quint16 port, const QJsonObject &request, const QString &token)
{
    RawReply out;
    QElapsedTimer t;
    t.start();
    QTcpSocket s;
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    s.waitForConnected(5000);
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    wire::FrameReader reader;
    s.write(wire::encodeFrame(wire::helloRequest(token)));
    for (;;) {
        QJsonObject frame;
        QString error;
        // Keeps feeding received bytes until one whole frame is decoded; the hello reply's
        // contents are not looked at.
        if (reader.next(&frame, &error) == wire::FrameReader::Ready)
            break;
        s.waitForReadyRead(60000);
        reader.feed(s.readAll());
    }
    out.connect = ms(t);

    t.restart();
    s.write(wire::encodeFrame(request));
    s.waitForBytesWritten(5000);
    // The raw frame is read here, so that reading it is not counted as transfer.
    QByteArray raw;
    quint32 need = 0;
    bool first = true;
    for (;;) {
        s.waitForReadyRead(60000);
        if (first) {
            // The first readable byte ends the server's part of the time; the rest of the wait is
            // counted as transfer.
            out.server = ms(t);
            first = false;
        }
        raw += s.readAll();
        // A frame starts with a 4-byte big-endian length, read once enough bytes arrive. Reading
        // stops when length plus 4 bytes are in.
        if (raw.size() >= 4 && need == 0)
            need = qFromBigEndian<quint32>(raw.constData());
        if (need && quint64(raw.size()) >= need + 4ull)
            break;
    }
    out.transfer = ms(t) - out.server;
    out.payload = raw.mid(4, need);
    return out;
}
