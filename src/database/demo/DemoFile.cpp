/*
 * Wraps a fill callback in open, begin, commit and close, and turns a DbError into false with its
 * description.
 */
#include "database/demo/DemoFile.h"

#include "database/ProcedureHost.h"

namespace database {

bool FillDatabase(adodb::Connection& conn, const std::function<void(adodb::Connection&)>& fill, QString* error) {
  Install();
  try {
    conn.Open();
    conn.BeginTrans();
    fill(conn);
    conn.CommitTrans();
    conn.Close();
    // Closing the pool as well keeps no idle connection on the database after the fill.
    adodb::ClosePool();
    return true;
  } catch (const adodb::DbError& e) {
    conn.RollbackTrans();
    conn.Close();
    adodb::ClosePool();
    // Callers may pass nullptr when they do not need the text.
    if (error) *error = e.Description();
    return false;
  }
}

bool FillDatabaseFile(const QString& path, const std::function<void(adodb::Connection&)>& fill, QString* error) {
  adodb::Connection conn;
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + path;
  return FillDatabase(conn, fill, error);
}

}  // namespace database
