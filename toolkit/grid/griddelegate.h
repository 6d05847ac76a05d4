#pragma once
// Paints the cells: amounts in full (a smaller font rather than cut), icons
// centred without text, read-only check boxes centred, and window-drawn
// custom columns.

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>

class DataSetModel;

class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter *, const QStyleOptionViewItem &, int datasetRow)>;

    // `toSource` maps a view index to the model's; invalid for a row of no record (a group's header or footer).
    using ToSource = std::function<QModelIndex(const QModelIndex &)>;
    GridDelegate(const DataSetModel *model, ToSource toSource, QObject *parent = nullptr);

    void setCustomPainter(int column, Painter painter);
    void setIconSize(int px) { m_iconSize = px; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintBackground(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void fitAmount(QStyleOptionViewItem *opt, const QStyle *style) const;

    const DataSetModel *m_model;
    ToSource m_toSource;
    QHash<int, Painter> m_painters;
    int m_iconSize = 18;
};
