/*
 * Tests the schedule editor through the calendar that opens it, against a real table. Each test
 * has the calendar run its add or edit command, acts inside the modal editor, and then checks the
 * stored rows, the last message and often the calendar's day captions. The clock is fixed and the
 * 10th is chosen beforehand, so dates and times are known values.
 */
#include "occupancy/dlgUpdateMonth.h"

#include "occupancy/frmMonthDays.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Holds a loaded calendar with 2026-02-10 chosen; the tests reach the editor through InEditor.
class ScheduleEditorTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Clock and login are set before the calendar loads, so it already opens on the fixed month
    // and user.
    FixClock("2026-02-15 09:30");
    LoginAs(0);
    calendar_ = &forms::Get<frmMonthDays>();
    calendar_->Load();
    calendar_->Activate();
    calendar_->BtnDays_Click(9);  // 2026-02-10
  }
  void TearDown() override {
    // The editor goes before the calendar it refreshes. A test that saved or closed it has already
    // unloaded it, and Find then returns null.
    for (const char* name : {"dlgUpdateMonth", "frmMonthDays"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // The calendar's command opens the editor; `body` acts in it.
  void InEditor(int command, const std::function<void(dlgUpdateMonth&)>& body) {
    // The handler must be in place before the command, which opens the modal form. The shown flag
    // catches an editor that did not open; otherwise the checks in the body would be skipped and
    // the test would pass.
    bool shown = false;
    OnModal("dlgUpdateMonth", [&](Form& f) {
      shown = true;
      body(static_cast<dlgUpdateMonth&>(f));
    });
    calendar_->BtnFunc_Click(command);
    EXPECT_TRUE(shown);
  }
  // The tests read these columns by position, so r[0] is the date and r[7] the owner; a change of
  // the column order has to be followed there.
  adodb::ResultData Rows() {
    return Query("SELECT MonthDt, MonthTime, MonthType, SubJect, MContent, MResult, KnewType, AdminCd FROM DaysMonth "
                 "ORDER BY MonthID");
  }
  frmMonthDays* calendar_ = nullptr;
};

}  // namespace

TEST_F(ScheduleEditorTest, ANewEntryNeedsSubjectAndContentAndRefreshesTheCalendar) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (5, '이직원', 'lee', '1', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (5, 'D0011', '1', '1')");
  // Logging in as user 5 instead of the fixture's 0 lets the last column show that the entry
  // belongs to whoever saved it. The rights are loaded after the login and the inserts they depend
  // on.
  LoginAs(5, "1", 0, "이직원");
  LoadRights();
  InEditor(0, [&](dlgUpdateMonth& d) {
    // The date comes from the day chosen in the calendar, not from the clock's 15th, while the
    // time is the clock's.
    EXPECT_EQ(d.DTPMonthDt(0)->Date(), QDate(2026, 2, 10));
    EXPECT_EQ(d.DTPMonthDt(1)->Text(), "09:30");
    EXPECT_TRUE(d.OptType(0)->isChecked());
    EXPECT_TRUE(d.OptAlType(1)->isChecked());
    // Both texts are empty here, and the message names the subject because that is checked first.
    d.BtnFunc_Click(0);
    EXPECT_EQ(LastMessage().text, "제목은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
    EXPECT_EQ(LastMessage().title, "제목");
    testsupport::TypeText(d.txtUpdate(1), "거래처 방문");
    d.Form_KeyDown(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(LastMessage().text, "내용은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
    EXPECT_TRUE(Rows().rows.isEmpty());
    d.txtUpdate2->setPlainText("  견적서 전달  ");
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(LastMessage().text, "정상적으로 2026-02-10에 대한 일정을 등록 하였습니다.");
  EXPECT_EQ(LastMessage().title, "일정 등록완료");
  const auto rows = Rows();
  ASSERT_EQ(rows.rows.size(), 1);
  const QVariantList& r = rows.rows[0];
  EXPECT_EQ(r[0].toString(), "2026-02-10");
  EXPECT_EQ(r[1].toString(), "09:30");
  EXPECT_EQ(r[2].toString(), "0");
  EXPECT_EQ(r[3].toString(), "거래처 방문");
  // The content was set with blanks around it and is stored trimmed.
  EXPECT_EQ(r[4].toString(), "견적서 전달");
  // An empty result is stored as null, not as an empty text.
  EXPECT_TRUE(r[5].isNull());
  EXPECT_EQ(r[6].toString(), "1");
  EXPECT_EQ(r[7].toInt(), 5);
  EXPECT_EQ(calendar_->BtnDays(9)->Caption(), "10\r\n▣ 거래처 ~");
  EXPECT_EQ(calendar_->fpSpread->MaxRows(), 0);
  EXPECT_EQ(forms::Find("dlgUpdateMonth"), nullptr);
}

TEST_F(ScheduleEditorTest, TheSubjectHoldsFiftyBytesOfTypedHangul) {
  InEditor(0, [&](dlgUpdateMonth& d) {
    // 25 syllables at two bytes each make exactly 50, so the 26th is refused, and so is the
    // one-byte "a" after it.
    testsupport::TypeText(d.txtUpdate(1), QString(26, QChar(u'가')));
    EXPECT_EQ(d.txtUpdate(1)->text(), QString(25, QChar(u'가')));
    testsupport::TypeText(d.txtUpdate(1), "a");
    EXPECT_EQ(d.txtUpdate(1)->text().size(), 25);
    d.txtUpdate2->setFocus();
    // 101 one-byte letters are well under the memo's 255 bytes, so this shows the limit of 100
    // characters.
    testsupport::TypeText(d.txtUpdate2, QString(101, QChar(u'x')));
    EXPECT_EQ(d.txtUpdate2->toPlainText().size(), 100);
    d.BtnFunc_Click(0);
  });
  const auto rows = Rows();
  ASSERT_EQ(rows.rows.size(), 1);
  EXPECT_EQ(rows.rows[0][3].toString(), QString(25, QChar(u'가')));
}

TEST_F(ScheduleEditorTest, AnEditKeepsTheOwnerAndNamesTheNewDate) {
  // The owner is 8 while user 0 is logged in, so an update that rewrote the owner would show.
  Exec("INSERT INTO DaysMonth (MonthDt, MonthTime, MonthType, SubJect, MContent, MResult, KnewType, AdminCd) "
       "VALUES ('2026-02-10', '14:00', '0', '회의', '주간 회의', '결정', '0', 8)");
  // Chosen again so that the calendar picks up the row, which was inserted after the fixture's
  // first click.
  calendar_->BtnDays_Click(9);
  InEditor(1, [&](dlgUpdateMonth& d) {
    EXPECT_EQ(d.txtUpdate(1)->text(), "회의");
    EXPECT_EQ(d.txtUpdate3->toPlainText(), "결정");
    EXPECT_EQ(d.DTPMonthDt(1)->Text(), "14:00");
    EXPECT_TRUE(d.OptAlType(0)->isChecked());
    d.DTPMonthDt(0)->PickDate(QDate(2026, 2, 12));
    d.OptType(1)->setChecked(true);
    d.OptAlType(1)->setChecked(true);
    d.txtUpdate3->clear();
    d.BtnFunc_Click(0);
  });
  EXPECT_EQ(LastMessage().text, "정상적으로 2026-02-12에 대한 일정을 수정 하였습니다.");
  EXPECT_EQ(LastMessage().title, "일정 수정완료");
  const auto rows = Rows();
  ASSERT_EQ(rows.rows.size(), 1);
  EXPECT_EQ(rows.rows[0][0].toString(), "2026-02-12");
  EXPECT_EQ(rows.rows[0][2].toString(), "1");
  EXPECT_TRUE(rows.rows[0][5].isNull());
  EXPECT_EQ(rows.rows[0][6].toString(), "1");
  EXPECT_EQ(rows.rows[0][7].toInt(), 8);
  // Now another user's personal entry: gone from this user's calendar.
  EXPECT_EQ(calendar_->BtnDays(11)->Caption(), "12");
}

TEST_F(ScheduleEditorTest, SavingAnEntryDeletedMeanwhileFailsAndKeepsTheEditorOpen) {
  Exec("INSERT INTO DaysMonth (MonthDt, MonthTime, MonthType, SubJect, MContent, KnewType, AdminCd) "
       "VALUES ('2026-02-10', '14:00', '0', '회의', '주간 회의', '1', 0)");
  calendar_->BtnDays_Click(9);
  InEditor(1, [&](dlgUpdateMonth& d) {
    // The row goes while the editor holds its values, so the update finds no entry to change.
    Exec("DELETE FROM DaysMonth");
    d.BtnFunc_Click(0);
    EXPECT_TRUE(LastMessage().text.contains("일정 정보를 찾을 수 없습니다.")) << LastMessage().text.toStdString();
    EXPECT_TRUE(d.IsLoaded());
    EXPECT_EQ(d.txtUpdate(1)->text(), "회의");
    // The failed save left the editor open, so the test has to close it.
    d.Form_KeyDown(Qt::Key_Escape, Qt::NoModifier);
  });
  EXPECT_TRUE(Rows().rows.isEmpty());
  EXPECT_EQ(forms::Find("dlgUpdateMonth"), nullptr);
}
