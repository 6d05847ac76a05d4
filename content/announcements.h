#pragma once
// The announcements tab: the distributor's picture announcements, one a row,
// reloaded each time the tab is shown. A double click on one leads to its
// search or to the campaign or new-item list.

#include "clientdataset.h"
#include "tabload.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class BusyIndicator;
class DataGrid;
class SessionContext;
class Shell;
class ShellTab;

// What one load brings: the rows (picture bytes, title, search text) and
// their pictures, decoded off the UI thread.
struct Announcements {
    TableData rows;
    QList<QImage> pictures;
};

// The background half of a load on an opened connection: every record in
// order, its picture bytes decoded from the hexadecimal text. A text that is
// not hexadecimal fails the load like a failed call.
Announcements DuyurulariOku(TServerMethods1Client &proxy);

class AnnouncementsTab : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 405;
    static constexpr int kPictureWidth = 605;

    AnnouncementsTab(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~AnnouncementsTab() override;

    TClientDataSet duyurular; // duyuru (picture bytes), baslik, arama
    DataGrid *cxGridduyuru;
    ShellTab *sTabSheetduyuru;
    BusyIndicator *gifduyuru;

    void sTabSheetduyuruShow();
    void cxGridduyuruBandedDuyuruDblClick();
    const QList<QImage> &pictures() const { return m_pictures; }

signals:
    // The focused announcement's search text or marker, not blank.
    void chosen(const QString &arama);

private:
    LoadSteps<Announcements> steps();

    std::unique_ptr<TabLoad<Announcements>> m_load;
    QList<QImage> m_pictures;
    QPointer<DataGrid> m_grid;
};
