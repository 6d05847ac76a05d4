#pragma once
// The account statement's own arithmetic: the running balance the client
// writes over the server's, which document a row opens, the receipt's file.

#include <QString>
#include <vector>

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

// The open balance by how long it is past due. Credits (ALACAK) settle the
// oldest debits (BORC) first, oldest by due date (VADETARIHI, else TARIH),
// rows of one due date in their order. What stays open of each debit is aged
// by the days from its due date to `today`: up to 0 not yet due, then 1–30,
// 31–60, 61–90 and over 90. Credit left over once every debit is settled is
// `credit`, never a bucket. Amounts are rounded to kuruş.
struct AgingSummary {
    double notDue = 0;
    double days1to30 = 0;
    double days31to60 = 0;
    double days61to90 = 0;
    double over90 = 0;
    double credit = 0;
    double open() const { return notDue + days1to30 + days31to60 + days61to90 + over90; }
};

// An amount still open and the day it falls due (a day number, as TARIH).
struct OpenItem {
    int due;
    double amount;
};

struct StatementAging {
    AgingSummary summary;
    std::vector<OpenItem> open; // by due date
};

// Rows without BORC or ALACAK age to nothing; a row whose amounts are not
// finite is left out; a row without a date falls due `today`.
StatementAging ageStatement(const TableData &rows, int today);
