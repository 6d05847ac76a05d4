#pragma once
// The account statement tab: the customer's account movements with the
// running balance the client computes, and the documents behind them.

#include "clientdataset.h"
#include "tabload.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class BusyIndicator;
class DataGrid;
class QAction;
class QMenu;
class QSplitter;
class SessionContext;
class Shell;
class ShellTab;
class StatementAgingPanel;

class StatementTab : public QObject
{
    Q_OBJECT
public:
    StatementTab(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~StatementTab() override;

    TClientDataSet EKSTRE;
    ShellTab *sccariekstre;
    BusyIndicator *gifekstre;
    DataGrid *cxGrid5; // cxGridDBTableView4
    QMenu *popekstre;
    QAction *H1;
    // Below the grid: the open balance by age and the balance chart.
    QSplitter *ekstreBolme;
    StatementAgingPanel *yaslandirma;
    // The day the open balance is aged to.
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    void sccariekstreShow();
    // "Hareket İncele" and a double click: the focused row's document.
    void H1Click();
    void openInvoice(int idno);
    void openCollection(int idno);
    bool loading() const { return m_load->running(); }

private:
    LoadSteps<TableData> loadSteps();

    Shell &m_shell;
    const SessionContext &m_session;
    std::unique_ptr<TabLoad<TableData>> m_load;
    QPointer<DataGrid> m_grid;
};
