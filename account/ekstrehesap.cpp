/*
 * Holds the statement's arithmetic, with no UI: the running balance written into the rows, TURADI
 * mapped to the document it opens, the receipt's file name, and the aging of the open balance.
 * ageStatement splits each row into a debit and a credit, pools every credit, sorts the debits by
 * due date and lets the pool settle them oldest first, putting what stays open of each into a
 * bucket by its days past due.
 */
#include "ekstrehesap.h"

#include "tabledata.h"

#include <algorithm>
#include <cmath>

void CariBakiyeHesapla(TableData &rows)
{
    const int borc = rows.indexOf(QStringLiteral("BORC"));
    const int alacak = rows.indexOf(QStringLiteral("ALACAK"));
    const int bakiye = rows.indexOf(QStringLiteral("BAKIYE"));
    const int d = rows.indexOf(QStringLiteral("D"));
    // If any of the four columns is missing, the rows are left untouched.
    if (borc < 0 || alacak < 0 || bakiye < 0 || d < 0)
        return;
    static const QString kDebit = QStringLiteral("B"), kCredit = QStringLiteral("A"), kEven = QStringLiteral(" ");
    double balance = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Example: BORC 100 on the first row, then ALACAK 150 on the second, gives BAKIYE 100 with
        // D "B", then −50 with D "A".
        balance += rows.floatValue(r, borc) - rows.floatValue(r, alacak);
        rows.setFloat(r, bakiye, balance);
        rows.setString(r, d, balance > 0 ? kDebit : balance < 0 ? kCredit : kEven);
    }
}

DocumentKind documentKind(const QString &turadi)
{
    // Collections are matched exactly and tested before invoices.
    if (turadi == QLatin1String("Tediye") || turadi == QLatin1String("Tahsilat"))
        return DocumentKind::Collection;
    if (turadi.contains(QLatin1String("Fatura")))
        return DocumentKind::Invoice;
    return DocumentKind::None;
}

QString receiptFileName(int sirano)
{
    return QStringLiteral("sanalposodeme%1.pdf").arg(sirano);
}

namespace {

double kurus(double v)
{
    // Rounds to two decimals: 10.006 × 100 = 1000.6, rounded to 1001, gives 10.01.
    return std::round(v * 100) / 100;
}

// Days past due into its bucket.
double &bucket(AgingSummary &s, int daysPastDue)
{
    // Edges: 0 or fewer days (due today or later) is not due, 30 days falls in 1–30, 31 days in
    // 31–60, 91 days in over 90.
    if (daysPastDue <= 0)
        return s.notDue;
    if (daysPastDue <= 30)
        return s.days1to30;
    if (daysPastDue <= 60)
        return s.days31to60;
    if (daysPastDue <= 90)
        return s.days61to90;
    return s.over90;
}

} // namespace

StatementAging ageStatement(const TableData &rows, int today)
{
    StatementAging out;
    const int borc = rows.indexOf(QStringLiteral("BORC"));
    const int alacak = rows.indexOf(QStringLiteral("ALACAK"));
    if (borc < 0 || alacak < 0)
        return out;
    // An older server sends no due date: a row is then due on its own date.
    const int dueCol = rows.indexOf(QStringLiteral("VADETARIHI"));
    const int tarih = rows.indexOf(QStringLiteral("TARIH"));
    std::vector<OpenItem> debits;
    double credits = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A null amount counts as zero.
        const double b = rows.isNull(r, borc) ? 0 : rows.floatValue(r, borc);
        const double a = rows.isNull(r, alacak) ? 0 : rows.floatValue(r, alacak);
        if (!std::isfinite(b) || !std::isfinite(a))
            continue;
        int due = today;
        // VADETARIHI is tried first, then TARIH; a value counts only when it is non-null, finite
        // and under 1e7 in size, and is floored to a whole day; otherwise the row stays due
        // `today`.
        for (int c : {dueCol, tarih}) {
            if (c >= 0 && !rows.isNull(r, c) && std::isfinite(rows.floatValue(r, c))
                && std::abs(rows.floatValue(r, c)) < 1e7) {
                due = int(std::floor(rows.floatValue(r, c)));
                break;
            }
        }
        // A negative amount belongs on the other side.
        const double debit = std::max(b, 0.0) + std::max(-a, 0.0);
        credits += std::max(a, 0.0) + std::max(-b, 0.0);
        if (debit > 0)
            debits.push_back({due, debit});
    }
    // stable_sort keeps debits of one due date in the rows' order.
    std::stable_sort(debits.begin(), debits.end(), [](const OpenItem &x, const OpenItem &y) { return x.due < y.due; });
    for (OpenItem &d : debits) {
        // Example: credits 150 against debits of 100 (day 10) and 80 (day 20): the first is
        // settled and the pool drops to 50; 30 of the second stays open.
        const double settled = std::min(credits, d.amount);
        credits -= settled;
        d.amount = kurus(d.amount - settled);
        // A fully settled debit goes into neither a bucket nor `open`.
        if (d.amount <= 0)
            continue;
        bucket(out.summary, today - d.due) += d.amount;
        out.open.push_back(d);
    }
    AgingSummary &s = out.summary;
    for (double *v : {&s.notDue, &s.days1to30, &s.days31to60, &s.days61to90, &s.over90})
        *v = kurus(*v);
    // Only credit left after every debit has been settled remains here.
    s.credit = kurus(credits);
    return out;
}
