/*
 * Wraps the pages of a QTabWidget as named ShellTab objects and turns the widget's current-tab
 * changes into per-tab shown and hidden signals. ShellTabs creates each page with a vertical
 * layout, keeps the tabs by object name and remembers the current one. ShellTab looks up its
 * page's index on every call, so it stays correct when tabs move. Once the tab widget is gone,
 * each ShellTab call does nothing or answers -1, empty or false.
 */
#include "shelltab.h"

#include <QTabWidget>
#include <QVBoxLayout>

ShellTab::ShellTab(QTabWidget *tabs, QWidget *page, const QString &title, QObject *parent)
    : QObject(parent), m_tabs(tabs), m_page(page), m_title(title)
{
}

QVBoxLayout *ShellTab::layout() const
{
    return qobject_cast<QVBoxLayout *>(m_page->layout());
}

QString ShellTab::captionFor(const QString &title, int count)
{
    // For example, count 3 and title "Cari" give "3=Cari", count 0 gives "0=Cari", and -1 gives
    // "Cari".
    return count < 0 ? title : QString::number(count) + u'=' + title;
}

int ShellTab::index() const
{
    return m_tabs ? m_tabs->indexOf(m_page) : -1;
}

void ShellTab::setCaption(const QString &caption)
{
    if (m_tabs)
        m_tabs->setTabText(index(), caption);
}

QString ShellTab::caption() const
{
    return m_tabs ? m_tabs->tabText(index()) : QString();
}

bool ShellTab::isCurrent() const
{
    return m_tabs && m_tabs->currentWidget() == m_page;
}

void ShellTab::activate()
{
    if (m_tabs)
        m_tabs->setCurrentWidget(m_page);
}

void ShellTab::setTabVisible(bool visible)
{
    if (m_tabs)
        m_tabs->setTabVisible(index(), visible);
}

bool ShellTab::isTabVisible() const
{
    return m_tabs && m_tabs->isTabVisible(index());
}

ShellTabs::ShellTabs(QTabWidget *tabs, QObject *parent)
    : QObject(parent), m_tabs(tabs)
{
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        ShellTab *now = nullptr;
        // A page is matched by widget. An index of -1 yields no widget and so matches no tab.
        for (ShellTab *t : std::as_const(m_byName))
            if (t->page() == m_tabs->widget(index))
                now = t;
        // Re-selecting the same tab, or moving between pages this object does not know, emits
        // nothing.
        if (now == m_current)
            return;
        // The tab being left is told first; m_current is a QPointer, so a deleted tab is skipped.
        if (ShellTab *left = m_current)
            emit left->hidden();
        m_current = now;
        if (now)
            emit now->shown();
    });
}

ShellTab *ShellTabs::add(const QString &objectName, const QString &title)
{
    // A known name keeps its page; the caption is reset to the bare title, dropping any count
    // shown.
    if (ShellTab *t = m_byName.value(objectName)) {
        t->m_title = title;
        t->setCaption(title);
        return t;
    }
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    m_tabs->addTab(page, title);
    auto *t = new ShellTab(m_tabs, page, title, this);
    m_byName.insert(objectName, t);
    // The first page added becomes current while it is not yet in m_byName, so the currentChanged
    // handler missed it and it is recorded here.
    if (m_tabs->currentWidget() == page)
        m_current = t;
    return t;
}

QWidget *makePlace(const QString &name)
{
    auto *place = new QWidget;
    place->setObjectName(name);
    auto *layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return place;
}
