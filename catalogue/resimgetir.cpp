/*
 * Fetches an item's JPEG from the application server and puts it into a picture control, all on
 * the calling thread. ResimGetir runs the server call inside Call, copies the returned stream with
 * blokBlokOku, checks the copy against the size the server reported, and decodes it with jpegCoz.
 * The target is touched only after all of this succeeds. Failures that Call reports end in a plain
 * message box.
 */
#include "resimgetir.h"

#include "asyncresim.h"
#include "callframe.h"
#include "errors.h"
#include "messages.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// The stream copied in blocks until a short read, as the server sends it.
QByteArray blokBlokOku(QIODevice *stream)
{
    constexpr qint64 kBlock = 1024;
    QByteArray copy;
    char block[kBlock];
    for (;;) {
        const qint64 n = stream->read(block, kBlock);
        if (n > 0)
            copy.append(block, n);
        // A read shorter than a block ends the copy, and this includes 0 or -1. A stream that ends
        // exactly on a block boundary costs one more read, which adds nothing.
        if (n < kBlock)
            break;
    }
    return copy;
}

QImage jpegCoz(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // With detection off, bytes that are not JPEG fail here instead of decoding as another format.
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        throw ZerdaError(QStringLiteral("JPEG resmi okunamadı: %1").arg(reader.errorString()), "EJPEG");
    return image;
}

} // namespace

void ResimGetir(DSConnection &bagc, int stokno, TResim *target)
{
    const auto shown = Call(bagc, Report::Final, [&](TServerMethods1Client &proxy) {
        qint64 boy = 0;
        QIODevice *stream = proxy.ResimVer5(stokno, boy);
        if (!stream || boy == 0)
            return;
        if (!stream->isSequential())
            stream->seek(0);
        const QByteArray copy = blokBlokOku(stream);
        // A truncated or overlong copy leaves the target untouched.
        if (copy.size() != boy)
            return;
        const QImage image = jpegCoz(copy);
        if (target)
            target->setPicture(image);
    });
    if (shown.failed())
        ShowPlainMessage(shown.error().className + QStringLiteral(": ") + shown.error().text);
}
