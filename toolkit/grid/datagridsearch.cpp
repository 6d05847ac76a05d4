// Incremental search: typing over the grid moves to the first row whose
// focused column starts with what was typed.
#include "datagrid.h"

#include "gridproxy.h"
#include "groupproxy.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QTableView>

QString DataGrid::cellText(int proxyRow, int column) const
{
    const QModelIndex idx = m_proxy->index(proxyRow, column);
    const QString text = idx.data(Qt::DisplayRole).toString();
    // When the display text is empty, the tool tip is used instead. An icon column has no display
    // text, but its tool tip is its icon set's text, so it can still be searched.
    return text.isEmpty() ? idx.data(Qt::ToolTipRole).toString() : text;
}

bool DataGrid::searchFor(const QString &text, int fromRow)
{
    // The current column is searched, except the group column. Without a usable current column the
    // first visible one is used, and with none at all the search fails.
    int col = m_view->currentIndex().column();
    if (m_groups && m_groups->groupColumn() == col)
        col = -1;
    if (col < 0)
        col = firstVisibleColumn();
    if (col < 0)
        return false;
    // Both sides are lowercased with the default locale, so "ab" matches "Abc".
    const QLocale locale;
    const QString needle = locale.toLower(text);
    for (int r = fromRow; r < m_proxy->rowCount(); ++r) {
        if (!locale.toLower(cellText(r, col)).startsWith(needle))
            continue;
        // The proxy row is turned into a view index because a group proxy may stand between them.
        // m_searchRow keeps the proxy row as the start for a longer prefix.
        const QModelIndex idx = viewIndexOf(r, col);
        m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_view->scrollTo(idx);
        m_searchRow = r;
        return true;
    }
    return false;
}

bool DataGrid::handleSearchKey(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Escape is consumed only while a search is under way; otherwise it goes on to the view.
    if (e->key() == Qt::Key_Escape && !m_search.isEmpty()) {
        m_search.clear();
        return true;
    }
    if (e->key() == Qt::Key_Backspace && !m_search.isEmpty()) {
        // Backspace searches again from the top, since a shorter prefix may match above the row
        // found last.
        m_search.chop(1);
        if (!m_search.isEmpty())
            searchFor(m_search, 0);
        m_searchTimer.start();
        return true;
    }
    const QString typed = e->text();
    // A space that would start a search is not taken, so Space reaches the row key handling below.
    if (typed.isEmpty() || !typed.at(0).isPrint() || (typed == QLatin1String(" ") && m_search.isEmpty()))
        return false;
    // A longer prefix cannot match above the row the shorter one found.
    const int from = m_search.isEmpty() ? 0 : m_searchRow;
    if (searchFor(m_search + typed, from))
        m_search += typed; // a key that matches nothing is dropped, so the search stays usable
    m_searchTimer.start();
    return true;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_view && e->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(e);
        // Group keys are tried first, then the search. If either one consumes the key, handling
        // ends there.
        if (handleGroupKey(key) || handleSearchKey(key))
            return true;
        const bool rowKey = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        // Return, Enter and Space on a focused row are consumed only when rowKeyPressed has a
        // receiver, and Enter is reported as Return. Otherwise the key goes on to the view.
        if (rowKey && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
            && hasFocusedRow() && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowKeyPressed))) {
            emit rowKeyPressed(key->key() == Qt::Key_Space ? Qt::Key_Space : Qt::Key_Return);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
