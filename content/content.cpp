/*
 * Puts the distributor's content into the shell. It creates the announcements tab, the banners and
 * the ticker, registers six start-up loaders and, after they finish, offers the opening screens.
 * Each loader calls the server on its own clone of the session connection. The clone is made on
 * the UI thread through Synchronize, and control changes go back to the UI thread the same way.
 * Chosen announcements and opening screens both go through choose. _acilisadet is written by
 * AcilisReklamAdetAl and read by AcilisReklamGoster, so the count has to be loaded before the
 * window is offered.
 */
#include "content.h"

#include "acilisreklam.h"
#include "announcements.h"
#include "async.h"
#include "banners.h"
#include "callframe.h"
#include "marquee.h"
#include "messages.h"
#include "sessioncontext.h"
#include "shell.h"
#include "shelltab.h"

#include <QDialog>
#include <QLayout>

namespace {
const QString kCampaignMarker = QStringLiteral("#KAMPANYA#");
const QString kNewItemsMarker = QStringLiteral("#YENİ#");
constexpr int kBadgeColumns = 5;
} // namespace

Content::Content(Shell &shell, const SessionContext &session, QObject *parent)
    : QObject(parent), m_shell(shell), m_session(session)
{
    duyurular = new AnnouncementsTab(shell, session, this);
    // A double-clicked announcement goes through the same routing as a chosen opening screen.
    connect(duyurular, &AnnouncementsTab::chosen, this, &Content::choose);

    QWidget *Panel5 = shell.place(QStringLiteral("Panel5"));
    m_banners = std::make_unique<Banners>(shell.place(QStringLiteral("bannerHeader")),
                                          shell.place(QStringLiteral("bannerTop")), Panel5);
    kayanyazi = new TRealTimeMarquee;
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    kayanyazi->setFixedHeight(Banners::kTickerHeight);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(24);
    kayanyazi->setFont(arial);
    kayanyazi->setItemSpacing(5);
    QPalette colours = kayanyazi->palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xfb, 0xea));
    kayanyazi->setPalette(colours);
    kayanyazi->setTextColor(QColor(0x1d, 0x2b, 0x4a));
    Panel5->layout()->addWidget(kayanyazi); // below the bottom banner

    // The loaders run in the order they are registered here.
    shell.addStartupLoader([this] { KayanYaziGoster(); });
    shell.addStartupLoader([this] { BannerREsimAl(); });
    shell.addStartupLoader([this] { BannerREsimAlUst(); });
    shell.addStartupLoader([this] { BannerREsimAlAlt(); });
    shell.addStartupLoader([this] { AcilisReklamAdetAl(); });
    shell.addStartupLoader([this] { BalonYaz(); });
    // Runs once the loaders are done, when _acilisadet holds the announced count.
    shell.onStartupLoaded([this] { AcilisReklamGoster(); });
}

Content::~Content() = default;

std::shared_ptr<DSConnection> Content::clone() const
{
    // The main connection belongs to the UI thread, so the clone is made there.
    std::shared_ptr<DSConnection> c;
    Synchronize([&] { c = m_session.clone(); });
    return c;
}

void Content::KayanYaziGoster()
{
    // An empty text is not an error; showTicker then leaves the ticker without items.
    const auto text = Call(*clone(), Report::Final, [](TServerMethods1Client &p) { return p.KayanYaziGetir(); });
    if (!text) {
        text.reportError();
        return;
    }
    Synchronize([&] { showTicker(text.value()); });
}

void Content::showTicker(const QString &text)
{
    kayanyazi->setActive(false);
    kayanyazi->clearItems();
    // A blank text leaves the ticker active but empty; its tick does nothing without items.
    if (!text.trimmed().isEmpty())
        kayanyazi->addItem(text, TRealTimeMarquee::ItemStyle::Html);
    kayanyazi->setActive(true);
}

// Banner reading, common to the three places: the picture or the "none"
// step on the UI thread; a failed call, a short stream or a picture that
// cannot be read leaves the place as it was, without a word.
void Content::loadBanner(BannerMethod method, void (Banners::*picture)(const QByteArray &), void (Banners::*none)())
{
    const auto reply = Call(*clone(), Report::Final, [method](TServerMethods1Client &p) {
        qint64 size = 0;
        // The method fills `size` as an out parameter, and readBanner checks the stream's bytes
        // against it.
        QIODevice *stream = (p.*method)(size);
        return readBanner(stream, size);
    });
    if (!reply)
        return;
    const BannerReply &b = reply.value();
    if (b.kind == BannerReply::Picture)
        Synchronize([&] { (m_banners.get()->*picture)(b.bytes); });
    else if (b.kind == BannerReply::None && none)
        Synchronize([&] { (m_banners.get()->*none)(); });
}

void Content::BannerREsimAl()
{
    loadBanner(&TServerMethods1Client::BannerResimVer, &Banners::headerPicture, nullptr); // none: the built-in picture stays
}

void Content::BannerREsimAlUst()
{
    loadBanner(&TServerMethods1Client::BannerResimVer2, &Banners::topPicture, &Banners::topNone);
}

void Content::BannerREsimAlAlt()
{
    loadBanner(&TServerMethods1Client::BannerResimVer3, &Banners::bottomPicture, &Banners::bottomNone);
}

void Content::AcilisReklamAdetAl()
{
    // Reset first, so a failed call leaves no opening screens to offer.
    _acilisadet = 0;
    const auto count = Call(*clone(), Report::Final, [](TServerMethods1Client &p) { return p.AcilisReklamAdet(); });
    if (!count)
        return; // no opening screens this time
    _acilisadet = count.value();
    Synchronize([&] {
        if (ShellTab *tab = m_shell.findTab(QStringLiteral("sTabSheetduyuru")))
            tab->setCaption(QString::number(count.value()) + QStringLiteral("=Duyurular"));
    });
}

void Content::BalonYaz()
{
    const std::shared_ptr<TSonucBilgisi> bil = m_session.recordCopy();
    auto reader = Call(*clone(), Report::Final, [&](TServerMethods1Client &p) {
        // The record is copied into a fresh object for the call, and the returned table is moved
        // out of the reply.
        return std::move(*p.BalonGetir(std::make_unique<TSonucBilgisi>(*bil)));
    });
    if (!reader) {
        reader.reportError();
        return;
    }
    const TableData &rows = reader.value();
    // Checked here so that a short reply is reported; badgeCaptions would otherwise return nothing
    // without a word.
    if (rows.columnCount() < kBadgeColumns) {
        ReportError(QStringLiteral("BalonGetir: %1 sütun geldi, en az %2 gerekir").arg(rows.columnCount()).arg(kBadgeColumns));
        return;
    }
    // Row by row, as they are read: the last row decides.
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Each row rewrites all five captions.
        const QList<Badge> badges = badgeCaptions(rows, row);
        Synchronize([&] { writeBadges(badges); });
    }
}

void Content::writeBadges(const QList<Badge> &badges)
{
    for (const Badge &b : badges)
        if (ShellTab *tab = m_shell.findTab(b.tab))
            tab->setCaption(b.caption);
}

void Content::AcilisReklamGoster()
{
    // A count below 1 (none, or a server's nonsense) offers nothing.
    if (_acilisgoruldu || _acilisadet <= 0)
        return;
    auto window = std::make_unique<Tacilisreklam>(m_shell.dialogOwner());
    window->Ac(m_session.connection(), m_session.record());
    const bool chosen = Seams::instance().execDialog(window.get()) == QDialog::Accepted;
    // The search text is copied before the window is destroyed. The window goes before choose
    // runs, so it is gone before a tab is activated or a search starts.
    const QString arama = window->arama;
    window.reset();
    if (chosen)
        choose(arama);
}

void Content::choose(const QString &arama)
{
    // Exact comparison: "#KAMPANYA#" opens the campaign tab, and any other text, e.g. "filtre", is
    // sent as a search.
    if (arama == kCampaignMarker)
        activate(QStringLiteral("skampanyali"));
    else if (arama == kNewItemsMarker)
        activate(QStringLiteral("syeniler"));
    else
        emit searchRequested(arama);
}

void Content::activate(const QString &tabName)
{
    // A tab the role does not offer (campaigns for type 4) stays out of sight.
    ShellTab *tab = m_shell.findTab(tabName);
    // A missing or hidden tab does nothing, and no search is made in its place.
    if (tab && tab->isTabVisible())
        tab->activate();
}
