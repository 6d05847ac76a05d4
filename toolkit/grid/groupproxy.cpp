/*
 * Turns a flat source table into one list of group headers, member rows and footers, with rows
 * grouped by the raw value of one column. regroup sorts source rows into buckets by
 * GridProxy::keyOf and orders the buckets. relayout turns the buckets into m_entries plus two
 * reverse lookups, m_flatOfSource and m_headerRows, and every mapping and data call reads only
 * these vectors. Collapse state is kept by group key in m_collapsed, so it outlives a regroup.
 * Footers are computed on first request and cached per group, and each structural change is shown
 * to views as a full model reset.
 */
#include "groupproxy.h"

#include "datasetmodel.h"
#include "gridproxy.h"
#include "numfmt.h"

#include <QBrush>
#include <QCollator>
#include <QFont>
#include <algorithm>

GroupProxy::GroupProxy(QObject *parent) : QAbstractProxyModel(parent) {}

// Old connections are dropped first so that signals from a previous source can no longer reset
// this proxy, and the whole swap sits inside one reset.
void GroupProxy::setSourceModel(QAbstractItemModel *model)
{
    beginResetModel();
    for (const auto &c : std::as_const(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        // Every change of the source regroups: a grouped list is a report,
        // read far more often than it changes.
        auto begin = [this] { beginChange(); };
        auto end = [this] { endChange(); };
        // Each about-to signal opens a reset and its finished signal closes it with a regroup,
        // since inserted, removed or moved rows change bucket membership.
        m_sourceConnections = {
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin),
            connect(model, &QAbstractItemModel::modelReset, this, end),
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, begin),
            connect(model, &QAbstractItemModel::layoutChanged, this, end),
            connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, begin),
            connect(model, &QAbstractItemModel::rowsInserted, this, end),
            connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin),
            connect(model, &QAbstractItemModel::rowsRemoved, this, end),
            connect(model, &QAbstractItemModel::dataChanged, this, [this] {
                // dataChanged has no about-to signal, so the reset opens and closes at once; an
                // edited value in the group column can move a row to another group.
                beginChange();
                endChange();
            }),
        };
    }
    regroup();
    endResetModel();
}

// m_changing makes sure only one reset is open at a time, even when several about-to signals
// arrive before a finished one.
void GroupProxy::beginChange()
{
    if (m_changing)
        return;
    m_changing = true;
    beginResetModel();
}

void GroupProxy::endChange()
{
    // A finished signal without a matching begin is ignored, so endResetModel is never called
    // unpaired.
    if (!m_changing)
        return;
    // The new layout is built before the reset ends, so views that read the model when it ends see
    // groups that match the current source.
    regroup();
    m_changing = false;
    endResetModel();
}

// regroup range-checks the column, so -1 or any column past the source's last one leaves no groups
// and a proxy of zero rows.
void GroupProxy::setGroupColumn(int column, const QString &caption)
{
    beginResetModel();
    m_column = column;
    m_caption = caption;
    regroup();
    endResetModel();
}

// Rows do not move here, so there is no reset. Each cached footer is marked stale (footerMade is
// mutable for this reason), and one dataChanged over every cell makes views request the footers
// again.
void GroupProxy::setSummaries(const QHash<int, Summary> &summaries)
{
    m_summaries = summaries;
    for (const Group &g : m_groups)
        g.footerMade = false;
    // With no rows, index(0, 0) would be invalid, so nothing is emitted.
    if (!m_entries.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A null (invalid) value sorts first: invalid against valid gives 0 - 1 = -1. When either side is
// a string, both sides are collated as text, case-insensitively and with numeric mode, so "item 2"
// comes before "item 10". Otherwise both sides are compared as doubles.
int GroupProxy::compareRaw(const QVariant &a, const QVariant &b) const
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(true);
        return c;
    }();
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return collator.compare(a.toString(), b.toString());
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (y < x ? 1 : 0);
}

// In one pass, byKey maps each key to its bucket index, so rows within a bucket stay in source
// order. stable_sort keeps the first-met order for buckets that compare equal, such as "Ankara"
// and "ankara", whose keys differ but which collate as equal.
void GroupProxy::regroup()
{
    m_groups.clear();
    const QAbstractItemModel *src = sourceModel();
    if (src && m_column >= 0 && m_column < src->columnCount()) {
        QHash<QString, int> byKey;
        const int rows = src->rowCount();
        for (int r = 0; r < rows; ++r) {
            const QVariant raw = src->index(r, m_column).data(DataSetModel::RawRole);
            const QString key = GridProxy::keyOf(raw);
            auto it = byKey.constFind(key);
            if (it == byKey.cend()) {
                it = byKey.insert(key, int(m_groups.size()));
                m_groups.push_back({raw, key, {}, {}, false});
            }
            m_groups[size_t(*it)].rows.push_back(r);
        }
        std::stable_sort(m_groups.begin(), m_groups.end(),
                         [this](const Group &a, const Group &b) { return compareRaw(a.raw, b.raw) < 0; });
    }
    relayout();
}

// Rebuilds the flat list from the existing buckets without reading the source. Example: bucket A
// holds rows {0, 2} and is expanded, bucket B holds {1} and is collapsed. m_entries becomes
// A-header, 0, 2, A-footer, B-header, B-footer; m_flatOfSource becomes {1, -1, 2} and m_headerRows
// becomes {0, 4}.
void GroupProxy::relayout()
{
    m_entries.clear();
    m_headerRows.clear();
    const QAbstractItemModel *src = sourceModel();
    // Every source row starts at -1, so rows of collapsed groups get no proxy index.
    m_flatOfSource.assign(size_t(src ? src->rowCount() : 0), -1);
    for (int g = 0; g < int(m_groups.size()); ++g) {
        const Group &group = m_groups[size_t(g)];
        m_headerRows.push_back(int(m_entries.size()));
        m_entries.push_back({g, kHeader});
        if (!m_collapsed.contains(group.key)) {
            for (int r : group.rows) {
                m_flatOfSource[size_t(r)] = int(m_entries.size());
                m_entries.push_back({g, r});
            }
        }
        m_entries.push_back({g, kFooter});
    }
}

bool GroupProxy::isExpanded(int group) const
{
    return group >= 0 && group < groupCount() && !m_collapsed.contains(m_groups[size_t(group)].key);
}

// Returns early for an out-of-range group or an unchanged state, which avoids a needless reset.
// Only relayout runs, because the buckets themselves do not change.
void GroupProxy::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= groupCount() || isExpanded(group) == expanded)
        return;
    beginResetModel();
    if (expanded)
        m_collapsed.remove(m_groups[size_t(group)].key);
    else
        m_collapsed.insert(m_groups[size_t(group)].key);
    relayout();
    endResetModel();
}

void GroupProxy::setAllExpanded(bool expanded)
{
    beginResetModel();
    for (const Group &g : m_groups) {
        if (expanded)
            m_collapsed.remove(g.key);
        else
            m_collapsed.insert(g.key);
    }
    relayout();
    endResetModel();
}

// The value shown is the first member row's DisplayRole text, not the raw key, after the caption
// and " : ".
QString GroupProxy::groupText(int group) const
{
    if (group < 0 || group >= groupCount())
        return {};
    const Group &g = m_groups[size_t(group)];
    const QString value = g.rows.empty() ? QString()
                                         : sourceModel()->index(g.rows.front(), m_column).data(Qt::DisplayRole).toString();
    return m_caption + QStringLiteral(" : ") + value;
}

QString GroupProxy::footerText(int group, int column) const
{
    if (group < 0 || group >= groupCount())
        return {};
    const Group &g = m_groups[size_t(group)];
    if (!g.footerMade) {
        g.footer.clear();
        for (auto it = m_summaries.cbegin(); it != m_summaries.cend(); ++it) {
            if (it.value() == Summary::Count) {
                g.footer.insert(it.key(), QString::number(g.rows.size()));
                continue;
            }
            double sum = 0;
            for (int r : g.rows)
                sum += sourceModel()->index(r, it.key()).data(DataSetModel::RawRole).toDouble();
            g.footer.insert(it.key(), formatFloat(moneyFormat(), sum));
        }
        g.footerMade = true;
    }
    return g.footer.value(column);
}

GroupProxy::RowKind GroupProxy::rowKind(int row) const
{
    // A row out of range is reported as Data.
    if (row < 0 || row >= int(m_entries.size()))
        return RowKind::Data;
    const int r = m_entries[size_t(row)].row;
    return r == kHeader ? RowKind::Header : (r == kFooter ? RowKind::Footer : RowKind::Data);
}

int GroupProxy::groupOfRow(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)].group : -1;
}

int GroupProxy::headerRow(int group) const
{
    return group >= 0 && group < int(m_headerRows.size()) ? m_headerRows[size_t(group)] : -1;
}

// Walks the buckets rather than m_entries, so rows of collapsed groups are included.
std::vector<int> GroupProxy::sourceRowsInOrder() const
{
    std::vector<int> rows;
    for (const Group &g : m_groups)
        rows.insert(rows.end(), g.rows.begin(), g.rows.end());
    return rows;
}

QModelIndex GroupProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.row() >= int(m_entries.size()))
        return {};
    const int r = m_entries[size_t(proxyIndex.row())].row;
    // Header and footer entries hold negative sentinels and map to no source index.
    return r >= 0 ? sourceModel()->index(r, proxyIndex.column()) : QModelIndex();
}

QModelIndex GroupProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= int(m_flatOfSource.size()))
        return {};
    const int flat = m_flatOfSource[size_t(sourceIndex.row())];
    return flat >= 0 ? index(flat, sourceIndex.column()) : QModelIndex();
}

QModelIndex GroupProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex GroupProxy::parent(const QModelIndex &) const
{
    return {};
}

int GroupProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int GroupProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant GroupProxy::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const Entry &e = m_entries[size_t(index.row())];
    if (role == RowKindRole)
        return int(rowKind(index.row()));
    // Data rows pass every role through from the source unchanged; only header and footer rows are
    // built here.
    if (e.row >= 0)
        return sourceModel()->index(e.row, index.column()).data(role);
    const bool header = e.row == kHeader;
    switch (role) {
    case Qt::DisplayRole:
        if (header)
            return (isExpanded(e.group) ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + groupText(e.group);
        return footerText(e.group, index.column());
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    case Qt::BackgroundRole:
        return QBrush(header ? QColor(0xE4, 0xEA, 0xF2) : QColor(0xF3, 0xF3, 0xF3));
    case Qt::TextAlignmentRole:
        // Only footers of Sum columns are right-aligned, like numbers.
        if (!header && m_summaries.value(index.column()) == Summary::Sum)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant GroupProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns are the source's; rows have no header.
    if (orientation == Qt::Horizontal && sourceModel())
        return sourceModel()->headerData(section, orientation, role);
    return {};
}

Qt::ItemFlags GroupProxy::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Header and footer rows can be selected but take no source flags, so they cannot be edited.
    if (rowKind(index.row()) == RowKind::Data)
        return sourceModel()->flags(mapToSource(index));
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
