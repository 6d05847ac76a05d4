/*
 * WebBrowser records each address and hands it to its subclass's load; EngineBrowser, the
 * WebEngine-backed one, is hidden in this file and made only through CreateEmbeddedBrowser. The
 * system platform pairs that factory with FindChromePath. EmbeddedBrowserAvailable decides whether
 * WebEngine may be started here, from its helper process and the root sandbox settings.
 */
#include "webbrowser.h"

#include "desktop.h"
#include "messages.h"
#include "webaddresses.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <unistd.h>

namespace {

class EngineBrowser : public WebBrowser
{
public:
    EngineBrowser()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("webengine"));
        layout->addWidget(m_view);
    }

protected:
    void load(const QUrl &address) override { m_view->load(address); }

private:
    QWebEngineView *m_view;
};

} // namespace

void WebBrowser::navigate(const QUrl &address)
{
    // The address is stored before loading, so address() reports it for any subclass, including a
    // recording one.
    m_address = address;
    load(address);
}

BrowserPlatform BrowserPlatform::system()
{
    return {&CreateEmbeddedBrowser, [] { return FindChromePath(); }};
}

bool EmbeddedBrowserAvailable()
{
    const QByteArray process = qgetenv("QTWEBENGINEPROCESS_PATH");
    // QTWEBENGINEPROCESS_PATH, when set, replaces the helper's default place in Qt's library
    // executables folder.
    const QString helper = process.isEmpty()
        ? QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess")
        : QString::fromLocal8Bit(process);
    if (!QFileInfo(helper).isExecutable())
        return false;
    // Chromium refuses to render for root with its sandbox on: the page would stay blank.
    if (::geteuid() == 0 && qgetenv("QTWEBENGINE_DISABLE_SANDBOX") != "1"
        && !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return false;
    return true;
}

WebBrowser *CreateEmbeddedBrowser()
{
    return EmbeddedBrowserAvailable() ? new EngineBrowser : nullptr;
}

bool StartBrowser(const QString &browser, const QStringList &arguments, const QString &address)
{
    // When the browser does not start, the warning carries the address so the user can open it by
    // hand.
    if (Seams::instance().shellOpen(browser, arguments))
        return true;
    ShowWarning(cannotOpenText(address));
    return false;
}
