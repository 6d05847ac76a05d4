/*
 * Builds the invoice detail dialog: a grid of invoice lines bound to the `fatura` dataset, a
 * header box of five read-only labels, and a totals box. Ac makes two server calls, loading the
 * lines into `fatura` and the totals row into `alt`. Only when both calls succeed does it call
 * EnIyile. EnIyile fits the grid, copies the server's totals from the first `alt` row and the
 * header from the first `fatura` row, sizes the window to the screen and applies number formats.
 * The grid keeps a pointer to the member `fatura`, so the destructor deletes the grid before the
 * datasets go.
 */
#include "ayrintifatura.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "errors.h"
#include "excelkaydet.h"
#include "orderpanels.h"
#include "sessioncontext.h"
#include "siparishesap.h"
#include "windowload.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

using S = Show;

// These are the fields of the lines grid, in display order. Each entry gives a field name, a
// caption, a weight of 1 and a Show value. Entries with no caption, such as IDNO or SUBE_NO, are
// all Show::Never.
const GridColumn kInvoiceColumns[] = {
    {"OEMNO", "Oem No", 1, S::Yes},
    {"STOKADI", "Açıklama", 1, S::Yes},
    {"FINISHKOD", "Finish Kod", 1, S::Yes},
    {"MARKA", "Marka", 1, S::Yes},
    {"MODEL", "Model", 1, S::Yes},
    {"ANAGRUP", "Ana Grup", 1, S::Yes},
    {"OZELKOD", "Özel Kod", 1, S::Available},
    {"BIRIM", "Birim", 1, S::Yes},
    {"BARKOD", "Barkod", 1, S::Available},
    {"STOKHAR_HAREKETTARIHI", "Tarih", 1, S::Available},
    {"STOKHAR_HAREKETTIPI2", "Türü", 1, S::Available},
    {"EVRAKNO", "Evrak No", 1, S::Available},
    {"STOKHAR_MIKTAR", "Miktar", 1, S::Yes},
    {"STOKHAR_TLBIRIMFIYATI", "Birim Fiyat", 1, S::Yes},
    {"STOKHAR_TLVERGI", "Vergi", 1, S::Available},
    {"STOKHAR_TLTUTAR", "Tutar", 1, S::Yes},
    {"STOKHAR_INDIRIM1", "%İnd1 ", 1, S::Yes},
    {"STOKHAR_INDIRIM2", "%İnd2", 1, S::Yes},
    {"STOKHAR_INDIRIM3", "%İnd3", 1, S::Never},
    {"STOKHAR_INDIRIM4", "%İnd4", 1, S::Never},
    {"STOKHAR_INDIRIM5", "%İnd5", 1, S::Never},
    {"STOKHAR_INDIRIM6", "%İnd6", 1, S::Never},
    {"STOKHAR_INDIRIM7", "%İnd7", 1, S::Never},
    {"STOKHAR_INDIRIM8", "%İnd8", 1, S::Never},
    {"STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", 1, S::Never},
    {"STOKHAR_DOVIZVERGI", "Döviz Vergi", 1, S::Never},
    {"STOKHAR_DOVIZTUTAR", "Döviz Tutar", 1, S::Never},
    {"IRSALIYEEVRAKNO", "İrsaliye No", 1, S::Available},
    {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi", 1, S::Available},
    {"KDV", "Kdv", 1, S::Yes},
    {"STOKHAR_PARTI", "Parti", 1, S::Never},
    {"STOKHAR_BEDEN", "Beden", 1, S::Never},
    {"STOKHAR_RENK", "Renk", 1, S::Never},
    {"SATIRACIKLMASI", "Açıklama", 1, S::Available},
    {"STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı", 1, S::Yes},
    {"STOKHAR_MASRAF1", "%Masraf1", 1, S::Never},
    {"STOKHAR_MASRAF2", "%Masraf2", 1, S::Never},
    {"STOKHAR_TOPLAMMASRAF", "Masraf Toplamı", 1, S::Yes},
    {"STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", 1, S::Never},
    {"STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", 1, S::Never},
    {"STOKHAR_SAAT", "Saat", 1, S::Available},
    {"STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat", 1, S::Yes},
    {"STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", 1, S::Never},
    {"STOKHAR_NETTLTUTAR", "Net Tutar", 1, S::Yes},
    {"STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", 1, S::Never},
    {"STOKHAR_KURTL", "KurTL", 1, S::Never},
    {"STOKHAR_VADE", "Vade(Gün)", 1, S::Available},
    {"SIPARISTIPI", {}, 1, S::Never},
    {"IRSALIYETIPINO", {}, 1, S::Never},
    {"STOKCARIKOD", {}, 1, S::Never},
    {"SUBE_NO", {}, 1, S::Never},
    {"STOKHAR_CARINO", {}, 1, S::Never},
    {"KUR_KURSIMGE", {}, 1, S::Never},
    {"URETICIKODU", {}, 1, S::Never},
    {"DPKOD", {}, 1, S::Never},
    {"ENADI", {}, 1, S::Never},
    {"PKOD", {}, 1, S::Never},
    {"BELGENO", {}, 1, S::Never},
    {"IDNO", {}, 1, S::Never},
    {"SIPARISEVRAKNO", "Sipariş EvrakNo", 1, S::Available},
    {"SIPARISTARIHI", "Sipariş Tarihi", 1, S::Available},
    {"IRSALIYETIP2", "İrsaliye Tipi", 1, S::Available},
    {"SATICIADI", "Satıcısı", 1, S::Never},
};

// The display text of a field on the current row; empty when there is none.
QString currentText(TClientDataSet &ds, const char *field)
{
    // FindField yields an invalid TField when the server sent no such field, and then the label is
    // simply left blank.
    const TField f = ds.FindField(QLatin1String(field));
    return f.isValid() ? f.DisplayText() : QString();
}

// The number of a field on the first row; a dataset that never arrived throws.
double firstRowNumber(TClientDataSet &ds, const char *field)
{
    // An inactive dataset means the totals rows were never loaded. The error names the missing
    // field, e.g. "TOPLAM alanı bulunamadı", and the exception leaves EnIyile before any header
    // label is set.
    if (!ds.Active())
        throw ConversionError(QStringLiteral("%1 alanı bulunamadı").arg(QLatin1String(field)));
    // Every total is read from row one, whatever row was current before.
    ds.First();
    return ds.FieldByName(QLatin1String(field)).AsFloat();
}

} // namespace

// The constructor builds the grid, the header form and the totals box, and leaves every label
// empty until EnIyile fills it.
Tayrinti_fatura::Tayrinti_fatura(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_fatura"));
    setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));
    // The grid gets the address of the member `fatura`, which must outlive it.
    cxGrid2 = new DataGrid(kInvoiceColumns);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&fatura);
    // The footer shows a count over OEMNO and a sum of STOKHAR_MIKTAR.
    cxGrid2->setFooterCount(QStringLiteral("OEMNO"));
    cxGrid2->setFooterSum(QStringLiteral("STOKHAR_MIKTAR"));

    auto *header = new QGroupBox(QStringLiteral("Evrak Bilgileri"));
    auto *form = new QFormLayout(header);
    // Each entry pairs a caption with the address of a label member, so the loop both creates each
    // label and stores it in its member.
    const struct { const char *caption; QLabel **value; } rows[] = {
        {"Tarih:", &_tarih}, {"Evrak Cinsi:", &_evrakcinsi}, {"Temsilci:", &_saticiadi},
        {"Evrak No:", &_evrakno}, {"Vade (Gün):", &_vadegun},
    };
    for (const auto &row : rows) {
        *row.value = new QLabel;
        (*row.value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromUtf8(row.caption), *row.value);
    }
    tutar = new TotalsBox;
    // layoutDocumentWindow places the grid, the header and the totals, and returns the close and
    // Excel buttons, which are kept as Kapat and Button2.
    const DocumentButtons buttons = layoutDocumentWindow(*this, cxGrid2, header, tutar);
    Kapat = buttons.close;
    Button2 = buttons.excel;
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { ExcelKaydet(*cxGrid2); }); });

    // Column widths are refitted whenever the grid is resized.
    connect(cxGrid2, &DataGrid::resized, cxGrid2, &DataGrid::fitToWidth);
}

Tayrinti_fatura::~Tayrinti_fatura()
{
    delete cxGrid2; // before the dataset it shows
}

// Failing either call returns false before EnIyile runs, so labels and totals stay empty.
bool Tayrinti_fatura::Ac(const SessionContext &session, int idno)
{
    DSConnection &bagc = session.connection();
    const int carino = session.carino();
    // The `||` short-circuits: FaturaAltGetir is called only after FaturaGetir's rows were taken.
    // Only the lines call is given the session's carino.
    if (!takeRows(Call(bagc, Report::Final, [&](TServerMethods1Client &p) { return std::move(*p.FaturaGetir(carino, idno)); }),
                  fatura)
        || !takeRows(Call(bagc, Report::Final, [&](TServerMethods1Client &p) { return std::move(*p.FaturaAltGetir(idno)); }),
                     alt))
        return false;
    EnIyile();
    return true;
}

void Tayrinti_fatura::EnIyile()
{
    cxGrid2->bestFit();
    // The server's totals: nothing is summed here.
    tutar->aratoplaml->setText(formatToplam(firstRowNumber(alt, "TOPLAM")));
    // Each firstRowNumber call moves `alt` to its first row again; the five values come from the
    // server and are only formatted here.
    tutar->indiriml->setText(formatToplam(firstRowNumber(alt, "TOPLAMINDIRIM")));
    tutar->nettutarl->setText(formatToplam(firstRowNumber(alt, "MATRAH")));
    tutar->geneltoplaml->setText(formatToplam(firstRowNumber(alt, "KDVDAHIL")));
    tutar->vergil->setText(formatToplam(firstRowNumber(alt, "KDVTUTAR")));
    // The header labels are read from the first invoice line.
    fatura.First();
    _tarih->setText(currentText(fatura, "STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(currentText(fatura, "STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(currentText(fatura, "SATICIADI"));
    _evrakno->setText(currentText(fatura, "EVRAKNO"));
    _vadegun->setText(currentText(fatura, "STOKHAR_VADE"));
    // The window takes the screen size less 80 by 150 pixels, e.g. 1840×930 on a 1920×1080 screen.
    // When screen() is null, the size is left as it was.
    if (const QScreen *s = screen())
        resize(s->size().width() - 80, s->size().height() - 150);
    FormatFloatFields(fatura);
}
