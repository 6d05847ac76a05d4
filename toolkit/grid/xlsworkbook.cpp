// The glib headers come first: they use names Qt defines as macros.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "xlsworkbook.h"

#include <QFile>
#include <QHash>
#include <QSysInfo>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

enum Record : quint16 {
    BOF = 0x0809,
    END = 0x000A, // EOF
    CODEPAGE = 0x0042,
    DATEMODE = 0x0022,
    WINDOW1 = 0x003D,
    FONT = 0x0031,
    FORMAT = 0x041E,
    XF = 0x00E0,
    STYLE = 0x0293,
    BOUNDSHEET = 0x0085,
    SST = 0x00FC,
    CONTINUE = 0x003C,
    EXTSST = 0x00FF,
    COLINFO = 0x007D,
    DIMENSIONS = 0x0200,
    WINDOW2 = 0x023E,
    NUMBER = 0x0203,
    LABELSST = 0x00FD,
};

constexpr int kMaxRecordData = 8224;
constexpr int kMinStreamSize = 4096; // shorter Workbook streams are padded (some readers refuse them)

// Cell formats (XF indexes): 0-14 are the style XFs every workbook carries,
// 15 the default cell format.
enum Xf : quint16 { XfDefault = 15, XfHeader = 16, XfMoney = 17, XfDate = 18, XfDateTime = 19, XfCount = 20 };
constexpr quint16 kFmtMoney = 4; // built in: "#,##0.00"
constexpr quint16 kFmtDate = 164;
constexpr quint16 kFmtDateTime = 165;
constexpr quint16 kBoldFont = 5; // font index 4 does not exist in BIFF: the fifth FONT record is 5

constexpr int kNumberRecord = 4 + 14;
constexpr int kLabelRecord = 4 + 10;

// Bytes of the Workbook stream: counted only (layout pass) or written
// through a buffer to the compound file.
class Out
{
public:
    explicit Out(GsfOutput *gsf = nullptr) : m_gsf(gsf)
    {
        if (m_gsf)
            m_buf.reserve(kBuffer);
    }

    qint64 pos() const { return m_pos; }
    bool ok() const { return m_ok; }

    void bytes(const void *p, size_t n)
    {
        m_pos += qint64(n);
        if (!m_gsf)
            return;
        if (m_buf.size() + n > kBuffer)
            flush();
        if (n >= kBuffer) {
            write(p, n);
            return;
        }
        const char *c = static_cast<const char *>(p);
        m_buf.insert(m_buf.end(), c, c + n);
    }
    void u8(quint8 v) { bytes(&v, 1); }
    void u16(quint16 v)
    {
        const quint16 le = qToLittleEndian(v);
        bytes(&le, 2);
    }
    void u32(quint32 v)
    {
        const quint32 le = qToLittleEndian(v);
        bytes(&le, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        bits = qToLittleEndian(bits);
        bytes(&bits, 8);
    }
    void header(quint16 id, int length)
    {
        u16(id);
        u16(quint16(length));
    }
    void flush()
    {
        if (m_gsf && !m_buf.empty())
            write(m_buf.data(), m_buf.size());
        m_buf.clear();
    }

private:
    static constexpr size_t kBuffer = 1 << 16;
    void write(const void *p, size_t n)
    {
        if (m_ok && !gsf_output_write(m_gsf, n, static_cast<const guint8 *>(p)))
            m_ok = false;
    }

    GsfOutput *m_gsf;
    std::vector<char> m_buf;
    qint64 m_pos = 0;
    bool m_ok = true;
};

// A record body built in memory before its header is known (the SST and its
// CONTINUE records, which split at 8 224 bytes).
class Body
{
public:
    int size() const { return int(m_data.size()); }
    int room() const { return kMaxRecordData - size(); }
    void u8(quint8 v) { m_data.push_back(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v & 0xFF));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v & 0xFFFF));
        u16(quint16(v >> 16));
    }
    void utf16(const QChar *chars, int n)
    {
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            const char *p = reinterpret_cast<const char *>(chars);
            m_data.insert(m_data.end(), p, p + 2 * n);
        } else {
            for (int i = 0; i < n; ++i)
                u16(chars[i].unicode());
        }
    }
    void writeTo(Out &out, quint16 id)
    {
        out.header(id, size());
        out.bytes(m_data.data(), m_data.size());
        m_data.clear();
    }

private:
    std::vector<char> m_data;
};

QStringView clipped(QStringView s)
{
    return s.size() > kXlsMaxText ? s.left(kXlsMaxText) : s;
}

// Unicode string with a 16-bit length, always stored as UTF-16.
void writeString16(Out &out, const QString &s)
{
    out.u16(quint16(s.size()));
    out.u8(0x01);
    for (QChar c : s)
        out.u16(c.unicode());
}

// ASCII name with an 8-bit length, stored compressed (one byte a character).
void writeShortName(Out &out, const char *name)
{
    const size_t n = std::strlen(name);
    out.u8(quint8(n));
    out.u8(0x00);
    out.bytes(name, n);
}

// The shared string table: distinct strings in the order first met.
struct Strings {
    QHash<QStringView, quint32> index;
    std::vector<QStringView> order;
    quint32 total = 0; // string cells, repeats included

    void add(QStringView s)
    {
        ++total;
        if (!index.contains(s)) {
            index.insert(s, quint32(order.size()));
            order.push_back(s);
        }
    }
    int bucketSize() const { return qMax(8, int((order.size() + 1023) / 1024)); }
    int buckets() const
    {
        const int d = bucketSize();
        return int((order.size() + size_t(d) - 1) / size_t(d));
    }
};

struct SheetPlan {
    int firstRow = 0; // data rows [firstRow, firstRow + rows)
    int rows = 0;
    qint64 numbers = 0;
    qint64 labels = 0;
    qint64 offset = 0; // of its BOF in the stream
};

void writeBof(Out &out, quint16 type)
{
    out.header(BOF, 16);
    out.u16(0x0600); // BIFF8
    out.u16(type);
    out.u16(0x0DBB); // build
    out.u16(0x07CC); // year
    out.u32(0);      // file history
    out.u32(0x06);   // lowest version that may read it
}

void writeFont(Out &out, quint16 weight)
{
    const char *name = "Arial";
    out.header(FONT, 14 + 2 + int(std::strlen(name)));
    out.u16(200);    // 10 pt in twips
    out.u16(0);      // not italic, not struck out
    out.u16(0x7FFF); // automatic colour
    out.u16(weight);
    out.u16(0);      // no super- or subscript
    out.u8(0);       // no underline
    out.u8(0);       // family
    out.u8(0);       // character set (texts are Unicode)
    out.u8(0);
    writeShortName(out, name);
}

void writeFormat(Out &out, quint16 index, const QString &code)
{
    out.header(FORMAT, 2 + 3 + 2 * int(code.size()));
    out.u16(index);
    writeString16(out, code);
}

void writeXf(Out &out, quint16 font, quint16 format, bool style, quint8 used)
{
    out.header(XF, 20);
    out.u16(font);
    out.u16(format);
    out.u16(style ? 0xFFF5 : 0x0001); // style: locked, parent none; cell: locked, parent "Normal"
    out.u8(0x20);                     // aligned to the bottom
    out.u8(0);
    out.u8(0);
    out.u8(used);
    out.u32(0); // no borders
    out.u32(0);
    out.u16(0x20C0); // pattern colours: window text on window background
}

qint64 writeGlobals(Out &out, const Strings &strings, const std::vector<SheetPlan> &sheets)
{
    const qint64 start = out.pos();
    writeBof(out, 0x0005);
    out.header(CODEPAGE, 2);
    out.u16(1200); // UTF-16
    out.header(WINDOW1, 18);
    out.u16(0);
    out.u16(0);
    out.u16(0x3A5C);
    out.u16(0x23BE);
    out.u16(0x0038); // scroll bars and sheet tabs shown
    out.u16(0);
    out.u16(0);
    out.u16(1);
    out.u16(0x0258);
    out.header(DATEMODE, 2);
    out.u16(0); // days counted from 1900, as the program's day numbers
    for (int i = 0; i < 4; ++i)
        writeFont(out, 400);
    writeFont(out, 700);
    writeFormat(out, kFmtDate, QStringLiteral("dd.mm.yyyy"));
    writeFormat(out, kFmtDateTime, QStringLiteral("dd.mm.yyyy hh:mm"));
    // The style XFs Excel expects (0 "Normal", 1-14 the outline and built-in styles).
    writeXf(out, 0, 0, true, 0x00);
    for (int i = 1; i < 15; ++i)
        writeXf(out, i <= 2 ? 1 : (i <= 4 ? 2 : 0), 0, true, 0xF4);
    writeXf(out, 0, 0, false, 0x00);
    writeXf(out, kBoldFont, 0, false, 0x08);
    writeXf(out, 0, kFmtMoney, false, 0x04);
    writeXf(out, 0, kFmtDate, false, 0x04);
    writeXf(out, 0, kFmtDateTime, false, 0x04);
    out.header(STYLE, 4);
    out.u16(0x8000); // built-in style of XF 0
    out.u8(0);       // "Normal"
    out.u8(0xFF);
    for (size_t s = 0; s < sheets.size(); ++s) {
        const QByteArray name = "Sayfa" + QByteArray::number(qulonglong(s + 1));
        out.header(BOUNDSHEET, 6 + 2 + int(name.size()));
        out.u32(quint32(sheets[s].offset));
        out.u8(0); // visible
        out.u8(0); // worksheet
        writeShortName(out, name.constData());
    }

    // SST: each string's header stays in one record; characters may go on
    // in a CONTINUE record, which then starts with the string's flags again.
    struct Bucket {
        quint32 streamPos;
        quint16 recordOffset;
    };
    std::vector<Bucket> buckets;
    buckets.reserve(size_t(strings.buckets()));
    const int perBucket = strings.bucketSize();
    Body body;
    quint16 id = SST;
    body.u32(strings.total);
    body.u32(quint32(strings.order.size()));
    for (size_t i = 0; i < strings.order.size(); ++i) {
        const QStringView s = strings.order[i];
        if (body.room() < 3 + 2) {
            body.writeTo(out, id);
            id = CONTINUE;
        }
        if (i % size_t(perBucket) == 0)
            buckets.push_back({quint32(out.pos() + 4 + body.size()), quint16(4 + body.size())});
        body.u16(quint16(s.size()));
        body.u8(0x01);
        const QChar *chars = s.constData();
        int left = int(s.size());
        while (left > 0) {
            const int n = qMin(left, body.room() / 2);
            body.utf16(chars, n);
            chars += n;
            left -= n;
            if (left > 0) {
                body.writeTo(out, id);
                id = CONTINUE;
                body.u8(0x01);
            }
        }
    }
    body.writeTo(out, id);
    out.header(EXTSST, 2 + 8 * int(buckets.size()));
    out.u16(quint16(perBucket));
    for (const Bucket &b : buckets) {
        out.u32(b.streamPos);
        out.u16(b.recordOffset);
        out.u16(0);
    }
    out.header(END, 0);
    return out.pos() - start;
}

int colinfoCount(const XlsTable &table, int columns)
{
    int n = 0;
    for (int c = 0; c < columns; ++c)
        n += table.widthPx(c) > 0;
    return n;
}

qint64 sheetSize(const SheetPlan &p, int colinfos)
{
    return 20 + 16 * colinfos + 18 + p.numbers * kNumberRecord + p.labels * kLabelRecord + 22 + 4;
}

quint16 xfOf(XlsCell::Kind k)
{
    switch (k) {
    case XlsCell::Kind::Money: return XfMoney;
    case XlsCell::Kind::Date: return XfDate;
    case XlsCell::Kind::DateTime: return XfDateTime;
    default: return XfDefault;
    }
}

class Writer
{
public:
    Writer(const XlsTable &table) : m_table(table), m_columns(qMin(table.columnCount(), kXlsMaxColumns)) {}

    // First pass: distinct strings, cells per sheet, where each sheet starts.
    void plan()
    {
        const int rows = qMax(0, m_table.rowCount());
        const int sheetCount = qMax(1, (rows + kXlsRowsPerSheet - 1) / kXlsRowsPerSheet);
        m_colinfos = colinfoCount(m_table, m_columns);
        for (int s = 0; s < sheetCount; ++s) {
            SheetPlan p;
            p.firstRow = s * kXlsRowsPerSheet;
            p.rows = qMin(kXlsRowsPerSheet, rows - p.firstRow);
            for (int c = 0; c < m_columns; ++c)
                if (const QStringView h = clipped(m_table.caption(c)); !h.isEmpty()) {
                    m_strings.add(h);
                    ++p.labels;
                }
            for (int r = p.firstRow; r < p.firstRow + p.rows; ++r) {
                for (int c = 0; c < m_columns; ++c) {
                    const XlsCell cell = m_table.cell(r, c);
                    if (cell.kind == XlsCell::Kind::Text) {
                        if (const QStringView t = clipped(cell.text); !t.isEmpty()) {
                            m_strings.add(t);
                            ++p.labels;
                        }
                    } else if (cell.kind != XlsCell::Kind::Blank) {
                        ++p.numbers;
                    }
                }
            }
            m_sheets.push_back(p);
        }
        Out counter;
        qint64 at = writeGlobals(counter, m_strings, m_sheets);
        for (SheetPlan &p : m_sheets) {
            p.offset = at;
            at += sheetSize(p, m_colinfos);
        }
    }

    // Second pass: the records. False when the written sheets do not match
    // the plan (the table answered differently), which would corrupt the file.
    bool write(Out &out)
    {
        writeGlobals(out, m_strings, m_sheets);
        for (const SheetPlan &p : m_sheets) {
            if (out.pos() != p.offset)
                return false;
            writeSheet(out, p);
            if (out.pos() != p.offset + sheetSize(p, m_colinfos))
                return false;
        }
        const qint64 pad = kMinStreamSize - out.pos();
        for (qint64 i = 0; i < pad; ++i)
            out.u8(0);
        return true;
    }

private:
    // Cells are the bulk of the stream: each is one write of a fixed record.
    static void cellRecord(Out &out, quint16 id, int row, int col, quint16 xf, const void *value, int size)
    {
        char rec[18];
        qToLittleEndian<quint16>(id, rec);
        qToLittleEndian<quint16>(quint16(6 + size), rec + 2);
        qToLittleEndian<quint16>(quint16(row), rec + 4);
        qToLittleEndian<quint16>(quint16(col), rec + 6);
        qToLittleEndian<quint16>(xf, rec + 8);
        std::memcpy(rec + 10, value, size_t(size));
        out.bytes(rec, size_t(10 + size));
    }

    void label(Out &out, int row, int col, quint16 xf, QStringView s)
    {
        const quint32 isst = qToLittleEndian(m_strings.index.value(s));
        cellRecord(out, LABELSST, row, col, xf, &isst, 4);
    }

    void writeSheet(Out &out, const SheetPlan &p)
    {
        writeBof(out, 0x0010);
        for (int c = 0; c < m_columns; ++c) {
            const int px = m_table.widthPx(c);
            if (px <= 0)
                continue;
            out.header(COLINFO, 12);
            out.u16(quint16(c));
            out.u16(quint16(c));
            out.u16(quint16(qBound(256, px * 256 / 7, 255 * 256))); // 1/256 of a character, about 7 px
            out.u16(XfDefault);
            out.u16(0);
            out.u16(0);
        }
        out.header(DIMENSIONS, 14);
        out.u32(0);
        out.u32(quint32(p.rows + 1));
        out.u16(0);
        out.u16(quint16(m_columns));
        out.u16(0);
        for (int c = 0; c < m_columns; ++c)
            if (const QStringView h = clipped(m_table.caption(c)); !h.isEmpty())
                label(out, 0, c, XfHeader, h);
        for (int i = 0; i < p.rows; ++i) {
            const int r = p.firstRow + i;
            for (int c = 0; c < m_columns; ++c) {
                const XlsCell cell = m_table.cell(r, c);
                if (cell.kind == XlsCell::Kind::Blank)
                    continue;
                if (cell.kind == XlsCell::Kind::Text) {
                    if (const QStringView t = clipped(cell.text); !t.isEmpty())
                        label(out, i + 1, c, XfDefault, t);
                    continue;
                }
                quint64 bits;
                std::memcpy(&bits, &cell.number, 8);
                bits = qToLittleEndian(bits);
                cellRecord(out, NUMBER, i + 1, c, xfOf(cell.kind), &bits, 8);
            }
        }
        out.header(WINDOW2, 18);
        out.u16(0x06B6); // grid lines, headers, zeros shown; the sheet selected
        out.u16(0);
        out.u16(0);
        out.u32(64);
        out.u16(0);
        out.u16(0);
        out.u32(0);
        out.header(END, 0);
    }

    const XlsTable &m_table;
    int m_columns;
    int m_colinfos = 0;
    Strings m_strings;
    std::vector<SheetPlan> m_sheets;
};

QString gerrorText(GError *e)
{
    const QString text = e && e->message ? QString::fromUtf8(e->message) : QString();
    if (e)
        g_error_free(e);
    return text;
}

} // namespace

bool writeXlsWorkbook(const XlsTable &table, const QString &path, QString *error)
{
    static const bool initialised = (gsf_init(), true);
    Q_UNUSED(initialised);
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };

    Writer writer(table);
    writer.plan();

    // The stdio sink writes a temporary file and renames it over `path` only
    // when closed without error, so a failed export leaves an old file alone.
    GError *gerr = nullptr;
    GsfOutput *sink = gsf_output_stdio_new(QFile::encodeName(path).constData(), &gerr);
    if (!sink)
        return fail(gerrorText(gerr));
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    GsfOutput *stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    Out out(stream);
    const bool planned = writer.write(out);
    out.flush();
    bool ok = planned && out.ok();
    QString why;
    if (!ok)
        why = gsf_output_error(stream) ? QString::fromUtf8(gsf_output_error(stream)->message)
                                       : QStringLiteral("Excel dosyası yazılamadı");
    ok = gsf_output_close(stream) && ok;
    g_object_unref(stream);
    if (!ok)
        gsf_output_set_error(sink, 0, "%s", "export abandoned"); // drops the temporary file
    if (!gsf_output_close(GSF_OUTPUT(ole)) && ok) {
        ok = false;
        why = gsf_output_error(GSF_OUTPUT(ole)) ? QString::fromUtf8(gsf_output_error(GSF_OUTPUT(ole))->message)
                                                : QStringLiteral("Excel dosyası yazılamadı");
    }
    if (ok && !gsf_output_is_closed(sink) && !gsf_output_close(sink)) {
        ok = false;
        why = gsf_output_error(sink) ? QString::fromUtf8(gsf_output_error(sink)->message)
                                     : QStringLiteral("Excel dosyası yazılamadı");
    }
    g_object_unref(ole);
    g_object_unref(sink);
    return ok ? true : fail(why);
}
