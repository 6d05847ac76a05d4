/*
 * Keeps one process-wide store of grid layouts in g_store. open reads the whole JSON file into
 * memory for one user, load picks and checks one grid's entry, and save edits the in-memory object
 * and rewrites the full file. The JSON nests the user name, then the grid name, then an object
 * whose optional keys hold order, widths, shown, hidden and sort. After close, load returns
 * nothing and save returns false.
 */
#include "gridlayoutstore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

const QString kOrder = QStringLiteral("order");
const QString kWidths = QStringLiteral("widths");
const QString kShown = QStringLiteral("shown");
const QString kHidden = QStringLiteral("hidden");
const QString kSort = QStringLiteral("sort");
const QString kDescending = QStringLiteral("descending");
constexpr int kMaxWidth = 10000; // wider is a damaged value, not a column

struct Store {
    QString path;
    QString user;
    QJsonObject users; // user → grid → layout
};
std::optional<Store> g_store;

// Only non-empty strings are kept, each once, in first-seen order; anything else is dropped, as is
// a value that is not an array: ["a", 3, "", "a", "b"] gives a, b.
QStringList keyList(const QJsonValue &v)
{
    QStringList keys;
    for (const QJsonValue &k : v.toArray())
        if (k.isString() && !k.toString().isEmpty() && !keys.contains(k.toString()))
            keys.append(k.toString());
    return keys;
}

QJsonArray toArray(const QStringList &keys)
{
    QJsonArray a;
    for (const QString &k : keys)
        a.append(k);
    return a;
}

} // namespace

namespace GridLayouts {

void open(const QString &path, const QString &user)
{
    // The store is replaced even when the file is missing or is not a JSON object; users then
    // starts empty and the first save creates the file.
    Store s{path, user, {}};
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (doc.isObject())
            s.users = doc.object();
    }
    g_store = std::move(s);
}

void close()
{
    g_store.reset();
}

bool isOpen()
{
    return g_store.has_value();
}

std::optional<GridLayoutState> load(const QString &grid)
{
    if (!g_store)
        return std::nullopt;
    // A missing user or grid, or one stored as something other than an object, gives no layout
    // rather than an empty one.
    const QJsonValue v = g_store->users.value(g_store->user).toObject().value(grid);
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    GridLayoutState s;
    s.order = keyList(o.value(kOrder));
    const QJsonObject widths = o.value(kWidths).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        // A width must be a JSON number from 1 to 10000 and is truncated: 120.7 becomes 120, while
        // "120" as a string, or 0, is dropped.
        const double w = it.value().toDouble(-1);
        if (it.value().isDouble() && w >= 1 && w <= kMaxWidth)
            s.widths.insert(it.key(), int(w));
    }
    s.shown = keyList(o.value(kShown));
    s.hidden = keyList(o.value(kHidden));
    for (const QString &k : std::as_const(s.hidden))
        s.shown.removeAll(k); // both at once: neither
    for (const QString &k : std::as_const(s.shown))
        s.hidden.removeAll(k);
    const QJsonArray sort = o.value(kSort).toArray();
    // The sort must be an array of exactly two items with a string key first; any second item
    // other than "descending" means ascending.
    if (sort.size() == 2 && sort.at(0).isString()) {
        s.sortKey = sort.at(0).toString();
        s.sortOrder = sort.at(1).toString() == kDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    return s;
}

bool save(const QString &grid, const GridLayoutState &state)
{
    if (!g_store)
        return false;
    QJsonObject grids = g_store->users.value(g_store->user).toObject();
    if (state.isEmpty() && !grids.contains(grid))
        return true; // nothing to forget: the file stays as it is
    if (state.isEmpty()) {
        // An empty state removes the grid's entry, and the file is still rewritten.
        grids.remove(grid);
    } else {
        QJsonObject o;
        // Only non-empty parts are written, so load's defaults apply to the rest.
        if (!state.order.isEmpty())
            o.insert(kOrder, toArray(state.order));
        if (!state.widths.isEmpty()) {
            QJsonObject widths;
            for (auto it = state.widths.begin(); it != state.widths.end(); ++it)
                widths.insert(it.key(), it.value());
            o.insert(kWidths, widths);
        }
        if (!state.shown.isEmpty())
            o.insert(kShown, toArray(state.shown));
        if (!state.hidden.isEmpty())
            o.insert(kHidden, toArray(state.hidden));
        if (!state.sortKey.isEmpty())
            o.insert(kSort, QJsonArray{state.sortKey, state.sortOrder == Qt::DescendingOrder ? kDescending
                                                                                             : QStringLiteral("ascending")});
        grids.insert(grid, o);
    }
    // A user with no grids left is removed entirely.
    if (grids.isEmpty())
        g_store->users.remove(g_store->user);
    else
        g_store->users.insert(g_store->user, grids);

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file in place; the whole users object is rewritten, other users'
    // entries included.
    QSaveFile f(g_store->path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Layouts name the user; like the login file, they are the owner's alone.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(g_store->users).toJson(QJsonDocument::Indented));
    return f.commit();
}

} // namespace GridLayouts
