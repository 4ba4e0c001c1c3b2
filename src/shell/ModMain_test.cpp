/*
 * Checks the start-up: what Main does with and without RurEzez.ini, and which connection values
 * the licensee number selects. SetUp stores one set of installation settings, and a test that
 * needs the ini file writes its own, so the two sources can be told apart by their values. Tests
 * that look at the values alone call LoadStartValues and open no window.
 */
#include "ModMain.h"

#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QFile>

namespace {

class MainTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    SetInstallSetting("DbServer", "db.example");
    SetInstallSetting("DbName", "tenant.db");
    SetInstallSetting("DbPort", "1433");
    SetInstallSetting("DbUser", "rental");
    SetInstallSetting("DbPassword", "s3cret");
    SetInstallSetting("CorlinRegNo", "2208112345");
    SetInstallSetting("CorlinDbPassword", "corlinpw");
  }
};

// Main leaves before it installs the database or shows a form, hence the checks for no loaded form
// and no connection.
TEST_F(MainTest, MissingRurEzezEndsWithACriticalMessage) {
  QFile::remove(RurEzezIni());
  EXPECT_FALSE(Main());
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_TRUE(LastMessage().text.contains("RurEzez.ini"));
  EXPECT_TRUE(forms::LoadedForms().isEmpty());
  EXPECT_FALSE(gAdoConn);
}

// The number is written with blanks and hyphens and must come out as ten digits: " 123-45-67890 "
// gives "1234567890". HOST and PORT are present on purpose, with values unlike the settings, to
// show that an ordinary number ignores them.
TEST_F(MainTest, OrdinaryStartTakesTheInstallationSettings) {
  WriteRurEzez("[LOGIN]\r\nOWNREGNO= 123-45-67890 \r\n[Server]\r\nHOST=corlin.example\r\nPORT=2000\r\n");
  ASSERT_TRUE(Main());
  EXPECT_EQ(gSqlServer, -1);
  EXPECT_EQ(gOwnRegNo, "1234567890");
  EXPECT_EQ(gDBServer, "db.example");
  EXPECT_EQ(gDBName, "tenant.db");
  EXPECT_EQ(gDBPort, "1433");
  EXPECT_EQ(gDBUser, "rental");
  EXPECT_EQ(gDBPassword, "s3cret");
  EXPECT_TRUE(IsFormLoaded("MDIForm1"));
}

// 220-81-12345 without its hyphens equals the CorlinRegNo setting, which selects the other set:
// server and port from the ini file, password from CorlinDbPassword.
TEST_F(MainTest, ClientVariantStartTakesServerAndPortFromRurEzez) {
  WriteRurEzez("[Login]\r\nOWNREGNO=220-81-12345\r\n[Server]\r\nHOST= corlin.example \r\nPORT=2000\r\n");
  LoadStartValues();
  EXPECT_EQ(gOwnRegNo, "2208112345");
  EXPECT_EQ(gDBServer, "corlin.example");
  EXPECT_EQ(gDBPort, "2000");
  EXPECT_EQ(gDBName, "CorlinRental");
  EXPECT_EQ(gDBUser, "corlin");
  EXPECT_EQ(gDBPassword, "corlinpw");
}

// Without OWNREGNO the number is an empty text, which must not match the variant's number.
TEST_F(MainTest, MissingLicenseeNumberGivesTheOrdinaryStart) {
  WriteRurEzez("[Login]\r\nSID=0\r\n");
  LoadStartValues();
  EXPECT_EQ(gOwnRegNo, "");
  EXPECT_EQ(gDBServer, "db.example");
}

TEST_F(MainTest, SettingsFileIsPrivate) {
  const auto p = QFile::permissions(InstallSettingsFile());
  EXPECT_TRUE(p & QFileDevice::ReadOwner);
  EXPECT_FALSE(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
}

}  // namespace
