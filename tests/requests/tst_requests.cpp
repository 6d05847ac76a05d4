// The mail and request windows, the menu items, the contact and card-payment
// tabs, against a scripted server and a recording browser.
#include "deployment.h"
#include "fakeseams.h"
#include "fakewireserver.h"
#include "kullanicikayit.h"
#include "mailform.h"
#include "requests.h"
#include "shelltab.h"
#include "testshell.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QUrlQuery>
#include <QtTest>
#include <mobilstokunit.h>

namespace {

// Computer id put into the session by init; the tests expect it as the first parameter of every
// send and after "Bilgisayar ID: " in the request window.
const QString kPc = QStringLiteral("WS-0042");
// Secure site base. The contact and card-payment addresses are built on it, while the web-site
// menu item uses the plain base set in initTestCase.
const QString kBase = QStringLiteral("https://secure.example/");

// Records where it was sent; shows nothing.
class RecordingBrowser : public WebBrowser
{
protected:
    // The empty body means no page is ever fetched. The tests read back the address the browser
    // was told to load through address().
    void load(const QUrl &) override {}
};

// Builds the customer card that the scripted server returns for MobilCariBilgisiGetir, serialised
// with ObjectWriter. The mail test expects these fields in this order among the sent parameters.
QJsonValue card()
{
    TMobilCariBilgisi c;
    c.setCARIADI(QStringLiteral("Yıldız Oto"));
    c.setADRES1(QStringLiteral("Oto Sanayi 4. Blok"));
    c.setADRES2(QStringLiteral("No: 27"));
    c.setILCE(QStringLiteral("Bayrampaşa"));
    c.setSEHIR(QStringLiteral("İstanbul"));
    c.setTEL1(QStringLiteral("0212 567 41 20"));
    c.setFAX1(QStringLiteral("0212 567 41 22"));
    c.setVERGIDAIRESI(QStringLiteral("Bayrampaşa VD"));
    c.setVERGINO(QStringLiteral("9480321576"));
    c.setYETKILI(QStringLiteral("Hakan Yıldız"));
    c.setKULLANICIADI(QStringLiteral("DEMO"));
    c.setMAIL(QStringLiteral("info@yildizoto.com.tr"));
    ObjectWriter w;
    return w.write(&c);
}

// Turns sent parameters into strings so a whole call can be compared as one list. Non-string JSON
// values become empty strings, following QJsonValue::toString.
QStringList texts(const QJsonArray &params)
{
    QStringList out;
    for (const QJsonValue &v : params)
        out << v.toString();
    return out;
}

} // namespace

// Each test gets a fresh fake seam set, scripted server and shell from init, so dialogs, opened
// addresses and server calls start empty. A test changes the server's answers by replacing m_reply
// before it opens a window.
class TstRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mailChecksStopTheSend_data();
    void mailChecksStopTheSend();
    void mailSendsTheCardAndTheCommaText();
    void mailFailures_data();
    void mailFailures();
    void kapatIsBlockedWhileSending();
    void requestIsPrefilledFromTheCard();
    void requestStopsAtTheFirstEmptyRequiredEdit();
    void requestSendsTheEditsAsTyped();
    void requestCardFailureShowsItsText();
    void menuItemsOpenTheirWindows();
    void webSiteItemOpensTheSiteAndFocusesTheSearch();
    void webSiteItemWithoutBrowserTellsTheAddress();
    void contactTabShowsTheDaysAddress();
    void contactTabWithoutEmbeddedBrowserOffersTheLink();
    void paymentInTheEmbeddedBrowser();
    void paymentInChromium();
    void paymentBrowserThatDoesNotStartIsTold();
    void paymentWithoutAnyBrowserWarns();
    void paymentWithoutBalance_data();
    void paymentWithoutBalance();
    void paymentTabLeftWhileLoadingOpensNothing();

private:
    // Creates the Requests object with a browser platform chosen by the test; it must run before
    // any menu item or tab of Requests is used.
    Requests *install(bool embedded, const QString &chrome = {});
    void showPayment();

    std::unique_ptr<FakeSeams> m_seams;
    std::unique_ptr<FakeWireServer> m_server;
    std::unique_ptr<TestShell> m_shell;
    // Stock-list tab, used as the other tab to switch to and back from.
    ShellTab *m_stock = nullptr;
    Requests *m_requests = nullptr;
    // Counts embedded browsers made through install(true), so tests can prove a browser is created
    // lazily and only once.
    int m_browsersMade = 0;
    // The server handler calls through this member at call time, so reassigning it changes the
    // answers for every later call.
    std::function<QJsonArray(const QString &, const QJsonArray &)> m_reply;
};

void TstRequests::initTestCase()
{
    // Turkish locale for every test; the balance strings use comma decimals and dot grouping.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The web-site menu item opens webSiteBase, while the contact and payment pages are built on
    // secureWebSiteBase.
    Deployment::current().webSiteBase = QStringLiteral("http://www.example/");
    Deployment::current().secureWebSiteBase = kBase;
}

void TstRequests::init()
{
    m_seams = std::make_unique<FakeSeams>();
    m_server = std::make_unique<FakeWireServer>();
    // Default answers: the card for MobilCariBilgisiGetir, a balance string for CariDurumVer, and
    // 1 for any other method, which the send paths accept as success.
    m_reply = [](const QString &method, const QJsonArray &) -> QJsonArray {
        if (method == QLatin1String("MobilCariBilgisiGetir"))
            return {card()};
        if (method == QLatin1String("CariDurumVer"))
            return {QStringLiteral("12.345,67")};
        return {1};
    };
    // The lambda captures this rather than a copy of m_reply, so a test that replaces m_reply
    // after init is still heard.
    m_server->setHandler([this](const QString &m, const QJsonArray &p) { return m_reply(m, p); });
    m_shell = std::make_unique<TestShell>();
    // The shell's connection parameters point at the scripted server; connection-failure tests
    // overwrite Port afterwards to break exactly this link.
    m_server->pointAt(m_shell->bagc);
    // Customer number 1001 is what CariDurumVer receives and what appears as carino in the payment
    // address; the company name is what the request window shows.
    m_shell->sbilgi.update([](TSonucBilgisi &s) {
        s.setBILGISAYARID(kPc);
        s.setADI(QStringLiteral("DEMO"));
        s.setCARINO(1001);
        s.setCariAdi(QStringLiteral("Yıldız Oto Ltd. Şti."));
    });
    m_stock = m_shell->addTab(QStringLiteral("sstoklistesi"), QStringLiteral("Stok Listesi"));
    m_browsersMade = 0;
}

void TstRequests::cleanup()
{
    // Waits for background sends first, so none is still running while the shell, then the server
    // and the seams, are destroyed.
    QVERIFY(waitForBackgroundTasks());
    m_shell.reset();
    m_server.reset();
    m_seams.reset();
}

Requests *TstRequests::install(bool embedded, const QString &chrome)
{
    BrowserPlatform platform;
    // Each creation is counted and yields a RecordingBrowser, so no real page loads.
    if (embedded)
        platform.embedded = [this]() -> WebBrowser * { ++m_browsersMade; return new RecordingBrowser; };
    else
        platform.embedded = [] { return nullptr; };
    // An empty path means no external browser was found; paymentWithoutAnyBrowserWarns relies on
    // this.
    platform.findChrome = [chrome] { return chrome; };
    m_requests = new Requests(*m_shell, m_shell->context, m_shell.get(), platform);
    return m_requests;
}

void TstRequests::showPayment()
{
    // Showing the card-payment tab starts the balance lookup; waiting lets it finish before the
    // checks.
    m_shell->show(m_requests->ss);
    QVERIFY(waitForBackgroundTasks());
}

// ---- mail -----------------------------------------------------------------

void TstRequests::mailChecksStopTheSend_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    // A subject of only blanks fails even with a memo, and the subject is checked before the memo.
    // A memo holding only line breaks counts as empty, like a truly empty one.
    QTest::newRow("subject of blanks") << "   " << "Merhaba" << "Lütfen Başlık Giriniz !" << "baslik";
    QTest::newRow("empty lines only") << "Konu" << "\n\n" << "Lütfen Konu Giriniz !" << "konu";
    QTest::newRow("empty memo") << "Konu" << "" << "Lütfen Konu Giriniz !" << "konu";
}

void TstRequests::mailChecksStopTheSend()
{
    QFETCH(QString, subject);
    QFETCH(QString, memo);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    auto w = Tmailform::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    w->show();
    // The window must be active, or the focus check after the warning would see no focused widget.
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->baslik->setText(subject);
    w->konu->setPlainText(memo);
    w->Button2->click();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs.first().text, message);
    QCOMPARE(m_seams->dialogs.first().kind, int(mtWarning));
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    // The check stops everything before the card fetch, so no server call happens at all.
    QVERIFY(m_server->calls().isEmpty());
    QVERIFY(w->Button2->isEnabled());
}

void TstRequests::mailSendsTheCardAndTheCommaText()
{
    auto w = Tmailform::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    QCOMPARE(w->windowTitle(), QStringLiteral("Mail Gönder"));
    w->baslik->setText(QStringLiteral("  Sipariş  "));
    w->konu->setPlainText(QStringLiteral("Merhaba\n\nSipariş durumu nedir?\n"));
    // Calls the handler directly on an unshown window; sending does not need the window on screen.
    w->Button2Click();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_server->methods(), (QStringList{"MobilCariBilgisiGetir", "MailGonserCariNormal"}));
    // The card is fetched first with 0 and the computer id.
    QCOMPARE(m_server->calls().first().params, (QJsonArray{0, kPc}));
    const QStringList sent = texts(m_server->callsOf(QStringLiteral("MailGonserCariNormal")).first().params);
    // The subject goes out untrimmed. The memo "Merhaba\n\nSipariş durumu nedir?\n" becomes one
    // comma-joined text: the empty line gives an empty field, the trailing break adds nothing, and
    // only the line with spaces comes back quoted.
    QCOMPARE(sent, (QStringList{kPc, "  Sipariş  ", "Yıldız Oto", "Oto Sanayi 4. Blok", "No: 27", "Bayrampaşa",
                                "İstanbul", "0212 567 41 20", "0212 567 41 22", "Bayrampaşa VD", "9480321576",
                                "Hakan Yıldız", "DEMO", "", "info@yildizoto.com.tr", "",
                                "Merhaba,,\"Sipariş durumu nedir?\""}));
    QCOMPARE(m_seams->dialogTexts(), QStringList{"Mail Gönderildi !"});
    QCOMPARE(m_seams->dialogs.first().kind, int(mtInformation));
    // The button is enabled again after a successful send.
    QVERIFY(w->Button2->isEnabled());
    QCOMPARE(w->baslik->text(), QStringLiteral("  Sipariş  ")); // the window keeps its texts
}

void TstRequests::mailFailures_data()
{
    QTest::addColumn<QString>("failure");
    // All three routes must end in the same error dialog, with nothing sent to the error channel.
    QTest::newRow("no customer card") << "card";
    QTest::newRow("the server refuses the mail") << "mail";
    QTest::newRow("no connection") << "connection";
}

void TstRequests::mailFailures()
{
    QFETCH(QString, failure);
    if (failure == QLatin1String("connection")) {
        // A closed port makes the connection itself fail.
        m_shell->bagc.Params["Port"] = QString::number(closedPort());
    } else {
        m_reply = [failure](const QString &method, const QJsonArray &) -> QJsonArray {
            if (method == QLatin1String("MobilCariBilgisiGetir"))
                return {failure == QLatin1String("card") ? QJsonValue() : card()};
            // Any method other than the card fetch throws, so the send fails at the server.
            throw std::runtime_error("Gönderilemedi");
        };
    }
    auto w = Tmailform::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    w->baslik->setText(QStringLiteral("Konu"));
    w->konu->setPlainText(QStringLiteral("Merhaba"));
    w->Button2Click();
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogs.last().text, QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"));
    QCOMPARE(m_seams->dialogs.last().kind, int(mtError));
    // The failure is reported only through the dialog, not through the seams' error list.
    QVERIFY(m_seams->errors.isEmpty());
    if (failure == QLatin1String("card"))
        QVERIFY(m_server->callsOf(QStringLiteral("MailGonserCariNormal")).isEmpty());
    QVERIFY(w->Button2->isEnabled());
}

void TstRequests::kapatIsBlockedWhileSending()
{
    QSemaphore entered, release;
    const auto unblock = qScopeGuard([&] { release.release(10); }); // a failed check must not hang the server
    // The handler runs away from the test's event loop: it signals arrival through entered, then
    // blocks on release until the test has tried every way to close.
    m_reply = [&](const QString &method, const QJsonArray &) -> QJsonArray {
        if (method == QLatin1String("MobilCariBilgisiGetir"))
            return {card()};
        entered.release();
        release.acquire(); // hold the send until the test has tried to close
        return {1};
    };
    auto w = Tmailform::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    w->show();
    w->baslik->setText(QStringLiteral("Konu"));
    w->konu->setPlainText(QStringLiteral("Merhaba"));
    w->Button2->click();
    // Polls until the send has reached the server, so the window is known to be mid-send.
    QTRY_VERIFY(entered.available() > 0);
    QVERIFY(!w->Button2->isEnabled());
    // Close button, Escape and the close box are each refused while sending; the window stays
    // visible after each.
    w->Button1->click();
    QVERIFY(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(!w->close()); // the window's close box
    QVERIFY(w->isVisible());
    // Lets the held send finish.
    release.release();
    QVERIFY(waitForBackgroundTasks());
    QCOMPARE(m_seams->dialogTexts(), QStringList{"Mail Gönderildi !"});
    QVERIFY(w->Button2->isEnabled());
    // Once the send is done, the close button works and leaves the dialog Rejected.
    w->Button1->click();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

// ---- password-change request -------------------------------------------------

void TstRequests::requestIsPrefilledFromTheCard()
{
    // Opening fetches the card with 0 and the computer id and fills the edits from it. The company
    // name comes from the session, and the user name also comes from the session, since it
    // survives a failed card fetch in requestCardFailureShowsItsText.
    auto w = Tkullanicikayit::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    QCOMPARE(w->windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(w->lblid->text(), QStringLiteral("Bilgisayar ID: ") + kPc);
    QCOMPARE(w->firmaadi->text(), QStringLiteral("Yıldız Oto Ltd. Şti.")); // the session's name, not the card's
    QCOMPARE(w->kullaniciadi->text(), QStringLiteral("DEMO"));
    QCOMPARE(w->adres1->text(), QStringLiteral("Oto Sanayi 4. Blok"));
    QCOMPARE(w->adres2->text(), QStringLiteral("No: 27"));
    QCOMPARE(w->ilce->text(), QStringLiteral("Bayrampaşa"));
    QCOMPARE(w->sehir->text(), QStringLiteral("İstanbul"));
    QCOMPARE(w->telefon->text(), QStringLiteral("0212 567 41 20"));
    QCOMPARE(w->fax->text(), QStringLiteral("0212 567 41 22"));
    QCOMPARE(w->vd->text(), QStringLiteral("Bayrampaşa VD"));
    QCOMPARE(w->vn->text(), QStringLiteral("9480321576"));
    // These stay empty even though the card carries a contact and a mail address.
    for (QLineEdit *e : {w->yetkili, w->sifre, w->mail, w->kargoambar})
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    // The password edit shows its text in the clear.
    QCOMPARE(w->sifre->echoMode(), QLineEdit::Normal);
    QCOMPARE(m_server->calls().first().params, (QJsonArray{0, kPc}));
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstRequests::requestStopsAtTheFirstEmptyRequiredEdit()
{
    auto w = Tkullanicikayit::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // A contact of only blanks counts as empty, even with the password and mail filled.
    w->yetkili->setText(QStringLiteral("   "));
    w->sifre->setText(QStringLiteral("YENI1"));
    w->mail->setText(QStringLiteral("a@b.c"));
    // Drops the card fetch made on opening, so an empty call list proves that nothing was sent.
    m_server->clearCalls();
    w->Button2->click();
    QCOMPARE(m_seams->dialogs.size(), 1);
    // The double space is part of the message as the window shows it.
    QCOMPARE(m_seams->dialogs.first().text, QStringLiteral("Yetkili  boş olamaz !"));
    QCOMPARE(m_seams->dialogs.first().kind, int(mtWarning));
    QCOMPARE(QApplication::focusWidget(), w->yetkili);
    // The whole content of the failing edit is selected, ready to be overwritten.
    QCOMPARE(w->yetkili->selectedText(), QStringLiteral("   "));
    QVERIFY(m_server->calls().isEmpty());
}

void TstRequests::requestSendsTheEditsAsTyped()
{
    auto w = Tkullanicikayit::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    // Cleared edits must go out as empty strings in their places, not be refilled from the card.
    w->adres2->clear();
    w->fax->clear();
    w->vd->clear();
    w->vn->clear();
    w->yetkili->setText(QStringLiteral(" Hakan Yıldız "));
    w->sifre->setText(QStringLiteral("YENI 1"));
    w->mail->setText(QStringLiteral("hakan@yildizoto.com.tr"));
    m_server->clearCalls();
    w->Button2->click();
    // No new card fetch, and the send is complete when click() returns, since no waiting precedes
    // this check.
    QCOMPARE(m_server->methods(), QStringList{"MailGonserCari"});
    // Order: computer id, window title, then the edits. The contact keeps its surrounding spaces,
    // and the password is sent as typed.
    QCOMPARE(texts(m_server->calls().first().params),
             (QStringList{kPc, "Şifre Değiştirme İsteği", "Yıldız Oto Ltd. Şti.", "Oto Sanayi 4. Blok", "", "Bayrampaşa",
                          "İstanbul", "0212 567 41 20", "", "", "", " Hakan Yıldız ", "DEMO", "YENI 1",
                          "hakan@yildizoto.com.tr", ""}));
    QCOMPARE(m_seams->dialogTexts(), QStringList{"İsteğiniz Gönderildi!"});
    QCOMPARE(m_seams->dialogs.first().kind, int(mtInformation));
}

void TstRequests::requestCardFailureShowsItsText()
{
    // Every call throws, so the card fetch on opening fails.
    m_reply = [](const QString &, const QJsonArray &) -> QJsonArray { throw std::runtime_error("Kart okunamadı"); };
    auto w = Tkullanicikayit::Ac(m_shell.get(), m_shell->bagc, m_shell->sbilgi);
    // The failure text goes to the error channel rather than a dialog, and the window still opens
    // with the card fields empty.
    QCOMPARE(m_seams->errors, QStringList{"Kart okunamadı"});
    QVERIFY(w->adres1->text().isEmpty());
    QCOMPARE(w->kullaniciadi->text(), QStringLiteral("DEMO"));
}

// ---- menu items ---------------------------------------------------------------

void TstRequests::menuItemsOpenTheirWindows()
{
    // The menu items come from install; the Requests object is not otherwise used here.
    install(false);
    QStringList opened;
    // Intercepts each modal dialog and rejects it at once, recording its class, title and whether
    // the shell owns it.
    m_seams->onDialog = [&](QDialog *d) {
        opened << QString::fromLatin1(d->metaObject()->className()) + u' ' + d->windowTitle()
                + (d->parentWidget() == m_shell.get() ? QString() : QStringLiteral(" (no owner)"));
        return int(QDialog::Rejected);
    };
    m_shell->menuItem(QStringLiteral("M1"))->trigger();
    m_shell->menuItem(QStringLiteral("N4"))->trigger();
    // Both windows open owned by the shell, or " (no owner)" would appear.
    QCOMPARE(opened, (QStringList{"Tmailform Mail Gönder", "Tkullanicikayit Şifre Değiştirme İsteği"}));
}

void TstRequests::webSiteItemOpensTheSiteAndFocusesTheSearch()
{
    install(false);
    // The shell must be shown and active for the focus and selection checks.
    m_shell->QWidget::show();
    QVERIFY(QTest::qWaitForWindowActive(m_shell.get()));
    m_shell->araedit->setText(QStringLiteral("FREN"));
    // The site opens through the desktop seam with the plain base and no arguments. The search
    // edit is then focused with its text selected.
    m_shell->menuItem(QStringLiteral("WebSiteItem"))->trigger();
    QCOMPARE(m_seams->opened.size(), 1);
    QCOMPARE(m_seams->opened.first().first, QStringLiteral("http://www.example/"));
    QVERIFY(m_seams->opened.first().second.isEmpty());
    QCOMPARE(m_shell->araedit->selectedText(), QStringLiteral("FREN"));
    QCOMPARE(QApplication::focusWidget(), m_shell->araedit);
    QVERIFY(m_seams->dialogs.isEmpty());
}

void TstRequests::webSiteItemWithoutBrowserTellsTheAddress()
{
    // Makes the desktop refuse to open, so the item falls back to a warning that names the
    // address.
    m_seams->desktopOpens = false;
    install(false);
    m_shell->menuItem(QStringLiteral("WebSiteItem"))->trigger();
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs.first().kind, int(mtWarning));
    QVERIFY(m_seams->dialogs.first().text.contains(QStringLiteral("http://www.example/")));
}

// ---- contact tab ----------------------------------------------------------------

void TstRequests::contactTabShowsTheDaysAddress()
{
    install(true);
    // The browser is created only when the tab is first shown.
    QCOMPARE(m_browsersMade, 0); // nothing until the tab is shown
    m_shell->show(m_requests->tabiletisim);
    QVERIFY(m_requests->WebBrowser1);
    // Today's date in dd.MM.yyyy follows "v=1" directly, with no separator.
    const QString expected = kBase + QStringLiteral("iletisim.html?v=1") + QDate::currentDate().toString("dd.MM.yyyy");
    QCOMPARE(m_requests->WebBrowser1->address(), QUrl(expected));
    QCOMPARE(m_requests->WebBrowser1->parentWidget(), m_requests->tabiletisim->page());
    // Leaving and coming back reuses the same browser and navigates it again.
    m_shell->show(m_stock);
    m_shell->show(m_requests->tabiletisim);
    QCOMPARE(m_browsersMade, 1); // one browser, navigated on each showing
    QVERIFY(m_seams->opened.isEmpty());
}

void TstRequests::contactTabWithoutEmbeddedBrowserOffersTheLink()
{
    install(false);
    m_shell->show(m_requests->tabiletisim);
    // Without an embedded browser the tab shows a label whose link carries the same dated address.
    QVERIFY(!m_requests->WebBrowser1);
    QLabel *label = m_requests->iletisimadres;
    QVERIFY(label);
    const QString expected = kBase + QStringLiteral("iletisim.html?v=1") + QDate::currentDate().toString("dd.MM.yyyy");
    QVERIFY(label->text().contains(QStringLiteral("href=\"%1\"").arg(expected)));
    QVERIFY(m_seams->opened.isEmpty()); // the desktop's browser only when asked
    // Only activating the link opens the address, through the desktop seam.
    emit label->linkActivated(expected);
    QCOMPARE(m_seams->opened.size(), 1);
    QCOMPARE(m_seams->opened.first().first, expected);
}

// ---- card-payment tab --------------------------------------------------------------

void TstRequests::paymentInTheEmbeddedBrowser()
{
    // An external browser path is also found here, yet the embedded browser wins.
    install(true, QStringLiteral("/usr/bin/chromium"));
    showPayment();
    // The balance is asked for with the session's customer number.
    QCOMPARE(m_server->callsOf(QStringLiteral("CariDurumVer")).first().params, QJsonArray{1001});
    QVERIFY(m_requests->sitem);
    const QUrl url = m_requests->sitem->address();
    // Four query items: customer number, the fixed branch MERKEZ, the company name and the balance
    // as the server gave it.
    QCOMPARE(url.toString(QUrl::RemoveQuery), kBase + QStringLiteral("nuvelkart.html"));
    const QUrlQuery q(url);
    QCOMPARE(q.queryItemValue("carino"), QStringLiteral("1001"));
    QCOMPARE(q.queryItemValue("sube"), QStringLiteral("MERKEZ"));
    QCOMPARE(q.queryItemValue("firmasi", QUrl::FullyDecoded), QStringLiteral("Yıldız Oto Ltd. Şti."));
    QCOMPARE(q.queryItemValue("bakiye", QUrl::FullyDecoded), QStringLiteral("12.345,67"));
    QVERIFY(m_seams->opened.isEmpty());
    QVERIFY(m_seams->dialogs.isEmpty());
    // The payment tab stays current after a successful lookup.
    QVERIFY(m_requests->ss->isCurrent());
}

void TstRequests::paymentInChromium()
{
    // With no embedded browser the external browser path is started with a maximise switch and the
    // encoded address. Spaces become %20, the comma %2C, Turkish letters UTF-8 percent escapes,
    // and dots stay.
    install(false, QStringLiteral("/usr/bin/chromium"));
    showPayment();
    QCOMPARE(m_seams->opened.size(), 1);
    QCOMPARE(m_seams->opened.first().first, QStringLiteral("/usr/bin/chromium"));
    QCOMPARE(m_seams->opened.first().second,
             (QStringList{"--start-maximized",
                          kBase + "nuvelkart.html?carino=1001&sube=MERKEZ&firmasi=Y%C4%B1ld%C4%B1z%20Oto%20Ltd.%20%C5%9Eti.&bakiye=12.345%2C67"}));
    QVERIFY(!m_requests->sitem); // the tab's own page stays as it was
    QVERIFY(m_seams->dialogs.isEmpty());
    m_shell->show(m_stock);
    showPayment();
    // Each showing of the tab starts the external browser again.
    QCOMPARE(m_seams->opened.size(), 2); // each showing opens the page again
}

void TstRequests::paymentBrowserThatDoesNotStartIsTold()
{
    // The external browser fails to start; the warning must quote the same encoded address that
    // was passed.
    m_seams->desktopOpens = false;
    install(false, QStringLiteral("/usr/bin/chromium"));
    showPayment();
    QCOMPARE(m_seams->opened.size(), 1);
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs.first().kind, int(mtWarning));
    QVERIFY(m_seams->dialogs.first().text.contains(m_seams->opened.first().second.last())); // the encoded address
}

void TstRequests::paymentWithoutAnyBrowserWarns()
{
    // Neither an embedded nor an external browser: only the warning appears, with OK as its
    // focused button, and the tab stays current.
    install(false, QString());
    showPayment();
    QCOMPARE(m_seams->dialogs.size(), 1);
    QCOMPARE(m_seams->dialogs.first().text,
             QStringLiteral("Sisteminiz Güvenli Değil\r\nÖdeme Alamıyoruz !\r\nLütfen Windows'u güncelleyiniz"));
    QCOMPARE(m_seams->dialogs.first().kind, int(mtWarning));
    QCOMPARE(m_seams->dialogs.first().focused, int(mbOK));
    QVERIFY(m_seams->opened.isEmpty());
    QVERIFY(m_requests->ss->isCurrent());
}

void TstRequests::paymentWithoutBalance_data()
{
    QTest::addColumn<QString>("failure");
    // An empty balance, a server error and a failed connection all give the same single
    // connection-error dialog.
    QTest::newRow("empty answer") << "empty";
    QTest::newRow("server error") << "error";
    QTest::newRow("no connection") << "connection";
}

void TstRequests::paymentWithoutBalance()
{
    QFETCH(QString, failure);
    if (failure == QLatin1String("connection")) {
        m_shell->bagc.Params["Port"] = QString::number(closedPort());
    } else {
        m_reply = [failure](const QString &, const QJsonArray &) -> QJsonArray {
            if (failure == QLatin1String("error"))
                throw std::runtime_error("Cari bulunamadı");
            return {QString()};
        };
    }
    install(true, QStringLiteral("/usr/bin/chromium"));
    showPayment();
    QVERIFY(!m_seams->dialogs.isEmpty());
    QCOMPARE(m_seams->dialogs.last().text, QStringLiteral("Bağlantı Hatası \r\nLütfen Sonra Tekrar Deneyiniz !"));
    QCOMPARE(m_seams->dialogs.last().kind, int(mtError));
    QCOMPARE(m_seams->dialogs.size(), 1);
    QVERIFY(m_seams->errors.isEmpty());
    // The shell switches back to the stock tab, and no browser is made or opened.
    QVERIFY(m_stock->isCurrent());
    QVERIFY(!m_requests->sitem);
    QVERIFY(m_seams->opened.isEmpty());
}

void TstRequests::paymentTabLeftWhileLoadingOpensNothing()
{
    QSemaphore entered, release;
    // Frees the blocked handler even if a check fails first, so the server thread is not left
    // waiting.
    const auto unblock = qScopeGuard([&] { release.release(10); });
    m_reply = [&](const QString &, const QJsonArray &) -> QJsonArray {
        entered.release();
        release.acquire();
        return {QStringLiteral("1,00")};
    };
    install(false, QStringLiteral("/usr/bin/chromium"));
    // Uses activate instead of showPayment, since waiting for background tasks would hang on the
    // held lookup.
    m_requests->ss->activate();
    QTRY_VERIFY(entered.available() > 0);
    // Requests reports that it is loading while the balance lookup is held.
    QVERIFY(m_requests->loading());
    // Switches away before the answer arrives; once it arrives nothing is opened and no dialog
    // appears, because the tab is no longer current.
    m_stock->activate();
    release.release();
    QVERIFY(waitForBackgroundTasks());
    QVERIFY(m_seams->opened.isEmpty());
    QVERIFY(m_seams->dialogs.isEmpty());
    QVERIFY(m_stock->isCurrent());
}

QTEST_MAIN(TstRequests)
#include "tst_requests.moc"
