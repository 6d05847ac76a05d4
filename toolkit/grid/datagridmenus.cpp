// The grid's menus: the row popup, the header menu with sorting, filters,
// best fit, the column chooser and the default layout, and the header
// filter's value list.
#include "datagrid.h"

#include "datasetmodel.h"
#include "filterpopup.h"
#include "gridheader.h"

#include <QMenu>
#include <QScreen>
#include <QTableView>

// The value list comes from the proxy, capped at kFilterValueCap, with the column's current filter
// keys ticked. The popup deletes itself when it closes, so nothing here keeps a pointer to it.
void DataGrid::showFilterPopup(int column, const QPoint &globalPos)
{
    bool truncated = false;
    const auto values = m_proxy->distinctValues(column, kFilterValueCap, &truncated);
    auto *popup = new FilterPopup(values, m_proxy->valueFilter(column), truncated, this);
    // Applying replaces the column's value filter with the chosen keys (an empty set clears it),
    // then repaints the header viewport so the header draws the new filter state.
    connect(popup, &FilterPopup::applied, this, [this, column](const QSet<QString> &keys) {
        m_proxy->setValueFilter(column, keys);
        m_header->viewport()->update();
    });
    // The popup is sized before it is placed, so the clamp below uses its real size. For example,
    // a popup 300 pixels wide on a screen whose available right edge is 1919 gets an x of at most
    // 1619.
    popup->adjustSize();
    QPoint at = globalPos;
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        at.setX(qMin(at.x(), avail.right() - popup->width()));
        at.setY(qMin(at.y(), avail.bottom() - popup->height()));
    }
    popup->move(at);
    popup->show();
}

void DataGrid::showRowMenu(const QPoint &pos)
{
    // The row under the cursor becomes the current, wholly selected row before the popup opens. A
    // click on empty space leaves the selection as it was. With no popup set, only the selection
    // changes.
    const QModelIndex idx = m_view->indexAt(pos);
    if (idx.isValid())
        m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (m_popup)
        m_popup->popup(m_view->viewport()->mapToGlobal(pos));
}

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    // logicalIndexAt gives -1 for a click beside the sections, and createHeaderMenu then leaves
    // out the column's own entries. The menu is deleted when it closes.
    QMenu *menu = createHeaderMenu(m_header->logicalIndexAt(pos), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_header->viewport()->mapToGlobal(pos));
}

QMenu *DataGrid::createHeaderMenu(int column, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // This range check also turns away the -1 that comes from a click outside any section.
    if (column >= 0 && column < columnCount()) {
        if (m_sortingAllowed) {
            menu->addAction(tr("Artan Sırala"), this, [this, column] { m_view->sortByColumn(column, Qt::AscendingOrder); });
            menu->addAction(tr("Azalan Sırala"), this, [this, column] { m_view->sortByColumn(column, Qt::DescendingOrder); });
            // Both the header's indicator and the proxy's sort are reset, so the arrow and the row
            // order agree.
            menu->addAction(tr("Sıralamayı Kaldır"), this, [this] {
                m_header->setSortIndicator(-1, Qt::AscendingOrder);
                m_proxy->sort(-1);
            });
            menu->addSeparator();
        }
        if (m_model->column(column).flags.filterable) {
            menu->addAction(tr("Filtre..."), this, [this, column] {
                const QRect r = m_header->filterButtonRect(column);
                // A column with no filter button rectangle gets the popup under the header, at the
                // section's left edge. These are viewport coordinates, mapped to global before
                // use.
                const QPoint at = r.isEmpty() ? QPoint(m_header->sectionViewportPosition(column), m_header->height())
                                              : r.bottomLeft();
                showFilterPopup(column, m_header->viewport()->mapToGlobal(at));
            });
        }
    }
    // The entry is always present, but it is enabled only while isFiltered() is true.
    QAction *clear = menu->addAction(tr("Filtreyi Temizle"), this, &DataGrid::clearFilter);
    clear->setEnabled(isFiltered());
    menu->addSeparator();
    // A fixed-width column gets no best-fit entry of its own.
    if (column >= 0 && column < columnCount() && !m_model->column(column).flags.fixedWidth) {
        // The user's own width for this column, kept through reloads.
        menu->addAction(tr("En Uygun Genişlik"), this, [this, column] {
            fitColumn(column);
            // The width is read back after fitting, so the stored value is the size the header
            // really settled on, after any minimum width that onSectionResized enforces.
            m_userWidths.insert(column, m_header->sectionSize(column));
            scheduleLayoutSave();
        });
    }
    // Once, now: the window's own width rule applies again at the next load.
    menu->addAction(tr("Tüm Sütunlar En Uygun Genişlik"), this, [this] {
        // Every user width is dropped first, so the save scheduled after bestFit stores no widths
        // for this grid.
        m_userWidths.clear();
        bestFit();
        scheduleLayoutSave();
    });
    menu->addSeparator();
    QMenu *chooser = menu->addMenu(tr("Sütun Seçimi"));
    // There is one checkable entry per chooser column, ticked when the view shows it. Toggling
    // goes through chooseColumnVisible, which ignores columns that are not offered.
    for (const QString &key : chooserColumns()) {
        const int c = m_model->columnOf(key);
        // headerText ignores headerCaptionHidden, so a column whose caption is hidden still has a
        // name in the chooser.
        QAction *a = chooser->addAction(m_model->column(c).headerText());
        a->setData(key);
        a->setCheckable(true);
        a->setChecked(!m_view->isColumnHidden(c));
        connect(a, &QAction::toggled, this, [this, key](bool on) { chooseColumnVisible(key, on); });
    }
    menu->addSeparator();
    // This clears the user's visibility and widths, puts the columns back in model order, drops
    // sorting, runs best fit and saves an empty layout.
    menu->addAction(tr("Varsayılan Görünüm"), this, &DataGrid::restoreDefaultLayout);
    return menu;
}
