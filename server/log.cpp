#include "log.h"

#include <QDateTime>
#include <cstdio>

void serverLog(const QString &line)
{
    // One write per line, so lines of concurrent connections never mix.
    const QByteArray text = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))
                             + QStringLiteral("zerda-server: ") + line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}
