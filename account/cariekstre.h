#pragma once
// The account statement tab: the customer's account movements with the
// running balance the client computes, and the documents behind them.

#include "clientdataset.h"
#include "tabload.h"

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
