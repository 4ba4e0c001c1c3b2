// Fixture of the procedure tests: the master login on an open tenant
// connection, and the refusal a call ends with.
#pragma once
#include "core/DBConnect.h"
#include "tests/support/MarrowbyTest.h"

#include <utility>

class ProcedureTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    ASSERT_TRUE(DBOpenConnection());
  }
  // The refusal of a call: its number and message (0 when it ran).
  std::pair<long, QString> Refusal(const QString& sql, const QVariantList& args) {
    try {
      gAdoConn->Execute(sql, args);
    } catch (const adodb::DbError& e) {
      return {e.Number(), e.Description()};
    }
    return {0, QString()};
  }
};
