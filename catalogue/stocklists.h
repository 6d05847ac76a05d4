#pragma once
// The catalogue: stock search, the new-items and campaign lists, and item
// entry from them. It owns the three lists' datasets and tabs.

#include "clientdataset.h"
#include "customertype.h"
#include "itementry.h"
#include "tabload.h"

#include <QObject>
#include <QPointer>
#include <memory>

class BusyIndicator;
class DataGrid;
class QAction;
class QMenu;
class QuickOrder;
class SessionContext;
class Shell;
class ShellTab;

class StockLists : public QObject
{
    Q_OBJECT
public:
    StockLists(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~StockLists() override;

    TClientDataSet stok, YENILER, kampstok;
    DataGrid *cxGrid1;      // stock list view (cxGrid1DBTableView1)
    DataGrid *cxGrid6;      // new items (cxGridDBTableView5)
    DataGrid *cxkampanyali; // campaign items (cxGridDBTableViewkampanyali)
    ShellTab *sstoklistesi, *syeniler, *skampanyali;
    BusyIndicator *gifstokara, *gifyeniler, *gifkampanyali;
    QMenu *popstok;
    QAction *S2, *B1, *S3;

    ItemEntry &itemEntry() { return m_entry; }
    // "Hızlı Sipariş" and ordering an earlier order again, through item entry's basket link.
    QuickOrder &quickOrder() { return *m_quickOrder; }

    // Search box and buttons.
    void araeditEnter();
    void SpeedButton2Click(); // "Ara"
    void SpeedButton1Click(); // "Temizle"
    // Puts `text` into the search box, as it is, and searches as "Ara" does.
    void searchFor(const QString &text);
    // Down in the search box: the focus goes to the current list's first row
    // (the stock list unless the new-items or campaign list is showing).
    bool enterList();
    // The session works for another customer: its prices are not this list's.
    // Empties the list, shows "0=Stok Listesi" and puts the focus in the search box;
    // an open "Hızlı Sipariş" resolves its lines again.
    void clearForCustomerChange();
    // Tab loads.
    void syenilerShow();
    void skampanyaliShow();
    // Layout.
    void StokGridDuzenle();
    // Double click / "Sepete Ekle".
    void openItemEntry(DataGrid *grid);
    void shapeFor(CustomerType type);

    bool searching() const;

signals:
    // "Siparişleri Göster": the order movements of one item.
    void orderMovementsRequested(int stokno);

private:
    LoadSteps<TableData> searchSteps();
    LoadSteps<TableData> listSteps(bool campaign);

    Shell &m_shell;
    const SessionContext &m_session;
    ItemEntry m_entry;
    QuickOrder *m_quickOrder;
    QString m_searchText;
    std::unique_ptr<TabLoad<TableData>> m_search, m_newItems, m_campaign;
    bool m_campaignHidden = false;
    QList<QPointer<DataGrid>> m_grids;
};
