#pragma once
// The main window: header, search bar, stock-status legend, the ten tabs,
// the general menu and the bottom tickers. It holds the session and the main
// connection for the whole run and is the Shell the subsystems fill; it
// holds none of their data.

#include "connection.h"
#include "session.h"
#include "sessioncontext.h"
#include "shell.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class ShellTabs;

class TForm1 : public QMainWindow, public Shell
{
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Start-up: identity, connection, login, shaping, start-up load.
    void FormCreate();
    void RunLogin();
    void ShapeForCustomerType(CustomerType type);
    void AnaBilgiAl();
    void StartStartupLoad();
    void G1Click();

    // Session and connection, alive for the whole run.
    DSConnection bagc;
    Session sbilgi;
    const SessionContext &context() const { return m_context; }

    // Header
    QLabel *kullanicilbl, *cariadilbl, *saticilbl;
    QToolButton *Button3;
    QMenu *Genelmenu;
    QAction *M1, *N4, *WebSiteItem, *G1, *R1;
    QAction *TekPencere; // "Bağlantı hatalarını tek pencerede göster", remembered per user
    // Search bar
    QToolButton *SpeedButton1, *SpeedButton2;
    QLineEdit *araedit;
    QPushButton *musteritus;
    // Tabs
    QTabWidget *sPageControl1;

    // Shell
    ShellTab *addTab(const QString &objectName, const QString &title) override;
    ShellTab *findTab(const QString &objectName) const override;
    BusyIndicator *addBusyIndicator(const QString &objectName) override;
    QLineEdit *searchBox() const override { return araedit; }
    QAbstractButton *searchButton() const override;
    QAbstractButton *clearButton() const override;
    QAbstractButton *customerButton() const override;
    QAction *menuItem(const QString &objectName) const override;
    QAction *addMenuItem(const QString &objectName, const QString &text, const QKeySequence &shortcut = {}) override;
    QWidget *place(const QString &name) const override { return m_places.value(name); }
    QWidget *dialogOwner() const override { return const_cast<TForm1 *>(this); }
    void onCustomerType(std::function<void(CustomerType)> shaper) override;
    void addStartupLoader(std::function<void()> loader) override;
    void onStartupLoaded(std::function<void()> uiHalf) override;

    // Login step; tests replace it to skip the dialog.
    std::function<bool()> loginDialog;
    // The representative's customer choice inside the login (the program
    // gives it); true when a customer was chosen.
    std::function<bool()> chooseCustomer;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *addPlace(const char *name);
    void buildHeader(QVBoxLayout *root);
    void buildSearchBar(QVBoxLayout *root);
    void buildLegend(QVBoxLayout *root);
    void buildTabs(QVBoxLayout *root);
    void buildBottom(QVBoxLayout *root);
    bool showLoginDialog();

    SessionContext m_context{bagc, sbilgi};
    ShellTabs *m_tabs = nullptr;
    QHash<QString, QWidget *> m_places;
    QHBoxLayout *m_busyPlace = nullptr;
    std::vector<std::function<void(CustomerType)>> m_shapers;
    std::vector<std::function<void()>> m_startupLoaders;
    std::vector<std::function<void()>> m_startupDone;
};
