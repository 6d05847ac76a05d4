#pragma once
// The price of a line: one rule for the item-entry window, the stock list's
// net price and the server's basket lines, so that one item never shows two
// net prices. The cascade runs on price × quantity and is rounded once; the
// unit and VAT-inclusive figures come from that rounded net.

#include <array>

using IndirimOranlari = std::array<double, 4>;

// Cascade: each positive rate applies to what the previous ones left;
// zero and negative rates are skipped.
double IndirimUygula(double brut, const IndirimOranlari &oranlar);

struct Tutarlar {
    double brut = 0;        // P × Q
    double indirim = 0;     // indtutar: brut less the cascade, not rounded
    double netToplam = 0;   // RoundTo2 of the cascade
    double netBirim = 0;    // RoundTo2(netToplam / Q), 0 when Q is 0
    double kdvDahil = 0;    // RoundTo2(netBirim × (1 + VAT / 100))
    double genelTutar = 0;  // RoundTo2(kdvDahil × Q)
};

Tutarlar TutarHesapla(double birimFiyat, double adet, const IndirimOranlari &oranlar, double kdvOran);
