/*
 * Builds the main window and runs the start-up sequence that the subsystems hook into. The
 * constructor lays out the header and menu, the named places, the search bar, the legend, the tab
 * pages and the bottom place, which the Shell overrides hand out by name. FormCreate writes this
 * workstation's identity into the session, applies the deployment to the connection and runs the
 * login. A failed login ends the process; a successful one runs the registered customer-type
 * shapers, then the start-up loaders, then their completions.
 */
#include "mainwindow.h"

#include "artwork.h"
#include "async.h"
#include "busyindicator.h"
#include "deployment.h"
#include "girisform.h"
#include "identity.h"
#include "messages.h"
#include "preferences.h"
#include "shelltab.h"
#include "statusicons.h"
#include "theme.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zerda Otomotiv B2B Programı"));
    setWindowIcon(zerdaIcon());
    auto *central = new QWidget;
    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    buildHeader(root);
    // addPlace records each place by its object name, so place() finds it; place() answers null
    // for a name never added.
    root->addWidget(addPlace("bannerTop")); // the top banner, 0 high without one
    buildSearchBar(root);
    buildLegend(root);
    buildTabs(root);
    buildBottom(root);
    setCentralWidget(central);
    // The default login step; a test can assign a replacement before FormCreate.
    loginDialog = [this] { return showLoginDialog(); };
    setMessageParent(this);
}

TForm1::~TForm1() = default;

void TForm1::buildHeader(QVBoxLayout *root)
{
    auto *Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #ffffff, stop:1 #e9eef5); border:1px solid #c9d3e0; border-radius:4px; }"));
    auto *row = new QHBoxLayout(Panel1);
    auto *logo = new QLabel;
    logo->setPixmap(zerdaLogo(QSize(220, 64)));
    row->addWidget(logo);

    auto *GridPanel1 = new QGridLayout;
    kullanicilbl = valueLabel();
    cariadilbl = valueLabel();
    saticilbl = valueLabel();
    GridPanel1->addWidget(captionLabel(QStringLiteral("Kullanıcı: ")), 0, 0);
    GridPanel1->addWidget(kullanicilbl, 0, 1);
    GridPanel1->addWidget(captionLabel(QStringLiteral("Firma: ")), 1, 0);
    GridPanel1->addWidget(cariadilbl, 1, 1);
    GridPanel1->addWidget(captionLabel(QStringLiteral("Temsilci: ")), 2, 0);
    GridPanel1->addWidget(saticilbl, 2, 1);
    GridPanel1->setColumnStretch(1, 1);
    row->addLayout(GridPanel1, 1);

    QWidget *banner = addPlace("bannerHeader"); // the header banner
    banner->setMaximumWidth(409);
    banner->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred); // gives way to the labels
    row->addWidget(banner);

    Genelmenu = new QMenu(this);
    const auto item = [this](const char *objectName, const QString &text) {
        QAction *a = Genelmenu->addAction(text);
        a->setObjectName(QLatin1String(objectName));
        return a;
    };
    M1 = item("M1", QStringLiteral("Mail Gönder"));
    Genelmenu->addSeparator();
    N4 = item("N4", QStringLiteral("Şifre Değiştirme İsteği"));
    Genelmenu->addSeparator();
    // Left empty here; FormCreate sets the deployment's web-site address.
    WebSiteItem = item("WebSiteItem", QString());
    Genelmenu->addSeparator();
    G1 = item("G1", QStringLiteral("Çıkış"));
    Genelmenu->addSeparator();
    R1 = item("R1", QStringLiteral("Raporlar"));
    // Hidden until ShapeForCustomerType finds a representative.
    R1->setVisible(false);
    Genelmenu->addSeparator();
    TekPencere = item("TekPencere", QStringLiteral("Bağlantı hatalarını tek pencerede göster"));
    TekPencere->setCheckable(true);
    // Starts from the saved preference, and each toggle saves the new value.
    TekPencere->setChecked(Preferences::connectionErrorsInOneWindow());
    TekPencere->setToolTip(QStringLiteral("Sunucuya bağlanılamadığında her deneme için ayrı bir mesaj yerine denemeleri sayan tek bir pencere gösterir."));
    connect(TekPencere, &QAction::toggled, this, [](bool on) { Preferences::setConnectionErrorsInOneWindow(on); });
    connect(G1, &QAction::triggered, this, [this] { G1Click(); });

    Button3 = new QToolButton;
    Button3->setText(QStringLiteral("Menü"));
    Button3->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Button3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    Button3->setMenu(Genelmenu);
    Button3->setMinimumHeight(36);
    // A click on the button's main part opens the menu too, so both halves of the split button
    // show it.
    connect(Button3, &QToolButton::clicked, Button3, &QToolButton::showMenu);
    row->addWidget(Button3, 0, Qt::AlignTop);
    root->addWidget(Panel1);
}

void TForm1::buildSearchBar(QVBoxLayout *root)
{
    auto *Panel2 = new QHBoxLayout;
    SpeedButton1 = new QToolButton;
    SpeedButton1->setToolTip(QStringLiteral("Temizle"));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    SpeedButton2 = new QToolButton;
    SpeedButton2->setToolTip(QStringLiteral("Ara"));
    SpeedButton2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    for (QToolButton *b : {SpeedButton1, SpeedButton2})
        b->setIconSize(QSize(22, 22));
    araedit = new QLineEdit;
    araedit->setObjectName("araedit");
    araedit->setPlaceholderText(QStringLiteral("Barkod, açıklama, OEM no veya kod ile arayın (en az 3 harf) ve Enter'a basın"));
    QFont f = araedit->font();
    f.setPointSize(f.pointSize() + 3);
    araedit->setFont(f);
    araedit->setMinimumHeight(32);
    Panel2->addWidget(SpeedButton1);
    Panel2->addWidget(SpeedButton2);
    Panel2->addWidget(araedit, 1);
    // Holds the indicators that addBusyIndicator creates, to the right of the search box.
    m_busyPlace = new QHBoxLayout; // the subsystems' busy animations
    Panel2->addLayout(m_busyPlace);
    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"));
    musteritus->setObjectName("musteritus");
    // Hidden until ShapeForCustomerType finds a representative.
    musteritus->setVisible(false);
    Panel2->addWidget(musteritus);
    root->addLayout(Panel2);
}

void TForm1::buildLegend(QVBoxLayout *root)
{
    // Same icons as the grids' availability column.
    root->addWidget(StatusIcons::availabilityLegend());
}

void TForm1::buildTabs(QVBoxLayout *root)
{
    sPageControl1 = new QTabWidget;
    sPageControl1->setDocumentMode(false);
    m_tabs = new ShellTabs(sPageControl1, this);
    // The window's tab order; each subsystem fills its own page.
    const struct { const char *name, *title; } order[] = {
        {"sstoklistesi", "Stok Listesi"}, {"ssepet", "Sepet"}, {"sonceki", "Önceki Siparişler"},
        {"sccariekstre", "Cari Ekstre"}, {"syeniler", "Yeni Stoklar"}, {"skampanyali", "Kampanyalı Stoklar"},
        {"sTabSheetduyuru", "Duyurular"}, {"sTabbakiyeler", "Bakiyeler"}, {"ss", "Sanal Pos"},
        {"tabiletisim", "İletişim"},
    };
    // The pages are created empty in this order, and index 0 ("Stok Listesi") is current.
    for (const auto &t : order)
        m_tabs->add(QLatin1String(t.name), QString::fromUtf8(t.title));
    sPageControl1->setCurrentIndex(0);
    root->addWidget(sPageControl1, 1);
}

void TForm1::buildBottom(QVBoxLayout *root)
{
    root->addWidget(addPlace("Panel5")); // the bottom banner and the ticker
}

QWidget *TForm1::addPlace(const char *name)
{
    // The hash key is the place's own object name, which place() looks up.
    QWidget *place = makePlace(QLatin1String(name));
    m_places.insert(place->objectName(), place);
    return place;
}

ShellTab *TForm1::addTab(const QString &objectName, const QString &title)
{
    return m_tabs->add(objectName, title);
}

ShellTab *TForm1::findTab(const QString &objectName) const
{
    return m_tabs->find(objectName);
}

BusyIndicator *TForm1::addBusyIndicator(const QString &objectName)
{
    auto *b = new BusyIndicator;
    b->setObjectName(objectName);
    m_busyPlace->addWidget(b);
    return b;
}

QAbstractButton *TForm1::searchButton() const
{
    return SpeedButton2;
}

QAbstractButton *TForm1::clearButton() const
{
    return SpeedButton1;
}

QAbstractButton *TForm1::customerButton() const
{
    return musteritus;
}

QAction *TForm1::menuItem(const QString &objectName) const
{
    // findChild searches the menu's children, which include the actions added to it; an unknown
    // name gives null.
    return Genelmenu->findChild<QAction *>(objectName);
}

QAction *TForm1::addMenuItem(const QString &objectName, const QString &text, const QKeySequence &shortcut)
{
    // The window's own items come first; additions follow a separator.
    if (!Genelmenu->findChild<QAction *>(QStringLiteral("added")))
        Genelmenu->addSeparator()->setObjectName(QStringLiteral("added"));
    QAction *a = Genelmenu->addAction(text);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    // A closed menu's actions take no keys: the window holds the item too.
    addAction(a);
    return a;
}

void TForm1::onCustomerType(std::function<void(CustomerType)> shaper)
{
    // Shapers run only from ShapeForCustomerType, so one registered after the login has finished
    // is never called.
    m_shapers.push_back(std::move(shaper));
}

void TForm1::addStartupLoader(std::function<void()> loader)
{
    // StartStartupLoad copies this list when it starts, so a loader added later does not run in
    // that load.
    m_startupLoaders.push_back(std::move(loader));
}

void TForm1::onStartupLoaded(std::function<void()> uiHalf)
{
    // The completions are read only when the load finishes, so ones added while it runs are still
    // called.
    m_startupDone.push_back(std::move(uiHalf));
}

void TForm1::FormCreate()
{
    QApplication::setApplicationName(QStringLiteral("Zerda Otomotiv B2B"));
    setWindowTitle(QStringLiteral("Zerda Otomotiv B2B Programı"));
    // The local values are gathered first, and the update then writes all four at once.
    const QString computer = GetLocalComputerName(), user = GetLocalUserName(), ip = GetLocalIp(), id = GetWorkstationId();
    sbilgi.update([&](TSonucBilgisi &s) {
        s.setBilgiSayarAdi(computer);
        s.setBilgisayarKullanici(user);
        s.setIcip(ip);
        s.setBILGISAYARID(id);
    });
    const Deployment &d = Deployment::current();
    // The deployment's parameters go onto bagc before the login dialog clones it.
    d.applyTo(bagc.Params);
    WebSiteItem->setText(d.webSiteAddress());
    RunLogin();
}

bool TForm1::showLoginDialog()
{
    // The dialog lives on the stack and works on bagc and sbilgi directly; after a login it has
    // left the token in bagc.Params.
    Tgirisform dialog(this, &bagc, &sbilgi);
    // When no choice is given, the dialog keeps its own default, which always answers true.
    if (chooseCustomer)
        dialog.ChooseCustomer = chooseCustomer;
    return Seams::instance().execDialog(&dialog) == QDialog::Accepted;
}

void TForm1::RunLogin()
{
    // A login that was cancelled or refused ends the process before any shaping or loading.
    if (!loginDialog()) {
        terminateProcess(0);
        return;
    }
    // m_context reads bagc and sbilgi, so it already sees the customer type the login filled in.
    ShapeForCustomerType(m_context.customerType());
    StartStartupLoad();
}

void TForm1::ShapeForCustomerType(CustomerType type)
{
    // Role-only controls start hidden; other types change nothing here.
    if (isRepresentative(type)) {
        musteritus->setVisible(true);
        R1->setVisible(true);
    }
    for (const auto &shape : m_shapers)
        shape(type);
}

void TForm1::AnaBilgiAl()
{
    // A copy is taken, so the three labels all come from one state of the session.
    const TSonucBilgisi s = sbilgi.snapshot();
    kullanicilbl->setText(s.ADI());
    cariadilbl->setText(s.CariAdi());
    saticilbl->setText(s.SaticiAdi() + QStringLiteral(" Telefonu: ") + s.SaticiTelefon() + QStringLiteral(" email: ") + s.SaticiMail());
}

void TForm1::StartStartupLoad()
{
    // The loaders are copied by value, so the task does not read m_startupLoaders while it runs.
    const auto loaders = m_startupLoaders;
    RunAsync([this, loaders] {
        // AnaBilgiAl is handed to Synchronize from inside the task, before the first loader runs.
        Synchronize([this] { AnaBilgiAl(); });
        for (const auto &load : loaders)
            load();
    })->Await([this] {
        for (const auto &done : m_startupDone)
            done();
    });
}

void TForm1::G1Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // The close is always ignored; the window goes only when the process ends after "Yes", and G1
    // goes through this same question.
    event->ignore();
    if (AskYesNo(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mbYes))
        terminateProcess(0);
}
