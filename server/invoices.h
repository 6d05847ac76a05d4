#pragma once
// Invoice amounts, computed from the invoice lines in one place so that the
// lines, the totals and the statement's debit always agree.

#include <QSqlDatabase>

struct InvoiceTotals {
    double toplam = 0;        // gross
    double toplamIndirim = 0; // discounts
    double matrah = 0;        // net, the VAT base
    double kdvTutar = 0;      // VAT
    double kdvDahil = 0;      // net plus VAT
};

InvoiceTotals invoiceTotals(QSqlDatabase &d, qint64 idno);
