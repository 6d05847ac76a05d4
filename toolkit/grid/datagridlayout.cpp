// The grid's remembered layout: what the user arranged, kept per user in
// GridLayouts, and the way back to the window's own layout.
#include "datagrid.h"

#include "datasetmodel.h"
#include "gridheader.h"
#include "gridproxy.h"

#include <QTableView>

void DataGrid::sizeSection(int column, int width)
{
    ++m_autoSizing;
    m_header->resizeSection(column, width);
    --m_autoSizing;
}

void DataGrid::onSectionResized(int column, int oldSize, int newSize)
{
    const int min = m_model->column(column).flags.minWidth;
    if (newSize > 0 && newSize < min)
        sizeSection(column, min);
    // Hiding and showing a column resize it from or to nothing: not the user's doing.
    if (m_autoSizing > 0 || m_applyingLayout > 0 || oldSize == 0 || newSize == 0)
        return;
    m_userWidths.insert(column, m_header->sectionSize(column));
    scheduleLayoutSave();
}

void DataGrid::scheduleLayoutSave()
{
    if (m_layoutRemembered && m_applyingLayout == 0)
        m_saveTimer.start();
}

void DataGrid::saveLayout()
{
    m_saveTimer.stop();
    if (m_layoutRemembered && GridLayouts::isOpen())
        GridLayouts::save(m_layoutName, userLayout());
}

void DataGrid::chooseColumnVisible(const QString &key, bool visible)
{
    const int c = m_model->columnOf(key);
    if (c < 0 || !m_offered[c])
        return;
    // A choice the window's rule makes anyway is no choice: the rule keeps the column.
    if (visible == m_ruleVisible[c])
        m_userVisible.remove(c);
    else
        m_userVisible.insert(c, visible);
    applyVisibility(c);
    scheduleLayoutSave();
}

bool DataGrid::isUserSized(const QString &key) const
{
    return m_userWidths.contains(m_model->columnOf(key));
}

GridLayoutState DataGrid::userLayout() const
{
    GridLayoutState s;
    bool moved = false;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        moved = moved || c != v;
        s.order.append(m_model->column(c).key());
    }
    if (!moved)
        s.order.clear();
    for (auto it = m_userWidths.cbegin(); it != m_userWidths.cend(); ++it)
        s.widths.insert(m_model->column(it.key()).key(), it.value());
    for (auto it = m_userVisible.cbegin(); it != m_userVisible.cend(); ++it) {
        if (m_offered[it.key()])
            (it.value() ? s.shown : s.hidden).append(m_model->column(it.key()).key());
    }
    s.shown.sort();
    s.hidden.sort();
    const int sorted = m_header->sortIndicatorSection();
    if (m_sortingAllowed && sorted >= 0 && sorted < columnCount()) {
        s.sortKey = m_model->column(sorted).key();
        s.sortOrder = m_header->sortIndicatorOrder();
    }
    return s;
}

void DataGrid::applyUserLayout(const GridLayoutState &state)
{
    ++m_applyingLayout;
    beginUpdate();
    for (const QStringList *keys : {&state.shown, &state.hidden}) {
        const bool visible = keys == &state.shown;
        for (const QString &key : *keys) {
            const int c = m_model->columnOf(key);
            if (c < 0 || !m_offered[c] || visible == m_ruleVisible[c])
                continue;
            m_userVisible.insert(c, visible);
            applyVisibility(c);
        }
    }
    if (!state.order.isEmpty())
        moveToOrder(state.order);
    for (auto it = state.widths.cbegin(); it != state.widths.cend(); ++it) {
        const int c = m_model->columnOf(it.key());
        if (c < 0 || m_model->column(c).flags.fixedWidth)
            continue;
        const int w = qMax(it.value(), m_model->column(c).flags.minWidth);
        m_userWidths.insert(c, w);
        sizeSection(c, w);
    }
    const int sortColumn = m_model->columnOf(state.sortKey);
    if (m_sortingAllowed && sortColumn >= 0)
        m_view->sortByColumn(sortColumn, state.sortOrder);
    endUpdate();
    --m_applyingLayout;
}

// The movable columns take the slots movable columns hold now, in the order
// of `keys` (unknown keys passed over), the ones `keys` does not name after
// them; a column that cannot be moved stays where it is.
void DataGrid::moveToOrder(const QStringList &keys)
{
    QList<int> wanted;
    for (const QString &key : keys) {
        const int c = m_model->columnOf(key);
        if (c >= 0 && m_model->column(c).flags.movable && !wanted.contains(c))
            wanted.append(c);
    }
    QList<int> target;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (m_model->column(c).flags.movable && !wanted.contains(c))
            wanted.append(c);
    }
    qsizetype next = 0;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        target.append(m_model->column(c).flags.movable ? wanted.at(next++) : c);
    }
    for (int v = 0; v < target.size(); ++v)
        m_header->moveSection(m_header->visualIndex(target.at(v)), v);
}

void DataGrid::restoreDefaultLayout()
{
    ++m_applyingLayout;
    m_saveTimer.stop();
    beginUpdate();
    m_userVisible.clear();
    m_userWidths.clear();
    for (int c = 0; c < columnCount(); ++c) {
        applyVisibility(c);
        m_header->moveSection(m_header->visualIndex(c), c);
    }
    if (m_sortingAllowed) {
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
    }
    bestFit();
    endUpdate();
    --m_applyingLayout;
    if (m_layoutRemembered && GridLayouts::isOpen())
        GridLayouts::save(m_layoutName, {});
    // The window lays its columns out again by its own rule.
    emit resized();
}

QString DataGrid::layoutName() const
{
    QStringList names;
    for (const QObject *o = this; o; o = o->parent()) {
        const QString name = o->objectName();
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            names.prepend(name);
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    return names.join(u'/');
}

// A grid shown before the user was known gets his layout the next time it is shown.
void DataGrid::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_layoutRemembered || objectName().isEmpty() || !GridLayouts::isOpen())
        return;
    m_layoutName = layoutName();
    m_layoutRemembered = true;
    if (const auto state = GridLayouts::load(m_layoutName))
        applyUserLayout(*state);
}
