/*
 * Applies a cascade of up to four percentage discounts to price × quantity, then derives the
 * rounded net, unit and VAT-inclusive amounts from the rounded net.
 */
#include "fiyatkurali.h"

#include "numfmt.h"

double IndirimUygula(double brut, const IndirimOranlari &oranlar)
{
    double net = brut;
    for (double r : oranlar) {
        if (r > 0)
            net = net - net * r / 100;
    }
    return net;
}

Tutarlar TutarHesapla(double birimFiyat, double adet, const IndirimOranlari &oranlar, double kdvOran)
{
    Tutarlar t;
    t.brut = birimFiyat * adet;
    const double net = IndirimUygula(t.brut, oranlar);
    t.indirim = t.brut - net;
    t.netToplam = RoundTo2(net);
    t.netBirim = adet != 0 ? RoundTo2(t.netToplam / adet) : 0.0;
    t.kdvDahil = RoundTo2(t.netBirim * (1 + kdvOran / 100));
    t.genelTutar = RoundTo2(t.kdvDahil * adet);
    return t;
}
