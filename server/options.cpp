/*
 * Turns the command line into ServerOptions and loads the TLS certificate and key. parseOptions
 * starts from the values already in *out and overrides only the options that are set, checking
 * each number against its range. --register and --set-password each need exactly one positional
 * argument. loadTls is a separate step and fills limits.tls and limits.tlsConfig only when a
 * certificate was given.
 */
#include "options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSslKey>
#include <QStandardPaths>

namespace {

// *out is written only on success; "70000" with max 65535 returns false and leaves it unchanged.
bool readNumber(const QString &text, int min, int max, int *out)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

} // namespace

bool parseOptions(const QStringList &arguments, ServerOptions *out, QString *error)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Zerda B2B stand-in application server and demo web site."));
    p.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"), QStringLiteral("Address to listen on (default 127.0.0.1)."), QStringLiteral("ADDRESS"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Protocol port (default 9090; 0 = any free port)."), QStringLiteral("PORT"));
    const QCommandLineOption httpPort(QStringLiteral("http-port"), QStringLiteral("Web site port (default 8080; 0 = any free port)."), QStringLiteral("PORT"));
    const QCommandLineOption dbPath(QStringLiteral("db"), QStringLiteral("Database file (default ~/.local/share/zerdaoto/zerda-demo.sqlite)."), QStringLiteral("PATH"));
    const QCommandLineOption items(QStringLiteral("items"), QStringLiteral("Catalogue size when a new database is seeded (default 20000)."), QStringLiteral("N"));
    const QCommandLineOption dealers(QStringLiteral("extra-dealers"), QStringLiteral("Seed N more dealer accounts BAYI0001... (password 1234) into a new database."), QStringLiteral("N"));
    const QCommandLineOption repCustomers(QStringLiteral("rep-customers"), QStringLiteral("Seed N more customers of the representative TEMSILCI into a new database (default 100)."), QStringLiteral("N"));
    const QCommandLineOption version(QStringLiteral("expected-version"), QStringLiteral("Client version the server expects (stored; default 8)."), QStringLiteral("N"));
    const QCommandLineOption reg(QStringLiteral("register"), QStringLiteral("Register workstation ID for the account named by the next argument, then exit."), QStringLiteral("WORKSTATION_ID"));
    const QCommandLineOption ifNew(QStringLiteral("if-unregistered"), QStringLiteral("With --register: leave a workstation that already has an account as it is."));
    const QCommandLineOption setPassword(QStringLiteral("set-password"), QStringLiteral("Set the password of account USER to the next argument, then exit."), QStringLiteral("USER"));
    const QCommandLineOption generate(QStringLiteral("generate-only"), QStringLiteral("Create and seed the database, then exit."));
    const QCommandLineOption tlsCert(QStringLiteral("tls-cert"), QStringLiteral("Serve the protocol over TLS with this PEM certificate (chain)."), QStringLiteral("FILE"));
    const QCommandLineOption tlsKey(QStringLiteral("tls-key"), QStringLiteral("PEM private key of --tls-cert."), QStringLiteral("FILE"));
    const QCommandLineOption maxConnections(QStringLiteral("max-connections"), QStringLiteral("Open protocol connections at most (default 256)."), QStringLiteral("N"));
    const QCommandLineOption idle(QStringLiteral("idle-timeout"), QStringLiteral("Seconds a connection may wait between calls (default 120)."), QStringLiteral("S"));
    const QCommandLineOption sessionIdle(QStringLiteral("session-idle"), QStringLiteral("Minutes an unused session stays valid (default 480)."), QStringLiteral("M"));
    const QCommandLineOption loginFailures(QStringLiteral("login-failures"), QStringLiteral("Failed logins per workstation or account before it is locked for 5 minutes (default 5)."), QStringLiteral("N"));
    const QCommandLineOption largeReplies(QStringLiteral("large-replies"), QStringLiteral("Item lists written or sent at once; more wait their turn (default 4)."), QStringLiteral("N"));
    const QCommandLineOption itemCache(QStringLiteral("item-cache"), QStringLiteral("Keep the item rows of a catalogue of up to N items in memory for the stock search; 0: never (default 1000000, about 330 bytes an item)."), QStringLiteral("N"));
    const QCommandLineOption itemCopyInCall(QStringLiteral("item-copy-in-call"), QStringLiteral("After a change to the catalogue, the search that finds its copy old makes the new one itself when the catalogue has at most N items; a larger one is made in the background while searches read the database (default 50000)."), QStringLiteral("N"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log every call with its duration to stderr."));
    p.addOptions({address, port, httpPort, dbPath, items, dealers, repCustomers, version, reg, ifNew, setPassword, generate, tlsCert, tlsKey,
                  maxConnections, idle, sessionIdle, loginFailures, largeReplies, itemCache, itemCopyInCall, verbose});
    p.addPositionalArgument(QStringLiteral("ARGUMENT"), QStringLiteral("With --register: the account's user name; with --set-password: the password."), QStringLiteral("[ARGUMENT]"));
    // Unknown options and options missing their value end up here, with the parser's own message.
    if (!p.parse(arguments)) {
        *error = p.errorText();
        return false;
    }
    // showHelp prints the help and exits the process with code 0.
    if (p.isSet(QStringLiteral("help")))
        p.showHelp(0);

    if (p.isSet(address))
        out->address = p.value(address);
    int n = 0;
    // An option that is not set returns true and keeps the value already in the target; on a bad
    // value the error names the option's first name.
    const auto number = [&](const QCommandLineOption &o, int min, int max, int *target) {
        if (!p.isSet(o))
            return true;
        if (!readNumber(p.value(o), min, max, &n)) {
            *error = QStringLiteral("Geçersiz --%1").arg(o.names().first());
            return false;
        }
        *target = n;
        return true;
    };
    // Port, idle and session values are read into int locals in the units the user types and
    // converted back afterwards; for example --idle-timeout 90 becomes 90000 ms.
    int portValue = out->port, httpValue = out->httpPort, idleSeconds = out->limits.idleTimeoutMs / 1000,
        sessionMinutes = out->limits.sessionIdleSeconds / 60;
    // The || chain stops at the first bad option, but options checked before it may already have
    // been written into *out.
    if (!number(port, 0, 65535, &portValue) || !number(httpPort, 0, 65535, &httpValue)
        || !number(items, 1, 10000000, &out->items) || !number(dealers, 0, 100000, &out->extraDealers)
        || !number(repCustomers, 0, 100000, &out->repCustomers)
        || !number(version, 0, 1000000, &out->expectedVersion)
        || !number(maxConnections, 1, 100000, &out->limits.maxConnections)
        || !number(idle, 1, 24 * 3600, &idleSeconds) || !number(sessionIdle, 1, 365 * 24 * 60, &sessionMinutes)
        || !number(loginFailures, 1, 1000, &out->limits.loginFailuresBeforeLock)
        || !number(largeReplies, 1, 1000, &out->limits.largeReplies)
        || !number(itemCache, 0, 100000000, &out->limits.itemCacheItems)
        || !number(itemCopyInCall, 0, 100000000, &out->limits.itemCopyInCall))
        return false;
    // The 0 to 65535 check above keeps both ports within quint16.
    out->port = quint16(portValue);
    out->httpPort = quint16(httpValue);
    out->limits.idleTimeoutMs = idleSeconds * 1000;
    out->limits.sessionIdleSeconds = sessionMinutes * 60;
    // Without --db the file goes under the generic data location, in zerdaoto/zerda-demo.sqlite.
    out->dbPath = p.isSet(dbPath)
        ? p.value(dbPath)
        : QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/zerdaoto/zerda-demo.sqlite");
    out->generateOnly = p.isSet(generate);
    out->limits.verbose = p.isSet(verbose);
    // An option that is not set gives an empty string here.
    out->tlsCert = p.value(tlsCert);
    out->tlsKey = p.value(tlsKey);
    // The certificate and the key must be given together or not at all.
    if (out->tlsCert.isEmpty() != out->tlsKey.isEmpty()) {
        *error = QStringLiteral("--tls-cert ve --tls-key birlikte verilmeli");
        return false;
    }
    const QStringList rest = p.positionalArguments();
    if (p.isSet(reg) && p.isSet(setPassword)) {
        *error = QStringLiteral("--register ve --set-password birlikte kullanılamaz");
        return false;
    }
    if (p.isSet(reg) || p.isSet(setPassword)) {
        // o refers to whichever of the two modes is set; the check above rules out both being set.
        const QCommandLineOption &o = p.isSet(reg) ? reg : setPassword;
        // Exactly one positional argument, and both it and the option's value must be non-empty.
        if (rest.size() != 1 || p.value(o).isEmpty() || rest.first().isEmpty()) {
            *error = p.isSet(reg) ? QStringLiteral("--register WORKSTATION_ID USERNAME bekleniyor")
                                  : QStringLiteral("--set-password USERNAME PASSWORD bekleniyor");
            return false;
        }
        (p.isSet(reg) ? out->registerId : out->passwordUser) = p.value(o);
        (p.isSet(reg) ? out->registerUser : out->password) = rest.first();
        // The --if-unregistered flag is stored in either mode, but main reads it only when a
        // workstation is being registered.
        out->registerIfNew = p.isSet(ifNew);
    } else if (!rest.isEmpty()) {
        *error = QStringLiteral("Beklenmeyen argüman: %1").arg(rest.first());
        return false;
    }
    return true;
}

bool loadTls(ServerOptions *out, QString *error)
{
    // Without a certificate this does nothing and limits.tls keeps its value.
    if (out->tlsCert.isEmpty())
        return true;
    // Every certificate in the PEM file becomes part of the chain; the list is empty when the file
    // cannot be read or holds none.
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(out->tlsCert, QSsl::Pem);
    QFile keyFile(out->tlsKey);
    if (chain.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("TLS sertifikası ya da anahtarı okunamadı: %1, %2").arg(out->tlsCert, out->tlsKey);
        return false;
    }
    const QByteArray pem = keyFile.readAll();
    // The key is tried as RSA and then as EC, with no passphrase in either case.
    QSslKey key(pem, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(pem, QSsl::Ec, QSsl::Pem);
    if (key.isNull()) {
        *error = QStringLiteral("TLS anahtarı okunamadı: %1").arg(out->tlsKey);
        return false;
    }
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificateChain(chain);
    c.setPrivateKey(key);
    // Clients are not asked for a certificate, and protocols older than TLS 1.2 are refused.
    c.setPeerVerifyMode(QSslSocket::VerifyNone); // clients prove themselves by login, not by certificate
    c.setProtocol(QSsl::TlsV1_2OrLater);
    out->limits.tls = true;
    out->limits.tlsConfig = c;
    return true;
}
