#pragma once
// SQLite settings that benchmarks share with the server.

namespace db {

// Set on every connection: the database file is read through a memory map
// (up to SQLite's own limit of about 2 GiB). A search reads tens of thousands
// of rows spread over the file; through read() calls into a small page cache
// that costs more than the rows themselves (docs/performance.md).
constexpr const char *kMemoryMapPragma = "PRAGMA mmap_size=2147418112";

} // namespace db
