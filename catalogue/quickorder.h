#pragma once
// Quick order: lines of "code quantity" typed, pasted or read from a CSV file
// or an Excel 97-2003 workbook, resolved against the catalogue one search per
// distinct code, and added to the basket with what item entry sends. The
// same engine puts an earlier order's lines back into the basket.
//
// Line rule: the quantity is the last field. A tab or ';' is the field
// separator when the line has one ("ABC 123;2,5": code "ABC 123"); otherwise
// blanks and commas separate, and a comma between digits is the decimal mark
// once a separator precedes it ("ABC123 2,5" and "ABC123,2,5" are 2.5, while
// "ABC123,2" is 2). Quantities are read as money boxes read them ("1.000,5",
// "2.5") and must lie between 1 and 10000.

#include "fiyatkurali.h"
#include "itementry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class SessionContext;
class TableData;

// ---- lines -----------------------------------------------------------------

constexpr double kHizliMiktarEnAz = 1;
constexpr double kHizliMiktarEnCok = 10000;

struct HizliSatir {
    int no = 0;         // line (or sheet row) number, from 1
    QString kod;
    QString miktarMetni; // as written
    double miktar = 0;
    bool miktarGecerli = false;
};

std::optional<double> HizliMiktarOku(const QString &text);
// One line; nothing when it is blank.
std::optional<HizliSatir> HizliSatirAyir(const QString &line, int no);
// Every non-blank line. A first line whose quantity is a caption ("Miktar",
// "Adet", "Quantity", "Qty") is a header and left out.
QList<HizliSatir> HizliSatirlar(const QString &text);
// A text file's bytes: UTF-8 when they are valid UTF-8, else Windows-1254
// (what Excel writes for a Turkish Windows).
QString HizliMetinCoz(const QByteArray &bytes);

struct HizliDosya {
    QList<HizliSatir> satirlar;
    QString hata; // why the file could not be read; empty when it was
};
// ".xls": the first sheet, the first two non-empty cells of each row;
// anything else is read as text lines.
HizliDosya HizliDosyaOku(const QString &path);

// ---- matching --------------------------------------------------------------

// Upper case with Turkish letters folded, only letters and digits kept:
// "ab-12 3" and "AB123" are one code.
QString HizliKodKatla(const QString &code);

enum class EslesmeAlani { Barkod, Oem, Uretici };

// One catalogue row a code names, with what item entry sends for it.
struct HizliAday {
    KaynakSatir kaynak;
    double fiyat = 0;          // FIYAT
    IndirimOranlari oranlar{}; // IND1..IND4
    double netFiyat = 0;       // NETFIYAT, shown
    QString marka;
    EslesmeAlani alan = EslesmeAlani::Barkod;
};

// The rows of a stock search whose stock code equals `kod` once folded; when
// none, those with that OEM number; when none, that manufacturer's code.
QList<HizliAday> HizliEslesenler(const TableData &rows, const QString &kod);

// ---- the engine ------------------------------------------------------------

struct HizliCozum {
    QList<HizliAday> adaylar;
    bool hata = false; // the search failed: neither found nor not found
    QString neden;     // why, as the connection or the server said it
};

struct HizliEklenecek {
    HizliAday aday;
    double miktar = 0;
};

// Lines of an earlier order to order again.
struct HizliTekrarSatiri {
    int stokno = 0;
    QString barkod;
    QString stokadi;
    double miktar = 0;
    double birimfiyat = 0; // the order's unit price
};
struct HizliFiyatDegisimi {
    HizliTekrarSatiri satir;
    double yeniFiyat = 0;
};
struct HizliTekrarSonucu {
    QList<HizliTekrarSatiri> eklenen, bulunamayan, eklenemeyen;
    QList<HizliFiyatDegisimi> degisen; // added at today's price
    bool iptal = false;
    QString neden; // why lines were not added, when some were not
};

class HizliSiparisMotoru : public QObject
{
    Q_OBJECT
public:
    // Adds through `entry`'s basket link (reloaded once after each add).
    // `basketOwner` lives as long as that link: an add still running when
    // this engine goes reloads the basket while the owner is there (the
    // engine itself when none is given).
    HizliSiparisMotoru(const SessionContext &session, const ItemEntry &entry, QObject *parent = nullptr,
                       QObject *basketOwner = nullptr);
    ~HizliSiparisMotoru() override;

    // One search per distinct folded code on a worker with its own clone;
    // `bitti` gets the result by folded code on the UI thread (not called
    // when the engine is gone). Returns false when a run is already going.
    bool coz(const QStringList &kodlar, std::function<void(QHash<QString, HizliCozum>)> bitti);
    // "SepetEkle2" per line on a worker clone, then the basket reloads once;
    // `bitti` gets, per line, whether the server stored it, and why lines
    // were not stored (the first reason met; empty when every one was).
    bool ekle(const QList<HizliEklenecek> &satirlar, std::function<void(QList<bool>, QString neden)> bitti);
    // Resolves by stock code keeping the row of the same stock number, adds
    // at today's price and tells what was left and what costs otherwise now.
    bool tekrarSiparis(const QList<HizliTekrarSatiri> &satirlar, std::function<void(HizliTekrarSonucu)> bitti);

    // Stops after the call in progress; what was done stays done.
    void iptal();
    bool calisiyor() const { return m_calisiyor; }

signals:
    void ilerleme(int bitti, int toplam);

private:
    struct Durum {
        std::atomic<bool> iptal{false};
        std::atomic<int> bitti{0};
        int toplam = 0;
    };
    std::shared_ptr<Durum> basla(int toplam);
    void bitir();

    const SessionContext &m_session;
    const ItemEntry &m_entry;
    QPointer<QObject> m_basketOwner;
    std::shared_ptr<Durum> m_durum;
    QTimer *m_zamanlayici;
    bool m_calisiyor = false;
};
