// The whole call path of the server on a small seeded database: argument
// checks, the guards, and every handler, as no session, a dealer or a
// representative (the input's first byte chooses).
#include <database.h>
#include <dispatcher.h>
#include <options.h>
#include <itemcache.h>
#include <pictures.h>
#include <seed.h>
#include <sessions.h>
#include <wire.h>

#include <QGuiApplication>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

namespace {

struct World {
    QSqlDatabase db;
    Pictures pictures;
    ServerLimits limits;
    ItemCache items{limits.itemCacheItems};
    LoginThrottle throttle{5, 300};
};

World *g_world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // pictures draw text
    g_world = new World;
    QString error;
    g_world->db = db::open(QStringLiteral(":memory:"), QStringLiteral("fuzz"), &error);
    if (!g_world->db.isOpen() || !seedDatabase(g_world->db, 40, 2, 5, &error)) {
        std::fprintf(stderr, "fuzz_dispatch: %s\n", qPrintable(error));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    CallContext ctx(g_world->db, g_world->pictures, g_world->items, g_world->limits, g_world->throttle, QStringLiteral("fuzz"));
    const int who = data[0] % 3; // 0: no session, 1: dealer DEMO, 2: representative TEMSILCI
    if (who > 0)
        if (const std::optional<Principal> p = sessions::principalOf(g_world->db, who == 1 ? 1 : 4))
            ctx.access.bind(*p);
    wire::FrameReader reader(wire::kMaxRequestFrame);
    reader.feed(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    for (int frames = 0; frames < 8; ++frames) {
        QJsonObject frame;
        QString error;
        if (reader.next(&frame, &error) != wire::FrameReader::Ready)
            break;
        const QJsonValue id = frame.value(QLatin1String("id"));
        const QJsonValue call = frame.value(QLatin1String("call"));
        // The login check waits on purpose after a failure: not for a fuzzer.
        if (!id.isDouble() || !call.isString() || call.toString().endsWith(QLatin1String("OturumAc")))
            continue;
        ctx.tables.clear();
        ctx.requestKey = frame.value(QLatin1String("key")).toString().left(64);
        try {
            const QJsonObject reply = answerCall(ctx, id, call.toString(), frame.value(QLatin1String("params")));
            (void)wire::encodeReplyFrame(reply, ctx.tables);
        } catch (const LimitExceeded &) {
        }
    }
    return 0;
}
