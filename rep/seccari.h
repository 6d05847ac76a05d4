#pragma once
// Customer selection ("Cari Seçimi"): the representative finds a customer,
// sees its card and the order-status board, opens reports and balances, and
// chooses the customer the session then works for.

#include "clientdataset.h"

#include <QDialog>
#include <functional>
#include <optional>

class DSConnection;
class DataGrid;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QPushButton;
class Session;

// The dates a report is asked for, as day numbers (days since 30 December
// 1899); a one-date question gives the same day twice.
struct ReportDates {
    double tarih1 = 0, tarih2 = 0;
};
// The date dialog over `owner`: one date or two; nothing when the user closed it.
using DateQuestion = std::function<std::optional<ReportDates>(QWidget *owner, bool twoDates)>;

class Tseccari : public QDialog
{
    Q_OBJECT
public:
    // `bag` and `bilgim` are the opener's: its connection and its session
    // record itself, which CariSec writes.
    Tseccari(QWidget *owner, DSConnection &bag, Session &bilgim);
    ~Tseccari() override;

    DSConnection *bag;
    Session *bilgim;
    TClientDataSet CARILER;

    // Status board
    QToolButton *sBitBtn2, *sepettus, *alinditus, *onaylanditus, *goruldutus, *parcalihazirlandi,
        *hazirlanditus, *sevktus;
    QLineEdit *NEdit1;
    DataGrid *cxGrid1; // cxGrid1DBTableView1
    QGroupBox *cariBilgileri;
    QList<QLabel *> kartDegerleri; // the card's values, in the order of customerCard()
    QPushButton *Button1; // "Seç"
    QPushButton *Button2; // "Vazgeç"
    QMenu *PopupMenu1;
    QAction *C1, *B1, *CariAlSatTablosuSatcl1, *CariTopluAlacakVadeleri1;

    // The date dialog of the report items; without it they do nothing.
    DateQuestion tarihSec;

    // Fill the status board before the window is shown; false when a call
    // failed (it was reported) and the window should not be shown.
    bool SepetSayisiYaz();
    bool TusSonuclari();

    void CariListele();
    void DurumaGoreListele(int n);
    void CariSec();
    void RaporAc(int raporno, int carino, const QString &saticiadi, double tarih1, double tarih2);

    // Handlers
    void NEdit1Enter();
    void sBitBtn2Click();
    void sepettusClick();
    void Button2Click();
    void cxGrid1DBTableView1FocusedRecordChanged();
    void C1Click();
    void B1Click();
    void CariAlSatTablosuSatcl1Click();
    void CariTopluAlacakVadeleri1Click();

signals:
    // "Bakiyelerini Göster": the order balances of a customer.
    void bakiyelerIstendi(int carino);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void load(TableData &&rows);
    void focusSearch();
    // CARINO of the focused row; 0 without one.
    int focusedCarino() const;
};
