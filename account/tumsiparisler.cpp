/*
 * Shows order movements for the session's customer and the dialog's stock number in a grid bound
 * to the bakiyesepet dataset. The constructor builds the grid with count and sum footers and sets
 * its columns by customer type. Getir fetches the rows once over the cloned connection bagim and
 * loads them into the dataset. Goster sizes the window to the screen it is on.
 */
#include "tumsiparisler.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "excelkaydet.h"
#include "orderlinecolumns.h"
#include "sessioncontext.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Ttumsiparisler::Ttumsiparisler(const SessionContext &bilgi, int stokno, QWidget *owner)
    : QDialog(owner), bilgi(bilgi), stokno(stokno), bagim(bilgi.clone())
{
    setObjectName(QStringLiteral("tumsiparisler"));
    setWindowTitle(QStringLiteral("Sipariş Hareketleri"));
    cxGrid1 = new DataGrid(orderLineColumns(OrderLineView::Movements));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSet(&bakiyesepet);
    cxGrid1->setFooterCount(QStringLiteral("VERILISTARIHI"));
    cxGrid1->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid1->setFooterSum(QStringLiteral("KALAN"));

    Button1 = new QPushButton(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button2);
    // guarded wraps the Excel export, so the window's own helper deals with an error raised while
    // saving.
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { ExcelKaydet(*cxGrid1); }); });
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    // Every resize fits the columns to the grid's new width, and this also fits the widths bestFit
    // set in Getir.
    connect(cxGrid1, &DataGrid::resized, cxGrid1, &DataGrid::fitToWidth);
    shapeFor(bilgi.customerType());
}

Ttumsiparisler::~Ttumsiparisler()
{
    delete cxGrid1; // before the dataset it shows
}

void Ttumsiparisler::shapeFor(CustomerType type)
{
    // Representatives get the ELDEKI column shown and offered. Customers without status lose
    // DURUM, both shown and offered. Every other type keeps the grid's default columns.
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
    // The lambda captures carino by reference. Report::Direct chooses how a failure is reported,
    // and reportCallError below reports it when there are no lines.
    auto lines = Call(*bagim, Report::Direct, [&](TServerMethods1Client &p) { return std::move(*p.TumSiparislerVer(carino, stokno)); });
    if (!lines) {
        reportCallError(lines.error());
        return false;
    }
    // The grid's updates are held off while the rows load and the float fields are formatted, then
    // turned back on.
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
    // Without a screen, the geometry stays as it was.
    if (!s)
        return;
    // On a 1920×1080 screen this gives x 50, y 50, width 1820 and height 930.
    setGeometry(50, 50, s->size().width() - 100, s->size().height() - 150);
}
