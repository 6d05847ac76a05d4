/*
 * Talks to the server over a bare TCP socket, so tests can send input the proxy would never
 * produce and see replies unaltered. Each step blocks for at most 5 s. readRaw feeds incoming
 * bytes into the FrameReader until one whole frame is ready, and read parses that frame's JSON
 * text.
 */
#include "rawclient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtEndian>

RawClient::RawClient(quint16 port)
{
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    m_socket.waitForConnected(5000);
}

void RawClient::sendBytes(const QByteArray &b)
{
    m_socket.write(b);
    m_socket.waitForBytesWritten(5000);
}

void RawClient::sendPayload(const QByteArray &json)
{
    QByteArray head(4, 0);
    // The payload goes out after a four-byte big-endian length; a 10-byte payload gets the head 00
    // 00 00 0A. The bytes themselves are sent as given, valid JSON or not.
    qToBigEndian<quint32>(quint32(json.size()), head.data());
    sendBytes(head + json);
}

QJsonObject RawClient::hello(const QString &token)
{
    sendBytes(wire::encodeFrame(wire::helloRequest(token)));
    return read();
}

QByteArray RawClient::readRaw()
{
    for (;;) {
        QByteArray frame;
        QString error;
        if (m_reader.nextRaw(&frame, &error) == wire::FrameReader::Ready)
            return frame;
        // The result is empty only when no byte arrives within 5 s and none is buffered.
        if (!m_socket.waitForReadyRead(5000) && m_socket.bytesAvailable() == 0)
            return QByteArray();
        m_reader.feed(m_socket.readAll());
    }
}

QJsonObject RawClient::read()
{
    return QJsonDocument::fromJson(readRaw()).object();
}

bool RawClient::closedByServer(int waitMs)
{
    QElapsedTimer t;
    t.start();
    while (m_socket.state() == QAbstractSocket::ConnectedState) {
        if (t.elapsed() > waitMs)
            return false;
        m_socket.waitForReadyRead(100);
        // Incoming data is thrown away, so the loop only watches for the socket to leave
        // ConnectedState.
        m_socket.readAll();
    }
    return true;
}
