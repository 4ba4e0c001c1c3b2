// One SQL statement run straight on an SQLite handle.
//
// Qt's SQLite result sizes its first row from the statement as prepared and
// fills it after the first step; when another connection has changed the
// table's columns in between, SQLite re-prepares the statement inside that
// step and Qt writes past the row (a crash in QSqlCachedResult). Here the
// columns are read after each step, so a re-prepared statement is simply
// read with its new columns, and one that cannot be re-prepared is reported.
#pragma once
#include "Ado.h"

struct sqlite3;

namespace adodb {

struct SqliteOutcome {
  ResultData data;
  int rowsAffected = 0;  // 0 for a statement that writes nothing
  QVariant lastRowId;    // invalid when no row was ever inserted on the handle
};

// Runs `sql` with `params` bound by position; throws DbError on failure.
SqliteOutcome RunSqliteStatement(sqlite3* handle, const QString& sql, const QVariantList& params);

}  // namespace adodb
