#pragma once
// Stored orders as the client reads them: the order-line record shared by the
// order detail, the order movements and the open balances, and the order
// totals kept on the order header.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <tabledata.h>

// Columns of one order line, amounts computed like the basket's.
TableData orderLineTable();

// Appends the lines of the orders matching `where` (on siparis `s`, siparissatir
// `l` and stok `st`), newest order first, lines in their order. Stock figures
// (ELDEKI, ALINANSIPARIS, VERILENSIPARIS) only when `stockFigures`.
void appendOrderLines(QSqlDatabase &d, TableData &t, const QString &where, std::initializer_list<QVariant> binds,
                      bool stockFigures);

struct CallContext;
// Whether the caller gets the item's stock figures: representatives only.
bool stockFigures(const CallContext &ctx);

// Writes TUTAR, NETTUTAR and VERGI of an order from its lines; called whenever
// an order's lines change.
void storeOrderTotals(QSqlDatabase &d, qint64 idno);

// Order states (siparisdurum): the number stored in siparis.durum.
enum OrderState { Alindi = 0, Goruldu = 1, Onaylandi = 2, ParcaliHazirlandi = 3, Hazirlandi = 4, SevkEdildi = 5 };
