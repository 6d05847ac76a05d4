#pragma once
// The order-movements window: order lines across all orders, of every item
// (stock number 0) or of one.

#include "clientdataset.h"
#include "customertype.h"

#include <QDialog>
#include <memory>

class DataGrid;
class DSConnection;
class QPushButton;
class SessionContext;

class Ttumsiparisler : public QDialog
{
    Q_OBJECT
public:
    // `bagim` is a new clone of the main connection; the columns follow the customer type.
    Ttumsiparisler(const SessionContext &bilgi, int stokno, QWidget *owner);
    ~Ttumsiparisler() override;

    const SessionContext &bilgi;
    const int stokno;
    std::shared_ptr<DSConnection> bagim;
    TClientDataSet bakiyesepet;
    DataGrid *cxGrid1; // cxGridDBTableView1
    QPushButton *Button1; // "Kapat"
    QPushButton *Button2; // "Excel Kaydet"

    void shapeFor(CustomerType type);
    // Loads the lines over `bagim`, opened once without retries. False when
    // that failed; the error has been reported and the window is not shown.
    bool Getir();
    // 50 pixels from the screen's left and top, 100 narrower and 150 lower than it.
    void Goster();
};
