/*
 * Serves a small web site over plain HTTP on top of QTcpServer. accept gives each new socket a
 * read handler and a 10 s abort timer. readRequest keeps the bytes in a socket property until a
 * blank line ends the header, checks the request line, and passes the method and target to
 * respond, which picks a page by its lowercased path. Every reply carries "Connection: close" and
 * the socket is closed after it. The database connection named by m_connectionName is opened in
 * the constructor, used by respond for the request list and pictures, and closed in the
 * destructor.
 */
#include "httpserver.h"

#include "database.h"
#include "pictures.h"
#include "requeststore.h"
#include "webpages.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Header bytes held while no blank line has arrived; past this the client gets 431 instead of more
// waiting.
constexpr int kMaxRequestBytes = 16 * 1024;
constexpr int kRequestTimeoutMs = 10000;

// Content-Length is always the body's size, even when withBody is false, so a HEAD reply announces
// the length the GET would send.
QByteArray response(int status, const QByteArray &type, const QByteArray &body, bool withBody = true)
{
    // Any status not listed, such as 500, falls through to "Internal Server Error".
    const char *reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : status == 404 ? "Not Found"
        : status == 405 ? "Method Not Allowed" : status == 431 ? "Request Header Fields Too Large" : "Internal Server Error";
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n"
        "Content-Type: " + type + "\r\n"
        "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
        "Connection: close\r\n\r\n";
    if (withBody)
        out += body;
    return out;
}

QByteArray textBody(const char *text)
{
    return QByteArray(text) + '\n';
}

} // namespace

HttpServer::HttpServer(const QString &dbPath, Pictures &pictures, QObject *parent)
    : QTcpServer(parent), m_connectionName(QStringLiteral("web")), m_pictures(pictures)
{
    QString error;
    db::open(dbPath, m_connectionName, &error);
    connect(this, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer()
{
    db::close(m_connectionName);
}

void HttpServer::accept()
{
    // Loops until nextPendingConnection returns null, because one newConnection signal can stand
    // for several queued sockets.
    while (QTcpSocket *socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The timer can fire after the socket was deleted on disconnect; the QPointer is then null
        // and abort is skipped.
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(kRequestTimeoutMs, this, [guard] {
            if (guard)
                guard->abort();
        });
    }
}

void HttpServer::readRequest(QTcpSocket *socket)
{
    // Once a reply was written, later bytes are read and dropped so they are neither parsed nor
    // left unread.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // Bytes of earlier readyRead calls live in the "buffer" property, since one header may arrive
    // in several pieces.
    QByteArray buf = socket->property("buffer").toByteArray() + socket->readAll();
    qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        end = buf.indexOf("\n\n");
    QByteArray reply;
    if (end < 0) {
        // With no end found, 16384 bytes still wait for more, while 16385 get the 431 reply.
        if (buf.size() <= kMaxRequestBytes) {
            socket->setProperty("buffer", buf);
            return;
        }
        reply = response(431, "text/plain; charset=utf-8", textBody("Istek cok buyuk"));
    } else {
        // Request line: method, target, version; the target may hold raw blanks.
        const QByteArray line = buf.left(buf.indexOf('\n')).trimmed();
        // Splitting at the first and last space lets the target keep raw blanks: "GET /a b.html
        // HTTP/1.1" gives first 3, last 13 and target "/a b.html".
        const qsizetype first = line.indexOf(' ');
        const qsizetype last = line.lastIndexOf(' ');
        // first <= 0 rejects a line with no space or starting with one; last <= first rejects a
        // line with a single space.
        if (first <= 0 || last <= first || !line.mid(last + 1).startsWith("HTTP/"))
            reply = response(400, "text/plain; charset=utf-8", textBody("Gecersiz istek"));
        else
            reply = respond(line.left(first), line.mid(first + 1, last - first - 1).trimmed());
    }
    socket->setProperty("answered", true);
    socket->setProperty("buffer", QVariant());
    socket->write(reply);
    // Closes once the reply is written out; the disconnected signal then deletes the socket.
    socket->disconnectFromHost();
}

QByteArray HttpServer::respond(const QByteArray &method, const QByteArray &target)
{
    // HEAD takes the same path as GET and only drops the body in response.
    const bool head = method == "HEAD";
    if (method != "GET" && !head)
        return response(405, "text/plain; charset=utf-8", textBody("Yalnizca GET desteklenir"));
    const qsizetype q = target.indexOf('?');
    // The path is percent-decoded and lowercased, so "/Index.HTML" matches; the query keeps its
    // case.
    const QString path = QUrl::fromPercentEncoding(target.left(q < 0 ? target.size() : q)).toLower();
    QString rawQuery = QString::fromUtf8(q < 0 ? QByteArray() : target.mid(q + 1));
    // '+' becomes a space by hand because QUrlQuery does not decode it as one.
    rawQuery.replace(QLatin1Char('+'), QLatin1Char(' '));
    const QUrlQuery query(rawQuery);
    const QByteArray html = "text/html; charset=utf-8";

    if (path == QLatin1String("/") || path == QLatin1String("/index.html"))
        return response(200, html, web::homePage(), !head);
    if (path == QLatin1String("/iletisim.html"))
        return response(200, html, web::contactPage(), !head);
    if (path == QLatin1String("/formmailgonder.aspx"))
        return response(200, html, web::requestPage(query), !head);
    if (path == QLatin1String("/nuvelkart.html"))
        return response(200, html, web::paymentPage(query), !head);
    if (path == QLatin1String("/istekler.html")) {
        // Fetches the connection opened in the constructor without opening it again.
        QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
        try {
            return response(200, html, web::requestsPage(recentRequests(d, 100)), !head);
        } catch (const CallError &) {
            return response(500, "text/plain; charset=utf-8", textBody("Sunucu hatasi"), !head);
        }
    }
    if (path == QLatin1String("/exe/zerdasetup.exe"))
        return response(200, "application/octet-stream", web::installerScript(), !head);
    if (path == QLatin1String("/resimgoster.ashx")) {
        bool ok = false;
        // A missing or non-numeric id leaves ok false, so no database read happens and the reply
        // is 404.
        const int id = query.queryItemValue(QStringLiteral("id")).trimmed().toInt(&ok);
        QByteArray jpeg;
        if (ok) {
            QSqlDatabase d = QSqlDatabase::database(m_connectionName, false);
            try {
                jpeg = m_pictures.jpeg(d, id);
            } catch (const CallError &) {
                return response(500, "text/plain; charset=utf-8", textBody("Sunucu hatasi"), !head);
            }
        }
        if (jpeg.isEmpty())
            return response(404, "text/plain; charset=utf-8", textBody("Resim bulunamadi"), !head);
        return response(200, "image/jpeg", jpeg, !head);
    }
    return response(404, html, web::notFoundPage(), !head);
}
