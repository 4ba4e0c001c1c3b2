/*
 * Exercises the shared connection layer through its globals gAdoConn, gAdoRs and gAdoCmd, against
 * a three-row table T that the fixture creates before each test. A typical test opens the
 * connection, runs a recordset or a statement and then closes, after which it looks at the
 * globals, the stored rows and the messages the user would have seen. Scalar and Query read the
 * table without the global connection, so they also work after DBCloseAll.
 */
#include "DBConnect.h"

#include "ErrorTrap.h"
#include "Globals.h"
#include "ModIni.h"
#include "database/ProcedureHost.h"
#include "tests/support/MarrowbyTest.h"

#include <QFile>

using namespace adodb;

namespace {

class DBConnectTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // The primary key is what makes the duplicate insert in a later test fail. Row counts further
    // down all start from these three rows.
    Exec("CREATE TABLE T (K INTEGER PRIMARY KEY, V TEXT NOT NULL)");
    Exec("INSERT INTO T (K, V) VALUES (1, 'a'), (2, 'b'), (3, 'c')");
  }
  const QString kErrorTitle = QStringLiteral("Norvo렌탈관리 - 오류!!!");
};

TEST_F(DBConnectTest, OneActionOpensQueriesReadsAndCloses) {
  ASSERT_TRUE(DBOpenConnection());
  // Keys 2 and 3 match, so the count is 2 and the first row holds "b". The field is then read as
  // "v" although the query names it V: field names match in either case.
  ASSERT_TRUE(DBOpenRecordset("SELECT K, V FROM T WHERE K >= ? ORDER BY K", {2}));
  ASSERT_EQ(gAdoRs->RecordCount(), 2);
  EXPECT_EQ(gAdoRs->Text("v"), "b");
  ASSERT_TRUE(DBExecute("UPDATE T SET V = ? WHERE K = ?", {"z", 1}));
  DBCloseAll();
  EXPECT_FALSE(gAdoConn);
  EXPECT_FALSE(gAdoRs);
  // Read after the close, so this shows that the update outlived the connection that made it.
  EXPECT_EQ(Scalar("SELECT V FROM T WHERE K = 1").toString(), "z");
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DBConnectTest, SecondRecordsetReplacesTheFirst) {
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(DBOpenRecordset("SELECT V FROM T WHERE K = 1"));
  ASSERT_TRUE(DBOpenRecordset("SELECT K, V FROM T WHERE K >= 2"));
  EXPECT_EQ(gAdoRs->RecordCount(), 2);
  EXPECT_EQ(gAdoRs->Text("V"), "b");
  DBCloseAll();
}

TEST_F(DBConnectTest, ReopeningReplacesTheOpenConnection) {
  // Work left open on the first connection is gone with it.
  ASSERT_TRUE(DBOpenConnection());
  // The transaction is deliberately left open. Reopening has to discard the pending delete, which
  // is why the count below is 3 and not 0.
  DBBeginTrans();
  ASSERT_TRUE(DBExecute("DELETE FROM T"));
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_EQ(gAdoConn->State(), adStateOpen);
  ASSERT_TRUE(DBOpenRecordset("SELECT COUNT(*) AS N FROM T"));
  EXPECT_EQ(gAdoRs->Int("N"), 3);
  DBCloseAll();
}

TEST_F(DBConnectTest, RowsChangedTheGuardedTransactionAndAHelpersOwnRecordset) {
  ASSERT_TRUE(DBOpenConnection());
  // Starts at a value no update can report, so the 2 below must have been written by DBExecute.
  int rows = -1;
  ASSERT_TRUE(DBExecute("UPDATE T SET V = ? WHERE K >= ?", {"x", 2}, &rows));
  EXPECT_EQ(rows, 2);
  // A row another workstation removed: no row changed is a failure, said once.
  EXPECT_FALSE(DBExecuteChanged("UPDATE T SET V = ? WHERE K = ?", {"y", 99}));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains(kNoRowChangedMessage)) << LastMessage().text.toStdString();
  ClearMessages();

  ASSERT_TRUE(DBOpenConnection());
  {
    DBTransaction trans;
    ASSERT_TRUE(DBExecute("DELETE FROM T WHERE K = ?", {1}));
  }  // left without Commit: rolled back
  {
    DBTransaction trans;
    ASSERT_TRUE(DBExecuteChanged("DELETE FROM T WHERE K = ?", {3}));
    trans.Commit();
  }
  DBCloseAll();
  // Three rows, less the committed delete of key 3, leave keys 1 and 2. The delete of key 1 was
  // undone when its DBTransaction left the block.
  EXPECT_EQ(Query("SELECT K FROM T ORDER BY K").rows.size(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T WHERE K = 1").toInt(), 1);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T WHERE K = 3").toInt(), 0);

  // A helper reading inside a caller's loop leaves the caller's row where it was.
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(DBOpenRecordset("SELECT K FROM T ORDER BY K"));
  // Moves the shared recordset to key 2. Reading key 1 through a separate recordset must leave it
  // there.
  gAdoRs->MoveNext();
  adodb::Recordset own;
  ASSERT_TRUE(DBOpenRecordsetInto(own, "SELECT V FROM T WHERE K = ?", {1}));
  EXPECT_EQ(own.Text("V"), "a");
  EXPECT_EQ(gAdoRs->Int("K"), 2);
  DBCloseAll();
  EXPECT_TRUE(Messages().isEmpty());
}

// Closing is allowed at any time, the second connection included; with nothing open it must
// neither fail nor show a message.
TEST_F(DBConnectTest, CloseWithNothingOpenIsSilent) {
  DBCloseAll();
  DBCloseSecond();
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DBConnectTest, ErrorTableActsByNumber) {
  struct Case {
    long number;
    bool closes;
    QString text;  // empty: no message
    int icon;
  };
  const QString crlf = "\r\n";
  // The number alone decides the outcome. 0 and 91 leave the connection open and say nothing,
  // while the next three close it silently. 50000 shows the given text as information and 13 shows
  // it as critical. 0x80004005 replaces the given text with the server notice, and 0x80040E2F
  // keeps it and adds a closing line.
  const Case cases[] = {
      {0, false, "", 0},
      {91, false, "", 0},
      {10005, true, "", 0},
      {long(0x80010107L), true, "", 0},
      {long(0x80010108L), true, "", 0},
      {50000, true, "☞ : 이미 출고된 주문입니다.", vb::vbInformation},
      {long(0x80004005L), true,
       "★ 데이터베이스서버 상태를 확인하여 주십시오.!" + crlf + crlf + "★ 서버가 종료이거나 인터넷 연결이 안된 상태입니다.",
       vb::vbCritical},
      {long(0x80040E2FL), true,
       "☞ : 이미 출고된 주문입니다." + crlf + crlf + "데이터베이스 저장 프로시저 내부시스템 오류", vb::vbCritical},
      {13, true, "☞ : 이미 출고된 주문입니다.", vb::vbCritical},
  };
  for (const Case& c : cases) {
    ClearMessages();
    // Opened again for every case, because a closing number has dropped the connection of the case
    // before.
    ASSERT_TRUE(DBOpenConnection());
    // Busy flag and hourglass are set first to prove that DBErrorMessage resets both, even for the
    // numbers that show nothing.
    gBusy = -1;
    SetMousePointer(vbHourglass);
    DBErrorMessage(c.number, "이미 출고된 주문입니다.");
    EXPECT_EQ(gBusy, 0) << c.number;
    EXPECT_EQ(MousePointer(), vbDefault) << c.number;
    EXPECT_EQ(gAdoConn == nullptr, c.closes) << c.number;
    if (c.text.isEmpty()) {
      EXPECT_TRUE(Messages().isEmpty()) << c.number;
    } else {
      ASSERT_EQ(Messages().size(), 1) << c.number;
      EXPECT_EQ(LastMessage().text, c.text);
      EXPECT_EQ(LastMessage().title, kErrorTitle);
      EXPECT_EQ(LastMessage().icon, c.icon);
      EXPECT_EQ(LastMessage().buttons, vb::vbOKOnly);
    }
    DBCloseAll();
  }
}

TEST_F(DBConnectTest, UnreachableDatabaseFollowsTheCallingConvention) {
  // The folder does not exist, so no database can be opened or created at this path.
  gDBName = Home() + "/missing/folder/tenant.db";
  // Open with one retry, then the query and a statement, as every screen does.
  if (!DBOpenConnection()) DBOpenConnection();
  EXPECT_FALSE(DBOpenRecordset("SELECT 1"));
  EXPECT_FALSE(DBExecute("UPDATE T SET V = 'x'"));
  const auto m = Messages();
  ASSERT_EQ(m.size(), 3);  // two unreachable messages and the failed query; the statement says nothing
  EXPECT_TRUE(m[0].text.startsWith("★ 데이터베이스서버 상태를 확인하여 주십시오.!"));
  EXPECT_EQ(m[1].text, m[0].text);
  EXPECT_TRUE(m[2].text.startsWith("☞ : "));
  // A failed opening must not leave a database file behind.
  EXPECT_FALSE(QFile::exists(gDBName));
}

TEST_F(DBConnectTest, FailedStatementIsReportedAndClosesEverything) {
  ASSERT_TRUE(DBOpenConnection());
  // Key 1 is already in T, so the insert breaks the primary key. The message ends with the same
  // line as case 0x80040E2F of the table test.
  EXPECT_FALSE(DBExecute("INSERT INTO T (K, V) VALUES (?, ?)", {1, "dup"}));
  EXPECT_FALSE(gAdoConn);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.endsWith("데이터베이스 저장 프로시저 내부시스템 오류")) << LastMessage().text.toStdString();
}

// The counter goes from 0 to 49, the fiftieth opening sets it back to 0 and the next one makes it
// 1. The fiftieth still has to return true.
TEST_F(DBConnectTest, EveryFiftiethOpeningRunsTheLoginCheck) {
  gDBOpenCount = 0;
  for (int i = 0; i < 49; ++i) ASSERT_TRUE(DBOpenConnection());
  EXPECT_EQ(gDBOpenCount, 49);
  EXPECT_TRUE(DBOpenConnection());
  EXPECT_EQ(gDBOpenCount, 0);
  EXPECT_TRUE(DBOpenConnection());
  EXPECT_EQ(gDBOpenCount, 1);
  DBCloseAll();
}

TEST_F(DBConnectTest, ProcedureCalledByTextAndByTypedCommand) {
  // Registered only when absent, so repeating the test in one process does not register the name
  // twice.
  if (!database::HasProcedure("sI_TestValue"))
    database::RegisterProcedure("sI_TestValue", {"@K", "@V", "@NewCnt"}, [](database::ProcContext& ctx) {
    // The check stands before the insert, and the refused call at the end of this test leaves the
    // row count unchanged.
    if (ctx.Text("V").isEmpty()) ctx.Refuse("값을 입력하여 주십시오.");
    ctx.Exec("INSERT INTO T (K, V) VALUES (?, ?)", {ctx.Int("K"), ctx.Text("V")});
    ctx.SetOutput("@NewCnt", ctx.Scalar("SELECT COUNT(*) FROM T"));
    ctx.result = ctx.Query("SELECT V FROM T WHERE K = ?", {ctx.Int("K")});
  });
  ASSERT_TRUE(DBOpenConnection());
  // NULL holds the place of the output parameter in the text form. The rows the procedure puts in
  // ctx.result arrive in gAdoRs.
  ASSERT_TRUE(DBOpenRecordset("EXEC sI_TestValue ?, ?, NULL", {10, "ten"}));
  EXPECT_EQ(gAdoRs->Text("V"), "ten");

  Command& cmd = DBNewProcedure("sI_TestValue");
  cmd.Append(cmd.CreateParameter("@K", adInteger, adParamInput));
  cmd.Append(cmd.CreateParameter("@V", adVarChar, adParamInput, 20));
  cmd.Append(cmd.CreateParameter("@NewCnt", adInteger, adParamOutput));
  cmd.Param("@K") = 11;
  cmd.Param("@V") = "eleven";
  EXPECT_TRUE(Trap([&] { cmd.Execute(); }));
  // Three rows from the fixture plus keys 10 and 11 make 5. The output value is read from gAdoCmd,
  // the same command that DBNewProcedure returned.
  EXPECT_EQ(gAdoCmd->ParamValue("@NewCnt").toInt(), 5);
  DBCloseAll();

  // A refusal is error 50000 with its own text, and nothing of it is kept.
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_FALSE(DBExecute("EXEC sI_TestValue ?, ?, NULL", {12, ""}));
  EXPECT_EQ(LastMessage().text, "☞ : 값을 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().icon, vb::vbInformation);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM T").toInt(), 5);
}

TEST_F(DBConnectTest, ScreenCodeErrorsGoThroughTheSameTable) {
  ASSERT_TRUE(DBOpenConnection());
  // An ordinary C++ exception inside Trap ends like number 13 in the table: connection closed, its
  // text behind the usual prefix, critical icon.
  EXPECT_FALSE(Trap([] { throw std::invalid_argument("Type mismatch"); }));
  EXPECT_FALSE(gAdoConn);
  EXPECT_EQ(LastMessage().text, "☞ : Type mismatch");
  EXPECT_EQ(LastMessage().icon, vb::vbCritical);
}

TEST_F(DBConnectTest, IniWritesNeverCreateRurEzez) {
  // The file has to be absent first. The write is then dropped without creating it, and the read
  // gives an empty text.
  QFile::remove(RurEzezIni());
  WriteIni("Login", "LOGINID", "kim", RurEzezIni());
  EXPECT_FALSE(QFile::exists(RurEzezIni()));
  EXPECT_EQ(ReadIni("Login", "LOGINID", RurEzezIni()), "");
  WriteIni("Margin", "LEFT", "1.5", PrintSIni());  // other files are made on demand
  // Written as "Margin" and "LEFT", read as "MARGIN" and "left": section and key names match in
  // either case.
  EXPECT_EQ(ReadIni("MARGIN", "left", PrintSIni()), "1.5");
}

}  // namespace
