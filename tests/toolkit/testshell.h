#pragma once
// A bare shell for a subsystem under test: a window with a tab widget and a
// search bar, its own connection and session record, and nothing of the
// program's main window.

#include "connection.h"
#include "session.h"
#include "sessioncontext.h"
#include "shell.h"

#include <QHash>
#include <QWidget>
#include <vector>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class ShellTabs;

class TestShell : public QWidget, public Shell
{
    Q_OBJECT
public:
    TestShell();
    ~TestShell() override;

    DSConnection bagc;
    Session sbilgi;
    SessionContext context{bagc, sbilgi};
    QTabWidget *tabs;
    QLineEdit *araedit;
    QToolButton *ara, *temizle;
    QPushButton *musteritus;
    QMenu *menu;

    // Shapes every subsystem for the session's customer type, as after login.
    void shape();
    void shape(CustomerType type);
    // Runs the start-up loaders here and then their UI halves.
    void runStartup();
    // Makes the tab current (its shown handler runs) and waits for the loads.
    void show(ShellTab *tab);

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
    QWidget *dialogOwner() const override { return const_cast<TestShell *>(this); }
    void onCustomerType(std::function<void(CustomerType)> shaper) override { m_shapers.push_back(std::move(shaper)); }
    void addStartupLoader(std::function<void()> loader) override { m_loaders.push_back(std::move(loader)); }
    void onStartupLoaded(std::function<void()> uiHalf) override { m_done.push_back(std::move(uiHalf)); }

private:
    ShellTabs *m_tabs;
    QHash<QString, QWidget *> m_places;
    QHBoxLayout *m_bar;
    std::vector<std::function<void(CustomerType)>> m_shapers;
    std::vector<std::function<void()>> m_loaders, m_done;
};
