/*
 * Drives the history list and the detail window through their own controls against a real log
 * table and a scripted web service. Each test logs rows, searches, and then compares the grid, the
 * count label and the recorded message boxes. The clock stands at one minute before midnight on 24
 * September 2012, so the send dates around that day decide what is still reserved.
 */
#include "quorrel/QuorrelHistory.h"

#include "core/ModSpread.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "quorrel/QuorrelDetail.h"
#include "quorrel/QuorrelTestKit.h"
#include "quorrel/QuorrelTransport.h"
#include "sms_sender/SendHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using Text = SmsSoapTestService;

// Starts the window once per test with an empty 2012 log and no recorded boxes, so row and box
// counts begin at zero.
class QuorrelHistoryTest : public QuorrelTest {
 protected:
  void SetUp() override {
    QuorrelTest::SetUp();
    // Must come before the window starts and before any search, since the expected states depend
    // on this day.
    FixClock(QStringLiteral("2012-09-24 23:59:00"));
    PutAccount();
    w = StartQuorrel();
    ASSERT_NE(w, nullptr);
    // Removes whatever the table holds after the start, leaving only the rows a test logs itself.
    Exec("DELETE FROM SMSLog_2012");
    ClearMessages();
  }
  // A log row: status, name, number, send time as stored, text; its key.
  qint64 Log(const char* status, const QString& name, const char* sendTime, const QString& text = QStringLiteral("안내"),
             const QVariant& errCd = QVariant(), const QVariant& errMsg = QVariant(), const char* table = "SMSLog_2012") {
    // The message number is 9 followed by a running count, so the first row of a test is 91 and
    // the second 92. The cancel test recognises its message by that number.
    Exec(QStringLiteral("INSERT INTO %1 (SMSStatus, SMSNo, SMSID, SendNm, SendTelNo, ReceiveTelNo, SMSContent, SendTime, "
                        "UserData1, ErrCd, ErrMsg, RegDt) VALUES (?, ?, 'shop', ?, '010-1111-2222', '02-555-0100', ?, ?, "
                        "'7', ?, ?, '2012-09-01 10:00:00')")
             .arg(QString::fromLatin1(table)),
         {QString::fromLatin1(status), QStringLiteral("9%1").arg(++made_), name, text, QString::fromLatin1(sendTime),
          errCd, errMsg});
    // The row just added has the highest key in its table.
    return Query(QStringLiteral("SELECT MAX(SMSKey) FROM %1").arg(QString::fromLatin1(table))).rows[0][0].toLongLong();
  }
  // Sets every control of the search bar, defaults included, so nothing carries over from an
  // earlier search, and then presses the real button.
  void Search(const QDate& from, const QDate& to, int state = 0, int kind = 0, const QString& text = QString()) {
    w->DTPSendDt(0)->SetDate(from);
    w->DTPSendDt(1)->SetDate(to);
    w->OptSendStatus(state)->setChecked(true);
    w->CbSerch->setCurrentIndex(kind);
    w->txtSerch->setText(text);
    w->BtnSendListSerch->click();
  }
  // "name:state:tick" of each listed row.
  QStringList Listed() {
    QStringList out;
    Spread* s = w->fpSpreadSendList;
    for (int r = 1; r <= s->MaxRows(); ++r)
      out << s->GetText(5, r) + u':' + s->GetText(4, r) + u':' + QString::number(SmsHistoryTick(s, r));
    // The picture is read back as its number, so "내일:성공:0" is a sent state with an open box.
    return out;
  }
  frmSMSMain* w = nullptr;
  int made_ = 0;
};

// The two dates lie either side of New Year. The label is given a text of its own first, because a
// search that ran would replace it with a count.
TEST_F(QuorrelHistoryTest, DatesOfTwoYearsAreRefusedWithoutAQuery) {
  Log("1", QStringLiteral("김"), "2012-12-30 10-00");
  w->LblSendListCnt->setText(QStringLiteral("earlier"));
  Search(QDate(2012, 12, 28), QDate(2013, 1, 3));
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("문자메시지 전송내역은 같은연도에 한해서 검색이 가능합니다.!"));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 전송내역"));
  EXPECT_EQ(w->LblSendListCnt->text(), QStringLiteral("earlier")) << "no search ran";
}

TEST_F(QuorrelHistoryTest, StatesFiltersAndPicturesAgreeOnOneToday) {
  // 23:59 on 24 September: tomorrow's reservation is open, today's is not.
  Log("1", QStringLiteral("내일"), "2012-09-25-09-00");
  Log("1", QStringLiteral("오늘"), "2012-09-24-23-50");
  // Its date is after today, so the greyed box must come from the failed status and not from the
  // date.
  Log("2", QStringLiteral("실패"), "2012-09-26-09-00", QStringLiteral("x"), QStringLiteral("E100"), QStringLiteral("잔액"));
  Log("0", QStringLiteral("접수"), "2012-09-27-09-00");
  Log("0", QStringLiteral("지난접수"), "2012-09-20 09-00");
  const QDate from(2012, 9, 1), to(2012, 9, 30);
  QStringList states;
  // The option texts are checked to tie each index to its meaning before the cases below rely on
  // it.
  for (int i = 0; i < 4; ++i) states << w->OptSendStatus(i)->text();
  EXPECT_EQ(states, (QStringList{" 전체", " 예약중", " 완료", " 실패"}));
  const struct {
    int state;
    QStringList rows;  // latest send time first
  } cases[] = {
      {0, {"접수:예약중:0", "실패:실패:2", "내일:성공:0", "오늘:성공:2", "지난접수:예약중:2"}},
      {1, {"내일:성공:0"}},
      {2, {"오늘:성공:2"}},
      {3, {"실패:실패:2"}},
  };
  // All five rows carry different days, so their order is fixed: 27, 26, 25, 24 and 20 September.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    Search(from, to, c.state);
    EXPECT_EQ(Listed(), c.rows);
  }
  Search(from, to);
  Spread* s = w->fpSpreadSendList;
  // Row 3 was stored with a dash before the time and row 5 with a space; both must show alike.
  EXPECT_EQ(s->GetText(7, 3), QStringLiteral("2012-09-25 09:00"));
  EXPECT_EQ(s->GetText(7, 5), QStringLiteral("2012-09-20 09:00"));
  EXPECT_EQ(s->GetText(9, 2), QStringLiteral("E100"));
  EXPECT_EQ(s->GetText(10, 2), QStringLiteral("잔액"));
  EXPECT_EQ(w->LblSendListCnt->text(), QStringLiteral("(총 : 5건이 검색되었습니다.)"));
  EXPECT_TRUE(w->chkAll->isEnabled());
  EXPECT_TRUE(Messages().isEmpty());
}

// The first two rows are one minute apart across the end of the month, so a bound that is off by a
// day would lose one or let the other in.
TEST_F(QuorrelHistoryTest, TheDatesBoundTheSendDayAndTheTextIsTakenLiterally) {
  Log("1", QStringLiteral("말일"), "2012-09-30 23-59", QStringLiteral("50% 할인"));
  Log("1", QStringLiteral("다음달"), "2012-10-01 00-00", QStringLiteral("50% 할인"));
  Log("1", QStringLiteral("오십"), "2012-09-10 10-00", QStringLiteral("500 할인"));
  Log("1", QStringLiteral("밑줄_"), "2012-09-11 10-00");
  const QDate day(2012, 9, 30);
  // The same day at both ends must still find that day's messages, up to 23:59.
  Search(day, day);
  EXPECT_EQ(Listed(), QStringList{"말일:성공:0"});
  // As wildcards, "50%" would also find "500 할인" and "_" would find every name. All rows share the
  // number with 1111, so that case lists the three inside the dates, and blanks alone count as no
  // search text.
  const struct {
    int kind;
    const char* text;
    QStringList rows;
  } cases[] = {
      {2, "50%", {"말일:성공:0"}},
      {0, "_", {"밑줄_:성공:2"}},
      {1, "1111", {"말일:성공:0", "밑줄_:성공:2", "오십:성공:2"}},
      {0, "   ", {"말일:성공:0", "밑줄_:성공:2", "오십:성공:2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Search(QDate(2012, 9, 1), day, 0, c.kind, QString::fromUtf8(c.text));
    EXPECT_EQ(Listed(), c.rows);
  }
}

// Two ways to an empty list: a table without rows, and a year without a table. Neither may raise a
// message box.
TEST_F(QuorrelHistoryTest, NoRowsAndAYearWithoutATableGiveAnEmptyList) {
  Search(QDate(2012, 9, 1), QDate(2012, 9, 30));
  EXPECT_EQ(w->LblSendListCnt->text(), QStringLiteral("(검색된 전송내역이 없습니다.)"));
  EXPECT_FALSE(w->chkAll->isEnabled());
  // Makes sure the table is absent, whatever ran earlier on this database.
  Exec("DROP TABLE IF EXISTS SMSLog_2051");
  Search(QDate(2051, 1, 1), QDate(2051, 1, 31));
  EXPECT_EQ(w->fpSpreadSendList->MaxRows(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(QuorrelHistoryTest, ManyRowsAreCountedWithSeparators) {
  // One recursive statement makes the 1,234 rows, enough for the count to need a thousands
  // separator.
  Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1234) "
       "INSERT INTO SMSLog_2012 (SMSStatus, SMSNo, SMSID, SendNm, SendTime, UserData1, RegDt) "
       "SELECT '1', '1', 'shop', 'n', '2012-09-10 10-00', '7', '2012-09-10 10:00:00' FROM n");
  Search(QDate(2012, 9, 1), QDate(2012, 9, 30));
  EXPECT_EQ(w->LblSendListCnt->text(), QStringLiteral("(총 : 1,234건이 검색되었습니다.)"));
}

// Latest first, the rows are 27, 26, 25 and 24 September. Rows 1 to 3 can be ticked and row 4,
// dated today, is greyed.
TEST_F(QuorrelHistoryTest, TicksAskBeforeTheCancelAndAGreyedBoxSaysWhy) {
  Log("1", QStringLiteral("가"), "2012-09-25-09-00");
  Log("1", QStringLiteral("나"), "2012-09-26-09-00");
  Log("1", QStringLiteral("다"), "2012-09-27-09-00");
  Log("1", QStringLiteral("지난"), "2012-09-24 09-00");
  Search(QDate(2012, 9, 1), QDate(2012, 9, 30));
  w->fpSpreadSendList_Click(2, 4);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("문자메시지 예약확인 : 이미 전송된 문자메시지는 취소가 불가능합니다."));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메세지 예약취소"));
  ClearMessages();
  // Nothing is ticked yet, so the command must stop with a hint and not reach the confirmation.
  w->BtnSendListFun(1)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text,
            QStringLiteral("문자메시지 예약취소 : 예약취소 대상을 선택하지 않았습니다. 취소할 대상을 체크하여 주십시오."));
  w->fpSpreadSendList_Click(6, 1);
  EXPECT_EQ(SmsHistoryTick(w->fpSpreadSendList, 1), 0) << "only the tick column ticks";
  for (int r = 1; r <= 3; ++r) w->fpSpreadSendList_Click(2, r);
  ClearMessages();
  // Answering no must leave the three ticks in place, and the yes below relies on them.
  Answer(vb::vbNo);
  w->BtnSendListFun(1)->click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, QStringLiteral("예약취소확인 : 총3건에 대한 문자메시지를 예약취소 하시겠습니까.?"));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("예약취소"));
  EXPECT_EQ(Listed(), (QStringList{"다:성공:1", "나:성공:1", "가:성공:1", "지난:성공:2"}));

  ASSERT_TRUE(Service().Running());
  // One scripted answer is given, while three calls are expected, one for each ticked row.
  Service().Script({Text::Text(SmsAnswer("True", "1", "", ""))});
  Answer(vb::vbYes);
  // The handler is set before the click, because the click does not return until the modal dialog
  // has closed.
  OnModal("MakeSMSTransport",
          [&](Form& f) { static_cast<quorrel::MakeSMSTransport&>(f).BtnSendS(0)->click(); });
  w->BtnSendListFun(1)->click();
  EXPECT_EQ(Service().Calls().size(), 3);
  EXPECT_EQ(Listed(), QStringList{"지난:성공:2"}) << "searched again after the dialog";
}

// Checks the window's state and reason for each kind of row, then a refused cancel, and last a
// cancel the service rejects and one it accepts. The reserved message is logged first, so it has
// number 91 and the lowest key.
TEST_F(QuorrelHistoryTest, TheDetailShowsTheStateAndCancelsAReservation) {
  const qint64 tomorrow = Log("1", QStringLiteral("내일"), "2012-09-25-09-00");
  const struct {
    const char* status;
    const char* sendTime;
    // An absent error text hides the code E1 in the second case, while an absent code leaves empty
    // brackets after the text in the fourth.
    QVariant errCd, errMsg;
    const char* state;
    const char* reason;
  } cases[] = {
      {"1", "2012-09-25-09-00", {}, {}, "예약중", ""},
      {"1", "2012-09-24 23-00", QStringLiteral("E1"), {}, "전송완료", ""},
      {"2", "2012-09-26-09-00", QStringLiteral("E100"), QStringLiteral("잔액부족"), "전송실패", "잔액부족(E100)"},
      {"2", "2012-09-26-09-00", {}, QStringLiteral("거절"), "전송실패", "거절()"},
      {"0", "2012-09-01-09-00", {}, {}, "예약중", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const qint64 key = Log(c.status, QStringLiteral("이"), c.sendTime, QStringLiteral("본문"), c.errCd, c.errMsg);
    quorrel::dlgSMSShowDetail d;
    d.Sp_SMSDeTail(qint32(key), QStringLiteral("2012"));
    EXPECT_EQ(d.LblSendSMS(0)->text(), QString::fromUtf8(c.state));
    EXPECT_EQ(d.LblSendSMS(3)->text(), QString::fromLatin1(c.sendTime)) << "as stored";
    EXPECT_EQ(d.LblSendSMS(4)->text(), QString::fromUtf8(c.reason));
    EXPECT_EQ(d.LblTmpContent->text(), QStringLiteral("본문"));
  }
  // Not reserved: refused, nothing asked of the service.
  Search(QDate(2012, 9, 1), QDate(2012, 9, 30));
  ClearMessages();
  {
    quorrel::dlgSMSShowDetail d;
    // The cases above logged five rows after the reserved one, so its key plus 2 is the second
    // case, sent on 24 September and no longer reserved.
    d.Sp_SMSDeTail(qint32(tomorrow + 2), QStringLiteral("2012"));
    d.BtnSendS(0)->click();
  }
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text,
            QStringLiteral("이미 전송을 완료 하였거나 전송실패된  문자메시지는 예약취소를 하실수가 없습니다.!!!"));
  EXPECT_EQ(Messages()[0].title, QStringLiteral("문자메시지 예약취소"));

  ASSERT_TRUE(Service().Running());
  const struct {
    QJsonObject answer;
    const char* text;
    const char* title;
    // The log holds six rows by now, the reserved message and the five cases. The rejected cancel
    // keeps all six and the accepted one leaves five, so the rejected one has to run first.
    int rows;
  } cancels[] = {
      {Text::Text(SmsAnswer("False", "", "E200", "이미 발송")), "이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.",
       "문자메시지 취소 실패!!!", 6},
      {Text::Text(SmsAnswer("True", "", "", "")), "정상적으로 문자메시지 예약취소를 완료하였습니다.!!",
       "문자메시지 예약취소", 5},
  };
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.title);
    ClearMessages();
    Service().Script({c.answer});
    bool closedFirst = false;
    OnModal("dlgSMSShowDetail", [&](Form& f) {
      static_cast<quorrel::dlgSMSShowDetail&>(f).BtnSendS(0)->click();
      // Read inside the handler, straight after the click: one box was recorded and the window is
      // no longer registered.
      closedFirst = Messages().size() == 1 && forms::Find(QStringLiteral("dlgSMSShowDetail")) == nullptr;
    });
    quorrel::OpenDetail(qint32(tomorrow), QStringLiteral("2012"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, QString::fromUtf8(c.text));
    EXPECT_EQ(Messages()[0].title, QString::fromUtf8(c.title));
    EXPECT_TRUE(closedFirst) << "the window goes before the box";
    // The number travels from the log row through the tag of the content label to the service
    // call.
    EXPECT_EQ(Service().Calls().last().args[3], QStringLiteral("91"));
    EXPECT_EQ(w->fpSpreadSendList->MaxRows(), c.rows) << "the history is searched again";
  }
}

}  // namespace
