#pragma once
// Order totals as the order windows show them: the lines' amounts summed
// with two-decimal rounding, VAT always 18 % of the net.

#include <QString>

class TClientDataSet;
class TSiparisDipAyrinti;

struct SiparisToplam {
    double toplam = 0;  // "Toplam:"
    double indirim = 0; // "İndirim Toplam:"
    double net = 0;     // "Ara Toplam:"
    double vergi = 0;   // "Vergi:"
    double genel = 0;   // "Genel Toplam:"
};

// Over TUTAR and INDIRIMTUTAR of every line, in order; the lines' own VAT
// columns play no part. Throws ConversionError on a dataset never loaded.
SiparisToplam SepetHesapla(const TClientDataSet &lines);

// "#,###,##0.00" for four of the totals; the grand total keeps two integer digits.
QString formatToplam(double value);
QString formatGenelToplam(double value);

// The order taker's memo: their note, then the representative's note under a
// rule when it holds more than blanks.
QString BizimNotu(const TSiparisDipAyrinti &dip);
