/*
 * Builds a request dialog with company and user fields, prefilled from the session and from the
 * server's customer record for this computer's ID, and sends the typed values to the server as a
 * mail request. Ac is the entry point: it constructs the dialog, fills the address fields from the
 * server, then sets the title and the request state. Gönder checks the required fields and sends;
 * Kapat rejects. Every call goes through con, a clone of the opener's connection, and the session
 * values come from the snapshot taken at construction.
 */
#include "kullanicikayit.h"

#include "async.h"
#include "callframe.h"
#include "messages.h"
#include "requestchecks.h"
#include "sendbuttons.h"
#include "session.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::unique_ptr<Tkullanicikayit> Tkullanicikayit::Ac(QWidget *owner, const DSConnection &bagc, const Session &sbilgi)
{
    auto w = std::make_unique<Tkullanicikayit>(owner, bagc, sbilgi);
    // This runs after construction, because it needs _idsi and the edits that the constructor
    // creates. A failed call is reported before the window is shown.
    w->BilgileriDoldur();
    w->setWindowTitle(QString::fromUtf8(kSifreDegistirmeIstegi));
    w->durum = TIstek::teski;
    return w;
}

QLineEdit *Tkullanicikayit::addEdit(const char *objectName)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(objectName));
    // IstekDenetle hands the texts over under these object names, and edit() finds the widget
    // again by name. The names must therefore match those that IlkBosZorunluAlan reports.
    m_edits.insert(e->objectName(), e);
    return e;
}

Tkullanicikayit::Tkullanicikayit(QWidget *owner, const DSConnection &bagc, const Session &sbilgi)
    : QDialog(owner), con(bagc.CloneConnection()), Bilgim(sbilgi.snapshot())
{
    setObjectName(QStringLiteral("kullanicikayit"));
    setMinimumWidth(560);
    firmaadi = addEdit("firmaadi");
    adres1 = addEdit("adres1");
    adres2 = addEdit("adres2");
    ilce = addEdit("ilce");
    sehir = addEdit("sehir");
    telefon = addEdit("telefon");
    fax = addEdit("fax");
    vd = addEdit("vd");
    vn = addEdit("vn");
    yetkili = addEdit("yetkili");
    kullaniciadi = addEdit("kullaniciadi");
    sifre = addEdit("sifre"); // plain text: the user reads back what the request asks for
    mail = addEdit("mail");
    kargoambar = addEdit("kargoambar");

    const auto pair = [](QLineEdit *a, QLineEdit *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(b);
        return row;
    };
    auto *firma = new QGroupBox(QStringLiteral("Firma Bilgileri"));
    auto *firmaForm = new QFormLayout(firma);
    firmaForm->addRow(QStringLiteral("Firma Adı:"), firmaadi);
    firmaForm->addRow(QStringLiteral("Adres:"), adres1);
    firmaForm->addRow(QStringLiteral("Adres2:"), adres2);
    firmaForm->addRow(QStringLiteral("İlçe/Şehir:"), pair(ilce, sehir));
    firmaForm->addRow(QStringLiteral("Telefon/Fax:"), pair(telefon, fax));
    firmaForm->addRow(QStringLiteral("Vergi Dairesi / No:"), pair(vd, vn));

    auto *kullanici = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"));
    auto *kullaniciForm = new QFormLayout(kullanici);
    kullaniciForm->addRow(QStringLiteral("Yetkili:"), yetkili);
    kullaniciForm->addRow(QStringLiteral("Kullanıcı Adı:"), kullaniciadi);
    kullaniciForm->addRow(QStringLiteral("Şifre:"), sifre);
    kullaniciForm->addRow(QStringLiteral("Mail:"), mail);
    kullaniciForm->addRow(QStringLiteral("Kargo Ambar:"), kargoambar);

    // _idsi must be set here, before BilgileriDoldur sends it to the server.
    _idsi = Bilgim.BILGISAYARID();
    lblid = new QLabel(QStringLiteral("Bilgisayar ID: ") + _idsi);
    lblid->setObjectName(QStringLiteral("lblid"));
    lblid->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Button2 is the send button and Button1 the close button, both from the shared button row.
    const SendButtons buttons = makeSendButtons(lblid);
    Button2 = buttons.gonder;
    Button1 = buttons.kapat;

    auto *root = new QVBoxLayout(this);
    root->addWidget(firma);
    root->addWidget(kullanici);
    root->addLayout(buttons.row);

    // The tab order follows the list above, across the two group boxes and the paired rows.
    QWidget *previous = nullptr;
    for (QLineEdit *e : {firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili, kullaniciadi, sifre, mail,
                         kargoambar}) {
        if (previous)
            setTabOrder(previous, e);
        previous = e;
    }

    // The user name and company name come from the session. BilgileriDoldur does not overwrite
    // them.
    kullaniciadi->setText(Bilgim.ADI());
    firmaadi->setText(Bilgim.CariAdi());

    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

Tkullanicikayit::~Tkullanicikayit() = default;

void Tkullanicikayit::BilgileriDoldur()
{
    TMobilCariBilgisi card;
    const auto got = Call(*con, Report::Final, [&](TServerMethods1Client &proxy) {
        const TMobilCariBilgisi *c = proxy.MobilCariBilgisiGetir(0, _idsi);
        if (c)
            card = *c;
        // The lambda returns whether the server had a record. A null record becomes false, which
        // is handled below.
        return c != nullptr;
    });
    if (!got) {
        got.reportError(); // a failed call shows its own text; no connection was told already
        return;
    }
    // When there is no record for this ID, the fields stay empty and nothing is reported.
    if (!got.value())
        return;
    adres1->setText(card.ADRES1());
    adres2->setText(card.ADRES2());
    ilce->setText(card.ILCE());
    sehir->setText(card.SEHIR());
    telefon->setText(card.TEL1());
    fax->setText(card.FAX1());
    vd->setText(card.VERGIDAIRESI());
    vn->setText(card.VERGINO());
}

void Tkullanicikayit::Button2Click()
{
    // The request is sent only when every required field is filled.
    if (IstekDenetle())
        IstekGonder();
}

void Tkullanicikayit::Button1Click()
{
    reject();
}

bool Tkullanicikayit::IstekDenetle()
{
    QHash<QString, QString> values;
    // The texts are collected under each edit's object name, the key the required-field check
    // reads.
    for (auto it = m_edits.cbegin(); it != m_edits.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    // Null when every required field has text; otherwise the first empty one.
    const IstekAlani *missing = IlkBosZorunluAlan(values);
    if (!missing)
        return true;
    // The empty field is selected and focused before the warning, so the user can type into it
    // directly.
    QLineEdit *e = edit(QLatin1String(missing->edit));
    e->selectAll();
    e->setFocus();
    ShowWarning(QString::fromUtf8(missing->message));
    return false;
}

void Tkullanicikayit::IstekGonder()
{
    // As typed: the server gets the blanks too.
    const auto sent = Call(*con, Report::Final, [&](TServerMethods1Client &proxy) {
        // The request title travels as the second argument, followed by the fourteen edits in form
        // order.
        proxy.MailGonserCari(_idsi, QString::fromUtf8(kSifreDegistirmeIstegi), firmaadi->text(), adres1->text(),
                             adres2->text(), ilce->text(), sehir->text(), telefon->text(), fax->text(), vd->text(),
                             vn->text(), yetkili->text(), kullaniciadi->text(), sifre->text(), mail->text(),
                             kargoambar->text());
    });
    // On either outcome the dialog stays open; only Kapat closes it.
    if (!sent) {
        sent.reportError();
        return;
    }
    ShowInfo(QString::fromUtf8(kIstekGonderildi));
}
