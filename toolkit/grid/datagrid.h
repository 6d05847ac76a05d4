#pragma once
// The list grid every window is built from: a read-only table view over a
// dataset, made from the window's static column table, with header sorting
// and value filters, a column chooser, incremental search, a summary footer
// and the proportional width layout.

#include "gridcolumn.h"
#include "gridlayoutstore.h"
#include "gridproxy.h"

#include <QHash>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <span>
#include <vector>

class DataSetModel;
class GridDelegate;
class GroupProxy;
class GridFooter;
class GridHeader;
class QMenu;
class QPainter;
class QStyleOptionViewItem;
class QTableView;
class TClientDataSet;

class DataGrid : public QWidget
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter *, const QStyleOptionViewItem &, int datasetRow)>;

    // `columns` is copied; columns are named by `key` (field, or the name of an unbound column).
    explicit DataGrid(std::span<const GridColumn> columns, QWidget *parent = nullptr);
    ~DataGrid() override;

    // --- data -------------------------------------------------------------
    // Remember the dataset and attach it.
    void setDataSet(TClientDataSet *ds);
    TClientDataSet *dataSet() const { return m_ds; }
    // Detached, the view shows nothing and never reads the dataset, so a
    // worker may fill it; attach() shows it again.
    void detach();
    void attach();
    bool isAttached() const;

    // Whether a header click or the header menu may sort the rows (on by
    // default); a list whose order carries meaning turns it off.
    void setSortingAllowed(bool allowed);
    bool sortingAllowed() const { return m_sortingAllowed; }

    // Nested; the view repaints once, at the outermost endUpdate().
    void beginUpdate();
    void endUpdate();

    // --- columns ----------------------------------------------------------
    int columnCount() const;
    int columnIndex(const QString &key) const; // -1 when unknown
    const GridColumn &column(int index) const;
    void setColumnVisible(const QString &key, bool visible);
    bool isColumnVisible(const QString &key) const;
    // Offer the column in the column chooser, or withdraw it.
    void setColumnOffered(const QString &key, bool offered);
    bool isColumnOffered(const QString &key) const;
    // Keys the column chooser lists, in display order.
    QStringList chooserColumns() const;
    void setColumnWidth(const QString &key, int width);
    int columnWidth(const QString &key) const;
    // Visible columns, left to right as the user sees them.
    QList<int> visibleColumnsInOrder() const;
    // Dataset field behind a column, -1 when unbound or not in the data.
    int fieldOf(int column) const;
    // Draws the cells of a Kind::Custom column.
    void setCustomPainter(const QString &key, Painter painter);

    // --- layout -----------------------------------------------------------
    // The automatic width rules below leave a column the user sized alone
    // (isUserSized): layoutByWeights and fitToWidth share what it leaves of
    // the width among the others, bestFit and setColumnWidth pass it over.
    // Each visible column gets weight × weightUnit(width(), sum of visible
    // weights); a column whose share is below its minimum width gets the
    // minimum, and the others share what is left. Weight-0 columns keep
    // their width.
    void layoutByWeights();
    // Size the visible, resizable columns to their header and content; the
    // content is measured on the first 200 rows from the top of the view.
    void bestFit();
    // Scales the visible, resizable columns so that together they fill the
    // view's width, keeping their proportions.
    void fitToWidth();
    void setRowHeight(int px);
    int rowHeight() const;

    // --- header filter ----------------------------------------------------
    // Distinct values of a column for its filter list (capped at 1000).
    QList<GridProxy::FilterValue> filterValues(const QString &key, bool *truncated = nullptr) const;
    // Show only rows whose raw value (GridProxy::keyOf) is one of `keys`; empty clears.
    void setColumnFilter(const QString &key, const QSet<QString> &keys);
    void clearFilter();
    bool isFiltered() const;
    int rowCount() const; // rows shown, after the filters
    // Dataset rows in the order the grid lists them: sorted, filtered, groups expanded.
    std::vector<int> recordsInViewOrder() const;

    // --- footer -----------------------------------------------------------
    // Row count, or the sum formatted "#,###,##0.00", under a column; over the rows shown.
    void setFooterCount(const QString &key);
    void setFooterSum(const QString &key);
    void clearFooter();
    QString footerText(const QString &key) const;

    // --- grouping ---------------------------------------------------------
    // Groups the rows by a column's value, ascending, and hides that column.
    // Each group shows a header row (a click or Right/Left opens and closes
    // it) and a footer row with the footer's summaries over the group.
    void setGroupBy(const QString &key);
    bool isGrouped() const { return m_groups != nullptr; }
    int groupCount() const;
    QString groupText(int group) const; // "SATICIADI : Murat Kaya"
    bool isGroupExpanded(int group) const;
    void setGroupExpanded(int group, bool expanded);
    void collapseAll();
    void expandAll();
    QString groupFooterText(int group, const QString &key) const;

    // --- focused row ------------------------------------------------------
    bool hasFocusedRow() const;
    // Dataset row of the focused view row, through sort and filter; -1 when none.
    int focusedRecord() const;
    // Focus the view row showing a dataset row; false when filtered out.
    bool focusRecord(int datasetRow);
    // Caption of the focused column (its key when it has none).
    QString focusedColumnCaption() const;
    void setFocusedColumn(const QString &key);
    // Puts the keyboard focus in the grid on its focused row, or on the first
    // row when none is focused; false when the grid lists no row.
    bool focusFirstRow();
    // Raw value of any dataset field on the focused record; invalid when none.
    QVariant focusedValue(const QString &field) const;

    // What incremental search has collected so far.
    QString searchText() const { return m_search; }

    // Row context menu; not owned.
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    // Header menu: sorting, filter, best fit, the column chooser ("Sütun
    // Seçimi") and "Varsayılan Görünüm".
    QMenu *createHeaderMenu(int column, QWidget *parent);

    // --- remembered layout ------------------------------------------------
    // What the user arranges (column order, the widths he sets, the columns
    // he shows or hides in the chooser, the sort) is kept in GridLayouts
    // under layoutName(), saved a moment after each change and when the
    // grid goes, and applied when the grid is first shown. Nothing is kept
    // while GridLayouts is not open or the grid has no objectName.
    //
    // As the column chooser does: the user's choice holds over the window's
    // own setColumnVisible for as long as the column is offered.
    void chooseColumnVisible(const QString &key, bool visible);
    // Dragged, "En Uygun Genişlik" of its own, or from a remembered layout.
    bool isUserSized(const QString &key) const;
    GridLayoutState userLayout() const;
    // Columns that do not exist, or that the user could not choose, are passed over.
    void applyUserLayout(const GridLayoutState &state);
    // "Varsayılan Görünüm": back to the layout the window built, the remembered one forgotten.
    void restoreDefaultLayout();
    // The objectNames from the window down to the grid, "/" between them.
    QString layoutName() const;
    // Write a pending change now.
    void saveLayout();

    QTableView *view() const { return m_view; }

signals:
    void doubleClicked();
    // Enter or Space on a data row (not taken by incremental search or a
    // group line), for the keyboard's counterpart of a double click. The
    // keys are taken only while something listens.
    void rowKeyPressed(int key);
    void resized();
    void focusedRowChanged();

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    enum class Summary { Count, Sum };
    static constexpr int kFilterValueCap = 1000; // values listed by a header filter
    static constexpr int kWeightReserve = 30;    // scroll bar and frame, as weightUnit takes them

    int keyColumn(const QString &key) const;
    std::vector<int> weightedWidths(const std::vector<int> &columns, int room) const;
    void applyColumnRules();
    void applyVisibility(int column);
    // A width the program sets, not the user.
    void sizeSection(int column, int width);
    void onSectionResized(int column, int oldSize, int newSize);
    void scheduleLayoutSave();
    void moveToOrder(const QStringList &keys);
    void fitColumn(int column);
    void onRowsChanged();
    void computeFooter() const;
    QString cellText(int proxyRow, int column) const;
    bool searchFor(const QString &text, int fromRow);
    bool handleSearchKey(QKeyEvent *e);
    void showFilterPopup(int column, const QPoint &globalPos);
    void showHeaderMenu(const QPoint &pos);
    void showRowMenu(const QPoint &pos);
    int firstVisibleColumn() const;
    void syncGroupSummaries();
    void refreshSpans();
    bool handleGroupKey(QKeyEvent *e);
    // The view's rows are the proxy's, or the grouping's over it.
    QModelIndex viewIndexOf(int proxyRow, int column);
    int proxyRowOf(const QModelIndex &viewIndex) const;

    DataSetModel *m_model;
    GridProxy *m_proxy;
    QTableView *m_view;
    GridHeader *m_header;
    GridFooter *m_footer;
    GridDelegate *m_delegate;
    GroupProxy *m_groups = nullptr;
    TClientDataSet *m_ds = nullptr;
    QMenu *m_popup = nullptr;
    QList<bool> m_offered;
    QList<bool> m_ruleVisible;       // as the window's rules want it
    QHash<int, bool> m_userVisible;  // the user's choice, where it differs
    QHash<int, int> m_userWidths;
    int m_autoSizing = 0;
    int m_applyingLayout = 0;
    bool m_layoutRemembered = false;
    QString m_layoutName;
    QTimer m_saveTimer;
    QHash<int, Summary> m_summaries;
    mutable QHash<int, QString> m_footerTexts;
    mutable bool m_footerDirty = true;
    int m_updateDepth = 0;
    bool m_sortingAllowed = true;
    QString m_search;
    int m_searchRow = 0;
    QTimer m_searchTimer;
};
