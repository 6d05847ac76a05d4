/*
 * Runs the login. Giriş, or Enter in a filled password field, disables the button for the length
 * of the attempt. It fetches the outside address in a RunAsync task, then Devamet hands a clone of
 * the connection without its session token to FetchAccount on a worker. evaluate then picks one
 * result: a connection error, an update offer, the request form and exit, the wrong-login warning,
 * or the token stored on the shared connection and the dialog accepted. The opener's session
 * record Bilgim and the connection's Params are the state this dialog changes.
 */
#include "girisform.h"

#include "artwork.h"
#include "async.h"
#include "busyindicator.h"
#include "callframe.h"
#include "customertype.h"
#include "deployment.h"
#include "identity.h"
#include "messages.h"
#include "session.h"
#include "textinput.h"
#include "utils.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Shown whenever evaluate does not accept: the name and password did not match, or they matched
// but the account is not active or no token came back.
const char *const kWrongLogin = "Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !";
}

Tgirisform::Tgirisform(QWidget *owner, DSConnection *bagim_, Session *Bilgim_)
    : QDialog(owner), bagim(bagim_), Bilgim(Bilgim_)
{
    // A tool window of its own (it is shown before the main window exists).
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Zerda Otomotiv B2B Giriş"));
    setWindowIcon(zerdaIcon());

    auto *logo = new QLabel;
    logo->setPixmap(zerdaLogo(QSize(260, 80)));
    logo->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(QStringLiteral(" Kullanıcı Adı:"));
    Label2 = new QLabel(QStringLiteral(" Şifre:"));
    adi = new QLineEdit;
    adi->setObjectName("adi");
    sifre = new QLineEdit;
    sifre->setObjectName("sifre");
    sifre->setEchoMode(QLineEdit::Password);
    forceUpperCase(adi);
    forceUpperCase(sifre);
    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"));
    // The default when nothing is remembered; LoadLogin replaces it with the stored choice.
    benihatirla->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("Giriş"));
    Button2 = new QPushButton(QStringLiteral("Vazgeç"));
    // Neither button is a default, so Enter in a field is not taken by a button; the event filter
    // handles it instead.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    RxGIFAnimator1 = new BusyIndicator;

    auto *form = new QFormLayout;
    form->addRow(Label1, adi);
    form->addRow(Label2, sifre);
    form->addRow(QString(), benihatirla);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(RxGIFAnimator1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *contact = new QLabel(QStringLiteral(
        "<b>Zerda Otomotiv Yedek Parça San. ve Tic. A.Ş.</b><br>"
        "Merkez: İkitelli OSB Mah. Yedek Parçacılar Sitesi No: 12, Başakşehir / İstanbul<br>"
        "Telefon: 0212 555 12 34 &nbsp;·&nbsp; Faks: 0212 555 12 35<br>"
        "E-posta: b2b@zerdaoto.com.tr"));
    contact->setWordWrap(true);
    contact->setStyleSheet(QStringLiteral("color:#4a5568; font-size:9pt;"));
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *root = new QVBoxLayout(this);
    root->addWidget(logo);
    root->addLayout(form);
    root->addLayout(buttons);
    root->addWidget(line);
    root->addWidget(contact);
    setFixedWidth(420);
    // The height is fixed to what the finished layout asks for, so the contact block is never cut
    // off.
    setFixedHeight(sizeHint().height());

    // Key presses in both fields go through eventFilter, which passes them to adiKeyDown and
    // sifreKeyDown.
    adi->installEventFilter(this);
    sifre->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    // The default steps capture this dialog and the opener's connection.
    OfferUpdate = [this](int version) { DefaultOfferUpdate(this, bagim, version); };
    ShowRequestForm = [this] { DefaultShowRequestForm(this); };
    ChooseCustomer = [] { return true; }; // the opener gives the representative's choice

    FormCreate();
    adi->setFocus();
}

void Tgirisform::FormCreate()
{
    // idsi is worked out once here, and FetchAccount sends the same value to BuyukGetir and
    // OturumAc.
    idsi = GetWorkstationId();
    LoadLogin();
}

void Tgirisform::LoadLogin()
{
    RememberedLogin login;
    // When no login is stored, the checkbox stays checked and both fields stay empty.
    if (!ReadRememberedLogin(&login))
        return;
    benihatirla->setChecked(login.hatirla);
    // The name and password are filled in only when the stored choice was to remember them.
    if (benihatirla->isChecked()) {
        adi->setText(login.isim);
        sifre->setText(login.sifre);
    }
}

void Tgirisform::SaveLogin()
{
    // The name and password are written even when the box is unchecked; hatirla false then keeps
    // LoadLogin from filling them in.
    WriteRememberedLogin(RememberedLogin{adi->text(), sifre->text(), benihatirla->isChecked()});
}

bool Tgirisform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Answering true swallows the key, so neither the field nor the dialog sees the Enter.
        if (watched == adi && adiKeyDown(key))
            return true;
        if (watched == sifre && sifreKeyDown(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Tgirisform::adiKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // A name made only of spaces counts as empty.
    if (adi->text().trimmed().isEmpty()) {
        Seams::instance().beep();
        ShowWarning(QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        adi->selectAll();
        adi->setFocus();
    } else {
        sifre->setFocus();
        sifre->selectAll();
    }
    return true;
}

bool Tgirisform::sifreKeyDown(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (sifre->text().trimmed().isEmpty()) {
        Seams::instance().beep();
        ShowWarning(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        sifre->selectAll();
        sifre->setFocus();
    } else {
        // Takes the same path as clicking Giriş, including its check that no attempt is already
        // running.
        guarded([this] { Button1Click(); });
    }
    return true;
}

void Tgirisform::showEvent(QShowEvent *event)
{
    // Centred on the screen: the main window is not shown yet.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool Tgirisform::attemptRunning() const
{
    // The button is off from Button1Click until failure or a refused customer choice turns it back
    // on; after accept it stays off.
    return !Button1->isEnabled();
}

QString Tgirisform::GetExternalIp()
{
    // No outside service is asked.
    return QStringLiteral("127.0.0.1");
}

void Tgirisform::Button1Click()
{
    // Enter in the password field reaches here even while the button is disabled, so this check is
    // what stops a second attempt.
    if (!Button1->isEnabled())
        return; // one attempt at a time
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    RxGIFAnimator1->start();
    // Shared, so the task can write the address and the completion can read it after this method
    // has returned.
    auto address = std::make_shared<QString>();
    RunAsync([address] { *address = GetExternalIp(); })->Await([this, address] {
        // The text changes back here, but the button stays disabled until evaluate decides.
        Button1->setText(QStringLiteral("Giriş!"));
        RxGIFAnimator1->stop();
        Devamet(*address);
    });
}

void Tgirisform::Devamet(const QString &address)
{
    Bilgim->update([&](TSonucBilgisi &s) { s.setDisip(address); });
    // The host is set on the shared connection so the clone inherits it. Only the clone loses
    // SessionToken; the shared connection gets the new token in evaluate.
    bagim->Params["HostName"] = Deployment::current().serverHost;
    // The clone is made here so the worker never reads the shared connection;
    // a login starts without a session.
    std::shared_ptr<DSConnection> clone = bagim->CloneConnection();
    clone->Params.remove(QStringLiteral("SessionToken"));
    const QString name = adi->text(), password = sifre->text();
    // The worker writes these and the completion reads them, so they must outlive this method.
    auto success = std::make_shared<bool>(false);
    auto outcome = std::make_shared<Outcome>();
    // The name and password are copied from the fields here, so the worker never reads the
    // widgets.
    RunAsync([this, clone, success, outcome, name, password] {
        *success = FetchAccount(*clone, name, password, outcome.get());
    })->Await([this, success, outcome] { evaluate(*success, *outcome); });
}

bool Tgirisform::FetchAccount(DSConnection &clone, const QString &name, const QString &password, Outcome *outcome)
{
    // The workstation's record, then the server's check of name and password
    // (the password never comes back); a session then gets the whole account.
    // Any failure, the server's included, is "could not connect" to the user.
    const auto account = Call(clone, Report::Attempts, [&](TServerMethods1Client &proxy) {
        const TSonucBilgisi *found = proxy.BuyukGetir(idsi);
        // A null record leaves the optional empty, and evaluate reports that as "Bağlantı
        // Kurulamadı".
        if (!found)
            return std::optional<TSonucBilgisi>();
        TSonucBilgisi record = *found;
        // With no account for this workstation, no login is tried; the record goes back as it is,
        // and evaluate shows the request form.
        if (record.Varmi()) {
            // A match counts only when OturumAc answers exactly 1; it fills the token through its
            // last argument.
            outcome->matched = proxy.OturumAc(idsi, name, password, outcome->token) == 1;
            // Once a session is open, the record is fetched again to get the whole account; if
            // that fetch fails, the first record stays.
            if (!outcome->token.isEmpty())
                if (const TSonucBilgisi *whole = proxy.BuyukGetir(idsi))
                    record = *whole;
        }
        return std::optional<TSonucBilgisi>(record);
    });
    // This covers both a failed call and an empty optional.
    if (!account || !account.value())
        return false;
    Bilgim->Kopyala(*account.value());
    // The server's copy overwrote the local workstation values.
    const QString computer = GetLocalComputerName(), user = GetLocalUserName(), ip = GetLocalIp(),
                  id = GetWorkstationId(), external = GetExternalIp();
    Bilgim->update([&](TSonucBilgisi &s) {
        s.setBilgiSayarAdi(computer);
        s.setBilgisayarKullanici(user);
        s.setIcip(ip);
        s.setBILGISAYARID(id);
        s.setDisip(external);
    });
    return true;
}

void Tgirisform::evaluate(bool success, const Outcome &outcome)
{
    RxGIFAnimator1->stop();
    // Any failure shows the error, turns the button back on and puts focus back on the name field.
    if (!success) {
        failure(QStringLiteral("Bağlantı Kurulamadı !"), mtError);
        return;
    }
    const TSonucBilgisi account = Bilgim->snapshot();
    // A version other than kClientVersion offers the update, and the login still continues.
    if (account.Version() != kClientVersion) {
        OfferUpdate(account.Version());
        // Only a window closed without ending the process gets here.
    }
    if (!account.Varmi()) {
        ShowRequestForm();
        // A workstation without an account sees the request form, and then the process ends with
        // code 0.
        terminateProcess(0);
        return;
    }
    // The server compared name and password ("İ" and "I" as one letter).
    if (outcome.matched) {
        SaveLogin();
        // The login is saved as soon as the name and password match, even when the account is not
        // active or no token came back.
        if (account.AKTIF() == 1 && !outcome.token.isEmpty()) {
            // Every connection from now on, and every clone, presents the session.
            Bilgim->setToken(outcome.token);
            bagim->Params["SessionToken"] = outcome.token;
            // A representative must choose a customer. A refusal leaves the token already stored,
            // shows no message and turns the button back on.
            if (isRepresentative(customerTypeOf(account.MusteriTipi())) && !ChooseCustomer()) {
                Button1->setEnabled(true); // ready for another attempt
                return;
            }
            accept();
            return;
        }
    }
    failure(QString::fromUtf8(kWrongLogin), mtWarning);
}

void Tgirisform::failure(const QString &text, int kind)
{
    ShowMessageDialog(text, kind, mbOK, mbOK);
    Button1->setEnabled(true);
    adi->setFocus();
    adi->selectAll();
}

void Tgirisform::Button2Click()
{
    // Vazgeç ends the whole process; it does not just close the dialog.
    terminateProcess(0);
}
