/*
 * Shows two reports for a date range in a maximised dialog: orders taken and stock items sold,
 * each on its own tab with a grid. "Göster" runs the report of the visible tab through runReport.
 * runReport calls the server on the dialog's own connection, reloads the matching dataset and
 * refits its grid. Raporlar hooks the shell's "R1" menu item, when it exists, to open a fresh
 * dialog with a cloned connection on each click.
 */
#include "raporform.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "seams.h"
#include "sessioncontext.h"
#include "shell.h"
#include "tarihsec.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Headers show the field names.
const GridColumn kOrderColumns[] = {
    {"SATICIADI", {}, 1, Show::Never},
    {"TARIH", {}, 1, Show::Yes},
    {"VERGI", {}, 1, Show::Yes},
    {"NETTUTAR", {}, 1, Show::Yes},
    {"TUTAR", {}, 1, Show::Yes},
    {"KARGO", {}, 1, Show::Yes},
    {"TESLIM", {}, 1, Show::Yes},
    {"VEREN", {}, 1, Show::Yes},
    {"CARIKOD", {}, 1, Show::Yes},
    {"CARIADI", {}, 2, Show::Yes},
    {"DURUM", {}, 1, Show::Yes},
    {"KARGOADI", {}, 1, Show::Yes},
    {"IDNO", {}, 1, Show::Never},
    {"CARINO", {}, 1, Show::Never},
    {"KUR", {}, 1, Show::Never},
    {"KURTL", {}, 1, Show::Never},
    {"VERENIDNO", {}, 1, Show::Never},
};

// Columns of the sold-items grid; the four numeric ones get footer sums in the constructor.
const GridColumn kStockColumns[] = {
    {"BARKOD", {}, 1, Show::Yes},   {"KOD", {}, 1, Show::Yes},      {"ADI", {}, 2, Show::Yes},
    {"DEPARTMAN", {}, 1, Show::Yes}, {"MIKTAR", {}, 1, Show::Yes},  {"NETTUTAR", {}, 1, Show::Yes},
    {"TLVERGI", {}, 1, Show::Yes},  {"TUTAR", {}, 1, Show::Yes},
};

} // namespace

Traporform::Traporform(const SessionContext &session, std::shared_ptr<DSConnection> bag_, QWidget *owner)
    : QDialog(owner), bag(std::move(bag_)), sbilgi(session)
{
    setWindowTitle(QStringLiteral("Raporlar"));
    tarih1 = new QDateEdit(QDate::currentDate());
    tarih2 = new QDateEdit(QDate::currentDate());
    for (QDateEdit *p : {tarih1, tarih2}) {
        p->setCalendarPopup(true);
        p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    Button1 = new QPushButton(QStringLiteral("Göster"));
    Button1->setAutoDefault(false);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarihler")));
    top->addWidget(tarih1);
    top->addWidget(tarih2);
    top->addWidget(Button1);
    top->addStretch();

    cxGrid1 = new DataGrid(kOrderColumns);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSet(&siparis);
    // The orders grid gets a footer sum of TUTAR and a row count under TARIH, and is grouped by
    // SATICIADI, a column that is itself never shown.
    cxGrid1->setFooterSum(QStringLiteral("TUTAR"));
    cxGrid1->setFooterCount(QStringLiteral("TARIH"));
    cxGrid1->setGroupBy(QStringLiteral("SATICIADI"));
    cxGrid2 = new DataGrid(kStockColumns);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&stok);
    for (const char *key : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        cxGrid2->setFooterSum(QString::fromLatin1(key));

    PageControl1 = new QTabWidget;
    tabsiparis = new QWidget;
    tabstok = new QWidget;
    (new QVBoxLayout(tabsiparis))->addWidget(cxGrid1);
    (new QVBoxLayout(tabstok))->addWidget(cxGrid2);
    PageControl1->addTab(tabsiparis, QStringLiteral("Alınan Siparişler"));
    PageControl1->addTab(tabstok, QStringLiteral("Satılan Stoklar"));
    // The orders tab starts as current; Button1Click chooses the report from whichever tab is
    // current.
    PageControl1->setCurrentWidget(tabsiparis);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addWidget(PageControl1, 1);
    setWindowState(Qt::WindowMaximized);

    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
}

Traporform::~Traporform()
{
    // Deleted here because the grids point at siparis and stok, members destroyed right after this
    // body; as children of the tab pages, the grids would otherwise be deleted later, by the base
    // destructor.
    delete cxGrid1; // before the datasets they show
    delete cxGrid2;
}

void Traporform::Button1Click()
{
    // If the current tab is neither page, nothing runs.
    if (PageControl1->currentWidget() == tabsiparis)
        runReport(true);
    else if (PageControl1->currentWidget() == tabstok)
        runReport(false);
}

void Traporform::runReport(bool orders)
{
    // Sent as picked: the first date may be after the second.
    const double t1 = dayNumber(tarih1->date());
    const double t2 = dayNumber(tarih2->date());
    // orders selects RaporAlinanSiparisler, otherwise RaporEnCokSatilanStoklar, each with a copy
    // of the session record and both day numbers. Example: 1 and 31 January send two numbers 30
    // apart.
    auto rows = Call(*bag, Report::Attempts, [&](TServerMethods1Client &p) {
        return orders ? std::move(*p.RaporAlinanSiparisler(sbilgi.recordCopy(), t1, t2))
                      : std::move(*p.RaporEnCokSatilanStoklar(sbilgi.recordCopy(), t1, t2));
    });
    // A failed call leaves the dataset and grid as they were.
    if (!rows) {
        rows.reportError(); // a connection that could not be opened has been told already
        return;
    }
    TClientDataSet &target = orders ? siparis : stok;
    DataGrid *grid = orders ? cxGrid1 : cxGrid2;
    // Controls are off during the reload and formatting and come back on before the grid is
    // collapsed and fitted; only the stock set is moved to its first record.
    target.DisableControls();
    target.loadFromReader(std::move(rows.value()));
    FormatFloatFields(target);
    if (!orders)
        target.First();
    target.EnableControls();
    if (orders)
        cxGrid1->collapseAll(); // one line per sales representative, with its footer
    grid->bestFit();
}

Raporlar::Raporlar(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    // Without this menu item, the report is never opened from this object.
    if (QAction *r1 = shell.menuItem(QStringLiteral("R1")))
        connect(r1, &QAction::triggered, this, [this] { guarded([this] { R1Click(); }); });
}

void Raporlar::R1Click()
{
    // A fresh clone for each opening; the dialog holds its pointer until it closes and leaves this
    // scope.
    Traporform form(m_session, m_session.clone(), m_shell.dialogOwner());
    Seams::instance().execDialog(&form);
}
