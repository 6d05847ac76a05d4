#pragma once
// The arithmetic and rules behind the order-balances window and its two
// edit dialogs, apart from any widget.

#include "customertype.h"

#include <QString>

// The price dialog's preview: net = price less the discount (when above 0),
// and the net with 18 % VAT. Texts that do not read as numbers count as 0.
struct PricePreview {
    double net = 0;
    double kdvDahil = 0;
};
PricePreview pricePreview(const QString &fiyat, const QString &iskonto);
PricePreview pricePreview(double fiyat, double iskonto);
// Both preview labels are formatted "#,###,##00.00".
QString previewText(double value);
// A number as typed, with the locale's separators and without a currency.
double readAmount(const QString &text);

// Quantities in the balance dialog: the shortest general form, no thousands separator.
QString shortNumber(double v);

// How the window was opened: the tab, the previous-orders popup, or the
// representative's customer list.
enum class BalancesWay { Tab, OrdersPopup, Representative };

// Which of the rule-bound columns and the price item the window shows.
struct BalanceColumnRules {
    bool ilkFiyat = false;       // ILKFIYAT shown
    bool fiyatDegistir = false;  // "Fiyat Değiştir" visible
    bool eldeki = false;         // ELDEKI shown
    bool siparisler = false;     // ALINANSIPARIS, VERILENSIPARIS shown
    bool durumHidden = false;    // DURUM hidden and withdrawn
};
BalanceColumnRules balanceColumnRules(BalancesWay way, CustomerType type);
