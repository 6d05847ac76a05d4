#pragma once
// Money arithmetic of the item lists and the basket: the client's own price
// rule (remote/fiyatkurali.h) and rounding, and the discount display text.

#include "fiyatkurali.h"

#include <QString>
#include <tabledata.h>

using Rates = IndirimOranlari;

// Two decimals, halves away from zero on the decimal value (RoundTo2).
double round2(double v);

// "12.345,67": two decimals with the Turkish separators.
QString moneyText(double amount);
// "12.345,67 TL", as documents and messages show an amount.
QString moneyTextTL(double amount);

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

// Writes a priced line's figures into a table with the basket line's columns
// (MIKTAR, BIRIMFIYAT, KDV, INDIRIMORANI1..4, INDIRIMYAZI, TUTAR,
// INDIRIMTUTAR, NETTUTAR, VERGITUTARI, NETBIRIMFIYAT, KUR, KURTL): the basket
// and every record of order lines. The columns are found once per table.
class PricedLineWriter
{
public:
    explicit PricedLineWriter(const TableData &t);
    void write(TableData &t, int row, double quantity, double unitPrice, const Rates &rates, double vatRate) const;

private:
    int m_miktar, m_birimFiyat, m_kdv, m_oran[4], m_indirimYazi, m_tutar, m_indirimTutar, m_netTutar, m_vergiTutari,
        m_netBirimFiyat, m_kur, m_kurTl;
};

// The stock list's net and VAT-inclusive unit prices: a line of one.
struct UnitPrices {
    double net = 0;
    double vatIncluded = 0;
};
UnitPrices unitPrices(double listPrice, const Rates &rates, double vatRate);
