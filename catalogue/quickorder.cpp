/*
 * Turns quick-order input into numbered code and quantity rows, matches folded codes against stock
 * search rows, and runs the background engine that searches codes and adds lines to the basket.
 * Text and file readers produce HizliSatir values; coz runs one StokAraGetir per distinct folded
 * code, and ekle sends one SepetEkle2 per line, both through herBiri on a cloned connection. basla
 * and bitir bracket every run: they set m_calisiyor, which makes another coz or ekle refuse, and
 * share a Durum with the worker whose cancel flag and done count the 100 ms timer turns into
 * progress signals. tekrarSiparis chains coz and then ekle.
 */
#include "quickorder.h"

#include "async.h"
#include "callframe.h"
#include "clientdataset.h"
#include "searchtext.h"
#include "sessioncontext.h"
#include "stokayarinti.h" // ParaOku

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <freexl.h>

// ---- lines -----------------------------------------------------------------

namespace {

// A tab, ';', ',' or any blank counts as a separator; used to strip separators left at the end of
// a line or code.
bool ayiracMi(QChar c)
{
    return c == u'\t' || c == u';' || c == u',' || c.isSpace();
}

// Strips repeatedly from the end, so "ABC 2;;" becomes "ABC 2"; leading blanks go only through the
// final trimmed().
QString sondakiAyiraclariAt(QString s)
{
    while (!s.isEmpty() && ayiracMi(s.back()))
        s.chop(1);
    return s.trimmed();
}

// miktarGecerli stays false and miktar 0 when the quantity is empty, unreadable or outside
// 1..10000; the text is kept as written so the table can show it.
HizliSatir satirKur(int no, const QString &kod, const QString &miktarMetni)
{
    HizliSatir s;
    s.no = no;
    s.kod = kod.trimmed();
    s.miktarMetni = miktarMetni.trimmed();
    if (const auto q = HizliMiktarOku(s.miktarMetni)) {
        s.miktar = *q;
        s.miktarGecerli = true;
    }
    return s;
}

// A first line with a caption where the quantity goes is a header.
void basligiAt(QList<HizliSatir> &satirlar)
{
    // Only the first row is checked, and only when its quantity did not read as a number; captions
    // are compared after HizliKodKatla folding, so "Miktar" or "qty." match too.
    static const QSet<QString> basliklar{QStringLiteral("MIKTAR"), QStringLiteral("ADET"),
                                         QStringLiteral("QUANTITY"), QStringLiteral("QTY")};
    if (!satirlar.isEmpty() && !satirlar.front().miktarGecerli
        && basliklar.contains(HizliKodKatla(satirlar.front().miktarMetni)))
        satirlar.removeFirst();
}

// A number cell as a quantity or code is written: Turkish decimal comma, no grouping.
QString sayiMetni(double v)
{
    // Whole values below 1e15 print with no decimals (2.0 gives "2"), so an integer code or
    // quantity reads as typed; others get 15 significant digits with a comma, so 2.5 gives "2,5".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

HizliDosya xlsOku(const QString &path)
{
    HizliDosya d;
    const void *xls = nullptr;
    const QByteArray yol = QFile::encodeName(path);
    // Only the first worksheet (index 0) is read; failing to open or select it returns the error
    // with no rows.
    if (freexl_open(yol.constData(), &xls) != FREEXL_OK || freexl_select_active_worksheet(xls, 0) != FREEXL_OK) {
        freexl_close(xls);
        d.hata = QStringLiteral("Excel dosyası okunamadı: %1").arg(QFileInfo(path).fileName());
        return d;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    // When the dimensions cannot be read the result has no rows and no error, so the caller
    // reports an empty file.
    if (freexl_worksheet_dimensions(xls, &rows, &columns) == FREEXL_OK) {
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList hucreler;
            // Takes the first two non-empty cells, so a code in column B and a quantity in D still
            // pair up; unreadable cells and cell types other than number or text are skipped like
            // blanks.
            for (unsigned short c = 0; c < columns && hucreler.size() < 2; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(xls, r, c, &v) != FREEXL_OK)
                    continue;
                QString metin;
                switch (v.type) {
                case FREEXL_CELL_INT: metin = QString::number(v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: metin = sayiMetni(v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT: metin = QString::fromUtf8(v.value.text_value).trimmed(); break;
                default: break;
                }
                if (!metin.isEmpty())
                    hucreler << metin;
            }
            // no is the sheet row from 1, so skipped empty rows leave gaps; a row with one cell
            // gets an empty quantity and so an invalid one.
            if (!hucreler.isEmpty())
                d.satirlar << satirKur(int(r) + 1, hucreler.value(0), hucreler.value(1));
        }
    }
    freexl_close(xls);
    basligiAt(d.satirlar);
    return d;
}

} // namespace

// Bounds are inclusive: 1 and 10000 pass, while "0,5" and blank text give nothing.
std::optional<double> HizliMiktarOku(const QString &text)
{
    double v = 0;
    if (text.trimmed().isEmpty() || !ParaOku(text, &v) || v < kHizliMiktarEnAz || v > kHizliMiktarEnCok)
        return std::nullopt;
    return v;
}

std::optional<HizliSatir> HizliSatirAyir(const QString &line, int no)
{
    // Trailing separators go first so that "ABC 2;" splits at the blank, not at the empty field
    // after ';'.
    const QString s = sondakiAyiraclariAt(line.trimmed());
    if (s.isEmpty())
        return std::nullopt;
    // The last tab or ';' wins, so the code itself may hold blanks and commas: "ABC 123;2,5" gives
    // code "ABC 123" and quantity "2,5".
    qsizetype kesim = std::max(s.lastIndexOf(u'\t'), s.lastIndexOf(u';'));
    if (kesim < 0) {
        // Looks from the right for the last blank or a comma that is not a decimal mark; a comma
        // is taken as decimal only with digits on both sides and a comma or blank earlier in the
        // line. "ABC123,2,5": the second comma is skipped, the first has nothing before it, so the
        // quantity is "2,5"; "ABC123,2" splits at its only comma.
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            const QChar c = s.at(i);
            if (c.isSpace()) {
                kesim = i;
                break;
            }
            if (c == u',') {
                const bool rakamlarArasinda = i > 0 && i + 1 < s.size() && s.at(i - 1).isDigit() && s.at(i + 1).isDigit();
                const QStringView once = QStringView(s).left(i);
                const bool ayiracOnde = once.contains(u',') || std::any_of(once.begin(), once.end(), [](QChar x) { return x.isSpace(); });
                if (!(rakamlarArasinda && ayiracOnde)) {
                    kesim = i;
                    break;
                }
            }
        }
    }
    // With no separator the whole line is the code and the quantity is empty, hence invalid.
    if (kesim < 0)
        return satirKur(no, s, {});
    // The code loses its own trailing separators too: "ABC ;; 2" cuts at the last ';' and the code
    // "ABC ;" becomes "ABC".
    return satirKur(no, sondakiAyiraclariAt(s.left(kesim)), s.mid(kesim + 1));
}

QList<HizliSatir> HizliSatirlar(const QString &text)
{
    QList<HizliSatir> satirlar;
    int no = 0;
    // Every line, blank ones included, advances no, so a row's number is its line in the pasted
    // text; a '\r' left by CRLF goes with the trimming in HizliSatirAyir.
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++no;
        if (auto s = HizliSatirAyir(line.toString(), no))
            satirlar << std::move(*s);
    }
    basligiAt(satirlar);
    return satirlar;
}

QString HizliMetinCoz(const QByteArray &bytes)
{
    // The UTF-8 result is kept only when no invalid sequence was met; otherwise the bytes are
    // decoded again as Windows-1254, or as Latin-1 when this Qt build has no such codec.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder turkce("windows-1254");
    if (turkce.isValid())
        return turkce(bytes);
    return QString::fromLatin1(bytes);
}

HizliDosya HizliDosyaOku(const QString &path)
{
    // Only the ".xls" extension, in any case, picks the Excel reader; every other name, ".xlsx"
    // included, is read as text.
    if (path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return xlsOku(path);
    HizliDosya d;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        d.hata = QStringLiteral("Dosya okunamadı: %1").arg(QFileInfo(path).fileName());
        return d;
    }
    d.satirlar = HizliSatirlar(HizliMetinCoz(f.readAll()));
    return d;
}

// ---- matching --------------------------------------------------------------

QString HizliKodKatla(const QString &code)
{
    // Folding comes first, then everything but letters and digits is dropped; a code of
    // punctuation only folds to empty.
    const QString folded = foldSearchText(code);
    QString out;
    out.reserve(folded.size());
    for (QChar c : folded)
        if (c.isLetterOrNumber())
            out.append(c);
    return out;
}

QList<HizliAday> HizliEslesenler(const TableData &rows, const QString &kod)
{
    const QString aranan = HizliKodKatla(kod);
    QList<HizliAday> out;
    // An empty folded code, or search rows with no STOK_STOKNO column, give no candidates.
    if (aranan.isEmpty() || rows.indexOf(QStringLiteral("STOK_STOKNO")) < 0)
        return out;
    const auto kolon = [&rows](const char *name) { return rows.indexOf(QLatin1String(name)); };
    // Tiers in order: BARKOD, then any of the five OEM columns, then URETICIKODU; a missing column
    // has index -1 and is ignored. The outer loop stops at the first tier with a hit, so OEM
    // matches are returned only when no barcode matched.
    const QList<int> alanlar[] = {
        {kolon("BARKOD")},
        {kolon("OEM1"), kolon("OEM2"), kolon("OEM3"), kolon("OEM4"), kolon("OEMNO")},
        {kolon("URETICIKODU")},
    };
    const EslesmeAlani alanAdi[] = {EslesmeAlani::Barkod, EslesmeAlani::Oem, EslesmeAlani::Uretici};
    // The dataset is loaded from the packet once, on the first hit, and then positioned on each
    // matching row so KaynakSatirOku and the field reads take that row.
    TClientDataSet ds;
    for (int a = 0; a < 3 && out.isEmpty(); ++a) {
        for (int r = 0; r < rows.rowCount(); ++r) {
            const bool tutar = std::any_of(alanlar[a].begin(), alanlar[a].end(), [&](int c) {
                return c >= 0 && !rows.isNull(r, c) && HizliKodKatla(rows.stringValue(r, c)) == aranan;
            });
            if (!tutar)
                continue;
            if (!ds.Active())
                ds.loadFromPacket(rows);
            ds.setRecNo(r);
            HizliAday aday;
            aday.kaynak = KaynakSatirOku(ds);
            aday.fiyat = ds.FieldByName(QStringLiteral("FIYAT")).AsFloat();
            // IND1..IND4 fill oranlar in order; FIYAT and the rates must exist, while NETFIYAT and
            // MARKA are read only when present and stay 0 or empty otherwise.
            for (int i = 0; i < 4; ++i)
                aday.oranlar[size_t(i)] = ds.FieldByName(QStringLiteral("IND%1").arg(i + 1)).AsFloat();
            if (TField f = ds.FindField(QStringLiteral("NETFIYAT")); f.isValid())
                aday.netFiyat = f.AsFloat();
            if (TField f = ds.FindField(QStringLiteral("MARKA")); f.isValid())
                aday.marka = f.AsString();
            aday.alan = alanAdi[a];
            out << aday;
        }
    }
    return out;
}

// ---- the engine ------------------------------------------------------------

HizliSiparisMotoru::HizliSiparisMotoru(const SessionContext &session, const ItemEntry &entry, QObject *parent,
                                       QObject *basketOwner)
    : QObject(parent), m_session(session), m_entry(entry), m_basketOwner(basketOwner ? basketOwner : this),
      m_zamanlayici(new QTimer(this))
{
    // Progress comes only from this timer reading the shared counters; the worker never emits
    // signals itself.
    m_zamanlayici->setInterval(100);
    connect(m_zamanlayici, &QTimer::timeout, this, [this] {
        if (m_durum)
            emit ilerleme(m_durum->bitti, m_durum->toplam);
    });
}

HizliSiparisMotoru::~HizliSiparisMotoru()
{
    // Only raises the cancel flag; the worker holds its own reference to Durum and ends after the
    // call in progress.
    iptal();
}

void HizliSiparisMotoru::iptal()
{
    // Before any run there is no Durum and nothing happens; after a run the flag lands on the last
    // Durum, which the next basla replaces.
    if (m_durum)
        m_durum->iptal = true;
}

std::shared_ptr<HizliSiparisMotoru::Durum> HizliSiparisMotoru::basla(int toplam)
{
    // A fresh Durum per run keeps an old cancel from stopping the new run; the first signal
    // reports 0 of toplam.
    m_durum = std::make_shared<Durum>();
    m_durum->toplam = toplam;
    m_calisiyor = true;
    emit ilerleme(0, toplam);
    m_zamanlayici->start();
    return m_durum;
}

void HizliSiparisMotoru::bitir()
{
    // Needs a prior basla; the last signal gives the real count, which stays below toplam after a
    // cancel.
    m_zamanlayici->stop();
    m_calisiyor = false;
    emit ilerleme(m_durum->bitti, m_durum->toplam);
}

namespace {

// Runs `bir(proxy, i)` for i in [0, n) on `clone`, one connection for as many
// as it lasts. A call that fails is told to `hata(i, why)` and the rest go on;
// when the server cannot be reached, every one left is.
void herBiri(DSConnection &clone, int n, std::atomic<bool> &iptal, std::atomic<int> &bitti,
             const std::function<void(TServerMethods1Client &, int)> &bir,
             const std::function<void(int, const QString &)> &hata)
{
    // i is shared by reference with the inner loop, so after a Call ends on a failed item the next
    // Call resumes behind it. With n 5 and item 2 failing: 0 and 1 are done, 2 goes to hata, bitti
    // becomes 3, and a new Call does 3 and 4. A cancel stops both loops and the items left get no
    // hata.
    int i = 0;
    while (i < n && !iptal) {
        const auto r = Call(clone, Report::Attempts, [&](TServerMethods1Client &p) {
            for (; i < n && !iptal; ++i) {
                bir(p, i);
                bitti = i + 1;
            }
            return 0;
        });
        // Unreachable server: every item left gets the same reason and i reaches n, which ends the
        // loop.
        if (r.notConnected()) {
            const QString why = QStringLiteral("Sunucuya bağlanılamadı (%1)").arg(r.error().text);
            for (; i < n; ++i)
                hata(i, why);
        } else if (!r) {
            // The failing item is told once and counted as done, so one bad item does not stop the
            // rest.
            hata(i++, r.error().text);
            bitti = i;
        }
    }
}

} // namespace

bool HizliSiparisMotoru::coz(const QStringList &kodlar, std::function<void(QHash<QString, HizliCozum>)> bitti)
{
    // Codes are folded and de-duplicated before searching, so "AB-12" and "ab12" cost one search
    // and share one entry keyed by the folded code; codes that fold to empty are dropped.
    if (m_calisiyor)
        return false;
    QStringList ayri;
    QSet<QString> gorulen;
    for (const QString &k : kodlar) {
        const QString f = HizliKodKatla(k);
        if (!f.isEmpty() && !gorulen.contains(f)) {
            gorulen.insert(f);
            ayri << f;
        }
    }
    auto durum = basla(int(ayri.size()));
    // The clone and the record copy are taken here on the UI thread, so the worker never touches
    // the session itself.
    const std::shared_ptr<DSConnection> clone = m_session.clone();
    const std::shared_ptr<TSonucBilgisi> kayit = m_session.recordCopy();
    // The results live behind a shared_ptr so the worker and the continuation see the same hash; a
    // code never searched because of a cancel has no entry.
    auto sonuc = std::make_shared<QHash<QString, HizliCozum>>();
    QPointer<HizliSiparisMotoru> self(this);
    RunAsync([=] {
        herBiri(*clone, int(ayri.size()), durum->iptal, durum->bitti,
                [&](TServerMethods1Client &p, int i) {
                    // The folded code is one search word: "AB-12 3" finds "AB123" and "AB 123" alike.
                    const TableData rows = std::move(*p.StokAraGetir(ayri[i], std::make_unique<TSonucBilgisi>(*kayit)));
                    (*sonuc)[ayri[i]].adaylar = HizliEslesenler(rows, ayri[i]);
                },
                [&](int i, const QString &why) {
                    HizliCozum &c = (*sonuc)[ayri[i]];
                    c.hata = true;
                    c.neden = why;
                });
    })->Await([self, sonuc, bitti] {
        // When the engine is gone the results are dropped and neither bitir nor bitti runs;
        // otherwise bitir runs first so calisiyor() is already false inside bitti, which lets
        // bitti start the next run.
        if (!self)
            return;
        self->bitir();
        if (bitti)
            bitti(std::move(*sonuc));
    });
    return true;
}

bool HizliSiparisMotoru::ekle(const QList<HizliEklenecek> &satirlar, std::function<void(QList<bool>, QString)> bitti)
{
    if (m_calisiyor)
        return false;
    auto durum = basla(int(satirlar.size()));
    const std::shared_ptr<DSConnection> clone = m_session.clone();
    const std::shared_ptr<TSonucBilgisi> kayit = m_session.recordCopy();
    // One flag per input line, false until the server answers 1 for it; lines skipped by a cancel
    // or a failure stay false.
    auto sonuc = std::make_shared<QList<bool>>(satirlar.size(), false);
    auto neden = std::make_shared<QString>();
    QPointer<HizliSiparisMotoru> self(this);
    // The reload function and basket owner are copied now so the continuation can still reload
    // after the engine is gone, as long as that owner lives.
    const std::function<void()> reload = m_entry.basket().reload;
    QPointer<QObject> basketOwner = m_basketOwner;
    RunAsync([=] {
        // The customer number and the giver's number are read once from the record copy and sent
        // with every line.
        const qint32 carino = kayit->CARINO();
        const qint32 verenid = kayit->Sirano();
        herBiri(*clone, int(satirlar.size()), durum->iptal, durum->bitti,
                [&](TServerMethods1Client &p, int i) {
                    // What item entry sends for a row of the stock list.
                    const HizliAday &a = satirlar[i].aday;
                    const KaynakSatir &s = a.kaynak;
                    (*sonuc)[i] = p.SepetEkle2(std::make_unique<TSonucBilgisi>(*kayit), carino, s.stokno, s.barkod,
                                               s.stokadi, satirlar[i].miktar, s.kdv, a.fiyat, a.oranlar[0], verenid,
                                               s.k, a.oranlar[1], a.oranlar[2], a.oranlar[3])
                                  == 1;
                    // Only the first reason met is kept, whether from a refusal here or a failure
                    // told to hata.
                    if (!(*sonuc)[i] && neden->isEmpty())
                        *neden = QStringLiteral("Sunucu satırı sepete almadı");
                },
                [&](int, const QString &why) {
                    if (neden->isEmpty())
                        *neden = why;
                });
    })->Await([self, sonuc, neden, bitti, reload, basketOwner] {
        // One reload for all the lines, also when the window that asked has closed.
        if (sonuc->contains(true) && reload && basketOwner)
            reload();
        // The reload above already ran; bitir then bitti follow only while the engine exists.
        if (!self)
            return;
        self->bitir();
        if (bitti)
            bitti(std::move(*sonuc), *neden);
    });
    return true;
}

bool HizliSiparisMotoru::tekrarSiparis(const QList<HizliTekrarSatiri> &satirlar,
                                       std::function<void(HizliTekrarSonucu)> bitti)
{
    // The earlier order's barcodes are the codes searched; when coz refuses because a run is
    // going, false comes back and bitti is never called.
    QStringList kodlar;
    for (const HizliTekrarSatiri &s : satirlar)
        kodlar << s.barkod;
    QPointer<HizliSiparisMotoru> self(this);
    // coz calls back only while the engine exists, so self is used here without a test.
    return coz(kodlar, [self, satirlar, bitti](QHash<QString, HizliCozum> cozum) {
        auto sonuc = std::make_shared<HizliTekrarSonucu>();
        QList<HizliEklenecek> eklenecek;
        QList<HizliTekrarSatiri> gonderilen;
        for (const HizliTekrarSatiri &s : satirlar) {
            // A code cancelled before its search yields an empty HizliCozum: no candidates and no
            // failure.
            const HizliCozum c = cozum.value(HizliKodKatla(s.barkod));
            // Of all rows the barcode names, only the one with the same stock number is taken.
            const auto ayni = std::find_if(c.adaylar.begin(), c.adaylar.end(),
                                           [&s](const HizliAday &a) { return a.kaynak.stokno == s.stokno; });
            // Not found during a cancelled run counts as not added rather than not found, since
            // its search may never have run; the first reason is kept, which may be empty.
            if (c.hata || (ayni == c.adaylar.end() && self->m_durum->iptal)) {
                sonuc->eklenemeyen << s;
                if (sonuc->neden.isEmpty())
                    sonuc->neden = c.neden;
            } else if (ayni == c.adaylar.end()) {
                sonuc->bulunamayan << s;
            } else {
                eklenecek << HizliEklenecek{*ayni, s.miktar};
                gonderilen << s;
                // Both prices are rounded to two decimals, so 12.304 against 12.30 is no change; a
                // change records today's FIYAT.
                if (RoundTo2(ayni->fiyat) != RoundTo2(s.birimfiyat))
                    sonuc->degisen << HizliFiyatDegisimi{s, ayni->fiyat};
            }
        }
        sonuc->iptal = self->m_durum->iptal;
        // With nothing to send or after a cancel, the lines that would have gone in count as not
        // added and price changes are dropped; no basket call is made.
        if (eklenecek.isEmpty() || sonuc->iptal) {
            sonuc->eklenemeyen << gonderilen;
            sonuc->degisen.clear();
            if (bitti)
                bitti(*sonuc);
            return;
        }
        // This is a new run: bitir has already ended the search run, so ekle is not refused for
        // it.
        self->ekle(eklenecek, [sonuc, gonderilen, bitti](QList<bool> eklendi, QString neden) {
            // eklendi lines up with gonderilen, since both were filled in the order of eklenecek.
            for (int i = 0; i < gonderilen.size(); ++i)
                (eklendi.value(i) ? sonuc->eklenen : sonuc->eklenemeyen) << gonderilen[i];
            if (sonuc->neden.isEmpty())
                sonuc->neden = neden;
            // A change of price matters only for a line that went in.
            sonuc->degisen.removeIf([&sonuc](const HizliFiyatDegisimi &d) {
                // Lines are matched by stock number.
                return !std::any_of(sonuc->eklenen.begin(), sonuc->eklenen.end(),
                                    [&d](const HizliTekrarSatiri &e) { return e.stokno == d.satir.stokno; });
            });
            if (bitti)
                bitti(*sonuc);
        });
    });
}
