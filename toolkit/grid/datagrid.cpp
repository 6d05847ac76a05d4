/*
 * Shows a dataset as a read-only table through a chain of models: DataSetModel reads the dataset,
 * GridProxy sorts and filters it, and a GroupProxy is put between the proxy and the QTableView
 * once setGroupBy is first called. A column's visibility comes from three per-column stores kept
 * in step: m_offered (listed in the chooser), m_ruleVisible (the window's rules) and m_userVisible
 * (the user's choice). Any column in m_userWidths is passed over by layoutByWeights, fitToWidth,
 * bestFit and setColumnWidth. Footer totals are marked dirty on every proxy row change and
 * computed only when read. beginUpdate and endUpdate must be paired around bulk resizing so the
 * view repaints once.
 */
#include "datagrid.h"

#include "clientdataset.h"
#include "datasetmodel.h"
#include "filterpopup.h"
#include "griddelegate.h"
#include "gridfooter.h"
#include "gridheader.h"
#include "groupproxy.h"
#include "numfmt.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <numeric>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// fitColumn measures at most this many rows, starting at the row at the top of the view; with row
// 950 of 1000 at the top, it measures rows 950 to 999.
constexpr int kBestFitRows = 200;
// After this long without a key, m_searchTimer clears m_search, so the next key starts a new
// search.
constexpr int kSearchPauseMs = 1000;
constexpr int kLayoutSaveDelayMs = 500; // a drag is many resizes: one write
} // namespace

// Members are built in declaration order, so m_model and m_proxy already exist when the delegate
// is built; the delegate's lambda runs only later, when it maps cells.
DataGrid::DataGrid(std::span<const GridColumn> columns, QWidget *parent)
    : QWidget(parent),
      m_model(new DataSetModel(columns, this)),
      m_proxy(new GridProxy(this)),
      m_view(new QTableView(this)),
      m_header(new GridHeader(m_view)),
      m_footer(new GridFooter(m_view, this)),
      m_delegate(new GridDelegate(m_model, [this](const QModelIndex &viewIndex) {
          // Converts a view index (a grouping row, when grouped) to a DataSetModel index; a group
          // header or footer row has no proxy row, so the delegate gets an invalid index.
          const int row = proxyRowOf(viewIndex);
          return row < 0 ? QModelIndex() : m_proxy->mapToSource(m_proxy->index(row, viewIndex.column()));
      }, this))
{
    m_proxy->setSourceModel(m_model);

    // The header is installed before the model, so setModel hands the model to this header and not
    // to the view's default one.
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_proxy);
    m_view->setItemDelegate(m_delegate);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // This grid's eventFilter sees the view's key events first, which is where search and group
    // keys can be taken.
    m_view->installEventFilter(this);
    setFocusProxy(m_view);

    // Uniform rows: the view never asks the model for row heights.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 pixels, so a 16-pixel font gives 22-pixel rows.
    setRowHeight(m_view->fontMetrics().height() + 6);

    m_header->setMinimumSectionSize(8);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header asks through these callbacks each time it needs to know, so column flags and the
    // proxy's filter state are read fresh rather than copied.
    m_header->setFilterable([this](int c) { return m_model->column(c).flags.filterable; });
    m_header->setFiltered([this](int c) { return m_proxy->hasValueFilter(c); });
    m_header->setMovable([this](int c) { return m_model->column(c).flags.movable; });
    // No sort until the user asks for one: rows stay in the server's order.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is enabled only after the indicator is cleared, because enabling it sorts at once by
    // the indicator's section, and section -1 means no column.
    m_view->setSortingEnabled(true);

    // computeFooter returns at once while nothing is dirty; a column without a summary gets an
    // empty string from value().
    m_footer->setTextSource([this](int c) {
        computeFooter();
        return m_footerTexts.value(c);
    });
    // Sums are right-aligned like numbers; counts and columns without a summary are left-aligned.
    m_footer->setAlignment([this](int c) {
        return m_summaries.value(c) == Summary::Sum ? Qt::AlignRight : Qt::AlignLeft;
    });
    // Shown only once setFooterCount or setFooterSum adds a summary.
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // Both lists are indexed by logical column. Show::Yes is offered and visible, Available is
    // offered but hidden, Always is visible but not offered, and any other value is neither.
    m_offered.reserve(columns.size());
    for (const GridColumn &c : columns) {
        m_offered.append(c.show == Show::Yes || c.show == Show::Available);
        m_ruleVisible.append(c.show == Show::Yes || c.show == Show::Always);
    }
    applyColumnRules();

    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kLayoutSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &DataGrid::saveLayout);

    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(kSearchPauseMs);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { m_search.clear(); });

    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::onRowsChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::onRowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::onRowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::onRowsChanged);
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, &DataGrid::onRowsChanged);

    // A double click on a group header or footer row maps to proxy row -1 and emits nothing.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && proxyRowOf(i) >= 0)
            emit doubleClicked();
    });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        // Rows count in the grouping model here, since it is the view's model whenever m_groups is
        // set.
        if (m_groups && i.isValid() && m_groups->rowKind(i.row()) == GroupProxy::RowKind::Header) {
            const int g = m_groups->groupOfRow(i.row());
            setGroupExpanded(g, !isGroupExpanded(g));
        }
    });
    // Moving a section can change which column is visually first, and spans start from that
    // column.
    connect(m_header, &QHeaderView::sectionMoved, this, &DataGrid::refreshSpans);
    connect(m_header, &QHeaderView::sectionMoved, this, &DataGrid::scheduleLayoutSave);
    connect(m_header, &QHeaderView::sortIndicatorChanged, this, &DataGrid::scheduleLayoutSave);
    // This connects only to the selection model that exists now; setGroupBy replaces it and
    // connects the new one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        emit focusedRowChanged();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, &DataGrid::showRowMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    connect(m_header, &GridHeader::filterButtonClicked, this, &DataGrid::showFilterPopup);
    connect(m_header, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
}

DataGrid::~DataGrid()
{
    // A change still waiting on the save timer is written before the grid goes.
    if (m_saveTimer.isActive())
        saveLayout();
    // The model must stop observing the dataset, which may outlive us.
    m_model->setDataSet(nullptr);
}

void DataGrid::applyColumnRules()
{
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &col = m_model->column(c);
        // Start-up visibility comes straight from the show rule; later changes go through
        // applyVisibility.
        m_view->setColumnHidden(c, col.show == Show::Available || col.show == Show::Never);
        if (col.flags.fixedWidth)
            m_header->setSectionResizeMode(c, QHeaderView::Fixed);
        if (col.flags.minWidth > 0)
            sizeSection(c, col.flags.minWidth);
    }
}

// --- data -----------------------------------------------------------------

void DataGrid::setDataSet(TClientDataSet *ds)
{
    m_ds = ds;
    attach();
}

void DataGrid::detach()
{
    // m_ds is kept, so attach() can give the same dataset back to the model.
    m_model->setDataSet(nullptr);
}

void DataGrid::attach()
{
    m_model->setDataSet(m_ds);
}

bool DataGrid::isAttached() const
{
    // Tells whether the model reads the dataset now, not whether a dataset was set: after detach()
    // this is false while dataSet() still returns it.
    return m_model->dataSet() != nullptr;
}

void DataGrid::setSortingAllowed(bool allowed)
{
    m_sortingAllowed = allowed;
    // Turning sorting off also clears the arrow and the proxy's sort column, so no stale order or
    // arrow remains.
    if (!allowed) {
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
        m_proxy->sort(-1);
    }
    m_view->setSortingEnabled(allowed);
    m_header->setSortIndicatorShown(allowed);
}

void DataGrid::beginUpdate()
{
    // Only the outermost call turns updates off: depth 0 becomes 1 here, and a nested call takes 1
    // to 2 without effect.
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void DataGrid::endUpdate()
{
    // An unmatched endUpdate at depth 0 is ignored; only the call that brings the depth back to 0
    // turns updates on and repaints.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    setUpdatesEnabled(true);
    m_view->viewport()->update();
    m_footer->update();
}

void DataGrid::onRowsChanged()
{
    // Totals are only marked stale here; computeFooter rebuilds them when the footer is painted or
    // read.
    m_footerDirty = true;
    m_footer->update();
    // The grouping changes after the proxy and calls again then.
    if (m_groups && sender() == m_proxy)
        return;
    // A freshly loaded or filtered list keeps a focused row, as windows act on it.
    if (!m_view->currentIndex().isValid() && m_view->model()->rowCount() > 0) {
        // With every column hidden there is no cell to make current, so no row is focused.
        const int col = firstVisibleColumn();
        if (col >= 0)
            m_view->selectionModel()->setCurrentIndex(m_view->model()->index(0, col),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

// --- columns --------------------------------------------------------------

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

int DataGrid::columnIndex(const QString &key) const
{
    return m_model->columnOf(key);
}

const GridColumn &DataGrid::column(int index) const
{
    return m_model->column(index);
}

int DataGrid::keyColumn(const QString &key) const
{
    const int c = m_model->columnOf(key);
    // In a debug build an unknown key stops here; otherwise -1 comes back and every caller checks
    // for it.
    Q_ASSERT_X(c >= 0, "DataGrid", qPrintable(QStringLiteral("no column %1").arg(key)));
    return c;
}

void DataGrid::setColumnVisible(const QString &key, bool visible)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    // Only the rule's wish is stored; a user choice on an offered column still wins in
    // applyVisibility.
    m_ruleVisible[c] = visible;
    applyVisibility(c);
}

void DataGrid::applyVisibility(int c)
{
    const auto chosen = m_userVisible.constFind(c);
    // && binds tighter than ?:, so the user's choice counts only when the column is offered and a
    // choice exists. Example: a column offered, rule visible, user chose hidden, stays hidden;
    // withdraw the offer and the rule shows it again.
    const bool visible = m_offered[c] && chosen != m_userVisible.cend() ? chosen.value() : m_ruleVisible[c];
    // No change in visibility means no width, footer or span work.
    if (m_view->isColumnHidden(c) == !visible)
        return;
    m_view->setColumnHidden(c, !visible);
    // A column shown again is widened to at least its minimum width.
    if (visible && m_header->sectionSize(c) < m_model->column(c).flags.minWidth)
        sizeSection(c, m_model->column(c).flags.minWidth);
    m_footer->update();
    refreshSpans();
}

bool DataGrid::isColumnVisible(const QString &key) const
{
    const int c = m_model->columnOf(key);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DataGrid::setColumnOffered(const QString &key, bool offered)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    // Withdrawing the offer makes the window's rule decide visibility again, though the user's
    // choice stays stored.
    m_offered[c] = offered;
    applyVisibility(c);
}

bool DataGrid::isColumnOffered(const QString &key) const
{
    const int c = m_model->columnOf(key);
    return c >= 0 && m_offered[c];
}

QStringList DataGrid::chooserColumns() const
{
    QStringList keys;
    for (int v = 0; v < m_header->count(); ++v) {
        // Columns are walked in visual order, so the chooser lists them as the user sees them.
        const int c = m_header->logicalIndex(v);
        if (m_offered[c])
            keys.append(m_model->column(c).key());
    }
    return keys;
}

void DataGrid::setColumnWidth(const QString &key, int width)
{
    const int c = keyColumn(key);
    // Columns the user sized keep their width; the minimum is a floor, so asking for 40 on a
    // column with minimum 60 gives 60.
    if (c >= 0 && !m_userWidths.contains(c))
        sizeSection(c, qMax(width, m_model->column(c).flags.minWidth));
}

int DataGrid::columnWidth(const QString &key) const
{
    const int c = m_model->columnOf(key);
    return c >= 0 ? m_header->sectionSize(c) : 0;
}

QList<int> DataGrid::visibleColumnsInOrder() const
{
    QList<int> columns;
    for (int v = 0; v < m_header->count(); ++v) {
        const int c = m_header->logicalIndex(v);
        if (!m_header->isSectionHidden(c))
            columns.append(c);
    }
    return columns;
}

int DataGrid::fieldOf(int column) const
{
    return m_model->fieldIndex(column);
}

void DataGrid::setCustomPainter(const QString &key, Painter painter)
{
    const int c = keyColumn(key);
    if (c >= 0)
        m_delegate->setCustomPainter(c, std::move(painter));
}

int DataGrid::firstVisibleColumn() const
{
    // Walks visual positions and returns the logical index of the leftmost shown column, or -1
    // when all are hidden.
    for (int v = 0; v < m_header->count(); ++v)
        if (!m_header->isSectionHidden(m_header->logicalIndex(v)))
            return m_header->logicalIndex(v);
    return -1;
}

// --- layout ---------------------------------------------------------------

void DataGrid::layoutByWeights()
{
    std::vector<int> visible;
    // The room starts at the grid's width; user-sized columns take their width out of it. Weight-0
    // columns are neither sized nor taken out of the room.
    int room = width();
    for (int c = 0; c < columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        if (m_userWidths.contains(c))
            room -= m_header->sectionSize(c);
        else if (m_model->column(c).weight > 0)
            visible.push_back(c);
    }
    const std::vector<int> widths = weightedWidths(visible, room);
    beginUpdate();
    for (size_t i = 0; i < visible.size(); ++i)
        sizeSection(visible[i], widths[i]);
    endUpdate();
}

std::vector<int> DataGrid::weightedWidths(const std::vector<int> &columns, int room) const
{
    // A column whose share would fall below its minimum gets the minimum and
    // leaves the share; the rest is shared again, so that the columns fit.
    std::vector<bool> pinned(columns.size(), false);
    // free is the room less kWeightReserve and, later, less each pinned minimum; free +
    // kWeightReserve gives weightUnit a width in the same terms as width().
    int free = room - kWeightReserve, weights = 0;
    for (int c : columns)
        weights += m_model->column(c).weight;
    // Each pass recomputes the unit from what is left, since pinning one column can push another
    // below its minimum; the loop ends once a pass pins nothing.
    for (bool changed = true; changed;) {
        changed = false;
        const int unit = weightUnit(free + kWeightReserve, weights);
        for (size_t i = 0; i < columns.size(); ++i) {
            const GridColumn &col = m_model->column(columns[i]);
            // weights > col.weight means some other unpinned weight remains, so the last column is
            // never pinned and weights never reach zero. If the unit is 10 and a weight-3 column
            // has minimum 50, then 30 < 50 and it is pinned at 50.
            if (!pinned[i] && col.weight * unit < col.flags.minWidth && weights > col.weight) {
                pinned[i] = changed = true;
                free -= col.flags.minWidth;
                weights -= col.weight;
            }
        }
    }
    const int unit = weightUnit(free + kWeightReserve, weights);
    std::vector<int> widths;
    for (size_t i = 0; i < columns.size(); ++i) {
        const GridColumn &col = m_model->column(columns[i]);
        // Unpinned columns also get the minimum as a floor, after the final unit is applied.
        widths.push_back(qMax(pinned[i] ? col.flags.minWidth : col.weight * unit, col.flags.minWidth));
    }
    return widths;
}

void DataGrid::bestFit()
{
    // A 100 000-row list must not be measured whole: the rows from the top
    // of the view are a fair sample of what the user sees.
    beginUpdate();
    // Hidden, fixed-width and user-sized columns keep their width.
    for (int c = 0; c < columnCount(); ++c)
        if (!m_view->isColumnHidden(c) && !m_model->column(c).flags.fixedWidth && !m_userWidths.contains(c))
            fitColumn(c);
    endUpdate();
}

void DataGrid::fitColumn(int column)
{
    const GridColumn &col = m_model->column(column);
    // rowAt(0) is -1 when there is no row at the top, so measuring starts at row 0; the end is
    // clamped to the row count.
    const int first = qMax(0, m_view->rowAt(0));
    const int last = qMin(m_proxy->rowCount(), first + kBestFitRows);
    // A hidden caption does not count, so only the cells set the width.
    int w = col.flags.headerCaptionHidden ? 0 : m_header->contentWidth(column);
    for (int r = first; r < last; ++r)
        w = qMax(w, m_view->sizeHintForIndex(m_proxy->index(r, column)).width() + 1);
    // A total under the column fits too, so neighbouring totals never overlap.
    if (m_summaries.contains(column)) {
        // The total is measured in a bold copy of the footer font plus the footer's cell padding,
        // after computeFooter has made the texts current.
        computeFooter();
        QFont bold = m_footer->font();
        bold.setBold(true);
        w = qMax(w, QFontMetrics(bold).horizontalAdvance(m_footerTexts.value(column)) + GridFooter::kCellPadding);
    }
    sizeSection(column, qMax(w, col.flags.minWidth));
}

void DataGrid::fitToWidth()
{
    // fixed adds up the widths that will not change, sum those that will, and last is the highest
    // logical index among the latter.
    int fixed = 0, sum = 0, last = -1;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        if (m_model->column(c).flags.fixedWidth || m_userWidths.contains(c)) {
            fixed += m_header->sectionSize(c);
        } else {
            sum += m_header->sectionSize(c);
            last = c;
        }
    }
    // From our own width: on a resize the view and its viewport follow only afterwards.
    const bool barNeeded = m_view->verticalScrollBar()->isVisible() || m_proxy->rowCount() * rowHeight() > height();
    const int bar = barNeeded ? m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view) : 0;
    const int viewport = width() - 2 * m_view->frameWidth() - bar;
    const int room = viewport - fixed;
    // Nothing to scale, or the fixed columns already fill the width.
    if (sum <= 0 || room <= 0)
        return;
    beginUpdate();
    int used = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (m_view->isColumnHidden(c) || m_model->column(c).flags.fixedWidth || m_userWidths.contains(c))
            continue;
        // The last column takes what rounding left over, so the row ends at the edge.
        const int w = c == last ? room - used : int(qint64(m_header->sectionSize(c)) * room / sum);
        // At least 8 pixels or the column's minimum; used adds the unclamped share, so the last
        // column's remainder ignores that clamp.
        sizeSection(c, qMax(w, qMax(8, m_model->column(c).flags.minWidth)));
        used += w;
    }
    endUpdate();
}

void DataGrid::setRowHeight(int px)
{
    QHeaderView *rows = m_view->verticalHeader();
    // The minimum section size is lowered first when needed, so it is never above the new row
    // height.
    rows->setMinimumSectionSize(qMin(px, rows->minimumSectionSize()));
    rows->setDefaultSectionSize(px);
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Emitted after the base class has handled the resize, so listeners see the new size.
    emit resized();
}

// --- filter ---------------------------------------------------------------

QList<GridProxy::FilterValue> DataGrid::filterValues(const QString &key, bool *truncated) const
{
    const int c = m_model->columnOf(key);
    // An unknown key gives an empty list; *truncated is passed on to the proxy.
    return c >= 0 ? m_proxy->distinctValues(c, kFilterValueCap, truncated) : QList<GridProxy::FilterValue>();
}

void DataGrid::setColumnFilter(const QString &key, const QSet<QString> &keys)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    m_proxy->setValueFilter(c, keys);
    // The header repaints so its filter mark, read through the setFiltered callback, shows the new
    // state.
    m_header->viewport()->update();
}

void DataGrid::clearFilter()
{
    m_proxy->clearValueFilters();
    m_header->viewport()->update();
}

bool DataGrid::isFiltered() const
{
    return m_proxy->hasAnyFilter();
}

int DataGrid::rowCount() const
{
    return m_proxy->rowCount();
}

std::vector<int> DataGrid::recordsInViewOrder() const
{
    std::vector<int> rows;
    if (m_groups) {
        rows = m_groups->sourceRowsInOrder();
    } else {
        // Without grouping the view rows are proxy rows 0 to n-1; with grouping, the grouping
        // supplies proxy rows in its order.
        rows.resize(size_t(m_proxy->rowCount()));
        std::iota(rows.begin(), rows.end(), 0);
    }
    for (int &r : rows)
        r = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
    return rows;
}

// --- grouping -------------------------------------------------------------

void DataGrid::setGroupBy(const QString &key)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    // Only the first call creates the grouping model and puts it between the proxy and the view;
    // later calls only change the column.
    if (!m_groups) {
        m_groups = new GroupProxy(this);
        m_groups->setSourceModel(m_proxy);
        // setModel gives the view a new selection model, so the constructor's connection no longer
        // fires.
        m_view->setModel(m_groups);
        // The view's own selection model was replaced with the model.
        connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            emit focusedRowChanged();
        });
        // A regrouping moves the header rows, so spans are rebuilt and a current row is chosen
        // again.
        connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
            refreshSpans();
            onRowsChanged();
        });
    }
    m_groups->setGroupColumn(c, m_model->column(c).headerText());
    syncGroupSummaries();
    // The grouping column is hidden and withdrawn from the chooser, and its rule set to hidden, so
    // applyVisibility keeps it hidden.
    m_view->setColumnHidden(c, true);
    m_ruleVisible[c] = false;
    m_offered[c] = false;
    refreshSpans();
}

void DataGrid::syncGroupSummaries()
{
    if (!m_groups)
        return;
    QHash<int, GroupProxy::Summary> summaries;
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it)
        summaries.insert(it.key(), it.value() == Summary::Sum ? GroupProxy::Summary::Sum : GroupProxy::Summary::Count);
    m_groups->setSummaries(summaries);
}

// A group's header row spans the visible columns, so its text is not cut
// at the first column's width.
void DataGrid::refreshSpans()
{
    if (!m_groups)
        return;
    // Old spans are cleared first, since the header rows may now sit at other rows.
    m_view->clearSpans();
    const int first = firstVisibleColumn();
    if (first < 0)
        return;
    // The span runs from the first visible column to the last visual section, hidden ones
    // included; with 6 sections and the first visible at position 1 it covers 5. Under 2 a span
    // adds nothing.
    const int width = m_header->count() - m_header->visualIndex(first);
    if (width < 2)
        return;
    for (int g = 0; g < m_groups->groupCount(); ++g)
        m_view->setSpan(m_groups->headerRow(g), first, 1, width);
}

int DataGrid::groupCount() const
{
    return m_groups ? m_groups->groupCount() : 0;
}

QString DataGrid::groupText(int group) const
{
    return m_groups ? m_groups->groupText(group) : QString();
}

bool DataGrid::isGroupExpanded(int group) const
{
    return m_groups && m_groups->isExpanded(group);
}

void DataGrid::setGroupExpanded(int group, bool expanded)
{
    if (!m_groups)
        return;
    // The header row is then made current, so the keyboard stays on the group that was toggled.
    m_groups->setExpanded(group, expanded);
    const int row = m_groups->headerRow(group);
    if (row >= 0)
        m_view->selectionModel()->setCurrentIndex(m_groups->index(row, qMax(0, firstVisibleColumn())),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::collapseAll()
{
    if (m_groups)
        m_groups->setAllExpanded(false);
}

void DataGrid::expandAll()
{
    if (m_groups)
        m_groups->setAllExpanded(true);
}

QString DataGrid::groupFooterText(int group, const QString &key) const
{
    return m_groups ? m_groups->footerText(group, m_model->columnOf(key)) : QString();
}

QModelIndex DataGrid::viewIndexOf(int proxyRow, int column)
{
    const QModelIndex inProxy = m_proxy->index(proxyRow, column);
    if (!m_groups)
        return inProxy;
    QModelIndex idx = m_groups->mapFromSource(inProxy);
    // A row in a closed group has no view index; each closed group is opened in turn, and closed
    // again when the row is not in it.
    if (!idx.isValid() && inProxy.isValid()) {
        // A row of a closed group: open the group to show it.
        const int raw = proxyRow;
        // The loop stops at the first group that shows the row, which stays open, so this can
        // change what the user sees.
        for (int g = 0; g < m_groups->groupCount() && !idx.isValid(); ++g) {
            if (m_groups->isExpanded(g))
                continue;
            m_groups->setExpanded(g, true);
            idx = m_groups->mapFromSource(m_proxy->index(raw, column));
            if (!idx.isValid())
                m_groups->setExpanded(g, false);
        }
    }
    return idx;
}

int DataGrid::proxyRowOf(const QModelIndex &viewIndex) const
{
    if (!viewIndex.isValid())
        return -1;
    if (!m_groups)
        return viewIndex.row();
    const QModelIndex inProxy = m_groups->mapToSource(viewIndex);
    // Group header and footer rows have no proxy row and give -1.
    return inProxy.isValid() ? inProxy.row() : -1;
}

bool DataGrid::handleGroupKey(QKeyEvent *e)
{
    const QModelIndex current = m_view->currentIndex();
    // Keys are taken only on a group header row; false leaves them to other handling.
    if (!m_groups || !current.isValid() || m_groups->rowKind(current.row()) != GroupProxy::RowKind::Header)
        return false;
    const int g = m_groups->groupOfRow(current.row());
    switch (e->key()) {
    case Qt::Key_Right:
    case Qt::Key_Plus:
        setGroupExpanded(g, true);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Minus:
        setGroupExpanded(g, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setGroupExpanded(g, !isGroupExpanded(g));
        return true;
    default:
        return false;
    }
}

// --- footer ---------------------------------------------------------------

void DataGrid::setFooterCount(const QString &key)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    // A column holds one summary: setting Sum after Count on the same column replaces it.
    m_summaries.insert(c, Summary::Count);
    m_footerDirty = true;
    m_footer->show();
    // Group footers get the same summaries as the grid's footer.
    syncGroupSummaries();
}

void DataGrid::setFooterSum(const QString &key)
{
    const int c = keyColumn(key);
    if (c < 0)
        return;
    m_summaries.insert(c, Summary::Sum);
    m_footerDirty = true;
    m_footer->show();
    syncGroupSummaries();
}

void DataGrid::clearFooter()
{
    m_summaries.clear();
    m_footerTexts.clear();
    m_footer->hide();
    // The grouping is given an empty summary set too, so its footers clear.
    syncGroupSummaries();
}

QString DataGrid::footerText(const QString &key) const
{
    computeFooter();
    // An unknown key gives column -1, whose value() is an empty string.
    return m_footerTexts.value(m_model->columnOf(key));
}

// Lazy: filtering can report removed rows in many small ranges, and the sums
// are made once, when the footer is painted or read.
void DataGrid::computeFooter() const
{
    if (!m_footerDirty)
        return;
    m_footerDirty = false;
    m_footerTexts.clear();
    const int rows = m_proxy->rowCount();
    for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it) {
        if (it.value() == Summary::Count) {
            // The count is of rows shown after filtering: 120 rows filtered down to 15 give "15".
            m_footerTexts.insert(it.key(), QString::number(rows));
            continue;
        }
        double sum = 0;
        for (int r = 0; r < rows; ++r)
            sum += m_proxy->index(r, it.key()).data(DataSetModel::RawRole).toDouble();
        m_footerTexts.insert(it.key(), formatFloat(moneyFormat(), sum));
    }
}

// --- focused row ----------------------------------------------------------

bool DataGrid::hasFocusedRow() const
{
    return focusedRecord() >= 0;
}

int DataGrid::focusedRecord() const
{
    const int row = proxyRowOf(m_view->currentIndex());
    // Any column would map to the same dataset row; 0 is used.
    return row >= 0 ? m_proxy->mapToSource(m_proxy->index(row, 0)).row() : -1;
}

bool DataGrid::focusFirstRow()
{
    // With no rows listed, focus is left untouched.
    if (m_proxy->rowCount() == 0)
        return false;
    // An existing current row is kept; without one, the first row is chosen, and viewIndexOf may
    // open its group.
    if (!m_view->currentIndex().isValid()) {
        const int col = qMax(0, firstVisibleColumn());
        m_view->selectionModel()->setCurrentIndex(viewIndexOf(0, col),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_view->scrollTo(m_view->currentIndex());
    m_view->setFocus(Qt::OtherFocusReason);
    return true;
}

bool DataGrid::focusRecord(int datasetRow)
{
    // The current column is kept when there is one, so focusing another record does not jump
    // sideways.
    const int col = qMax(0, m_view->currentIndex().isValid() ? m_view->currentIndex().column() : firstVisibleColumn());
    const QModelIndex inProxy = m_proxy->mapFromSource(m_model->index(datasetRow, col));
    // A record filtered out has no proxy index, and nothing is focused.
    if (!inProxy.isValid())
        return false;
    const QModelIndex idx = viewIndexOf(inProxy.row(), col);
    m_view->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(idx);
    return true;
}

QString DataGrid::focusedColumnCaption() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_model->column(current.column()).headerText() : QString();
}

void DataGrid::setFocusedColumn(const QString &key)
{
    const int c = keyColumn(key);
    const QModelIndex current = m_view->currentIndex();
    // NoUpdate moves the current cell within the same view row without changing the selection.
    if (c >= 0 && current.isValid())
        m_view->selectionModel()->setCurrentIndex(m_view->model()->index(current.row(), c), QItemSelectionModel::NoUpdate);
}

QVariant DataGrid::focusedValue(const QString &field) const
{
    const TClientDataSet *ds = m_model->dataSet();
    const int row = focusedRecord();
    // The focused record is checked against RecordCount before the data is read.
    if (!ds || row < 0 || row >= ds->RecordCount())
        return {};
    // The field is found by name in the dataset's data, so a field with no column can be read too;
    // an unknown name gives an invalid value.
    const int f = ds->data().indexOf(field);
    return f >= 0 ? ds->data().value(row, f) : QVariant();
}
