// The server's side of the wire: frame splitting, JSON, the hello, and the
// argument checks of every method against the signature table. No database.
#include <access.h>
#include <baglantiu.h>
#include <dispatcher.h>
#include <methods.h>
#include <wire.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Frames are limited to kMaxRequestFrame, the size allowed for a request.
    wire::FrameReader reader(wire::kMaxRequestFrame);
    reader.feed(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (int frames = 0; frames < 64; ++frames) {
        QJsonObject frame;
        QString error;
        if (reader.next(&frame, &error) != wire::FrameReader::Ready)
            break;
        // Hello frames carry no call and are only checked for their shape.
        if (wire::isHelloRequest(frame))
            continue;
        const QJsonValue call = frame.value(QLatin1String("call"));
        if (!call.isString())
            continue;
        const MethodSignature *sig = findMethod(call.toString());
        if (!sig)
            continue;
        (void)guardFor(sig->name);
        // CallError and LimitExceeded are the expected rejections of bad arguments; any other
        // exception reaches the fuzzer.
        try {
            const CallArgs args = readArgs(*sig, frame.value(QLatin1String("params")).toArray());
            // CARINO is read on each Session argument that readArgs produced, so the decoded
            // session object is accessed.
            for (int i = 0; i < int(sig->inputs.size()); ++i)
                if (sig->inputs[size_t(i)] == ParamType::Session && args.session(i))
                    (void)args.session(i)->CARINO();
        } catch (const CallError &) {
        } catch (const LimitExceeded &) {
        }
    }
    return 0;
}
