// The page cache of a connection to a SQLite file, sized to what the file's
// mapping leaves out.
//
// A connection maps its file up to SQLite's ceiling of 2 GB, so a read takes
// its page from the system's file cache in place, and keeps 64 MB of pages
// for what it writes and sorts. Past the ceiling (a tenant of twenty years is
// about 2.7 GB) every page read is copied into the page cache, and read again
// once the cache lets it go: so a connection to such a file gets room for
// that part too, up to 1 GB more. The cache grows only as pages are read.
#pragma once
#include <QtGlobal>

struct sqlite3;

namespace adodb {

// The mapping's ceiling (SQLite's own, in the system's build) and the page
// cache every connection keeps, in KiB.
constexpr qint64 kSqliteMapBytes = 2147418112;
constexpr qint64 kSqliteCacheKib = 65536;

// The page cache, in KiB, of a connection to a file of `fileBytes`.
qint64 SqliteCacheKibFor(qint64 fileBytes);

// Gives `db` that page cache for its main file as it stands now.
void FitSqliteCache(sqlite3* db);

// Maps `db`'s file up to the ceiling and fits its cache: what the layer's
// sessions set, for a connection opened on the C API (the benchmarks'
// hand-written references).
void MapSqliteFile(sqlite3* db);

}  // namespace adodb
