// zerda-protodoc FILE: rewrites the method list of docs/wire-protocol.md.
#include "protodoc.h"

#include <QFile>
#include <cstdio>

// Exit codes: 2 for wrong usage, 1 for a read failure, missing markers or a write failure, 0 once
// the file is rewritten.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zerda-protodoc docs/wire-protocol.md\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zerda-protodoc: cannot read %s\n", argv[1]);
        return 1;
    }
    // The file is read whole and decoded as UTF-8. It is closed before being reopened for writing.
    const QString updated = withMethodList(QString::fromUtf8(f.readAll()));
    f.close();
    // withMethodList is empty only when the markers are missing, since a found table always
    // contains both markers.
    if (updated.isEmpty()) {
        std::fprintf(stderr, "zerda-protodoc: the method-list markers are missing in %s\n", argv[1]);
        return 1;
    }
    // Truncate empties the file on open, so the whole updated text is written back in one call.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(updated.toUtf8()) < 0) {
        std::fprintf(stderr, "zerda-protodoc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
