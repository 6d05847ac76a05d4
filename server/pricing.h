#pragma once
// Money arithmetic of the item lists and the basket: the client's own price
// rule (remote/fiyatkurali.h) and rounding, and the discount display text.

#include "fiyatkurali.h"

#include <QString>

using Rates = IndirimOranlari;

// Two decimals, halves away from zero on the decimal value (RoundTo2).
double round2(double v);

// "12.345,67": two decimals with the Turkish separators.
QString moneyText(double amount);

// "10+5", "12,5"; "0" when no rate applies.
QString discountText(const Rates &rates);

struct LineAmounts {
    double tutar = 0;         // quantity * unit price
    double indirimTutar = 0;  // gross minus net
    double netTutar = 0;
    double vergiTutari = 0;
    double netBirimFiyat = 0;
};

// A basket line as the item-entry window prices it.
LineAmounts lineAmounts(double quantity, double unitPrice, const Rates &rates, double vatRate);

// The stock list's net and VAT-inclusive unit prices: a line of one.
struct UnitPrices {
    double net = 0;
    double vatIncluded = 0;
};
UnitPrices unitPrices(double listPrice, const Rates &rates, double vatRate);
