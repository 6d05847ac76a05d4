#pragma once
// The account statement's own arithmetic: the running balance the client
// writes over the server's, which document a row opens, the receipt's file.

#include <QString>

class TClientDataSet;
class TableData;

// BAKIYE = the sum of BORC − ALACAK up to the row, in the rows' order, not
// rounded; D = "B" above zero, "A" below, " " at zero. Rows without these
// columns (a statement never loaded) are left as they are.
void CariBakiyeHesapla(TableData &rows);

enum class DocumentKind {
    None = 0,       // nothing opens
    Collection = 1, // exactly "Tediye" or "Tahsilat"
    Invoice = 2,    // any other text holding "Fatura"
};
DocumentKind documentKind(const QString &turadi);

// "sanalposodeme" + the payment number + ".pdf".
QString receiptFileName(int sirano);
