#include "core/StartValues.h"

#include "core/InstallSettings.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class StartValuesTest : public MarrowbyTest {};

// Both programs find the tenant database, with its engine and password, in
// the installation settings of their folder; the client firm's server and
// port are the ones of its RurEzez.ini.
TEST_F(StartValuesTest, PlainAndClientFirmLicensees) {
  SetInstallSetting("DbEngine", "QPSQL");
  SetInstallSetting("DbServer", "db.example");
  SetInstallSetting("DbName", "rental");
  SetInstallSetting("DbPort", "5433");
  SetInstallSetting("DbUser", "rent");
  SetInstallSetting("DbPassword", "s3cret");
  SetInstallSetting("CorlinRegNo", "220-81-12345");
  SetInstallSetting("CorlinDbPassword", "corlinpw");
  WriteRurEzez("[Login]\r\nOWNREGNO= 220-81-12345 \r\n[Server]\r\nHOST= corlin.example \r\nPORT=2000\r\n");
  EXPECT_EQ(StartRegNo(), "2208112345");

  struct Case {
    const char* regNo;
    TenantStartValues want;
  } cases[] = {
      {"123-45-67890", {"QPSQL", "db.example", "rental", "5433", "rent", "s3cret"}},
      {"2208112345", {"QPSQL", "corlin.example", "CorlinRental", "2000", "corlin", "corlinpw"}},
      {"220-81-12345", {"QPSQL", "corlin.example", "CorlinRental", "2000", "corlin", "corlinpw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regNo);
    const TenantStartValues v = LicenseeStartValues(QString::fromLatin1(c.regNo));
    EXPECT_EQ(QStringList({v.engine, v.server, v.name, v.port, v.user, v.password}),
              QStringList({c.want.engine, c.want.server, c.want.name, c.want.port, c.want.user, c.want.password}));
  }
}

}  // namespace
