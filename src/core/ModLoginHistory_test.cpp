/*
 * Covers the audit rows, the login marks of the Admin row, the cleaning of the workstation texts
 * and the check for a second login. The tests start from one seeded user, AdminCd 7, and read the
 * outcome back from the database. The check runs on the fiftieth opening of the connection, so the
 * tests set gDBOpenCount and gLoginCnt by hand just before DBOpenConnection. A counter stands in
 * for the end of the program, which lets a test go on after the check has fired.
 */
#include "core/ModLoginHistory.h"
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

int g_programEnds = 0;

class ModLoginHistoryTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    g_programEnds = 0;
    SetProgramEnd([] { ++g_programEnds; });
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.227"));
    // The user starts logged out ('1') and never counted (NULL), so a test that does not set the
    // marks itself sees only what WriteLoginHistory changed.
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType, LoginChk, LoginCnt) "
         "VALUES (7, '김직원', 'kim', '1', '0', '1', NULL)");
  }
  void TearDown() override {
    SetProgramEnd([] {});
    MarrowbyTest::TearDown();
  }

  void Write(int kind) {
    ASSERT_TRUE(DBOpenConnection());
    WriteLoginHistory(kind);
    DBCloseAll();
  }

  adodb::ResultData History() {
    return Query("SELECT AdminCd, LType, IPAddress, AppVer, Remark, RegDt FROM LoginHistory ORDER BY LoginKey");
  }
  QVariantList AdminMarks() {
    const auto d = Query("SELECT LoginChk, LoginCnt FROM Admin WHERE AdminCd = 7");
    // value(0) gives an empty list when the row is missing, so a comparison fails instead of an
    // index running out of range.
    return d.rows.value(0);
  }
};

}  // namespace

TEST_F(ModLoginHistoryTest, RowsCarryUserKindAddressVersionAndWorkstation) {
  Write(kLoginIn);  // the main window's start: nobody logged in yet
  LoginAs(7);
  gLoginCnt = 0;
  Write(kLoginIn);
  Write(kLoginOut);

  const auto rows = History().rows;
  ASSERT_EQ(rows.size(), 3);
  const QString remark = LoginRemark(GetComputerNm(), GetWinUserNm());
  const QString address = LoginAddress(GetLocalIPAddress());
  const QRegularExpression serverTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
  const QList<std::pair<int, QString>> expected = {{0, "IN"}, {7, "IN"}, {7, "OUT"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i][0].toInt(), expected[i].first) << i;
    EXPECT_EQ(rows[i][1].toString(), expected[i].second) << i;
    EXPECT_EQ(rows[i][2].toString(), address) << i;
    // The revision is the third part of "2.0.227" and moves to fourth place behind a fixed 0.
    EXPECT_EQ(rows[i][3].toString(), QStringLiteral("2.0.0.227")) << i;
    EXPECT_EQ(rows[i][4].toString(), remark) << i;
    EXPECT_TRUE(serverTime.match(rows[i][5].toString()).hasMatch()) << rows[i][5].toString().toStdString();
  }
  EXPECT_FALSE(address.isEmpty());
  EXPECT_FALSE(address.startsWith(QStringLiteral("127."))) << address.toStdString();

  // The IN counted the user in from NULL; the OUT only marked the logout.
  const QVariantList marks = AdminMarks();
  EXPECT_EQ(marks.value(0).toString(), QStringLiteral("1"));
  // Stays at 1 only if neither the IN written without a user nor the OUT touches the count.
  EXPECT_EQ(marks.value(1).toInt(), 1);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModLoginHistoryTest, InMarksTheUserLoggedIn) {
  LoginAs(7);
  Write(kLoginIn);
  Write(kLoginIn);
  const QVariantList marks = AdminMarks();
  EXPECT_EQ(marks.value(0).toString(), QStringLiteral("0"));
  // From NULL to 1 to 2: an IN counts again even when the user is already marked as logged in.
  EXPECT_EQ(marks.value(1).toInt(), 2);
}

TEST_F(ModLoginHistoryTest, WorkstationTextsAreCleaned) {
  // A tag goes as a whole, so "pc<td>;one" leaves "pcone" and not "pctdone"; a part made of blanks
  // counts as missing.
  const struct {
    const char *computer, *user, *remark;
  } cases[] = {
      {"RENT-PC01", "kim.dh", "RENTPC01-kimdh"},
      {"", "", "NOT-NOT"},
      {"  ", "user", "NOT-user"},
      {"pc<td>;one\t\r\n", "a@b&c~d%e`f'g,h", "pcone-abcdefgh"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoginRemark(QString::fromLatin1(c.computer), QString::fromLatin1(c.user)), QString::fromLatin1(c.remark))
        << c.computer << " / " << c.user;
  EXPECT_EQ(LoginAddress(QString()), QStringLiteral("NOT"));
  EXPECT_EQ(LoginAddress(QStringLiteral(" 10.0.0.5 ")), QStringLiteral("10.0.0.5"));
  EXPECT_EQ(LoginAddress(QStringLiteral("'10.0.0.5%!")), QStringLiteral("10.0.0.5"));
  EXPECT_EQ(TrimAtNull(QStringLiteral("host") + QChar(0) + QStringLiteral("junk")), QStringLiteral("host"));
}

TEST_F(ModLoginHistoryTest, FiftiethOpeningEndsASessionLoggedInElsewhere) {
  LoginAs(7);
  gLoginCnt = 2;  // this computer saw 2 and counted itself in as 3; another one made it 4
  Exec("UPDATE Admin SET LoginChk = '0', LoginCnt = 4 WHERE AdminCd = 7");
  auto* list = new Form(QStringLiteral("frmOrder"));
  list->Load();
  auto* main = new Form(QStringLiteral("MDIForm1"));
  main->Load();

  // The next opening is the 49th and must not check; the one after it is the 50th. There LoginCnt
  // 4 exceeds the expected 2 + 1 = 3 while LoginChk is '0', which together mean a login elsewhere.
  gDBOpenCount = 48;
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_EQ(g_programEnds, 0);
  EXPECT_TRUE(DBOpenConnection());  // the 50th
  EXPECT_EQ(g_programEnds, 1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(LastMessage().text,
            QStringLiteral("동일 아이디 중복접속 : 동일한 아이디로 접속을 시도 했습니다. 프로그램을 종료합니다."));
  EXPECT_EQ(LastMessage().title, QStringLiteral("프로그램 종료"));
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
  EXPECT_EQ(gDBOpenCount, 0);
  EXPECT_FALSE(gAdoConn);
  // The list form is unloaded but the main form is not, because the end bypasses its unload.
  EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmOrder")));
  EXPECT_TRUE(IsFormLoaded(QStringLiteral("MDIForm1")));

  // No OUT row is written for this computer; the newer session keeps its mark.
  EXPECT_TRUE(History().rows.isEmpty());
  EXPECT_EQ(AdminMarks().value(0).toString(), QStringLiteral("0"));
  EXPECT_EQ(AdminMarks().value(1).toInt(), 4);
}

TEST_F(ModLoginHistoryTest, FiftiethOpeningLeavesAnOrdinarySessionAlone) {
  // Each case lacks one condition of the check: the count is no higher than seen + 1 (3 against 2
  // + 1), LoginChk is '1' despite a count of 5, the count is NULL, or AdminCd is 0 and the 9
  // belongs to somebody else.
  const struct {
    const char* name;
    int adminCd, seen;
    const char* loginChk;
    QVariant loginCnt;
  } cases[] = {
      {"own login only", 7, 2, "0", 3},
      {"first login from NULL", 7, 0, "0", 1},
      {"other computer logged out again", 7, 2, "1", 5},
      {"count never set", 7, 0, "0", QVariant()},
      {"master login", 0, 0, "0", 9},
  };
  for (const auto& c : cases) {
    LoginAs(c.adminCd);
    gLoginCnt = c.seen;
    Exec("UPDATE Admin SET LoginChk = ?, LoginCnt = ? WHERE AdminCd = 7",
         {QString::fromLatin1(c.loginChk), c.loginCnt.isValid() ? c.loginCnt : QVariant(QMetaType::fromType<int>())});
    gDBOpenCount = 49;
    EXPECT_TRUE(DBOpenConnection()) << c.name;
    EXPECT_TRUE(gAdoConn && gAdoConn->State() == adodb::adStateOpen) << c.name;
    EXPECT_EQ(gDBOpenCount, 0) << c.name;
    // The check has set the counter back, so this opening starts a new round of fifty.
    EXPECT_TRUE(DBOpenConnection());
    EXPECT_EQ(gDBOpenCount, 1) << c.name;
    DBCloseAll();
  }
  EXPECT_EQ(g_programEnds, 0);
  EXPECT_TRUE(Messages().isEmpty());
  EXPECT_TRUE(History().rows.isEmpty());
}
