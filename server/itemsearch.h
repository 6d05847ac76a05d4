#pragma once
// The stock search's query, shared with the catalogue benchmark, which runs
// it straight through SQLite to measure what the server adds.

class ItemCache;
class QSqlDatabase;

namespace handlers {

// Rows one search may return; a broader search gets the first ones by stock number.
constexpr int kSearchCap = 50000;

// Binds: the search expression (searchExpression), kSearchCap. Rows come in
// stock-number order; the server puts them in name order itself.
extern const char *const kItemSearchSql;

// Copies the catalogue into `cache` (when it is in use) on `d`, so that the
// first searches need not wait for it; run on a thread of its own at start.
void warmItemCache(QSqlDatabase &d, ItemCache &cache);

} // namespace handlers
