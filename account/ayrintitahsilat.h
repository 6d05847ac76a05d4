#pragma once
// The collection window: the rows of a collection or payment, and the PDF
// receipt of a card payment.

#include "clientdataset.h"

#include <QDialog>

class DataGrid;
class DSConnection;
class QPushButton;
class SessionContext;

class Tayrinti_tahsilat : public QDialog
{
    Q_OBJECT
public:
    explicit Tayrinti_tahsilat(QWidget *owner);
    ~Tayrinti_tahsilat() override;

    TClientDataSet TAH;
    DataGrid *cxGrid2; // cxGridDBTableView1
    QPushButton *Kapat;
    QPushButton *Button2;  // "Excel Kaydet"
    QPushButton *belgeyaz; // "PDF Al"
    DSConnection *con = nullptr;
    int sirano = 0; // the card payment's number; 0 when there is none

    // The rows and the card payment number of document `idno` over the main
    // connection. False when a call failed (already reported): the window
    // is not shown. Without a connection it opens empty, without "PDF Al".
    bool Ac(const SessionContext &session, int idno);
    void EnIyile();
    // The receipt into the Documents folder, opened with the desktop's viewer.
    void belgeyazClick();
};
