#pragma once
// The codec of the client/server protocol (docs/wire-protocol.md):
// frames, scalar checks, tables/data packets and byte streams.

#include "tabledata.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <vector>

namespace wire {

// Replies: a 50 000-row item list is about 30 MiB.
constexpr quint32 kMaxFrame = 64u * 1024u * 1024u;
// Requests: the largest real one (a mail request, 17 texts) stays far below.
constexpr quint32 kMaxRequestFrame = 1024u * 1024u;
// Any text of a request (parameter or object field), in characters.
constexpr int kMaxRequestText = 16384;
constexpr int kProtocol = 1;

// Length-prefixed compact JSON.
QByteArray encodeFrame(const QJsonObject &payload);

// Incremental frame splitter: feed it whatever the socket gave.
class FrameReader
{
public:
    enum Status { NeedMore, Ready, Broken };
    explicit FrameReader(quint32 maxFrame = kMaxFrame) : m_max(maxFrame) {}
    void feed(const QByteArray &bytes) { m_buf.append(bytes); }
    // Ready: *out holds the next frame. Broken: *error says why; the
    // connection must be dropped.
    Status next(QJsonObject *out, QString *error);
    // The same without parsing: *payload holds the frame's JSON text.
    Status nextRaw(QByteArray *payload, QString *error);
    qsizetype buffered() const { return m_buf.size(); }

private:
    QByteArray m_buf;
    quint32 m_max;
};

// The hello carries the session token when the client has one.
QJsonObject helloRequest(const QString &sessionToken = QString());
QJsonObject helloReply(bool session = false);
bool isHelloRequest(const QJsonObject &o);
bool isHelloReply(const QJsonObject &o);

// Scalars: strict readers that reject a value of the wrong JSON type.
bool readInt32(const QJsonValue &v, qint32 *out);
bool readInt64(const QJsonValue &v, qint64 *out);
bool readDouble(const QJsonValue &v, double *out);
bool readBool(const QJsonValue &v, bool *out);
bool readString(const QJsonValue &v, QString *out);
QJsonValue writeDouble(double d); // non-finite values travel as 0

// Tables (TDBXReader) and data packets (OleVariant).
QJsonObject encodeTable(const TableData &t, bool dataPacket);
bool decodeTable(const QJsonValue &v, TableData *out, bool *dataPacket, QString *error);

// The same table as compact JSON text, written directly: what the server
// sends for readers and data packets ("kind" first, then "columns", "rows").
QByteArray encodeTableText(const TableData &t, bool dataPacket);

// Pieces of that text, for writers that produce table rows themselves: a
// JSON string from UTF-8 (escaped only where needed), numbers as the shortest
// text that reads back to the same value, and the table's opening up to the
// first row ("...,\"rows\":[").
void appendJsonString(QByteArray &out, QByteArrayView utf8);
void appendJsonString(QByteArray &out, const QString &s);
void appendJsonInteger(QByteArray &out, qint64 v);
void appendJsonNumber(QByteArray &out, double d);
void appendTableHead(QByteArray &out, const QList<FieldDef> &fields, bool dataPacket);

// A reply frame whose result array may hold pre-encoded tables: a result
// value {"$table": i} in `reply` is replaced by tables[i].
QByteArray encodeReplyFrame(const QJsonObject &reply, const std::vector<QByteArray> &tables);

// Byte streams (TStream).
QJsonObject encodeStream(const QByteArray &bytes);
bool decodeStream(const QJsonValue &v, QByteArray *out, QString *error);

// Dates as day numbers since 30 December 1899.
double toDayNumber(const QDateTime &dt);
QDateTime fromDayNumber(double days);

} // namespace wire
