/*
 * A modeless dialog lets the user type, paste or open code and quantity lines, shows each line's
 * search outcome in a table, lets them pick among several matches and adds the found lines to the
 * basket through the engine it owns; QuickOrder puts it behind a menu item. Input goes through
 * satirlariCoz, which fills m_satirlar and the table and starts coz; cozumAl sets each waiting
 * line's state and SepeteEkleClick sends the chosen candidates, marking lines added or not. The
 * table and summary are always redrawn from m_satirlar, and dugmeler locks the inputs while the
 * engine runs. m_bekleyen holds lines to search again after a customer change and starts once the
 * running call hands back.
 */
#include "quickorderwindow.h"

#include "async.h"
#include "messages.h"
#include "seams.h"
#include "shell.h"
#include "stokayarinti.h" // ParaMetni

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order sets each column's index and must follow the header labels; KolonSayisi is the column
// count.
enum Kolon { KSatir, KKod, KMiktar, KDurum, KStok, KAciklama, KFiyat, KolonSayisi };
// A report lists this many lines left out; the window shows them all.
constexpr int kRaporSatiri = 15;

QString adayMetni(const HizliAday &a)
{
    // Text of a combo entry: barcode, dash, name, and the brand in parentheses when known.
    QString s = a.kaynak.barkod + QStringLiteral(" – ") + a.kaynak.stokadi;
    if (!a.marka.isEmpty())
        s += QStringLiteral(" (") + a.marka + QLatin1Char(')');
    return s;
}

QString miktarMetni(double m)
{
    // Up to 10 significant digits in the user's locale.
    return QLocale().toString(m, 'g', 10);
}

} // namespace

QString SatirDurumuMetni(SatirDurumu d)
{
    switch (d) {
    case SatirDurumu::Bekliyor: return QStringLiteral("Bekliyor");
    case SatirDurumu::Bulundu: return QStringLiteral("Bulundu");
    case SatirDurumu::Secilecek: return QStringLiteral("Birden fazla: seçiniz");
    case SatirDurumu::Bulunamadi: return QStringLiteral("Bulunamadı");
    case SatirDurumu::MiktarGecersiz: return QStringLiteral("Miktar geçersiz");
    case SatirDurumu::Aranamadi: return QStringLiteral("Aranamadı");
    case SatirDurumu::Eklendi: return QStringLiteral("Sepete eklendi");
    case SatirDurumu::Eklenemedi: return QStringLiteral("Eklenemedi");
    }
    return {};
}

THizliSiparis::THizliSiparis(const SessionContext &session, const ItemEntry &entry, QWidget *owner, QObject *basketOwner)
    : QDialog(owner), m_motor(new HizliSiparisMotoru(session, entry, this, basketOwner))
{
    setObjectName(QStringLiteral("HizliSiparis"));
    setWindowTitle(QStringLiteral("Hızlı Sipariş"));
    // Closing deletes the dialog, its engine and its rows; the next open starts empty.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    metin = new QPlainTextEdit;
    metin->setObjectName(QStringLiteral("metin"));
    // The examples show both kinds of separator: a blank and a ';' with a decimal comma.
    metin->setPlaceholderText(QStringLiteral("Her satıra bir stok kodu ve miktar yazın ya da yapıştırın:\n"
                                             "FBO-100123 2\nFBO-100124;1,5"));
    metin->setMaximumHeight(140);

    DosyaAc = new QPushButton(QStringLiteral("Dosya Aç..."));
    DosyaAc->setToolTip(QStringLiteral("CSV dosyası veya Excel 97-2003 çalışma kitabı (.xls): ilk sütun kod, ikinci miktar"));
    KontrolEt = new QPushButton(QStringLiteral("Kontrol Et"));
    KontrolEt->setToolTip(QStringLiteral("Satırları stok kodu, OEM ve üretici koduyla katalogda arar"));
    Temizle = new QPushButton(QStringLiteral("Temizle"));
    auto *ust = new QHBoxLayout;
    ust->addWidget(DosyaAc);
    ust->addWidget(KontrolEt);
    ust->addWidget(Temizle);
    ust->addStretch();

    tablo = new QTableWidget(0, KolonSayisi);
    tablo->setObjectName(QStringLiteral("tablo"));
    tablo->setHorizontalHeaderLabels({QStringLiteral("Satır"), QStringLiteral("Kod"), QStringLiteral("Miktar"),
                                      QStringLiteral("Durum"), QStringLiteral("Stok"), QStringLiteral("Açıklama"),
                                      QStringLiteral("Net Fiyat")});
    tablo->verticalHeader()->hide();
    // Cells cannot be edited; the only input in the table is the candidate combo.
    tablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tablo->setSelectionBehavior(QAbstractItemView::SelectRows);
    tablo->horizontalHeader()->setSectionResizeMode(KAciklama, QHeaderView::Stretch);
    tablo->setColumnWidth(KSatir, 50);
    tablo->setColumnWidth(KKod, 130);
    tablo->setColumnWidth(KMiktar, 70);
    tablo->setColumnWidth(KDurum, 150);
    tablo->setColumnWidth(KStok, 260);

    ilerleme = new QProgressBar;
    ilerleme->setObjectName(QStringLiteral("ilerleme"));
    ilerleme->setVisible(false);
    IptalTus = new QPushButton(QStringLiteral("İptal"));
    IptalTus->setVisible(false);
    ozet = new QLabel;
    SepeteEkle = new QPushButton(QStringLiteral("Sepete Ekle"));
    SepeteEkle->setDefault(true);
    Kapat = new QPushButton(QStringLiteral("Kapat"));
    auto *alt = new QHBoxLayout;
    alt->addWidget(ozet, 1);
    alt->addWidget(ilerleme, 1);
    alt->addWidget(IptalTus);
    alt->addWidget(SepeteEkle);
    alt->addWidget(Kapat);

    auto *l = new QVBoxLayout(this);
    l->addWidget(metin);
    l->addLayout(ust);
    l->addWidget(tablo, 1);
    l->addLayout(alt);
    resize(960, 600);

    connect(DosyaAc, &QPushButton::clicked, this, [this] { guarded([this] { DosyaAcClick(); }); });
    connect(KontrolEt, &QPushButton::clicked, this, [this] { guarded([this] { KontrolEtClick(); }); });
    connect(Temizle, &QPushButton::clicked, this, [this] { guarded([this] { TemizleClick(); }); });
    connect(SepeteEkle, &QPushButton::clicked, this, [this] { guarded([this] { SepeteEkleClick(); }); });
    // Cancel goes straight to the engine, which stops after the call in progress.
    connect(IptalTus, &QPushButton::clicked, m_motor, &HizliSiparisMotoru::iptal);
    connect(Kapat, &QPushButton::clicked, this, &QDialog::close);
    connect(m_motor, &HizliSiparisMotoru::ilerleme, this, [this](int bitti, int toplam) {
        // A maximum of at least 1 keeps a run of zero codes from showing a 0 of 0 busy bar.
        ilerleme->setMaximum(std::max(toplam, 1));
        ilerleme->setValue(bitti);
        ilerleme->setFormat(QStringLiteral("%v / %m"));
    });
    // No run yet, so every button starts enabled and the bar hidden.
    dugmeler();
}

THizliSiparis::~THizliSiparis()
{
    m_motor->iptal(); // a worker still running stops after its call and hands nothing back
}

void THizliSiparis::dugmeler()
{
    const bool calisiyor = m_motor->calisiyor();
    // Add and search are both locked while a run goes, so this window never runs two at once.
    for (QPushButton *b : {DosyaAc, KontrolEt, Temizle, SepeteEkle})
        b->setEnabled(!calisiyor);
    // The bar and "İptal" only while a run goes on; the lines stay as they are meanwhile.
    ilerleme->setVisible(calisiyor);
    IptalTus->setVisible(calisiyor);
    metin->setReadOnly(calisiyor);
}

void THizliSiparis::TemizleClick()
{
    metin->clear();
    m_satirlar.clear();
    tablo->setRowCount(0);
    ozet->clear();
}

void THizliSiparis::KontrolEtClick()
{
    // The whole text is parsed again on each check; a header line is dropped.
    const QList<HizliSatir> satirlar = HizliSatirlar(metin->toPlainText());
    if (satirlar.isEmpty()) {
        ShowWarning(QStringLiteral("Lütfen her satıra bir stok kodu ve miktar giriniz."));
        return;
    }
    satirlariCoz(satirlar);
}

void THizliSiparis::DosyaAcClick()
{
    const QString yol = Seams::instance().openFileName(
        QStringLiteral("Sipariş dosyası (*.csv *.txt *.xls);;Tüm dosyalar (*)"));
    // An empty path means the file dialog was cancelled.
    if (yol.isEmpty())
        return;
    const HizliDosya d = HizliDosyaOku(yol);
    if (!d.hata.isEmpty()) {
        ShowError(d.hata);
        return;
    }
    if (d.satirlar.isEmpty()) {
        ShowWarning(QStringLiteral("Dosyada sipariş satırı yok."));
        return;
    }
    satirlariCoz(d.satirlar);
}

void THizliSiparis::satirlariCoz(const QList<HizliSatir> &satirlar)
{
    // Ignored while a run goes; the buttons are locked then, and queued lines come back through
    // bekleyeniCoz once the run has ended.
    if (m_motor->calisiyor())
        return;
    m_satirlar.clear();
    QStringList kodlar;
    // Lines with an invalid quantity, or a code that folds to empty, are settled here with no
    // search; the rest stay Bekliyor and their codes go to the engine, which merges duplicates.
    for (const HizliSatir &g : satirlar) {
        Satir s;
        s.girdi = g;
        if (!g.miktarGecerli)
            s.durum = SatirDurumu::MiktarGecersiz;
        else if (HizliKodKatla(g.kod).isEmpty())
            s.durum = SatirDurumu::Bulunamadi;
        else
            kodlar << g.kod;
        m_satirlar << s;
    }
    // Repaints are held while every row is rebuilt.
    tablo->setUpdatesEnabled(false);
    tablo->clearContents();
    tablo->setRowCount(int(m_satirlar.size()));
    for (int i = 0; i < m_satirlar.size(); ++i)
        satirGoster(i);
    tablo->setUpdatesEnabled(true);
    ozetGoster();
    QPointer<THizliSiparis> self(this);
    // cozumAl runs only while this window still exists.
    m_motor->coz(kodlar, [self](QHash<QString, HizliCozum> cozum) {
        if (self)
            self->cozumAl(cozum);
    });
    // Called after coz so the buttons show the run just started.
    dugmeler();
}

void THizliSiparis::musteriDegisti()
{
    // Every line not yet added is queued; added lines leave the table, since satirlariCoz rebuilds
    // m_satirlar from the queue.
    QList<HizliSatir> girdiler;
    for (const Satir &s : m_satirlar)
        if (s.durum != SatirDurumu::Eklendi)
            girdiler << s.girdi;
    if (girdiler.isEmpty())
        return;
    m_bekleyen = girdiler;
    // While a run goes it is cancelled, and its callback (cozumAl or the add report) starts the
    // queue.
    if (m_motor->calisiyor())
        m_motor->iptal();
    else
        bekleyeniCoz();
}

void THizliSiparis::bekleyeniCoz()
{
    if (!m_bekleyen)
        return;
    // The queue is taken and cleared before searching so it cannot be started twice.
    const QList<HizliSatir> girdiler = *m_bekleyen;
    m_bekleyen.reset();
    satirlariCoz(girdiler);
}

void THizliSiparis::cozumAl(const QHash<QString, HizliCozum> &cozum)
{
    tablo->setUpdatesEnabled(false);
    for (int i = 0; i < m_satirlar.size(); ++i) {
        Satir &s = m_satirlar[i];
        // Only waiting lines change; lines settled before the search keep their state.
        if (s.durum != SatirDurumu::Bekliyor)
            continue;
        const auto c = cozum.constFind(HizliKodKatla(s.girdi.kod));
        // Such a line stays Bekliyor and counts neither as addable nor as a problem in the
        // summary.
        if (c == cozum.constEnd())
            continue; // cancelled before its search
        s.adaylar = c->adaylar;
        s.neden = c->neden;
        if (c->hata)
            s.durum = SatirDurumu::Aranamadi;
        else if (s.adaylar.isEmpty())
            s.durum = SatirDurumu::Bulunamadi;
        else if (s.adaylar.size() == 1)
            s.durum = SatirDurumu::Bulundu;
        else
            s.durum = SatirDurumu::Secilecek;
        satirGoster(i);
    }
    tablo->setUpdatesEnabled(true);
    dugmeler();
    ozetGoster();
    // Lines that could not be searched are said with the reason, not only marked.
    const auto aranamayan = std::find_if(m_satirlar.cbegin(), m_satirlar.cend(),
                                         [](const Satir &s) { return s.durum == SatirDurumu::Aranamadi; });
    // No warning while a new search is queued, since those lines are about to be searched again;
    // the reason given is that of the first line that failed.
    if (aranamayan != m_satirlar.cend() && !m_bekleyen) {
        const auto kac = std::count_if(m_satirlar.cbegin(), m_satirlar.cend(),
                                       [](const Satir &s) { return s.durum == SatirDurumu::Aranamadi; });
        ShowWarning(QStringLiteral("%1 satır katalogda aranamadı: %2").arg(kac).arg(aranamayan->neden));
    }
    // The engine is idle by now, because bitir ran before this callback.
    bekleyeniCoz();
}

void THizliSiparis::sec(int i, int aday)
{
    Satir &s = m_satirlar[i];
    // aday -1 is the "Seçiniz" entry and clears the choice; other lines and indexes out of range
    // are ignored.
    if (s.durum != SatirDurumu::Secilecek || aday < -1 || aday >= s.adaylar.size())
        return;
    s.secilen = aday;
    satirGoster(i);
    ozetGoster();
}

void THizliSiparis::satirGoster(int i)
{
    const Satir &s = m_satirlar[i];
    // Each call puts new items in every column in place of the old ones; numeric columns are
    // right-aligned.
    const auto hucre = [this, i](int kolon, const QString &text) {
        auto *item = new QTableWidgetItem(text);
        if (kolon == KSatir || kolon == KMiktar || kolon == KFiyat)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tablo->setItem(i, kolon, item);
        return item;
    };
    hucre(KSatir, QString::number(s.girdi.no));
    hucre(KKod, s.girdi.kod);
    hucre(KMiktar, s.girdi.miktarGecerli ? miktarMetni(s.girdi.miktar) : s.girdi.miktarMetni);
    QString durum = SatirDurumuMetni(s.durum);
    // A chosen line keeps its Secilecek state; only the text says it was chosen.
    if (s.durum == SatirDurumu::Secilecek && s.secilen >= 0)
        durum = QStringLiteral("Seçildi");
    QTableWidgetItem *d = hucre(KDurum, durum);
    // These states are the same ones ozetGoster counts as problems; waiting lines get neither
    // colour.
    const bool sorun = s.durum == SatirDurumu::Bulunamadi || s.durum == SatirDurumu::MiktarGecersiz
                       || s.durum == SatirDurumu::Aranamadi || s.durum == SatirDurumu::Eklenemedi
                       || (s.durum == SatirDurumu::Secilecek && s.secilen < 0);
    if (sorun)
        d->setForeground(QColor(0xB0, 0x20, 0x20));
    else if (s.durum != SatirDurumu::Bekliyor)
        d->setForeground(QColor(0x1E, 0x7B, 0x34));
    // Carries the server's or the connection's reason; empty for lines without one.
    d->setToolTip(s.neden);

    // The old combo goes on every redraw; a new one is made only for a line with several
    // candidates.
    tablo->removeCellWidget(i, KStok);
    const HizliAday *a = nullptr;
    if (s.durum == SatirDurumu::Secilecek) {
        auto *combo = new QComboBox;
        combo->addItem(QStringLiteral("Seçiniz (%1 eşleşme)").arg(s.adaylar.size()));
        for (const HizliAday &x : s.adaylar)
            combo->addItem(adayMetni(x));
        // Entry 0 is the prompt, so candidate n sits at n + 1 and no choice (-1) shows the prompt.
        combo->setCurrentIndex(s.secilen + 1);
        // Queued: the combo is replaced while it tells of the change.
        connect(combo, &QComboBox::activated, this, [this, i](int index) {
            // index - 1 maps the entry back to a candidate, the prompt to -1.
            QMetaObject::invokeMethod(this, [this, i, index] { sec(i, index - 1); }, Qt::QueuedConnection);
        });
        tablo->setCellWidget(i, KStok, combo);
        hucre(KStok, {});
        if (s.secilen >= 0)
            a = &s.adaylar[s.secilen];
    } else if (s.adaylar.size() == 1) {
        a = &s.adaylar.front();
        hucre(KStok, a->kaynak.barkod);
    } else {
        hucre(KStok, {});
    }
    hucre(KAciklama, a ? a->kaynak.stokadi : QString());
    // The column shows NETFIYAT, while the add sends FIYAT with the rates.
    hucre(KFiyat, a ? ParaMetni(a->netFiyat) : QString());
}

void THizliSiparis::ozetGoster()
{
    // Waiting lines count in none of the three, so during a search the sum can fall below the line
    // total.
    int bulunan = 0, sorunlu = 0, eklenen = 0;
    for (const Satir &s : m_satirlar) {
        if (s.durum == SatirDurumu::Eklendi)
            ++eklenen;
        else if (s.durum == SatirDurumu::Bulundu || (s.durum == SatirDurumu::Secilecek && s.secilen >= 0))
            ++bulunan;
        else if (s.durum != SatirDurumu::Bekliyor)
            ++sorunlu;
    }
    ozet->setText(QStringLiteral("%1 satır: %2 eklenebilir, %3 sorunlu, %4 eklendi")
                      .arg(m_satirlar.size())
                      .arg(bulunan)
                      .arg(sorunlu)
                      .arg(eklenen));
}

void THizliSiparis::SepeteEkleClick()
{
    if (m_motor->calisiyor())
        return;
    QList<HizliEklenecek> eklenecek;
    QList<int> hangi;
    for (int i = 0; i < m_satirlar.size(); ++i) {
        const Satir &s = m_satirlar[i];
        // Bulundu takes its only candidate and Secilecek the chosen one; every other state,
        // Eklendi included, is skipped, so a second press does not add a line twice.
        const int aday = s.durum == SatirDurumu::Bulundu ? 0 : s.durum == SatirDurumu::Secilecek ? s.secilen : -1;
        if (aday < 0)
            continue;
        eklenecek << HizliEklenecek{s.adaylar[aday], s.girdi.miktar};
        // hangi maps each entry sent back to its table row, in the order of the engine's result
        // list.
        hangi << i;
    }
    if (eklenecek.isEmpty()) {
        ShowWarning(QStringLiteral("Sepete eklenecek satır yok."));
        return;
    }
    QPointer<THizliSiparis> self(this);
    m_motor->ekle(eklenecek, [self, hangi](QList<bool> eklendi, QString neden) {
        // With the window gone there is no report; the engine still reloads the basket while its
        // basket owner lives.
        if (!self)
            return;
        THizliSiparis &w = *self;
        for (int k = 0; k < hangi.size(); ++k) {
            // The rows in hangi are still valid: while the run goes satirlariCoz returns at once,
            // Temizle is locked and musteriDegisti only queues.
            Satir &s = w.m_satirlar[hangi[k]];
            s.durum = eklendi.value(k) ? SatirDurumu::Eklendi : SatirDurumu::Eklenemedi;
            // Every line not added gets the one shared reason.
            s.neden = eklendi.value(k) ? QString() : neden;
            w.satirGoster(hangi[k]);
        }
        w.dugmeler();
        w.ozetGoster();
        // What went in and what was left, in one message.
        const int eklenen = int(eklendi.count(true));
        QStringList kalan;
        // Lists every line not in the basket, including those never sent, such as not found or
        // with an invalid quantity.
        for (const Satir &s : w.m_satirlar)
            if (s.durum != SatirDurumu::Eklendi)
                kalan << QStringLiteral("Satır %1: %2 – %3").arg(s.girdi.no).arg(s.girdi.kod, SatirDurumuMetni(s.durum));
        QString rapor = QStringLiteral("%1 satır sepete eklendi.").arg(eklenen);
        if (!kalan.isEmpty()) {
            rapor += QStringLiteral("\n%1 satır eklenmedi:").arg(kalan.size());
            // At most kRaporSatiri lines; the rest are only counted.
            for (int k = 0; k < std::min<qsizetype>(kalan.size(), kRaporSatiri); ++k)
                rapor += QLatin1Char('\n') + kalan[k];
            if (kalan.size() > kRaporSatiri)
                rapor += QStringLiteral("\n... ve %1 satır daha (pencerede listelenir)").arg(kalan.size() - kRaporSatiri);
            if (!neden.isEmpty())
                rapor += QStringLiteral("\nNeden: ") + neden;
        }
        ShowInfo(rapor);
        w.bekleyeniCoz();
    });
    dugmeler();
}

// ---- the menu item -----------------------------------------------------------

QuickOrder::QuickOrder(Shell &shell, const SessionContext &session, const ItemEntry &entry, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session), m_entry(entry),
      m_tekrar(new HizliSiparisMotoru(session, entry, this))
{
    // Ctrl+Q opens or brings forward the quick order window.
    HizliSiparis = shell.addMenuItem(QStringLiteral("HizliSiparis"), QStringLiteral("Hızlı Sipariş"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Q));
    HizliSiparis->setToolTip(QStringLiteral("Kod ve miktar listesini (yapıştırma, CSV veya Excel) sepete ekler"));
    connect(HizliSiparis, &QAction::triggered, this, [this] { guarded([this] { ac(); }); });
}

THizliSiparis *QuickOrder::ac()
{
    // A new window is made only when none is held; passing this as basketOwner lets an add still
    // running after the window closes reload the basket.
    if (!m_window)
        m_window = new THizliSiparis(m_session, m_entry, m_shell.dialogOwner(), this);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return m_window;
}

void QuickOrder::musteriDegisti()
{
    // Only an open window searches its lines again; reorders through m_tekrar are not touched.
    if (m_window)
        m_window->musteriDegisti();
}
