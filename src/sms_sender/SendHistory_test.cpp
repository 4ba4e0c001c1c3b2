// The history view, the detail dialog and the statistics view over queue
// rows moved by the carrier's stand-in.
#include "core/ModSpread.h"
#include "core/ModVendorDb.h"
#include "platform/forms/DTPicker.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SendHistory.h"
#include "sms_sender/SenderTestKit.h"
#include "sms_sender/dlgSMSShowDetail.h"
#include "tests/support/SmsDelivery.h"
#include "platform/forms/TestHooks.h"
#include "platform/workbook/WorkbookReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Runs the real main window against a test queue. Rows are written straight into the queue table
// and moved on by a simulated delivery, so each test decides which messages are waiting, delivered
// or failed before it searches.
class SendHistoryTest : public SenderTest {
 protected:
  void SetUp() override {
    SenderTest::SetUp();
    StartOnAccount();
  }
  // A queued message of `owner` at `when`, status '1'.
  void Queue(const char* name, const char* phone, const char* text, const char* when,
             const char* owner = "1234567890") {
    // The owner is stored as digits only, the form in which the search passes the licensee's
    // number. The default is the licensee under test; tests pass "9999999999" to check that
    // foreign rows stay out.
    Exec("INSERT INTO SMSTran (tran_id, tran_etc1, tran_phone, tran_msg, tran_date, tran_status, tran_regdate) "
         "VALUES (?, ?, ?, ?, ?, '1', '2026-05-01 00:00:00')",
         {owner, QString::fromUtf8(name), phone, QString::fromUtf8(text), when}, "sms");
  }
  void Deliver(const QHash<QString, QString>& failures = {}) {
    // `failures` maps a phone number to the carrier's result code, and due messages to other
    // numbers succeed. Messages dated after the fixed clock stay reservations.
    auto conn = OpenSmsDb();
    DeliverDueSms(*conn, failures);
  }
  qint64 KeyOf(const char* name) {
    // A name that is not found gives key 0 rather than an index error, since value() falls back to
    // a default.
    return Query("SELECT tran_pr FROM SMSTran WHERE tran_etc1 = ?", {QString::fromUtf8(name)}, "sms")
        .rows.value(0).value(0).toLongLong();
  }
  // The whole month, reservations ahead included.
  void Search() {
    // Set before the click because showing the view runs the search. Without it, reservations
    // dated later in May could fall outside the period.
    w->DTPSendDt(1)->SetDate(QDate(2026, 5, 31));
    w->BtnToolbarDis(kSmsHistoryView)->click();
  }
  // One joined text lets a single comparison check which rows are listed and in what order.
  QString Names() const {
    QStringList out;
    for (int r = 1; r <= w->fpSpreadSendList->MaxRows(); ++r) out << GetCellText(w->fpSpreadSendList, 6, r);
    return out.join(u',');
  }
  // Unlike SmsHistoryTick, this tells the blank picture (2) from an unknown one (-1), so a test
  // notices a cell that was given no picture from the set.
  int Tick(int row) const {
    const qint64 key = w->fpSpreadSendList->PictureAt(2, row).cacheKey();
    for (int i = 0; i < 3; ++i)
      if (key == SmsCheckPicture(i).cacheKey()) return i;
    return -1;
  }
};

// The list, filled as the statement steps, shows the procedure's rows cell
// by cell: each state with its made texts, a reservation still ahead with its
// box, and a code the carrier's table does not name.
TEST_F(SendHistoryTest, TheListShowsTheProceduresRowsCellByCell) {
  Queue("홍길동", "010-1111-1111", "안녕하세요", "2026-05-02 10:00:00");
  Queue("김철수", "010-2222-2222", "할인 50% 행사", "2026-05-03 10:00:00");
  Queue("박민수", "010-5555-5555", "점검", "2026-05-04 10:00:00");
  Queue("이영희", "010-3333-3333", "예약", "2026-05-20 10:00:00");
  // The message of 20 May is not due and stays a reservation. Code 2 has a reason text of its own;
  // code 9 has none and must fall back to the general text with the number in it.
  Deliver({{"010-2222-2222", "2"}, {"010-5555-5555", "9"}});
  Queue("최전송", "010-6666-6666", "보내는 중", "2026-05-05 10:00:00");
  // Sets the state between queued and finished by hand, as the simulated delivery takes messages
  // straight to their result. The row was queued after Deliver, so nothing else has changed it.
  Exec("UPDATE SMSTran SET tran_status = '2' WHERE tran_etc1 = '최전송'", {}, "sms");
  Search();
  ASSERT_TRUE(DBOpenSmsGatewayWithRetry());
  ASSERT_TRUE(DBOpenRecordset(QStringLiteral("EXEC sR_SendList ?, ?, ?, ?, ?, ?, ?, ?"),
                              {QStringLiteral("1234567890"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                               QStringLiteral("20260501"), QStringLiteral("20260531")}));
  Spread expected;
  expected.SetMaxCols(14);
  // Binding the procedure's own rows gives the expected grid, so the list's statement and its made
  // texts are checked against the procedure and not against copied literals. It has to happen
  // before DBCloseAll ends the recordset.
  expected.SetDataSource(gAdoRs->Data());
  DBCloseAll();
  // Checked before the cell loop, which would otherwise compare blank cells beyond the last row
  // and pass.
  ASSERT_EQ(expected.MaxRows(), 5);
  ASSERT_EQ(w->fpSpreadSendList->MaxRows(), 5);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 14; ++c)
      EXPECT_EQ(w->fpSpreadSendList->CellValue(c, r), expected.CellValue(c, r)) << r << ", " << c;
  // The order is that of the sending time: the fourth row was queued last but is dated 5 May,
  // before the reservation of 20 May.
  EXPECT_EQ(Names(), "홍길동,김철수,박민수,최전송,이영희");
  EXPECT_EQ(GetCellText(w->fpSpreadSendList, 14, 3), "기타 전송오류 (코드 9)");
  EXPECT_EQ(GetCellText(w->fpSpreadSendList, 3, 4), "전송중");
  // The rows are one delivered, one on its way and one still ahead; only the last gets an empty
  // box, the others the blank picture.
  EXPECT_EQ((QList<int>{Tick(1), Tick(4), Tick(5)}), (QList<int>{2, 2, 0}));
}

TEST_F(SendHistoryTest, TheSearchListsTheMonthByStateAndTextWithItsCount) {
  Search();
  EXPECT_EQ(w->LblSendListCnt->text(), "(검색된 전송내역이 없습니다.)");
  EXPECT_FALSE(w->chkAll->isEnabled());

  Queue("홍길동", "010-1111-1111", "안녕하세요", "2026-05-02 10:00:00");
  Queue("김철수", "010-2222-2222", "할인 50% 행사", "2026-05-03 10:00:00");
  // Differs from the row above only by the missing percent sign. The search for "50%" below must
  // not find it, which shows that the sign is matched literally and not as a wildcard.
  Queue("이영희", "010-3333-3333", "할인 50 행사", "2026-05-20 10:00:00");
  Queue("남의손님", "010-4444-4444", "할인 50% 행사", "2026-05-04 10:00:00", "9999999999");
  Deliver({{"010-2222-2222", "2"}});
  w->BtnSendListSerch_Click();
  EXPECT_EQ(w->LblSendListCnt->text(), "(총 : 3건이 검색되었습니다.)");
  EXPECT_TRUE(w->chkAll->isEnabled());
  EXPECT_EQ(Names(), "홍길동,김철수,이영희");
  EXPECT_EQ(GetCellText(w->fpSpreadSendList, 3, 2), "전송실패");
  EXPECT_EQ(GetCellText(w->fpSpreadSendList, 14, 2), "단말기 전원꺼짐");
  EXPECT_EQ((QList<int>{Tick(1), Tick(2), Tick(3)}), (QList<int>{2, 2, 0}));

  struct Case {
    int option, kind;
    const char* text;
    const char* names;
  } cases[] = {
      {1, 0, "", "이영희"},   {2, 0, "", "홍길동"},           {3, 0, "", "김철수"},
      {0, 2, "50%", "김철수"}, {0, 1, "3333", "이영희"},       {0, 0, " 길동 ", "홍길동"},
      {0, 1, "길동", ""},      {0, 0, "  ", "홍길동,김철수,이영희"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Setting the combo and the text starts no search. The click on the state button does, so each
    // case runs one search with all three values in place.
    w->CbSerch->setCurrentIndex(c.kind);
    w->txtSerch->setText(QString::fromUtf8(c.text));
    w->OptSendStatus(c.option)->click();
    EXPECT_EQ(Names(), QString::fromUtf8(c.names));
  }
  EXPECT_TRUE(Messages().isEmpty());
  QStringList states;
  for (int i = 0; i < 4; ++i) states << w->OptSendStatus(i)->text();
  EXPECT_EQ(states, (QStringList{" 전체", " 예약", " 성공", " 실패"}));

  // Periods over two months, or backwards, are refused and keep the list.
  w->DTPSendDt(0)->SetDate(QDate(2026, 4, 30));
  w->BtnSendListSerch_Click();
  EXPECT_EQ(LastMessage().text, "문자메시지 전송내역 : 조회기간은 월별로 검색이 가능합니다.");
  w->DTPSendDt(0)->SetDate(QDate(2026, 5, 20));
  // Both days are in May, so only the check for a backwards period can refuse this one.
  w->DTPSendDt(1)->SetDate(QDate(2026, 5, 10));
  w->BtnSendListSerch_Click();
  EXPECT_EQ(LastMessage().text, "문자메시지 전송내역 : 조회 시작일이 종료일보다 늦습니다.");
  EXPECT_EQ(LastMessage().title, "문자메시지");
}

TEST_F(SendHistoryTest, TheDetailShowsOneMessageAndCancelsOnlyAReservation) {
  Queue("김철수", "010-2222-2222", "할인 행사", "2026-05-03 10:00:00");
  Queue("이영희", "010-3333-3333", "예약 문자", "2026-05-20 10:00:00");
  Deliver({{"010-2222-2222", "2"}});
  Search();
  auto& d = forms::Get<dlgSMSShowDetail>();

  // A message that went: no cancel button, and F12 is refused.
  d.Sp_SMSDeTail(qint32(KeyOf("김철수")), "2026-05");
  EXPECT_EQ(d.LblSendSMS(0)->text(), "전송실패");
  EXPECT_EQ(d.LblSendSMS(1)->text(), "김철수");
  EXPECT_EQ(d.LblSendSMS(3)->text(), "2026-05-03 10:00:00");
  EXPECT_EQ(d.LblSendSMS(4)->text(), "단말기 전원꺼짐");
  EXPECT_EQ(d.LblTmpContent->text(), "할인 행사");
  // isHidden tells whether the button itself was hidden. isVisible would be false for any child of
  // a dialog that is not on screen and would prove nothing.
  EXPECT_TRUE(d.BtnSendS(0)->isHidden());
  // The key reaches the command without the button, so hiding the button is not enough and the
  // command has to refuse by itself.
  d.Form_KeyDown(Qt::Key_F12, {});
  EXPECT_EQ(LastMessage().text, "예약취소 : '전송완료','전송실패' 문자메시지는 취소를 하실수가 없습니다.!");
  d.Unload();

  // Another licensee's key shows nothing.
  Queue("남의손님", "010-4444-4444", "x", "2026-05-21 10:00:00", "9999999999");
  auto& other = forms::Get<dlgSMSShowDetail>();
  other.Sp_SMSDeTail(qint32(KeyOf("남의손님")), "2026-05");
  EXPECT_EQ(other.LblSendSMS(0)->text(), "");
  other.Unload();

  // Opened from the list: the reservation is cancelled, the list searched again.
  w->fpSpreadSendList->SetActiveCell(6, 2);
  // Registered before the click, because ShowModal does not return until the dialog has closed.
  // The active row 2 is the reservation, as the list runs by date.
  OnModal("dlgSMSShowDetail", [&](Form& f) {
    auto& dd = static_cast<dlgSMSShowDetail&>(f);
    EXPECT_EQ(dd.LblSendSMS(0)->text(), "예약중");
    EXPECT_FALSE(dd.BtnSendS(0)->isHidden());
    dd.BtnSendS(0)->click();
  });
  w->BtnSendListFun(0)->click();
  EXPECT_EQ(LastMessage().text, "정상적으로 문자메시지 예약취소를 완료하였습니다.!!");
  EXPECT_EQ(LastMessage().title, "문자메시지 예약취소");
  EXPECT_EQ(Names(), "김철수");
  EXPECT_EQ(Query("SELECT COUNT(*) FROM SMSTran WHERE tran_etc1 = '이영희'", {}, "sms").rows[0][0].toInt(), 0);

  // A reservation delivered while the dialog was open.
  Queue("박민수", "010-5555-5555", "곧", "2026-05-14 14:10:00");
  auto& late = forms::Get<dlgSMSShowDetail>();
  late.Sp_SMSDeTail(qint32(KeyOf("박민수")), "2026-05");
  // The dialog has already read the message as a reservation. Moving the clock one minute past its
  // time and delivering it makes that reading out of date, so the cancel must find out from the
  // database.
  FixClock("2026-05-14 14:11:00");
  Deliver();
  late.BtnSendS_Click(0);
  EXPECT_EQ(LastMessage().text, "이미 전송이 되었거나 발송된 내역이 없는 문자메시지입니다.");
  EXPECT_EQ(LastMessage().title, "문자메시지 취소 실패!!!");
}

TEST_F(SendHistoryTest, TickedReservationsAreEachTriedAndTheCountsShown) {
  Queue("첫째", "010-1111-1111", "a", "2026-05-20 10:00:00");
  Queue("둘째", "010-2222-2222", "b", "2026-05-21 10:00:00");
  Queue("셋째", "010-3333-3333", "c", "2026-05-22 10:00:00");
  Search();
  w->BtnSendListFun(1)->click();
  EXPECT_EQ(LastMessage().text,
            "문자메시지 예약취소 : 예약취소 대상을 선택하지 않았습니다. 취소할 대상을 체크하여 주십시오.");
  w->chkAll->click();  // inverts: all three ticked
  // Two clicks on row 3 untick and tick it again, which shows that columns 6 and 7 both act as the
  // box.
  w->fpSpreadSendList_Click(6, 3);
  w->fpSpreadSendList_Click(7, 3);
  ASSERT_EQ((QList<int>{Tick(1), Tick(2), Tick(3)}), (QList<int>{1, 1, 1}));

  // The carrier sends the second early, before the user says yes.
  Exec("UPDATE SMSTran SET tran_status = '3', tran_rslt = '0' WHERE tran_etc1 = ?", {QString::fromUtf8("둘째")}, "sms");
  ClearMessages();
  // The answer is queued before the click, since the question comes up while the click is being
  // handled.
  Answer(vb::vbYes);
  w->BtnSendListFun(1)->click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[0].text, "예약취소 : 총3건에 대한 문자메시지를 예약취소 하시겠습니까.?");
  // Three rows were ticked and two cancelled, leaving 3 - 2 = 1. The second row, sent early, did
  // not stop the third from being tried.
  EXPECT_EQ(Messages()[1].text, "취소결과 : 총 3건 중 2건을 예약취소 하였습니다. 1건은 취소하지 못했습니다.");
  EXPECT_EQ(Names(), "둘째");
  EXPECT_EQ(GetCellText(w->fpSpreadSendList, 3, 1), "전송완료");

  // All cancelled: the success text.
  Queue("넷째", "010-4444-4444", "d", "2026-05-23 10:00:00");
  w->BtnSendListSerch_Click();
  // Row 2 is the new reservation of 23 May; row 1 is the sent message of 21 May, which has no box.
  w->fpSpreadSendList_Click(2, 2);
  ClearMessages();
  Answer(vb::vbYes);
  w->BtnSendListFun(1)->click();
  EXPECT_EQ(LastMessage().text, "취소성공 : 정상적으로 1건에 대한 문자메시지를 예약 취소 하였습니다.!");
  EXPECT_EQ(Names(), "둘째");
}

TEST_F(SendHistoryTest, TheStatisticsShowTheYearsMonthsAndTheirDeliveredShare) {
  // March: 3 sent, 2 delivered; April: one failed; May: one waiting.
  Queue("a", "010-1111-1111", "x", "2026-03-01 10:00:00");
  Queue("b", "010-1111-1112", "x", "2026-03-02 10:00:00");
  Queue("c", "010-2222-2222", "x", "2026-03-03 10:00:00");
  Queue("d", "010-2222-2222", "x", "2026-04-03 10:00:00");
  Queue("e", "010-1111-1113", "x", "2026-05-20 10:00:00");
  // Another licensee's March message: if it were counted, the March total would be 4 instead of 3.
  Queue("f", "010-1111-1114", "x", "2026-03-20 10:00:00", "9999999999");
  // The failing number belongs to one message in March and the only one in April. The one of 20
  // May is not due yet.
  Deliver({{"010-2222-2222", "3"}});
  w->CbMonthYear->setCurrentText("2026년");
  w->BtnToolbarDis(kSmsStatisticsView)->click();
  Spread* g = w->fpSpreadMonth;
  auto column = [&](int col) {
    QStringList cells;
    // From top to bottom the rows are total, delivered, failed and rate, so "3|2|1|67" reads as a
    // month's whole result.
    for (int r = 1; r <= 4; ++r) cells << g->GetText(col, r);
    return cells.join(u'|');
  };
  EXPECT_EQ(column(1), "|||");
  // The cell holds 2 / 3 * 100 = 66.67 as a number, and the column's format shows it as 67.
  EXPECT_EQ(column(3), "3|2|1|67");
  // No delivery in April: the zero count stays blank, and so does the rate.
  EXPECT_EQ(column(4), "1||1|");
  // A waiting message counts in the total only, neither as delivered nor as failed.
  EXPECT_EQ(column(5), "1|||");
  // The sums are 3 + 1 + 1 = 5 sent, 2 delivered and 1 + 1 = 2 failed. The rate is (200 * 2 + 5) /
  // 10 = 40 from these sums; adding up the months' rates would give 67.
  EXPECT_EQ(column(13), "5|2|2|40%");
  EXPECT_EQ(g->GetText(3, 0), "3월");
  EXPECT_TRUE(Messages().isEmpty());

  // Another year from the combo: nothing sent.
  w->CbMonthYear->setCurrentText("2012년");
  w->CbMonthYear_Click();
  EXPECT_EQ(column(3), "|||");
  // The sum formulas show 0 over blank months, while the rate of zero sends is an empty text.
  EXPECT_EQ(column(13), "0|0|0|");
}

// Both exports read back with one header row, then the rows.
TEST_F(SendHistoryTest, TheHistoryAndStatisticsExportsHaveOneHeaderRow) {
  Queue("홍길동", "010-1111-1111", "안녕하세요", "2026-05-02 10:00:00");
  Search();
  const QString folder = Home() + QStringLiteral("/exports");
  QDir().mkpath(folder);
  const auto read = [&](const QString& title) {
    workbook::WorkbookReader r;
    workbook::SheetData d;
    // The export's file name is the title followed by the fixed clock's date, 14 May 2026.
    EXPECT_TRUE(r.Open(folder + u'/' + title + QStringLiteral("20260514.xlsx"))) << qPrintable(r.ErrorText());
    EXPECT_TRUE(r.ReadSheet(0, d));
    return d;
  };
  // The folder has to be queued before the click, because the export asks for it while it runs.
  testhooks::QueueFileAnswer(folder);
  w->BtnSendListFun(2)->click();
  const workbook::SheetData list = read(QStringLiteral("문자메시지 발송내역"));
  EXPECT_EQ(list.RowCount(), 2);
  // Still column 6, although columns 1, 4 and 5 are hidden: the export keeps the grid's column
  // numbers.
  EXPECT_EQ(list.Text(1, 6), "받는사람");
  EXPECT_EQ(list.Text(2, 6), "홍길동");

  w->CbMonthYear->setCurrentText("2026년");
  w->BtnToolbarDis(kSmsStatisticsView)->click();
  testhooks::QueueFileAnswer(folder);
  w->BtnMonthExcel->click();
  const workbook::SheetData sums = read(QStringLiteral("발송현황"));
  EXPECT_EQ(sums.RowCount(), w->fpSpreadMonth->MaxRows() + 1);
  EXPECT_EQ(sums.Text(1, 5), "5월");
  // The header takes the first sheet row, so sheet row 2 is grid row 1, May's total.
  EXPECT_EQ(sums.Text(2, 5), w->fpSpreadMonth->ShownText(5, 1));
  EXPECT_TRUE(Messages().isEmpty()) << qPrintable(MessageTexts().join(u'\n'));
}

TEST(SmsReceiveRate, TheYearsRateIsRoundedOnceHalfAwayFromZero) {
  // 12.46 percent must give 12: (249200 + 10000) / 20000 is 12.96, cut to 12. Rounding to 12.5
  // first and then again would give 13.
  EXPECT_EQ(SmsReceiveRateText(1246, 10000), "12%");
  EXPECT_EQ(SmsReceiveRateText(125, 1000), "13%");
  EXPECT_EQ(SmsReceiveRateText(2, 3), "67%");
  // Sends without a delivery give "0%", while no sends at all give an empty text, so the two stay
  // distinguishable.
  EXPECT_EQ(SmsReceiveRateText(0, 5), "0%");
  EXPECT_EQ(SmsReceiveRateText(0, 0), "");
}

}  // namespace
