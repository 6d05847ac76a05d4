#pragma once
// Mail and password-change requests, the distributor's web site and contact
// page, and the card-payment tab.

#include "tabload.h"
#include "webbrowser.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class BusyIndicator;
class SessionContext;
class Shell;
class ShellTab;

class Requests : public QObject
{
    Q_OBJECT
public:
    Requests(Shell &shell, const SessionContext &session, QObject *parent = nullptr,
             BrowserPlatform platform = BrowserPlatform::system());
    ~Requests() override;

    ShellTab *tabiletisim; // "İletişim"
    ShellTab *ss;          // "Sanal Pos"
    BusyIndicator *gifsanalpos;
    // Made when first needed: a tab that is never shown starts no browser.
    QPointer<WebBrowser> WebBrowser1;  // the contact page
    QPointer<QLabel> iletisimadres;    // the contact page's address, without an embedded browser
    QPointer<WebBrowser> sitem;        // the card-payment page

    void M1Click();
    void N4Click() { SifreIstegiAc(); }
    void SifreIstegiAc();
    void WebSiteItemClick();
    void tabiletisimShow();
    void ssShow();
    bool loading() const { return m_balance->running(); }

private:
    LoadSteps<QString> balanceSteps();
    // The page for the balance the server sent: embedded, external or a message.
    void OdemeSayfasiAc(const QString &bakiye, int carino, const QString &firmasi);
    WebBrowser *embeddedBrowser(QPointer<WebBrowser> &browser, ShellTab *tab);

    Shell &m_shell;
    const SessionContext &m_session;
    BrowserPlatform m_platform;
    std::unique_ptr<TabLoad<QString>> m_balance;
    int m_showings = 0;  // of the payment tab; only the latest one's balance opens a page
    QString m_bakiye;    // the balance of the load that just ended
};
