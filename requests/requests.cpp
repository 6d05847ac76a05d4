/*
 * Wires the shell's menu items and two tabs to the request dialogs and the distributor's pages.
 * The constructor adds the İletişim and Sanal Pos tabs and a busy indicator, builds the balance
 * loader around balanceSteps and connects M1, N4 and WebSiteItem only if the shell has them.
 * Showing the contact tab opens a dated address in an embedded browser, or as a link label when
 * none can run. Showing the payment tab counts the showing and starts a balance load; that load's
 * last step opens the payment page through OdemeSayfasiAc. Browsers and the label are made on
 * first use and deleted by the destructor.
 */
#include "requests.h"

#include "busyindicator.h"
#include "callframe.h"
#include "deployment.h"
#include "desktop.h"
#include "kullanicikayit.h"
#include "mailform.h"
#include "messages.h"
#include "session.h"
#include "sessioncontext.h"
#include "shell.h"
#include "shelltab.h"
#include "webaddresses.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

Requests::Requests(Shell &shell, const SessionContext &session, QObject *parent, BrowserPlatform platform)
    : QObject(parent), m_shell(shell), m_session(session), m_platform(std::move(platform))
{
    tabiletisim = shell.addTab(QStringLiteral("tabiletisim"), QStringLiteral("İletişim"));
    ss = shell.addTab(QStringLiteral("ss"), QStringLiteral("Sanal Pos"));
    gifsanalpos = shell.addBusyIndicator(QStringLiteral("gifsanalpos"));
    // The balance load runs with gifsanalpos as its busy indicator and gets its steps from
    // balanceSteps each time.
    m_balance = std::make_unique<TabLoad<QString>>(session, LoadView{gifsanalpos, nullptr, true, nullptr},
                                                   LoadFailure::ReportOnly, [this] { return balanceSteps(); });

    // A menu item the shell lacks is simply left unconnected.
    if (QAction *m1 = shell.menuItem(QStringLiteral("M1")))
        connect(m1, &QAction::triggered, this, [this] { guarded([this] { M1Click(); }); });
    if (QAction *n4 = shell.menuItem(QStringLiteral("N4")))
        connect(n4, &QAction::triggered, this, [this] { guarded([this] { N4Click(); }); });
    if (QAction *site = shell.menuItem(QStringLiteral("WebSiteItem")))
        connect(site, &QAction::triggered, this, [this] { guarded([this] { WebSiteItemClick(); }); });
    connect(tabiletisim, &ShellTab::shown, this, [this] { guarded([this] { tabiletisimShow(); }); });
    connect(ss, &ShellTab::shown, this, [this] { guarded([this] { ssShow(); }); });
}

Requests::~Requests()
{
    // The pages are the subsystem's, though they sit in the window's tabs.
    delete WebBrowser1.data();
    delete sitem.data();
    delete iletisimadres.data();
}

void Requests::M1Click()
{
    const auto w = Tmailform::Ac(m_shell.dialogOwner(), m_session.connection(), m_session.session());
    // The dialog belongs to `w` and is destroyed as soon as execDialog returns.
    Seams::instance().execDialog(w.get());
}

void Requests::SifreIstegiAc()
{
    const auto w = Tkullanicikayit::Ac(m_shell.dialogOwner(), m_session.connection(), m_session.session());
    Seams::instance().execDialog(w.get());
}

void Requests::WebSiteItemClick()
{
    OpenOnDesktop(Deployment::current().webSiteBase);
    // After the site opens, focus returns to the search box with its text selected.
    m_shell.searchBox()->selectAll();
    m_shell.searchBox()->setFocus();
}

WebBrowser *Requests::embeddedBrowser(QPointer<WebBrowser> &browser, ShellTab *tab)
{
    // While no browser exists each call tries again, so one that cannot be made is retried on
    // every showing; only a made one is added to the tab.
    if (!browser && m_platform.embedded) {
        browser = m_platform.embedded();
        if (browser)
            tab->layout()->addWidget(browser, 1);
    }
    return browser;
}

void Requests::tabiletisimShow()
{
    // The address carries the current day, so it is rebuilt on every showing.
    const QString address = contactPageAddress(Deployment::current().secureWebSiteBase, QDate::currentDate());
    if (WebBrowser *browser = embeddedBrowser(WebBrowser1, tabiletisim)) {
        browser->navigate(QUrl(address));
        return;
    }
    // Without a browser of its own the tab offers the page to the desktop's browser.
    if (!iletisimadres) {
        iletisimadres = new QLabel;
        iletisimadres->setObjectName(QStringLiteral("iletisimadres"));
        iletisimadres->setAlignment(Qt::AlignCenter);
        iletisimadres->setTextFormat(Qt::RichText);
        connect(iletisimadres, &QLabel::linkActivated, this,
                [](const QString &link) { guarded([&] { OpenOnDesktop(link); }); });
        tabiletisim->layout()->addWidget(iletisimadres, 1);
    }
    iletisimadres->setText(QStringLiteral("İletişim bilgilerimiz: <a href=\"%1\">%2</a>")
                               .arg(address.toHtmlEscaped(), address.toHtmlEscaped()));
}

void Requests::ssShow()
{
    // Counting showings lets the final step tell whether the tab was shown again after its load
    // began.
    ++m_showings;
    m_balance->start();
}

LoadSteps<QString> Requests::balanceSteps()
{
    // The showing number, customer number and firm name are read now and copied into the steps, so
    // later changes do not reach this load.
    const int showing = m_showings;
    const TSonucBilgisi s = m_session.record();
    const int carino = s.CARINO();
    const QString firmasi = s.CariAdi();
    return {
        [carino](DSConnection &clone) -> CallResult<QString> {
            const auto r = Call(clone, Report::Attempts,
                                [&](TServerMethods1Client &proxy) { return proxy.CariDurumVer(carino); });
            // An empty balance is what OdemeSayfasiAc reads as NoBalance.
            return r.valueOr(QString()); // any failure reads as no balance
        },
        [this](QString &&bakiye) { m_bakiye = std::move(bakiye); },
        [this, showing, carino, firmasi](LoadOutcome outcome) {
            // A tab left meanwhile, or shown again (its own load follows), opens nothing.
            if (outcome == LoadOutcome::Applied && showing == m_showings && ss->isCurrent())
                OdemeSayfasiAc(m_bakiye, carino, firmasi);
        },
    };
}

void Requests::OdemeSayfasiAc(const QString &bakiye, int carino, const QString &firmasi)
{
    const PaymentAddress address = paymentPageAddress(Deployment::current().secureWebSiteBase, carino, firmasi, bakiye);
    // An embedded browser is made only when there is a balance, and Chrome is looked for only when
    // there is a balance, no embedded browser and a findChrome function.
    WebBrowser *browser = bakiye.isEmpty() ? nullptr : embeddedBrowser(sitem, ss);
    const QString chrome = bakiye.isEmpty() || browser ? QString() : m_platform.findChrome ? m_platform.findChrome() : QString();
    switch (choosePaymentRoute(bakiye, browser != nullptr, chrome)) {
    case PaymentRoute::NoBalance:
        ShowError(QString::fromUtf8(kBaglantiHatasi));
        // After the error the stock list tab is brought forward if the shell has one.
        if (ShellTab *stock = m_shell.findTab(QStringLiteral("sstoklistesi")))
            stock->activate();
        break;
    case PaymentRoute::Embedded:
        // The embedded browser gets the percent-encoded form, parsed as already encoded.
        browser->navigate(QUrl::fromEncoded(address.encoded.toLatin1()));
        break;
    case PaymentRoute::External:
        StartBrowser(chrome, chromeArguments(address.encoded), address.encoded);
        break;
    case PaymentRoute::Unsafe:
        ShowWarning(QString::fromUtf8(kSisteminizGuvenliDegil));
        break;
    }
}
