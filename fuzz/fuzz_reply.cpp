// The client's side of the wire: what a hostile server could send. Frame
// splitting, the reply reader with its tables, and every result type the
// proxy reads (numbers, texts, tables into datasets, streams, objects).
#include <baglantiu.h>
#include <clientdataset.h>
#include <jsonreader.h>
#include <mobilstokunit.h>
#include <objectform.h>
#include <wire.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstdint>

namespace {

// Reads v as a T through ObjectReader; when that succeeds and T has a Kopyala that takes a T, the
// result is also copied into a fresh T.
template <class T>
void readObject(const QJsonValue &v)
{
    ObjectReader r;
    std::unique_ptr<T> o;
    QString error;
    if (r.read(v, &o, &error) && o) {
        // The requires-expression is decided at compile time, so types without such a Kopyala skip
        // the copy.
        if constexpr (requires(T &t) { t.Kopyala(*o); }) {
            T copy;
            copy.Kopyala(*o);
        }
    }
}

// Passes one result element to every reader a proxy might apply and ignores each outcome: scalars,
// streams, tables, then each object type.
void readValue(const QJsonValue &v, ParsedFrame &parsed)
{
    qint32 i;
    qint64 l;
    double d;
    bool b;
    QString s;
    QString error;
    (void)wire::readInt32(v, &i);
    (void)wire::readInt64(v, &l);
    (void)wire::readDouble(v, &d);
    (void)wire::readBool(v, &b);
    (void)wire::readString(v, &s);
    QByteArray bytes;
    (void)wire::decodeStream(v, &bytes, &error);
    const QJsonObject o = v.toObject();
    const qsizetype index = qsizetype(o.value("$table").toDouble(-1));
    TClientDataSet ds;
    if (index >= 0 && size_t(index) < parsed.tables.size()) {
        ds.loadFromPacket(std::move(parsed.tables[size_t(index)]));
    } else {
        TableData t;
        bool packet = false;
        if (wire::decodeTable(v, &t, &packet, &error))
            ds.loadFromPacket(std::move(t));
    }
    readObject<TSonucBilgisi>(v);
    readObject<TSiparisDipAyrinti>(v);
    readObject<TTusSonuclari>(v);
    readObject<TMobilCariBilgisi>(v);
    readObject<TAcilisEkran>(v);
    readObject<TAcilisEkranlariki>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wire::FrameReader reader; // replies: up to 64 MiB
    reader.feed(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    // At most 16 frames are read per input, which keeps each run short.
    for (int frames = 0; frames < 16; ++frames) {
        QByteArray text;
        QString error;
        if (reader.nextRaw(&text, &error) != wire::FrameReader::Ready)
            break;
        ParsedFrame parsed;
        // The raw frame has already been taken from the reader, so a frame that fails to parse is
        // skipped and the loop moves on.
        if (!parseFrameJson(text, &parsed, &error))
            continue;
        const QJsonObject reply = parsed.value.toObject();
        (void)wire::isHelloReply(reply);
        const QJsonArray result = reply.value("result").toArray();
        // Every element of result goes through every reader, all against this frame's tables.
        for (const QJsonValue &v : result)
            readValue(v, parsed);
        (void)reply.value("order").toObject().value("IDNO");
    }
    return 0;
}
