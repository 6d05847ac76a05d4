/*
 * Encodes and decodes the frames that client and server exchange. Each frame is a 4-byte
 * big-endian length followed by a compact JSON object. FrameReader takes whole frames off the
 * front of its buffered bytes, and next() parses them into objects. The hello functions build and
 * recognise the handshake, which is matched on a greeting name and kProtocol. The read helpers
 * check a JSON value's type and range before storing it. Tables travel as objects with kind,
 * columns and rows, built either through QJsonObject (encodeTable) or written straight as text
 * (encodeTableText) and spliced into a reply by encodeReplyFrame. Streams travel as base64 with
 * their size, and dates as day numbers counted from 1899-12-30.
 */
#include "wire.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QLocale>
#include <QtEndian>
#include <charconv>
#include <cmath>

namespace wire {

// Puts the body's byte length in front as a 4-byte big-endian count, so a 10-byte body becomes 00
// 00 00 0a followed by the body; FrameReader::nextRaw reads that count back.
QByteArray encodeFrame(const QJsonObject &payload)
{
    const QByteArray body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.resize(4);
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    out.append(body);
    return out;
}

// Takes one whole frame off the front of the buffer. NeedMore leaves the buffer untouched, so the
// caller can append more bytes and call again. Broken means the length field itself is
// unacceptable.
FrameReader::Status FrameReader::nextRaw(QByteArray *payload, QString *error)
{
    if (m_buf.size() < 4)
        return NeedMore;
    const quint32 len = qFromBigEndian<quint32>(m_buf.constData());
    // A length below 2 cannot hold a JSON object, since "{}" is already two bytes; the m_max limit
    // keeps a corrupt length from making the reader wait for an unbounded amount of data.
    if (len < 2 || len > m_max) {
        *error = QStringLiteral("Geçersiz çerçeve uzunluğu: %1").arg(len);
        return Broken;
    }
    // The sum is widened to 64 bits so that len + 4 cannot wrap when len is near the quint32
    // maximum.
    if (quint64(m_buf.size()) < quint64(len) + 4)
        return NeedMore;
    *payload = m_buf.mid(4, len);
    // The frame and its 4-byte header are removed only after the copy, so any bytes of the next
    // frame stay at the front for the following call.
    m_buf.remove(0, qsizetype(len) + 4);
    return Ready;
}

// Keeps the same contract as nextRaw, but a payload that is not valid JSON, or is JSON but not an
// object, is Broken; by then the frame has already been removed from the buffer.
FrameReader::Status FrameReader::next(QJsonObject *out, QString *error)
{
    QByteArray payload;
    const Status st = nextRaw(&payload, error);
    if (st != Ready)
        return st;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(payload, &pe);
    if (pe.error != QJsonParseError::NoError) {
        *error = QStringLiteral("Bozuk çerçeve: %1").arg(pe.errorString());
        return Broken;
    }
    if (!doc.isObject()) {
        *error = QStringLiteral("Bozuk çerçeve: JSON nesnesi değil");
        return Broken;
    }
    *out = doc.object();
    return Ready;
}

// Builds the opening message of the handshake; the session member is added only when the token is
// non-empty, so a fresh connection leaves it out.
QJsonObject helloRequest(const QString &sessionToken)
{
    QJsonObject o{{"hello", "DataSnap"}, {"protocol", kProtocol}, {"context", "datasnap/"}};
    if (!sessionToken.isEmpty())
        o.insert(QLatin1String("session"), sessionToken);
    return o;
}

QJsonObject helloReply(bool session)
{
    return QJsonObject{{"hello", "TServerMethods1"}, {"protocol", kProtocol}, {"session", session}};
}

bool isHelloRequest(const QJsonObject &o)
{
    // toInt(-1) makes a missing or non-numeric protocol member fail the comparison with kProtocol.
    return o.value("hello").toString() == QLatin1String("DataSnap") && o.value("protocol").toInt(-1) == kProtocol;
}

bool isHelloReply(const QJsonObject &o)
{
    return o.value("hello").toString() == QLatin1String("TServerMethods1") && o.value("protocol").toInt(-1) == kProtocol;
}

static bool isWhole(double d)
{
    return std::isfinite(d) && d == std::floor(d);
}

// Accepts only whole JSON numbers inside the qint32 range; 3.5, 2147483648 or a string give false
// and leave *out unwritten.
bool readInt32(const QJsonValue &v, qint32 *out)
{
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    if (!isWhole(d) || d < -2147483648.0 || d > 2147483647.0) return false;
    *out = qint32(d);
    return true;
}

bool readInt64(const QJsonValue &v, qint64 *out)
{
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // 2^53 is the largest magnitude below which every integer is exactly representable as a
    // double, so values beyond it are refused.
    if (!isWhole(d) || std::fabs(d) > 9007199254740992.0) return false;
    *out = qint64(d);
    return true;
}

// *out is written before the finiteness check, so it is set even when false is returned.
bool readDouble(const QJsonValue &v, double *out)
{
    if (!v.isDouble()) return false;
    *out = v.toDouble();
    return std::isfinite(*out);
}

bool readBool(const QJsonValue &v, bool *out)
{
    if (!v.isBool()) return false;
    *out = v.toBool();
    return true;
}

bool readString(const QJsonValue &v, QString *out)
{
    if (!v.isString()) return false;
    *out = v.toString();
    return true;
}

QJsonValue writeDouble(double d)
{
    // JSON has no NaN or infinity, so such values are sent as 0.
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(0.0);
}

// Null cells become JSON null, integer cells become JSON numbers (read back under the
// readInt32/readInt64 limits), and blobs become base64 strings.
QJsonObject encodeTable(const TableData &t, bool dataPacket)
{
    QJsonArray cols;
    for (const FieldDef &f : t.fields())
        cols.append(QJsonObject{{"name", f.name}, {"type", fieldTypeName(f.type)}});
    QJsonArray rows;
    const int nc = t.columnCount();
    for (int r = 0; r < t.rowCount(); ++r) {
        QJsonArray row;
        for (int c = 0; c < nc; ++c) {
            if (t.isNull(r, c)) {
                row.append(QJsonValue());
                continue;
            }
            switch (t.fields()[c].type) {
            case FieldType::Integer:
            case FieldType::LargeInt: row.append(double(t.intValue(r, c))); break;
            case FieldType::Boolean: row.append(t.boolValue(r, c)); break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::DateTime: row.append(writeDouble(t.floatValue(r, c))); break;
            case FieldType::String: row.append(t.stringValue(r, c)); break;
            case FieldType::Blob: row.append(QString::fromLatin1(t.blobValue(r, c).toBase64())); break;
            }
        }
        rows.append(row);
    }
    return QJsonObject{{"kind", dataPacket ? "datapacket" : "table"}, {"columns", cols}, {"rows", rows}};
}

// Reverses encodeTable and encodeTableText. Every column needs a non-empty name and a known type,
// every row must be an array with exactly one cell per column, and each non-null cell must fit its
// column's type. On any failure *error is set, false is returned and *out is left unwritten.
// dataPacket may be null.
bool decodeTable(const QJsonValue &v, TableData *out, bool *dataPacket, QString *error)
{
    if (!v.isObject()) {
        *error = QStringLiteral("Tablo bekleniyordu");
        return false;
    }
    const QJsonObject o = v.toObject();
    const QString kind = o.value("kind").toString();
    if (kind != QLatin1String("table") && kind != QLatin1String("datapacket")) {
        *error = QStringLiteral("Tablo türü bilinmiyor: %1").arg(kind);
        return false;
    }
    if (dataPacket)
        *dataPacket = kind == QLatin1String("datapacket");
    const QJsonArray cols = o.value("columns").toArray();
    QList<FieldDef> fields;
    fields.reserve(cols.size());
    for (const QJsonValue &cv : cols) {
        const QJsonObject co = cv.toObject();
        FieldDef f;
        if (!readString(co.value("name"), &f.name) || f.name.isEmpty()
            || !fieldTypeFromName(co.value("type").toString(), &f.type)) {
            *error = QStringLiteral("Geçersiz sütun tanımı");
            return false;
        }
        fields.append(f);
    }
    TableData t(fields);
    const QJsonValue rowsValue = o.value("rows");
    if (!rowsValue.isArray()) {
        *error = QStringLiteral("Tablo satırları eksik");
        return false;
    }
    const QJsonArray rows = rowsValue.toArray();
    const int nc = int(fields.size());
    t.reserve(int(rows.size()));
    for (const QJsonValue &rv : rows) {
        if (!rv.isArray()) {
            *error = QStringLiteral("Geçersiz tablo satırı");
            return false;
        }
        const QJsonArray row = rv.toArray();
        if (row.size() != nc) {
            *error = QStringLiteral("Satırdaki değer sayısı sütun sayısına uymuyor");
            return false;
        }
        // The row is appended before its cells are read; null cells are skipped without calling
        // any setter.
        const int r = t.appendRow();
        for (int c = 0; c < nc; ++c) {
            const QJsonValue cell = row.at(c);
            if (cell.isNull())
                continue;
            bool ok = true;
            switch (fields[c].type) {
            case FieldType::Integer: { qint32 i; ok = readInt32(cell, &i); if (ok) t.setInt(r, c, i); break; }
            case FieldType::LargeInt: { qint64 i; ok = readInt64(cell, &i); if (ok) t.setInt(r, c, i); break; }
            case FieldType::Boolean: { bool b; ok = readBool(cell, &b); if (ok) t.setBool(r, c, b); break; }
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::DateTime: { double d; ok = readDouble(cell, &d); if (ok) t.setFloat(r, c, d); break; }
            case FieldType::String: ok = cell.isString(); if (ok) t.setString(r, c, cell.toString()); break;
            case FieldType::Blob: ok = cell.isString(); if (ok) t.setBlob(r, c, QByteArray::fromBase64(cell.toString().toLatin1())); break;
            }
            if (!ok) {
                *error = QStringLiteral("Sütun %1 için geçersiz değer").arg(fields[c].name);
                return false;
            }
        }
    }
    *out = std::move(t);
    return true;
}

// Writes a JSON string literal from bytes already in UTF-8. A first scan decides whether anything
// needs escaping, so the common case costs a single append. Only the quote, backslash and bytes
// below 0x20 are escaped; bytes of 0x80 and above pass through as UTF-8.
void appendJsonString(QByteArray &out, QByteArrayView utf8)
{
    out.append('"');
    bool plain = true;
    for (const char ch : utf8)
        if (uchar(ch) < 0x20 || ch == '"' || ch == '\\') {
            plain = false;
            break;
        }
    if (plain) { // the common case: nothing to escape
        out.append(utf8);
        out.append('"');
        return;
    }
    for (const char ch : utf8) {
        const uchar c = uchar(ch);
        if (c == '"' || c == '\\') {
            out.append('\\');
            out.append(char(c));
        } else if (c < 0x20) {
            static const char digits[] = "0123456789abcdef";
            switch (c) {
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            default:
                out.append("\\u00");
                out.append(digits[c >> 4]);
                out.append(digits[c & 15]);
            }
        } else {
            out.append(char(c));
        }
    }
    out.append('"');
}

void appendJsonString(QByteArray &out, const QString &s)
{
    appendJsonString(out, QByteArrayView(s.toUtf8()));
}

void appendJsonInteger(QByteArray &out, qint64 v)
{
    // 24 bytes cover the 20 characters of the most negative qint64; std::to_chars writes the
    // digits without allocating.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

void appendJsonNumber(QByteArray &out, double d)
{
    if (!std::isfinite(d))
        d = 0;
    // Whole values below 1e15 convert to qint64 exactly and take the integer path, so 42.0 is
    // written as 42.
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        appendJsonInteger(out, qint64(d));
        return;
    }
    // Shortest text that reads back to the same double.
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, r.ptr - buf);
}

// Writes a table object up to the opening of its rows array; the caller appends the rows and
// closes the object with "]}".
void appendTableHead(QByteArray &out, const QList<FieldDef> &fields, bool dataPacket)
{
    out.append(dataPacket ? "{\"kind\":\"datapacket\",\"columns\":[" : "{\"kind\":\"table\",\"columns\":[");
    for (qsizetype c = 0; c < fields.size(); ++c) {
        if (c)
            out.append(',');
        out.append("{\"name\":");
        appendJsonString(out, fields[c].name);
        out.append(",\"type\":\"");
        out.append(fieldTypeName(fields[c].type).toLatin1());
        out.append("\"}");
    }
    out.append("],\"rows\":[");
}

// Produces the same JSON shape as encodeTable, but appends straight into bytes instead of building
// a QJsonObject for every row; the reserve assumes about 12 bytes per cell.
QByteArray encodeTableText(const TableData &t, bool dataPacket)
{
    QByteArray out;
    out.reserve(64 + t.rowCount() * t.columnCount() * 12);
    appendTableHead(out, t.fields(), dataPacket);
    const int nc = t.columnCount();
    for (int r = 0; r < t.rowCount(); ++r) {
        out.append(r ? ",[" : "[");
        for (int c = 0; c < nc; ++c) {
            if (c)
                out.append(',');
            if (t.isNull(r, c)) {
                out.append("null");
                continue;
            }
            switch (t.fields()[c].type) {
            case FieldType::Integer:
            case FieldType::LargeInt: appendJsonInteger(out, t.intValue(r, c)); break;
            case FieldType::Boolean: out.append(t.boolValue(r, c) ? "true" : "false"); break;
            case FieldType::Float:
            case FieldType::Currency:
            case FieldType::DateTime: appendJsonNumber(out, t.floatValue(r, c)); break;
            case FieldType::String: appendJsonString(out, t.stringRef(r, c)); break;
            case FieldType::Blob:
                out.append('"');
                out.append(t.blobValue(r, c).toBase64());
                out.append('"');
                break;
            }
        }
        out.append(']');
    }
    out.append("]}");
    return out;
}

// tables holds table text that is already encoded. A result entry that is exactly {"$table": n} is
// replaced by tables[n], or by null when n is out of range. With no tables, or a result that is
// not an array, the reply goes through encodeFrame instead.
QByteArray encodeReplyFrame(const QJsonObject &reply, const std::vector<QByteArray> &tables)
{
    if (tables.empty() || !reply.value("result").isArray())
        return encodeFrame(reply);
    // The length goes in front of the body as it is written: one copy of a
    // reply that may be tens of megabytes.
    qsizetype size = 64;
    for (const QByteArray &t : tables)
        size += t.size();
    QByteArray body;
    body.reserve(size);
    // Four zero bytes hold the place of the length, which is filled in at the end once the body
    // size is known.
    body.append(4, '\0');
    body.append("{\"id\":");
    appendJsonNumber(body, reply.value("id").toDouble());
    body.append(",\"result\":[");
    const QJsonArray result = reply.value("result").toArray();
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (i)
            body.append(',');
        const QJsonValue v = result.at(i);
        const QJsonObject o = v.toObject();
        if (v.isObject() && o.size() == 1 && o.contains("$table")) {
            const qsizetype index = qsizetype(o.value("$table").toDouble(-1));
            body.append(index >= 0 && size_t(index) < tables.size() ? tables[size_t(index)] : QByteArray("null"));
        } else {
            // One value as compact JSON: wrap it in an array and drop the brackets.
            const QByteArray one = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
            body.append(one.mid(1, one.size() - 2));
        }
    }
    body.append(']');
    // Every other member, such as an error, is copied after result in the object's own key order.
    for (auto it = reply.begin(); it != reply.end(); ++it) {
        if (it.key() == QLatin1String("id") || it.key() == QLatin1String("result"))
            continue;
        body.append(',');
        appendJsonString(body, it.key());
        body.append(':');
        const QByteArray one = QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact);
        body.append(one.mid(1, one.size() - 2));
    }
    body.append('}');
    // The length excludes its own four bytes, matching encodeFrame.
    qToBigEndian<quint32>(quint32(body.size() - 4), body.data());
    return body;
}

QJsonObject encodeStream(const QByteArray &bytes)
{
    return QJsonObject{{"size", double(bytes.size())}, {"data", QString::fromLatin1(bytes.toBase64())}};
}

// Requires an object with a whole size and a string of data. The decoded base64 must be exactly
// size bytes long, so a shortened payload is refused.
bool decodeStream(const QJsonValue &v, QByteArray *out, QString *error)
{
    const QJsonObject o = v.toObject();
    qint64 size = 0;
    QString data;
    if (!v.isObject() || !readInt64(o.value("size"), &size) || !readString(o.value("data"), &data)) {
        *error = QStringLiteral("Akış bekleniyordu");
        return false;
    }
    QByteArray bytes = QByteArray::fromBase64(data.toLatin1());
    if (bytes.size() != size) {
        *error = QStringLiteral("Akış boyu tutmuyor");
        return false;
    }
    *out = std::move(bytes);
    return true;
}

// Counts whole days since 1899-12-30 and adds the time of day as a fraction; for example,
// 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
double toDayNumber(const QDateTime &dt)
{
    const QDate d = dt.date();
    const double days = double(QDate(1899, 12, 30).daysTo(d));
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    return days + frac;
}

QDateTime fromDayNumber(double days)
{
    // The value is floored rather than truncated, so negative numbers step back a day; for
    // example, -0.25 gives 1899-12-29 with a fraction of 0.75, which is 18:00.
    const double whole = std::floor(days);
    const qint64 ms = qint64(std::llround((days - whole) * 86400000.0));
    // Rounding can make ms reach 86400000 for a fraction just below 1; the modulo keeps the time
    // valid by wrapping it to 00:00 of the date taken from the whole part.
    return QDateTime(QDate(1899, 12, 30).addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
}

} // namespace wire
