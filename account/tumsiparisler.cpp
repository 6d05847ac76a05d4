#include "tumsiparisler.h"

#include "callframe.h"
#include "datagrid.h"
#include "sessioncontext.h"
#include "statusicons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

using S = Show;
using K = Kind;

const GridColumn kMovementColumns[] = {
    {"VERILISTARIHI", "Sipariş Tarihi", 1, S::Yes},
    {"SIRANO", {}, 0, S::Never},
    {"SIPARISNO", "Sipariş No", 0, S::Never},
    {"TARIH", "Tarih", 1, S::Available},
    {"AKTAR", {}, 0, S::Never},
    {"STOKNO", {}, 0, S::Never},
    {"BARKOD", "Barkod", 2, S::Yes},
    {"FINISHKOD", "FinishKod", 2, S::Yes},
    {"OEMNO", "OEMNo", 2, S::Yes},
    {"STOKADI", "Stok Açıklama", 3, S::Yes},
    {"MIKTAR", "Miktar", 1, S::Yes},
    {"BIRIMFIYAT", "Birim Fiyat", 1, S::Yes},
    {"ILKFIYAT", "İlk Fiyat", 0, S::Never},
    {"TUTAR", "Tutar", 1, S::Yes},
    {"INDIRIMORANI1", "İn.Oranı%", 1, S::Yes},
    {"INDIRIMORANI2", {}, 1, S::Never},
    {"INDIRIMORANI3", {}, 1, S::Never},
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
    {"STOKHAR_NO", {}, 0, S::Never},
    {"ELDEKI", "Eldeki", 1, S::Never},
    {"DURUM", "Durum", 1, S::Yes, K::Icon, &StatusIcons::availability},
    {"ALINANSIPARIS", {}, 0, S::Never},
    {"VERILENSIPARIS", {}, 0, S::Never},
};

} // namespace

Ttumsiparisler::Ttumsiparisler(const SessionContext &bilgi, int stokno, QWidget *owner)
    : QDialog(owner), bilgi(bilgi), stokno(stokno), bagim(bilgi.clone())
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    cxGrid1 = new DataGrid(kMovementColumns);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSet(&bakiyesepet);
    cxGrid1->setFooterCount(QStringLiteral("VERILISTARIHI"));
    cxGrid1->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid1->setFooterSum(QStringLiteral("KALAN"));

    Button1 = new QPushButton(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxGrid1, &DataGrid::resized, cxGrid1, &DataGrid::fitToWidth);
    shapeFor(bilgi.customerType());
}

Ttumsiparisler::~Ttumsiparisler()
{
    delete cxGrid1; // before the dataset it shows
}

void Ttumsiparisler::shapeFor(CustomerType type)
{
    if (isRepresentative(type)) {
        cxGrid1->setColumnVisible(QStringLiteral("ELDEKI"), true);
        cxGrid1->setColumnOffered(QStringLiteral("ELDEKI"), true);
    } else if (type == CustomerType::CustomerWithoutStatus) {
        cxGrid1->setColumnVisible(QStringLiteral("DURUM"), false);
        cxGrid1->setColumnOffered(QStringLiteral("DURUM"), false);
    }
}

bool Ttumsiparisler::Getir()
{
    const int carino = bilgi.carino();
    auto lines = Call(*bagim, Report::Direct, [&](TServerMethods1Client &p) { return std::move(*p.TumSiparislerVer(carino, stokno)); });
    if (!lines) {
        reportCallError(lines.error());
        return false;
    }
    bakiyesepet.DisableControls();
    bakiyesepet.loadFromReader(std::move(lines.value()));
    FormatFloatFields(bakiyesepet);
    bakiyesepet.EnableControls();
    cxGrid1->bestFit(); // then fitted to the window's width as it is shown
    return true;
}

void Ttumsiparisler::Goster()
{
    const QScreen *s = screen();
    if (!s)
        return;
    setGeometry(50, 50, s->size().width() - 100, s->size().height() - 150);
}
