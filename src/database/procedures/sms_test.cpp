// The procedures of the hosted SMS database, on its own connection (in the
// server pass the SMS database lies on the test server).
#include "core/ModVendorDb.h"
#include "database/demo/DemoSms.h"
#include "database/procedures/sms.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/SmsDelivery.h"

#include <gtest/gtest.h>

namespace {

// Runs the SMS procedures against a test database and compares the rows they queue or return, and
// the refusals they raise, with fixed expected values. This fixture opens two connections, the
// licensee's and the vendor's, while Exec and Query with "sms" prepare and read the tables beside
// them. The history fixture further down builds on it: it adds six messages and has the due ones
// delivered, so that list, detail, cancel and sum tests start from sent and waiting rows. All of
// these depend on the one fixed clock, which decides what is due. The last test calls the
// text-making function directly and needs no database.
class SmsProceduresTest : public MarrowbyTest {
 protected:
  // The order matters: the base set-up comes first, the SMS database is put in its place before
  // either connection opens, and the clock stands still before a test queues anything.
  void SetUp() override {
    MarrowbyTest::SetUp();
    PutSmsDatabaseOnServer();
    // Expected values below are worked out from this moment: the queue times of the insert test,
    // and which history rows are past or still ahead. Moving it means reworking those literals and
    // the delivered count.
    FixClock("2030-03-10 09:20:05");
    conn_ = OpenSmsDb();  // the licensee's login, as the programs open it
    vendor_ = std::make_unique<adodb::Connection>();
    ConnectKind(*vendor_, "sms");
    vendor_->Open();
  }
  // Undoes SetUp in reverse: both connections close before the base class clears away what they
  // were connected to.
  void TearDown() override {
    conn_.reset();
    vendor_.reset();
    MarrowbyTest::TearDown();
  }
  // The refusal of a call: its number and message (0 when it ran).
  std::pair<long, QString> Insert(const QVariantList& args) {
    // A DbError becomes a plain value, so a table of cases can go on after a refusal. An exception
    // of another type still escapes and fails the test.
    try {
      // The arguments go by position: owner, phone, callback, text, send time, name, then the two
      // spare fields, the last being the unit value.
      conn_->Execute("EXEC sI_SMS ?, ?, ?, ?, ?, ?, ?, ?", args);
    } catch (const adodb::DbError& e) {
      return {e.Number(), e.Description()};
    }
    return {0, QString()};
  }
  std::unique_ptr<adodb::Connection> conn_;
  // The vendor's own: the accounts, the carrier's results, and on a server
  // every licensee's rows.
  std::unique_ptr<adodb::Connection> vendor_;
};

TEST_F(SmsProceduresTest, InsertQueuesWithTheClocksTimesAndRefusesWhatCannotGo) {
  const QVariant null;
  // Each 가 is one QChar but three bytes in UTF-8, so 160 of them passing shows that the limit
  // counts characters, not bytes. One more "a" makes 161, the number the refusal must name.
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
    // Each case starts from an empty queue, so the one row, or the lack of one, found afterwards
    // is the doing of this case alone.
    Exec("DELETE FROM SMSTran", {}, "sms");
    const auto [number, message] = Insert(c.args);
    const auto rows = Query("SELECT tran_date, tran_status, tran_regdate, tran_phone FROM SMSTran", {}, "sms").rows;
    if (c.date) {
      EXPECT_EQ(number, 0) << message.toStdString();
      ASSERT_EQ(rows.size(), 1);
      EXPECT_EQ(rows[0][0].toString(), c.date);
      EXPECT_EQ(rows[0][1].toString(), "1");
      // The queue time stays the clock's even for the reserved case, whose tran_date is 23:55:00;
      // this keeps the two times from being confused.
      EXPECT_EQ(rows[0][2].toString(), "2030-03-10 09:20:05");
    } else {
      // A refusal has to show three things: the procedure error number, a text naming the
      // offending value or argument, and no row left behind.
      EXPECT_EQ(number, adodb::kErrProcedure);
      EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusal))) << message.toStdString();
      EXPECT_TRUE(rows.isEmpty());
    }
  }
  // The table above looks for a fragment of the message; here the whole wording is pinned once,
  // with the rejected time quoted as it was given.
  EXPECT_EQ(Insert({"1234567890", "0101234567", null, "x", "2030-03-10 24:00", null, null, null}).second,
            "문자메시지 등록 실패 : 발송시간(@SendTime) '2030-03-10 24:00'은(는) 올바른 일시(YYYY-MM-DD HH:MM)가 아닙니다.");

  // Every column of a queued row, the blanks as NULL; the unit value is the
  // account's (on a server the queue takes it from there).
  Exec("DELETE FROM SMSTran", {}, "sms");
  // The account's unit and the argument " 17 " are the same number, so the tran_etc3 check below
  // holds whichever of the two the queue takes.
  Exec("INSERT INTO SMSSetup (OrgCode, SUnit) VALUES ('1234567890', 17)", {}, "sms");
  ASSERT_EQ(Insert({"1234567890", " 010-1234-5678 ", " 02-555-0100 ", "안녕", null, " ", "", " 17 "}).first, 0);
  const auto r = Query("SELECT tran_id, tran_phone, tran_callback, tran_msg, tran_etc1, tran_etc2, tran_etc3, tran_rslt "
                       "FROM SMSTran", {}, "sms").rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toString(), "1234567890");
  EXPECT_EQ(r[0][1].toString(), "010-1234-5678");
  EXPECT_EQ(r[0][2].toString(), "02-555-0100");
  EXPECT_EQ(r[0][3].toString(), "안녕");
  // Columns 4 and 5 are the name " " and the spare field "", both stored as NULL. Column 7 is the
  // result, still NULL because nothing has been delivered.
  for (int i : {4, 5, 7}) EXPECT_TRUE(r[0][i].isNull()) << i;
  EXPECT_EQ(r[0][6].toString(), "17");
}

TEST_F(SmsProceduresTest, SetupStatusGivesTheOneRowOfExactlyThatOwner) {
  // The three numbers differ only in length, each beginning with 123456789. A prefix or pattern
  // match would therefore return several rows: "123456789%" read as a LIKE pattern would fit all
  // three, yet must find none.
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
    const auto d = vendor_->Query("EXEC sGet_SetupStatus ?", {QString::fromLatin1(c.owner)});
    // The column names are checked before the row test, so an owner without an account must still
    // give a result with the five columns. Lower case makes the comparison independent of how the
    // database spells them.
    EXPECT_EQ(d.columns.join(u',').toLower(), "custnm,reprenm,telno,faxno,sunit");
    if (!c.row) {
      EXPECT_TRUE(d.rows.isEmpty());
      continue;
    }
    ASSERT_EQ(d.rows.size(), 1);
    QStringList cells;
    for (const QVariant& v : d.rows[0]) cells << v.toString();
    // A NULL cell turns into an empty text, which is why the short number's row, without
    // representative and fax, reads "짧은번호||02-2||2".
    EXPECT_EQ(cells.join(u'|'), QString::fromUtf8(c.row));
  }
}

// tenantdb init --kind sms --demo: the demo business finds its account.
TEST_F(SmsProceduresTest, TheDemoLicenseeHasItsAccount) {
  QString error;
  ASSERT_TRUE(database::FillDemoSms(vendor_->Engine, vendor_->ConnectionString, &error)) << error.toStdString();
  // The demo rows are filled in through the vendor's connection string but read on the licensee's
  // connection, so the account must be visible to that login too.
  const auto d = conn_->Query("EXEC sGet_SetupStatus ?", {"1234567890"});
  ASSERT_EQ(d.rows.size(), 1);
  EXPECT_EQ(d.rows[0][0].toString(), "한빛카메라렌탈");
  EXPECT_EQ(d.rows[0][2].toString(), "02-555-0100");
}

// The licensee's history: three delivered or failed, two reservations, one
// of another licensee, one of the month before. The clock stands at
// 2030-03-10 09:20:05.
class SmsHistoryProceduresTest : public SmsProceduresTest {
 protected:
  void SetUp() override {
    SmsProceduresTest::SetUp();
    // Each row is owner, name, phone, text, send time. Two texts differ only in the % sign and one
    // holds an underscore, for the text filter; two times are the last second of a month, for the
    // end of a period.
    const char* const rows[][5] = {
        {"1234567890", "홍길동", "010-1111-1111", "안녕하세요", "2030-03-05 10:00:00"},
        {"1234567890", "김철수", "010-2222-2222", "할인 50% 행사", "2030-03-06 08:00:00"},
        {"1234567890", "이영희", "010-3333-3333", "할인 50 행사", "2030-03-20 12:00:00"},
        {"9999999999", "남의손님", "010-5555-5555", "할인 50% 행사", "2030-03-07 08:00:00"},
        {"1234567890", "지난달", "010-6666-6666", "2월", "2030-02-28 23:59:59"},
        {"1234567890", "월말", "010-7777-7777", "말일_예약", "2030-03-31 23:59:59"},
    };
    for (const auto& r : rows)
      Exec("INSERT INTO SMSTran (tran_id, tran_etc1, tran_phone, tran_msg, tran_date, tran_status, tran_regdate) "
           "VALUES (?, ?, ?, ?, ?, '1', '2030-01-01 00:00:00')",
           {r[0], QString::fromUtf8(r[1]), r[2], QString::fromUtf8(r[3]), r[4]}, "sms");
    // Four rows are due at the fixed clock: 28 February and 5, 6 and 7 March, one of them the
    // other licensee's. The map gives 김철수's phone result "2", a failure; the reservations of 20
    // and 31 March stay queued.
    EXPECT_EQ(DeliverDueSms(*vendor_, {{"010-2222-2222", "2"}}), 4);
  }
  // The insert leaves tran_pr to the database, so tests look the key up by name, which must be
  // unique among the rows. A name that is not there gives 0 rather than a crash.
  qint64 KeyOf(const char* name) {
    return Query("SELECT tran_pr FROM SMSTran WHERE tran_etc1 = ?", {QString::fromUtf8(name)}, "sms")
        .rows.value(0).value(0).toLongLong();
  }
  // The names listed, in order.
  QString Names(const adodb::ResultData& d) {
    QStringList names;
    for (const QVariantList& r : d.rows) names << r[5].toString();
    return names.join(u',');
  }
};

TEST_F(SmsHistoryProceduresTest, SendListFiltersTheLicenseesMonthByTextStateAndPeriod) {
  const QVariant null;
  // The owner's four March messages by send time. 남의손님 belongs to another licensee and 지난달 to
  // February, so neither may appear.
  const char* const kAll = "홍길동,김철수,이영희,월말";
  struct Case {
    const char* what;
    // The owner is put in front of these seven when the call is made. Text filters match anywhere
    // in the value and literally: with % as a wildcard, "50%" would also find 이영희's "할인 50 행사".
    // The last day counts in full, so a period ending 20300305 still holds the message of 10:00
    // that day.
    QVariantList args;  // name, phone, text, reservation, result, from, to
    const char* names;
  } cases[] = {
      {"all (전체)", {null, null, null, null, null, "20300301", "20300331"}, kAll},
      {"blank texts count as none", {"  ", " ", "", null, null, "20300301", "20300331"}, kAll},
      {"dashes in the period", {null, null, null, null, null, "2030-03-01", "2030-03-31"}, kAll},
      {"reservations", {null, null, null, "1", null, "20300301", "20300331"}, "이영희,월말"},
      {"delivered", {null, null, null, null, "1", "20300301", "20300331"}, "홍길동"},
      {"failed", {null, null, null, null, "0", "20300301", "20300331"}, "김철수"},
      {"name", {"길동", null, null, null, null, "20300301", "20300331"}, "홍길동"},
      {"phone", {null, "3333", null, null, null, "20300301", "20300331"}, "이영희"},
      {"50% only as text", {null, null, "50%", null, null, "20300301", "20300331"}, "김철수"},
      {"_ only as text", {null, null, "일_", null, null, "20300301", "20300331"}, "월말"},
      {"first days", {null, null, null, null, null, "20300301", "20300305"}, "홍길동"},
      {"month before", {null, null, null, null, null, "20300201", "20300228"}, "지난달"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = conn_->Query("EXEC sR_SendList ?, ?, ?, ?, ?, ?, ?, ?", QVariantList{"123-45-67890"} + c.args);
    // The assertion stops the test on a wrong column count, before Names reads the sixth column by
    // its index.
    ASSERT_EQ(d.columns.size(), 14);
    EXPECT_EQ(Names(d), QString::fromUtf8(c.names));
  }

  // Columns by position: flag, state, phone, time, result, text, reason.
  const auto d = conn_->Query("EXEC sR_SendList ?, ?, ?, ?, ?, ?, ?, ?",
                              {"1234567890", null, null, null, null, null, "20300301", "20300331"});
  ASSERT_EQ(d.rows.size(), 4);
  // Positions here count from 1, one more than the kSendList...Column constants: flag is 2 here
  // and 1 there, reason 14 and 13.
  auto cells = [&](int row) {
    QStringList out;
    for (int col : {2, 3, 7, 8, 9, 11, 14}) out << d.rows[row][col - 1].toString();
    return out.join(u'|');
  };
  EXPECT_EQ(cells(0), "|전송완료|010-1111-1111|2030-03-05 10:00:00|성공|안녕하세요|");
  EXPECT_EQ(cells(1), "|전송실패|010-2222-2222|2030-03-06 08:00:00|실패|할인 50% 행사|단말기 전원꺼짐");
  EXPECT_EQ(cells(2), "0|예약중|010-3333-3333|2030-03-20 12:00:00||할인 50 행사|");
  EXPECT_EQ(d.rows[0][0].toLongLong(), KeyOf("홍길동"));

  // Periods that cannot be read, or that run backwards, are refused.
  for (const auto& [from, to, text] :
       {std::tuple{"20300331", "20300301", "문자메시지 전송내역 : 조회 시작일이 종료일보다 늦습니다."},
        std::tuple{"20300230", "20300301", "문자메시지 전송내역 : 조회일(@FromDt) '20300230'은(는) 올바른 날짜(YYYYMMDD)가 아닙니다."},
        std::tuple{"20300301", "", "문자메시지 전송내역 : 조회일(@ToDt) ''은(는) 올바른 날짜(YYYYMMDD)가 아닙니다."}}) {
    try {
      conn_->Query("EXEC sR_SendList ?, ?, ?, ?, ?, ?, ?, ?", {"1234567890", null, null, null, null, null, from, to});
      // Without this line a period that was wrongly accepted would pass unnoticed, since the text
      // is compared only in the handler.
      ADD_FAILURE() << from << "-" << to;
    } catch (const adodb::DbError& e) {
      EXPECT_EQ(e.Description(), QString::fromUtf8(text));
    }
  }
}

TEST_F(SmsHistoryProceduresTest, DetailAndCancelServeOnlyTheOwnerAndOnlyWhatHasNotGone) {
  // The keys are read before any cancel, because a cancelled row is gone and its name would then
  // give 0.
  const qint64 failed = KeyOf("김철수"), reserved = KeyOf("이영희"), delivered = KeyOf("홍길동");
  auto detail = [&](qint64 key, const char* month, const char* owner) {
    return conn_->Query("EXEC sGet_SMS ?, ?, ?", {key, month, owner});
  };
  const auto d = detail(failed, "203003", "123-45-67890");
  ASSERT_EQ(d.rows.size(), 1);
  EXPECT_EQ(d.columns.join(u',').toLower(),
            "tran_pr,tran_statusnm,tran_status,tran_etc1,tran_phone,tran_date,tran_rslt,tran_rsltnm,tran_msg");
  QStringList cells;
  for (const QVariant& v : d.rows[0]) cells << v.toString().trimmed();
  EXPECT_EQ(cells.mid(1).join(u'|'), "전송실패|3|김철수|010-2222-2222|2030-03-06 08:00:00|2|단말기 전원꺼짐|할인 50% 행사");
  // This call and the next change one argument of the successful one, first the owner, then the
  // month, so each is shown to be enough to hide the message.
  EXPECT_TRUE(detail(failed, "203003", "9999999999").rows.isEmpty());
  EXPECT_TRUE(detail(failed, "203002", "1234567890").rows.isEmpty());
  EXPECT_EQ(detail(reserved, "2030-03", "1234567890").rows.value(0).value(1).toString(), "예약중");

  // Gives the first cell of the answer, the number of messages cancelled: 1 or 0.
  auto cancel = [&](qint64 key, const char* owner) {
    return conn_->Query("EXEC sD_SMS ?, ?", {key, owner}).rows.value(0).value(0).toInt();
  };
  // The wrong owner is tried while the reservation still exists, so the 0 comes from the owner and
  // not from a missing row. Cancelling it a second time gives 0 because it has gone.
  EXPECT_EQ(cancel(reserved, "9999999999"), 0);
  EXPECT_EQ(cancel(delivered, "1234567890"), 0);
  EXPECT_EQ(cancel(failed, "1234567890"), 0);
  EXPECT_EQ(cancel(reserved, "123-45-67890"), 1);
  EXPECT_EQ(cancel(reserved, "1234567890"), 0);
  // Six rows less the one cancelled: the refused calls removed nothing, and a cancel deletes the
  // row instead of marking it.
  EXPECT_EQ(Query("SELECT COUNT(*) FROM SMSTran", {}, "sms").rows[0][0].toInt(), 5);
}

TEST_F(SmsHistoryProceduresTest, SendSumCountsEveryDeliveredAndFailedMessageOfTheMonth) {
  auto sum = [&](const char* owner, const char* month, adodb::Connection* conn = nullptr) {
    const auto d = (conn ? conn : conn_.get())->Query("EXEC sR_SendSum ?, ?", {owner, month});
    EXPECT_EQ(d.columns.join(u',').toLower(), "tcnt,ycnt,ncnt");
    QStringList cells;
    // A month without messages must still give one row of zeros; with no row at all this loop
    // would leave an empty text, not "0,0,0".
    for (const QVariant& v : d.rows.value(0)) cells << v.toString();
    return cells.join(u',');
  };
  // The total includes the two reservations, which are neither delivered nor failed: 1 + 1 + 2 =
  // 4.
  EXPECT_EQ(sum("1234567890", "203003"), "4,1,1");
  EXPECT_EQ(sum("123-45-67890", "2030-02"), "1,1,0");
  EXPECT_EQ(sum("1234567890", "203004"), "0,0,0");
  // Another licensee's month, as the vendor counts it (its login alone sees it on a server).
  EXPECT_EQ(sum("9999999999", "203003", vendor_.get()), "1,1,0");
}

// The made texts of one message by its status, result code and send time:
// a code only its first digit names is no named reason, blanks around the
// codes are not read, and only a reservation still ahead can be cancelled.
TEST(SmsSendListTexts, EachStatusAndCodeMakesItsFlagStateResultAndReason) {
  // The first two cases lie on either side of this moment: a send time one second later can be
  // cancelled, while one equal to it no longer can.
  const QString now = QStringLiteral("2030-03-10 09:20:05");
  const struct {
    const char *status, *code, *time, *texts;  // flag|state|result|reason
  } cases[] = {
      {"1", "", "2030-03-10 09:20:06", "0|예약중||"},
      {"1", "", "2030-03-10 09:20:05", "|예약중||"},
      {"2", "", "2030-03-10 09:00:00", "|전송중||"},
      {"3", "0", "2030-03-01 00:00:00", "|전송완료|성공|"},
      {"3", " 0 ", "2030-03-01 00:00:00", "|전송완료|성공|"},
      {"3", "1", "2030-03-01 00:00:00", "|전송실패|실패|결번 또는 없는 번호"},
      {"3", "2", "2030-03-01 00:00:00", "|전송실패|실패|단말기 전원꺼짐"},
      {"3", "3", "2030-03-01 00:00:00", "|전송실패|실패|음영지역"},
      {" 3", "4 ", "2030-03-01 00:00:00", "|전송실패|실패|단말기 메시지 저장공간 부족"},
      {"3", "5", "2030-03-01 00:00:00", "|전송실패|실패|수신거부"},
      {"3", "12", "2030-03-01 00:00:00", "|전송실패|실패|기타 전송오류 (코드 12)"},
      {"3", "9", "2030-03-01 00:00:00", "|전송실패|실패|기타 전송오류 (코드 9)"},
      {"3", "", "2030-03-01 00:00:00", "|전송실패|실패|"},
  };
  for (const auto& c : cases) {
    // The converted texts are temporaries that last until the call has returned; the result holds
    // its own strings, so no view outlives its text.
    const auto t = database::sms::MakeSendListTexts(QString::fromUtf8(c.status), QString::fromUtf8(c.code),
                                                     QString::fromUtf8(c.time), now);
    EXPECT_EQ(QStringList({t.flag, t.state, t.result, t.reason}).join(u'|'), QString::fromUtf8(c.texts))
        << c.status << "/" << c.code << "/" << c.time;
  }
}

}  // namespace
