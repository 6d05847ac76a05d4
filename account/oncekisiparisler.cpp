/*
 * Builds the "Önceki Siparişler" tab: a grid over the ONCEKILER dataset, a context menu, and a
 * TabLoad that fetches the customer's orders. Each time the tab is shown, soncekiShow starts
 * m_load. loadSteps supplies three steps: the server call, the fill of ONCEKILER, and the column
 * sizing that follows. The menu actions and a double click read the focused row's IDNO. They open
 * the detail window, start a reorder through the `reorder` link, open all movements, or emit
 * orderBalancesRequested. Every handler except the balances one runs inside guarded.
 */
#include "oncekisiparisler.h"

#include "ayrintisiparis.h"
#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "seams.h"
#include "shell.h"
#include "sessioncontext.h"
#include "shelltab.h"
#include "tumsiparisler.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using S = Show;
using K = Kind;

// Each entry gives field name, caption, weight and visibility; the two note columns are memo kind
// with weight 2, and their width is replaced by kNoteWidth after every load.
const GridColumn kOrderColumns[] = {
    {"CARINO", {}, 1, S::Never},
    {"IDNO", "Sipariş No", 1, S::Yes},
    {"TARIH", "Tarih", 1, S::Yes},
    {"KUR", "Kur", 1, S::Never},
    {"KURTL", "Kur TL", 1, S::Never},
    {"VERENIDNO", {}, 1, S::Never},
    {"KARGO", "Kargo Türü", 1, S::Yes},
    {"TESLIM", "Teslim", 1, S::Yes},
    {"VEREN", "Veren", 1, S::Yes},
    {"CARIKOD", "Cari Kod", 1, S::Available},
    {"CARIADI", "Cari Adı", 1, S::Available},
    {"VERGI", "Vergi Tutarı", 1, S::Yes},
    {"NETTUTAR", "Net Tutar", 1, S::Yes},
    {"TUTAR", "Tutar", 1, S::Yes},
    {"DURUM", "Durum", 1, S::Yes},
    {"KARGOADI", "Kargo Adı", 1, S::Yes},
    {"VERENINNOTU", "Verenin Notu", 2, S::Yes, K::Memo},
    {"ALANNOTU", "Alanın Notu", 2, S::Yes, K::Memo},
};

// Applied after bestFit in the last load step, so it overrides whatever width the fit chose for
// the two note columns.
constexpr int kNoteWidth = 200;

} // namespace

PreviousOrdersTab::PreviousOrdersTab(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    // The grid is held both as the public cxGrid3 and as the QPointer m_grid; the destructor
    // deletes through m_grid, which reads null if the grid was already destroyed.
    cxGrid3 = new DataGrid(kOrderColumns);
    m_grid = cxGrid3;
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    cxGrid3->setDataSet(&ONCEKILER);
    // Two lines of the notes show; the tool tip has the rest.
    cxGrid3->setRowHeight(2 * cxGrid3->fontMetrics().height() + 8);

    // Parented to the grid, so the menu goes with it; separators split the four actions.
    poponceki = new QMenu(cxGrid3);
    S1 = poponceki->addAction(QStringLiteral("Siparişi İncele"));
    poponceki->addSeparator();
    SipariBakiyeleriniz1 = poponceki->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    poponceki->addSeparator();
    T1 = poponceki->addAction(QStringLiteral("Tüm Siparişler"));
    poponceki->addSeparator();
    TekrarSiparis1 = poponceki->addAction(QStringLiteral("Tekrar Sipariş Ver"));
    TekrarSiparis1->setToolTip(QStringLiteral("Siparişin satırlarını bugünkü fiyatlarla sepete ekler"));
    cxGrid3->setPopupMenu(poponceki);

    // The shell makes the tab and the busy indicator; putting the grid into the tab's layout makes
    // the tab its parent.
    sonceki = shell.addTab(QStringLiteral("sonceki"), QStringLiteral("Önceki Siparişler"));
    sonceki->layout()->addWidget(cxGrid3);
    gifoncekiler = shell.addBusyIndicator(QStringLiteral("gifoncekiler"));
    // The load gets the busy indicator and the grid as its view and reaches loadSteps through the
    // lambda.
    m_load = std::make_unique<TabLoad<TableData>>(session, LoadView{gifoncekiler, cxGrid3}, LoadFailure::TellAlways,
                                                  [this] { return loadSteps(); });

    // The menu's first action and a double click share S1Click; the balances action is the only
    // one not wrapped in guarded, since it only emits a signal.
    connect(S1, &QAction::triggered, this, [this] { guarded([this] { S1Click(); }); });
    connect(cxGrid3, &DataGrid::doubleClicked, this, [this] { guarded([this] { S1Click(); }); });
    connect(SipariBakiyeleriniz1, &QAction::triggered, this, [this] { SipariBakiyeleriniz1Click(); });
    connect(T1, &QAction::triggered, this, [this] { guarded([this] { T1Click(); }); });
    connect(TekrarSiparis1, &QAction::triggered, this, [this] { guarded([this] { TekrarSiparis1Click(); }); });
    connect(sonceki, &ShellTab::shown, this, [this] { guarded([this] { soncekiShow(); }); });
}

PreviousOrdersTab::~PreviousOrdersTab()
{
    // Needed because the grid points at ONCEKILER, a member destroyed right after this body;
    // deleting a null m_grid does nothing.
    delete m_grid.data(); // before the dataset it shows
}

void PreviousOrdersTab::soncekiShow()
{
    // Called on every "shown" signal of the tab.
    m_load->start();
}

LoadSteps<TableData> PreviousOrdersTab::loadSteps()
{
    // carino is read once here and captured by value, so the server step uses the number and the
    // clone it is given, not m_session.
    const int carino = m_session.carino();
    return {
        [carino](DSConnection &clone) {
            // The call runs with Report::Attempts; the result is moved out of the returned pointer
            // into the TableData that the next step receives.
            return Call(clone, Report::Attempts, [&](TServerMethods1Client &p) { return std::move(*p.OncekiSiparisler(carino)); });
        },
        [this](TableData &&rows) {
            // Second step: fills ONCEKILER from the fetched rows, then formats its float fields.
            ONCEKILER.loadFromReader(std::move(rows));
            FormatFloatFields(ONCEKILER);
        },
        [this](LoadOutcome) {
            // Runs whatever the LoadOutcome, since the argument is ignored: fit all columns, then
            // pin the two note columns to kNoteWidth.
            cxGrid3->bestFit();
            cxGrid3->setColumnWidth(QStringLiteral("VERENINNOTU"), kNoteWidth);
            cxGrid3->setColumnWidth(QStringLiteral("ALANNOTU"), kNoteWidth);
        },
    };
}

void PreviousOrdersTab::S1Click()
{
    // No focused row, as in an empty grid, opens nothing.
    if (!cxGrid3->hasFocusedRow())
        return;
    const int idno = cxGrid3->focusedValue(QStringLiteral("IDNO")).toInt();
    // Ac loads the order into the window, and on false nothing is shown; the reorder link is
    // passed on so the detail window can reorder too.
    Tayrinti_siparis window(m_shell.dialogOwner());
    if (!window.Ac(m_session, idno))
        return;
    window.setReorder(reorder);
    // Runs modally through Seams; the window lives on the stack until it closes.
    Seams::instance().execDialog(&window);
}

void PreviousOrdersTab::TekrarSiparis1Click()
{
    if (!cxGrid3->hasFocusedRow())
        return;
    const int idno = cxGrid3->focusedValue(QStringLiteral("IDNO")).toInt();
    const int carino = m_session.carino();
    // Uses Report::Final rather than the load's Attempts; on an error result the error is reported
    // and nothing goes to the basket.
    auto rows = Call(m_session.connection(), Report::Final,
                     [&](TServerMethods1Client &p) { return std::move(*p.SiparisAyrintisi2(carino, idno)); });
    if (!rows) {
        rows.reportError();
        return;
    }
    // The packet is loaded into a local dataset so ReorderLines can walk it record by record; with
    // no record list, every line is taken.
    TClientDataSet lines;
    lines.loadFromPacket(std::move(rows.value()));
    TekrarSiparisVer(reorder, ReorderLines(lines));
}

// A stokno of 0 means every item, as T1Click passes; if Getir returns false, nothing is shown.
void PreviousOrdersTab::TumSiparislerAc(int stokno)
{
    Ttumsiparisler window(m_session, stokno, m_shell.dialogOwner());
    if (!window.Getir())
        return;
    window.Goster();
    Seams::instance().execDialog(&window);
}
