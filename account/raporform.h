#pragma once
// "Raporlar": for a date range, the orders taken (grouped by sales
// representative, collapsed at first) and the stock items sold.

#include "clientdataset.h"

#include <QDialog>
#include <QObject>
#include <memory>

class DataGrid;
class DSConnection;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class SessionContext;
class Shell;

class Traporform : public QDialog
{
    Q_OBJECT
public:
    // `bag` is a clone of the main connection made for this window.
    Traporform(const SessionContext &session, std::shared_ptr<DSConnection> bag, QWidget *owner = nullptr);
    ~Traporform() override;

    std::shared_ptr<DSConnection> bag;
    const SessionContext &sbilgi;
    QDateEdit *tarih1, *tarih2;
    QPushButton *Button1; // "Göster"
    QTabWidget *PageControl1;
    QWidget *tabsiparis, *tabstok;
    TClientDataSet siparis, stok;
    DataGrid *cxGrid1; // orders, grouped by SATICIADI
    DataGrid *cxGrid2; // sold items

    void Button1Click();

private:
    void runReport(bool orders);
};

// The general menu's "Raporlar" (R1).
class Raporlar : public QObject
{
    Q_OBJECT
public:
    Raporlar(Shell &shell, const SessionContext &session, QObject *parent = nullptr);
    void R1Click();

private:
    Shell &m_shell;
    const SessionContext &m_session;
};
