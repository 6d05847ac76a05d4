// The in-memory dataset and the number formats the program shows money with.
#include "clientdataset.h"
#include "errors.h"
#include "numfmt.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

class TstDataset : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs with Turkish as the default locale, which is why the expected texts put a
    // dot between thousands and a comma before the decimals, as in "1.234,50".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void decimalRounding_data();
    void decimalRounding();
    void decimalRoundingMatchesTheDecimalText();
    void formats_data();
    void formats();
    void formatFloatFieldsOnlyDoubles();
    void hasSelectedRows_data();
    void hasSelectedRows();
    void locateEditPost();
    void observersAndDisabledControls();
    void fieldConversionErrors();
};

void TstDataset::decimalRounding_data()
{
    // Each row rounds x to the given places, with halves going away from zero. The expected values
    // follow the decimal text of x, so 1.005 and 2.675 round up even though their nearest doubles
    // lie just below the half.
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.125") << 0.125 << 2 << 0.13;
    QTest::newRow("1.005 (binary 1.00499..)") << 1.005 << 2 << 1.01;
    QTest::newRow("2.675 (binary 2.67499..)") << 2.675 << 2 << 2.68;
    QTest::newRow("negative half away") << -0.125 << 2 << -0.13;
    QTest::newRow("below half") << 0.124999 << 2 << 0.12;
    QTest::newRow("0.012") << 0.012 << 2 << 0.01;
    QTest::newRow("carry 9.995") << 9.995 << 2 << 10.0;
    QTest::newRow("tiny to zero") << 0.004 << 2 << 0.0;
    QTest::newRow("0.005 up") << 0.005 << 2 << 0.01;
    QTest::newRow("three places") << 1.0005 << 3 << 1.001;
    QTest::newRow("large") << 1234567.125 << 2 << 1234567.13;
    QTest::newRow("zero") << 0.0 << 2 << 0.0;
    // Ten integer digits plus two decimals make twelve significant digits, still inside the
    // fifteen the text rule keeps, so the half cent is seen and rounds up.
    QTest::newRow("nine digits, half cent") << 123456789.005 << 2 << 123456789.01;
    QTest::newRow("ten digits, half cent") << 1234567890.005 << 2 << 1234567890.01;
    // The carry runs through every nine, so the result gains a digit and, once formatted, a new
    // thousands group.
    QTest::newRow("up into a new thousands group") << 999999.995 << 2 << 1000000.0;
    QTest::newRow("negative, up into a new group") << -99999999.995 << 2 << -100000000.0;
}

// The rule written out on the decimal text: 15 significant digits, then
// halves away from zero at the wanted place.
static double roundOnText(double x, int decimals)
{
    // For finite values this text is one digit, a point, 14 digits, 'e' and a signed exponent, so
    // the fixed offsets below find each part.
    const QString text = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde±XX
    // The leading digit plus the 14 after the point make 15 significant digits. For 0.125 the text
    // is "1.25000000000000e-01" and digits is "125000000000000".
    QString digits = text.left(1) + text.mid(2, 14);
    // Adding one moves the point in front of the first digit. For 0.125 the exponent -1 becomes 0,
    // so 0.125 = 0.125 × 10^0.
    const int exp = text.mid(17).toInt() + 1; // x = 0.digits × 10^exp
    // keep counts the digits that stay in front of the rounding place. For 0.125 at two places
    // that is 0 + 2 = 2, which keeps "12".
    const int keep = exp + decimals;
    // The first significant digit lies more than one place below the rounding place, so even a 9
    // there can't reach half a unit. For example, 0.0004 at two places gives exp -3 and keep -1.
    if (keep < 0)
        return 0.0;
    // All 15 digits already lie within the wanted places, so there is nothing to round and x comes
    // back unchanged.
    if (keep >= digits.size())
        return x;
    // When keep is 0, no digit is kept and only the next digit decides. For 0.005 at two places:
    // exp -2, keep 0, digit '5', result 1 × 10^-2 = 0.01.
    qint64 kept = keep == 0 ? 0 : digits.left(keep).toLongLong();
    // The first dropped digit alone decides, applied to the magnitude. So 0.125 gives kept 12 + 1
    // = 13.
    if (digits.at(keep) >= u'5')
        ++kept;
    // Writing the result as text such as "13e-2" and parsing it yields the double nearest that
    // decimal, the same one the literal 0.13 gives, so the comparison with decimalRound can be
    // exact.
    const double r = QString(QString::number(kept) + QStringLiteral("e-") + QString::number(decimals)).toDouble();
    // Rounding was done on the magnitude, so the sign goes back on here and -0.125 comes out as
    // -0.13.
    return x < 0 ? -r : r;
}

void TstDataset::decimalRoundingMatchesTheDecimalText()
{
    // Cents and half cents over every size an amount takes, and arbitrary
    // products as the price arithmetic makes them.
    QRandomGenerator gen(20261212);
    int checked = 0;
    for (int i = 0; i < 50000; ++i) {
        // bounded(12) returns 0 to 11, so the scale runs from 10^0 to 10^11, covering amounts from
        // units up to hundreds of billions.
        const double scale = std::pow(10.0, gen.bounded(12));
        // Multiplying by 200, flooring and dividing back leaves a multiple of 0.005. Every value
        // is therefore a whole cent or a half cent, the cases where rounding the binary value and
        // rounding the text can differ.
        const double halfCents = std::floor(gen.generateDouble() * scale * 200.0) / 200.0;
        // These are arbitrary fractions with no cent structure, as two multiplications in a row
        // produce.
        const double product = gen.generateDouble() * scale * 1.18 * 0.875;
        for (double x : {halfCents, -halfCents, product}) {
            for (int d : {2, 3}) {
                // The two results are compared exactly, not within a tolerance. The message prints
                // 17 significant digits, which is enough to tell any two distinct doubles apart.
                if (decimalRound(x, d) != roundOnText(x, d))
                    QFAIL(qPrintable(QStringLiteral("%1 to %2 places: %3, the text says %4")
                                         .arg(x, 0, 'g', 17).arg(d).arg(decimalRound(x, d), 0, 'g', 17)
                                         .arg(roundOnText(x, d), 0, 'g', 17)));
                ++checked;
            }
        }
    }
    // 50000 draws × 3 values × 2 place counts = 300000, which proves every case was checked.
    QCOMPARE(checked, 300000);
}

void TstDataset::decimalRounding()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    QCOMPARE(decimalRound(x, decimals), expected);
}

void TstDataset::formats_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // As the rows show, '#' is a digit that may be left out, '0' is a digit that must appear, and
    // ',' marks grouping. The output uses the default locale's separators.
    QTest::newRow("money") << "#,###,##0.00" << 1234.5 << "1.234,50";
    QTest::newRow("money zero") << "#,###,##0.00" << 0.0 << "0,00";
    QTest::newRow("money millions") << "#,###,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("money negative") << "#,###,##0.00" << -1234.5 << "-1.234,50";
    // -0.001 rounds to zero and prints with no minus sign.
    QTest::newRow("negative rounds to zero") << "#,###,##0.00" << -0.001 << "0,00";
    // With no '0' before the point, a zero integer part is dropped entirely.
    QTest::newRow("no leading zero") << "#,###,##.00" << 0.5 << ",50";
    QTest::newRow("half up") << "#,###,##0.00" << 0.125 << "0,13";
    // Large amounts in every format the program shows money with.
    const struct { const char *name; double value; const char *money, *noLeadingZero, *twoDigits, *threeDecimals; } large[] = {
        {"six digits", 123456.78, "123.456,78", "123.456,78", "123.456,78", "123.456,780"},
        {"seven digits", 1234567.8, "1.234.567,80", "1.234.567,80", "1.234.567,80", "1.234.567,800"},
        {"nine digits", 123456789.01, "123.456.789,01", "123.456.789,01", "123.456.789,01", "123.456.789,010"},
        {"negative seven digits", -7654321.5, "-7.654.321,50", "-7.654.321,50", "-7.654.321,50", "-7.654.321,500"},
        {"up into a new group", 999999.995, "1.000.000,00", "1.000.000,00", "1.000.000,00", "999.999,995"},
        {"negative, up into a new group", -999.995, "-1.000,00", "-1.000,00", "-1.000,00", "-999,995"},
        {"small", 5.5, "5,50", "5,50", "05,50", "5,500"},
    };
    // Each value becomes four rows, one per pattern, named by the value and the pattern.
    for (const auto &l : large) {
        QTest::addRow("%s, #,###,##0.00", l.name) << "#,###,##0.00" << l.value << QString::fromUtf8(l.money);
        QTest::addRow("%s, #,###,##.00", l.name) << "#,###,##.00" << l.value << QString::fromUtf8(l.noLeadingZero);
        QTest::addRow("%s, #,###,##00.00", l.name) << "#,###,##00.00" << l.value << QString::fromUtf8(l.twoDigits);
        QTest::addRow("%s, #,###,##.000", l.name) << "#,###,##.000" << l.value << QString::fromUtf8(l.threeDecimals);
    }
}

void TstDataset::formats()
{
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatFloat(pattern, value), text);
}

static TableData sample()
{
    // The setters below use column indexes 0 to 5 in this order.
    TableData t({{"SIRANO", FieldType::Integer}, {"SEC", FieldType::Integer}, {"ADI", FieldType::String},
                 {"TUTAR", FieldType::Float}, {"KUR", FieldType::Currency}, {"TARIH", FieldType::DateTime}});
    const struct { int sirano; int sec; const char *adi; double tutar; } rows[] = {
        {10, 0, "YAG FILTRESI", 1234.5}, {11, 1, "FREN BALATASI", 99.9}, {12, 0, "SILECEK", 45},
    };
    for (const auto &r : rows) {
        const int i = t.appendRow();
        t.setInt(i, 0, r.sirano);
        t.setInt(i, 1, r.sec);
        t.setString(i, 2, QString::fromUtf8(r.adi));
        t.setFloat(i, 3, r.tutar);
        // KUR and TARIH are Currency and DateTime fields, but they are filled through setFloat
        // just like TUTAR. formatFloatFieldsOnlyDoubles relies on this to show that the format is
        // chosen by field type, not by the stored value.
        t.setFloat(i, 4, 36.25);
        t.setFloat(i, 5, 46023);
    }
    return t;
}

void TstDataset::formatFloatFieldsOnlyDoubles()
{
    TClientDataSet ds;
    ds.loadFromPacket(sample());
    FormatFloatFields(ds);
    for (const char *f : {"SIRANO", "SEC", "ADI", "KUR", "TARIH"})
        QVERIFY2(ds.displayFormat(ds.FindField(f).index()).isEmpty(), f);
    QCOMPARE(ds.displayFormat(ds.FindField("TUTAR").index()), QStringLiteral("#,###,##0.00"));
    // DisplayText reads the current row, which right after loading is the first one, holding
    // 1234.5.
    QCOMPARE(ds.FieldByName("TUTAR").DisplayText(), QStringLiteral("1.234,50"));
}

void TstDataset::hasSelectedRows_data()
{
    QTest::addColumn<int>("selectedRow"); // -1: none selected
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<int>("cursor");
    // HasSelectedRows leaves the cursor on the row whose SEC is 1, row 1 here.
    QTest::newRow("second selected") << 1 << true << true << 1;
    // With no row selected, the cursor ends on the last row, index 2 of three.
    QTest::newRow("none selected") << -1 << true << false << 2;
    // A dataset that was never loaded reports no selection and a record number of -1.
    QTest::newRow("closed") << -1 << false << false << -1;
}

void TstDataset::hasSelectedRows()
{
    QFETCH(int, selectedRow);
    QFETCH(bool, open);
    QFETCH(bool, expected);
    QFETCH(int, cursor);
    TClientDataSet ds;
    if (open) {
        TableData t = sample();
        for (int r = 0; r < t.rowCount(); ++r)
            t.setInt(r, 1, r == selectedRow ? 1 : 0);
        ds.loadFromPacket(std::move(t));
    }
    QCOMPARE(HasSelectedRows(ds), expected);
    QCOMPARE(ds.RecNo(), cursor);
    TClientDataSet empty;
    // This table has the sample's columns but no rows, so it is open yet empty, and both checks
    // must be false.
    empty.loadFromPacket(TableData(sample().fields()));
    QVERIFY(!HasRows(empty));
    QVERIFY(!HasSelectedRows(empty));
}

void TstDataset::locateEditPost()
{
    TClientDataSet ds;
    ds.loadFromPacket(sample());
    // Locate moves the cursor to a matching row and returns whether one was found.
    QVERIFY(ds.Locate("SIRANO", 12));
    QCOMPARE(ds.FieldByName("ADI").AsString(), QStringLiteral("SILECEK"));
    QVERIFY(!ds.Locate("SIRANO", 99));
    // Locate works on string fields too. This puts the cursor on row 0, the row the data() checks
    // below read.
    QVERIFY(ds.Locate("ADI", QStringLiteral("YAG FILTRESI")));
    ds.Edit();
    ds.FieldByName("SEC").setAsInteger(1);
    QCOMPARE(ds.data().intValue(0, 1), 0); // not stored before Post
    ds.Post();
    QCOMPARE(ds.data().intValue(0, 1), 1);
    // Post ends edit mode as well as storing the value.
    QVERIFY(!ds.Editing());
}

void TstDataset::observersAndDisabledControls()
{
    TClientDataSet ds;
    QList<QPair<int, int>> seen;
    // Each notification is recorded as a pair of change kind and row. The returned id is kept for
    // removeObserver.
    const int id = ds.addObserver([&](TClientDataSet::Change c, int row) { seen << qMakePair(int(c), row); });
    ds.loadFromPacket(sample());
    // A single load gives exactly one notification.
    QCOMPARE(seen.size(), 1);
    ds.setRecNo(2);
    ds.Edit();
    ds.FieldByName("SEC").setAsInteger(1);
    ds.Post();
    // A posted edit reports a Row change carrying the edited row, 2 here.
    QCOMPARE(seen.last(), qMakePair(int(TClientDataSet::Change::Row), 2));

    seen.clear();
    ds.DisableControls();
    ds.EmptyDataSet();
    ds.loadFromPacket(sample());
    QVERIFY(seen.isEmpty()); // views hear nothing while a load fills it
    ds.EnableControls();
    // After EmptyDataSet and a load while disabled, EnableControls sends one Reset instead of a
    // notification per change.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().first, int(TClientDataSet::Change::Reset));
    ds.removeObserver(id);
    ds.EmptyDataSet();
    // After removeObserver the lambda is no longer called, so seen keeps its single entry.
    QCOMPARE(seen.size(), 1);
}

void TstDataset::fieldConversionErrors()
{
    TClientDataSet ds;
    ds.loadFromPacket(sample());
    // FieldByName throws for an unknown name, while FindField returns an invalid field. FindField
    // is therefore the call to use when a field may be absent.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ds.FieldByName("YOK"));
    QVERIFY(!ds.FindField("YOK").isValid());
    // The current row's ADI is "YAG FILTRESI", which has no integer reading, so AsInteger throws.
    QVERIFY_THROWS_EXCEPTION(ConversionError, ds.FieldByName("ADI").AsInteger());
    QVERIFY_THROWS_EXCEPTION(ConversionError, ds.FieldByName("ADI").setAsInteger(1)); // not editing
}

QTEST_GUILESS_MAIN(TstDataset)
#include "tst_dataset.moc"
