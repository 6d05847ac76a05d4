/*
 * Sends the basket as an order and fetches the customer's overdue-balance warning. GonderClick
 * checks that some basket line is selected and shows the TONAYSIP confirmation dialog. Only when
 * the dialog is accepted does it call SiparisGonder, passing one order key made for this click,
 * and it shows the stored, already-stored or refused outcome. CariBakiyeUyariBak reads what it
 * needs on the calling thread and queries a cloned connection on a worker thread. It passes the
 * text back through Synchronize only while no newer check has started, which the shared counter
 * g_sonKontrol tracks.
 */
#include "siparisgonder.h"

#include "async.h"
#include "callframe.h"
#include "clientdataset.h"
#include "messages.h"
#include "onaysip.h"
#include "seams.h"
#include "session.h"
#include "sessioncontext.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QUuid>
#include <atomic>
#include <memory>

const char *const kGonderilecekParcaYok = "Gönderilecek Parça Yok ";
const char *const kSiparisGonderildi = "Siparişiniz Gönderildi !";
const char *const kSiparisGondermeHatasi = "Sipariş Göndermede Hata";

QString NewOrderKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString AlreadyStoredText(int idno)
{
    return QStringLiteral("Siparişiniz daha önce kaydedilmiş. Sipariş No: %1").arg(idno);
}

CallResult<SiparisSonucu> SiparisGonder(DSConnection &bagc, const Session &sbilgi, const QString &key, int KN, int kt,
                                        const QString &aciklama, int td)
{
    // The first send and two resends after a lost reply; the key makes the
    // server answer a resend with the order the first send stored.
    constexpr int kSends = 3;
    // Exits on success, on any result that is not a failure, on a failure whose reply was not
    // lost, or after the third send. Two lost replies followed by a stored answer return that
    // answer on send 3.
    for (int send = 1;; ++send) {
        // A fresh copy for each send, because the call moves BB away. CARINO and Sirano are read
        // first, while the copy is still held here.
        auto BB = sbilgi.copy();
        const qint32 carino = BB->CARINO();
        const qint32 verenid = BB->Sirano();
        auto result = Call(bagc, Report::Final, [&](TServerMethods1Client &proxy) {
            return proxy.SiparisKaydet(key, std::move(BB), carino, td, kt, aciklama, verenid, KN);
        });
        if (result.ok() || !result.failed() || !result.error().lost || send == kSends)
            return result;
    }
}

void GonderClick(const SessionContext &session, QWidget *owner, TClientDataSet &sepet, const QString &warningText,
                 const QString &totalText, const std::function<void()> &refresh)
{
    guarded([&] {
        if (!HasSelectedRows(sepet)) {
            ShowWarning(QString::fromUtf8(kGonderilecekParcaYok));
            return;
        }
        auto d = TONAYSIP::Ac(owner, session.connection(), warningText, session.session(), totalText);
        d->Label3->setText(warningText);
        if (Seams::instance().execDialog(d.get()) != QDialog::Accepted)
            return;
        // NewOrderKey runs once per click, so every resend inside SiparisGonder carries the same
        // key.
        const auto stored = SiparisGonder(session.connection(), session.session(), NewOrderKey(), d->KN, d->kt,
                                          d->aciklamagir->toPlainText(), d->td);
        if (stored.failed()) {
            stored.reportError(); // the server's own text, nothing more
            return;
        }
        // Reached only when the call did not fail, so the default value is never what gets shown.
        const SiparisSonucu answer = stored.valueOr(SiparisSonucu());
        if (answer.stored) {
            // A resend after a lost reply: the first send went through.
            ShowInfo(answer.already ? AlreadyStoredText(answer.idno) : QString::fromUtf8(kSiparisGonderildi));
            // refresh may be an empty std::function, so it is called only when set.
            if (refresh)
                refresh();
        } else {
            // The server answered and refused the order; no resend follows in that case.
            ShowError(QString::fromUtf8(kSiparisGondermeHatasi));
        }
    });
}

namespace {
// The number of the newest balance check; each call claims the next number.
std::atomic<int> g_sonKontrol{0};
}

void CariBakiyeUyariBak(const DSConnection &main, const Session &session, std::function<void(const QString &)> showOnUi)
{
    // Cloned and read here, on the UI thread, which alone touches the main
    // connection; the worker then owns everything it uses.
    std::shared_ptr<DSConnection> clone(main.CloneConnection());
    const qint32 carino = session.snapshot().CARINO();
    // Suppose check 1 starts, then check 2 sets the counter to 2. When check 1 finishes, 1 differs
    // from 2 and its text is dropped.
    const int kontrol = ++g_sonKontrol;
    StartPlainThread([clone, carino, kontrol, showOnUi = std::move(showOnUi)]() mutable {
        const auto found = Call(*clone, Report::Attempts, [&](TServerMethods1Client &proxy) {
            return proxy.CariVadeGunGecmismiBul(carino);
        });
        // With no connection the worker returns before Synchronize, so showOnUi is never called.
        if (found.notConnected())
            return;
        const QString text = found.valueOr(QString()); // a failed check shows no warning
        // Releases the worker's cloned connection on this thread, before the text is handed to the
        // UI thread.
        clone.reset();
        // The counter is compared on the UI thread, just before showing, so any check started
        // until then supersedes this one.
        Synchronize([&] {
            if (kontrol == g_sonKontrol.load() && showOnUi)
                showOnUi(text);
        });
    });
}
