#pragma once
// One tab of the main window as a subsystem sees it: its page, its caption
// (the title alone, or "count=title") and when it is shown or hidden.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTabWidget;
class QVBoxLayout;
class QWidget;

class ShellTab : public QObject
{
    Q_OBJECT
public:
    ShellTab(QTabWidget *tabs, QWidget *page, const QString &title, QObject *parent = nullptr);

    QWidget *page() const { return m_page; }
    QVBoxLayout *layout() const;
    const QString &title() const { return m_title; }

    // "count=title"; a negative count shows the title alone.
    static QString captionFor(const QString &title, int count);
    void setCount(int count) { setCaption(captionFor(m_title, count)); }
    void setCaption(const QString &caption);
    QString caption() const;

    bool isCurrent() const;
    void activate();
    // Whether the tab is offered in the tab bar at all.
    void setTabVisible(bool visible);
    bool isTabVisible() const;

signals:
    void shown();  // became the current tab
    void hidden(); // stopped being the current tab

private:
    friend class ShellTabs;
    int index() const;

    QPointer<QTabWidget> m_tabs;
    QWidget *m_page;
    QString m_title;
};

// The tabs of one tab widget by object name. Tells each tab when it is shown
// or hidden: the tab left first, then the tab that became current.
class ShellTabs : public QObject
{
    Q_OBJECT
public:
    explicit ShellTabs(QTabWidget *tabs, QObject *parent = nullptr);
    // The tab of `objectName` with `title` as its caption; a new page at the
    // end when there is none yet.
    ShellTab *add(const QString &objectName, const QString &title);
    ShellTab *find(const QString &objectName) const { return m_byName.value(objectName); }

private:
    QTabWidget *m_tabs;
    QHash<QString, ShellTab *> m_byName;
    QPointer<ShellTab> m_current;
};

// An empty container for Shell::place: no margins, its children one under
// the other, sized by what it holds.
QWidget *makePlace(const QString &name);
