/*
 * A sort-and-filter proxy for the grid that sorts by each cell's RawRole value and adds per-column
 * value filters on top of the base class's own filter. Text is compared with a case-insensitive,
 * numeric-mode collator. For string-to-string comparisons it uses collator sort keys cached for
 * one column at a time and indexed by source row. Any reset, data change, row insert or removal,
 * or layout change in the source drops that cache. distinctValues lists the values a column's
 * filter menu can offer while honouring the other columns' filters.
 */
#include "gridproxy.h"

#include "datasetmodel.h"

#include <QIcon>
#include <algorithm>

GridProxy::GridProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Sorting reads RawRole, so numbers and dates are ordered by value rather than by their
    // displayed text.
    setSortRole(DataSetModel::RawRole);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(true); // "A10" after "A9", as dealers read part codes
}

void GridProxy::setSourceModel(QAbstractItemModel *model)
{
    // Connections to a previous model are removed so its signals no longer drop the cache.
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    dropSortKeys();
    // Connected before the base class connects its own handlers, so the cached
    // keys are gone before a dynamic re-sort compares the changed rows.
    if (model) {
        auto drop = [this] { dropSortKeys(); };
        m_sourceConnections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, drop),
            connect(model, &QAbstractItemModel::dataChanged, this, drop),
            connect(model, &QAbstractItemModel::rowsInserted, this, drop),
            connect(model, &QAbstractItemModel::rowsRemoved, this, drop),
            connect(model, &QAbstractItemModel::layoutChanged, this, drop),
        };
    }
    QSortFilterProxyModel::setSourceModel(model);
}

QString GridProxy::keyOf(const QVariant &raw)
{
    // A null raw value gets an empty key and other values get their string form, so a filter set
    // holds strings whatever the type.
    return raw.isValid() ? raw.toString() : QString();
}

void GridProxy::setValueFilter(int column, const QSet<QString> &keys)
{
    if (keys.isEmpty()) {
        // An empty set removes the column's filter; if none was set, nothing changes and no
        // refilter happens.
        if (!m_filters.remove(column))
            return;
    } else {
        m_filters.insert(column, keys);
    }
    refilter();
}

void GridProxy::clearValueFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    refilter();
}

// invalidateRowsFilter() reports every removed or inserted range; a sorted
// 100 000-row list gives tens of thousands of ranges, and the view updates its
// header for each. One layout change (the sort keys stay cached) is cheap.
void GridProxy::refilter()
{
    invalidate();
}

bool GridProxy::passes(int sourceRow, int exceptColumn) const
{
    const QAbstractItemModel *src = sourceModel();
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        // exceptColumn lets a column ignore its own filter; -1 matches no column, so
        // filterAcceptsRow applies all of them.
        if (it.key() == exceptColumn)
            continue;
        const QVariant v = src->index(sourceRow, it.key()).data(DataSetModel::RawRole);
        // A row passes only if every filtered column's key is in that column's set.
        if (!it.value().contains(keyOf(v)))
            return false;
    }
    return true;
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    return passes(sourceRow, -1) && QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

const QCollatorSortKey *GridProxy::sortKey(int sourceRow, int column) const
{
    const QAbstractItemModel *src = sourceModel();
    // Keys are built for every source row of the requested column in one pass and reused across
    // lessThan calls, while sorting by another column rebuilds them: a 100 000-row sort makes 100
    // 000 keys once instead of collating at each comparison.
    if (m_keyColumn != column) {
        m_keys.clear();
        const int rows = src->rowCount();
        m_keys.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r)
            m_keys.push_back(m_collator.sortKey(src->index(r, column).data(DataSetModel::RawRole).toString()));
        m_keyColumn = column;
    }
    // A row beyond the cached range gives null, and lessThan then falls back to compareRaw.
    return sourceRow >= 0 && size_t(sourceRow) < m_keys.size() ? &m_keys[size_t(sourceRow)] : nullptr;
}

int GridProxy::compareRaw(const QVariant &a, const QVariant &b) const
{
    // Nulls first, then numbers by value, text by the collation.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    // If either side is text, both are compared as text through the collator; otherwise both are
    // read as doubles.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return m_collator.compare(a.toString(), b.toString());
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

bool GridProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant a = left.data(DataSetModel::RawRole);
    const QVariant b = right.data(DataSetModel::RawRole);
    // Cached keys are used only when both values are strings, which matches compareRaw's text
    // path.
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        const QCollatorSortKey *ka = sortKey(left.row(), left.column());
        const QCollatorSortKey *kb = sortKey(right.row(), right.column());
        if (ka && kb)
            return ka->compare(*kb) < 0;
    }
    return compareRaw(a, b) < 0;
}

QList<GridProxy::FilterValue> GridProxy::distinctValues(int column, int cap, bool *truncated) const
{
    struct Found {
        QVariant raw;
        int firstRow;
        int rows;
    };
    const QAbstractItemModel *src = sourceModel();
    QHash<QString, qsizetype> seen;
    QList<Found> found;
    const int rowCount = src ? src->rowCount() : 0;
    for (int r = 0; r < rowCount; ++r) {
        // Rows hidden by other columns' filters are skipped, but this column's own filter is
        // ignored, so its unchecked values are still listed.
        if (!passes(r, column))
            continue;
        const QVariant v = src->index(r, column).data(DataSetModel::RawRole);
        const QString key = keyOf(v);
        const auto it = seen.constFind(key);
        if (it != seen.cend()) {
            // Rows with the same key are counted under the first row met, whose index later
            // supplies the display text and icon.
            ++found[*it].rows;
            continue;
        }
        seen.insert(key, found.size());
        found.append({v, r, 1});
    }
    std::sort(found.begin(), found.end(),
              [this](const Found &a, const Found &b) { return compareRaw(a.raw, b.raw) < 0; });
    // truncated reports whether values beyond cap were dropped; the values kept are the lowest in
    // sort order.
    if (truncated)
        *truncated = found.size() > cap;
    if (found.size() > cap)
        found.resize(cap);

    // Only the offered values get their text made.
    QList<FilterValue> out;
    out.reserve(found.size());
    for (const Found &f : std::as_const(found)) {
        const QModelIndex idx = src->index(f.firstRow, column);
        FilterValue fv{keyOf(f.raw), idx.data(Qt::DisplayRole).toString(),
                       idx.data(Qt::DecorationRole).value<QIcon>(), f.rows};
        // Empty display text falls back to the tooltip, then, for check columns, to a checked or
        // unchecked label.
        if (fv.text.isEmpty())
            fv.text = idx.data(Qt::ToolTipRole).toString();
        const QVariant check = idx.data(Qt::CheckStateRole);
        if (fv.text.isEmpty() && check.isValid())
            fv.text = check.toInt() == Qt::Checked ? tr("Seçili") : tr("Seçili değil");
        out.append(fv);
    }
    return out;
}
