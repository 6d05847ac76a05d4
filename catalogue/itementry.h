#pragma once
// Item entry: the dialog opened on a row of the stock, new-items or campaign
// list (adding the item) or on a basket line (changing it), and the two
// calls that send the result to the server.

#include "callframe.h"
#include "stokayarinti.h"

#include <QString>
#include <functional>

class SessionContext;
class TClientDataSet;
class QWidget;

// What item entry needs of the basket. The program links it to the basket
// at start-up; an empty member is a basket that is not there.
struct BasketLink {
    // The basket's lines, loaded first (on the UI thread) when they are not yet.
    std::function<TClientDataSet *()> lines;
    // After a line was added: reload the lines (SepetGetir).
    std::function<void()> reload;
    // After a line was changed: reload, caption and totals (SepetGorunumYenile).
    std::function<void()> refreshView;
};

// What SepetEkle2 takes from the source row, read before the dialog opens.
struct KaynakSatir {
    int stokno = 0;     // STOK_STOKNO
    QString barkod;     // BARKOD
    QString stokadi;    // ADI
    int kdv = 0;        // KDV as a whole number
    int k = 0;          // K
};
KaynakSatir KaynakSatirOku(TClientDataSet &kaynak); // current record

// What SepetGuncelle2 takes from the basket line.
struct SepetSatiri {
    int sirano = 0;
    QString barkod;          // BARKOD as displayed
    QString stokadi;         // STOKADI as displayed
    int kdv = 0;             // KDV as a whole number
    IndirimOranlari oranlar{}; // INDIRIMORANI1..4, sent back unchanged
};
SepetSatiri SepetSatiriOku(TClientDataSet &sepet); // current record

class ItemEntry
{
public:
    // `owner` owns the dialogs.
    ItemEntry(const SessionContext &session, QWidget *owner);

    void setBasket(BasketLink basket) { m_basket = std::move(basket); }
    const BasketLink &basket() const { return m_basket; }

    // Double click on a list row; the list is positioned on the item first.
    void StokListesindenEkle(TClientDataSet &stok, int stokno);
    void YenilerdenEkle(TClientDataSet &yeniler, int stokno);
    void KampanyalidanEkle(TClientDataSet &kampstok, int stokno);
    // A basket line, found by SIRANO.
    void SepetSatirDegistir(int sirano);

    // "TServerMethods1.SepetEkle2" on the main connection (final report);
    // result 1 reloads the basket. True when the server stored the line.
    bool SepeteEkle(const KaynakSatir &satir, double miktar, double fiyat, const IndirimOranlari &oranlar);
    bool SepeteEkle(TClientDataSet &kaynak, double miktar, double fiyat, const IndirimOranlari &oranlar);

    // "TServerMethods1.SepetGuncelle2" on the main connection (final report)
    // with stokno 0 and the line's stored rates. True when the server
    // changed the line.
    bool SepetSatirGuncelle(const SepetSatiri &satir, double miktar, double fiyat);
    bool SepetSatirGuncelle(int sirano, double miktar, double fiyat);

private:
    enum class Akis { StokListesi, Yeniler, Kampanyali };
    CallResult<bool> sendNew(const KaynakSatir &satir, double miktar, double fiyat, const IndirimOranlari &oranlar);
    CallResult<bool> sendChange(const SepetSatiri &satir, double miktar, double fiyat);
    void ekle(TClientDataSet &ds, int stokno, Akis akis);
    TClientDataSet *sepet() const;

    const SessionContext &m_session;
    QWidget *m_owner;
    BasketLink m_basket;
};
