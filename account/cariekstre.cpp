/*
 * Builds the account statement tab: a grid over the EKSTRE dataset above the aging panel in a
 * vertical splitter, loaded again each time the tab is shown. The load runs as three steps handed
 * to TabLoad: the server's CariEkstreVer on a cloned connection, then the client's running balance
 * written into the fresh rows before EKSTRE takes them, then the grid fitted and the aging panel
 * refilled from EKSTRE as of `today`. "Hareket İncele" and a double click open the focused row's
 * invoice or collection window, chosen by its TURADI text.
 */
#include "cariekstre.h"

#include "ayrintifatura.h"
#include "ayrintitahsilat.h"
#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "ekstrehesap.h"
#include "ekstreyaslandirma.h"
#include "gridlayout.h"
#include "seams.h"
#include "shell.h"
#include "shelltab.h"
#include "wire.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

using S = Show;
using K = Kind;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Columns in the order the grid shows them; CARINO and IDNO are never shown, but H1Click reads
// IDNO from the focused row.
const GridColumn kStatementColumns[] = {
    {"CARINO", {}, 1, S::Never, K::Text, nullptr, kLeft},
    {"TARIH", "Tarih", 2, S::Yes, K::Text, nullptr, kLeft},
    {"TURADI", "Tür Adı", 3, S::Yes, K::Text, nullptr, kLeft},
    {"EVRAK", "Evrak No", 2, S::Yes, K::Text, nullptr, kLeft},
    {"BORC", "Borç", 2, S::Yes, K::Text, nullptr, kRight},
    {"ALACAK", "Alacak", 2, S::Yes, K::Text, nullptr, kRight},
    {"KUR", "Kur", 1, S::Yes, K::Text, nullptr, kLeft},
    {"BAKIYE", "Bakiye", 2, S::Yes, K::Text, nullptr, kRight},
    {"D", {}, 1, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"IDNO", {}, 1, S::Never, K::Text, nullptr, kLeft},
    {"ACIKLAMA", "Açıklama", 5, S::Yes, K::Text, nullptr, kLeft},
};

} // namespace

StatementTab::StatementTab(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    // m_grid watches the same grid through a QPointer, so the destructor deletes it only while it
    // still exists.
    cxGrid5 = new DataGrid(kStatementColumns);
    m_grid = cxGrid5;
    cxGrid5->setObjectName(QStringLiteral("cxGrid5"));
    cxGrid5->setDataSet(&EKSTRE);
    // The running balance follows the server's order of the rows.
    cxGrid5->setSortingAllowed(false);
    // Only BORC and ALACAK get footer sums; BAKIYE already carries the running total on each row.
    cxGrid5->setFooterSum(QStringLiteral("BORC"));
    cxGrid5->setFooterSum(QStringLiteral("ALACAK"));

    popekstre = new QMenu(cxGrid5);
    H1 = popekstre->addAction(QStringLiteral("Hareket İncele"));
    cxGrid5->setPopupMenu(popekstre);

    sccariekstre = shell.addTab(QStringLiteral("sccariekstre"), QStringLiteral("Cari Ekstre"));
    ekstreBolme = new QSplitter(Qt::Vertical);
    ekstreBolme->setObjectName(QStringLiteral("ekstreBolme"));
    ekstreBolme->addWidget(cxGrid5);
    yaslandirma = new StatementAgingPanel;
    yaslandirma->setObjectName(QStringLiteral("yaslandirma"));
    ekstreBolme->addWidget(yaslandirma);
    // A stretch of 3 to 1 gives the grid about three quarters of the height; the grid cannot be
    // collapsed away, the aging panel can.
    ekstreBolme->setStretchFactor(0, 3);
    ekstreBolme->setStretchFactor(1, 1);
    ekstreBolme->setCollapsible(0, false);
    sccariekstre->layout()->addWidget(ekstreBolme);
    gifekstre = shell.addBusyIndicator(QStringLiteral("gifekstre"));
    m_load = std::make_unique<TabLoad<TableData>>(session, LoadView{gifekstre, cxGrid5}, LoadFailure::TellAlways,
                                                  [this] { return loadSteps(); });

    connect(H1, &QAction::triggered, this, [this] { guarded([this] { H1Click(); }); });
    connect(cxGrid5, &DataGrid::doubleClicked, this, [this] { guarded([this] { H1Click(); }); });
    // Columns are fitted again on each resize, except while the grid is disabled.
    connect(cxGrid5, &DataGrid::resized, this, [this] {
        if (cxGrid5->isEnabled())
            GridDuzenle(cxGrid5);
    });
    connect(sccariekstre, &ShellTab::shown, this, [this] { guarded([this] { sccariekstreShow(); }); });
}

StatementTab::~StatementTab()
{
    delete m_grid.data(); // before the dataset it shows
}

void StatementTab::sccariekstreShow()
{
    m_load->start();
}

LoadSteps<TableData> StatementTab::loadSteps()
{
    // The customer number is read here on the UI thread and captured by value, so the first step
    // reads nothing from m_session.
    const int carino = m_session.carino();
    return {
        [carino](DSConnection &clone) {
            return Call(clone, Report::Attempts, [&](TServerMethods1Client &p) { return std::move(*p.CariEkstreVer(carino)); });
        },
        // Fresh rows only: rows kept from an earlier load already carry their balance.
        [this](TableData &&rows) {
            // CariBakiyeHesapla runs before loadFromReader, so BAKIYE and D are already the
            // client's values, over the server's, when EKSTRE takes the rows.
            CariBakiyeHesapla(rows);
            EKSTRE.loadFromReader(std::move(rows));
            FormatFloatFields(EKSTRE);
        },
        [this](LoadOutcome) {
            GridDuzenle(cxGrid5);
            // The panel ages EKSTRE's rows as they now stand, to `today` at midnight turned into a
            // day number.
            yaslandirma->fill(EKSTRE.data(), int(wire::toDayNumber(QDateTime(today(), QTime()))));
        },
    };
}

void StatementTab::H1Click()
{
    // With no focused row nothing opens.
    if (!cxGrid5->hasFocusedRow())
        return;
    const QString turadi = cxGrid5->focusedValue(QStringLiteral("TURADI")).toString();
    const int idno = cxGrid5->focusedValue(QStringLiteral("IDNO")).toInt();
    // "Tediye" or "Tahsilat" open the collection; any other TURADI holding "Fatura", such as
    // "Satış Faturası", opens the invoice; anything else does nothing.
    switch (documentKind(turadi)) {
    case DocumentKind::Invoice:
        openInvoice(idno);
        break;
    case DocumentKind::Collection:
        openCollection(idno);
        break;
    case DocumentKind::None:
        break;
    }
}

void StatementTab::openInvoice(int idno)
{
    Tayrinti_fatura window(m_shell.dialogOwner());
    // The window is shown modally only when Ac succeeds for this IDNO; otherwise it is destroyed
    // at the end of the scope without being shown.
    if (window.Ac(m_session, idno))
        Seams::instance().execDialog(&window);
}

void StatementTab::openCollection(int idno)
{
    Tayrinti_tahsilat window(m_shell.dialogOwner());
    if (window.Ac(m_session, idno))
        Seams::instance().execDialog(&window);
}
