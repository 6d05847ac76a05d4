/*
 * Stores requests and mail received from the program in the istek table and reads the latest ones
 * back. ReceivedRequest::fieldNames is the single ordered list of the free-form columns.
 * storeRequest builds its INSERT from it, binds ReceivedRequest::fields by the same positions, and
 * recentRequests reads those columns back in that order into fields. A password hash is stored but
 * only comes back as a yes/no flag.
 */
#include "requeststore.h"

#include "database.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {

// SQLite binds a null QString as NULL: the columns want text.
QString text(const QString &s)
{
    // Returns a non-null empty string for a null one, so NOT NULL text columns get '' rather than
    // NULL.
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

// The position of a name here is its index in ReceivedRequest::fields and its column order in both
// queries. Reordering it changes which value lands in which column.
const QStringList &ReceivedRequest::fieldNames()
{
    static const QStringList names{"baslik", "firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax",
                                   "vd", "vn", "yetkili", "kullaniciadi", "mail", "kargoambar", "konu"};
    return names;
}

QString ReceivedRequest::field(const char *name) const
{
    // An unknown name gives index -1, and a short fields list gives an out-of-range index. Both
    // return an empty QString from value().
    return fields.value(fieldNames().indexOf(QLatin1String(name)));
}

int storeRequest(QSqlDatabase &d, const ReceivedRequest &r)
{
    QSqlQuery q(d);
    const QStringList &names = ReceivedRequest::fieldNames();
    const QString columns = names.join(QStringLiteral(", "));
    // Six fixed columns plus one placeholder per field name. With the 15 names, ", ?" is repeated
    // 15 times, so the bind order below must match exactly.
    q.prepare(QStringLiteral("INSERT INTO istek (tur, zaman, bilgisayarid, kullanici, carino, sifreozeti, %1)"
                             " VALUES (?, ?, ?, ?, ?, ?%2)")
                  .arg(columns, QStringLiteral(", ?").repeated(names.size())));
    q.addBindValue(text(r.tur));
    // A request without a time is stamped with the current local time in ISO format.
    q.addBindValue(r.zaman.isEmpty() ? QDateTime::currentDateTime().toString(Qt::ISODate) : r.zaman);
    q.addBindValue(text(r.bilgisayarid));
    q.addBindValue(r.kullanici);
    q.addBindValue(r.carino);
    q.addBindValue(text(r.sifreOzeti));
    // Missing entries in fields are bound as '' through text(), so a short list still fills every
    // column.
    for (int i = 0; i < names.size(); ++i)
        q.addBindValue(text(r.fields.value(i)));
    if (!q.exec())
        throw CallError(QStringLiteral("Veritabanı hatası: istek kaydedilemedi"));
    // Runs in the caller's transaction: no commit here. A failed insert throws CallError.
    return q.lastInsertId().toInt();
}

QList<ReceivedRequest> recentRequests(QSqlDatabase &d, int limit)
{
    // Column 6 is the comparison sifreozeti <> '', so only whether a hash exists comes back. The
    // field columns start at index 7.
    QSqlQuery q = db::run(d, QStringLiteral("SELECT sirano, tur, zaman, bilgisayarid, kullanici, carino, sifreozeti <> '', %1"
                                            " FROM istek ORDER BY sirano DESC LIMIT ?")
                                 .arg(ReceivedRequest::fieldNames().join(QStringLiteral(", "))),
                          {limit});
    QList<ReceivedRequest> out;
    while (q.next()) {
        ReceivedRequest r;
        r.sirano = q.value(0).toInt();
        r.tur = q.value(1).toString();
        r.zaman = q.value(2).toString();
        r.bilgisayarid = q.value(3).toString();
        r.kullanici = q.value(4).toInt();
        r.carino = q.value(5).toInt();
        // Reports whether a password hash was stored; the hash itself is not read back.
        r.sifreVar = q.value(6).toBool();
        // Columns 7 onward map onto fields by their position in fieldNames().
        for (int i = 0; i < ReceivedRequest::fieldNames().size(); ++i)
            r.fields << q.value(7 + i).toString();
        out << r;
    }
    return out;
}
