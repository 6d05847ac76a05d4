#include "ekstrehesap.h"

#include "tabledata.h"

void CariBakiyeHesapla(TableData &rows)
{
    const int borc = rows.indexOf(QStringLiteral("BORC"));
    const int alacak = rows.indexOf(QStringLiteral("ALACAK"));
    const int bakiye = rows.indexOf(QStringLiteral("BAKIYE"));
    const int d = rows.indexOf(QStringLiteral("D"));
    if (borc < 0 || alacak < 0 || bakiye < 0 || d < 0)
        return;
    static const QString kDebit = QStringLiteral("B"), kCredit = QStringLiteral("A"), kEven = QStringLiteral(" ");
    double balance = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        balance += rows.floatValue(r, borc) - rows.floatValue(r, alacak);
        rows.setFloat(r, bakiye, balance);
        rows.setString(r, d, balance > 0 ? kDebit : balance < 0 ? kCredit : kEven);
    }
}

DocumentKind documentKind(const QString &turadi)
{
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
