#pragma once
// Grouping of a grid's rows by one column, as a flat list the table view
// shows: per group a header row ("SATICIADI : Murat Kaya"), its rows while
// expanded, and a footer row with the grid's summaries over the group, shown
// even when the group is collapsed. Groups are in ascending order of their
// value; rows keep the source's order (the grid's sort) within a group.

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>
#include <vector>

class GroupProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    enum class RowKind { Data, Header, Footer };
    static constexpr int RowKindRole = Qt::UserRole + 10;
    // A footer summary: the sum (formatted "#,###,##0.00") or the row count.
    enum class Summary { Count, Sum };

    explicit GroupProxy(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *model) override;
    // The column whose raw value groups the rows, and its caption for the header rows.
    void setGroupColumn(int column, const QString &caption);
    int groupColumn() const { return m_column; }
    void setSummaries(const QHash<int, Summary> &summaries);

    int groupCount() const { return int(m_groups.size()); }
    bool isExpanded(int group) const;
    void setExpanded(int group, bool expanded);
    void setAllExpanded(bool expanded);
    QString groupText(int group) const;
    QString footerText(int group, int column) const;

    RowKind rowKind(int row) const;
    int groupOfRow(int row) const;
    int headerRow(int group) const;
    // Source rows group after group, every group expanded.
    std::vector<int> sourceRowsInOrder() const;

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Group {
        QVariant raw;
        QString key;
        std::vector<int> rows; // source rows
        mutable QHash<int, QString> footer;
        mutable bool footerMade = false;
    };
    // One row of the flat list: a source row, or a group's header or footer.
    struct Entry {
        int group;
        int row; // >= 0 source row; kHeader, kFooter
    };
    static constexpr int kHeader = -1;
    static constexpr int kFooter = -2;

    void beginChange();
    void endChange();
    void regroup();
    void relayout();
    int compareRaw(const QVariant &a, const QVariant &b) const;

    int m_column = -1;
    QString m_caption;
    QHash<int, Summary> m_summaries;
    std::vector<Group> m_groups;
    std::vector<Entry> m_entries;
    std::vector<int> m_flatOfSource; // source row -> flat row, -1 in a collapsed group
    std::vector<int> m_headerRows;   // group -> its header's flat row
    QSet<QString> m_collapsed;        // by group key, so a reload keeps what the user closed
    bool m_changing = false;
    QList<QMetaObject::Connection> m_sourceConnections;
};
