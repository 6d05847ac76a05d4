#include "testshell.h"

#include "async.h"
#include "busyindicator.h"
#include "fakeseams.h"
#include "shelltab.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TestShell::TestShell()
{
    auto *root = new QVBoxLayout(this);
    // The frame's places, empty, in the window's order.
    const auto place = [this](const char *name) {
        QWidget *w = makePlace(QLatin1String(name));
        m_places.insert(w->objectName(), w);
        return w;
    };
    root->addWidget(place("bannerHeader"));
    root->addWidget(place("bannerTop"));
    m_bar = new QHBoxLayout;
    temizle = new QToolButton;
    ara = new QToolButton;
    araedit = new QLineEdit;
    m_bar->addWidget(temizle);
    m_bar->addWidget(ara);
    // The stretch of 1 gives the search edit all the spare width in the bar.
    m_bar->addWidget(araedit, 1);
    musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"));
    musteritus->setVisible(false);
    m_bar->addWidget(musteritus);
    root->addLayout(m_bar);
    tabs = new QTabWidget;
    root->addWidget(tabs, 1);
    root->addWidget(place("Panel5"));
    // addTab and findTab go through this wrapper around the tab widget.
    m_tabs = new ShellTabs(tabs, this);
    menu = new QMenu(this);
    for (const char *name : {"M1", "N4", "WebSiteItem", "G1", "R1"})
        menu->addAction(QString::fromLatin1(name))->setObjectName(QLatin1String(name));
}

TestShell::~TestShell()
{
    // Waits for background work before the members it may use are destroyed.
    waitForBackgroundTasks();
}

void TestShell::shape()
{
    shape(context.customerType());
}

void TestShell::shape(CustomerType type)
{
    for (const auto &s : m_shapers)
        s(type);
}

void TestShell::runStartup()
{
    // Every loader runs before any UI half, so each UI half sees all loaded results.
    for (const auto &l : m_loaders)
        l();
    for (const auto &d : m_done)
        d();
}

void TestShell::show(ShellTab *tab)
{
    tab->activate();
    waitForBackgroundTasks();
}

ShellTab *TestShell::addTab(const QString &objectName, const QString &title)
{
    return m_tabs->add(objectName, title);
}

ShellTab *TestShell::findTab(const QString &objectName) const
{
    return m_tabs->find(objectName);
}

BusyIndicator *TestShell::addBusyIndicator(const QString &objectName)
{
    auto *b = new BusyIndicator;
    b->setObjectName(objectName);
    // Indicators go at the end of the search bar, after the customer button.
    m_bar->addWidget(b);
    return b;
}

QAbstractButton *TestShell::searchButton() const
{
    return ara;
}

QAbstractButton *TestShell::clearButton() const
{
    return temizle;
}

QAbstractButton *TestShell::customerButton() const
{
    return musteritus;
}

QAction *TestShell::menuItem(const QString &objectName) const
{
    // Returns null for an unknown name; finds both the constructor's items and those from
    // addMenuItem.
    return menu->findChild<QAction *>(objectName);
}

QAction *TestShell::addMenuItem(const QString &objectName, const QString &text, const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(objectName);
    a->setShortcut(shortcut);
    // The action is also added to the widget, because Qt only fires a shortcut for an action
    // attached to a widget, not one that sits in a closed menu.
    addAction(a);
    return a;
}
