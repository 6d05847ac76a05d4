#pragma once
// Documents the server sends as streams (receipts, reports): read whole,
// saved in the user's Documents folder and opened with the desktop's viewer.
//
//   SaveAndOpenDocument(QStringLiteral("sanalposodeme1234.pdf"), [&]() -> std::optional<QByteArray> {
//       auto r = Call(con, Report::Direct, [&](TServerMethods1Client &p) {
//           qint64 boy = 0;
//           QIODevice *s = p.SAnalPosPdfVer(sirano, boy);
//           return ReadDocumentStream(s, boy);
//       });
//       return r ? r.value() : std::nullopt;
//   });

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

// The stream's bytes from its start, read in blocks of 1024 until a block
// comes back short; only when the server announced a size other than 0 and
// exactly that many bytes arrived.
std::optional<QByteArray> ReadDocumentStream(QIODevice *stream, qint64 announcedSize);

// `fileName` in the Documents folder; empty when there is no such folder.
QString DocumentPath(const QString &fileName);

// Replaces `fileName` in the Documents folder with what `fetch` returns and
// opens it on the desktop (a warning names the file when nothing can open it). An earlier file of that name is deleted first;
// nothing is written when `fetch` has nothing whole (failed, empty or short
// stream), and only a file written by this call is opened, so a stale copy
// is never shown. The folder is created when missing. Returns the path
// opened, or empty.
QString SaveAndOpenDocument(const QString &fileName, const std::function<std::optional<QByteArray>()> &fetch);
