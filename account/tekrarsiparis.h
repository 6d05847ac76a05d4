#pragma once
// "Tekrar Sipariş Ver": an earlier order's lines back into the basket at
// today's prices. The catalogue does the work; the program links it here.

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class TClientDataSet;

struct ReorderLine {
    int stokno = 0;        // STOK_STOKNO
    QString barkod;        // BARKOD
    QString stokadi;       // STOKADI
    double miktar = 0;     // MIKTAR
    double birimfiyat = 0; // BIRIMFIYAT: the order's unit price
};

struct ReorderPriceChange {
    ReorderLine line;
    double newPrice = 0;
};

struct ReorderResult {
    QList<ReorderLine> added;
    QList<ReorderLine> missing; // the item is no longer in the catalogue
    QList<ReorderLine> failed;  // not added: the search or the basket refused or could not be reached
    QList<ReorderPriceChange> changed; // added, at a price other than the order's
    bool cancelled = false;
    QString reason; // why lines failed, as the connection or the server said it
};

struct ReorderLink {
    // Starts putting `lines` into the basket; `done` gets what happened, on
    // the UI thread. False when it cannot start now (one is still running).
    std::function<bool(const QList<ReorderLine> &lines, std::function<void(ReorderResult)> done)> reorder;
};

// The lines of an order's rows `records` (every row when empty).
QList<ReorderLine> ReorderLines(TClientDataSet &lines, const std::vector<int> &records = {});
// The message the dealer reads afterwards.
QString ReorderSummary(const ReorderResult &result);
// Runs the link and shows the summary; says so when there is nothing to order
// or the link is missing or busy.
void TekrarSiparisVer(const ReorderLink &link, const QList<ReorderLine> &lines);
