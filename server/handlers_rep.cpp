// The representative's customer choice: customer search, customers by order
// state, the board's counters and the basket figure.
#include "database.h"
#include "handlers.h"
#include "orderlines.h"
#include "pricing.h"
#include "textfold.h"

#include <algorithm>

#include <baglantiu.h>
#include <tabledata.h>

namespace handlers {

namespace {

// The board's status numbers 2 to 7 and the order states they list (1 is the basket).
constexpr int kStateOfStatus[] = {-1, -1, Alindi, Onaylandi, Goruldu, ParcaliHazirlandi, Hazirlandi, SevkEdildi};

// These are the column indices of customerTable, in the same order as its field list.
enum Col {
    CARINO, CARIKOD, CARIADI, SATICISI, TLBAKIYE, DURUM, OZELKOD, KOD1, KOD2, KOD3, KOD4, KOD5, TEL1, TEL2, ILCE, IL,
    GSM, SEPET, YETKILI, INDIRIM, VADE, VADEKONTROLGUN, VADEKONTROLAY, VERGIDAIRESI, VERGINO, ADRES1, ADRES2,
    ANAGRUP, ALTGRUP, FAX1, FAX2, EMAIL, ALINDI, ONAYLANDI, GORULDU, HAZIRLANDI, PARCALIHAZIRLANDI,
};

TableData customerTable()
{
    using T = FieldType;
    return TableData({
        {"CARINO", T::Integer}, {"CARIKOD", T::String}, {"CARIADI", T::String}, {"SATICISI", T::String},
        {"TLBAKIYE", T::Float}, {"DURUM", T::String}, {"OZELKOD", T::String}, {"KOD1", T::String},
        {"KOD2", T::String}, {"KOD3", T::String}, {"KOD4", T::String}, {"KOD5", T::String}, {"TEL1", T::String},
        {"TEL2", T::String}, {"ILCE", T::String}, {"IL", T::String}, {"GSM", T::String}, {"SEPET", T::Integer},
        {"YETKILI", T::String}, {"INDIRIM", T::Float}, {"VADE", T::Integer}, {"VADEKONTROLGUN", T::Integer},
        {"VADEKONTROLAY", T::Integer}, {"VERGIDAIRESI", T::String}, {"VERGINO", T::String}, {"ADRES1", T::String},
        {"ADRES2", T::String}, {"ANAGRUP", T::String}, {"ALTGRUP", T::String}, {"FAX1", T::String},
        {"FAX2", T::String}, {"EMAIL", T::String}, {"ALINDI", T::Integer}, {"ONAYLANDI", T::Integer},
        {"GORULDU", T::Integer}, {"HAZIRLANDI", T::Integer}, {"PARCALIHAZIRLANDI", T::Integer},
    });
}

// The session's customers (a representative's assigned ones), narrowed by
// `where` (on cari `c`, one "?" at most for `value`), with their basket lines
// and orders by state.
TableData listCustomers(CallContext &ctx, const QString &where, const QVariant &value)
{
    // The scope is a condition on the alias c with one bound value, and it is used both in the
    // order counts and in the list.
    const Access::CustomerScope scope = ctx.access.customerScope(QStringLiteral("c"));
    QSqlQuery q(ctx.db);
    // The rows are read once, front to back.
    q.setForwardOnly(true);
    // Each of %6 and %7 appears twice, in the per-customer order-count subquery and in the outer
    // WHERE. That way the counts cover only the same customers as the list.
    const QString sql = QStringLiteral(
        "SELECT c.carino, c.carikod, c.cariadi, COALESCE(s.adi, ''), c.tlborc - c.tlalacak, c.ozelkod, c.tel1, c.tel2,"
        " c.ilce, c.sehir, c.gsm, c.yetkili, c.ind1, c.ind2, c.ind3, c.ind4, c.vadegun, c.vadegecen,"
        " c.vergidairesi, c.vergino, c.adres1, c.adres2, c.anagrup, c.altgrup, c.fax1, c.fax2, c.email,"
        " (SELECT COUNT(*) FROM sepet b WHERE b.carino = c.carino),"
        " COALESCE(o.alindi, 0), COALESCE(o.onaylandi, 0), COALESCE(o.goruldu, 0), COALESCE(o.hazirlandi, 0),"
        " COALESCE(o.parcali, 0)"
        " FROM cari c LEFT JOIN satici s ON s.saticino = c.saticino"
        " LEFT JOIN (SELECT o.carino, SUM(o.durum = %1) alindi, SUM(o.durum = %2) onaylandi, SUM(o.durum = %3) goruldu,"
        "   SUM(o.durum = %4) hazirlandi, SUM(o.durum = %5) parcali"
        "   FROM siparis o JOIN cari c ON c.carino = o.carino WHERE %6 %7 GROUP BY o.carino) o ON o.carino = c.carino"
        " WHERE %6 %7 ORDER BY c.cariadi, c.carino")
        .arg(Alindi).arg(Onaylandi).arg(Goruldu).arg(Hazirlandi).arg(ParcaliHazirlandi)
        .arg(scope.where, where);
    // A failed prepare and a failed exec both end the call with the same error.
    if (!q.prepare(sql))
        throw CallError(QStringLiteral("Cari listesi okunamadı"));
    for (int twice = 0; twice < 2; ++twice) { // the order counts and the list itself
        q.addBindValue(scope.value);
        // An invalid value means `where` has no placeholder, so nothing more is bound.
        if (value.isValid())
            q.addBindValue(value);
    }
    if (!q.exec())
        throw CallError(QStringLiteral("Cari listesi okunamadı"));

    TableData t = customerTable();
    const auto text = [&q](int i) { return q.value(i).toString(); };
    while (q.next()) {
        const int r = t.appendRow();
        // The balance is debit minus credit, rounded to two decimals; a positive value means the
        // customer owes.
        const double bakiye = round2(q.value(4).toDouble());
        const Rates rates{q.value(12).toDouble(), q.value(13).toDouble(), q.value(14).toDouble(), q.value(15).toDouble()};
        const int overdue = q.value(17).toInt();
        t.setInt(r, CARINO, q.value(0).toInt());
        t.setString(r, CARIKOD, text(1));
        t.setString(r, CARIADI, text(2));
        t.setString(r, SATICISI, text(3));
        t.setFloat(r, TLBAKIYE, bakiye);
        // The balance's side, as the statement shows it: debit B, credit A.
        t.setString(r, DURUM, bakiye > 0 ? QStringLiteral("B") : bakiye < 0 ? QStringLiteral("A") : QString());
        t.setString(r, OZELKOD, text(5));
        // KOD1 to KOD5 are always sent empty.
        for (int k = KOD1; k <= KOD5; ++k)
            t.setString(r, k, QString());
        t.setString(r, TEL1, text(6));
        t.setString(r, TEL2, text(7));
        t.setString(r, ILCE, text(8));
        t.setString(r, IL, text(9));
        t.setString(r, GSM, text(10));
        t.setInt(r, SEPET, q.value(27).toInt());
        t.setString(r, YETKILI, text(11));
        // The four rates are applied to 100 and the remainder is subtracted. If the rates leave
        // 85.5 of 100, INDIRIM is 14.5.
        t.setFloat(r, INDIRIM, round2(100.0 - IndirimUygula(100.0, rates)));
        t.setInt(r, VADE, q.value(16).toInt());
        t.setInt(r, VADEKONTROLGUN, overdue);     // days past the due date
        // This is integer division, so 45 days gives 1 month and 29 days gives 0.
        t.setInt(r, VADEKONTROLAY, overdue / 30); // the same in whole months
        t.setString(r, VERGIDAIRESI, text(18));
        t.setString(r, VERGINO, text(19));
        t.setString(r, ADRES1, text(20));
        t.setString(r, ADRES2, text(21));
        t.setString(r, ANAGRUP, text(22));
        t.setString(r, ALTGRUP, text(23));
        t.setString(r, FAX1, text(24));
        t.setString(r, FAX2, text(25));
        t.setString(r, EMAIL, text(26));
        t.setInt(r, ALINDI, q.value(28).toInt());
        t.setInt(r, ONAYLANDI, q.value(29).toInt());
        t.setInt(r, GORULDU, q.value(30).toInt());
        t.setInt(r, HAZIRLANDI, q.value(31).toInt());
        t.setInt(r, PARCALIHAZIRLANDI, q.value(32).toInt());
    }
    return t;
}

} // namespace

QJsonArray CariAra(CallContext &ctx, const CallArgs &a)
{
    // Folded, so "ışık", "işik", "IŞIK" and "ISIK" meet; an empty text lists all.
    const QStringList words = foldText(a.text(1)).split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QJsonArray{ctx.table(listCustomers(ctx, QString(), QVariant()), false)};
    // The words are matched on three columns first, so the full rows are read
    // only for the customers found.
    const Access::CustomerScope scope = ctx.access.customerScope(QStringLiteral("c"));
    // The customer code, name and city are joined with spaces; a missing city adds nothing.
    QSqlQuery q = db::run(ctx.db, QStringLiteral("SELECT c.carino, c.carikod || ' ' || c.cariadi || ' ' || COALESCE(c.sehir, '')"
                                                 " FROM cari c WHERE %1").arg(scope.where), {scope.value});
    QStringList found;
    while (q.next()) {
        const QString searched = foldText(q.value(1).toString());
        // Every word must occur somewhere in the joined text, in any order. "ank ltd" matches a
        // customer named "... LTD" in the city ANKARA.
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString &w) { return searched.contains(w); }))
            found << QString::number(q.value(0).toInt());
    }
    // With no match, "AND 0" makes the list empty. The numbers come from QString::number, so the
    // spliced list holds only digits and commas.
    const QString where = found.isEmpty() ? QStringLiteral("AND 0") : QStringLiteral("AND c.carino IN (%1)").arg(found.join(u','));
    return QJsonArray{ctx.table(listCustomers(ctx, where, QVariant()), false)};
}

QJsonArray CariSepetVer(CallContext &ctx, const CallArgs &a)
{
    // Status 1 lists customers with any basket line; 2 to 7 list customers with an order in the
    // state kStateOfStatus gives.
    const int n = a.integer(1);
    if (n == 1)
        return QJsonArray{ctx.table(
            listCustomers(ctx, QStringLiteral("AND EXISTS (SELECT 1 FROM sepet b WHERE b.carino = c.carino)"), QVariant()),
            false)};
    // Numbers outside 1 to 7 are rejected before they can index kStateOfStatus.
    if (n < 2 || n > 7)
        throw CallError(QStringLiteral("Geçersiz sipariş durumu: %1").arg(n));
    return QJsonArray{ctx.table(
        listCustomers(ctx, QStringLiteral("AND EXISTS (SELECT 1 FROM siparis o WHERE o.carino = c.carino AND o.durum = ?)"),
                      kStateOfStatus[n]),
        false)};
}

// Orders of the session's customers by state (the record's customer was checked by the guard).
QJsonArray TusSonuclariVer(CallContext &ctx, const CallArgs &)
{
    // The same scope as the customer lists, so the counts cover the same customers.
    const Access::CustomerScope scope = ctx.access.customerScope(QStringLiteral("c"));
    QSqlQuery q = db::run(ctx.db, QStringLiteral(
        "SELECT o.durum, COUNT(*) FROM siparis o JOIN cari c ON c.carino = o.carino WHERE %1 GROUP BY o.durum")
        .arg(scope.where), {scope.value});
    TTusSonuclari t;
    while (q.next()) {
        const int count = q.value(1).toInt();
        // States outside the switch are skipped, and a state with no orders is never set here.
        switch (q.value(0).toInt()) {
        case Alindi: t.setAlindi(count); break;
        case Onaylandi: t.setOnaylandi(count); break;
        case Goruldu: t.setGoruldu(count); break;
        case ParcaliHazirlandi: t.setParcaliHazirlandi(count); break;
        case Hazirlandi: t.setHazirlandi(count); break;
        case SevkEdildi: t.setSevkEdildi(count); break;
        }
    }
    ObjectWriter w;
    return QJsonArray{w.write(&t)};
}

// A representative's board shows how many of his customers have a started
// basket (what its button lists); a dealer gets its own basket's lines.
QJsonArray SepetSayisi(CallContext &ctx, const CallArgs &a)
{
    const Caller c = ctx.access.caller(a.session(0));
    // For a caller who is not a representative, the answer is the number of basket rows of their
    // own customer.
    if (!c.representative())
        return QJsonArray{db::scalar(ctx.db, QStringLiteral("SELECT COUNT(*) FROM sepet WHERE carino = ?"), {c.carino}).toInt()};
    const Access::CustomerScope scope = ctx.access.customerScope(QStringLiteral("c"));
    // DISTINCT counts customers, not lines, so two customers with 3 basket lines each give 2.
    return QJsonArray{db::scalar(ctx.db, QStringLiteral(
        "SELECT COUNT(DISTINCT b.carino) FROM sepet b JOIN cari c ON c.carino = b.carino WHERE %1").arg(scope.where),
        {scope.value}).toInt()};
}

} // namespace handlers
