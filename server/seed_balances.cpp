// Demo order history with open balances: a year of orders per customer,
// the older ones delivered, the recent ones partly or not yet, so every
// customer has back-order lines to look at and edit.
#include "seed_balances.h"

#include "database.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <wire.h>

namespace {

bool hasColumn(QSqlDatabase &d, const QString &table, const QString &column)
{
    return d.record(table).indexOf(column) >= 0;
}

struct Customer {
    int carino;
    int user;   // who orders for it: its own account, or its representative
    double ind1, ind2;
    int orders; // in the last year
};

} // namespace

void ensureBalanceColumns(QSqlDatabase &d)
{
    // kapanan: quantity of a line closed without delivery (balance deleted
    // or lowered); ilkfiyat: the unit price before a representative changed it.
    if (!hasColumn(d, QStringLiteral("siparissatir"), QStringLiteral("kapanan")))
        db::run(d, QStringLiteral("ALTER TABLE siparissatir ADD COLUMN kapanan REAL NOT NULL DEFAULT 0"));
    if (!hasColumn(d, QStringLiteral("siparissatir"), QStringLiteral("ilkfiyat")))
        db::run(d, QStringLiteral("ALTER TABLE siparissatir ADD COLUMN ilkfiyat REAL"));
    db::run(d, QStringLiteral("CREATE INDEX IF NOT EXISTS siparis_tarih ON siparis(tarih)"));
}

void seedBalances(QSqlDatabase &d, int items)
{
    if (items < 1 || db::scalar(d, QStringLiteral("SELECT COUNT(*) FROM siparis")).toInt() > 0)
        return;
    QRandomGenerator rng(20260101);
    const double today = std::floor(wire::toDayNumber(QDateTime::currentDateTime()));
    const Customer customers[] = {
        {1001, 1, 10, 5, 36}, {1002, 2, 12.5, 0, 24}, {1003, 3, 8, 3, 18}, {1004, 6, 10, 0, 8}, {1005, 5, 15, 5, 20},
    };
    const char *const notes[] = {"", "Acele gönderilsin.", "Faturayı siparişle birlikte gönderin.",
                                 "Eksik kalan parçalar sonraki sevkiyata eklensin.", "Öğleden önce teslim lütfen."};
    QSqlQuery head(d), line(d);
    head.prepare(QStringLiteral(
        "INSERT INTO siparis (carino, tarih, teslim, kargoturu, kargofirma, aciklama, veren, durum, satirsayisi)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    line.prepare(QStringLiteral(
        "INSERT INTO siparissatir (siparis, stokno, barkod, stokadi, miktar, birimfiyat, kdv, ind1, ind2, ind3, ind4,"
        " k, veren, sepettarihi, teslimmiktar)"
        " SELECT ?, stokno, barkod, adi, ?, listefiyat, kdv, ?, ?, 0, 0, 0, ?, ?, ? FROM stok WHERE stokno = ?"));
    for (const Customer &c : customers) {
        for (int o = 0; o < c.orders; ++o) {
            // Spread over the year, newest last; the last few are days old.
            const int age = c.orders - o <= 4 ? (c.orders - o) * 3 : 20 + int(rng.bounded(340));
            const double when = today - age + (9 + rng.bounded(9)) / 24.0;
            const int lines = 1 + int(rng.bounded(6));
            const int kargo = 1 + int(rng.bounded(3));
            const int firma = kargo == 1 ? 1 + int(rng.bounded(3)) : (kargo == 2 ? 4 + int(rng.bounded(2)) : 6 + int(rng.bounded(2)));
            // Delivered when old; recent orders are partly delivered or waiting.
            const int state = age > 45 ? 3 : (age > 6 ? 2 : int(rng.bounded(2)));
            for (const QVariant &v : {QVariant(c.carino), QVariant(when), QVariant(1 + int(rng.bounded(3))), QVariant(kargo),
                                      QVariant(firma), QVariant(QString::fromUtf8(notes[rng.bounded(5)])), QVariant(c.user),
                                      QVariant(state), QVariant(lines)})
                head.addBindValue(v);
            if (!head.exec())
                throw CallError(QStringLiteral("Sipariş eklenemedi"));
            const qint64 idno = head.lastInsertId().toLongLong();
            for (int l = 0; l < lines; ++l) {
                const int stokno = 1 + int(rng.bounded(quint32(items)));
                const double qty = 1 + rng.bounded(12);
                double delivered = qty;
                if (state == 2)
                    delivered = std::floor(qty * rng.bounded(3) / 3.0);
                else if (state < 2)
                    delivered = 0;
                for (const QVariant &v : {QVariant(idno), QVariant(qty), QVariant(c.ind1), QVariant(c.ind2), QVariant(c.user),
                                          QVariant(when), QVariant(delivered), QVariant(stokno)})
                    line.addBindValue(v);
                if (!line.exec())
                    throw CallError(QStringLiteral("Sipariş satırı eklenemedi"));
            }
            // An item number the catalogue does not have adds no line.
            db::run(d, QStringLiteral("UPDATE siparis SET satirsayisi = (SELECT COUNT(*) FROM siparissatir WHERE siparis = ?)"
                                      " WHERE idno = ?"), {idno, idno});
        }
    }
}
