/*
 * Opens the item dialog for a stock or basket line and sends the resulting add or change of a
 * basket line to the server. ekle and SepetSatirDegistir first place the dataset on the wanted
 * record. They copy its fields into a Tstokayarinti dialog. Then they loop: show the dialog, check
 * the quantity, send, reopening only when the send could not reach the server. sendNew and
 * sendChange take a copy of the session record for the customer and sender numbers and report
 * their own errors. The callbacks in m_basket supply the basket dataset and reload or refresh it
 * after a change.
 */
#include "itementry.h"

#include "async.h"
#include "asyncresim.h"
#include "callframe.h"
#include "clientdataset.h"
#include "messages.h"
#include "resimgetir.h"
#include "seams.h"
#include "session.h"
#include "sessioncontext.h"

#include <QLabel>
#include <QSpinBox>

namespace {

// Header text of a column that a list may lack.
QString metin(TClientDataSet &ds, const char *field)
{
    // FindField lets a column the list lacks give an empty string.
    TField f = ds.FindField(QLatin1String(field));
    return f.isValid() ? f.DisplayText() : QString();
}

IndirimOranlari satirOranlari(TClientDataSet &ds)
{
    // The four discount rates IND1 to IND4, in that order, as sent with a line.
    return {ds.FieldByName(QStringLiteral("IND1")).AsFloat(), ds.FieldByName(QStringLiteral("IND2")).AsFloat(),
            ds.FieldByName(QStringLiteral("IND3")).AsFloat(), ds.FieldByName(QStringLiteral("IND4")).AsFloat()};
}

// The record of `key` = `value`, the current one when it already is.
bool konumla(TClientDataSet &ds, const QString &key, int value)
{
    // An inactive or empty dataset gives false, so callers stop before opening any dialog.
    if (!ds.Active() || ds.RecordCount() == 0)
        return false;
    // When the current record already holds the value, Locate is skipped and the cursor stays put.
    // The RecNo and Eof checks keep the field from being read with no current record.
    if (ds.RecNo() >= 0 && !ds.Eof() && ds.FieldByName(key).AsInteger() == value)
        return true;
    return ds.Locate(key, value);
}

void basliklariDoldur(Tstokayarinti &d, TClientDataSet &ds, const char *aciklamaAlani)
{
    d.barkod->setText(metin(ds, "BARKOD"));
    d.adi->setText(metin(ds, aciklamaAlani));
    d.marka->setText(metin(ds, "MARKA"));
    d.finishkod->setText(metin(ds, "FINISHKOD"));
    d.model->setText(metin(ds, "MODEL"));
    // KDV is kept as a float for the dialog, while KaynakSatirOku reads the same field as an
    // integer.
    d.kdvoran = ds.FieldByName(QStringLiteral("KDV")).AsFloat();
    // Before any quantity: the package quantity also sets the quantity.
    d.setKoliadet(1);
}

// The quantity on OK; a box that holds none is refused here as well, so
// nothing reaches the server without a valid quantity.
std::optional<int> onaylananMiktar(Tstokayarinti &d)
{
    // An empty optional means the box holds no valid quantity; the error is shown and the caller
    // sends nothing.
    const auto q = d.miktar();
    if (!q)
        ShowError(QString::fromUtf8(kAdetHataMetni));
    return q;
}

} // namespace

ItemEntry::ItemEntry(const SessionContext &session, QWidget *owner)
    : m_session(session), m_owner(owner)
{
}

TClientDataSet *ItemEntry::sepet() const
{
    // With no lines callback there is no basket: null, which callers treat as nothing to do.
    return m_basket.lines ? m_basket.lines() : nullptr;
}

void ItemEntry::ekle(TClientDataSet &ds, int stokno, Akis akis)
{
    guarded([&] {
        if (!konumla(ds, QStringLiteral("STOK_STOKNO"), stokno))
            return;
        // Read before the dialog opens, so the line sent is the one located here even if the list
        // changes meanwhile.
        const KaynakSatir satir = KaynakSatirOku(ds);
        auto d = Tstokayarinti::Ac(m_owner, stokno);
        basliklariDoldur(*d, ds, "ADI");

        const int k = satir.k;
        const QString indirimYazi = metin(ds, "INDIRIMYAZI");
        // Price and rates come from the list in every flow except a stock-list row with a negative
        // K. For example, StokListesi with K = -1 leaves them as the dialog set them, while
        // Yeniler and Kampanyali always fill them.
        const bool fiyatVar = akis != Akis::StokListesi || k >= 0;
        if (fiyatVar) {
            d->birimfiyat->setValue(ds.FieldByName(QStringLiteral("FIYAT")).AsFloat());
            d->setOranlar(satirOranlari(ds));
        }
        d->adet->setValue(1);
        // On the stock list, K > 0 is labelled as a campaign, K = 0 shows the discount, and a
        // negative K sets no text. Yeniler shows the discount for any K not above zero.
        switch (akis) {
        case Akis::StokListesi:
            if (k > 0) {
                d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
                d->indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
            } else if (k == 0) {
                d->indirimoran->setText(QStringLiteral("İndirim: %") + indirimYazi);
            }
            break;
        case Akis::Yeniler:
            if (k > 0) {
                d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
                d->indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
            } else {
                d->indirimoran->setText(QStringLiteral("İndirim:  % ") + indirimYazi);
            }
            break;
        case Akis::Kampanyali:
            d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
            d->indirimoran->setText(QStringLiteral("Kampanyalı ") + indirimYazi);
            break;
        }
        // Representatives may edit the price; the rates panel is shown to them except in the
        // campaign flow.
        if (isRepresentative(m_session.customerType())) {
            d->setFiyatDuzenlenebilir(true);
            if (akis != Akis::Kampanyali)
                d->GridPanel2->show();
        }

        // A send that could not reach the server opens the dialog again with
        // what was typed, so the dealer can try again.
        for (;;) {
            // Any result other than Accepted, such as a cancel, leaves without sending.
            if (Seams::instance().execDialog(d.get()) != QDialog::Accepted)
                return;
            const auto q = onaylananMiktar(*d);
            if (!q)
                return;
            // Only a call that could not connect loops back. Success, a refusal or any other error
            // ends the flow.
            if (!sendNew(satir, *q, d->birimfiyat->value(), d->oranlar()).notConnected())
                return;
        }
    });
}

KaynakSatir KaynakSatirOku(TClientDataSet &kaynak)
{
    KaynakSatir s;
    s.stokno = kaynak.FieldByName(QStringLiteral("STOK_STOKNO")).AsInteger();
    s.barkod = kaynak.FieldByName(QStringLiteral("BARKOD")).AsString();
    s.stokadi = kaynak.FieldByName(QStringLiteral("ADI")).AsString();
    s.kdv = kaynak.FieldByName(QStringLiteral("KDV")).AsInteger();
    s.k = kaynak.FieldByName(QStringLiteral("K")).AsInteger();
    return s;
}

SepetSatiri SepetSatiriOku(TClientDataSet &sepet)
{
    SepetSatiri s;
    s.sirano = sepet.FieldByName(QStringLiteral("SIRANO")).AsInteger();
    s.barkod = sepet.FieldByName(QStringLiteral("BARKOD")).DisplayText();
    s.stokadi = sepet.FieldByName(QStringLiteral("STOKADI")).DisplayText();
    s.kdv = sepet.FieldByName(QStringLiteral("KDV")).AsInteger();
    for (int i = 0; i < 4; ++i)
        s.oranlar[size_t(i)] = sepet.FieldByName(QStringLiteral("INDIRIMORANI%1").arg(i + 1)).AsFloat();
    return s;
}

bool ItemEntry::SepeteEkle(const KaynakSatir &satir, double miktar, double fiyat, const IndirimOranlari &oranlar)
{
    // A failed call and a refusal by the server both come out as false.
    return sendNew(satir, miktar, fiyat, oranlar).valueOr(false);
}

CallResult<bool> ItemEntry::sendNew(const KaynakSatir &satir, double miktar, double fiyat, const IndirimOranlari &oranlar)
{
    // CARINO and Sirano are read first because bilgim is moved into the call below.
    auto bilgim = m_session.recordCopy();
    const qint32 carino = bilgim->CARINO();
    const qint32 verenid = bilgim->Sirano();
    const auto sonuc = Call(m_session.connection(), Report::Final, [&](TServerMethods1Client &proxy) {
        return proxy.SepetEkle2(std::move(bilgim), carino, satir.stokno, satir.barkod, satir.stokadi, miktar,
                                satir.kdv, fiyat, oranlar[0], verenid, satir.k, oranlar[1], oranlar[2], oranlar[3]);
    });
    // The error is reported here and also returned, so ekle can tell a missing connection from
    // other failures.
    if (!sonuc) {
        sonuc.reportError();
        return sonuc.error();
    }
    // Any answer other than 1 counts as refused, and the basket is not reloaded.
    if (sonuc.value() != 1)
        return false;
    if (m_basket.reload)
        m_basket.reload();
    return true;
}

bool ItemEntry::SepeteEkle(TClientDataSet &kaynak, double miktar, double fiyat, const IndirimOranlari &oranlar)
{
    // Reads the current record of kaynak as it stands, so the caller must already have it on the
    // line.
    return SepeteEkle(KaynakSatirOku(kaynak), miktar, fiyat, oranlar);
}

bool ItemEntry::SepetSatirGuncelle(const SepetSatiri &satir, double miktar, double fiyat)
{
    return sendChange(satir, miktar, fiyat).valueOr(false);
}

CallResult<bool> ItemEntry::sendChange(const SepetSatiri &satir, double miktar, double fiyat)
{
    auto bilgim = m_session.recordCopy();
    const qint32 carino = bilgim->CARINO();
    const qint32 verenid = bilgim->Sirano();
    const auto sonuc = Call(m_session.connection(), Report::Final, [&](TServerMethods1Client &proxy) {
        // The stock number is sent as 0; sirano names the line, and the rates go back as read.
        return proxy.SepetGuncelle2(std::move(bilgim), carino, 0, satir.barkod, satir.stokadi, miktar, satir.kdv, fiyat,
                                    satir.oranlar[0], verenid, satir.sirano, satir.oranlar[1], satir.oranlar[2],
                                    satir.oranlar[3]);
    });
    if (!sonuc) {
        sonuc.reportError();
        return sonuc.error();
    }
    // No reload here; SepetSatirDegistir refreshes the view itself once the loop ends.
    return sonuc.value() == 1;
}

bool ItemEntry::SepetSatirGuncelle(int sirano, double miktar, double fiyat)
{
    TClientDataSet *lines = sepet();
    // False when there is no basket or no line with that sirano.
    if (!lines || !konumla(*lines, QStringLiteral("SIRANO"), sirano))
        return false;
    return SepetSatirGuncelle(SepetSatiriOku(*lines), miktar, fiyat);
}

void ItemEntry::StokListesindenEkle(TClientDataSet &stok, int stokno)
{
    ekle(stok, stokno, Akis::StokListesi);
}

void ItemEntry::YenilerdenEkle(TClientDataSet &yeniler, int stokno)
{
    ekle(yeniler, stokno, Akis::Yeniler);
}

void ItemEntry::KampanyalidanEkle(TClientDataSet &kampstok, int stokno)
{
    ekle(kampstok, stokno, Akis::Kampanyali);
}

void ItemEntry::SepetSatirDegistir(int sirano)
{
    guarded([&] {
        TClientDataSet *lines = sepet();
        if (!lines || !konumla(*lines, QStringLiteral("SIRANO"), sirano))
            return;
        TClientDataSet &sepet = *lines;
        // The line as it is now: a basket reload while the dialog is open
        // must not change which line, or which rates, are sent.
        const SepetSatiri satir = SepetSatiriOku(sepet);
        // Taken from the basket record because SepetSatiri does not carry the stock number.
        const int stokno = sepet.FieldByName(QStringLiteral("STOKNO")).AsInteger();
        auto d = Tstokayarinti::Ac(m_owner, stokno);
        basliklariDoldur(*d, sepet, "STOKADI");
        d->birimfiyat->setValue(sepet.FieldByName(QStringLiteral("BIRIMFIYAT")).AsFloat());
        d->adet->setValue(sepet.FieldByName(QStringLiteral("MIKTAR")).AsInteger());
        d->Label2->setText(QStringLiteral("Fiyat:"));
        d->indirimoran->setText(QStringLiteral("İndirim:"));
        // The figures shown are what the line costs: its stored rates, shown
        // but not editable here, and sent back unchanged.
        d->setOranlar(satir.oranlar);
        d->GridPanel2->show();
        // Loads the item's picture for this stock number into the dialog's image.
        ResimGetir(m_session.connection(), stokno, d->Image1);

        for (;;) {
            if (Seams::instance().execDialog(d.get()) != QDialog::Accepted)
                return;
            const auto q = onaylananMiktar(*d);
            if (!q)
                return;
            // Leaves the loop once the call reached the server or failed for another reason. A
            // cancel or an invalid quantity returns without the refresh below.
            if (!sendChange(satir, *q, d->birimfiyat->value()).notConnected())
                break;
        }
        // Shown again whatever the server answered.
        if (m_basket.refreshView)
            m_basket.refreshView();
    });
}
