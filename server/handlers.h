#pragma once
// One handler per server method. The dispatcher has already checked the
// parameter count and JSON types against the method's signature, so handlers
// read their arguments by position without further checks.

#include "access.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

class LoginThrottle;
class ItemCache;
class Pictures;
class TableData;
class TSonucBilgisi;
struct ServerLimits;

struct CallContext {
    CallContext(QSqlDatabase &d, Pictures &p, ItemCache &i, const ServerLimits &l, LoginThrottle &t, const QString &peer)
        : db(d), pictures(p), items(i), limits(l), throttle(t), access(d, peer) {}
    QSqlDatabase &db;
    Pictures &pictures;
    ItemCache &items; // the catalogue's rows in memory, shared by every connection
    const ServerLimits &limits;
    LoginThrottle &throttle;
    Access access; // the connection's session: who may reach what
    // Tables of the reply, written as JSON text apart from the rest (fast for
    // 100 000 rows); the result array holds {"$table": i} in their place.
    std::vector<QByteArray> tables;
    QJsonValue table(const TableData &t, bool dataPacket);
    QJsonValue tableText(QByteArray text); // already written (wire::appendTableHead and rows)
    // An item list of up to 50 000 rows takes a turn before it is written and
    // keeps it until its reply has left (endLargeReplyTurn), so only
    // limits.largeReplies of them are in memory at once, however many clients
    // search. Throws CallError when no turn comes within a minute.
    void takeLargeReplyTurn();
    void endLargeReplyTurn();
    ~CallContext() { endLargeReplyTurn(); }
    // The request's "key" member (the order key), and members a handler adds
    // to the reply beside "result" (docs/wire-protocol.md).
    QString requestKey;
    QJsonObject replyExtra;

private:
    bool m_largeReplyTurn = false;
};

class CallArgs
{
public:
    struct Value {
        qint32 integer = 0;
        double number = 0;
        bool flag = false;
        QString text;
        std::shared_ptr<TSonucBilgisi> session;
    };
    explicit CallArgs(std::vector<Value> values) : m_values(std::move(values)) {}
    qint32 integer(int i) const { return m_values[size_t(i)].integer; }
    double number(int i) const { return m_values[size_t(i)].number; }
    bool flag(int i) const { return m_values[size_t(i)].flag; }
    const QString &text(int i) const { return m_values[size_t(i)].text; }
    const TSonucBilgisi *session(int i) const { return m_values[size_t(i)].session.get(); }

private:
    std::vector<Value> m_values;
};

// Returns the reply's result array: out parameters, then the result.
using Handler = QJsonArray (*)(CallContext &, const CallArgs &);

// Method name (without "TServerMethods1.") -> handler.
const QHash<QString, Handler> &handlerTable();

namespace handlers {
// Session and customer card
QJsonArray BuyukGetir(CallContext &, const CallArgs &);
QJsonArray OturumAc(CallContext &, const CallArgs &);
QJsonArray MobilCariBilgisiGetir(CallContext &, const CallArgs &);
QJsonArray CariVadeGunGecmismiBul(CallContext &, const CallArgs &);
// Catalogue
QJsonArray StokAraGetir(CallContext &, const CallArgs &);
QJsonArray YenilerVer2(CallContext &, const CallArgs &);
QJsonArray KampanyaliVer2(CallContext &, const CallArgs &);
QJsonArray ResimVer5(CallContext &, const CallArgs &);
// Basket
QJsonArray SepetVer2(CallContext &, const CallArgs &);
QJsonArray SepetEkle2(CallContext &, const CallArgs &);
QJsonArray SepetGuncelle2(CallContext &, const CallArgs &);
QJsonArray SepetSecimGuncelle(CallContext &, const CallArgs &);
QJsonArray SepetSatirSil(CallContext &, const CallArgs &);
QJsonArray SepetHepsiniSil(CallContext &, const CallArgs &);
// Order
QJsonArray TeslimVer(CallContext &, const CallArgs &);
QJsonArray KargoVer(CallContext &, const CallArgs &);
QJsonArray KargolarVer(CallContext &, const CallArgs &);
QJsonArray SiparisKaydet(CallContext &, const CallArgs &);
// Previous orders
QJsonArray OncekiSiparisler(CallContext &, const CallArgs &);
QJsonArray SiparisAyrintisi2(CallContext &, const CallArgs &);
QJsonArray TumSiparislerVer(CallContext &, const CallArgs &);
QJsonArray SiparisAytintisiDip(CallContext &, const CallArgs &);
// Account statement and its documents
QJsonArray CariEkstreVer(CallContext &, const CallArgs &);
QJsonArray FaturaGetir(CallContext &, const CallArgs &);
QJsonArray FaturaAltGetir(CallContext &, const CallArgs &);
QJsonArray Tahsilat(CallContext &, const CallArgs &);
QJsonArray SanalposSiranoVer(CallContext &, const CallArgs &);
QJsonArray SAnalPosPdfVer(CallContext &, const CallArgs &);
// Order balances and reports
QJsonArray BakiyelerVer2(CallContext &, const CallArgs &);
QJsonArray BakiyeDuzenle(CallContext &, const CallArgs &);
QJsonArray BakiyeDegistir(CallContext &, const CallArgs &);
QJsonArray BakiyeFiyatDegistir(CallContext &, const CallArgs &);
QJsonArray RaporAlinanSiparisler(CallContext &, const CallArgs &);
QJsonArray RaporEnCokSatilanStoklar(CallContext &, const CallArgs &);
// Main-window content
QJsonArray KayanYaziGetir(CallContext &, const CallArgs &);
QJsonArray BalonGetir(CallContext &, const CallArgs &);
QJsonArray AcilisReklamAdet(CallContext &, const CallArgs &);
QJsonArray AcilisREklamVer(CallContext &, const CallArgs &);
QJsonArray AcilisEkranlarVer2(CallContext &, const CallArgs &);
// Requests and the card-payment balance
QJsonArray MailGonserCari(CallContext &, const CallArgs &);
QJsonArray MailGonserCariNormal(CallContext &, const CallArgs &);
QJsonArray CariDurumVer(CallContext &, const CallArgs &);
QJsonArray BannerResimVer(CallContext &, const CallArgs &);
QJsonArray BannerResimVer2(CallContext &, const CallArgs &);
QJsonArray BannerResimVer3(CallContext &, const CallArgs &);
// Representative's tools
QJsonArray CariAra(CallContext &, const CallArgs &);
QJsonArray CariSepetVer(CallContext &, const CallArgs &);
QJsonArray TusSonuclariVer(CallContext &, const CallArgs &);
QJsonArray SepetSayisi(CallContext &, const CallArgs &);
QJsonArray RaporGetir(CallContext &, const CallArgs &);
} // namespace handlers
