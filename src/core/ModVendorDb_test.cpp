/*
 * Opens the vendor's databases on the shared gAdoConn and checks which database it then stands on,
 * with which time-outs and credentials. OpenFile and HasTable tell the databases apart by file and
 * by table, and DBCloseAll ends one use before the next starts. The failure test points the
 * install settings at databases that cannot be opened and reads the reported messages.
 */
#include "core/InstallSettings.h"
#include "core/ModVendorDb.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class ModVendorDbTest : public MarrowbyTest {
 protected:
  // The database file that gAdoConn is open on.
  QString OpenFile() const {
    // Empty when there is no connection or it is closed; the null test must come before State().
    return gAdoConn && gAdoConn->State() == adodb::adStateOpen ? gAdoConn->Property("Initial Catalog") : QString();
  }
  // The table can be read on the open connection (a fixed name of the test).
  bool HasTable(const QString& table) {
    // COUNT(*) gives one row even for an empty table, so only the table's presence matters; gAdoRs
    // is read after the query has succeeded.
    return DBOpenRecordset("SELECT COUNT(*) AS N FROM " + table) && gAdoRs->RecordCount() == 1;
  }
};

}  // namespace

TEST_F(ModVendorDbTest, CentralReplacesTheTenantConnectionUntilTheNextAction) {
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(DBOpenCentral());
  EXPECT_EQ(OpenFile(), DatabasePath("central"));
  // Seconds, not minutes: a server that does not answer holds no screen up.
  EXPECT_EQ(gAdoConn->ConnectionTimeout, 10);
  EXPECT_EQ(gAdoConn->CommandTimeout, 10);
  EXPECT_EQ(gAdoConn->LockTimeout, 3);
  EXPECT_TRUE(HasTable("Blacklist"));
  DBCloseAll();

  ASSERT_TRUE(DBOpenConnection());
  EXPECT_EQ(OpenFile(), TenantCatalog());
  EXPECT_TRUE(HasTable("LoginHistory"));
  DBCloseAll();
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModVendorDbTest, SmsGatewayOpensWithOrWithoutAConnection) {
  // The first pass finds no connection, the second an open tenant connection that DBOpenSmsGateway
  // closes before it opens its own.
  for (bool tenantOpen : {false, true}) {
    if (tenantOpen) ASSERT_TRUE(DBOpenConnection());
    ASSERT_TRUE(DBOpenSmsGateway()) << tenantOpen;
    EXPECT_EQ(OpenFile(), DatabasePath("sms"));
    EXPECT_EQ(gAdoConn->ConnectionTimeout, 10);
    EXPECT_EQ(gAdoConn->LockTimeout, 3);
    EXPECT_EQ(gAdoConn->Property("User ID"), QStringLiteral("smsuser"));
    EXPECT_TRUE(HasTable("SMSTran"));
    DBCloseAll();
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModVendorDbTest, UnreachableVendorIsReportedWithoutItsCredentials) {
  // Without a CentralDbHost the name is taken as a file in the program folder, here one that does
  // not exist.
  SetInstallSetting("CentralDbName", "missing.db");
  SetInstallSetting("CentralDbUser", "vendor");
  SetInstallSetting("CentralDbPassword", "Secr3t-Central");
  // A host switches the SMS target from the embedded file to the server engine.
  SetInstallSetting("SmsDbHost", "127.0.0.1");
  SetInstallSetting("SmsDbPassword", "Secr3t-Sms");

  EXPECT_FALSE(DBOpenCentral());
  EXPECT_FALSE(gAdoConn);
  EXPECT_FALSE(DBOpenSmsGateway());
  EXPECT_FALSE(gAdoConn);
  // The caller's query then fails on the closed connection and is reported too.
  EXPECT_FALSE(DBOpenRecordset("SELECT 1"));

  // One message each for the central database, the SMS database and the query.
  ASSERT_EQ(Messages().size(), 3);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("★ 데이터베이스서버 상태를 확인하여 주십시오.!\r\n\r\n"
                                               "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다."));
  for (const ShownMessage& m : Messages()) {
    EXPECT_FALSE(m.text.contains("Secr3t")) << m.text.toStdString();
    EXPECT_EQ(m.icon, vb::vbCritical);
  }
}

// Credentials holding ';' or '=' stay one value each and replace no other key.
TEST_F(ModVendorDbTest, CredentialsWithSeparatorsStayWhole) {
  // The value holds a whole User ID pair and double quotes; unquoted, it would end at the first
  // ';' and bring in a second user.
  const QString central = QStringLiteral("a;User ID=intruder;x=\"y\"");
  const QString sms = QStringLiteral("p;Initial Catalog=/tmp/other.db");
  SetInstallSetting("CentralDbUser", "vendor");
  SetInstallSetting("CentralDbPassword", central);
  SetInstallSetting("SmsDbPassword", sms);

  ASSERT_TRUE(DBOpenCentral());
  EXPECT_EQ(gAdoConn->Property("User ID"), QStringLiteral("vendor"));
  EXPECT_EQ(gAdoConn->Property("Password"), central);
  EXPECT_EQ(OpenFile(), DatabasePath("central"));
  DBCloseAll();

  ASSERT_TRUE(DBOpenSmsGateway());
  EXPECT_EQ(gAdoConn->Property("User ID"), QStringLiteral("smsuser"));
  EXPECT_EQ(gAdoConn->Property("Password"), sms);
  EXPECT_EQ(OpenFile(), DatabasePath("sms"));
  DBCloseAll();
  EXPECT_TRUE(Messages().isEmpty());
}
