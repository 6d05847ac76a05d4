/*
 * Runs the server binary as a child process on a database in a temporary directory, with both
 * ports set to 0, and learns the ports it chose from its listening line. Registering and setting
 * passwords run as separate one-shot processes on the same database file. db() opens an SQLite
 * connection to that file for direct checks. The destructor closes that connection and stops the
 * process, asking it to terminate first and killing it if it has not ended after 3 s.
 */
#include "testserver.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>

namespace {
// A process-wide counter; fetchAndAddRelaxed gives each TestServer a distinct Qt SQL connection
// name.
QAtomicInt g_connections;
}

TestServer::TestServer(QStringList extraArgs) : m_args(std::move(extraArgs))
{
    // A --items given by the caller is kept; otherwise 300 is added.
    if (!m_args.contains(QStringLiteral("--items")))
        m_args << QStringLiteral("--items") << QStringLiteral("300");
    // Server diagnostics show up in the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

TestServer::~TestServer()
{
    if (!m_connectionName.isEmpty()) {
        // The temporary handle from database() is gone at the end of this statement, before
        // removeDatabase drops the connection name.
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString TestServer::dbPath() const
{
    // A path given to useDatabase replaces the file in the temporary directory.
    return m_database.isEmpty() ? m_dir.filePath(QStringLiteral("zerda-test.sqlite")) : m_database;
}

bool TestServer::start()
{
    if (!m_dir.isValid())
        return false;
    // Port 0 for both listeners lets the system pick free ports; the loop below reads which ones
    // it picked.
    QStringList args{QStringLiteral("--db"), dbPath(), QStringLiteral("--address"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--http-port"), QStringLiteral("0")};
    args += m_args;
    m_process.start(QStringLiteral(ZERDA_SERVER_BIN), args);
    if (!m_process.waitForStarted(5000))
        return false;
    static const QRegularExpression line(QStringLiteral("^zerda-server listening on \\S+ port (\\d+) http (\\d+)( tls)?$"));
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QString text = QString::fromUtf8(m_process.readLine()).trimmed();
            const QRegularExpressionMatch m = line.match(text);
            if (m.hasMatch()) {
                m_port = quint16(m.captured(1).toUInt());
                m_httpPort = quint16(m.captured(2).toUInt());
                return true;
            }
        }
        // A server that exits before announcing itself fails start at once instead of after 15 s.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        // Waits for the time still left, clamped to at least 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return false;
}

bool TestServer::registerWorkstation(const QString &id, const QString &userName)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(ZERDA_SERVER_BIN),
            {QStringLiteral("--db"), dbPath(), QStringLiteral("--register"), id, userName});
    // Succeeds only when the process ends normally within 15 s with exit code 0.
    return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool TestServer::setPassword(const QString &userName, const QString &password)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(ZERDA_SERVER_BIN),
            {QStringLiteral("--db"), dbPath(), QStringLiteral("--set-password"), userName, password});
    return p.waitForFinished(15000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QSqlDatabase TestServer::db()
{
    if (m_connectionName.isEmpty()) {
        // The connection is opened on first use. The busy timeout lets checks wait up to 10 s for
        // the server's locks instead of failing at once.
        m_connectionName = QStringLiteral("testserver-%1").arg(g_connections.fetchAndAddRelaxed(1));
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        d.setDatabaseName(dbPath());
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        d.open();
    }
    return QSqlDatabase::database(m_connectionName);
}

void TestServer::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

qint64 TestServer::procStatus(const char *key) const
{
    // Reads the Linux status file. It gives -1 when the file cannot be opened (for instance pid 0
    // once the process has ended) or the key is absent. A line "VmRSS:   12345 kB" gives 12345.
    QFile f(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}
