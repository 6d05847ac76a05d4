#pragma once
// Command line of zerda-server and the limits it serves with.

#include <QSslConfiguration>
#include <QString>
#include <QStringList>

// What every connection thread needs to know, fixed at start.
struct ServerLimits {
    int maxConnections = 256;           // open protocol connections; more are closed at once
    int handshakeTimeoutMs = 10 * 1000; // from accepting to the hello (and TLS)
    int idleTimeoutMs = 120 * 1000;     // between calls, after the hello
    int sessionIdleSeconds = 8 * 3600;  // a session unused this long has expired
    int loginFailuresBeforeLock = 5;    // per workstation and per account
    int loginLockSeconds = 5 * 60;
    int largeReplies = 4;               // item lists being written or sent at once (about 60 MiB each at most)
    int itemCacheItems = 1000000;       // catalogues up to this size are searched from memory (0: never)
    int itemCopyInCall = 50000;         // a new copy of up to this many items is made by the search that needs it; a larger one in the background
    bool tls = false;
    QSslConfiguration tlsConfig;        // certificate and key when tls
    bool verbose = false;
};

struct ServerOptions {
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 9090;
    quint16 httpPort = 8080;
    QString dbPath;          // default: XDG data folder, zerdaoto/zerda-demo.sqlite
    int items = 20000;       // catalogue size of a new database
    int extraDealers = 0;    // load tests: more dealer accounts in a new database
    int repCustomers = 100;  // customers of Murat Kaya (TEMSILCI) beyond 1001 and 1002 in a new database
    int expectedVersion = -1; // -1: keep the stored setting
    QString registerId;      // --register ID USER
    QString registerUser;
    bool registerIfNew = false; // --if-unregistered: keep an account already registered
    QString passwordUser;    // --set-password USER PASSWORD
    QString password;
    QString tlsCert;         // --tls-cert FILE --tls-key FILE
    QString tlsKey;
    bool generateOnly = false;
    ServerLimits limits;
};

// Parses the arguments (argv[0] included); false with *error set on bad input.
// Exits the process itself for --help and --version.
bool parseOptions(const QStringList &arguments, ServerOptions *out, QString *error);

// Loads the certificate and key named by --tls-cert and --tls-key into
// out->limits; false with *error set when they cannot be read.
bool loadTls(ServerOptions *out, QString *error);
