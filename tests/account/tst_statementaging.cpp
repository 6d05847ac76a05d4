// The open balance by age: a statement worked out by hand, and the edges of
// the buckets and of the input.
#include "ekstrehesap.h"
#include "tabledata.h"
#include "wire.h"

#include <QtTest>
#include <cmath>
#include <limits>

namespace {

// Midnight of the given date as a whole day number, the unit that the statement's date columns and
// ageStatement's day argument share in these tests.
int day(int y, int m, int d)
{
    return int(wire::toDayNumber(QDateTime(QDate(y, m, d), QTime())));
}

// TARIH, VADETARIHI, BORC, ALACAK.
TableData statement(const QList<QVariantList> &rows, bool withDueDates = true)
{
    // The column order is not the input order: BORC and ALACAK are columns 1 and 2, and
    // VADETARIHI, when present, is appended as column 3, so a table without due dates keeps its
    // amount columns where they were.
    QList<FieldDef> fields = {{"TARIH", FieldType::DateTime}, {"BORC", FieldType::Float}, {"ALACAK", FieldType::Float}};
    if (withDueDates)
        fields.append({"VADETARIHI", FieldType::DateTime});
    TableData t(fields);
    for (const QVariantList &row : rows) {
        const int r = t.appendRow();
        // Dates go in through setFloat as the day numbers day() returns.
        t.setFloat(r, 0, row.at(0).toDouble());
        t.setFloat(r, 1, row.at(2).toDouble());
        t.setFloat(r, 2, row.at(3).toDouble());
        // Without due dates, the second value of each input row is ignored.
        if (withDueDates)
            t.setFloat(r, 3, row.at(1).toDouble());
    }
    return t;
}

// Lists the six totals in the order the expected lists of edges_data use, so one QCOMPARE checks
// them all and a mismatch prints every bucket.
QVariantList buckets(const AgingSummary &s)
{
    return {s.notDue, s.days1to30, s.days31to60, s.days61to90, s.over90, s.credit};
}

} // namespace

// Checks how ageStatement splits a statement's open balance into age buckets: one statement worked
// out by hand, each bucket boundary, odd amounts, and tables that lack the due-date or amount
// columns.
class TstStatementAging : public QObject
{
    Q_OBJECT
private slots:
    void handWorkedStatement();
    void edges_data();
    void edges();
    void olderServerWithoutDueDates();
    void withoutAmountColumnsNothingIsOpen();
};

void TstStatementAging::handWorkedStatement()
{
    // Aged to 30 June 2026. Credits 3 000 + 150 + 1 000 = 4 150 settle the
    // debits by due date:
    //   1 000,00 due 01.01 (180 days)            settled, 3 150 left
    //   2 500,00 due 12.03 (110 days)            settled,   650 left
    //     900,00 due 04.04 (87 days)   650 settled: 250,00 open, 61-90
    //   1 200,00 due 15.05 (46 days)             open, 31-60
    //     800,00 due 09.06 (21 days)             open, 1-30
    //     640,50 due 31.07 (31 days ahead)       open, not yet due
    // Open 2 890,50 = debits 7 040,50 − credits 4 150. The collection of
    // 05.03 is not kept for the debits before it: credits are pooled.
    const TableData rows = statement({
        {day(2026, 1, 1), day(2026, 1, 1), 1000.0, 0.0},     // Devir Fişi
        {day(2026, 2, 10), day(2026, 3, 12), 2500.0, 0.0},   // invoice, 30 days
        {day(2026, 3, 5), day(2026, 3, 5), 0.0, 3000.0},     // Tahsilat
        {day(2026, 3, 20), day(2026, 4, 4), 900.0, 0.0},     // invoice, 15 days
        {day(2026, 4, 15), day(2026, 5, 15), 1200.0, 0.0},   // invoice, 30 days
        {day(2026, 5, 20), day(2026, 6, 9), 800.0, 0.0},     // invoice, 20 days
        {day(2026, 5, 25), day(2026, 5, 25), 0.0, 150.0},    // Satış İade Faturası
        {day(2026, 6, 1), day(2026, 7, 31), 640.5, 0.0},     // invoice, 60 days
        {day(2026, 6, 20), day(2026, 6, 20), 0.0, 1000.0},   // Tahsilat
    });
    const StatementAging aging = ageStatement(rows, day(2026, 6, 30));
    // Each open part lands in the bucket for its days past due, and credit stays 0 because debits
    // exceed credits; the 250 is what is left of the 900 after 650 settled it.
    QCOMPARE(buckets(aging.summary), (QVariantList{640.5, 800.0, 1200.0, 250.0, 0.0, 0.0}));
    QCOMPARE(aging.summary.open(), 2890.5);
    // Of the six debits, four keep an open part; the front is the partly settled one due 04.04 and
    // the back the one due 31.07, the earliest and latest open due dates.
    QCOMPARE(int(aging.open.size()), 4);
    QCOMPARE(aging.open.front().due, day(2026, 4, 4));
    QCOMPARE(aging.open.front().amount, 250.0);
    QCOMPARE(aging.open.back().due, day(2026, 7, 31));
}

void TstStatementAging::edges_data()
{
    // Rows: days past due on the day aged to (negative: ahead), BORC, ALACAK.
    // Buckets: not yet due, 1-30, 31-60, 61-90, over 90, credit left.
    QTest::addColumn<QVariantList>("rows");
    QTest::addColumn<QVariantList>("expected");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // pastDue is turned into a due date in edges(); borc and alacak are passed on unchanged.
    auto row = [](int pastDue, double borc, double alacak) { return QVariant(QVariantList{pastDue, borc, alacak}); };
    QTest::newRow("empty") << QVariantList{} << QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // The credit of 750.25 equals 500 + 250.25 exactly, so nothing is left in any bucket.
    QTest::newRow("all paid") << QVariantList{row(100, 500, 0), row(40, 250.25, 0), row(0, 0, 750.25)}
                              << QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // 700 − 500 leaves 200, which shows up as credit rather than as a negative bucket.
    QTest::newRow("overpaid") << QVariantList{row(10, 500, 0), row(0, 0, 700)} << QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 200.0};
    QTest::newRow("only a credit") << QVariantList{row(3, 0, 99.9)} << QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 99.9};
    QTest::newRow("due tomorrow") << QVariantList{row(-1, 100, 0)} << QVariantList{100.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Day 0 counts as not yet due and day 1 as overdue; each later pair tests both sides of a
    // boundary at 30, 60 and 90.
    QTest::newRow("due today") << QVariantList{row(0, 100, 0)} << QVariantList{100.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    QTest::newRow("1 day") << QVariantList{row(1, 100, 0)} << QVariantList{0.0, 100.0, 0.0, 0.0, 0.0, 0.0};
    QTest::newRow("30 days") << QVariantList{row(30, 100, 0)} << QVariantList{0.0, 100.0, 0.0, 0.0, 0.0, 0.0};
    QTest::newRow("31 days") << QVariantList{row(31, 100, 0)} << QVariantList{0.0, 0.0, 100.0, 0.0, 0.0, 0.0};
    QTest::newRow("60 days") << QVariantList{row(60, 100, 0)} << QVariantList{0.0, 0.0, 100.0, 0.0, 0.0, 0.0};
    QTest::newRow("61 days") << QVariantList{row(61, 100, 0)} << QVariantList{0.0, 0.0, 0.0, 100.0, 0.0, 0.0};
    QTest::newRow("90 days") << QVariantList{row(90, 100, 0)} << QVariantList{0.0, 0.0, 0.0, 100.0, 0.0, 0.0};
    QTest::newRow("91 days") << QVariantList{row(91, 100, 0)} << QVariantList{0.0, 0.0, 0.0, 0.0, 100.0, 0.0};
    // Settled by due date, not by the order of the rows.
    QTest::newRow("oldest due settled first") << QVariantList{row(5, 100, 0), row(95, 100, 0), row(0, 0, 150)}
                                              << QVariantList{0.0, 50.0, 0.0, 0.0, 0.0, 0.0};
    // A credit that falls due 10 days ahead still counts now: 100 − 30 leaves 70, which is 45 days
    // past due.
    QTest::newRow("credit later than the debit") << QVariantList{row(45, 100, 0), row(-10, 0, 30)}
                                                 << QVariantList{0.0, 0.0, 70.0, 0.0, 0.0, 0.0};
    // −100 in BORC reduces the 300 debit to 200.
    QTest::newRow("negative debit is a credit") << QVariantList{row(5, 300, 0), row(0, -100, 0)}
                                                << QVariantList{0.0, 200.0, 0.0, 0.0, 0.0, 0.0};
    // −40 in ALACAK becomes a 40 debit that is 70 days past due, in 61-90.
    QTest::newRow("negative credit is a debit") << QVariantList{row(70, 0, -40)} << QVariantList{0.0, 0.0, 0.0, 40.0, 0.0, 0.0};
    // The NaN debit and the infinite credit are both dropped, so only the 10 debit is left.
    QTest::newRow("not a number left out") << QVariantList{row(5, nan, 0), row(5, 10, 0), row(5, 0, inf)}
                                           << QVariantList{0.0, 10.0, 0.0, 0.0, 0.0, 0.0};
    // In doubles, 0.1 + 0.2 − 0.3 leaves a tiny remainder, and it must not appear in any bucket.
    QTest::newRow("kuruş leftovers vanish") << QVariantList{row(20, 0.1, 0), row(20, 0.2, 0), row(0, 0, 0.3)}
                                            << QVariantList{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
}

void TstStatementAging::edges()
{
    QFETCH(QVariantList, rows);
    QFETCH(QVariantList, expected);
    const int today = day(2026, 6, 30);
    QList<QVariantList> table;
    for (const QVariant &v : rows) {
        const QVariantList r = v.toList();
        const int due = today - r.at(0).toInt();
        // Each row is dated 30 days before its due date, so ageing by TARIH would shift every case
        // by a bucket; for example, 1 day past due would be dated 31 days ago and land in 31-60.
        table.append({due - 30, due, r.at(1), r.at(2)});
    }
    const AgingSummary s = ageStatement(statement(table), today).summary;
    QCOMPARE(buckets(s), expected);
}

void TstStatementAging::olderServerWithoutDueDates()
{
    // Without VADETARIHI every row falls due on its own date.
    const int today = day(2026, 6, 30);
    // With no VADETARIHI column the 0 due values are never stored; the rows 40 and 5 days old go
    // to 31-60 and 1-30.
    const TableData rows = statement({{today - 40, 0, 100.0, 0.0}, {today - 5, 0, 50.0, 0.0}}, false);
    QCOMPARE(buckets(ageStatement(rows, today).summary), (QVariantList{0.0, 50.0, 100.0, 0.0, 0.0, 0.0}));
}

void TstStatementAging::withoutAmountColumnsNothingIsOpen()
{
    // The table has no ALACAK column.
    TableData rows({{"TARIH", FieldType::DateTime}, {"BORC", FieldType::Float}});
    // BORC holds 100, yet nothing may be reported open, and an empty TableData also gives zero
    // credit.
    rows.setFloat(rows.appendRow(), 1, 100);
    const StatementAging aging = ageStatement(rows, 46000);
    QCOMPARE(aging.summary.open(), 0.0);
    QVERIFY(aging.open.empty());
    QCOMPARE(ageStatement(TableData(), 46000).summary.credit, 0.0);
}

// No application object is created, since ageing needs no widgets.
QTEST_APPLESS_MAIN(TstStatementAging)
#include "tst_statementaging.moc"
