// Writes the fuzz targets' seed corpus from real frames: the hello, one call
// of every method with a dealer's own values, and the server's replies.
//
//   zerda-fuzz-corpus fuzz/corpus
#include "rawclient.h"
#include "testclient.h"
#include "testserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlQuery>
#include <methods.h>
#include <objectform.h>

namespace {

// Runs sql and returns the first column of its first row, or an invalid QVariant when the query
// fails or finds no row.
QVariant first(QSqlDatabase d, const QString &sql)
{
    QSqlQuery q(d);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// Writes bytes to dir/n with n padded to three digits (7 becomes 007) and creates dir first; a
// file that cannot be opened is skipped silently.
void write(const QString &dir, int n, const QByteArray &bytes)
{
    QDir().mkpath(dir);
    QFile f(QStringLiteral("%1/%2").arg(dir).arg(n, 3, 10, QLatin1Char('0')));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output directory, is expected; otherwise the exit code is 2, while
    // 1 means the test server did not start.
    if (argc != 2)
        return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    TestServer server({QStringLiteral("--items"), QStringLiteral("40")});
    if (!server.start())
        return 1;
    const TestSession demo = demoLogin(server.port(), QStringLiteral("ZERDA-DEMO-0001"));
    QSqlDatabase d = server.db();
    // The lowest basket line of account 1001, given to line-like parameters so that those calls
    // name a row that exists.
    const int line = first(d, QStringLiteral("SELECT MIN(sirano) FROM sepet WHERE carino = 1001")).toInt();
    int n = 0;
    const QByteArray hello = wire::encodeFrame(wire::helloRequest(demo.token));
    write(out + QStringLiteral("/request"), n, hello);
    // dispatch inputs start with one byte that fuzz_dispatch reads modulo 3, where 1 selects the
    // dealer.
    write(out + QStringLiteral("/dispatch"), n, QByteArray(1, '\1') + hello);
    for (const MethodSignature &m : serverMethods()) {
        QJsonArray params;
        // Each input gets a value from its type and name: 1001 for account-like names, the basket
        // line for line-like names, and 1 for any other integer.
        for (size_t i = 0; i < m.inputs.size(); ++i) {
            ObjectWriter w;
            const QString name = m.paramNames[i];
            switch (m.inputs[i]) {
            case ParamType::Integer:
                params.append(name.contains(QLatin1String("cari")) || name == QLatin1String("cario") ? 1001
                              : name.contains(QLatin1String("sira")) || name == QLatin1String("satirno") ? line : 1);
                break;
            case ParamType::Double: params.append(2.5); break;
            case ParamType::String:
                params.append(name == QLatin1String("idsi") || name == QLatin1String("_idsi") ? QStringLiteral("ZERDA-DEMO-0001")
                                                                                               : QStringLiteral("FREN BALATASI"));
                break;
            case ParamType::Session: params.append(w.write(&demo.record)); break;
            // Other parameter types get no value, so params can be shorter than the method's
            // inputs.
            default: break;
            }
        }
        QJsonObject call{{"id", ++n}, {"call", commandText(m.name)}, {"params", params}};
        // SiparisKaydet also gets a fixed request key, sent as the frame's key member.
        if (m.name == QLatin1String("SiparisKaydet"))
            call.insert(QStringLiteral("key"), QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301"));
        const QByteArray request = wire::encodeFrame(call);
        write(out + QStringLiteral("/request"), n, request);
        // 1 + n % 2 alternates the session byte: odd n gives 2, the representative, and even n
        // gives 1, the dealer.
        write(out + QStringLiteral("/dispatch"), n, QByteArray(1, char(1 + n % 2)) + request);
        // Each call uses a new raw connection with its own hello, so no call's connection state is
        // carried into the next one.
        RawClient raw(server.port());
        raw.hello(demo.token);
        raw.sendBytes(request);
        const QByteArray reply = raw.readRaw();
        // Prefixes the reply with its length in four big-endian bytes: a 300-byte reply gets 00 00
        // 01 2C.
        QByteArray head(4, 0);
        head[0] = char((reply.size() >> 24) & 0xff);
        head[1] = char((reply.size() >> 16) & 0xff);
        head[2] = char((reply.size() >> 8) & 0xff);
        head[3] = char(reply.size() & 0xff);
        // Replies of 64 KiB or more are not written to the corpus.
        if (reply.size() < 64 * 1024)
            write(out + QStringLiteral("/reply"), n, head + reply);
    }
    return 0;
}
