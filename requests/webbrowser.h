#pragma once
// The browser inside a tab, and the external browser.

#include <QUrl>
#include <QWidget>
#include <functional>

// A page area that shows one address. The program's is Qt WebEngine; tests
// put a recording one in its place.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void navigate(const QUrl &address);
    QUrl address() const { return m_address; }

protected:
    virtual void load(const QUrl &address) = 0;

private:
    QUrl m_address;
};

// What the web pages need of this machine. Tests give their own.
struct BrowserPlatform {
    // A new embedded browser, or nullptr when none can run here.
    std::function<WebBrowser *()> embedded;
    // The external Chromium or Chrome; empty when there is none.
    std::function<QString()> findChrome;

    static BrowserPlatform system();
};

// Whether Qt WebEngine can run on this machine: its helper process is
// installed and, for root, the sandbox is switched off.
bool EmbeddedBrowserAvailable();
// A WebEngine browser, or nullptr when it cannot run here.
WebBrowser *CreateEmbeddedBrowser();

// Starts the external `browser` on `address` through the seams; when it
// does not start the user is told, with the address, as for any address the
// desktop cannot open.
bool StartBrowser(const QString &browser, const QStringList &arguments, const QString &address);
