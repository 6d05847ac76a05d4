#pragma once
// What a subsystem may ask of the main window. A subsystem is handed a Shell
// and a SessionContext when the program installs it; it never sees the
// window itself, and it reaches other subsystems only through the links the
// program wires at start-up.

#include "customertype.h"

#include <QString>
#include <QKeySequence>
#include <functional>

class BusyIndicator;
class QAction;
class QAbstractButton;
class QLineEdit;
class QWidget;
class ShellTab;

class Shell
{
public:
    virtual ~Shell() = default;

    // The tab of `objectName`. The window keeps its own tab order: a tab it
    // knows takes its place there, any other goes at the end.
    virtual ShellTab *addTab(const QString &objectName, const QString &title) = 0;
    // Any tab of the window, e.g. to write a count into another tab's caption;
    // nullptr when there is none.
    virtual ShellTab *findTab(const QString &objectName) const = 0;
    // A busy animation in the search bar, hidden until started.
    virtual BusyIndicator *addBusyIndicator(const QString &objectName) = 0;

    // The search bar: the box and its "Ara" and "Temizle" buttons.
    virtual QLineEdit *searchBox() const = 0;
    virtual QAbstractButton *searchButton() const = 0;
    virtual QAbstractButton *clearButton() const = 0;
    // The search bar's "Başka Cari Seç" (`musteritus`): the window shows it to
    // representatives after login; the representative's tools handle its click.
    virtual QAbstractButton *customerButton() const = 0;
    // An item of the general menu by object name ("M1", "N4", "WebSiteItem", "R1").
    virtual QAction *menuItem(const QString &objectName) const = 0;
    // A new item at the end of the general menu. Its shortcut works anywhere
    // in the window and is shown in the menu, so the key can be discovered.
    virtual QAction *addMenuItem(const QString &objectName, const QString &text, const QKeySequence &shortcut = {}) = 0;

    // An empty container in the window frame, by name: "bannerHeader" (the
    // right end of the header), "bannerTop" (full width under the header),
    // "Panel5" (the bottom panel); nullptr for any other. What goes in it
    // belongs to the subsystem that asked; the container sizes to it.
    virtual QWidget *place(const QString &name) const = 0;

    // The owner of the subsystem's dialogs.
    virtual QWidget *dialogOwner() const = 0;

    // Called once after login with the session's customer type.
    virtual void onCustomerType(std::function<void(CustomerType)> shaper) = 0;
    // Runs on the start-up load's worker, after the header labels, in the
    // order registered; a loader works on its own connection clone.
    virtual void addStartupLoader(std::function<void()> loader) = 0;
    // Runs on the UI thread when every start-up loader has run.
    virtual void onStartupLoaded(std::function<void()> uiHalf) = 0;
};
