/*
 * Reads server document streams whole, places them in the Documents folder, and saves and opens
 * them. The old file is deleted before fetching, so a failed fetch leaves none behind. The file is
 * written through QSaveFile and only then opened.
 */
#include "documents.h"

#include "desktop.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> ReadDocumentStream(QIODevice *stream, qint64 announcedSize)
{
    if (!stream || announcedSize == 0)
        return std::nullopt;
    // Sequential streams cannot seek, so only random-access ones are rewound to byte 0.
    if (!stream->isSequential())
        stream->seek(0);
    constexpr qint64 kBlock = 1024;
    QByteArray buffer;
    char block[kBlock];
    for (;;) {
        const qint64 n = stream->read(block, kBlock);
        if (n > 0)
            buffer.append(block, n);
        // A short block ends the read. For example, 2500 bytes arrive as 1024, 1024 and 452, while
        // exactly 2048 bytes need a third read that returns 0.
        if (n < kBlock)
            break;
    }
    if (buffer.size() != announcedSize)
        return std::nullopt;
    return buffer;
}

QString DocumentPath(const QString &fileName)
{
    const QString folder = GetDocumentsFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

QString SaveAndOpenDocument(const QString &fileName, const std::function<std::optional<QByteArray>()> &fetch)
{
    const QString path = DocumentPath(fileName);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    const std::optional<QByteArray> bytes = fetch();
    if (path.isEmpty() || !bytes)
        return {};
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written aside and renamed when complete: a failed write leaves no half file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return {};
    OpenOnDesktop(path);
    return path;
}
