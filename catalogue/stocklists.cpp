/*
 * Builds the main window's three stock lists: search results, new items and campaign items. Each
 * is a DataGrid over its own dataset, in its own shell tab, with its own busy indicator. Each list
 * loads through a TabLoad whose steps fetch a packet on a cloned connection, load it into the
 * dataset, and then refresh the tab and the grid layout. Search starts from the search box and its
 * buttons; the other two lists load when their tab is shown. The customer type decides which
 * columns and tabs are offered. A customer change empties the search results and tells the
 * quick-order window.
 */
#include "stocklists.h"

#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "gridlayout.h"
#include "keyfilter.h"
#include "messages.h"
#include "pricecell.h"
#include "quickorderwindow.h"
#include "searchtext.h"
#include "session.h"
#include "shell.h"
#include "shelltab.h"
#include "statusicons.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace {

using S = Show;
using K = Kind;
// The DPKOD column keeps a fixed width of 404 and can be neither moved nor filtered.
const ColumnFlags kDpKod{.name = {}, .headerCaptionHidden = false, .minWidth = 404, .fixedWidth = true, .movable = false, .filterable = false};
const ColumnFlags kNoCaption{.name = {}, .headerCaptionHidden = true};
// "FiyatBilgisi" is the key that the constructor's custom painter and StokGridDuzenle use for this
// column, which has no field behind it.
const ColumnFlags kPriceCell{.name = QStringLiteral("FiyatBilgisi")};

// STOK_STOKNO is never shown, yet openItemEntry and the "Siparişleri Göster" action read the item
// number from it on the focused row.
const GridColumn kStockColumns[] = {
    {"DURUM", "Durum", 1, S::Yes, K::Icon, &StatusIcons::availability},
    {"OEM1", "Oem1", 2, S::Available},
    {"OEM2", "Oem2", 2, S::Available},
    {"OEM3", "Oem3", 2, S::Available},
    {"BARKOD", "Barkod", 2, S::Yes},
    {"DPKOD", {}, 2, S::Yes, K::Text, nullptr, {}, kDpKod},
    {"ADI", "Açıklama", 3, S::Yes},
    {"OEM4", "Oem4", 2, S::Available},
    {"STOK_STOKNO", {}, 1, S::Never},
    {"FINISHKOD", "Finish Kod", 2, S::Yes},
    {"URETICIKODU", "Üretici Kod", 2, S::Yes},
    {"RESIM", "Resim", 1, S::Yes, K::Icon, &StatusIcons::picture},
    {"BARKOD_BARKODNO", {}, 1, S::Never},
    {"DIGERADI", "Diğer Adı", 3, S::Available},
    {"OEMNO", "Oem No", 2, S::Available},
    {"BIRIM", "Birim", 1, S::Available},
    {"MARKA", "Marka", 2, S::Yes},
    {"MODEL", "Model", 2, S::Yes},
    {"ANAGRUP", "Ana Grup", 2, S::Available},
    {"OZELKOD", "Özel Kod", 2, S::Yes},
    {"KALAN", {}, 1, S::Never},
    {"PKOD", {}, 1, S::Never, K::Text, nullptr, {}, kNoCaption},
    {"KDV", {}, 1, S::Available},
    {"ALINANSIPARIS", {}, 1, S::Never},
    {"VERILENSIPARIS", {}, 1, S::Never},
    {"LISTEFIYAT1", "Liste Fiyatı", 2, S::Yes},
    {"KAMPFIYAT", "Kampanyalı Fiyat", 2, S::Yes},
    {"FIYAT", "Liste Fiyatı", 2, S::Available},
    {"Y", "Yeni", 1, S::Yes, K::Icon, &StatusIcons::newItem},
    {"K", "Kampanyalı", 1, S::Yes, K::Icon, &StatusIcons::campaign},
    {"INDIRIMYAZI", "İndirim Oran", 2, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"NETFIYAT", "Net Fiyatı", 2, S::Yes},
    {"KDVDAHIL", "KDV Dahil Fiyat", 3, S::Yes},
    {{}, "Fiyat Bilgisi", 2, S::Yes, K::Custom, nullptr, {}, kPriceCell},
};

// The new-items grid has no DURUM, RESIM or price-information column, so the generic GridDuzenle
// lays it out instead of StokGridDuzenle.
const GridColumn kNewItemColumns[] = {
    {"OEM1", "Oem1", 2, S::Available},
    {"OEM2", "Oem2", 2, S::Available},
    {"OEM3", "Oem3", 2, S::Available},
    {"BARKOD", "Barkod", 2, S::Yes},
    {"ADI", "Açıklama", 3, S::Yes},
    {"OEM4", "Oem4", 2, S::Available},
    {"STOK_STOKNO", {}, 1, S::Never},
    {"FINISHKOD", "Finish Kod", 2, S::Yes},
    {"URETICIKODU", "Üretici Kod", 2, S::Available},
    {"BARKOD_BARKODNO", {}, 1, S::Never},
    {"DIGERADI", "Diğer Adı", 3, S::Available},
    {"DPKOD", {}, 2, S::Never},
    {"OEMNO", "Oem No", 2, S::Available},
    {"BIRIM", "Birim", 1, S::Yes},
    {"MARKA", "Marka", 2, S::Yes},
    {"MODEL", "Model", 2, S::Yes},
    {"ANAGRUP", "Ana Grup", 2, S::Available},
    {"OZELKOD", "Özel Kod", 2, S::Available},
    {"KALAN", {}, 1, S::Never},
    {"PKOD", {}, 1, S::Never},
    {"KDV", {}, 1, S::Available},
    {"ALINANSIPARIS", {}, 1, S::Never},
    {"VERILENSIPARIS", {}, 1, S::Never},
    {"FIYAT", "Liste Fiyatı2", 2, S::Available},
    {"K", "Kampanyalı", 1, S::Yes, K::Icon, &StatusIcons::campaign},
    {"LISTEFIYAT1", "Liste Fiyatı", 2, S::Yes},
    {"KAMPFIYAT", "Kampanyalı Fiyatı", 2, S::Yes},
    {"INDIRIMYAZI", "Indirim Oran", 2, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"INDIRIM", "İndirim Oran", 1, S::Never},
    {"NETFIYAT", "Net Fiyatı", 2, S::Yes},
    {"KDVDAHIL", "KDV Dahil Fiyat", 2, S::Yes},
};

// In campaign rows, ESKIFIYAT is captioned as the list price and FIYAT as the campaign price.
const GridColumn kCampaignColumns[] = {
    {"OEM1", {}, 2, S::Available},
    {"OEM2", {}, 2, S::Available},
    {"OEM3", {}, 2, S::Available},
    {"BARKOD", "Barkod", 2, S::Yes},
    {"ADI", "Açıklama", 3, S::Yes},
    {"OEM4", {}, 2, S::Available},
    {"STOK_STOKNO", {}, 1, S::Never},
    {"RESIM", "Resim", 1, S::Yes, K::Icon, &StatusIcons::picture},
    {"FINISHKOD", "Finish Kod", 2, S::Yes},
    {"URETICIKODU", "Üretici Kod", 2, S::Available},
    {"BARKOD_BARKODNO", {}, 1, S::Never},
    {"DIGERADI", "Diğer Adı", 3, S::Available},
    {"DPKOD", {}, 2, S::Never},
    {"OEMNO", "Oem No", 2, S::Available},
    {"BIRIM", "Birim", 1, S::Yes},
    {"MARKA", {}, 2, S::Yes},
    {"MODEL", {}, 2, S::Yes},
    {"ANAGRUP", "Ana Grup", 2, S::Available},
    {"OZELKOD", "Özel Kod", 2, S::Available},
    {"KALAN", {}, 1, S::Never},
    {"PKOD", {}, 1, S::Never},
    {"KDV", {}, 1, S::Available},
    {"ALINANSIPARIS", {}, 1, S::Never},
    {"VERILENSIPARIS", {}, 1, S::Never},
    {"ESKIFIYAT", "Liste Fiyatı", 2, S::Yes},
    {"FIYAT", "Kampanyalı Fiyatı", 2, S::Yes},
    {"Y", "Yeni", 1, S::Yes, K::Icon, &StatusIcons::newItem},
    {"K", "Kampanyalı", 1, S::Yes, K::Icon, &StatusIcons::campaign},
    {"INDIRIM", "İndirim Oran", 1, S::Never},
    {"INDIRIMYAZI", "İndirim Oran", 2, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"NETFIYAT", "Net Fiyatı", 2, S::Yes},
    {"KDVDAHIL", "KDV Dahil Fiyat", 2, S::Yes},
    {"DURUM", "Durum", 1, S::Yes, K::Icon, &StatusIcons::availability},
};

const QString kStockTitle = QStringLiteral("Stok Listesi");
// shapeFor shows and offers these columns on all three grids, but only for representatives.
const char *const kRepresentativeColumns[] = {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"};
// StokGridDuzenle shows these columns only when the window is wide; otherwise the single
// FiyatBilgisi cell takes their place.
const char *const kWidePriceColumns[] = {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"};

void show(DataGrid *grid, const char *key, bool visible, bool offered)
{
    grid->setColumnVisible(QString::fromLatin1(key), visible);
    grid->setColumnOffered(QString::fromLatin1(key), offered);
}

} // namespace

StockLists::StockLists(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session), m_entry(session, shell.dialogOwner())
{
    cxGrid1 = new DataGrid(kStockColumns);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->setDataSet(&stok);
    cxGrid1->setFooterCount(QStringLiteral("ADI"));
    cxGrid1->setCustomPainter(QStringLiteral("FiyatBilgisi"), FiyatBilgisiPainter(stok));
    cxGrid6 = new DataGrid(kNewItemColumns);
    cxGrid6->setObjectName("cxGrid6");
    cxGrid6->setDataSet(&YENILER);
    cxGrid6->setFooterCount(QStringLiteral("ADI"));
    cxkampanyali = new DataGrid(kCampaignColumns);
    cxkampanyali->setObjectName("cxkampanyali");
    cxkampanyali->setDataSet(&kampstok);
    cxkampanyali->setFooterCount(QStringLiteral("ADI"));
    // The destructor deletes the grids through these QPointers, so a grid the window has already
    // destroyed is skipped.
    m_grids = {cxGrid1, cxGrid6, cxkampanyali};

    sstoklistesi = shell.addTab(QStringLiteral("sstoklistesi"), kStockTitle);
    syeniler = shell.addTab(QStringLiteral("syeniler"), QStringLiteral("Yeni Stoklar"));
    skampanyali = shell.addTab(QStringLiteral("skampanyali"), QStringLiteral("Kampanyalı Stoklar"));
    sstoklistesi->layout()->addWidget(cxGrid1);
    syeniler->layout()->addWidget(cxGrid6);
    skampanyali->layout()->addWidget(cxkampanyali);
    gifstokara = shell.addBusyIndicator(QStringLiteral("gifstokara"));
    gifyeniler = shell.addBusyIndicator(QStringLiteral("gifyeniler"));
    gifkampanyali = shell.addBusyIndicator(QStringLiteral("gifkampanyali"));

    // The step factories run when a load starts, so searchSteps captures the m_searchText set just
    // before start(). Search failures are always reported, while the other two lists use
    // LoadFailure::Tell.
    m_search = std::make_unique<TabLoad<TableData>>(
        session, LoadView{gifstokara, cxGrid1, false, shell.searchBox()}, LoadFailure::TellAlways,
        [this] { return searchSteps(); });
    m_newItems = std::make_unique<TabLoad<TableData>>(session, LoadView{gifyeniler, cxGrid6}, LoadFailure::Tell,
                                                      [this] { return listSteps(false); });
    m_campaign = std::make_unique<TabLoad<TableData>>(session, LoadView{gifkampanyali, cxkampanyali},
                                                      LoadFailure::Tell, [this] { return listSteps(true); });

    popstok = new QMenu(cxGrid1);
    S2 = popstok->addAction(QStringLiteral("Sepete Ekle"));
    popstok->addSeparator();
    B1 = popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
    popstok->addSeparator();
    S3 = popstok->addAction(QStringLiteral("Siparişleri Göster"));
    cxGrid1->setPopupMenu(popstok);
    // "Sepete Ekle" goes through the same path as a double click on the stock grid.
    connect(S2, &QAction::triggered, this, [this] { guarded([this] { openItemEntry(cxGrid1); }); });
    connect(S3, &QAction::triggered, this, [this] {
        // Without a focused row, no stock number is sent.
        if (cxGrid1->hasFocusedRow())
            emit orderMovementsRequested(cxGrid1->focusedValue(QStringLiteral("STOK_STOKNO")).toInt());
    });

    for (DataGrid *g : {cxGrid1, cxGrid6, cxkampanyali}) {
        connect(g, &DataGrid::doubleClicked, this, [this, g] { guarded([this, g] { openItemEntry(g); }); });
        // Enter on a row is the keyboard's double click.
        connect(g, &DataGrid::rowKeyPressed, this, [this, g](int key) {
            if (key == Qt::Key_Return)
                guarded([this, g] { openItemEntry(g); });
        });
    }
    // The stock grid has its own price-column relayout. The campaign grid is relaid out only while
    // it is enabled.
    connect(cxGrid1, &DataGrid::resized, this, [this] { StokGridDuzenle(); });
    connect(cxGrid6, &DataGrid::resized, this, [this] { GridDuzenle(cxGrid6); });
    connect(cxkampanyali, &DataGrid::resized, this, [this] {
        if (cxkampanyali->isEnabled())
            GridDuzenle(cxkampanyali);
    });

    // The search box folds Turkish letters and shows upper case as it is typed.
    QLineEdit *araedit = shell.searchBox();
    // textEdited fires only for the user's edits, so the setText below does not fire it again. The
    // cursor is put back because setText moves it to the end.
    connect(araedit, &QLineEdit::textEdited, this, [araedit](const QString &text) {
        const QString folded = foldSearchText(text);
        if (folded != text) {
            const int pos = araedit->cursorPosition();
            araedit->setText(folded);
            araedit->setCursorPosition(pos);
        }
    });
    connect(araedit, &QLineEdit::returnPressed, this, [this] { guarded([this] { araeditEnter(); }); });
    // Down from the search box goes into the list, so an order needs no mouse.
    onKeyPress(araedit, [this](QKeyEvent *e) {
        // Only a plain Down or PageDown (the keypad modifier allowed) moves into the list.
        // Returning false for any other key, or when enterList fails, leaves the key to the box.
        if ((e->key() != Qt::Key_Down && e->key() != Qt::Key_PageDown) || e->modifiers() & ~Qt::KeypadModifier)
            return false;
        return enterList();
    });
    araedit->setToolTip(QStringLiteral("Enter: ara, Aşağı ok: listeye geç (Ctrl+F: arama kutusu)"));
    // Ctrl+F selects the box's text and focuses it, but only while the box is enabled.
    QAction *stokAra = shell.addMenuItem(QStringLiteral("StokAra"), QStringLiteral("Stok Ara"), QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(stokAra, &QAction::triggered, this, [araedit] {
        if (araedit->isEnabled()) {
            araedit->selectAll();
            araedit->setFocus(Qt::ShortcutFocusReason);
        }
    });
    connect(shell.searchButton(), &QAbstractButton::clicked, this, [this] { guarded([this] { SpeedButton2Click(); }); });
    connect(shell.clearButton(), &QAbstractButton::clicked, this, [this] { guarded([this] { SpeedButton1Click(); }); });

    connect(syeniler, &ShellTab::shown, this, [this] { guarded([this] { syenilerShow(); }); });
    connect(skampanyali, &ShellTab::shown, this, [this] { guarded([this] { skampanyaliShow(); }); });
    // The grids are reshaped whenever the shell reports the customer type.
    shell.onCustomerType([this](CustomerType t) { shapeFor(t); });
    m_quickOrder = new QuickOrder(shell, session, m_entry, this);
}

StockLists::~StockLists()
{
    // The grids go before the datasets they show, unless the window took them already.
    for (const QPointer<DataGrid> &g : m_grids)
        delete g.data();
}

bool StockLists::searching() const
{
    return m_search->running();
}

bool StockLists::enterList()
{
    // While a search runs, the focus stays in the search box.
    if (searching())
        return false;
    // The list of the current tab is used. For example, with "Yeni Stoklar" current the choice is
    // cxGrid6; when neither of the other two tabs is current, the stock list is used and its tab
    // is brought forward.
    DataGrid *grid = syeniler->isCurrent() ? cxGrid6 : skampanyali->isCurrent() ? cxkampanyali : cxGrid1;
    if (grid == cxGrid1 && !sstoklistesi->isCurrent())
        sstoklistesi->activate();
    // This is false when the grid is disabled or has no row to focus.
    return grid->isEnabled() && grid->focusFirstRow();
}

void StockLists::araeditEnter()
{
    // The results tab comes forward before the length check, so it shows even when only the
    // warning follows.
    sstoklistesi->activate();
    const QString text = m_shell.searchBox()->text();
    if (!searchTextLongEnough(text)) {
        ShowWarning(QStringLiteral("Lütfen en az 3 harf giriniz !"));
        return;
    }
    m_searchText = text; // sent as typed, blanks included
    m_search->start();
}

void StockLists::SpeedButton2Click()
{
    // Both the button and searchFor are ignored while a search runs. The Return key calls
    // araeditEnter directly.
    if (searching())
        return;
    araeditEnter();
}

void StockLists::searchFor(const QString &text)
{
    // The box's text is replaced even when the search itself is ignored because one is already
    // running.
    m_shell.searchBox()->setText(text);
    SpeedButton2Click();
}

void StockLists::SpeedButton1Click()
{
    if (searching())
        return;
    if (stok.Active()) {
        stok.EmptyDataSet();
        // A cleared list sets count -1, the same as a failed search, while a customer change sets
        // 0.
        sstoklistesi->setCount(-1);
    }
    sstoklistesi->activate();
    cxGrid1->clearFilter();
    QLineEdit *araedit = m_shell.searchBox();
    araedit->clear();
    araedit->selectAll();
    araedit->setFocus();
}

void StockLists::clearForCustomerChange()
{
    m_search->supersede(); // a search still running priced its rows for the previous customer
    // The quick-order lines that have not been added yet are resolved again at the new customer's
    // prices.
    m_quickOrder->musteriDegisti();
    if (stok.Active())
        stok.EmptyDataSet();
    sstoklistesi->setCount(0);
    sstoklistesi->activate();
    QLineEdit *araedit = m_shell.searchBox();
    araedit->selectAll();
    araedit->setFocus();
}

LoadSteps<TableData> StockLists::searchSteps()
{
    // The text and a copy of the session record are taken now, so edits or a customer change
    // during the call do not reach it. Each attempt builds a fresh TSonucBilgisi from that copy,
    // because StokAraGetir takes it as a unique_ptr.
    cxGrid1->clearFilter();
    const QString text = m_searchText;
    std::shared_ptr<TSonucBilgisi> session = m_session.recordCopy();
    return {
        [text, session](DSConnection &clone) -> CallResult<TableData> {
            auto found = Call(clone, Report::Attempts, [&](TServerMethods1Client &proxy) {
                return std::move(*proxy.StokAraGetir(text, std::make_unique<TSonucBilgisi>(*session)));
            });
            // A packet without IND1 is not a stock list.
            if (found && found.value().indexOf(QStringLiteral("IND1")) < 0)
                return CallError{CallError::Kind::Failed, QStringLiteral("IND1"), {}};
            return found;
        },
        [this](TableData &&rows) {
            stok.loadFromPacket(std::move(rows));
            FormatFloatFields(stok);
        },
        [this](LoadOutcome outcome) {
            // On failure the old rows are emptied and the count is set to -1; otherwise the count
            // is the number of records loaded. Either way the focus returns to the search box for
            // the next search.
            if (outcome == LoadOutcome::Failed) {
                if (stok.Active())
                    stok.EmptyDataSet();
                sstoklistesi->setCount(-1);
            } else {
                sstoklistesi->setCount(stok.RecordCount());
            }
            QLineEdit *araedit = m_shell.searchBox();
            araedit->selectAll();
            araedit->setFocus();
            StokGridDuzenle();
        },
    };
}

void StockLists::syenilerShow()
{
    m_newItems->start();
}

void StockLists::skampanyaliShow()
{
    m_campaign->start();
}

LoadSteps<TableData> StockLists::listSteps(bool campaign)
{
    // A single flag picks the grid, dataset, tab and caption of the two lists, which otherwise
    // load alike.
    DataGrid *grid = campaign ? cxkampanyali : cxGrid6;
    TClientDataSet &ds = campaign ? kampstok : YENILER;
    ShellTab *tab = campaign ? skampanyali : syeniler;
    const QString title = campaign ? QStringLiteral("Kampanyalı") : QStringLiteral("Yeni Stoklar");
    // The record is copied by value, so the server step sends the customer that was current when
    // loading started.
    const TSonucBilgisi s = m_session.record();
    return {
        [s, campaign](DSConnection &clone) {
            return Call(clone, Report::Attempts, [&](TServerMethods1Client &proxy) {
                // Only the campaign list also sends the customer type.
                return std::move(campaign ? *proxy.KampanyaliVer2(s.CARINO(), s.MusteriTipi()) : *proxy.YenilerVer2(s.CARINO()));
            });
        },
        [&ds, tab, title](TableData &&rows) {
            ds.loadFromPacket(std::move(rows));
            FormatFloatFields(ds);
            // The tab caption is built from the title and the number of records just loaded.
            tab->setCaption(ShellTab::captionFor(title, ds.RecordCount()));
        },
        // A server error leaves the rows as they were; it is reported after this.
        [grid](LoadOutcome) { GridDuzenle(grid); },
    };
}

void StockLists::StokGridDuzenle()
{
    // During a search the layout is left alone; the search's outcome step calls this again.
    if (searching())
        return;
    cxGrid1->beginUpdate();
    // When the window is wider than kWideWindow, the four price columns are shown (KAMPFIYAT is
    // not shown when m_campaignHidden is set), FiyatBilgisi is hidden and rows are 80 high.
    // Otherwise FiyatBilgisi is shown and rows are 100 high.
    const bool wide = cxGrid1->window()->width() > kWideWindow;
    for (const char *key : kWidePriceColumns) {
        const bool hiddenForRole = m_campaignHidden && QLatin1String(key) == QLatin1String("KAMPFIYAT");
        cxGrid1->setColumnVisible(QString::fromLatin1(key), wide && !hiddenForRole);
    }
    cxGrid1->setColumnVisible(QStringLiteral("FiyatBilgisi"), !wide);
    cxGrid1->setRowHeight(wide ? 80 : 100);
    cxGrid1->layoutByWeights();
    // The fixed widths are set after layoutByWeights so that they are not overwritten. The three
    // OEM columns become 80 wide and the price cell 150.
    if (!wide) {
        for (const char *oem : {"OEM1", "OEM2", "OEM3"})
            cxGrid1->setColumnWidth(QString::fromLatin1(oem), 80);
        cxGrid1->setColumnWidth(QStringLiteral("FiyatBilgisi"), 150);
    }
    cxGrid1->endUpdate();
}

void StockLists::openItemEntry(DataGrid *grid)
{
    // Without a focused row, nothing opens.
    if (!grid->hasFocusedRow())
        return;
    TClientDataSet *ds = grid->dataSet();
    const int stokno = grid->focusedValue(QStringLiteral("STOK_STOKNO")).toInt();
    // This makes the focused item the dataset's current record before the entry functions are
    // given the dataset.
    ds->Locate(QStringLiteral("STOK_STOKNO"), stokno);
    // An item already in the basket opens its line instead.
    TClientDataSet *sepet = m_entry.basket().lines ? m_entry.basket().lines() : nullptr;
    // An item already in the basket reopens that line by its SIRANO instead of adding a second
    // line. This needs an active basket that has a STOKNO field.
    if (sepet && sepet->Active() && sepet->FindField(QStringLiteral("STOKNO")).isValid()
        && sepet->Locate(QStringLiteral("STOKNO"), stokno)) {
        m_entry.SepetSatirDegistir(sepet->FieldByName(QStringLiteral("SIRANO")).AsInteger());
        return;
    }
    // The grid decides the entry function: any grid that is not cxGrid1 or cxGrid6 is handled as
    // the campaign list.
    if (grid == cxGrid1)
        m_entry.StokListesindenEkle(stok, stokno);
    else if (grid == cxGrid6)
        m_entry.YenilerdenEkle(YENILER, stokno);
    else
        m_entry.KampanyalidanEkle(kampstok, stokno);
}

void StockLists::shapeFor(CustomerType type)
{
    // Representatives see the columns in kRepresentativeColumns, which are also offered, on all
    // three grids.
    if (isRepresentative(type)) {
        for (DataGrid *g : {cxGrid1, cxGrid6, cxkampanyali})
            for (const char *key : kRepresentativeColumns)
                show(g, key, true, true);
    } else if (type == CustomerType::CustomerWithoutCampaigns) {
        // m_campaignHidden keeps StokGridDuzenle from showing KAMPFIYAT again on a wide window.
        // The campaign grid itself is left alone because its tab is hidden. Other customer types
        // leave the grids as they are.
        m_campaignHidden = true;
        skampanyali->setTabVisible(false);
        for (DataGrid *g : {cxGrid1, cxGrid6}) {
            show(g, "KAMPFIYAT", false, false);
            show(g, "K", false, false);
        }
    }
}
