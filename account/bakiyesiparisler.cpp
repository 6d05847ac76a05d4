/*
 * The order-balances window. It lists one customer's open order lines in a grid bound to
 * `bakiyesepet`, sums their totals locally, and reads an order's footer whenever the focused line
 * moves to another order. It opens in three ways: modally through showBalancesModal, from the
 * orders popup, or embedded in a shell tab by BakiyelerTab, which loads it in the background
 * through TabLoad. The context menu deletes a balance, changes it through Tbakiyedegistir, or
 * changes its price through Tfiyatdegistir. Each of these goes through `edit`, which calls the
 * server with a copy of `bilgi` and then reloads everything. `m_footerOrder` remembers which
 * order's footer is shown.
 */
#include "bakiyesiparisler.h"

#include "async.h"
#include "bakiyedegistir.h"
#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "excelkaydet.h"
#include "fiyatdegistir.h"
#include "gridlayout.h"
#include "messages.h"
#include "orderlinecolumns.h"
#include "orderpanels.h"
#include "seams.h"
#include "sessioncontext.h"
#include "shell.h"
#include "shelltab.h"
#include "siparishesap.h"
#include "statusicons.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Calls of this window open the connection once; one that cannot be opened
// is an error like a failed call, for the default error report.
template <typename Fn>
auto callOnce(DSConnection &connection, Fn &&fn)
{
    // A connection that could not be opened is turned into a Failed error with the same text and
    // class name, so callers handle both cases with `!r` and reportError.
    auto r = Call(connection, Report::Direct, std::forward<Fn>(fn));
    if (r.notConnected())
        return decltype(r)(CallError{CallError::Kind::Failed, r.error().text, r.error().className});
    return r;
}

CallResult<TableData> fetchBalances(DSConnection &connection, int carino)
{
    return callOnce(connection, [&](TServerMethods1Client &p) { return std::move(*p.BakiyelerVer2(carino)); });
}

// What an edit takes from the focused row.
struct RowKeys {
    // The stock, order and movement numbers, the ordered and remaining quantities, and the
    // barcode, all taken from the focused row.
    int stokno, sirano, stokharNo;
    double miktar, kalan;
    QString barkod;
};

RowKeys keysOf(const DataGrid &grid)
{
    // Each value is read by field name, and a missing value converts through QVariant to 0 or an
    // empty string.
    return {grid.focusedValue(QStringLiteral("STOK_STOKNO")).toInt(), grid.focusedValue(QStringLiteral("SIRANO")).toInt(),
            grid.focusedValue(QStringLiteral("STOKHAR_NO")).toInt(), grid.focusedValue(QStringLiteral("MIKTAR")).toDouble(),
            grid.focusedValue(QStringLiteral("KALAN")).toDouble(), grid.focusedValue(QStringLiteral("BARKOD")).toString()};
}

} // namespace

Tbakiyesiparisler::Tbakiyesiparisler(DSConnection &bagim_, const TSonucBilgisi &bilgi_, QWidget *owner)
    : QDialog(owner), bagim(bagim_), bilgi(bilgi_)
{
    setWindowTitle(QStringLiteral("Bakiye Siparişler"));
    // The order-line record; what the rules show is switched on in applyRules().
    cxGrid2 = new DataGrid(orderLineColumns(OrderLineView::Balances));
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setDataSet(&bakiyesepet);
    cxGrid2->setFooterCount(QStringLiteral("VERILISTARIHI"));
    cxGrid2->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid2->setFooterSum(QStringLiteral("KALAN"));

    PopupMenu1 = new QMenu(this);
    B1 = PopupMenu1->addAction(QStringLiteral("Bakiyeyi Sil"));
    PopupMenu1->addSeparator();
    B2 = PopupMenu1->addAction(QStringLiteral("Bakiye Değiştir"));
    PopupMenu1->addSeparator();
    F1 = PopupMenu1->addAction(QStringLiteral("Fiyat Değiştir"));
    // F1 stays hidden until applyRules shows it.
    F1->setVisible(false);
    cxGrid2->setPopupMenu(PopupMenu1);

    // The box labels are also kept in this window's own members, which point at the same widgets.
    auto *totals = new TotalsBox;
    aratoplaml = totals->aratoplaml;
    indiriml = totals->indiriml;
    nettutarl = totals->nettutarl;
    vergil = totals->vergil;
    geneltoplaml = totals->geneltoplaml;
    bilgiler = new OrderInfoBox;
    _sipdurun = bilgiler->_sipdurun;
    _teslimcinsi = bilgiler->_teslimcinsi;
    _kargocinsi = bilgiler->_kargocinsi;
    _kargo = bilgiler->_kargo;
    _veren = bilgiler->_veren;
    _sizin = bilgiler->_sizin;
    _bizim = bilgiler->_bizim;
    m_totals = totals;

    Button1 = new QPushButton(QStringLiteral("Kapat"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    buttons->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(bilgiler, 1);
    bottom->addWidget(totals);
    bottom->addLayout(buttons);

    auto *root = new QVBoxLayout(this);
    root->addWidget(cxGrid2, 1);
    root->addWidget(StatusIcons::availabilityLegend());
    root->addLayout(bottom);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(B1, &QAction::triggered, this, [this] { guarded([this] { B1Click(); }); });
    connect(B2, &QAction::triggered, this, [this] { guarded([this] { B2Click(); }); });
    connect(F1, &QAction::triggered, this, [this] { guarded([this] { F1Click(); }); });
    connect(cxGrid2, &DataGrid::focusedRowChanged, this,
            [this] { guarded([this] { cxGridDBTableView1FocusedRecordChanged(); }); });
    // The layout is redone on resize only while the grid is enabled.
    connect(cxGrid2, &DataGrid::resized, this, [this] {
        if (cxGrid2->isEnabled())
            GridDuzenle(cxGrid2);
    });
}

Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // The load is dropped before the grid, because its LoadView holds the grid and its steps
    // capture `this`.
    m_load.reset();
    delete cxGrid2; // before the dataset it shows
}

void Tbakiyesiparisler::applyRules(BalancesWay way)
{
    // A column that is hidden is also withdrawn from the columns offered to the user.
    const BalanceColumnRules rules = balanceColumnRules(way, customerTypeOf(bilgi.MusteriTipi()));
    auto show = [this](const char *key, bool on) {
        cxGrid2->setColumnVisible(QString::fromLatin1(key), on);
        cxGrid2->setColumnOffered(QString::fromLatin1(key), on);
    };
    show("ILKFIYAT", rules.ilkFiyat);
    show("ELDEKI", rules.eldeki);
    show("ALINANSIPARIS", rules.siparisler);
    show("VERILENSIPARIS", rules.siparisler);
    show("DURUM", !rules.durumHidden);
    F1->setVisible(rules.fiyatDegistir);
}

void Tbakiyesiparisler::showLines(TableData &&rows)
{
    bakiyesepet.DisableControls();
    bakiyesepet.loadFromReader(std::move(rows));
    FormatFloatFields(bakiyesepet);
    bakiyesepet.EnableControls();
}

// This fetches synchronously over `bagim`. On failure the error is reported and the old rows stay.
bool Tbakiyesiparisler::BakiyeAlalim()
{
    auto rows = fetchBalances(bagim, bilgi.CARINO());
    if (!rows) {
        rows.reportError();
        return false;
    }
    if (m_load)
        m_load->supersede(); // a background load still running has older rows
    showLines(std::move(rows.value()));
    showTotals();
    showFooter();
    GridDuzenle(cxGrid2);
    return true;
}

// The fetch step gets only a copy of carino and a cloned connection. The later steps use `this` to
// show the rows and finish.
LoadSteps<TableData> Tbakiyesiparisler::loadSteps()
{
    const int carino = bilgi.CARINO();
    return {
        [carino](DSConnection &clone) { return fetchBalances(clone, carino); },
        [this](TableData &&rows) { showLines(std::move(rows)); },
        [this](LoadOutcome) {
            showTotals();
            showFooter();
            GridDuzenle(cxGrid2);
            cxGridDBTableView1FocusedRecordChanged();
        },
    };
}

void Tbakiyesiparisler::loadInBackground(const SessionContext &session, BusyIndicator *busy)
{
    // The TabLoad is made once and reused; later calls only start it again.
    if (!m_load)
        m_load = std::make_unique<TabLoad<TableData>>(session, LoadView{busy, cxGrid2}, LoadFailure::ReportOnly,
                                                      [this] { return loadSteps(); });
    m_load->start();
}

void Tbakiyesiparisler::showTotals()
{
    // Before any rows are loaded, the totals are left as they are.
    if (bakiyesepet.Active())
        m_totals->showTotals(SepetHesapla(bakiyesepet));
}

// Unlike the order windows, the seller's note is not shown here.
void Tbakiyesiparisler::showFooter()
{
    bilgiler->showFooter(asagi, asagi.BizimMesaj());
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged()
{
    if (!cxGrid2->hasFocusedRow() || !cxGrid2->isAttached())
        return;
    const int idno = cxGrid2->focusedValue(QStringLiteral("IDNO")).toInt();
    if (idno == m_footerOrder)
        return; // lines of one order share its footer
    // The reply is copied locally. A null reply gives an empty footer.
    const auto dip = callOnce(bagim, [&](TServerMethods1Client &p) {
        TSiparisDipAyrinti copy;
        if (const TSiparisDipAyrinti *d = p.SiparisAytintisiDip(0, idno))
            copy.Kopyala(*d);
        return copy;
    });
    if (!dip) {
        dip.reportError();
        return;
    }
    // `m_footerOrder` changes only after a successful fetch, so a failed order is asked for again
    // on the next focus change.
    asagi.Kopyala(dip.value());
    m_footerOrder = idno;
    showFooter();
}

bool Tbakiyesiparisler::reload()
{
    m_footerOrder = -1; // the footer is read again for the newly focused line
    return BakiyeAlalim();
}

// The server receives a fresh copy of `bilgi` whose ownership passes to the call. The server's int
// comes back only when both the call and the reload succeed, so a successful edit followed by a
// failed reload returns nullopt and shows no message.
std::optional<int> Tbakiyesiparisler::edit(const EditCall &call)
{
    const auto r = callOnce(bagim, [&](TServerMethods1Client &p) {
        auto copy = std::make_unique<TSonucBilgisi>();
        copy->Kopyala(bilgi);
        return call(p, std::move(copy));
    });
    if (!r) {
        r.reportError();
        return std::nullopt;
    }
    if (!reload())
        return std::nullopt;
    return r.value();
}

void Tbakiyesiparisler::B1Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const RowKeys k = keysOf(*cxGrid2);
    if (!AskYesNo(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mbNo))
        return;
    // The delete sends the row's own MIKTAR and KALAN. Its result is not examined beyond the
    // reload.
    edit([&](TServerMethods1Client &p, std::unique_ptr<TSonucBilgisi> copy) {
        return p.BakiyeDuzenle(std::move(copy), k.stokno, k.sirano, k.stokharNo, k.miktar, k.kalan, k.barkod);
    });
}

void Tbakiyesiparisler::B2Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const RowKeys k = keysOf(*cxGrid2);
    // All row values are read before any dialog opens.
    auto text = [this](const char *field) { return cxGrid2->focusedValue(QString::fromLatin1(field)).toString(); };
    const QString aciklama = text("ACIKLAMA"), finish = text("FINISHKOD"), marka = text("MARKA"), model = text("MODEL");
    const double teslim = cxGrid2->focusedValue(QStringLiteral("TESLIMEDILEN")).toDouble();
    const QVariant eldeki = cxGrid2->focusedValue(QStringLiteral("ELDEKI"));
    if (!AskYesNo(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mbYes))
        return;

    Tbakiyedegistir dlg(this);
    dlg.barkod->setText(k.barkod);
    dlg.adi->setText(aciklama);
    dlg.finishkod->setText(finish);
    dlg.marka->setText(marka);
    dlg.model->setText(model);
    dlg.alinansiparis->setText(shortNumber(k.miktar));
    dlg.teslimedilen->setText(shortNumber(teslim));
    dlg.eskibakiye->setText(shortNumber(k.kalan));
    // When ELDEKI has no value, the label is left empty.
    dlg.elimizde->setText(eldeki.isValid() ? shortNumber(eldeki.toDouble()) : QString());
    dlg.elimizde->setVisible(bilgi.MusteriTipi() != 0); // a plain dealer does not see our stock
    if (Seams::instance().execDialog(&dlg) != QDialog::Accepted)
        return;
    // The spin box's integer is sent as both quantity arguments.
    const double yeni = dlg.adet->value();
    const std::optional<int> r = edit([&](TServerMethods1Client &p, std::unique_ptr<TSonucBilgisi> copy) {
        return p.BakiyeDegistir(std::move(copy), k.stokno, k.sirano, k.stokharNo, yeni, yeni, k.barkod);
    });
    if (!r)
        return;
    // The server refuses an impossible balance; saying "changed" then would be untrue.
    if (*r != 1) {
        ShowWarning(QStringLiteral("Bakiye değiştirilemedi !"));
        return;
    }
    ShowInfo(QStringLiteral("Bakiye Değiştirildi !"));
}

void Tbakiyesiparisler::F1Click()
{
    // This also guards a trigger of the hidden action.
    if (!F1->isVisible() || !cxGrid2->hasFocusedRow())
        return;
    const RowKeys k = keysOf(*cxGrid2);
    const double ind1 = cxGrid2->focusedValue(QStringLiteral("INDIRIMORANI1")).toDouble();
    const double fiyat = cxGrid2->focusedValue(QStringLiteral("BIRIMFIYAT")).toDouble();

    Tfiyatdegistir dlg(this);
    dlg.setFiyat(fiyat);
    dlg.setIskonto(ind1);
    if (Seams::instance().execDialog(&dlg) != QDialog::Accepted)
        return;
    const double ind = dlg.iskonto();
    const double yeniFiyat = dlg.fiyat();
    const std::optional<int> r = edit([&](TServerMethods1Client &p, std::unique_ptr<TSonucBilgisi> copy) {
        // This call passes 0 where the other edits pass the stock number, and sends MIKTAR twice,
        // unchanged.
        return p.BakiyeFiyatDegistir(std::move(copy), 0, k.sirano, k.stokharNo, k.miktar, k.miktar, k.barkod,
                                     yeniFiyat, ind);
    });
    if (!r)
        return;
    if (*r != 1) {
        ShowWarning(QStringLiteral("Fiyat değiştirilemedi !"));
        return;
    }
    Seams::instance().infoMessage(QStringLiteral("Fiyat Değiştirildi !"), QStringLiteral("Bilgi"));
}

void Tbakiyesiparisler::Button2Click()
{
    ExcelKaydet(*cxGrid2);
}

void Tbakiyesiparisler::reject()
{
    // When the window is embedded in a tab it is not a window, so Escape does nothing and the page
    // stays.
    if (isWindow())
        QDialog::reject();
}

// Places the window with a 50-pixel left margin, 100 pixels narrower and 150 pixels shorter than
// the screen; e.g. a 1920×1080 screen at 0,0 gives 50,0,1820,930. With no screen at all, nothing
// changes.
void Tbakiyesiparisler::Goster()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect g = s->geometry();
    setGeometry(g.left() + 50, g.top(), g.width() - 100, g.height() - 150);
}

// The rules are applied before the first load. If that load fails, the dialog is never shown.
void showBalancesModal(DSConnection &bagim, const TSonucBilgisi &bilgi, BalancesWay way, QWidget *owner)
{
    Tbakiyesiparisler w(bagim, bilgi, owner);
    w.applyRules(way);
    if (way == BalancesWay::Representative)
        w.setWindowState(Qt::WindowMaximized);
    if (!w.BakiyeAlalim())
        return;
    if (way == BalancesWay::OrdersPopup)
        w.Goster();
    Seams::instance().execDialog(&w);
}

// --- the tab ------------------------------------------------------------------

BakiyelerTab::BakiyelerTab(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    sTabbakiyeler = shell.addTab(QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"));
    m_busy = shell.addBusyIndicator(QStringLiteral("gifbakiyeler"));
    connect(sTabbakiyeler, &ShellTab::shown, this, [this] { guarded([this] { sTabbakiyelerShow(); }); });
    connect(sTabbakiyeler, &ShellTab::hidden, this, [this] { guarded([this] { sTabbakiyelerHide(); }); });
}

void BakiyelerTab::sTabbakiyelerShow()
{
    // Any earlier window is deleted first, so the tab holds at most one.
    sTabbakiyelerHide();
    auto *w = new Tbakiyesiparisler(m_session.connection(), m_session.record(), sTabbakiyeler->page());
    benimbakiyesiparisler = w;
    w->setWindowFlags(Qt::Widget); // part of the tab, without a frame of its own
    w->applyRules(BalancesWay::Tab);
    // Inside the tab there is no Kapat button.
    w->Button1->hide();
    sTabbakiyeler->layout()->addWidget(w);
    w->show();
    w->loadInBackground(m_session, m_busy);
}

void BakiyelerTab::sTabbakiyelerHide()
{
    // With no window the pointer is null and the delete does nothing.
    delete benimbakiyesiparisler.data();
}

void BakiyelerTab::SipariBakiyeleriniz1Click()
{
    showBalancesModal(m_session.connection(), m_session.record(), BalancesWay::OrdersPopup, m_shell.dialogOwner());
}

void BakiyelerTab::showForCustomer(DSConnection &bag, const TSonucBilgisi &bilgim, int carino)
{
    TSonucBilgisi copy;
    copy.Kopyala(bilgim);
    // Only the copy gets the other customer's carino; the session record is left unchanged.
    copy.setCARINO(carino);
    showBalancesModal(bag, copy, BalancesWay::Representative, m_shell.dialogOwner());
}

void BakiyelerTab::showForCustomer(int carino)
{
    // The cloned connection is held by the shared_ptr until the modal dialog returns.
    const std::shared_ptr<DSConnection> bag = m_session.clone();
    showForCustomer(*bag, m_session.record(), carino);
}
