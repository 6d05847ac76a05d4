/*
 * The basket tab keeps the customer's basket lines in `sepet`, shows them in a grid with a totals
 * panel, and turns clicks and keys into server calls. Each time the tab is shown, a background
 * load starts: the worker fetches the packet on a cloned connection, the UI half fills `sepet`,
 * and the finish step refreshes the caption, totals and column layout. `SepetGetir` does the same
 * fetch at once on the UI thread for item entry and supersedes any background load still running.
 * Selection ticks change `sepet` locally and are sent to the server line by line. Deleting and
 * sending go to the server first and then reload the whole view.
 */
#include "baskettab.h"

#include "baskettotals.h"
#include "busyindicator.h"
#include "callframe.h"
#include "datagrid.h"
#include "excelkaydet.h"
#include "gridlayout.h"
#include "messages.h"
#include "numfmt.h"
#include "session.h"
#include "shell.h"
#include "shelltab.h"
#include "siparisgonder.h"
#include "statusicons.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace {

using S = Show;
using K = Kind;

// Every basket field the grid knows, in field order. SEC is drawn as a check box and DURUM as an
// availability icon. KALAN and DURUM start with the visibility given here; `shapeFor` then changes
// them by customer type.
const GridColumn kBasketColumns[] = {
    {"SEC", "Seç", 1, S::Always, K::Check},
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
    {"INDIRIMYAZI", "İndirim Oran", 2, S::Yes, K::Text, nullptr, Qt::AlignCenter},
    {"INDIRIMORANI1", "İndirim Oranı %", 1, S::Never},
    {"INDIRIMORANI2", {}, 1, S::Never},
    {"INDIRIMORANI3", {}, 1, S::Never},
    {"INDIRIMTUTAR", "İndirim Tutar", 1, S::Never},
    {"NETBIRIMFIYAT", "Net Fiyat", 1, S::Yes},
    {"KDV", {}, 1, S::Yes},
    {"VERGITUTARI", "Vergi Tutarı", 1, S::Yes},
    {"NETTUTAR", "Net Tutar", 1, S::Yes},
    {"KUR", "Kur", 1, S::Available},
    {"KURTL", {}, 1, S::Never},
    {"VERENIDNO", {}, 1, S::Never},
    {"SAAT", "Saat", 1, S::Available},
    {"TESLIMID", {}, 1, S::Never},
    {"KARGOID", {}, 1, S::Never},
    {"ACIKLAMA", "Açıklama", 1, S::Available},
    {"IDNO", {}, 1, S::Never},
    {"VERENSIRANO", {}, 1, S::Never},
    {"VEREN", "Veren", 1, S::Yes},
    {"CARIKOD", "Cari Kod", 1, S::Never},
    {"CARIADI", "Cari Adı", 1, S::Never},
    {"OEM1", {}, 1, S::Available},
    {"OEM2", {}, 1, S::Available},
    {"OEM3", {}, 1, S::Available},
    {"OEM4", {}, 1, S::Available},
    {"STOK_STOKNO", {}, 1, S::Never},
    {"URETICIKODU", {}, 1, S::Never},
    {"DIGERADI", {}, 1, S::Available},
    {"DPKOD", {}, 1, S::Available},
    {"MARKA", "Marka", 1, S::Available},
    {"MODEL", "Model", 1, S::Available},
    {"ANAGRUP", "Ana Grup", 1, S::Available},
    {"OZELKOD", "Özel Kod", 1, S::Available},
    {"PKOD", {}, 1, S::Available},
    {"DURUM", "Durum", 1, S::Yes, K::Icon, &StatusIcons::availability},
    {"KALAN", "Kalan", 1, S::Never},
    {"INDIRIMORANI4", {}, 0, S::Never},
};

// Title of the basket tab. `setCaption` adds the line count to it.
const QString kTitle = QStringLiteral("Sepet");

// Each total label starts at zero in money format, so the panel shows amounts before the first
// calculation. The minimum width keeps the column steady as the amounts grow.
QLabel *amountLabel(bool bold = false)
{
    auto *l = new QLabel(formatFloat(moneyFormat(), 0));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    if (bold)
        l->setStyleSheet(QStringLiteral("font-weight:bold;"));
    return l;
}

// Fetches the basket packet of a customer on the given connection.
CallResult<TableData> fetchBasket(DSConnection &connection, int carino)
{
    // Both the background worker, on its clone, and `SepetGetir`, on the UI thread, use this
    // fetch. The returned packet is moved out of the proxy's result.
    return Call(connection, Report::Final, [&](TServerMethods1Client &proxy) { return std::move(*proxy.SepetVer2(carino)); });
}

} // namespace

// `m_grid` watches the same grid through a QPointer, so the destructor can tell whether the grid
// is still alive.
BasketTab::BasketTab(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    // The grid takes its columns from the table above and shows `sepet` directly, so moving the
    // dataset and moving the grid share the same rows.
    cxGrid2 = new DataGrid(kBasketColumns);
    m_grid = cxGrid2;
    cxGrid2->setObjectName("cxGrid2");
    cxGrid2->setDataSet(&sepet);
    cxGrid2->setRowHeight(40);
    // The footer shows the number of lines under the description, and the sums of quantity and net
    // amount.
    cxGrid2->setFooterCount(QStringLiteral("STOKADI"));
    cxGrid2->setFooterSum(QStringLiteral("MIKTAR"));
    cxGrid2->setFooterSum(QStringLiteral("NETTUTAR"));

    // The popup menu is a child of the grid and is destroyed with it.
    PopupMenu1 = new QMenu(cxGrid2);
    Deitir1 = PopupMenu1->addAction(QStringLiteral("Satır Değiştir"));
    PopupMenu1->addSeparator();
    SatrSil1 = PopupMenu1->addAction(QStringLiteral("Satır Sil"));
    PopupMenu1->addSeparator();
    HepsiniSil1 = PopupMenu1->addAction(QStringLiteral("Hepsini Sil"));
    cxGrid2->setPopupMenu(PopupMenu1);

    Button4 = new QPushButton(QStringLiteral("Hepsini Seç"));
    Button5 = new QPushButton(QStringLiteral("Seçimleri Kaldır"));
    Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
    // Filled by the balance check in `loadSteps`. `Button1Click` then passes its text to the send
    // step as the warning.
    lbluyarbakiye = new QLabel;
    lbluyarbakiye->setObjectName("lbluyarbakiye");
    lbluyarbakiye->setStyleSheet(QStringLiteral("color:#c0392b; font-weight:bold;"));
    lbluyarbakiye->setWordWrap(true);
    auto *panelsec = new QHBoxLayout;
    panelsec->addWidget(Button4);
    panelsec->addWidget(Button5);
    panelsec->addWidget(Button2);
    panelsec->addSpacing(12);
    // A stretch factor of 1 gives the warning label all the spare width of the button row.
    panelsec->addWidget(lbluyarbakiye, 1);

    auto *totals = new QGroupBox(QStringLiteral("Mesaj"));
    auto *grid = new QGridLayout(totals);
    aratoplaml = amountLabel();
    indiriml = amountLabel();
    nettutarl = amountLabel();
    vergil = amountLabel();
    geneltoplaml = amountLabel(true);
    // Each caption is paired with its value label; the array order becomes the grid row order.
    // "Ara Toplam" shows `nettutarl`.
    const struct { const char *text; QLabel *value; bool bold; } rows[] = {
        {"Toplam:", aratoplaml, false}, {"İndirim Toplam:", indiriml, false}, {"Ara Toplam:", nettutarl, false},
        {"Vergi:", vergil, false}, {"Genel Toplam:", geneltoplaml, true},
    };
    int r = 0;
    for (const auto &row : rows) {
        // The captions are UTF-8 byte strings because they contain Turkish letters.
        auto *caption = new QLabel(QString::fromUtf8(row.text));
        if (row.bold)
            caption->setStyleSheet(QStringLiteral("font-weight:bold;"));
        grid->addWidget(caption, r, 0);
        grid->addWidget(row.value, r, 1);
        ++r;
    }
    Button1 = new QPushButton(QStringLiteral("Gönder"));
    Button1->setMinimumSize(140, 56);
    QFont bf = Button1->font();
    bf.setPointSize(bf.pointSize() + 3);
    bf.setBold(true);
    Button1->setFont(bf);

    auto *bottom = new QHBoxLayout;
    bottom->addLayout(panelsec, 1);
    bottom->addWidget(totals);
    bottom->addWidget(Button1, 0, Qt::AlignBottom);

    // The tab page takes the grid with stretch 1, so the grid grows while the bottom row keeps its
    // height.
    ssepet = shell.addTab(QStringLiteral("ssepet"), kTitle);
    QVBoxLayout *page = ssepet->layout();
    page->addWidget(cxGrid2, 1);
    page->addLayout(bottom);
    gifsepet = shell.addBusyIndicator(QStringLiteral("gifsepet"));
    // Connecting tells its own failure (final report); no message of the tab's.
    m_load = std::make_unique<TabLoad<TableData>>(session, LoadView{gifsepet, cxGrid2}, LoadFailure::ReportOnly,
                                                  [this] { return loadSteps(); });

    // Every handler runs inside `guarded`, so an error reaches the error report and not the event
    // loop.
    connect(Button4, &QPushButton::clicked, this, [this] { guarded([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { guarded([this] { Button5Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { ExcelKaydet(*cxGrid2); }); });
    connect(Deitir1, &QAction::triggered, this, [this] { guarded([this] { Deitir1Click(); }); });
    // A double click acts like "Satır Değiştir", so a double click on the "Seç" column toggles the
    // line instead.
    connect(cxGrid2, &DataGrid::doubleClicked, this, [this] { guarded([this] { Deitir1Click(); }); });
    // Keys: Space ticks the line for the order, Enter changes it.
    connect(cxGrid2, &DataGrid::rowKeyPressed, this, [this](int key) {
        // Any key other than Space goes straight to item entry with the focused line's SIRANO,
        // without locating `sepet` first.
        guarded([this, key] {
            if (key == Qt::Key_Space)
                toggleSelection();
            else
                emit lineChangeRequested(cxGrid2->focusedValue(QStringLiteral("SIRANO")).toInt());
        });
    });
    connect(SatrSil1, &QAction::triggered, this, [this] { guarded([this] { SatrSil1Click(); }); });
    connect(HepsiniSil1, &QAction::triggered, this, [this] { guarded([this] { HepsiniSil1Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    // Works while the basket is showing, from anywhere in it.
    Button1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    Button1->setToolTip(QStringLiteral("Seçili satırları sipariş olarak gönderir (Ctrl+Enter)"));
    // F9 is a menu item of the shell, so it works from every tab.
    QAction *sepeteGit = shell.addMenuItem(QStringLiteral("SepeteGit"), QStringLiteral("Sepete Git"), QKeySequence(Qt::Key_F9));
    sepeteGit->setToolTip(QStringLiteral("Sepet sekmesini açar; Boşluk satırı seçer, Enter satırı değiştirir, Ctrl+Enter gönderir."));
    connect(sepeteGit, &QAction::triggered, this, [this] { guarded([this] { goToBasket(); }); });
    // During a load the grid is disabled and the layout pass is skipped; the finish step of the
    // load calls `GridDuzenle` itself.
    connect(cxGrid2, &DataGrid::resized, this, [this] {
        if (cxGrid2->isEnabled())
            GridDuzenle(cxGrid2);
    });

    // Showing the tab starts a load. The customer type, once it is known, shapes the optional
    // columns.
    connect(ssepet, &ShellTab::shown, this, [this] { guarded([this] { ssepetShow(); }); });
    shell.onCustomerType([this](CustomerType t) { shapeFor(t); });
}

BasketTab::~BasketTab()
{
    // If the grid was already destroyed with its parent, `data()` is null and the delete does
    // nothing.
    delete m_grid.data(); // before the dataset it shows
}

void BasketTab::ssepetShow()
{
    // Each show of the tab starts a new load, so the tab shows the server's basket as of that
    // moment.
    m_load->start();
}

LoadSteps<TableData> BasketTab::loadSteps()
{
    // The old warning is cleared first. The balance check then writes its text through the
    // callback whenever it answers.
    lbluyarbakiye->clear();
    CariBakiyeUyariBak(m_session.connection(), m_session.session(), [this](const QString &text) { lbluyarbakiye->setText(text); });
    // The customer number is read here on the UI thread, so the worker fetches for the customer
    // chosen when the load started.
    const int carino = m_session.carino();
    return {
        // The worker only fetches; the UI half puts the rows into `sepet`.
        [carino](DSConnection &clone) { return fetchBasket(clone, carino); },
        [this](TableData &&rows) {
            sepet.loadFromPacket(std::move(rows));
            FormatFloatFields(sepet);
        },
        [this](LoadOutcome) {
            setCaption();
            SepetToplamHesapla();
            GridDuzenle(cxGrid2);
            if (std::exchange(m_focusAfterLoad, false) && ssepet->isCurrent())
                cxGrid2->focusFirstRow();
        },
    };
}

void BasketTab::SepetGetir()
{
    // This blocks the UI thread on a fresh clone. On failure the error is reported and `sepet`
    // keeps its old rows.
    const auto clone = m_session.clone();
    auto rows = fetchBasket(*clone, m_session.carino());
    if (!rows) {
        rows.reportError();
        return;
    }
    m_load->supersede(); // a background load still running has older rows
    sepet.loadFromPacket(std::move(rows.value()));
    FormatFloatFields(sepet);
}

TClientDataSet *BasketTab::lines()
{
    // The lines are fetched only if they were never loaded. If that fetch fails, the caller still
    // gets the inactive dataset.
    if (!sepet.Active())
        SepetGetir();
    return &sepet;
}

void BasketTab::setCaption()
{
    // The tab caption shows the current record count of `sepet`.
    ssepet->setCount(sepet.RecordCount());
}

void BasketTab::SepetGorunumYenile()
{
    // Reload comes first, because both the caption and the totals read `sepet`.
    SepetGetir();
    setCaption();
    SepetToplamHesapla();
}

void BasketTab::SepetToplamHesapla()
{
    // `basketTotals` computes all five figures from `sepet`. `ara` is shown as "Ara Toplam" in
    // `nettutarl`, and `genel` as the bold grand total.
    const BasketTotals t = basketTotals(sepet);
    aratoplaml->setText(formatFloat(moneyFormat(), t.toplam));
    indiriml->setText(formatFloat(moneyFormat(), t.indirim));
    vergil->setText(formatFloat(moneyFormat(), t.vergi));
    nettutarl->setText(formatFloat(moneyFormat(), t.ara));
    geneltoplaml->setText(formatFloat(moneyFormat(), t.genel));
}

void BasketTab::SecimGuncelle(int sirano, int secim)
{
    // Fire and forget: the next load shows the server's flags.
    (void)CallOnClone(m_session.connection(), Report::Final, [&](TServerMethods1Client &proxy) { proxy.SepetSecimGuncelle(sirano, secim); });
}

void BasketTab::setAll(int secim)
{
    // An empty basket is left alone: no server calls, and the focus stays where it is.
    if (!HasRows(sepet))
        return;
    const TField sec = sepet.FieldByName(QStringLiteral("SEC"));
    const TField sirano = sepet.FieldByName(QStringLiteral("SIRANO"));
    // Every row is ticked or unticked and sent on its own, so a basket of 5 lines makes 5 server
    // calls. The cursor ends past the last row.
    for (sepet.First(); !sepet.Eof(); sepet.Next()) {
        sepet.Edit();
        sec.setAsInteger(secim);
        sepet.Post();
        SecimGuncelle(sirano.AsInteger(), secim); // one call per line, each on a fresh connection
    }
    SepetToplamHesapla();
    // The focus goes back to the search box only when that box is enabled.
    if (QLineEdit *araedit = m_shell.searchBox(); araedit->isEnabled()) {
        araedit->selectAll();
        araedit->setFocus();
    }
}

void BasketTab::Deitir1Click()
{
    // Nothing is done when no line has the focus.
    if (!cxGrid2->hasFocusedRow())
        return;
    const int sirano = cxGrid2->focusedValue(QStringLiteral("SIRANO")).toInt();
    // Moves the dataset cursor to the grid's focused line, so later reads of `sepet` concern that
    // line.
    sepet.Locate(QStringLiteral("SIRANO"), sirano);
    // The column is matched by caption, so a double click on the check column toggles instead of
    // opening item entry.
    if (cxGrid2->focusedColumnCaption() == QStringLiteral("Seç")) {
        toggleSelection();
        return;
    }
    emit lineChangeRequested(sirano);
}

void BasketTab::toggleSelection()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const int sirano = cxGrid2->focusedValue(QStringLiteral("SIRANO")).toInt();
    sepet.Locate(QStringLiteral("SIRANO"), sirano);
    // 0 becomes 1 and any other value becomes 0; a SEC of 2, for example, becomes 0.
    const int value = sepet.FieldByName(QStringLiteral("SEC")).AsInteger() == 0 ? 1 : 0;
    sepet.Edit();
    sepet.FieldByName(QStringLiteral("SEC")).setAsInteger(value);
    sepet.Post();
    SecimGuncelle(sirano, value);
    SepetToplamHesapla();
}

void BasketTab::goToBasket()
{
    ssepet->activate(); // loads the lines, as a click on the tab does
    // A disabled grid means a load is still running; the finish step of that load honours the
    // flag.
    if (!cxGrid2->isEnabled()) {
        // Still loading: the focus goes to the lines when they are there.
        m_focusAfterLoad = true;
        return;
    }
    cxGrid2->focusFirstRow();
}

void BasketTab::SatrSil1Click()
{
    if (!cxGrid2->hasFocusedRow())
        return;
    const int sirano = cxGrid2->focusedValue(QStringLiteral("SIRANO")).toInt();
    sepet.Locate(QStringLiteral("SIRANO"), sirano);
    // The confirmation defaults to No, so Enter alone does not delete.
    if (!AskYesNo(QStringLiteral("Satırı silmek istiyor musunuz "), mbNo))
        return;
    // The server receives the deleted line described as "BARKOD-STOKADI", built from the display
    // texts of the located row.
    const QString aciklama = sepet.FieldByName(QStringLiteral("BARKOD")).DisplayText() + u'-'
        + sepet.FieldByName(QStringLiteral("STOKADI")).DisplayText();
    const auto deleted = Call(m_session.connection(), Report::Final, [&](TServerMethods1Client &proxy) { proxy.SepetSatirSil(m_session.recordCopy(), sirano, aciklama); });
    if (!deleted) {
        deleted.reportError();
        return;
    }
    // The view is reloaded before the message, so the message appears over the updated basket.
    SepetGorunumYenile();
    ShowInfo(QStringLiteral("Satır silindi !"));
}

void BasketTab::HepsiniSil1Click()
{
    if (!HasRows(sepet))
        return;
    if (!AskYesNo(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mbNo))
        return;
    const auto deleted = Call(m_session.connection(), Report::Final, [&](TServerMethods1Client &proxy) { proxy.SepetHepsiniSil(m_session.recordCopy()); });
    if (!deleted) {
        deleted.reportError();
        return;
    }
    // Here the message comes before the reload, which runs after the dialog is closed.
    ShowInfo(QStringLiteral("Sepet Silindi !"));
    SepetGorunumYenile();
}

void BasketTab::Button1Click()
{
    // The balance warning and the grand total go to the send step as the texts shown on screen.
    // After a send, the callback reloads the basket.
    GonderClick(m_session, m_shell.dialogOwner(), sepet, lbluyarbakiye->text(), geneltoplaml->text(),
                [this] { SepetGorunumYenile(); });
}

void BasketTab::shapeFor(CustomerType type)
{
    // Representatives get the KALAN column both shown and offered. Customers without status lose
    // DURUM. Every other type keeps the columns as the table defines them.
    if (isRepresentative(type)) {
        cxGrid2->setColumnVisible(QStringLiteral("KALAN"), true);
        cxGrid2->setColumnOffered(QStringLiteral("KALAN"), true);
    } else if (type == CustomerType::CustomerWithoutStatus) {
        cxGrid2->setColumnVisible(QStringLiteral("DURUM"), false);
        cxGrid2->setColumnOffered(QStringLiteral("DURUM"), false);
    }
}
