#pragma once
// Sending the basket as an order ("Gönder") and the customer's overdue or
// balance warning shown on the basket tab.

#include "callframe.h"

#include <QString>
#include <functional>

class DSConnection;
class QWidget;
class Session;
class SessionContext;
class TClientDataSet;

// "Gönder": at least one selected line of `sepet`, the confirmation dialog
// (owned by `owner`), then the order; a stored order calls `refresh`.
// `warningText` is what lbluyarbakiye shows, `totalText` what geneltoplaml
// shows. Errors go to the default error report.
void GonderClick(const SessionContext &session, QWidget *owner, TClientDataSet &sepet, const QString &warningText,
                 const QString &totalText, const std::function<void()> &refresh);

// "TServerMethods1.SiparisKaydet" on `bagc` (final report) with the order
// key of this submission: whether the server stored the order now, had
// stored it already, or refused it; or why the call failed. A reply lost on
// the way is asked for again with the same key, so an order is never stored
// twice and the answer is never ambiguous.
using SiparisSonucu = TServerMethods1Client::SiparisSonucu;
CallResult<SiparisSonucu> SiparisGonder(DSConnection &bagc, const Session &sbilgi, const QString &key, int KN, int kt,
                                        const QString &aciklama, int td);

// A new order key: one per submission of a basket.
QString NewOrderKey();

// "Siparişiniz daha önce kaydedilmiş. Sipariş No: N"
QString AlreadyStoredText(int idno);

// Fetches the warning on a thread of its own with a clone of `main`, then
// hands the text to `showOnUi` on the UI thread (empty: no warning). Silent
// on every failure. Only the latest check reports, so an earlier one that
// ends late cannot overwrite a newer customer's warning.
void CariBakiyeUyariBak(const DSConnection &main, const Session &session,
                        std::function<void(const QString &)> showOnUi);

extern const char *const kGonderilecekParcaYok;  // "Gönderilecek Parça Yok "
extern const char *const kSiparisGonderildi;     // "Siparişiniz Gönderildi !"
extern const char *const kSiparisGondermeHatasi; // "Sipariş Göndermede Hata"
