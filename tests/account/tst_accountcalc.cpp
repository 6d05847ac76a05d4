// The orders and account arithmetic: order totals, money formats, the order
// taker's memo, the statement's running balance and which document a row opens.
#include "baglantiu.h"
#include "clientdataset.h"
#include "ekstrehesap.h"
#include "errors.h"
#include "siparishesap.h"

#include <QtTest>

namespace {

// One order line's amount, discount and VAT, in the same order as the three columns orderLines
// builds.
struct Line {
    double tutar, indirim, vergi;
};

// Builds a TUTAR, INDIRIMTUTAR, VERGITUTARI table with one row per Line and loads it with
// loadFromReader, so SepetHesapla gets a loaded dataset even when the list is empty.
TClientDataSet orderLines(const QList<Line> &lines)
{
    TableData t({{"TUTAR", FieldType::Float}, {"INDIRIMTUTAR", FieldType::Float}, {"VERGITUTARI", FieldType::Float}});
    for (const Line &l : lines) {
        const int r = t.appendRow();
        t.setFloat(r, 0, l.tutar);
        t.setFloat(r, 1, l.indirim);
        t.setFloat(r, 2, l.vergi);
    }
    TClientDataSet ds;
    ds.loadFromReader(t);
    return ds;
}

// Each move is a (BORC, ALACAK) pair; every row also gets BAKIYE 999 and D "X", so the test can
// see that CariBakiyeHesapla replaces both values.
TableData statement(const QList<QPair<double, double>> &moves)
{
    TableData t({{"BORC", FieldType::Float}, {"ALACAK", FieldType::Float}, {"BAKIYE", FieldType::Float},
                 {"D", FieldType::String}});
    for (const auto &m : moves) {
        const int r = t.appendRow();
        t.setFloat(r, 0, m.first);
        t.setFloat(r, 1, m.second);
        t.setFloat(r, 2, 999); // what the server sent is overwritten
        t.setString(r, 3, QStringLiteral("X"));
    }
    return t;
}

} // namespace

using Lines = QList<Line>;
using Moves = QList<QPair<double, double>>;
// QTest::addColumn can only hold types known to the meta-type system, so both list aliases are
// declared here.
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(Moves)

class TstAccountCalc : public QObject
{
    Q_OBJECT
private slots:
    // The expected strings use Turkish number formats, with a comma for decimals and a dot for
    // thousands, as in "1.234.567,89".
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void totals_data();
    void totals();
    void totalsOfLinesNeverLoadedThrow();
    void moneyFormats_data();
    void moneyFormats();
    void sellerNote_data();
    void sellerNote();
    void runningBalance_data();
    void runningBalance();
    void runningBalanceOfNothingLoaded();
    void documentKinds_data();
    void documentKinds();
    void receiptFile();
};

void TstAccountCalc::totals_data()
{
    // Worked example for "two lines": the total is 100 + 50 = 150 and the discount is 10, so net
    // is 140; VAT is 140 × 0.18 = 25.2 and the grand total is 165.2. The lines' VAT values of 999
    // and 1 do not appear anywhere.
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QList<double>>("expected"); // total, discount, net, vat, grand
    // The lines' own VAT plays no part: always 18 % of the net.
    QTest::newRow("two lines") << Lines{{100, 10, 999}, {50, 0, 1}} << QList<double>{150, 10, 140, 25.2, 165.2};
    // This case is loaded but empty and gives zeros. A dataset that was never loaded throws
    // instead; see totalsOfLinesNeverLoadedThrow.
    QTest::newRow("no lines") << Lines{} << QList<double>{0, 0, 0, 0, 0};
    // Each 0.125 rounds half away from zero to 0.13 before the sum, so the total is 0.26 and not
    // 0.25. VAT is 0.0468, which becomes 0.05, and the grand total is 0.31.
    QTest::newRow("rounded at each step") << Lines{{0.125, 0, 0}, {0.125, 0, 0}} << QList<double>{0.26, 0, 0.26, 0.05, 0.31};
    // VAT here is 0.25 × 0.18 = 0.045, which must round up to 0.05, giving a grand total of 0.30.
    QTest::newRow("vat rounds half away from zero") << Lines{{0.25, 0, 0}} << QList<double>{0.25, 0, 0.25, 0.05, 0.3};
    // Negative return lines subtract. The total is 200 − 50 = 150 and the discount is 20 − 5 = 15,
    // so net is 135, VAT is 24.3 and the grand total is 159.3.
    QTest::newRow("a return line") << Lines{{200, 20, 0}, {-50, -5, 0}} << QList<double>{150, 15, 135, 24.3, 159.3};
}

void TstAccountCalc::totals()
{
    QFETCH(Lines, lines);
    QFETCH(QList<double>, expected);
    const SiparisToplam t = SepetHesapla(orderLines(lines));
    const QList<double> got{t.toplam, t.indirim, t.net, t.vergi, t.genel};
    // The results are doubles, so each one is compared within 1e-9; the failure message gives the
    // index (0 total through 4 grand) and both values.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(qAbs(got[i] - expected[i]) < 1e-9, qPrintable(QStringLiteral("%1: %2 != %3").arg(i).arg(got[i]).arg(expected[i])));
}

void TstAccountCalc::totalsOfLinesNeverLoadedThrow()
{
    TClientDataSet never;
    // An empty dataset that was loaded gives zeros, but one that was never loaded must raise
    // ConversionError.
    QVERIFY_THROWS_EXCEPTION(ConversionError, SepetHesapla(never));
}

void TstAccountCalc::moneyFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("grand");
    // formatGenelToplam pads the integer part to at least two digits (0 gives "00,00", 5 gives
    // "05,00", −5 gives "−05,00"), while formatToplam does not pad; from three digits up the two
    // agree.
    QTest::newRow("zero") << 0.0 << "0,00" << "00,00";
    QTest::newRow("one digit") << 5.0 << "5,00" << "05,00";
    QTest::newRow("cents") << 0.07 << "0,07" << "00,07";
    QTest::newRow("thousands") << 165.2 << "165,20" << "165,20";
    QTest::newRow("large") << 1234567.891 << "1.234.567,89" << "1.234.567,89";
    // Cents are rounded to two places, and negatives round away from zero, as in −12345.675 giving
    // "−12.345,68".
    QTest::newRow("very large") << 987654321.005 << "987.654.321,01" << "987.654.321,01";
    QTest::newRow("negative") << -5.0 << "-5,00" << "-05,00";
    QTest::newRow("negative large") << -12345.675 << "-12.345,68" << "-12.345,68";
}

void TstAccountCalc::moneyFormats()
{
    QFETCH(double, value);
    QFETCH(QString, money);
    QFETCH(QString, grand);
    QCOMPARE(formatToplam(value), money);
    QCOMPARE(formatGenelToplam(value), grand);
}

void TstAccountCalc::sellerNote_data()
{
    QTest::addColumn<QString>("taker");
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("memo");
    // With an empty or blank seller note, BizimNotu returns the taker's message unchanged.
    // Otherwise it appends a dashed line, "Satıcı Notu:" and the note as given, keeping its
    // blanks. When the taker wrote nothing, there is no newline before the dashes.
    QTest::newRow("no seller note") << "Depoya iletildi." << "" << "Depoya iletildi.";
    QTest::newRow("blanks only") << "Depoya iletildi." << "   " << "Depoya iletildi.";
    QTest::newRow("after the taker's note") << "Depoya iletildi." << " Vade 60 gün "
                                            << "Depoya iletildi.\n----------------------\nSatıcı Notu:\n Vade 60 gün ";
    QTest::newRow("taker wrote nothing") << "" << "Vade 60 gün" << "----------------------\nSatıcı Notu:\nVade 60 gün";
}

void TstAccountCalc::sellerNote()
{
    QFETCH(QString, taker);
    QFETCH(QString, seller);
    QFETCH(QString, memo);
    TSiparisDipAyrinti dip;
    dip.setBizimMesaj(taker);
    dip.setSaticiNotu(seller);
    QCOMPARE(BizimNotu(dip), memo);
}

void TstAccountCalc::runningBalance_data()
{
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QList<double>>("balances");
    QTest::addColumn<QString>("sides");
    // BAKIYE is the running sum of BORC minus ALACAK: 100, then 60, 0 and −10. D is "B" while the
    // balance is above zero and "A" below it; the row at exactly zero contributes the space in "BB
    // A".
    QTest::newRow("debit, credits, even, credit") << Moves{{100, 0}, {0, 40}, {0, 60}, {0, 10}}
                                                  << QList<double>{100, 60, 0, -10} << "BB A";
    QTest::newRow("credit first") << Moves{{0, 250.5}, {250.5, 0}} << QList<double>{-250.5, 0} << "A ";
    // Debit and credit on the same row net out: 1000 − 400 = 600.
    QTest::newRow("both on one row") << Moves{{1000, 400}} << QList<double>{600} << "B";
    QTest::newRow("no rows") << Moves{} << QList<double>{} << "";
}

void TstAccountCalc::runningBalance()
{
    QFETCH(Moves, moves);
    QFETCH(QList<double>, balances);
    QFETCH(QString, sides);
    TableData t = statement(moves);
    // CariBakiyeHesapla rewrites BAKIYE and D in place on the table it is given.
    CariBakiyeHesapla(t);
    QList<double> gotBalances;
    QString gotSides;
    for (int r = 0; r < t.rowCount(); ++r) {
        gotBalances << t.floatValue(r, 2);
        gotSides += t.stringValue(r, 3);
    }
    QCOMPARE(gotBalances, balances);
    QCOMPARE(gotSides, sides);
}

void TstAccountCalc::runningBalanceOfNothingLoaded()
{
    TableData never;
    // A table with no columns and no rows must pass through without throwing.
    CariBakiyeHesapla(never);
    QCOMPARE(never.rowCount(), 0);
    TableData withoutBalance({{"BORC", FieldType::Float}, {"ALACAK", FieldType::Float}});
    withoutBalance.appendRow();
    // Without a BAKIYE column the table is left as it was, and no column is added.
    CariBakiyeHesapla(withoutBalance);
    QCOMPARE(withoutBalance.columnCount(), 2);
}

void TstAccountCalc::documentKinds_data()
{
    QTest::addColumn<QString>("turadi");
    QTest::addColumn<int>("kind");
    // "Tahsilat" and "Tediye" open a collection only as exact, case-sensitive names. Any name
    // containing "Fatura" in that case opens an invoice. Everything else, including other cases,
    // extra words, a leading blank or an empty name, opens nothing.
    QTest::newRow("Tahsilat") << "Tahsilat" << int(DocumentKind::Collection);
    QTest::newRow("Tediye") << "Tediye" << int(DocumentKind::Collection);
    QTest::newRow("invoice") << "Toptan Satış Faturası" << int(DocumentKind::Invoice);
    QTest::newRow("Fatura first") << "Fatura" << int(DocumentKind::Invoice);
    QTest::newRow("Fatura inside") << "Satış İade Faturası" << int(DocumentKind::Invoice);
    QTest::newRow("other case") << "TAHSİLAT" << int(DocumentKind::None);
    QTest::newRow("lower case") << "tahsilat" << int(DocumentKind::None);
    QTest::newRow("followed by words") << "Tahsilat Fişi" << int(DocumentKind::None);
    QTest::newRow("blank before") << " Tediye" << int(DocumentKind::None);
    QTest::newRow("fatura lower case") << "satış faturası" << int(DocumentKind::None);
    QTest::newRow("other kind") << "Devir Fişi" << int(DocumentKind::None);
    QTest::newRow("empty") << "" << int(DocumentKind::None);
}

void TstAccountCalc::documentKinds()
{
    QFETCH(QString, turadi);
    QFETCH(int, kind);
    QCOMPARE(int(documentKind(turadi)), kind);
}

void TstAccountCalc::receiptFile()
{
    // The receipt name is "sanalposodeme" followed by the number and ".pdf".
    QCOMPARE(receiptFileName(1234), QStringLiteral("sanalposodeme1234.pdf"));
}

// These functions need no widgets, so the test runs without an application object.
QTEST_APPLESS_MAIN(TstAccountCalc)
#include "tst_accountcalc.moc"
