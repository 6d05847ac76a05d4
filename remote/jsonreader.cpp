/*
 * Parses a frame's JSON text with a hand-written recursive-descent reader that also lifts tables
 * out of the tree. An object whose only first member is kind "table" or "datapacket", followed by
 * the key columns, is read straight into a TableData appended to ParsedFrame::tables. The tree
 * then keeps just {"kind", "$table": index} in that object's place. Strings, numbers and literals
 * follow strict JSON: no raw control characters, no leading zeros, surrogates must pair up, and
 * non-finite numbers fail. The first error text is kept, and nesting is capped at kMaxDepth.
 */
#include "jsonreader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <charconv>
#include <cstring>
#include <vector>
#include <cmath>

namespace {

// Nesting limit for arrays and objects: value fails once depth passes it, which bounds the
// recursion on deeply nested input.
constexpr int kMaxDepth = 64;

class Reader
{
public:
    // p moves through [begin, end); every read checks against e, so the text needs no terminating
    // NUL.
    Reader(const char *begin, const char *end, ParsedFrame *out) : p(begin), e(end), m_out(out) {}

    bool document(QJsonValue *v)
    {
        ws();
        if (!value(v, 0))
            return false;
        ws();
        // Trailing whitespace is allowed; any other byte after the value is an error.
        return p == e || fail("sonda fazladan veri");
    }

    QString error;

private:
    const char *p;
    const char *e;
    ParsedFrame *m_out;

    bool fail(const char *what)
    {
        // Only the first message is kept, so when row or table adds its own fail after a failed
        // expect, the inner, more specific text is the one reported.
        if (error.isEmpty())
            error = QStringLiteral("Bozuk JSON: %1").arg(QLatin1String(what));
        return false;
    }

    // Only the four JSON whitespace characters are skipped; any other byte, such as a form feed,
    // ends the skip.
    void ws()
    {
        while (p < e && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
            ++p;
    }

    // Skips whitespace before the character only; callers skip whatever follows.
    bool expect(char c)
    {
        ws();
        if (p < e && *p == c) {
            ++p;
            return true;
        }
        return fail("beklenen karakter yok");
    }

    // Compares the exact bytes, so "tru" fails here, while "truex" passes here and fails later on
    // the stray x.
    bool literal(const char *word, size_t n)
    {
        if (size_t(e - p) < n || std::memcmp(p, word, n) != 0)
            return fail("geçersiz sözcük");
        p += n;
        return true;
    }

    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Reads exactly four hex digits, e.g. 00e9 gives 0xE9; p moves only when all four are valid.
    bool hex4(uint *out)
    {
        if (e - p < 4)
            return fail("kısa \\u kaçışı");
        uint v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hex(p[i]);
            if (h < 0)
                return fail("geçersiz \\u kaçışı");
            v = v * 16 + uint(h);
        }
        p += 4;
        *out = v;
        return true;
    }

    // The previous text of a column, as it stood in the input: a list sorted
    // by name repeats units, groups, brands and discount texts row after row,
    // and a repeat shares the text instead of decoding and allocating again.
    struct LastText {
        // Where the previous text began in the input; the next candidate is compared with it byte
        // for byte.
        const char *at = nullptr;
        // -1 never equals a real length, so the first string of each column is always decoded.
        qsizetype size = -1;
        QString value;
    };

    // The fast path takes the raw bytes when the text has no backslash, and only that path reads
    // or updates last, so texts with escapes are decoded every time.
    bool string(QString *out, LastText *last = nullptr)
    {
        if (p >= e || *p != '"')
            return fail("metin bekleniyordu");
        ++p;
        const char *start = p;
        while (p < e && *p != '"' && *p != '\\') {
            // Raw bytes below 0x20 fail on both paths; such characters must be escaped.
            if (uchar(*p) < 0x20)
                return fail("metinde denetim karakteri");
            ++p;
        }
        if (p >= e)
            return fail("metin bitmedi");
        if (*p == '"') { // no escapes: the common case
            const qsizetype size = p - start;
            // The same length and the same bytes mean the same text, so the earlier QString is
            // reused and shares its data.
            if (last && last->size == size && std::memcmp(last->at, start, size_t(size)) == 0) {
                *out = last->value;
            } else {
                *out = QString::fromUtf8(start, size);
                if (last)
                    *last = {start, size, *out};
            }
            ++p;
            return true;
        }
        // Slow path: the bytes before the first backslash are kept, the rest is rebuilt with
        // escapes resolved, and the whole is decoded from UTF-8 once at the end.
        QByteArray bytes(start, p - start);
        while (p < e && *p != '"') {
            if (uchar(*p) < 0x20)
                return fail("metinde denetim karakteri");
            if (*p != '\\') {
                bytes.append(*p++);
                continue;
            }
            if (++p >= e)
                return fail("metin bitmedi");
            const char c = *p++;
            switch (c) {
            case '"': bytes.append('"'); break;
            case '\\': bytes.append('\\'); break;
            case '/': bytes.append('/'); break;
            case 'b': bytes.append('\b'); break;
            case 'f': bytes.append('\f'); break;
            case 'n': bytes.append('\n'); break;
            case 'r': bytes.append('\r'); break;
            case 't': bytes.append('\t'); break;
            case 'u': {
                uint cp = 0;
                if (!hex4(&cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint low = 0;
                    if (e - p < 2 || p[0] != '\\' || p[1] != 'u')
                        return fail("eksik vekil çift");
                    p += 2;
                    if (!hex4(&low) || low < 0xDC00 || low > 0xDFFF)
                        return fail("geçersiz vekil çift");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fail("yalnız vekil");
                }
                const char32_t c32 = char32_t(cp);
                // The code point is appended as UTF-8, so bytes holds a single encoding for the
                // final fromUtf8.
                bytes.append(QString::fromUcs4(&c32, 1).toUtf8());
                break;
            }
            default: return fail("geçersiz kaçış");
            }
        }
        if (p >= e)
            return fail("metin bitmedi");
        ++p;
        *out = QString::fromUtf8(bytes);
        return true;
    }

    // Checks the number grammar by hand before from_chars converts it: a leading 0 stands alone
    // ("01" reads 0 and leaves 1 for the caller to reject), and a dot or exponent needs a digit
    // after it.
    bool number(double *out)
    {
        const char *start = p;
        if (p < e && *p == '-')
            ++p;
        if (p >= e || !(*p >= '0' && *p <= '9'))
            return fail("sayı bekleniyordu");
        if (*p == '0')
            ++p;
        else
            while (p < e && *p >= '0' && *p <= '9') ++p;
        if (p < e && *p == '.') {
            ++p;
            if (p >= e || !(*p >= '0' && *p <= '9'))
                return fail("geçersiz sayı");
            while (p < e && *p >= '0' && *p <= '9') ++p;
        }
        if (p < e && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < e && (*p == '+' || *p == '-'))
                ++p;
            if (p >= e || !(*p >= '0' && *p <= '9'))
                return fail("geçersiz üs");
            while (p < e && *p >= '0' && *p <= '9') ++p;
        }
        // from_chars reads exactly [start, p); a value out of range, such as 1e400, sets an error
        // code, and both that and a non-finite result fail.
        const auto r = std::from_chars(start, p, *out);
        if (r.ec != std::errc() || !std::isfinite(*out))
            return fail("sayı okunamadı");
        return true;
    }

    bool value(QJsonValue *v, int depth)
    {
        ws();
        if (p >= e)
            return fail("değer bekleniyordu");
        // Items of arrays and objects get depth + 1 and the top value is 0, so nesting deeper than
        // 64 levels fails.
        if (depth > kMaxDepth)
            return fail("çok derin");
        switch (*p) {
        case '{': return object(v, depth);
        case '[': {
            QJsonArray a;
            if (!array(&a, depth))
                return false;
            *v = a;
            return true;
        }
        case '"': {
            QString s;
            if (!string(&s))
                return false;
            *v = s;
            return true;
        }
        case 't': if (!literal("true", 4)) return false; *v = true; return true;
        case 'f': if (!literal("false", 5)) return false; *v = false; return true;
        case 'n': if (!literal("null", 4)) return false; *v = QJsonValue(); return true;
        // Anything that does not start an object, array, string or literal is tried as a number,
        // so a stray byte gets the number-expected error.
        default: {
            double d = 0;
            if (!number(&d))
                return false;
            *v = d;
            return true;
        }
        }
    }

    bool array(QJsonArray *a, int depth)
    {
        ++p; // '['
        ws();
        // Empty array; otherwise items are separated by commas, so a trailing comma fails in the
        // next value call.
        if (p < e && *p == ']') {
            ++p;
            return true;
        }
        for (;;) {
            QJsonValue item;
            if (!value(&item, depth + 1))
                return false;
            a->append(item);
            ws();
            if (p < e && *p == ',') {
                ++p;
                continue;
            }
            return expect(']');
        }
    }

    bool object(QJsonValue *v, int depth)
    {
        ++p; // '{'
        QJsonObject o;
        ws();
        if (p < e && *p == '}') {
            ++p;
            *v = o;
            return true;
        }
        // member counts the keys read so far; a table is recognised only when the second key is
        // columns.
        for (int member = 0;; ++member) {
            ws();
            QString key;
            if (!string(&key) || !expect(':'))
                return false;
            // The check runs before the value of columns is parsed, so table() reads that array
            // itself; with any other kind, columns stays an ordinary member.
            if (member == 1 && key == QLatin1String("columns") && isTableKind(o)) {
                ws();
                // table reads through the closing brace, so the object ends here.
                return table(o.value("kind").toString(), v, depth);
            }
            QJsonValue item;
            if (!value(&item, depth + 1))
                return false;
            // A repeated key replaces the earlier value.
            o.insert(key, item);
            ws();
            if (p < e && *p == ',') {
                ++p;
                continue;
            }
            if (!expect('}'))
                return false;
            *v = o;
            return true;
        }
    }

    static bool isTableKind(const QJsonObject &o)
    {
        const QString kind = o.value("kind").toString();
        // size() == 1 means kind was the only member so far, that is, it came first.
        return o.size() == 1 && (kind == QLatin1String("table") || kind == QLatin1String("datapacket"));
    }

    // After "kind" and the key "columns": the columns array, "rows" and the rows.
    bool table(const QString &kind, QJsonValue *v, int depth)
    {
        // Each column must be an object with a non-empty string name and a type that
        // fieldTypeFromName accepts; one bad column fails the whole table.
        if (p >= e || *p != '[')
            return fail("sütunlar dizi olmalı");
        QJsonArray cols;
        if (!array(&cols, depth + 1))
            return false;
        QList<FieldDef> fields;
        for (const QJsonValue &c : cols) {
            const QJsonObject co = c.toObject();
            FieldDef f;
            f.name = co.value("name").toString();
            if (!c.isObject() || f.name.isEmpty() || !co.value("name").isString()
                || !fieldTypeFromName(co.value("type").toString(), &f.type))
                return fail("geçersiz sütun tanımı");
            fields.append(f);
        }
        TableData t(fields);
        // Only the key rows may follow columns; any other member, or another order, fails.
        if (!expect(','))
            return false;
        ws();
        QString key;
        if (!string(&key) || key != QLatin1String("rows") || !expect(':'))
            return fail("satırlar bekleniyordu");
        if (!expect('['))
            return false;
        ws();
        if (p < e && *p == ']') {
            ++p;
        } else {
            // One LastText per column, so a repeat is matched only against the same column's
            // previous text.
            std::vector<LastText> last(size_t(t.columnCount()));
            for (;;) {
                if (!row(t, last))
                    return false;
                ws();
                if (p < e && *p == ',') {
                    ++p;
                    continue;
                }
                if (!expect(']'))
                    return false;
                break;
            }
        }
        // No member may follow rows: the object must close right after.
        if (!expect('}'))
            return false;
        // The index is the table's position in tables, e.g. the third table parsed in a frame gets
        // $table 2.
        m_out->tables.push_back(std::move(t));
        *v = QJsonObject{{"kind", kind}, {"$table", double(m_out->tables.size() - 1)}};
        return true;
    }

    // The row is appended before its cells are read; on failure the table, which is still local to
    // table(), is dropped with the partial row.
    bool row(TableData &t, std::vector<LastText> &last)
    {
        if (!expect('['))
            return false;
        const int r = t.appendRow();
        const int n = t.columnCount();
        for (int c = 0; c < n; ++c) {
            // The cell count must match the columns: too few cells fail at the comma, too many at
            // the closing bracket.
            if (c > 0 && !expect(','))
                return fail("satırdaki değer sayısı sütun sayısına uymuyor");
            ws();
            if (p >= e)
                return fail("satır bitmedi");
            // null leaves the cell unset, whatever the column's type.
            if (*p == 'n') {
                if (!literal("null", 4))
                    return false;
                continue;
            }
            const FieldType type = t.fields()[c].type;
            switch (type) {
            case FieldType::String:
            case FieldType::Blob: {
                QString s;
                // Blob cells come as base64 text and bypass the repeat cache; only String cells
                // use it.
                if (*p != '"' || !string(&s, type == FieldType::String ? &last[size_t(c)] : nullptr))
                    return fail("metin hücre bekleniyordu");
                if (type == FieldType::String)
                    t.setString(r, c, s);
                else
                    t.setBlob(r, c, QByteArray::fromBase64(s.toLatin1()));
                break;
            }
            case FieldType::Boolean:
                if (*p == 't') { if (!literal("true", 4)) return false; t.setBool(r, c, true); }
                else if (*p == 'f') { if (!literal("false", 5)) return false; t.setBool(r, c, false); }
                else return fail("mantıksal hücre bekleniyordu");
                break;
            default: {
                double d = 0;
                if (!number(&d))
                    return fail("sayısal hücre bekleniyordu");
                if (type == FieldType::Integer || type == FieldType::LargeInt) {
                    // Integer cells must be whole and in range: Integer from -2147483648 to
                    // 2147483647, LargeInt within ±2^53, where a double still holds every integer
                    // exactly. So 3.0 passes, while 3.5 and 2147483648 fail as Integer.
                    const double limit = type == FieldType::Integer ? 2147483647.0 : 9007199254740992.0;
                    if (d != std::floor(d) || d > limit || d < -limit - (type == FieldType::Integer ? 1 : 0))
                        return fail("tamsayı hücre bekleniyordu");
                    t.setInt(r, c, qint64(d));
                } else {
                    // Other numeric column types store the double as it was read.
                    t.setFloat(r, c, d);
                }
            }
            }
        }
        if (!expect(']'))
            return fail("satırdaki değer sayısı sütun sayısına uymuyor");
        return true;
    }
};

} // namespace

// Clears tables first, so $table indices count from 0 for each frame; on failure value stays
// unchanged, while tables can keep the ones parsed before the error.
bool parseFrameJson(const QByteArray &text, ParsedFrame *out, QString *error)
{
    out->tables.clear();
    Reader r(text.constData(), text.constData() + text.size(), out);
    QJsonValue v;
    if (!r.document(&v)) {
        *error = r.error;
        return false;
    }
    out->value = v;
    return true;
}
