#pragma once
// The invoice window: an invoice's lines, its header and the server's totals.

#include "clientdataset.h"

#include <QDialog>

class DataGrid;
class QLabel;
class QPushButton;
class SessionContext;
class TotalsBox;

class Tayrinti_fatura : public QDialog
{
    Q_OBJECT
public:
    explicit Tayrinti_fatura(QWidget *owner);
    ~Tayrinti_fatura() override;

    TClientDataSet fatura, alt;
    DataGrid *cxGrid2; // cxGridDBTableView1
    QLabel *_tarih, *_evrakcinsi, *_saticiadi, *_evrakno, *_vadegun;
    TotalsBox *tutar; // aratoplaml, indiriml, nettutarl, vergil, geneltoplaml
    QPushButton *Kapat;
    QPushButton *Button2; // "Excel Kaydet"

    // Lines and totals of invoice `idno` over the main connection, then
    // EnIyile. False when a call failed (already reported); the window is
    // not shown. Totals that never arrived throw.
    bool Ac(const SessionContext &session, int idno);
    // Column widths, totals and header from the datasets, window size, number formats.
    void EnIyile();
};
