#pragma once
// The previous-orders tab: the customer's orders, each opened in the order
// detail window; the order movements of all items or of one.

#include "clientdataset.h"
#include "tabload.h"
#include "tekrarsiparis.h"

#include <QObject>
#include <QPointer>
#include <memory>

class BusyIndicator;
class DataGrid;
class QAction;
class QMenu;
class SessionContext;
class Shell;
class ShellTab;

class PreviousOrdersTab : public QObject
{
    Q_OBJECT
public:
    PreviousOrdersTab(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~PreviousOrdersTab() override;

    TClientDataSet ONCEKILER;
    ShellTab *sonceki;
    BusyIndicator *gifoncekiler;
    DataGrid *cxGrid3; // cxGridDBTableView2
    QMenu *poponceki;
    QAction *S1, *SipariBakiyeleriniz1, *T1;
    QAction *TekrarSiparis1; // "Tekrar Sipariş Ver"
    // Puts an order's lines into the basket; linked by the program.
    ReorderLink reorder;

    void soncekiShow();
    // "Siparişi İncele" and a double click: the focused order in the detail window.
    void S1Click();
    void SipariBakiyeleriniz1Click() { emit orderBalancesRequested(); }
    void T1Click() { TumSiparislerAc(0); }
    // "Tekrar Sipariş Ver": every line of the focused order into the basket.
    void TekrarSiparis1Click();
    // The order movements of one item; 0 for every item.
    void TumSiparislerAc(int stokno);
    bool loading() const { return m_load->running(); }

signals:
    // "Sipariş Bakiyeleriniz": the open balances of the customer's orders.
    void orderBalancesRequested();

private:
    LoadSteps<TableData> loadSteps();

    Shell &m_shell;
    const SessionContext &m_session;
    std::unique_ptr<TabLoad<TableData>> m_load;
    QPointer<DataGrid> m_grid;
};
