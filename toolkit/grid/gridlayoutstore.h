#pragma once
// Where the grids remember how each user arranged them: one file (JSON),
// readable by its owner only, holding per user and per grid the column
// order, the widths the user set, the columns he showed or hid in the column
// chooser and the sort. The program opens it once the user is known; until
// then, and in tests that do not open it, nothing is remembered.

#include <QMap>
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

struct GridLayoutState {
    QStringList order;         // column keys left to right; empty: the column table's order
    QMap<QString, int> widths; // columns the user sized
    QStringList shown;         // chosen visible in the column chooser
    QStringList hidden;        // chosen hidden there
    QString sortKey;           // empty: rows in the server's order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    bool isEmpty() const
    {
        return order.isEmpty() && widths.isEmpty() && shown.isEmpty() && hidden.isEmpty() && sortKey.isEmpty();
    }
    bool operator==(const GridLayoutState &) const = default;
};

namespace GridLayouts {

// Layouts of `user` in the file at `path` (created on the first save).
// A file that cannot be read or parsed counts as empty.
void open(const QString &path, const QString &user);
void close();
bool isOpen();

// The grid's remembered layout; values that make no sense are left out.
std::optional<GridLayoutState> load(const QString &grid);
// An empty state forgets the grid's layout. False when the file cannot be written.
bool save(const QString &grid, const GridLayoutState &state);

} // namespace GridLayouts
