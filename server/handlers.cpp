/*
 * Maps method names to handlers and gives CallContext two services. Reply tables are kept as
 * pre-encoded text in ctx.tables, and the reply holds a numbered placeholder for each. Large
 * replies are admitted through a process-wide counting gate built from a mutex, a condition
 * variable and a counter shared by all connections. Each context holds at most one turn, released
 * by endLargeReplyTurn or by its destructor.
 */
#include "handlers.h"

#include "database.h"
#include "options.h"

#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <tabledata.h>
#include <wire.h>

// The only place that binds command texts to code.
const QHash<QString, Handler> &handlerTable()
{
    using namespace handlers;
    // Built once on first use, which C++ makes thread-safe. Keys must equal the signature names
    // without the prefix; a known method missing here is answered as not yet supported.
    static const QHash<QString, Handler> table = {
        {QStringLiteral("BuyukGetir"), &BuyukGetir},
        {QStringLiteral("OturumAc"), &OturumAc},
        {QStringLiteral("MobilCariBilgisiGetir"), &MobilCariBilgisiGetir},
        {QStringLiteral("CariVadeGunGecmismiBul"), &CariVadeGunGecmismiBul},
        {QStringLiteral("StokAraGetir"), &StokAraGetir},
        {QStringLiteral("YenilerVer2"), &YenilerVer2},
        {QStringLiteral("KampanyaliVer2"), &KampanyaliVer2},
        {QStringLiteral("ResimVer5"), &ResimVer5},
        {QStringLiteral("SepetVer2"), &SepetVer2},
        {QStringLiteral("SepetEkle2"), &SepetEkle2},
        {QStringLiteral("SepetGuncelle2"), &SepetGuncelle2},
        {QStringLiteral("SepetSecimGuncelle"), &SepetSecimGuncelle},
        {QStringLiteral("SepetSatirSil"), &SepetSatirSil},
        {QStringLiteral("SepetHepsiniSil"), &SepetHepsiniSil},
        {QStringLiteral("TeslimVer"), &TeslimVer},
        {QStringLiteral("KargoVer"), &KargoVer},
        {QStringLiteral("KargolarVer"), &KargolarVer},
        {QStringLiteral("SiparisKaydet"), &SiparisKaydet},
        {QStringLiteral("OncekiSiparisler"), &OncekiSiparisler},
        {QStringLiteral("SiparisAyrintisi2"), &SiparisAyrintisi2},
        {QStringLiteral("TumSiparislerVer"), &TumSiparislerVer},
        {QStringLiteral("SiparisAytintisiDip"), &SiparisAytintisiDip},
        {QStringLiteral("CariEkstreVer"), &CariEkstreVer},
        {QStringLiteral("FaturaGetir"), &FaturaGetir},
        {QStringLiteral("FaturaAltGetir"), &FaturaAltGetir},
        {QStringLiteral("Tahsilat"), &Tahsilat},
        {QStringLiteral("SanalposSiranoVer"), &SanalposSiranoVer},
        {QStringLiteral("SAnalPosPdfVer"), &SAnalPosPdfVer},
        {QStringLiteral("BakiyelerVer2"), &BakiyelerVer2},
        {QStringLiteral("BakiyeDuzenle"), &BakiyeDuzenle},
        {QStringLiteral("BakiyeDegistir"), &BakiyeDegistir},
        {QStringLiteral("BakiyeFiyatDegistir"), &BakiyeFiyatDegistir},
        {QStringLiteral("RaporAlinanSiparisler"), &RaporAlinanSiparisler},
        {QStringLiteral("RaporEnCokSatilanStoklar"), &RaporEnCokSatilanStoklar},
        {QStringLiteral("SepetSayisi"), &SepetSayisi},
        {QStringLiteral("CariAra"), &CariAra},
        {QStringLiteral("CariSepetVer"), &CariSepetVer},
        {QStringLiteral("TusSonuclariVer"), &TusSonuclariVer},
        {QStringLiteral("RaporGetir"), &RaporGetir},
        {QStringLiteral("KayanYaziGetir"), &KayanYaziGetir},
        {QStringLiteral("BalonGetir"), &BalonGetir},
        {QStringLiteral("AcilisReklamAdet"), &AcilisReklamAdet},
        {QStringLiteral("AcilisREklamVer"), &AcilisREklamVer},
        {QStringLiteral("AcilisEkranlarVer2"), &AcilisEkranlarVer2},
        {QStringLiteral("MailGonserCari"), &MailGonserCari},
        {QStringLiteral("MailGonserCariNormal"), &MailGonserCariNormal},
        {QStringLiteral("CariDurumVer"), &CariDurumVer},
        {QStringLiteral("BannerResimVer"), &BannerResimVer},
        {QStringLiteral("BannerResimVer2"), &BannerResimVer2},
        {QStringLiteral("BannerResimVer3"), &BannerResimVer3},
    };
    return table;
}

QJsonValue CallContext::table(const TableData &t, bool dataPacket)
{
    return tableText(wire::encodeTableText(t, dataPacket));
}

QJsonValue CallContext::tableText(QByteArray text)
{
    tables.push_back(std::move(text));
    // The placeholder is the table's index in ctx.tables: the first table gives {"$table": 0}, the
    // second {"$table": 1}.
    return QJsonObject{{"$table", double(tables.size() - 1)}};
}

namespace {
std::mutex g_turnLock;
std::condition_variable g_turnFreed;
int g_turnsTaken = 0;
} // namespace

void CallContext::takeLargeReplyTurn()
{
    // A context that already holds a turn returns at once, so a handler may call this more than
    // once without taking a second turn.
    if (m_largeReplyTurn)
        return;
    std::unique_lock lock(g_turnLock);
    // The limit never drops below 1, so a zero or negative largeReplies still lets one reply
    // through. With largeReplies 2 and two turns taken, a third caller waits until one is freed or
    // a minute passes, then gets CallError.
    if (!g_turnFreed.wait_for(lock, std::chrono::minutes(1), [this] { return g_turnsTaken < std::max(1, limits.largeReplies); }))
        throw CallError(QStringLiteral("Sunucu şu an çok meşgul: lütfen biraz sonra yeniden deneyin"));
    // Counted while the lock is held, so the check and the increment cannot interleave with
    // another thread.
    ++g_turnsTaken;
    m_largeReplyTurn = true;
}

void CallContext::endLargeReplyTurn()
{
    if (!m_largeReplyTurn)
        return;
    // Cleared before the count is lowered, so a second call or the destructor after an explicit
    // end gives nothing back twice.
    m_largeReplyTurn = false;
    {
        std::lock_guard lock(g_turnLock);
        --g_turnsTaken;
    }
    // Notified after the lock is released so the woken waiter can take it at once; one freed turn
    // wakes one waiter.
    g_turnFreed.notify_one();
}
