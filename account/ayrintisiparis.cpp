/*
 * Builds the order detail dialog: a lines grid bound to `sepet`, an order info box for the footer,
 * a totals box and a hidden reorder button. Ac loads the lines, then the footer into `asagi`, then
 * SepetHesapla sums the totals from `sepet` and shows the footer. The reorder button becomes
 * visible only once setReorder gets a link whose reorder member is set. Button3Click then passes
 * the selected records to TekrarSiparisVer, or none when fewer than two lines are selected, which
 * stands for every line.
 */
#include "ayrintisiparis.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "excelkaydet.h"
#include "orderlinecolumns.h"
#include "orderpanels.h"
#include "sessioncontext.h"
#include "siparishesap.h"
#include "windowload.h"

#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <algorithm>

Tayrinti_siparis::Tayrinti_siparis(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ayrinti_siparis"));
    setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
    // The column set is the shared order-line one in its Detail form. The footer counts
    // VERILISTARIHI and sums MIKTAR and KALAN.
    cxGrid2 = new DataGrid(orderLineColumns(OrderLineView::Detail));
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&sepet);
    cxGrid2->setFooterCount(QStringLiteral("VERILISTARIHI"));
    cxGrid2->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid2->setFooterSum(QStringLiteral("KALAN"));

    tutar = new TotalsBox;
    bilgiler = new OrderInfoBox;
    const DocumentButtons buttons = layoutDocumentWindow(*this, cxGrid2, bilgiler, tutar);
    Button1 = buttons.close;
    Button2 = buttons.excel;
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { ExcelKaydet(*cxGrid2); }); });

    // Several lines may be selected to order them again.
    cxGrid2->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Button3 = new QPushButton(QStringLiteral("Tekrar Sipariş Ver"));
    Button3->setToolTip(QStringLiteral("Seçili satırları (seçim yoksa tüm satırları) bugünkü fiyatlarla sepete ekler"));
    Button3->hide();
    // Button3 is inserted right after Button2 in the first box layout found to hold it.
    for (QBoxLayout *box : findChildren<QBoxLayout *>()) {
        if (const int at = box->indexOf(Button2); at >= 0) {
            box->insertWidget(at + 1, Button3);
            break;
        }
    }
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });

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
    if (!takeRows(Call(bagc, Report::Final, [&](TServerMethods1Client &p) { return std::move(*p.SiparisAyrintisi2(carino, idno)); }),
                  sepet))
        return false;
    FormatFloatFields(sepet);
    // The reply is copied into a local value inside the call. A null reply leaves a
    // default-constructed footer.
    auto footer = Call(bagc, Report::Final, [&](TServerMethods1Client &p) {
        TSiparisDipAyrinti copy;
        if (const TSiparisDipAyrinti *received = p.SiparisAytintisiDip(0, idno))
            copy.Kopyala(*received);
        return copy;
    });
    // Only a failed call stops the window. A result that did not fail but holds no value leaves
    // `asagi` unchanged and still goes on to the totals.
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
    // Unlike the invoice window, the totals are summed here over the loaded lines.
    tutar->showTotals(::SepetHesapla(sepet));
    showFooter();
}

void Tayrinti_siparis::showFooter()
{
    bilgiler->showFooter(asagi, BizimNotu(asagi));
    if (const QScreen *s = screen())
        resize(s->size().width() - 100, s->size().height() - 150);
}

void Tayrinti_siparis::setReorder(ReorderLink link)
{
    m_reorder = std::move(link);
    // The button follows whether the link's reorder member is set, so an empty link hides it
    // again.
    Button3->setVisible(bool(m_reorder.reorder));
}

std::vector<int> Tayrinti_siparis::selectedRecords() const
{
    const QModelIndexList rows = cxGrid2->view()->selectionModel()->selectedRows();
    // Exactly one selected row counts as no selection.
    if (rows.size() < 2)
        return {};
    // Selection rows are view rows, which differ from dataset rows once the view is sorted. For
    // example, view rows 0 and 2 with order {5,1,3} give records 5 and 3, sorted to {3,5}. Rows
    // outside `order` are skipped.
    const std::vector<int> order = cxGrid2->recordsInViewOrder();
    std::vector<int> out;
    for (const QModelIndex &i : rows)
        if (i.row() >= 0 && size_t(i.row()) < order.size())
            out.push_back(order[size_t(i.row())]);
    std::sort(out.begin(), out.end());
    return out;
}

void Tayrinti_siparis::Button3Click()
{
    TekrarSiparisVer(m_reorder, ReorderLines(sepet, selectedRecords()));
}

void Tayrinti_siparis::cxGrid2Resize()
{
    cxGrid2->layoutByWeights();
}
