/*
 * Encodes same-sized QImages as a looping animated GIF in memory through giflib. EGifOpen is given
 * the output QByteArray as user data and appendTo as its writer, so every encoded byte is appended
 * there. A screen descriptor and a looping application extension come first. Each frame then adds
 * a delay extension, an image descriptor with its own palette, and its scanlines. Any failure
 * yields an empty array.
 */
#include "gifwriter.h"

#include <gif_lib.h>

namespace {

int appendTo(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    // Returning the full length tells giflib that every byte was written.
    return length;
}

// The frame's own palette, padded to the power of two GIF wants.
ColorMapObject *paletteOf(const QImage &indexed)
{
    const QList<QRgb> table = indexed.colorTable();
    // Rounds up to a power of two of at least 2: 200 colours give 256, one colour gives 2; entries
    // past the table stay black.
    int size = 2;
    while (size < table.size())
        size *= 2;
    QList<GifColorType> colours(size, GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])), GifByteType(qBlue(table[i]))};
    return GifMakeMapObject(size, colours.constData());
}

bool putLoop(GifFileType *gif)
{
    static const char application[] = "NETSCAPE2.0";
    static const unsigned char loopCount[] = {0x01, 0x00, 0x00}; // sub-block 1, loop count 0
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, 11, application) == GIF_OK
        && EGifPutExtensionBlock(gif, 3, loopCount) == GIF_OK
        && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType *gif, const QImage &frame, int delayMs)
{
    QImage indexed = frame.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    // GIF delays are in hundredths of a second: 150 ms becomes 15, and anything under 10 ms
    // becomes 0.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, delayMs / 10, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject *palette = paletteOf(indexed);
    bool ok = palette && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, palette) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, indexed.scanLine(y), indexed.width()) == GIF_OK;
    GifFreeMapObject(palette);
    return ok;
}

} // namespace

QByteArray writeAnimatedGif(const QList<QImage> &frames, int delayMs)
{
    if (frames.isEmpty())
        return {};
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendTo, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, true); // animation needs GIF89a
    const QSize size = frames.first().size();
    // No global colour map is written, since each frame carries its own local palette.
    bool ok = EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) == GIF_OK && putLoop(gif);
    for (const QImage &frame : frames)
        ok = ok && frame.size() == size && putFrame(gif, frame, delayMs);
    // Close is called before ok is tested, so the giflib handle is released even when an earlier
    // step failed.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    return ok ? out : QByteArray();
}
