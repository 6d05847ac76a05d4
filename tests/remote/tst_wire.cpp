// The protocol codec: every value type both ways, the object form, and the
// decoder against broken input.
#include "baglantiu.h"
#include "mobilstokunit.h"
#include "jsonreader.h"
#include "wire.h"

#include <QJsonDocument>
#include <QtEndian>
#include <QtTest>

class TstWire : public QObject
{
    Q_OBJECT
private slots:
    void scalarsRoundTrip();
    void scalarsRejectWrongTypes_data();
    void scalarsRejectWrongTypes();
    void dayNumbers();
    void tableRoundTripAllTypes();
    void tableRejectsBrokenInput_data();
    void tableRejectsBrokenInput();
    void streamRoundTrip();
    void sessionRecordRoundTrip();
    void referencesAndNull();
    void unknownTypeAndBadReference();
    void openingScreensContainer();
    void kopyalaIsIndependent();
    void frameReaderSplitsAndRejects_data();
    void frameReaderSplitsAndRejects();
    void frameReaderAcceptsPieces();
    void hexCoz_data();
    void hexCoz();
    void tableTextRoundTrip();
    void replyFrameSplicesTables();
    void readerMatchesQtOnValues_data();
    void readerMatchesQtOnValues();
    void readerRejects_data();
    void readerRejects();
    void specialTextsRoundTrip_data();
    void specialTextsRoundTrip();
    void referenceToAnotherType();
    void repeatedTextsOfAColumn();
};

// A bare value can't be a JSON document on its own. It is wrapped in a one-element array, written
// as compact text and read back, so numbers go through the same text form as on the wire.
static QJsonValue viaText(const QJsonValue &v)
{
    // Through real JSON text, as on the wire.
    const QByteArray text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QJsonDocument::fromJson(text).array().at(0);
}

void TstWire::scalarsRoundTrip()
{
    qint32 i = 0;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 doesn't fit in an
    // int. The minimum must survive the trip through a JSON number.
    QVERIFY(wire::readInt32(viaText(-2147483647 - 1), &i));
    QCOMPARE(i, std::numeric_limits<qint32>::min());
    qint64 big = 0;
    // Up to 2^53 every integer is exact in a double, which is the range a JSON number can carry
    // here.
    QVERIFY(wire::readInt64(viaText(double(1LL << 53)), &big));
    QCOMPARE(big, 1LL << 53);
    double d = 0;
    // writeDouble must give text that parses back to the very same double. 0.1 + 0.2 needs 17
    // significant digits to be told apart from 0.3.
    QVERIFY(wire::readDouble(viaText(wire::writeDouble(0.1 + 0.2)), &d));
    QCOMPARE(d, 0.1 + 0.2); // exact, not approximately
    bool b = false;
    QVERIFY(wire::readBool(viaText(true), &b));
    QVERIFY(b);
    QString s;
    QVERIFY(wire::readString(viaText(QStringLiteral("ĞÜŞİÖÇ ğüşıöç \"tırnak\"")), &s));
    QCOMPARE(s, QStringLiteral("ĞÜŞİÖÇ ğüşıöç \"tırnak\""));
    // Infinity has no JSON form, and writeDouble writes it as 0.
    QCOMPARE(wire::writeDouble(std::numeric_limits<double>::infinity()), QJsonValue(0.0));
}

void TstWire::scalarsRejectWrongTypes_data()
{
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("as");
    // Each row names one reader and gives it a valid JSON value of a kind or range that reader
    // must refuse, so a lenient conversion would be caught.
    QTest::newRow("int from string") << QJsonValue("5") << "int32";
    QTest::newRow("int from fraction") << QJsonValue(1.5) << "int32";
    // 2147483648 is one past the int32 maximum.
    QTest::newRow("int overflow") << QJsonValue(2147483648.0) << "int32";
    // 1e17 lies above 2^53, where not every integer is exact in a double any more.
    QTest::newRow("int64 beyond 2^53") << QJsonValue(1e17) << "int64";
    QTest::newRow("double from null") << QJsonValue() << "double";
    // Numbers are not read as booleans, not even 1.
    QTest::newRow("bool from number") << QJsonValue(1) << "bool";
    QTest::newRow("string from null") << QJsonValue() << "string";
}

void TstWire::scalarsRejectWrongTypes()
{
    QFETCH(QJsonValue, value);
    QFETCH(QString, as);
    qint32 i;
    qint64 l;
    double d;
    bool b;
    QString s;
    // Only the reader named by the row runs; the other checks are skipped.
    if (as == "int32") QVERIFY(!wire::readInt32(value, &i));
    if (as == "int64") QVERIFY(!wire::readInt64(value, &l));
    if (as == "double") QVERIFY(!wire::readDouble(value, &d));
    if (as == "bool") QVERIFY(!wire::readBool(value, &b));
    if (as == "string") QVERIFY(!wire::readString(value, &s));
}

void TstWire::dayNumbers()
{
    // A day number counts whole days from day 0, with the time of day as the fraction. 18 of 24
    // hours gives .75.
    QCOMPARE(wire::toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    QCOMPARE(wire::toDayNumber(QDateTime(QDate(2026, 1, 1), QTime(0, 0))), 46023.0);
    QCOMPARE(wire::toDayNumber(QDateTime(QDate(2026, 1, 1), QTime(18, 0))), 46023.75);
    // fromDayNumber turns the fraction back into the same hour.
    QCOMPARE(wire::fromDayNumber(46023.75), QDateTime(QDate(2026, 1, 1), QTime(18, 0)));
}

void TstWire::tableRoundTripAllTypes()
{
    TableData t({{"I", FieldType::Integer}, {"L", FieldType::LargeInt}, {"F", FieldType::Float},
                 {"C", FieldType::Currency}, {"B", FieldType::Boolean}, {"S", FieldType::String},
                 {"D", FieldType::DateTime}, {"X", FieldType::Blob}});
    int r = t.appendRow();
    t.setInt(r, 0, -7);
    t.setInt(r, 1, 1LL << 40);
    t.setFloat(r, 2, 1234.56);
    t.setFloat(r, 3, 0.125);
    t.setBool(r, 4, true);
    t.setString(r, 5, QStringLiteral("FREN BALATASI ÖN"));
    t.setFloat(r, 6, 46023.5);
    // The blob holds a zero byte and 0xff, which a text path would lose or mangle.
    t.setBlob(r, 7, QByteArray("\x00\xff\x10", 3));
    // A row appended with no setters stays null in every column.
    t.appendRow(); // all null

    // Each table is encoded once as a packet and once not, and the flag must come back as written.
    for (bool packet : {false, true}) {
        const QJsonValue wireValue = viaText(wire::encodeTable(t, packet));
        TableData back;
        // isPacket starts opposite to the expected value, so the comparison below proves that
        // decodeTable set it.
        bool isPacket = !packet;
        QString error;
        QVERIFY2(wire::decodeTable(wireValue, &back, &isPacket, &error), qPrintable(error));
        QCOMPARE(isPacket, packet);
        QCOMPARE(back.rowCount(), 2);
        QCOMPARE(back.columnCount(), 8);
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(back.fields()[c].name, t.fields()[c].name);
            QCOMPARE(back.fields()[c].type, t.fields()[c].type);
            // Cells are compared by value, including the LargeInt 2^40, which lies beyond int32.
            QCOMPARE(back.value(0, c), t.value(0, c));
            QVERIFY(back.isNull(1, c));
        }
    }
    // Column names appear once, not per row.
    TableData many({{"STOK_STOKNO", FieldType::Integer}});
    for (int i = 0; i < 1000; ++i)
        many.setInt(many.appendRow(), 0, i);
    const QByteArray text = QJsonDocument(wire::encodeTable(many, true)).toJson(QJsonDocument::Compact);
    // With 1000 rows the column name appears only once in the text, so the column list is written
    // once and the rows carry values only.
    QCOMPARE(text.count("STOK_STOKNO"), 1);
}

void TstWire::tableRejectsBrokenInput_data()
{
    QTest::addColumn<QByteArray>("json");
    // Each row is well-formed JSON that breaks one rule of the table form. decodeTable must fail
    // with a message rather than return a partial table.
    QTest::newRow("not an object") << QByteArray("[1,2]");
    QTest::newRow("unknown kind") << QByteArray(R"({"kind":"grid","columns":[],"rows":[]})");
    QTest::newRow("unknown column type") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"money"}],"rows":[]})");
    QTest::newRow("nameless column") << QByteArray(R"({"kind":"table","columns":[{"name":"","type":"string"}],"rows":[]})");
    QTest::newRow("rows missing") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"}]})");
    QTest::newRow("short row") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"},{"name":"B","type":"integer"}],"rows":[["x"]]})");
    QTest::newRow("long row") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"}],"rows":[["x","y"]]})");
    QTest::newRow("row not array") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"}],"rows":[{"A":"x"}]})");
    QTest::newRow("text in integer") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[["12"]]})");
    QTest::newRow("number in string") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"}],"rows":[[12]]})");
    QTest::newRow("fraction in integer") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[[1.5]]})");
}

void TstWire::tableRejectsBrokenInput()
{
    QFETCH(QByteArray, json);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // fromJson yields either an array or an object; the array case is what the "not an object" row
    // feeds in.
    const QJsonValue v = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    TableData t;
    QString error;
    // nullptr is accepted for the packet flag when the caller doesn't need it.
    QVERIFY(!wire::decodeTable(v, &t, nullptr, &error));
    QVERIFY(!error.isEmpty());
}

void TstWire::streamRoundTrip()
{
    QByteArray bytes;
    // i * 7 wraps modulo 256. Since 7 shares no factor with 256, each run of 256 values of i gives
    // every byte value once.
    for (int i = 0; i < 3000; ++i)
        bytes.append(char(i * 7));
    QByteArray back;
    QString error;
    QVERIFY(wire::decodeStream(viaText(wire::encodeStream(bytes)), &back, &error));
    QCOMPARE(back, bytes);
    QJsonObject lying = wire::encodeStream(bytes);
    // A size member that doesn't match the data must make decoding fail.
    lying["size"] = 10;
    QVERIFY(!wire::decodeStream(lying, &back, &error));
    // A plain string is not the stream form.
    QVERIFY(!wire::decodeStream(QJsonValue("abc"), &back, &error));
}

void TstWire::sessionRecordRoundTrip()
{
    TSonucBilgisi s;
    s.setBILGISAYARID("WD-WCC4N1234567");
    s.setSaticiMail("ahmet@zerdaoto.com.tr");
    s.setSirano(17);
    s.setCariAdi(QStringLiteral("Yıldız Oto Yedek Parça"));
    s.setSIFRE("1234");
    s.setSaticiNo(3);
    s.setCARINO(1001);
    s.setAKTIF(1);
    s.setKullanicimail("demo@yildizoto.com.tr");
    s.setADI("DEMO");
    s.setSaticiTelefon("0532 111 22 33");
    s.setcarikod("120.01.001");
    s.setVarmi(true);
    s.setSaticiAdi(QStringLiteral("Ahmet Şahin"));
    s.setBilgiSayarAdi("KASA-PC");
    s.setDisip("127.0.0.1");
    s.setIcip("192.168.1.20");
    s.setBilgisayarKullanici("ali");
    s.setMusteriTipi(4);
    s.setVersion(8);

    ObjectWriter w;
    const QJsonObject o = viaText(w.write(&s)).toObject();
    QCOMPARE(o.value("type").toString(), QStringLiteral("baglantiu.TSonucBilgisi"));
    // Twenty setters were called above, one per wire field, and the object form carries each of
    // them under its own key.
    QCOMPARE(o.value("fields").toObject().size(), 20);
    // Keys are the member names with an "F" prefix, as in FCARINO. Their case is kept, as Fcarikod
    // shows.
    QCOMPARE(o.value("fields").toObject().value("FCARINO").toInt(), 1001);
    QVERIFY(o.value("fields").toObject().contains("Fcarikod"));

    ObjectReader r;
    std::unique_ptr<TSonucBilgisi> back;
    QString error;
    QVERIFY2(r.read(o, &back, &error), qPrintable(error));
    QVERIFY(back);
    // wireFields lists member pointers held in a variant. Visiting each one compares that member
    // of the read object with the original, whatever its type.
    for (const auto &f : TSonucBilgisi::wireFields()) {
        std::visit([&](auto m) { QCOMPARE((*back).*m, s.*m); }, f.member);
    }
}

void TstWire::referencesAndNull()
{
    TTusSonuclari t;
    t.setAlindi(5);
    ObjectWriter w;
    const QJsonValue first = w.write(&t);
    // Writing the same object twice through one writer gives a reference the second time.
    const QJsonValue again = w.write(&t);
    QVERIFY(again.toObject().contains("ref"));
    // The reference holds the id given out by the first write.
    QCOMPARE(again.toObject().value("ref"), first.toObject().value("id"));
    // A null pointer is written as JSON null.
    QVERIFY(w.write<TTusSonuclari>(nullptr).isNull());

    ObjectReader r;
    std::unique_ptr<TTusSonuclari> a, b, n;
    QString error;
    QVERIFY(r.read(first, &a, &error));
    // The reference resolves because this same reader already read the object carrying that id.
    QVERIFY(r.read(again, &b, &error));
    QCOMPARE(b->Alindi(), 5);
    // JSON null reads successfully and gives an empty pointer.
    QVERIFY(r.read(QJsonValue(), &n, &error));
    QVERIFY(!n);
}

void TstWire::unknownTypeAndBadReference()
{
    ObjectReader r;
    std::unique_ptr<TSiparisDipAyrinti> out;
    QString error;
    // A type name the reader doesn't know is refused.
    QVERIFY(!r.read(QJsonObject{{"type", "baglantiu.TBaskaSey"}, {"id", 1}, {"fields", QJsonObject{}}}, &out, &error));
    // Reference 9 points at no id this reader has seen.
    QVERIFY(!r.read(QJsonObject{{"type", TSiparisDipAyrinti::kType}, {"ref", 9}}, &out, &error));
    // A field the type doesn't accept is refused, and the error names the field.
    QVERIFY(!r.read(QJsonObject{{"type", TSiparisDipAyrinti::kType}, {"id", 2}, {"fields", QJsonObject{{"FKargo", 5}}}}, &out, &error));
    QVERIFY(error.contains("FKargo"));
    // A number is neither an object nor null.
    QVERIFY(!r.read(QJsonValue(42), &out, &error));
}

void TstWire::openingScreensContainer()
{
    TAcilisEkranlariki all;
    for (int i = 1; i <= 2; ++i) {
        auto e = std::make_unique<TAcilisEkran>();
        e->setSiraNo(i);
        e->setArama(i == 1 ? QStringLiteral("#KAMPANYA#") : QStringLiteral("#YENİ#"));
        // The container owns its screens through unique_ptr, so each one is moved in.
        all.Ekranlar().push_back(std::move(e));
    }
    ObjectWriter w;
    ObjectReader r;
    std::unique_ptr<TAcilisEkranlariki> back;
    QString error;
    // The object goes through real JSON text, so the nested list is read from what the wire would
    // carry.
    QVERIFY2(r.read(viaText(w.write(&all)), &back, &error), qPrintable(error));
    QCOMPARE(int(back->Ekranlar().size()), 2);
    QCOMPARE(back->Ekranlar()[1]->Arama(), QStringLiteral("#YENİ#"));

    // An empty FEkranlar array must read as an empty container, not as a failure.
    const QJsonObject empty{{"type", TAcilisEkranlariki::kType}, {"id", 1}, {"fields", QJsonObject{{"FEkranlar", QJsonArray{}}}}};
    ObjectReader r2;
    QVERIFY(r2.read(empty, &back, &error));
    QVERIFY(back->Ekranlar().empty());
}

void TstWire::kopyalaIsIndependent()
{
    TMobilCariBilgisi src;
    int n = 0;
    for (const auto &f : TMobilCariBilgisi::wireFields()) {
        std::visit([&](auto m) {
            using V = std::remove_cvref_t<decltype(src.*m)>;
            // Each field gets a value built from its position, so a field copied into the wrong
            // place would show. Fields of types other than QString, double and qint32 keep their
            // defaults.
            if constexpr (std::is_same_v<V, QString>) src.*m = QStringLiteral("deger%1").arg(n);
            else if constexpr (std::is_same_v<V, double>) src.*m = n + 0.5;
            else if constexpr (std::is_same_v<V, qint32>) src.*m = n;
        }, f.member);
        ++n;
    }
    // The type exposes 30 wire fields.
    QCOMPARE(n, 30);
    TMobilCariBilgisi copy;
    copy.Kopyala(src);
    for (const auto &f : TMobilCariBilgisi::wireFields())
        std::visit([&](auto m) { QCOMPARE(copy.*m, src.*m); }, f.member);
    // Changing the copy must leave the source as it was. ADRES1 sits at position 17 in wireFields,
    // so the source still holds "deger17".
    copy.setADRES1(QStringLiteral("değişti"));
    QCOMPARE(src.ADRES1(), QStringLiteral("deger17"));
}

static QByteArray rawFrame(quint32 length, const QByteArray &body)
{
    // The frame is four bytes of big-endian length followed by the body. The length is taken as
    // given, so a test frame can claim more or less than it carries.
    QByteArray out(4, 0);
    qToBigEndian<quint32>(length, out.data());
    return out + body;
}

void TstWire::frameReaderSplitsAndRejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    // Only two of the four length bytes have arrived, so the reader must wait rather than fail.
    QTest::newRow("truncated length") << QByteArray("\x00\x00", 2) << int(wire::FrameReader::NeedMore);
    // The length says 10, but only 4 body bytes came.
    QTest::newRow("truncated body") << rawFrame(10, "{\"a\"") << int(wire::FrameReader::NeedMore);
    // This frame is refused from the length alone, before any body arrives.
    QTest::newRow("oversized") << rawFrame(wire::kMaxFrame + 1, "{}") << int(wire::FrameReader::Broken);
    // The frame is complete, but a one-byte body can't hold a JSON object.
    QTest::newRow("too short") << rawFrame(1, "{") << int(wire::FrameReader::Broken);
    QTest::newRow("malformed json") << rawFrame(5, "{\"a\":") << int(wire::FrameReader::Broken);
    // A frame must carry a JSON object, so an array is refused.
    QTest::newRow("array, not object") << rawFrame(3, "[1]") << int(wire::FrameReader::Broken);
    QTest::newRow("good") << wire::encodeFrame(QJsonObject{{"id", 1}}) << int(wire::FrameReader::Ready);
}

void TstWire::frameReaderSplitsAndRejects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    wire::FrameReader reader;
    reader.feed(bytes);
    QJsonObject frame;
    QString error;
    QCOMPARE(int(reader.next(&frame, &error)), status);
    // A Broken result must come with a reason.
    if (status == wire::FrameReader::Broken)
        QVERIFY(!error.isEmpty());
}

void TstWire::frameReaderAcceptsPieces()
{
    const QByteArray two = wire::encodeFrame(QJsonObject{{"id", 1}}) + wire::encodeFrame(QJsonObject{{"id", 2}});
    wire::FrameReader reader;
    QList<int> ids;
    // Feeding one byte at a time puts every split point in front of the reader, both inside the
    // length and inside the body.
    for (char c : two) {
        reader.feed(QByteArray(1, c));
        QJsonObject frame;
        QString error;
        // This drains every frame that is complete after each byte; stopping after one would leave
        // a ready frame waiting.
        while (reader.next(&frame, &error) == wire::FrameReader::Ready)
            ids << frame.value("id").toInt();
    }
    QCOMPARE(ids, QList<int>({1, 2}));
    // Both frames were taken out whole, with no byte left over.
    QCOMPARE(reader.buffered(), 0);
}

void TstWire::hexCoz_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << "" << true << QByteArray();
    QTest::newRow("upper") << "FFD8" << true << QByteArray("\xff\xd8", 2);
    QTest::newRow("lower") << "ffd8" << true << QByteArray("\xff\xd8", 2);
    // With an odd count, the last digit stands alone as a byte of its own: "AB" then "C" gives
    // 0xab, 0x0c.
    QTest::newRow("odd length") << "ABC" << true << QByteArray("\xab\x0c", 2);
    QTest::newRow("bad pair") << "FFZZ" << false << QByteArray();
    // Blanks and signs are not hex digits, and either one makes the whole text fail.
    QTest::newRow("blank inside") << "F F0" << false << QByteArray();
    QTest::newRow("sign") << "+1" << false << QByteArray();
}

void TstWire::hexCoz()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QByteArray out;
    QString error;
    QCOMPARE(HexCoz(text, &out, &error), ok);
    if (ok)
        QCOMPARE(out, bytes);
    else
        QVERIFY(!error.isEmpty());
}

static TableData everyType()
{
    TableData t({{"I", FieldType::Integer}, {"L", FieldType::LargeInt}, {"F", FieldType::Float},
                 {"C", FieldType::Currency}, {"B", FieldType::Boolean}, {"S", FieldType::String},
                 {"D", FieldType::DateTime}, {"X", FieldType::Blob}});
    const struct { qint64 i; double f; const char *s; } rows[] = {
        {-2147483647 - 1, 0.1 + 0.2, "düz metin"},
        {2147483647, -1234567.891, "tırnak \" ters \\ bölü / sekme\t satır\n"},
        {0, 1e-7, "\x01 denetim ve emoji \xF0\x9F\x9A\x97"},
    };
    for (const auto &row : rows) {
        const int r = t.appendRow();
        t.setInt(r, 0, row.i);
        // 2^53 - 1 lies within the range where every integer is exact in a double.
        t.setInt(r, 1, (1LL << 53) - 1);
        t.setFloat(r, 2, row.f);
        t.setFloat(r, 3, 12.5);
        // This is true for the first two rows and false for the third, where i is 0.
        t.setBool(r, 4, row.i != 0);
        t.setString(r, 5, QString::fromUtf8(row.s));
        t.setFloat(r, 6, 46023.75);
        t.setBlob(r, 7, QByteArray("\x00\xff", 2));
    }
    t.appendRow(); // nulls
    return t;
}

void TstWire::tableTextRoundTrip()
{
    const TableData t = everyType();
    for (bool packet : {false, true}) {
        // The same text is read two ways: by Qt's parser feeding decodeTable, and by
        // parseFrameJson, which builds tables directly. Both must give back every cell.
        const QByteArray text = wire::encodeTableText(t, packet);
        // Valid JSON that the generic decoder reads the same way...
        TableData viaQt;
        QString error;
        QVERIFY2(wire::decodeTable(QJsonDocument::fromJson(text).object(), &viaQt, nullptr, &error), qPrintable(error));
        // ...and that the fast reader turns straight into a table.
        ParsedFrame parsed;
        QVERIFY2(parseFrameJson(text, &parsed, &error), qPrintable(error));
        // parseFrameJson moves the table into parsed.tables and leaves an object with its kind
        // member in parsed.value.
        QCOMPARE(int(parsed.tables.size()), 1);
        QCOMPARE(parsed.value.toObject().value("kind").toString(), packet ? "datapacket" : "table");
        for (const TableData *back : {&viaQt, &parsed.tables[0]}) {
            QCOMPARE(back->rowCount(), t.rowCount());
            for (int r = 0; r < t.rowCount(); ++r)
                for (int c = 0; c < t.columnCount(); ++c)
                    QCOMPARE(back->value(r, c), t.value(r, c));
        }
    }
}

void TstWire::replyFrameSplicesTables()
{
    const TableData t = everyType();
    const std::vector<QByteArray> tables{wire::encodeTableText(t, true)};
    // {"$table": 0} marks where tables[0] goes inside the reply.
    const QJsonObject reply{{"id", 7}, {"result", QJsonArray{1234, QJsonObject{{"$table", 0}}}}};
    // encodeReplyFrame writes the table text in place of the marker, so a generic read finds the
    // whole table object at that spot.
    const QByteArray frame = wire::encodeReplyFrame(reply, tables);
    wire::FrameReader reader;
    reader.feed(frame);
    QJsonObject generic;
    QString error;
    QCOMPARE(reader.next(&generic, &error), wire::FrameReader::Ready);
    QCOMPARE(generic.value("id").toInt(), 7);
    QCOMPARE(generic.value("result").toArray().at(0).toInt(), 1234);
    // The spliced object has one row per row of everyType.
    QCOMPARE(generic.value("result").toArray().at(1).toObject().value("rows").toArray().size(), t.rowCount());
    // Without tables it is the plain frame.
    QCOMPARE(wire::encodeReplyFrame(QJsonObject{{"id", 1}, {"error", "x"}}, {}),
             wire::encodeFrame(QJsonObject{{"id", 1}, {"error", "x"}}));
}

void TstWire::readerMatchesQtOnValues_data()
{
    QTest::addColumn<QByteArray>("json");
    // These inputs hold no table form, so parseFrameJson must match Qt's parser value for value
    // and extract no table.
    QTest::newRow("object form") << QByteArray(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"DEMO","FCARINO":1001,"FVarmi":true,"FSaticiMail":""}})");
    QTest::newRow("escapes") << QByteArray(R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e7\u011f\u0130", "\ud83d\ude97"])");
    // The numbers include -0, exponents in both cases and the largest finite double.
    QTest::newRow("numbers") << QByteArray(R"([0, -0, 12, -3.5, 1e3, 2.5E-2, 1.7976931348623157e308])");
    QTest::newRow("nesting and blanks") << QByteArray(" { \"a\" : [ [ ] , { } , null , false ] } ");
    // Here "columns" comes before "kind". The empty tables check below requires parseFrameJson to
    // keep this object as a plain value.
    QTest::newRow("table with other member order") << QByteArray(R"({"columns":[{"name":"A","type":"integer"}],"kind":"table","rows":[[1]]})");
}

void TstWire::readerMatchesQtOnValues()
{
    QFETCH(QByteArray, json);
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonValue expected = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    ParsedFrame parsed;
    QString error;
    QVERIFY2(parseFrameJson(json, &parsed, &error), qPrintable(error));
    // QJsonValue comparison is deep, so every member and element must match.
    QCOMPARE(parsed.value, expected);
    QVERIFY(parsed.tables.empty());
}

void TstWire::readerRejects_data()
{
    QTest::addColumn<QByteArray>("json");
    const QByteArray table = wire::encodeTableText(everyType(), true);
    QTest::newRow("empty") << QByteArray();
    // The encoded table is cut at half its length, and the reader must fail rather than return
    // what it has so far.
    QTest::newRow("truncated table") << table.left(table.size() / 2);
    QTest::newRow("trailing garbage") << QByteArray("{} x");
    QTest::newRow("unterminated string") << QByteArray("[\"abc");
    // JSON doesn't allow raw control characters inside a string; they must be escaped.
    QTest::newRow("raw control char") << QByteArray("[\"a\x01" "b\"]");
    QTest::newRow("bad escape") << QByteArray(R"(["\x"])");
    // This is a low surrogate with no high surrogate before it.
    QTest::newRow("lone surrogate") << QByteArray(R"(["\udc00"])");
    QTest::newRow("leading zero") << QByteArray("[01]");
    QTest::newRow("bare minus") << QByteArray("[-]");
    QTest::newRow("missing comma") << QByteArray("[1 2]");
    // The brackets match, but 200 levels of nesting are refused.
    QTest::newRow("too deep") << QByteArray(200, '[') + QByteArray(200, ']');
    // These rows repeat tableRejectsBrokenInput's table cases against parseFrameJson.
    QTest::newRow("short row") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"},{"name":"B","type":"string"}],"rows":[[1]]})");
    QTest::newRow("long row") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[[1,2]]})");
    QTest::newRow("text in integer") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[["1"]]})");
    QTest::newRow("fraction in integer") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[[1.5]]})");
    // The value is one past the int32 maximum in an integer column.
    QTest::newRow("integer overflow") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"rows":[[2147483648]]})");
    QTest::newRow("number in string") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"string"}],"rows":[[5]]})");
    QTest::newRow("unknown column type") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"money"}],"rows":[]})");
    // Every table member is present except rows, which is given as cells instead.
    QTest::newRow("rows missing") << QByteArray(R"({"kind":"table","columns":[{"name":"A","type":"integer"}],"cells":[]})");
}

void TstWire::readerRejects()
{
    QFETCH(QByteArray, json);
    ParsedFrame parsed;
    QString error;
    QVERIFY(!parseFrameJson(json, &parsed, &error));
    QVERIFY(!error.isEmpty());
}

void TstWire::specialTextsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a backslash alone") << QStringLiteral("\\");
    // A backslash next to digits, which must still be written as an escaped backslash and read
    // back as one character.
    QTest::newRow("backslash in a code") << QStringLiteral("0Z5\\706");
    QTest::newRow("quote") << QStringLiteral("\"");
    QTest::newRow("slash") << QStringLiteral("/");
    QTest::newRow("backspace") << QStringLiteral("\b");
    QTest::newRow("form feed") << QStringLiteral("\f");
    QTest::newRow("new line") << QStringLiteral("\n");
    QTest::newRow("carriage return") << QStringLiteral("\r");
    QTest::newRow("tab") << QStringLiteral("\t");
    QTest::newRow("control character") << QString(QChar(0x01));
    QTest::newRow("Turkish letters") << QStringLiteral("ÇĞİÖŞÜçğıöşü");
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xF0\x9F\x9A\x97");
    // A null QString, which must come back as empty text.
    QTest::newRow("empty") << QString();
}

void TstWire::specialTextsRoundTrip()
{
    QFETCH(QString, text);
    // Written as the server writes tables, read by both of the client's readers.
    TableData t({{"ADI", FieldType::String}, {"KOD", FieldType::String}});
    const int r = t.appendRow();
    t.setString(r, 0, text);
    // The second column repeats the text twice, so escapes that sit next to each other, such as
    // two backslashes, are covered too.
    t.setString(r, 1, text + text);
    const QByteArray written = wire::encodeTableText(t, true);
    QString error;
    TableData viaQt;
    QVERIFY2(wire::decodeTable(QJsonDocument::fromJson(written).object(), &viaQt, nullptr, &error), qPrintable(error));
    ParsedFrame parsed;
    QVERIFY2(parseFrameJson(written, &parsed, &error), qPrintable(error));
    QCOMPARE(int(parsed.tables.size()), 1);
    for (const TableData *back : {&viaQt, &parsed.tables[0]}) {
        QCOMPARE(back->stringValue(0, 0), text);
        QCOMPARE(back->stringValue(0, 1), text + text);
    }
}

// The client's reader shares a text that repeats the one above it in the same
// column; texts of the same length that differ, or equal texts in other
// columns, must each come back as written.
void TstWire::repeatedTextsOfAColumn()
{
    // "ADET" repeats the row above it, and so does the second empty string. "TAKM" has the same
    // length as "ADET" but differs, and "A\"C" has the same length as "A\"B" but differs too.
    const QStringList column{"ADET", "ADET", "TAKM", "ADET", "", "", "ĞİŞ", "ÜÇÖ", "A\"B", "A\"B", "A\"C", "ADET"};
    TableData t({{"BIRIM", FieldType::String}, {"MARKA", FieldType::String}});
    for (int i = 0; i < column.size(); ++i) {
        const int r = t.appendRow();
        t.setString(r, 0, column[i]);
        // The second column is the first in reverse, so equal texts appear in both columns at
        // different rows.
        t.setString(r, 1, column[column.size() - 1 - i]);
    }
    ParsedFrame parsed;
    QString error;
    // The table is written as a packet, the same way the server writes tables.
    QVERIFY2(parseFrameJson(wire::encodeTableText(t, true), &parsed, &error), qPrintable(error));
    QCOMPARE(int(parsed.tables.size()), 1);
    for (int i = 0; i < column.size(); ++i) {
        QCOMPARE(parsed.tables[0].stringValue(i, 0), column[i]);
        QCOMPARE(parsed.tables[0].stringValue(i, 1), column[column.size() - 1 - i]);
    }
}

void TstWire::referenceToAnotherType()
{
    // An object of one type, then a reference that claims another type for it.
    TTusSonuclari counters;
    ObjectWriter w;
    const QJsonValue first = w.write(&counters);
    // The id given to the first write is reused in the reference below.
    const qint32 id = first.toObject().value("id").toInt();
    ObjectReader r;
    std::unique_ptr<TTusSonuclari> a;
    QString error;
    QVERIFY(r.read(first, &a, &error));
    std::unique_ptr<TSiparisDipAyrinti> b;
    // The reference names an id already read, but as TTusSonuclari; claiming another type for it
    // must fail.
    QVERIFY(!r.read(QJsonObject{{"type", TSiparisDipAyrinti::kType}, {"ref", id}}, &b, &error));
    // When the read fails, the output pointer stays empty.
    QVERIFY(!b);
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TstWire)
#include "tst_wire.moc"
