#pragma once
// The order detail window: the lines of one order, its totals and its
// footer (state, delivery, cargo, the notes of both sides).

#include "baglantiu.h"
#include "clientdataset.h"
#include "tekrarsiparis.h"

#include <QDialog>

class DataGrid;
class OrderInfoBox;
class QPushButton;
class SessionContext;
class TotalsBox;

class Tayrinti_siparis : public QDialog
{
    Q_OBJECT
public:
    explicit Tayrinti_siparis(QWidget *owner);
    ~Tayrinti_siparis() override;

    TClientDataSet sepet;
    TSiparisDipAyrinti asagi;
    DataGrid *cxGrid2; // cxGridDBTableView1
    TotalsBox *tutar;        // aratoplaml, indiriml, nettutarl, vergil, geneltoplaml
    OrderInfoBox *bilgiler;  // _sipdurun, _teslimcinsi, _kargocinsi, _kargo, _veren, _sizin, _bizim
    QPushButton *Button1; // "Kapat"
    QPushButton *Button2; // "Excel Kaydet"
    QPushButton *Button3; // "Tekrar Sipariş Ver", shown once a link is set

    void setReorder(ReorderLink link);
    // The selected lines when several are, else every line, into the basket.
    void Button3Click();
    // Dataset rows of the selected lines when more than one is selected; else none.
    std::vector<int> selectedRecords() const;

    // Lines and footer of order `idno` over the main connection, then the
    // totals. False when a call failed (already reported): the window is not
    // shown. Totals over lines that never arrived throw.
    bool Ac(const SessionContext &session, int idno);
    // Totals, then the footer.
    void SepetHesapla();
    void showFooter();
    // Each visible column gets its weight's share of the grid's width.
    void cxGrid2Resize();

private:
    ReorderLink m_reorder;
};
