#pragma once
// Raw protocol access for inputs the proxy cannot produce, and for reading
// replies byte for byte.

#include <QByteArray>
#include <QJsonObject>
#include <QTcpSocket>
#include <wire.h>

class RawClient
{
public:
    explicit RawClient(quint16 port);
    void sendBytes(const QByteArray &b);
    void sendPayload(const QByteArray &json);
    void send(const QJsonObject &frame) { sendBytes(wire::encodeFrame(frame)); }
    // Hello, with a session token when given; answers the server's hello reply.
    QJsonObject hello(const QString &token = QString());
    // Next frame, or an empty object when the server closed instead.
    QJsonObject read();
    // The next frame's JSON text, empty when the server closed instead.
    QByteArray readRaw();
    bool closedByServer(int waitMs = 5000);
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    wire::FrameReader m_reader;
};
