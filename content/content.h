#pragma once
// What the distributor publishes in the main window: the announcements tab,
// the ticker, the badges on the tab captions, the three banners and the
// opening screens. All but the announcements load once, in the start-up load.

#include "badges.h"

#include <QObject>
#include <QString>
#include <memory>

class AnnouncementsTab;
class Banners;
class SessionContext;
class Shell;
class TRealTimeMarquee;
class TServerMethods1Client;
class QIODevice;
class DSConnection;

class Content : public QObject
{
    Q_OBJECT
public:
    Content(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~Content() override;

    AnnouncementsTab *duyurular;
    TRealTimeMarquee *kayanyazi; // the ticker
    Banners &banners() { return *m_banners; }

    qint32 _acilisadet = 0;      // opening screens the server announced at start-up
    bool _acilisgoruldu = false; // opening screens already shown (never set by this client)

    // Start-up loaders, run on the start-up worker in this order; each on a
    // connection clone of its own, every change to a control on the UI thread.
    void KayanYaziGoster();
    void BannerREsimAl();
    void BannerREsimAlUst();
    void BannerREsimAlAlt();
    void AcilisReklamAdetAl();
    void BalonYaz();
    // The UI half of the start-up load: offers the opening screens.
    void AcilisReklamGoster();

    // UI-thread steps of the loaders.
    void showTicker(const QString &text);
    void writeBadges(const QList<Badge> &badges);
    // A chosen announcement or opening screen: a marker opens its list,
    // anything else is searched for.
    void choose(const QString &arama);

signals:
    // Put `text` into the search box and search, as "Ara" does.
    void searchRequested(const QString &text);

private:
    using BannerMethod = QIODevice *(TServerMethods1Client::*)(qint64 &);
    std::shared_ptr<DSConnection> clone() const;
    void loadBanner(BannerMethod method, void (Banners::*picture)(const QByteArray &), void (Banners::*none)());
    void activate(const QString &tabName);

    Shell &m_shell;
    const SessionContext &m_session;
    std::unique_ptr<Banners> m_banners;
};
