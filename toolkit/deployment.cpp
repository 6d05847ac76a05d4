/*
 * Loads and applies the deployment settings. fromFile starts from the built-in defaults and
 * overrides each value the INI file gives. It makes the web bases end in a slash and derives the
 * secure base from the web base. current() tries the candidate files once, in order, keeps the
 * first that loads and otherwise falls back to the defaults. The other methods derive a caption
 * address, the installer's URL and connection parameters from these values.
 */
#include "deployment.h"

#include "inifile.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

QString Deployment::webSiteAddress() const
{
    const QUrl u(webSiteBase);
    return u.host() + (u.port() > 0 ? QStringLiteral(":%1").arg(u.port()) : QString());
}

QString Deployment::installerUrl() const
{
    QString base = updateServer;
    // Every trailing slash is stripped so the joined path has exactly one; a server ending in "//"
    // still yields a single "/exe".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/exe/ZerdaSetup.exe");
}

void Deployment::applyTo(QMap<QString, QString> &params) const
{
    params[QStringLiteral("HostName")] = serverHost;
    params[QStringLiteral("Port")] = QString::number(serverPort);
    params[QStringLiteral("Encryption")] = serverTls ? QStringLiteral("tls") : QStringLiteral("none");
    params[QStringLiteral("CACertificate")] = serverCaFile;
}

Deployment Deployment::fromFile(const QString &path, bool *ok)
{
    Deployment d;
    IniFile ini;
    const bool read = ini.load(path);
    // When the file cannot be read, ok is false and the defaults come back unchanged.
    if (ok)
        *ok = read;
    if (!read)
        return d;
    d.serverHost = ini.value("server", "host", d.serverHost);
    d.serverPort = ini.value("server", "port", QString::number(d.serverPort)).toInt();
    const auto withSlash = [](QString base) { return base.endsWith(u'/') ? base : base + u'/'; };
    d.webSiteBase = withSlash(ini.value("web", "base", d.webSiteBase));
    // Without its own entry the secure site is the web site over HTTPS.
    QString secure = d.webSiteBase;
    if (secure.startsWith(QLatin1String("http://")))
        secure.replace(0, 4, QStringLiteral("https"));
    d.secureWebSiteBase = withSlash(ini.value("web", "secure_base", secure));
    d.updateServer = ini.value("update", "server", d.updateServer);
    d.systemRoot = ini.value("workstation", "system_root", d.systemRoot);
    const QString tls = ini.value("server", "tls", QStringLiteral("0")).trimmed().toLower();
    // Only 1, true or yes enable TLS, in any case and with spaces trimmed. Anything else,
    // including a missing key, leaves it off.
    d.serverTls = tls == QLatin1String("1") || tls == QLatin1String("true") || tls == QLatin1String("yes");
    d.serverCaFile = ini.value("server", "ca", QString());
    for (const QString &key : ini.keys("aliases"))
        d.workstationAliases.insert(key, ini.value("aliases", key));
    return d;
}

Deployment &Deployment::current()
{
    // A function-local static: the candidates are tried on the first call only. Later calls get
    // the same object, which the returned reference lets callers change.
    static Deployment d = [] {
        QStringList candidates;
        const QString env = qEnvironmentVariable("ZERDA_DEPLOYMENT");
        if (!env.isEmpty())
            candidates << env;
        candidates << QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zerdaoto/deployment.ini")
                   << QStringLiteral("/etc/zerdaoto/deployment.ini");
        for (const QString &c : candidates) {
            bool ok = false;
            Deployment found = fromFile(c, &ok);
            if (ok)
                return found;
        }
        return Deployment();
    }();
    return d;
}
