/*
 * Writes the single SMSSetup row of the demo business in its own transaction, on the engine and
 * connection string the caller names. A DbError becomes false with its description.
 */
#include "database/demo/DemoSms.h"

namespace database {

bool FillDemoSms(const QString& engine, const QString& connectionString, QString* error) {
  adodb::Connection conn;
  conn.Engine = engine;
  conn.ConnectionString = connectionString;
  try {
    conn.Open();
    conn.BeginTrans();
    // The demo business of DemoBusiness (owner number 123-45-67890).
    conn.Execute(QStringLiteral("INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("1234567890"), QStringLiteral("한빛카메라렌탈"), QStringLiteral("김한빛"),
                  QStringLiteral("02-555-0100"), QStringLiteral("02-555-0199"), 20});
    conn.CommitTrans();
    conn.Close();
    return true;
  } catch (const adodb::DbError& e) {
    try {
      // A DbError from the rollback is swallowed, so the caller gets the first error, which tells
      // why the fill failed.
      conn.RollbackTrans();
    } catch (const adodb::DbError&) {
    }
    if (error) *error = e.Description();
    return false;
  }
}

}  // namespace database
