#include "ayrintisiparis.h"

#include "callframe.h"
#include "datagrid.h"
#include "orderpanels.h"
#include "sessioncontext.h"
#include "siparishesap.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using S = Show;
using K = Kind;

const GridColumn kLineColumns[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", 1, S::Yes},
    {"SIRANO", {}, 0, S::Never},
    {"SIPARISNO", "Sipariş No", 0, S::Available},
    {"CARINO", {}, 0, S::Never},
    {"TARIH", "Tarih", 1, S::Available},
    {"AKTAR", {}, 0, S::Never},
    {"STOKNO", {}, 0, S::Never},
    {"BARKOD", "Barkod", 2, S::Yes},
    {"FINISHKOD", "FinishKod", 2, S::Yes},
    {"OEMNO", "OEMNo", 2, S::Yes},
    {"STOKADI", "Stok Açıklama", 3, S::Yes},
    {"MIKTAR", "Miktar", 1, S::Yes},
    {"BIRIMFIYAT", "Birim Fiyat", 1, S::Yes},
    {"TUTAR", "Tutar", 1, S::Yes},
    {"INDIRIMYAZI", "İn.Oranı%", 2, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"INDIRIMORANI1", "İn.Oranı%", 1, S::Available},
    {"INDIRIMORANI2", {}, 1, S::Available},
    {"INDIRIMORANI3", {}, 1, S::Available},
    {"INDIRIMORANI4", {}, 1, S::Available},
    {"INDIRIMTUTAR", "İndirim Tutar", 0, S::Never},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, S::Yes},
    {"KDV", {}, 1, S::Yes},
    {"VERGITUTARI", "Vergi Tutarı", 1, S::Yes},
    {"NETTUTAR", "Net Tutar", 1, S::Yes},
    {"KUR", "Kur", 1, S::Available},
    {"KURTL", {}, 0, S::Never},
    {"VERENIDNO", {}, 0, S::Never},
    {"TESLIMID", {}, 0, S::Never},
    {"KARGOID", {}, 0, S::Never},
    {"IDNO", {}, 0, S::Never},
    {"VERENSIRANO", {}, 0, S::Never},
    {"STOK_STOKNO", {}, 0, S::Never},
    {"URETICIKODU", {}, 0, S::Never},
    {"TESLIM", {}, 0, S::Never},
    {"KARGO", {}, 0, S::Never},
    {"SAAT", "Saat", 1, S::Available},
    {"ACIKLAMA", "Açıklama", 1, S::Available},
    {"VEREN", "Veren", 1, S::Yes},
    {"CARIKOD", "Cari Kod", 0, S::Never},
    {"CARIADI", "Cari Adı", 0, S::Never},
    {"OEM1", {}, 1, S::Available},
    {"OEM2", {}, 1, S::Available},
    {"OEM3", {}, 1, S::Available},
    {"OEM4", {}, 1, S::Available},
    {"DIGERADI", {}, 1, S::Available},
    {"DPKOD", {}, 1, S::Available},
    {"PKOD", {}, 1, S::Available},
    {"MARKA", "Marka", 1, S::Available},
    {"MODEL", "Model", 1, S::Available},
    {"ANAGRUP", "Ana Grup", 1, S::Available},
    {"OZELKOD", "Özel Kod", 1, S::Available},
    {"TESLIMEDILEN", "Teslim Edilen", 1, S::Yes},
    {"KALAN", "Kalan Bakiye", 1, S::Yes},
};

} // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    cxGrid2 = new DataGrid(kLineColumns);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&sepet);
    cxGrid2->setFooterCount(QStringLiteral("VERILISTARIHI"));
    cxGrid2->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid2->setFooterSum(QStringLiteral("KALAN"));

    tutar = new TotalsBox;
    aratoplaml = tutar->aratoplaml;
    indiriml = tutar->indiriml;
    nettutarl = tutar->nettutarl;
    vergil = tutar->vergil;
    geneltoplaml = tutar->geneltoplaml;
    bilgiler = new OrderInfoBox;
    _sipdurun = bilgiler->_sipdurun;
    _teslimcinsi = bilgiler->_teslimcinsi;
    _kargocinsi = bilgiler->_kargocinsi;
    _kargo = bilgiler->_kargo;
    _veren = bilgiler->_veren;
    _sizin = bilgiler->_sizin;
    _bizim = bilgiler->_bizim;

    Button1 = new QPushButton(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(bilgiler, 1);
    bottom->addWidget(tutar);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid2, 1);
    layout->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxGrid2, &DataGrid::resized, this, &Tayrinti_siparis::cxGrid2Resize);
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    delete cxGrid2; // before the dataset it shows
}

bool Tayrinti_siparis::Ac(const SessionContext &session, int idno)
{
    DSConnection &bagc = session.connection();
    const int carino = session.carino();
    auto lines = Call(bagc, Report::Final, [&](TServerMethods1Client &p) { return std::move(*p.SiparisAyrintisi2(carino, idno)); });
    if (lines.failed()) {
        lines.reportError();
        return false;
    }
    if (lines) {
        sepet.loadFromReader(std::move(lines.value()));
        FormatFloatFields(sepet);
    }
    auto footer = Call(bagc, Report::Final, [&](TServerMethods1Client &p) {
        TSiparisDipAyrinti copy;
        if (const TSiparisDipAyrinti *received = p.SiparisAytintisiDip(0, idno))
            copy.Kopyala(*received);
        return copy;
    });
    if (footer.failed()) {
        footer.reportError();
        return false;
    }
    if (footer)
        asagi.Kopyala(footer.value());
    SepetHesapla();
    return true;
}

void Tayrinti_siparis::SepetHesapla()
{
    tutar->showTotals(::SepetHesapla(sepet));
    showFooter();
}

void Tayrinti_siparis::showFooter()
{
    bilgiler->showFooter(asagi, BizimNotu(asagi));
    if (const QScreen *s = screen())
        resize(s->size().width() - 100, s->size().height() - 150);
}

void Tayrinti_siparis::cxGrid2Resize()
{
    cxGrid2->layoutByWeights();
}
