// The procedures of the hosted SMS database, on its own connection (in the
// server pass the SMS database lies on the test server).
#include "core/ModVendorDb.h"
#include "database/demo/DemoSms.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class SmsProceduresTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    PutSmsDatabaseOnServer();
    FixClock("2030-03-10 09:20:05");
    conn_ = OpenSmsDb();
  }
  void TearDown() override {
    conn_.reset();
    MarrowbyTest::TearDown();
  }
  // The refusal of a call: its number and message (0 when it ran).
  std::pair<long, QString> Insert(const QVariantList& args) {
    try {
      conn_->Execute("EXEC sI_SMS ?, ?, ?, ?, ?, ?, ?, ?", args);
    } catch (const adodb::DbError& e) {
      return {e.Number(), e.Description()};
    }
    return {0, QString()};
  }
  std::unique_ptr<adodb::Connection> conn_;
};

TEST_F(SmsProceduresTest, InsertQueuesWithTheClocksTimesAndRefusesWhatCannotGo) {
  const QVariant null;
  const QString text160(160, u'가');
  struct Case {
    const char* what;
    QVariantList args;
    const char* date;     // tran_date of the queued row; nullptr: refused
    const char* refusal;  // the text the refusal names
  } cases[] = {
      {"now", {"1234567890", " 010-1234-5678 ", "02-555-0100", "안녕", null, "홍길동", null, "17"}, "2030-03-10 09:20:05", nullptr},
      {"empty time is now", {"1234567890", "0101234567", null, "x", "", null, null, null}, "2030-03-10 09:20:05", nullptr},
      {"reserved", {"1234567890", "0101234567", null, "x", "2030-03-10 23:55", null, null, null}, "2030-03-10 23:55:00", nullptr},
      {"160 characters", {"1234567890", "0101234567", null, text160, null, null, null, null}, "2030-03-10 09:20:05", nullptr},
      {"161 characters", {"1234567890", "0101234567", null, text160 + "a", null, null, null, null}, nullptr, "161자"},
      {"hour 24", {"1234567890", "0101234567", null, "x", "2030-03-10 24:00", null, null, null}, nullptr, "2030-03-10 24:00"},
      {"no such day", {"1234567890", "0101234567", null, "x", "2030-02-30 10:00", null, null, null}, nullptr, "2030-02-30 10:00"},
      {"one-digit month", {"1234567890", "0101234567", null, "x", "2030-3-10 10:00", null, null, null}, nullptr, "2030-3-10 10:00"},
      {"minute 60", {"1234567890", "0101234567", null, "x", "2030-03-10 10:60", null, null, null}, nullptr, "2030-03-10 10:60"},
      {"no owner", {" ", "0101234567", null, "x", null, null, null, null}, nullptr, "@tran_id"},
      {"no phone", {"1234567890", null, null, "x", null, null, null, null}, nullptr, "@SendNo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exec("DELETE FROM SMSTran", {}, "sms");
    const auto [number, message] = Insert(c.args);
    const auto rows = Query("SELECT tran_date, tran_status, tran_regdate, tran_phone FROM SMSTran", {}, "sms").rows;
    if (c.date) {
      EXPECT_EQ(number, 0) << message.toStdString();
      ASSERT_EQ(rows.size(), 1);
      EXPECT_EQ(rows[0][0].toString(), c.date);
      EXPECT_EQ(rows[0][1].toString(), "1");
      EXPECT_EQ(rows[0][2].toString(), "2030-03-10 09:20:05");
    } else {
      EXPECT_EQ(number, adodb::kErrProcedure);
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusal))) << message.toStdString();
      EXPECT_TRUE(rows.isEmpty());
    }
  }
  EXPECT_EQ(Insert({"1234567890", "0101234567", null, "x", "2030-03-10 24:00", null, null, null}).second,
            "문자메시지 등록 실패 : 발송시간(@SendTime) '2030-03-10 24:00'은(는) 올바른 일시(YYYY-MM-DD HH:MM)가 아닙니다.");

  // Every column of a queued row, the blanks as NULL.
  Exec("DELETE FROM SMSTran", {}, "sms");
  ASSERT_EQ(Insert({"1234567890", " 010-1234-5678 ", " 02-555-0100 ", "안녕", null, " ", "", " 17 "}).first, 0);
  const auto r = Query("SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_etc1, tran_etc2, tran_etc3, tran_rslt "
                       "FROM SMSTran", {}, "sms").rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "1234567890");
  EXPECT_EQ(r[0][1].toString(), "010-1234-5678");
  EXPECT_EQ(r[0][2].toString(), "02-555-0100");
  EXPECT_EQ(r[0][3].toString(), "안녕");
  for (int i : {4, 5, 7}) EXPECT_TRUE(r[0][i].isNull()) << i;
  EXPECT_EQ(r[0][6].toString(), "17");
}

TEST_F(SmsProceduresTest, SetupStatusGivesTheOneRowOfExactlyThatOwner) {
  Exec("INSERT INTO SMSSetup (OrgCode, CustNm, RepreNm, TelNo, FaxNo, SUnit) VALUES "
       "('1234567890', '한빛', '김한빛', '02-555-0100', '02-555-0199', 17), "
       "('12345678901', '긴번호', NULL, '02-1', NULL, 1), ('123456789', '짧은번호', NULL, '02-2', NULL, 2)",
       {}, "sms");
  struct Case {
    const char* owner;
    const char* row;  // nullptr: no row
  } cases[] = {
      {"1234567890", "한빛|김한빛|02-555-0100|02-555-0199|17"},
      {"123456789", "짧은번호||02-2||2"},
      {"123456789%", nullptr},
      {"1234567890 ", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    const auto d = conn_->Query("EXEC sGet_SetupStatus ?", {QString::fromLatin1(c.owner)});
    EXPECT_EQ(d.columns.join(u',').toLower(), "custnm,reprenm,telno,faxno,sunit");
    if (!c.row) {
      EXPECT_TRUE(d.rows.isEmpty());
      continue;
    }
    ASSERT_EQ(d.rows.size(), 1);
    QStringList cells;
    for (const QVariant& v : d.rows[0]) cells << v.toString();
    EXPECT_EQ(cells.join(u'|'), QString::fromUtf8(c.row));
  }
}

// tenantdb init --kind sms --demo: the demo business finds its account.
TEST_F(SmsProceduresTest, TheDemoLicenseeHasItsAccount) {
  QString error;
  ASSERT_TRUE(database::FillDemoSms(conn_->Engine, conn_->ConnectionString, &error)) << error.toStdString();
  const auto d = conn_->Query("EXEC sGet_SetupStatus ?", {"1234567890"});
  ASSERT_EQ(d.rows.size(), 1);
  EXPECT_EQ(d.rows[0][0].toString(), "한빛카메라렌탈");
  EXPECT_EQ(d.rows[0][2].toString(), "02-555-0100");
}

}  // namespace
