/*
 * The mail window: a subject edit and an unwrapped memo, checked before anything is sent and then
 * posted through the server on a worker thread. Button2Click copies everything the worker needs,
 * the session's workstation id and the shared connection. It disables Gönder until the worker's
 * result comes back in the Await callback. The disabled button is the only sending flag: reject
 * and a second click both read it, so the window cannot close or start a second send while `con`
 * is in use.
 */
#include "mailform.h"

#include "async.h"
#include "callframe.h"
#include "messages.h"
#include "requestchecks.h"
#include "sendbuttons.h"
#include "session.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

std::unique_ptr<Tmailform> Tmailform::Ac(QWidget *owner, const DSConnection &bagc, const Session &sbilgi)
{
    return std::make_unique<Tmailform>(owner, bagc, sbilgi);
}

Tmailform::Tmailform(QWidget *owner, const DSConnection &bagc, const Session &sbilgi)
    : QDialog(owner), con(bagc.CloneConnection()), Bilgim(sbilgi.snapshot())
{
    setWindowTitle(QStringLiteral("Mail Gönder"));
    setObjectName(QStringLiteral("mailform"));
    resize(560, 420);

    baslik = new QLineEdit;
    baslik->setObjectName(QStringLiteral("baslik"));
    konu = new QPlainTextEdit;
    konu->setObjectName(QStringLiteral("konu"));
    konu->setLineWrapMode(QPlainTextEdit::NoWrap); // both scroll bars, as the message is typed
    konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setTabChangesFocus(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Konu:"), baslik);
    form->addRow(QStringLiteral("Mail:"), konu);

    const SendButtons buttons = makeSendButtons();
    Button2 = buttons.gonder;
    Button1 = buttons.kapat;

    auto *root = new QVBoxLayout(this);
    root->addLayout(form, 1);
    root->addLayout(buttons.row);

    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

Tmailform::~Tmailform() = default;

bool Tmailform::sending() const
{
    // Gönder is off only from a click that passed the checks until the worker's callback, so its
    // state doubles as the in-flight flag.
    return !Button2->isEnabled();
}

bool Tmailform::MailDenetle()
{
    // MailEksik tests the subject before the memo, so with both blank the subject is selected and
    // focused and its message shown.
    const MailInput missing = MailEksik(baslik->text(), konu->toPlainText());
    if (missing == MailInput::None)
        return true;
    if (missing == MailInput::Baslik) {
        baslik->selectAll();
        baslik->setFocus();
    } else {
        konu->selectAll();
        konu->setFocus();
    }
    ShowWarning(MailEksikMesaji(missing));
    return false;
}

bool Tmailform::MailGonder(DSConnection &con, const QString &idsi, const QString &baslik, const QString &konu)
{
    // A null card means the workstation has no customer card: nothing is mailed and the result is
    // false; valueOr(false) turns a failed call into false as well.
    const auto sent = Call(con, Report::Final, [&](TServerMethods1Client &proxy) {
        const TMobilCariBilgisi *card = proxy.MobilCariBilgisiGetir(0, idsi);
        if (!card)
            return false;
        const TMobilCariBilgisi c = *card;
        // Every card field goes into the mail beside the subject and body; an empty string fills
        // the place between MAIL and the body.
        proxy.MailGonserCariNormal(idsi, baslik, c.CARIADI(), c.ADRES1(), c.ADRES2(), c.ILCE(), c.SEHIR(), c.TEL1(),
                                   c.FAX1(), c.VERGIDAIRESI(), c.VERGINO(), c.YETKILI(), c.KULLANICIADI(), c.SIFRE(),
                                   c.MAIL(), QString(), konu);
        return true;
    });
    return sent.valueOr(false);
}

void Tmailform::Button2Click()
{
    // A click while a send runs, or with a missing input, does nothing.
    if (sending() || !MailDenetle())
        return;
    Button2->setEnabled(false);
    // The worker gets copies: it never reads a widget.
    const QString idsi = Bilgim.BILGISAYARID();
    const QString subject = baslik->text();
    // The memo travels as comma text, for example "a b\nc\n" becomes the lines "a b" and "c" and
    // then "\"a b\",c".
    const QString body = CommaText(MemoLines(konu->toPlainText()));
    const std::shared_ptr<DSConnection> connection = con;
    // The result lives in a shared_ptr so the worker's write and the callback's read outlive this
    // stack frame.
    auto sent = std::make_shared<bool>(false);
    // If the window is destroyed before the send ends, the message is still shown but no button is
    // touched.
    QPointer<Tmailform> self(this);
    RunAsync([connection, idsi, subject, body, sent] { *sent = MailGonder(*connection, idsi, subject, body); })
        ->Await([self, sent] {
            if (*sent)
                ShowInfo(QString::fromUtf8(kMailGonderildi));
            else
                ShowError(QString::fromUtf8(kMailGondermeHatasi));
            if (self)
                self->Button2->setEnabled(true);
        });
}

void Tmailform::Button1Click()
{
    reject();
}

void Tmailform::reject()
{
    // While a send runs, Esc, the close box and Kapat leave the window open.
    if (!sending())
        QDialog::reject();
}
