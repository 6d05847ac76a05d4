#pragma once
// The basket tab: the server's basket lines, their selection, totals and edits.

#include "clientdataset.h"
#include "customertype.h"
#include "tabload.h"

#include <QObject>
#include <QPointer>
#include <memory>

class BusyIndicator;
class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SessionContext;
class Shell;
class ShellTab;

class BasketTab : public QObject
{
    Q_OBJECT
public:
    BasketTab(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    ~BasketTab() override;

    TClientDataSet sepet;
    ShellTab *ssepet;
    BusyIndicator *gifsepet;
    DataGrid *cxGrid2; // cxGridDBTableView1
    QMenu *PopupMenu1;
    QAction *Deitir1, *SatrSil1, *HepsiniSil1;
    QPushButton *Button4; // "Hepsini Seç"
    QPushButton *Button5; // "Seçimleri Kaldır"
    QPushButton *Button2; // "Excel Kaydet"
    QLabel *lbluyarbakiye;
    QPushButton *Button1; // "Gönder"
    QLabel *aratoplaml, *indiriml, *nettutarl, *vergil, *geneltoplaml;

    void ssepetShow();
    void SepetGetir();          // UI thread: load `sepet` now
    void SepetGorunumYenile();  // reload, caption, totals
    void SepetToplamHesapla();
    void SecimGuncelle(int sirano, int secim);
    void Button4Click() { setAll(1); }
    void Button5Click() { setAll(0); }
    void Deitir1Click();
    // Ticks or unticks the focused line (Space; a double click on "Seç").
    void toggleSelection();
    // F9 ("Sepete Git"): the basket tab, the focus on its lines.
    void goToBasket();
    void SatrSil1Click();
    void HepsiniSil1Click();
    void Button1Click();
    void shapeFor(CustomerType type);
    bool loading() const { return m_load->running(); }
    // The lines, loaded first when they are not yet.
    TClientDataSet *lines();

signals:
    // "Satır Değiştir" or a double click on a line: item entry for it.
    void lineChangeRequested(int sirano);

private:
    LoadSteps<TableData> loadSteps();
    void setAll(int secim);
    void setCaption();

    Shell &m_shell;
    const SessionContext &m_session;
    std::unique_ptr<TabLoad<TableData>> m_load;
    QPointer<DataGrid> m_grid;
    bool m_focusAfterLoad = false;
};
