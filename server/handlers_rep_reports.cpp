// The representative's PDF reports: report 6 is a customer's summary, or
// with customer 0 the receivables of his customers by due date; report 7 is
// the orders of a customer (0: of all his customers) by representative.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"
#include "pdfdoc.h"
#include "pricing.h"

#include <QDateTime>
#include <QMap>
#include <algorithm>
#include <climits>
#include <cmath>
#include <wire.h>

namespace handlers {

namespace {

// This is the size of the per-state arrays below, covering state numbers 0 to SevkEdildi.
constexpr int kStates = SevkEdildi + 1;

// Prepares the SQL, binds the values in order and executes it; a failure at either step raises the
// same error.
QSqlQuery query(QSqlDatabase &d, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw CallError(QStringLiteral("Rapor okunamadı"));
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw CallError(QStringLiteral("Rapor okunamadı"));
    return q;
}

// The customers a report covers, as a condition on cari `c`: one customer
// (already checked by the guard), or every customer of the session, narrowed
// to one representative unless the name is "." (or empty). The name may be
// the representative's own or his account's user name.
struct Scope {
    // A condition on the alias c, with one "?" for each entry of binds, in the same order.
    QString where;
    QVariantList binds;
};

Scope reportScope(CallContext &ctx, int carino, const QString &saticiadi)
{
    // For one customer the representative's name is ignored.
    if (carino != 0)
        return {QStringLiteral("c.carino = ?"), {carino}};
    const Access::CustomerScope s = ctx.access.customerScope(QStringLiteral("c"));
    Scope out{s.where, {s.value}};
    const QString name = saticiadi.trimmed();
    // The name filter adds two placeholders, both bound to the same name. It matches a
    // representative with that name, or the representative of a user account with that name.
    if (!name.isEmpty() && name != QStringLiteral(".")) {
        out.where += QStringLiteral(" AND (c.saticino IN (SELECT saticino FROM satici WHERE adi = ?)"
                                    " OR c.saticino IN (SELECT saticino FROM kullanici WHERE adi = ?))");
        out.binds << name << name;
    }
    return out;
}

// The representative a report is narrowed to, by his own name.
QString representativeTitle(CallContext &ctx, const QString &saticiadi)
{
    const QString name = saticiadi.trimmed();
    if (name.isEmpty() || name == QStringLiteral("."))
        return QStringLiteral("Tüm satıcılar");
    // If no representative is found, the trimmed name is shown as it was typed.
    const QString own = db::scalar(ctx.db, QStringLiteral(
        "SELECT adi FROM satici WHERE adi = ? OR saticino IN (SELECT saticino FROM kullanici WHERE adi = ?)"), {name, name}).toString();
    return own.isEmpty() ? name : own;
}

// One order with its figures, VAT included.
struct Order {
    qint64 idno = 0;
    QString carikod, cariadi;
    double tarih = 0;
    int durum = 0;
    QString state;  // the state's name
    QString satici; // who placed it: a representative's name, empty for the dealer itself
    int lines = 0;
    // The totals of the order's lines at the ordered and the delivered quantities, VAT included
    // and rounded to two decimals.
    double ordered = 0, delivered = 0;
};

// Orders of the scope's customers placed before `until` (a day number,
// exclusive) and not before `from`, oldest first.
QList<Order> orders(CallContext &ctx, const Scope &scope, double from, double until)
{
    // The scope's values come first, then from and until, in the order of the placeholders.
    QVariantList binds = scope.binds;
    binds << from << until;
    // There is one row per order line. The CASE gives a representative's name only when the
    // placing user's musteritipi is 1 or 2, and the state name falls back to the state number.
    QSqlQuery q = query(ctx.db, QStringLiteral(
        "SELECT o.idno, c.carikod, c.cariadi, o.tarih, o.durum, CASE WHEN k.musteritipi IN (1, 2) THEN s.adi END,"
        " l.miktar, l.teslimmiktar, l.birimfiyat, l.kdv, l.ind1, l.ind2, l.ind3, l.ind4, COALESCE(d.adi, o.durum)"
        " FROM siparis o JOIN cari c ON c.carino = o.carino JOIN siparissatir l ON l.siparis = o.idno"
        " LEFT JOIN siparisdurum d ON d.sirano = o.durum"
        " LEFT JOIN kullanici k ON k.sirano = o.veren LEFT JOIN satici s ON s.saticino = k.saticino"
        " WHERE %1 AND o.tarih >= ? AND o.tarih < ? ORDER BY o.tarih, o.idno").arg(scope.where), binds);
    QList<Order> out;
    while (q.next()) {
        const qint64 idno = q.value(0).toLongLong();
        // The rows are ordered by tarih and then idno, so the lines of one order are adjacent; a
        // new Order starts whenever idno changes.
        if (out.isEmpty() || out.last().idno != idno)
            out.append({idno, q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(), q.value(4).toInt(),
                        q.value(14).toString(), q.value(5).toString(), 0, 0, 0});
        Order &o = out.last();
        const Rates rates{q.value(10).toDouble(), q.value(11).toDouble(), q.value(12).toDouble(), q.value(13).toDouble()};
        const double price = q.value(8).toDouble(), vat = q.value(9).toDouble();
        const LineAmounts ordered = lineAmounts(q.value(6).toDouble(), price, rates, vat);
        const LineAmounts delivered = lineAmounts(q.value(7).toDouble(), price, rates, vat);
        ++o.lines;
        // The running total is rounded to two decimals after every line.
        o.ordered = round2(o.ordered + ordered.netTutar + ordered.vergiTutari);
        o.delivered = round2(o.delivered + delivered.netTutar + delivered.vergiTutari);
    }
    return out;
}

const QList<PdfDoc::Column> kOrderColumns = {
    {QStringLiteral("Tarih"), PdfDoc::Text, 7},    {QStringLiteral("No"), PdfDoc::Number, 3},
    {QStringLiteral("Durum"), PdfDoc::Text, 9},    {QStringLiteral("Kalem"), PdfDoc::Number, 4},
    {QStringLiteral("Sipariş"), PdfDoc::Number, 6}, {QStringLiteral("Sevk"), PdfDoc::Number, 6},
    {QStringLiteral("Bekleyen"), PdfDoc::Number, 6},
};

QStringList orderRow(const Order &o)
{
    // Bekleyen is what was ordered but not yet delivered.
    return {documentDate(o.tarih), QString::number(o.idno), o.state, QString::number(o.lines),
            moneyText(o.ordered), moneyText(o.delivered), moneyText(round2(o.ordered - o.delivered))};
}

// Days past the due date on `day`, from today's figure (0: not yet due).
int overdueOn(int overdueToday, double day, double today)
{
    // Today's overdue days are moved by the gap between `day` and today. With 10 days today, a day
    // 3 ahead gives 13 and a day 15 back gives max(0, -5) = 0; a customer not overdue today stays
    // 0 for any day.
    return overdueToday > 0 ? std::max(0, overdueToday + int(std::floor(day) - today)) : 0;
}

QByteArray customerSummary(CallContext &ctx, int carino, const QString &saticiadi, double day)
{
    QSqlQuery c = query(ctx.db, QStringLiteral(
        "SELECT c.carikod, c.cariadi, COALESCE(s.adi, ''), c.yetkili, c.adres1, c.adres2, c.ilce, c.sehir,"
        " c.vergidairesi, c.vergino, c.tel1, c.gsm, c.email, c.ind1, c.ind2, c.ind3, c.ind4, c.vadegun,"
        " c.tlborc, c.tlalacak, c.vadegecen, c.vadetutar"
        " FROM cari c LEFT JOIN satici s ON s.saticino = c.saticino WHERE c.carino = ?"), {carino});
    if (!c.next())
        throw CallError(QStringLiteral("Cari bulunamadı"));
    const auto text = [&c](int i) { return c.value(i).toString(); };
    // Today as a whole day number, compared with the floored report day.
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    const double balance = round2(c.value(18).toDouble() - c.value(19).toDouble());
    const Rates rates{c.value(13).toDouble(), c.value(14).toDouble(), c.value(15).toDouble(), c.value(16).toDouble()};

    PdfDoc doc(QStringLiteral("Cari Özeti"));
    doc.addField(QStringLiteral("Tarih"), documentDate(day));
    doc.addField(QStringLiteral("Cari Kod"), text(0));
    doc.addField(QStringLiteral("Cari Adı"), text(1));
    // When the customer has no representative name, the name that was passed in is shown.
    doc.addField(QStringLiteral("Satıcı"), text(2).isEmpty() ? saticiadi : text(2));
    doc.addField(QStringLiteral("Yetkili"), text(3));
    doc.addField(QStringLiteral("Adres"), QStringLiteral("%1, %2, %3/%4").arg(text(4), text(5), text(6), text(7)));
    doc.addField(QStringLiteral("Vergi D./No"), text(8) + u'/' + text(9));
    doc.addField(QStringLiteral("Telefon / Gsm"), text(10) + QStringLiteral(" / ") + text(11));
    doc.addField(QStringLiteral("E-mail"), text(12));
    doc.addField(QStringLiteral("İndirim"), discountText(rates));
    doc.addField(QStringLiteral("Vade (Gün)"), text(17));

    doc.addHeading(QStringLiteral("Hesap"));
    doc.addField(QStringLiteral("Borç"), moneyTextTL(c.value(18).toDouble()));
    doc.addField(QStringLiteral("Alacak"), moneyTextTL(c.value(19).toDouble()));
    // The amount is shown unsigned, followed by the side: B for debit, A for credit, nothing for
    // zero.
    doc.addField(QStringLiteral("Bakiye"), moneyTextTL(std::abs(balance)) + (balance > 0 ? QStringLiteral(" (B)") : balance < 0 ? QStringLiteral(" (A)") : QString()));
    const int overdue = overdueOn(c.value(20).toInt(), day, today);
    doc.addField(QStringLiteral("Vadesi Geçen"), overdue > 0 ? QStringLiteral("%1 (%2 gün)").arg(moneyTextTL(c.value(21).toDouble())).arg(overdue)
                                                              : QStringLiteral("Yok"));

    // Orders up to the day, by state, and the latest ones.
    const QList<Order> all = orders(ctx, {QStringLiteral("c.carino = ?"), {carino}}, 0, std::floor(day) + 1);
    int count[kStates] = {};
    double sum[kStates] = {};
    for (const Order &o : all)
        if (o.durum >= 0 && o.durum < kStates) {
            ++count[o.durum];
            sum[o.durum] = round2(sum[o.durum] + o.ordered);
        }
    QList<QStringList> states;
    // States are listed in siparisdurum order, and every state within range gets a row, even with
    // no orders.
    QSqlQuery names = query(ctx.db, QStringLiteral("SELECT sirano, adi FROM siparisdurum ORDER BY sirano"), {});
    while (names.next())
        if (const int s = names.value(0).toInt(); s >= 0 && s < kStates)
            states.append({names.value(1).toString(), QString::number(count[s]), moneyText(sum[s])});
    doc.addHeading(QStringLiteral("Siparişler"));
    doc.addTable({{QStringLiteral("Durum"), PdfDoc::Text, 3}, {QStringLiteral("Adet"), PdfDoc::Number, 1},
                  {QStringLiteral("Tutar (TL, KDV dahil)"), PdfDoc::Number, 2}},
                 states);
    QList<QStringList> latest;
    // `all` is oldest first, so this walks back from the end and takes at most the 10 newest
    // orders.
    for (qsizetype i = all.size() - 1; i >= 0 && latest.size() < 10; --i)
        latest.append(orderRow(all[i]));
    if (!latest.isEmpty()) {
        doc.addHeading(QStringLiteral("Son Siparişler"));
        doc.addTable(kOrderColumns, latest);
    }

    // The basket is read as it is now, whatever the report day.
    QSqlQuery b = query(ctx.db, QStringLiteral(
        "SELECT miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4 FROM sepet WHERE carino = ?"), {carino});
    int basketLines = 0;
    double basketTotal = 0;
    while (b.next()) {
        const LineAmounts a = lineAmounts(b.value(0).toDouble(), b.value(1).toDouble(),
                                          Rates{b.value(3).toDouble(), b.value(4).toDouble(), b.value(5).toDouble(), b.value(6).toDouble()},
                                          b.value(2).toDouble());
        ++basketLines;
        basketTotal = round2(basketTotal + a.netTutar + a.vergiTutari);
    }
    doc.addHeading(QStringLiteral("Sepet"));
    doc.addField(QStringLiteral("Kalem"), QString::number(basketLines));
    doc.addField(QStringLiteral("Tutar (KDV dahil)"), moneyTextTL(basketTotal));
    return doc.render();
}

QByteArray receivables(CallContext &ctx, const QString &saticiadi, double day)
{
    const Scope scope = reportScope(ctx, 0, saticiadi);
    // Only customers owing more than 0.005 are read, so balances that round to 0.00 are left out.
    QSqlQuery q = query(ctx.db, QStringLiteral(
        "SELECT c.carikod, c.cariadi, COALESCE(s.adi, ''), c.vadegun, c.tlborc - c.tlalacak, c.vadegecen, c.vadetutar"
        " FROM cari c LEFT JOIN satici s ON s.saticino = c.saticino"
        " WHERE %1 AND c.tlborc - c.tlalacak > 0.005").arg(scope.where), scope.binds);
    struct Row {
        QStringList cells;
        int overdue;
        double balance, due;
    };
    QList<Row> rows;
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    while (q.next()) {
        const int overdue = overdueOn(q.value(5).toInt(), day, today);
        const double balance = round2(q.value(4).toDouble());
        // The overdue amount is shown only when the customer is overdue on the report day.
        const double due = overdue > 0 ? round2(q.value(6).toDouble()) : 0;
        rows.append({{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                      QString::number(overdue), moneyText(due), moneyText(balance)},
                     overdue, balance, due});
    }
    // The longest overdue first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // The longest overdue comes first, and ties are ordered by customer name. stable_sort
        // keeps the query order for equal names.
        return a.overdue != b.overdue ? a.overdue > b.overdue : a.cells[1] < b.cells[1];
    });

    PdfDoc doc(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    doc.addField(QStringLiteral("Tarih"), documentDate(day));
    doc.addField(QStringLiteral("Satıcı"), representativeTitle(ctx, saticiadi));
    doc.addField(QStringLiteral("Borçlu Cari"), QString::number(rows.size()));
    // overdueOn never returns a negative number, so each row falls into exactly one bucket; 45
    // days lands in 31 to 60.
    const struct {
        const char *title;
        int from, to; // days past due, inclusive
    } buckets[] = {
        {"61 gün ve üzeri gecikmiş", 61, INT_MAX},
        {"31-60 gün gecikmiş", 31, 60},
        {"1-30 gün gecikmiş", 1, 30},
        {"Vadesi gelmemiş", 0, 0},
    };
    const QList<PdfDoc::Column> columns = {
        {QStringLiteral("Cari Kod"), PdfDoc::Text, 6},  {QStringLiteral("Cari Adı"), PdfDoc::Text, 12},
        {QStringLiteral("Satıcı"), PdfDoc::Text, 6},    {QStringLiteral("Vade"), PdfDoc::Number, 3},
        {QStringLiteral("Gün"), PdfDoc::Number, 3},     {QStringLiteral("Geçen (TL)"), PdfDoc::Number, 6},
        {QStringLiteral("Bakiye (TL)"), PdfDoc::Number, 6},
    };
    double totalBalance = 0, totalDue = 0;
    for (const auto &bucket : buckets) {
        QList<QStringList> cells;
        double balance = 0, due = 0;
        for (const Row &r : rows)
            if (r.overdue >= bucket.from && r.overdue <= bucket.to) {
                cells.append(r.cells);
                balance = round2(balance + r.balance);
                due = round2(due + r.due);
            }
        // Empty buckets get no heading and no table.
        if (cells.isEmpty())
            continue;
        // The total row fills only the last two columns, which hold the overdue amount and the
        // balance.
        cells.append({QStringLiteral("Toplam"), QString(), QString(), QString(), QString(), moneyText(due), moneyText(balance)});
        doc.addHeading(QString::fromUtf8(bucket.title));
        doc.addTable(columns, cells);
        totalBalance = round2(totalBalance + balance);
        totalDue = round2(totalDue + due);
    }
    if (rows.isEmpty())
        doc.addParagraph(QStringLiteral("Borç bakiyesi olan cari yok."));
    doc.addHeading(QStringLiteral("Genel Toplam"));
    doc.addField(QStringLiteral("Vadesi Geçen"), moneyTextTL(totalDue));
    doc.addField(QStringLiteral("Bakiye"), moneyTextTL(totalBalance));
    return doc.render();
}

QByteArray ordersByRepresentative(CallContext &ctx, int carino, const QString &saticiadi, double tarih1, double tarih2)
{
    // The two dates may come in either order. 45000.7 and 44990.2 give from 44990 and until 45001,
    // which takes in the whole last day.
    const double from = std::floor(std::min(tarih1, tarih2)), until = std::floor(std::max(tarih1, tarih2)) + 1;
    const QList<Order> all = orders(ctx, reportScope(ctx, carino, saticiadi), from, until);

    PdfDoc doc(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    if (carino != 0) {
        QSqlQuery c = query(ctx.db, QStringLiteral("SELECT carikod, cariadi FROM cari WHERE carino = ?"), {carino});
        doc.addField(QStringLiteral("Cari"), c.next() ? c.value(0).toString() + QStringLiteral(" - ") + c.value(1).toString() : QString());
        doc.addField(QStringLiteral("Satıcı"), saticiadi);
    } else {
        doc.addField(QStringLiteral("Cari"), QStringLiteral("Tüm cariler"));
        doc.addField(QStringLiteral("Satıcı"), representativeTitle(ctx, saticiadi));
    }
    // until - 1 is shown because it is the last day included.
    doc.addField(QStringLiteral("Tarihler"), documentDate(from) + QStringLiteral(" - ") + documentDate(until - 1));
    doc.addField(QStringLiteral("Tutarlar"), QStringLiteral("TL, KDV dahil"));

    // By whoever placed the order; a dealer's own orders under their own heading.
    QMap<QString, QList<const Order *>> byRepresentative;
    for (const Order &o : all)
        byRepresentative[o.satici].append(&o);
    QList<PdfDoc::Column> columns = kOrderColumns;
    // The customer column goes in at index 2, the same index as the cell inserted into each row
    // below.
    if (carino == 0)
        columns.insert(2, {QStringLiteral("Cari"), PdfDoc::Text, 9});
    double ordered = 0, delivered = 0;
    for (auto it = byRepresentative.cbegin(); it != byRepresentative.cend(); ++it) {
        QList<QStringList> rows;
        double o1 = 0, d1 = 0;
        for (const Order *o : it.value()) {
            QStringList row = orderRow(*o);
            if (carino == 0)
                row.insert(2, o->carikod + u' ' + o->cariadi);
            rows.append(row);
            o1 = round2(o1 + o->ordered);
            d1 = round2(d1 + o->delivered);
        }
        // The total row is sized to the columns, and the last three cells are ordered, delivered
        // and waiting, so it fits with or without the customer column.
        QStringList total(columns.size());
        total[0] = QStringLiteral("Toplam");
        total[columns.size() - 3] = moneyText(o1);
        total[columns.size() - 2] = moneyText(d1);
        total[columns.size() - 1] = moneyText(round2(o1 - d1));
        rows.append(total);
        doc.addHeading(it.key().isEmpty() ? QStringLiteral("Bayinin kendi siparişleri") : QStringLiteral("Satıcı: ") + it.key());
        doc.addTable(columns, rows);
        ordered = round2(ordered + o1);
        delivered = round2(delivered + d1);
    }
    if (all.isEmpty())
        doc.addParagraph(QStringLiteral("Bu tarihler arasında sipariş yok."));
    doc.addHeading(QStringLiteral("Genel Toplam"));
    doc.addField(QStringLiteral("Sipariş Tutarı"), moneyTextTL(ordered));
    doc.addField(QStringLiteral("Sevk Edilen"), moneyTextTL(delivered));
    doc.addField(QStringLiteral("Bekleyen"), moneyTextTL(round2(ordered - delivered)));
    return doc.render();
}

} // namespace

// raporno, bolum, idno, carino, saticiadi, tarih1, tarih2 -> size, PDF. The
// account is the connection's session, so `idno` (the client's user number)
// is not needed; `bolum` repeats the report number.
QJsonArray RaporGetir(CallContext &ctx, const CallArgs &a)
{
    const int raporno = a.integer(0);
    const int carino = a.integer(3);
    const QString saticiadi = a.text(4);
    const double tarih1 = a.number(5), tarih2 = a.number(6);
    // Dates from 01.01.0001 to 31.12.9999 only: others have no calendar day.
    for (double d : {tarih1, tarih2})
        if (!std::isfinite(d) || d < -693593 || d > 2958466)
            throw CallError(QStringLiteral("Geçersiz tarih"));
    QByteArray pdf;
    // Report 6 uses only tarih1: with a customer it gives that customer's summary, and without one
    // the receivables.
    if (raporno == 6)
        pdf = carino != 0 ? customerSummary(ctx, carino, saticiadi, tarih1) : receivables(ctx, saticiadi, tarih1);
    else if (raporno == 7)
        pdf = ordersByRepresentative(ctx, carino, saticiadi, tarih1, tarih2);
    else
        throw CallError(QStringLiteral("Bilinmeyen rapor: %1").arg(raporno));
    // The byte length is sent first, followed by the encoded PDF, in the same form as the banner
    // pictures.
    return QJsonArray{double(pdf.size()), wire::encodeStream(pdf)};
}

} // namespace handlers
