/*
 * Builds and runs the customer choice dialog: a row of status buttons, a search box, and a grid
 * over the CARILER dataset beside a card of the focused customer, with Seç/Vazgeç buttons and a
 * report menu on the grid. The opener must call SepetSayisiYaz and TusSonuclari before showing it,
 * because they fill the board's figures. A search or a status button fetches rows from the server,
 * load refills the dataset and focuses the first row, and the focus change refreshes the card.
 * CariSec writes the focused customer into the shared session record and accepts, Vazgeç ends the
 * process, and the report items fetch a PDF into the documents folder and open it.
 */
#include "seccari.h"

#include "async.h"
#include "callframe.h"
#include "datagrid.h"
#include "messages.h"
#include "seccarilogic.h"
#include "session.h"
#include "textinput.h"
#include "utils.h"

#include <QAction>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using S = Show;

// The grid shows the field names as its headers.
const GridColumn kCariColumns[] = {
    {"CARINO", {}, 1, S::Available},
    {"CARIKOD", {}, 2, S::Yes},
    {"CARIADI", {}, 4, S::Yes},
    {"SATICISI", {}, 2, S::Yes},
    {"TLBAKIYE", {}, 2, S::Yes},
    {"DURUM", {}, 1, S::Yes},
    {"OZELKOD", {}, 1, S::Available},
    {"KOD1", {}, 1, S::Available},
    {"KOD2", {}, 1, S::Available},
    {"KOD3", {}, 1, S::Available},
    {"KOD4", {}, 1, S::Available},
    {"KOD5", {}, 1, S::Available},
    {"TEL1", {}, 2, S::Available},
    {"TEL2", {}, 2, S::Available},
    {"ILCE", {}, 2, S::Available},
    {"IL", {}, 2, S::Available},
    {"GSM", {}, 2, S::Available},
    {"SEPET", {}, 1, S::Yes},
    {"YETKILI", {}, 2, S::Available},
    {"INDIRIM", {}, 1, S::Available},
    {"VADE", {}, 1, S::Available},
    {"VADEKONTROLGUN", {}, 1, S::Available},
    {"VADEKONTROLAY", {}, 1, S::Available},
    {"VERGIDAIRESI", {}, 2, S::Available},
    {"VERGINO", {}, 2, S::Available},
    {"ADRES1", {}, 3, S::Available},
    {"ADRES2", {}, 3, S::Available},
    {"ANAGRUP", {}, 2, S::Available},
    {"ALTGRUP", {}, 2, S::Available},
    {"FAX1", {}, 2, S::Available},
    {"FAX2", {}, 2, S::Available},
    {"EMAIL", {}, 2, S::Available},
    {"ALINDI", {}, 1, S::Yes},
    {"ONAYLANDI", {}, 1, S::Yes},
    {"GORULDU", {}, 1, S::Yes},
    {"HAZIRLANDI", {}, 1, S::Yes},
    {"PARCALIHAZIRLANDI", {}, 1, S::Yes},
};

// A round badge in the state's colour, so the buttons tell apart at a glance.
QIcon badge(const QColor &colour)
{
    // The pixmap is 28×28 to match the icon size the board buttons set. The 22-pixel circle sits 3
    // pixels in from each edge, so its 2-pixel outline, a darker shade of the same colour, is not
    // clipped.
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 3, 22, 22));
    return QIcon(pm);
}

// The window tells every failure through the default error report, a
// connection that did not open included. True when `r` failed.
template <typename T>
bool told(const CallResult<T> &r)
{
    // The result is inverted so that callers can write "if (told(r)) return;". Because the error
    // is reported here, callers must not report it again.
    if (r.ok())
        return false;
    ReportError(r.error().text);
    return true;
}

} // namespace

Tseccari::Tseccari(QWidget *owner, DSConnection &bag_, Session &bilgim_)
    : QDialog(owner), bag(&bag_), bilgim(&bilgim_)
{
    setWindowTitle(QStringLiteral("Cari Seçimi"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    // Status board: red, bold figures; what each lists is in its tooltip.
    const struct {
        // The address of the member pointer to fill, so that one loop creates all eight buttons
        // and stores each one in its named field.
        QToolButton **button;
        const char *name;
        const char *tip;
        QColor colour;
    } board[] = {
        {&sBitBtn2, "sBitBtn2", "Tüm Carileri Listeler", QColor(0x5b, 0x6b, 0x82)},
        {&sepettus, "sepettus", "Sipariş sepetinde \r\nstok olan carileri listeler.", QColor(0xe6, 0x7e, 0x22)},
        {&alinditus, "alinditus", "Yeni Alınan \r\nSiparişleri Listeler", QColor(0xc0, 0x39, 0x2b)},
        {&onaylanditus, "onaylanditus", "Onaylanan Siparişler", QColor(0x29, 0x80, 0xb9)},
        {&goruldutus, "goruldutus", "Görülen Siparişler", QColor(0x8e, 0x44, 0xad)},
        {&parcalihazirlandi, "parcalihazirlandi", "Eksik Hazırlanan siparişler", QColor(0xf1, 0xc4, 0x0f)},
        {&hazirlanditus, "hazirlanditus", "Hazırlanan Siparişler", QColor(0x27, 0xae, 0x60)},
        {&sevktus, "sevktus", "Sevk Edilen Siparişler", QColor(0x16, 0xa0, 0x85)},
    };
    auto *boardRow = new QHBoxLayout;
    QFont figure = font();
    figure.setBold(true);
    figure.setPointSize(figure.pointSize() + 6);
    for (const auto &b : board) {
        auto *button = new QToolButton;
        // TusSonuclari finds the button again by this object name through findChild, so these
        // names must match the ones statusCaptions returns.
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setIcon(badge(b.colour));
        button->setIconSize(QSize(28, 28));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setFont(figure);
        // Only the figure text is red; the badge keeps the state's own colour.
        button->setStyleSheet(QStringLiteral("QToolButton { color: #c0392b; }"));
        button->setMinimumSize(96, 52);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        *b.button = button;
        boardRow->addWidget(button);
    }
    // The "all customers" button swaps its badge for a standard list icon, which sets it apart
    // from the state buttons.
    sBitBtn2->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));

    NEdit1 = new QLineEdit;
    NEdit1->setObjectName("NEdit1");
    NEdit1->setPlaceholderText(QStringLiteral("Cari kodu, adı veya şehri yazıp Enter'a basın"));
    NEdit1->setMinimumHeight(30);
    forceUpperCase(NEdit1);
    // The filter lets eventFilter turn Return/Enter in the search box into a search.
    NEdit1->installEventFilter(this);

    cxGrid1 = new DataGrid(kCariColumns);
    cxGrid1->setObjectName("cxGrid1");
    // The grid reads CARILER directly, which is why the destructor deletes the grid before the
    // dataset is destroyed.
    cxGrid1->setDataSet(&CARILER);
    cxGrid1->setFooterCount(QStringLiteral("CARIKOD"));

    cariBilgileri = new QGroupBox(QStringLiteral("Cari Bilgileri"));
    cariBilgileri->setMinimumWidth(320);
    auto *card = new QFormLayout(cariBilgileri);
    card->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    // customerCard is called before any rows are loaded, only for its captions. The number of
    // labels must equal its line count, because the focus handler sets kartDegerleri[i] from the
    // card's line i.
    for (const CardLine &line : customerCard(CARILER)) {
        auto *value = new QLabel;
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        kartDegerleri << value;
        card->addRow(new QLabel(line.caption), value);
    }
    // The last label holds the balance, so this relies on "Bakiye:" being the last line
    // customerCard returns.
    kartDegerleri.last()->setAlignment(Qt::AlignRight | Qt::AlignTop); // "Bakiye:"
    // The card stays hidden until a row is focused.
    cariBilgileri->hide();

    auto *middle = new QHBoxLayout;
    middle->addWidget(cxGrid1, 1);
    middle->addWidget(cariBilgileri);

    Button1 = new QPushButton(QStringLiteral("Seç"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"));
    for (QPushButton *b : {Button1, Button2}) {
        // With auto-default off, neither button becomes the dialog's default, so Return does not
        // select or close the window.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 36);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *root = new QVBoxLayout(this);
    root->addLayout(boardRow);
    root->addWidget(NEdit1);
    root->addLayout(middle, 1);
    root->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    C1 = PopupMenu1->addAction(QStringLiteral("Cari Özeti Göster"));
    PopupMenu1->addSeparator();
    B1 = PopupMenu1->addAction(QStringLiteral("Bakiyelerini Göster"));
    PopupMenu1->addSeparator();
    CariAlSatTablosuSatcl1 = PopupMenu1->addAction(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    CariTopluAlacakVadeleri1 = PopupMenu1->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"));
    cxGrid1->setPopupMenu(PopupMenu1);

    // Each handler runs inside guarded. The helper takes a member function pointer so that every
    // connection fits on one line.
    const auto on = [this](auto *sender, auto signal, void (Tseccari::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    on(sBitBtn2, &QToolButton::clicked, &Tseccari::sBitBtn2Click);
    on(sepettus, &QToolButton::clicked, &Tseccari::sepettusClick);
    // The other six list their state and leave the focus where it is.
    const struct { QToolButton *button; int n; } states[] = {
        {alinditus, 2}, {onaylanditus, 3}, {goruldutus, 4}, {parcalihazirlandi, 5}, {hazirlanditus, 6}, {sevktus, 7},
    };
    for (const auto &s : states)
        connect(s.button, &QToolButton::clicked, this, [this, n = s.n] { guarded([this, n] { DurumaGoreListele(n); }); });
    on(Button1, &QPushButton::clicked, &Tseccari::CariSec);
    // A double click on a row does the same as Seç.
    on(cxGrid1, &DataGrid::doubleClicked, &Tseccari::CariSec);
    on(Button2, &QPushButton::clicked, &Tseccari::Button2Click);
    on(cxGrid1, &DataGrid::focusedRowChanged, &Tseccari::cxGrid1DBTableView1FocusedRecordChanged);
    on(C1, &QAction::triggered, &Tseccari::C1Click);
    on(B1, &QAction::triggered, &Tseccari::B1Click);
    on(CariAlSatTablosuSatcl1, &QAction::triggered, &Tseccari::CariAlSatTablosuSatcl1Click);
    on(CariTopluAlacakVadeleri1, &QAction::triggered, &Tseccari::CariTopluAlacakVadeleri1Click);
}

Tseccari::~Tseccari()
{
    delete cxGrid1; // before the dataset it shows
}

bool Tseccari::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            guarded([this] { NEdit1Enter(); });
            // The key is consumed, so it reaches neither the line edit nor the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tseccari::showEvent(QShowEvent *event)
{
    // The screen's work area less 50 pixels on each side.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry().adjusted(50, 50, -50, -50));
    QDialog::showEvent(event);
    // The focus is set after the base class has shown the window, so typing goes straight into the
    // search box.
    NEdit1->setFocus();
}

bool Tseccari::SepetSayisiYaz()
{
    const auto count = Call(*bag, Report::Direct, [&](TServerMethods1Client &proxy) { return proxy.SepetSayisi(bilgim->copy()); });
    if (told(count))
        return false;
    // A count below 1 clears the caption, leaving only the badge.
    sepettus->setText(basketCountCaption(count.value()));
    return true;
}

bool Tseccari::TusSonuclari()
{
    TTusSonuclari counts; // a null result leaves the zeros
    const auto fetched = Call(*bag, Report::Direct, [&](TServerMethods1Client &proxy) {
        if (const TTusSonuclari *t = proxy.TusSonuclariVer(bilgim->copy()))
            counts.Kopyala(*t);
    });
    if (told(fetched))
        return false;
    for (const StatusCaption &s : statusCaptions(counts))
        findChild<QToolButton *>(QLatin1String(s.button))->setText(s.caption);
    return true;
}

void Tseccari::CariListele()
{
    // For example, "  ıstanbul " is sent as "istanbul".
    const QString aranan = customerSearchText(NEdit1->text());
    auto rows = Call(*bag, Report::Direct, [&](TServerMethods1Client &proxy) {
        return std::move(*proxy.CariAra(bilgim->copy(), aranan));
    });
    if (told(rows))
        return;
    load(std::move(rows.value()));
}

void Tseccari::DurumaGoreListele(int n)
{
    auto rows = Call(*bag, Report::Direct, [&](TServerMethods1Client &proxy) {
        return std::move(*proxy.CariSepetVer(bilgim->copy(), n));
    });
    if (told(rows))
        return;
    load(std::move(rows.value()));
}

void Tseccari::load(TableData &&rows)
{
    // DisableControls/EnableControls bracket the reload and the float formatting, so the grid sees
    // the dataset only once it is complete.
    CARILER.DisableControls();
    CARILER.loadFromReader(std::move(rows));
    FormatFloatFields(CARILER);
    CARILER.EnableControls();
    cxGrid1->bestFit();
    // An empty result leaves no row focused.
    if (CARILER.RecordCount() > 0)
        cxGrid1->focusRecord(0);
    // Called directly so that the card also follows a load that leaves no row focused; in that
    // case it is hidden.
    cxGrid1DBTableView1FocusedRecordChanged();
}

void Tseccari::focusSearch()
{
    // Selecting the text means the next typing replaces the previous search.
    NEdit1->selectAll();
    NEdit1->setFocus();
}

void Tseccari::NEdit1Enter()
{
    CariListele();
    focusSearch();
}

void Tseccari::sBitBtn2Click()
{
    // An empty text is sent as the search, which lists every customer.
    NEdit1->clear();
    CariListele();
    focusSearch();
}

void Tseccari::sepettusClick()
{
    // State 1 is the basket list that sepettus stands for.
    DurumaGoreListele(1);
    focusSearch();
}

void Tseccari::cxGrid1DBTableView1FocusedRecordChanged()
{
    const int row = cxGrid1->focusedRecord();
    if (row < 0) {
        cariBilgileri->hide();
        return;
    }
    // Makes the focused row the dataset's current record, because customerCard reads the current
    // record.
    CARILER.setRecNo(row);
    const QList<CardLine> card = customerCard(CARILER);
    for (int i = 0; i < card.size(); ++i)
        kartDegerleri[i]->setText(card[i].value);
    cariBilgileri->show();
}

int Tseccari::focusedCarino() const
{
    // A row without a number, or no focused row, gives 0, which every caller treats as "no
    // customer".
    return cxGrid1->hasFocusedRow() ? cxGrid1->focusedValue(QStringLiteral("CARINO")).toInt() : 0;
}

void Tseccari::CariSec()
{
    if (!cxGrid1->hasFocusedRow())
        return;
    const int carino = focusedCarino();
    if (carino <= 0)
        return; // the window stays open, the session unchanged
    const QString carikod = cxGrid1->focusedValue(QStringLiteral("CARIKOD")).toString();
    const QString cariadi = cxGrid1->focusedValue(QStringLiteral("CARIADI")).toString();
    // Writes the three fields into the session record the opener passed in, which is the record
    // the rest of the program follows.
    bilgim->update([&](TSonucBilgisi &s) {
        s.setCARINO(carino);
        s.setcarikod(carikod);
        s.setCariAdi(cariadi);
    });
    // The Accepted result is what ChooseCustomer takes as a chosen customer.
    accept();
}

void Tseccari::Button2Click()
{
    terminateProcess(0);
    reject(); // only reached under a test's seams
}

void Tseccari::RaporAc(int raporno, int carino, const QString &saticiadi, double tarih1, double tarih2)
{
    // Without a documents folder, no report is fetched.
    const QString documents = GetDocumentsFolder();
    if (documents.isEmpty())
        return;
    // For example, report 7 for customer 120 is saved as ".../rapor127.pdf".
    const QString path = documents + u'/' + reportFileName(raporno, carino);
    QFile::remove(path); // an older report of that name never opens in its place
    // The session's Sirano is sent to the server as the id of the request.
    const qint32 idno = bilgim->snapshot().Sirano();
    const auto pdf = Call(*bag, Report::Direct, [&](TServerMethods1Client &proxy) {
        qint64 size = 0;
        // The server reports the stream's length through size. A size of 0 or a null stream gives
        // an empty result.
        QIODevice *stream = proxy.RaporGetir(raporno, raporno, idno, carino, saticiadi, tarih1, tarih2, size);
        QByteArray bytes;
        // The stream is rewound first, so that readAll returns it from the start.
        if (size != 0 && stream && stream->seek(0))
            bytes = stream->readAll();
        // A stream shorter or longer than announced is not a whole report.
        return size != 0 && bytes.size() == size ? bytes : QByteArray();
    });
    // A failed report is silent; a connection that did not open is told.
    if (pdf.notConnected())
        ReportError(pdf.error().text);
    // QSaveFile writes to a temporary file and renames it only on commit, so a failed write leaves
    // no partial PDF at path.
    if (pdf && !pdf.value().isEmpty()) {
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(pdf.value()) != pdf.value().size() || !out.commit())
            return;
    }
    // Because any old file was removed first, only a report written just now is opened.
    if (QFile::exists(path))
        Seams::instance().shellOpen(path, {});
}

void Tseccari::C1Click()
{
    const int carino = focusedCarino();
    // Without a focused customer or a date dialog, the item does nothing.
    if (carino <= 0 || !tarihSec)
        return;
    const QString satici = cxGrid1->focusedValue(QStringLiteral("SATICISI")).toString();
    // One-date question: that day is sent as both the start and the end.
    if (const auto dates = tarihSec(this, false))
        RaporAc(6, carino, satici, dates->tarih1, dates->tarih1);
}

void Tseccari::B1Click()
{
    // A row without a customer number has no balances to show.
    if (const int carino = focusedCarino(); carino > 0)
        emit bakiyelerIstendi(carino);
}

void Tseccari::CariAlSatTablosuSatcl1Click()
{
    const int carino = focusedCarino();
    if (carino <= 0 || !tarihSec)
        return;
    const QString satici = cxGrid1->focusedValue(QStringLiteral("SATICISI")).toString();
    // The table of the row the representative clicked (not the session's customer).
    if (const auto dates = tarihSec(this, true))
        RaporAc(7, carino, satici, dates->tarih1, dates->tarih2);
}

void Tseccari::CariTopluAlacakVadeleri1Click()
{
    if (!tarihSec)
        return;
    // This report takes no row: customer 0, and the representative name taken from the session.
    const QString satici = receivablesRepresentative(bilgim->snapshot());
    if (const auto dates = tarihSec(this, false))
        RaporAc(6, 0, satici, dates->tarih1, dates->tarih1);
}
