/*
 * Checks the rights cache against AdminView rows written for user 7. Grant stores a module's flags
 * and Load copies them into the cache and closes the connection, so the checks that follow can
 * answer only from memory. The tests compare both the results and the messages shown, because some
 * refusals must stay silent.
 */
#include "core/UserAdminView.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class UserAdminViewTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
    // Reservations: everything but delete and read-sum. Contracts: read only.
    Grant("A0000", "1011011");
    Grant("A0001", "1000000");
    module_ = Scalar("SELECT SubGroupNm FROM AdminModule WHERE ModuleCd = 'A0000'").toString();
    // With an empty name the message comparison could pass without proving that the module is
    // named.
    ASSERT_FALSE(module_.isEmpty());
  }

  // Flags in the order read, read-sum, insert, update, delete, print, extra.
  void Grant(const char* moduleCd, const char* flags) {
    QVariantList values{7, QString::fromLatin1(moduleCd)};
    // One character fills one column: "1011011" grants read, insert, update, print and extra, and
    // stores "0" for read-sum and delete.
    for (int i = 0; i < 7; ++i) values << QString(QChar(flags[i]));
    // Removes the earlier row first, so a second Grant for the same module replaces its flags
    // instead of adding a row.
    Exec("DELETE FROM AdminView WHERE AdminCd = ? AND ModuleCd = ?", {values[0], values[1]});
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum, IsInsert, IsUpdate, IsDelete, "
         "IsPrint, IsEtcService) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         values);
  }

  void Load() {
    ASSERT_TRUE(DBOpenConnection());
    LoadUserRights();
    // Closed again at once, which also gives the reload test its failing query when it calls
    // LoadUserRights directly.
    DBCloseAll();
  }

  QString module_;
};

// Spells the whole message out again instead of reusing the production strings, so a changed word
// or line break there fails the tests.
QString NoRightText(const QString& userNm, const QString& moduleNm, const QString& right) {
  return QStringLiteral("※ 해당 메뉴에 대한 사용권한이 없습니다.\r\n\r\n※ 접속자명 : ") + userNm +
         QStringLiteral("\r\n\r\n※ 【 ") + moduleNm + QStringLiteral(" 】에 대한 [") + right +
         QStringLiteral("]이 없습니다. 시스템관리자에게 문의하십시오.\r\n\r\n"
                        "※ 권한설정은 [프로그램]-[사용자관리]-[권한설정] 메뉴에서 조정이 가능합니다.\r\n"
                        "※ 권한설정은 총괄관리자만이 수정을 하실수가 있습니다.");
}

}  // namespace

TEST_F(UserAdminViewTest, GrantedRefusedAndMissingModules) {
  // The login comes before Load because the query selects by gAdminCd.
  LoginAs(7, "1", 0, QStringLiteral("김직원"));
  Load();
  EXPECT_TRUE(CheckRightRead("A0000"));
  EXPECT_TRUE(CheckRightInsert("A0000"));
  EXPECT_TRUE(CheckRightUpdate("A0000"));
  EXPECT_TRUE(CheckRightPrint("A0000"));
  EXPECT_TRUE(CheckRightEtc("A0000"));
  EXPECT_TRUE(Messages().isEmpty());

  EXPECT_FALSE(CheckRightReadSum("A0000"));  // refused without a word
  EXPECT_FALSE(CheckRightRead("a0000"));     // codes are compared exactly
  EXPECT_FALSE(CheckRightRead("B0002"));     // no row for the module
  EXPECT_TRUE(Messages().isEmpty());

  EXPECT_FALSE(CheckRightDelete("A0000"));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text, NoRightText(QStringLiteral("김직원"), module_, QStringLiteral("삭제권한")));
  EXPECT_EQ(LastMessage().title, QStringLiteral("Norvo렌탈관리"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(LastMessage().buttons, vb::vbOKOnly);

  // Read is left out because A0001 grants it, and read-sum because its refusal shows no message to
  // compare.
  const struct {
    bool (*check)(const QString&);
    const char* right;
  } refused[] = {{CheckRightInsert, "등록권한"}, {CheckRightUpdate, "수정권한"}, {CheckRightDelete, "삭제권한"},
                 {CheckRightPrint, "출력권한"}, {CheckRightEtc, "부가서비스 사용권한"}};
  const QString contracts = Scalar("SELECT SubGroupNm FROM AdminModule WHERE ModuleCd = 'A0001'").toString();
  EXPECT_TRUE(CheckRightRead("A0001"));
  for (const auto& r : refused) {
    // Without this, a check that showed nothing would be compared with the message of the one
    // before.
    ClearMessages();
    EXPECT_FALSE(r.check("A0001")) << r.right;
    EXPECT_EQ(LastMessage().text, NoRightText(QStringLiteral("김직원"), contracts, QString::fromUtf8(r.right)));
  }
}

TEST_F(UserAdminViewTest, MasterLoginPassesWithoutLoading) {
  LoginAs(0);
  LoadUserRights();  // no connection is open: a query would be reported
  // The fixture grants nothing for Z9999, so passing here shows that login 0 is let through before
  // the list is searched.
  for (auto check : {CheckRightRead, CheckRightReadSum, CheckRightInsert, CheckRightUpdate, CheckRightDelete,
                     CheckRightPrint, CheckRightEtc})
    EXPECT_TRUE(check("Z9999"));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(UserAdminViewTest, ReloadFollowsSavedRightsAndAFailedLoadRefusesAll) {
  LoginAs(7, "1", 0, QStringLiteral("김직원"));
  Load();
  EXPECT_FALSE(CheckRightReadSum("A0000"));
  // Changes the table only; read-sum stays refused until Load runs again.
  Grant("A0000", "1111111");
  EXPECT_FALSE(CheckRightReadSum("A0000"));  // the cache, not the table
  Load();
  EXPECT_TRUE(CheckRightReadSum("A0000"));
  EXPECT_TRUE(CheckRightDelete("A0000"));

  LoadUserRights();  // connection closed: the database layer reports once
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().title, QStringLiteral("Norvo렌탈관리 - 오류!!!"));
  ClearMessages();
  // A0000 held all seven rights just before, so a refusal proves that the failed load dropped the
  // old entries. It is silent because no entry is left to match.
  EXPECT_FALSE(CheckRightRead("A0000"));
  EXPECT_FALSE(CheckRightDelete("A0000"));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(UserAdminViewTest, AnyFlagOtherThanZeroGrants) {
  // Read is "Y", insert "1" and print "X", all of which grant; the other four are "0".
  Grant("A0002", "Y0100X0");
  LoginAs(7, "1", 0, QStringLiteral("김직원"));
  Load();
  EXPECT_TRUE(CheckRightRead("A0002"));
  EXPECT_TRUE(CheckRightInsert("A0002"));
  EXPECT_TRUE(CheckRightPrint("A0002"));
  EXPECT_FALSE(CheckRightReadSum("A0002"));
  EXPECT_TRUE(Messages().isEmpty());
}
