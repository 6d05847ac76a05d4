#pragma once
// "Bakiye Siparişler": the customer's open order balances (order lines not
// fully delivered) with their totals, the focused line's order information
// and a legend, and the three edits of a balance. Opened three ways: in the
// "Bakiyeler" tab, from the previous-orders popup, and from the
// representative's customer list (BalancesWay).

#include "bakiyehesap.h"
#include "baglantiu.h"
#include "clientdataset.h"
#include "tabload.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class BusyIndicator;
class DataGrid;
class DSConnection;
class OrderInfoBox;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class SessionContext;
class Shell;
class ShellTab;
class TServerMethods1Client;
class TotalsBox;

class Tbakiyesiparisler : public QDialog
{
    Q_OBJECT
public:
    // `bagim` is used for every call; `bilgi` (its FCARINO) chooses the customer.
    Tbakiyesiparisler(DSConnection &bagim, const TSonucBilgisi &bilgi, QWidget *owner = nullptr);
    ~Tbakiyesiparisler() override;

    DSConnection &bagim;
    TSonucBilgisi bilgi;
    TSiparisDipAyrinti asagi; // the focused line's order
    TClientDataSet bakiyesepet;
    DataGrid *cxGrid2;
    QMenu *PopupMenu1;
    QAction *B1, *B2, *F1; // "Bakiyeyi Sil", "Bakiye Değiştir", "Fiyat Değiştir"
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;
    QLabel *_sipdurun, *_teslimcinsi, *_kargocinsi, *_kargo, *_veren;
    QPlainTextEdit *_sizin, *_bizim;
    OrderInfoBox *bilgiler;
    QPushButton *Button1; // "Kapat"
    QPushButton *Button2; // "Excel Kaydet"

    // The columns and the price item for the way it was opened and bilgi's customer type.
    void applyRules(BalancesWay way);
    // Loads the lines, totals and footer on the UI thread; false when the
    // load failed (the error has been reported).
    bool BakiyeAlalim();
    // The first load in the background, as tabs load (way 1).
    void loadInBackground(const SessionContext &session, BusyIndicator *busy);
    void Goster(); // placement of way 2
    void B1Click();
    void B2Click();
    void F1Click();
    void Button2Click();
    void cxGridDBTableView1FocusedRecordChanged();
    // Escape closes the window, but not the tab it is part of.
    void reject() override;

private:
    LoadSteps<TableData> loadSteps();
    void showLines(TableData &&rows);
    void showTotals();
    void showFooter();
    bool reload();
    // An edit on a copy of `bilgi`, then the reload; the server's answer, or
    // nothing when the call or the reload failed (and was reported).
    using EditCall = std::function<int(TServerMethods1Client &, std::unique_ptr<TSonucBilgisi>)>;
    std::optional<int> edit(const EditCall &call);

    TotalsBox *m_totals;
    std::unique_ptr<TabLoad<TableData>> m_load;
    int m_footerOrder = -1; // IDNO whose footer `asagi` holds
};

// Way 2 and 3: the window for `bilgi`'s customer as a modal window, shown
// only when its lines load. Way 3 maximises it.
void showBalancesModal(DSConnection &bagim, const TSonucBilgisi &bilgi, BalancesWay way, QWidget *owner);

// The "Bakiyeler" tab: the window is made each time the tab is shown and
// freed when it is hidden.
class BakiyelerTab : public QObject
{
    Q_OBJECT
public:
    BakiyelerTab(Shell &shell, const SessionContext &session, QObject *parent = nullptr);

    ShellTab *sTabbakiyeler;
    QPointer<Tbakiyesiparisler> benimbakiyesiparisler;

    void sTabbakiyelerShow();
    void sTabbakiyelerHide();
    // "Sipariş Bakiyeleriniz" of the previous orders (way 2).
    void SipariBakiyeleriniz1Click();
    // "Bakiyelerini Göster" of the representative's customer list (way 3):
    // the balances of `carino`, on the representative window's connection.
    void showForCustomer(DSConnection &bag, const TSonucBilgisi &bilgim, int carino);
    // The same for a caller without a connection of its own: a clone of the
    // main connection and the session's record.
    void showForCustomer(int carino);

private:
    Shell &m_shell;
    const SessionContext &m_session;
    BusyIndicator *m_busy;
};
