/*
 * Checks the staff schedule calendar: the layout of months, who sees which entries, what a refused
 * read leaves on screen, and deletion. Entries are inserted first, then the form is loaded and
 * activated, and its captions, colours, list and messages are compared. The clock has to be fixed
 * before the form opens, since the opening month and the highlighted day come from it.
 */
#include "occupancy/frmMonthDays.h"

#include "core/UserAdminView.h"
#include "occupancy/dlgUpdateMonth.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "shell/FrmLogin.h"
#include "tests/support/MarrowbyTest.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Fixture that logs in as user 0; tests about rights change to staff member 7 through LoginStaff
// before opening the form.
class ScheduleCalendarTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdateMonth", "frmMonthDays"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  frmMonthDays& Open() {
    auto& f = forms::Get<frmMonthDays>();
    f.Load();
    f.Activate();
    return f;
  }
  // The content is the subject followed by 내용, so a test can tell the two texts apart. knew
  // defaults to 1, which keeps an entry out of the login reminder; 0 makes it a candidate.
  void Entry(const QString& date, const QString& time, const QString& type, const QString& subject, int owner,
             const QString& knew = "1") {
    Exec("INSERT INTO DaysMonth (MonthDt, MonthTime, MonthType, SubJect, MContent, KnewType, AdminCd) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)",
         {date, time, type, subject, subject + " 내용", knew, owner});
  }
  // The staff member 7 with these rights of the calendar.
  void LoginStaff(const QString& read, const QString& del = "1") {
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, Approve, UseType) VALUES (7, '김직원', 'kim', '1', '0')");
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert, IsUpdate, IsDelete) VALUES (7, 'D0011', ?, '1', '1', ?)",
         {read, del});
    LoginAs(7, "1", 0, "김직원");
    LoadRights();
  }
  // Gathers the tags of all cells, which hold the day number inside the month and nothing outside
  // it.
  static QStringList DayTags(frmMonthDays& f) {
    QStringList tags;
    for (int i = 0; i < MonthGrid::kCells; ++i) tags << f.BtnDays(i)->Tag;
    return tags;
  }
};

}  // namespace

// Opens the form under three dates, moves to the month wanted and checks every cell against the
// first and last cell computed by hand. August 2026 starts in cell 6, so day 31 is cell 36 and the
// highlighted day 15 is cell 20.
TEST_F(ScheduleCalendarTest, LaysOutTheMonthWithTodaysDayNumberAndTheHolidays) {
  Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-02-16', '설날'), ('2026-08-15', '광복절')");
  struct Case {
    const char* today;
    int moves;  // months forward (negative: back)
    const char* month;
    int firstCell, lastCell, litCell;  // litCell -1: no day highlighted
  };
  const Case cases[] = {
      {"2026-02-15 09:00", 0, "2026년 02월", 0, 27, 14},   // Sunday start, 28 days: four rows exactly
      {"2026-02-15 09:00", 6, "2026년 08월", 6, 36, 20},   // Saturday start, 31 days
      {"2026-12-31 09:00", -1, "2026년 11월", 0, 29, -1},  // the 31st in a 30-day month
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    FixClock(QString::fromLatin1(c.today));
    auto& f = Open();
    // Index 1 moves a month forward and index 0 a month back.
    for (int i = 0; i < std::abs(c.moves); ++i) f.BtnMoveMonth_Click(c.moves > 0 ? 1 : 0);
    EXPECT_EQ(f.PlMonth->text(), QString::fromUtf8(c.month));
    EXPECT_EQ(f.PlNowMonth->text(), QString::fromUtf8(c.month) + " 월간일정");
    const QStringList tags = DayTags(f);
    for (int i = 0; i < MonthGrid::kCells; ++i) {
      const bool inMonth = i >= c.firstCell && i <= c.lastCell;
      ASSERT_EQ(tags[i], inMonth ? QString::number(i - c.firstCell + 1) : QString()) << i;
      if (!inMonth) EXPECT_EQ(f.BtnDays(i)->Caption(), "");
      if (!inMonth) continue;
      const bool lit = i == c.litCell;
      EXPECT_EQ(f.BtnDays(i)->BackColor(), lit ? 0xC0C0C0u : 0xFFFFFFu) << i;
      EXPECT_EQ(f.BtnDays(i)->Bold(), lit) << i;
      // The cell number modulo 7 is the weekday column, 0 for Sunday and 6 for Saturday; both have
      // a colour of their own.
      const quint32 column = i % 7 == 0 ? 0xFFu : i % 7 == 6 ? 0xC00000u : 0x80000012u;
      // A holiday name follows the day number after a space, and there are no entries here whose
      // marks could bring in another. 15 August 2026 falls on a Saturday, so this also shows that
      // the holiday colour wins over the column's.
      const bool holiday = f.BtnDays(i)->Caption().contains(' ');
      EXPECT_EQ(f.BtnDays(i)->ForeColor(), holiday ? 0xFFu : column) << i;
    }
    // The next case sets another date, which takes effect only when the form is loaded afresh.
    f.Unload();
  }
  FixClock("2026-02-15 09:00");
  auto& f = Open();
  EXPECT_EQ(f.BtnDays(15)->Caption(), "16 설날");
  EXPECT_EQ(f.BtnDays(15)->ForeColor(), 0xFFu);
  EXPECT_EQ(f.Panel1(13)->text(), "2026년 02월 15일 일요일");
  EXPECT_EQ(f.Caption(), "스케줄관리");
}

// Mixes shared entries, type 0, with personal ones, type 1, of user 7 and another user. User 7
// must see the shared ones and their own, in the month, in the list and in the reminder.
TEST_F(ScheduleCalendarTest, ShowsAllUsersEntriesAndOnlyTheUsersOwnPersonalOnes) {
  FixClock("2026-02-15 09:00");
  Exec("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES ('2026-02-16', '설날')");
  Entry("2026-02-16", "14:00", "0", "전체회의 준비", 8);
  Entry("2026-02-16", "09:30", "1", "내 일", 7);
  // The earliest entry of the day, so it would come first in the caption and the list if personal
  // entries of others were let through.
  Entry("2026-02-16", "08:00", "1", "남의 개인일정", 8);
  Entry("2026-02-10", "10:00", "1", "내 지난 일", 7, "0");
  Entry("2026-02-20", "10:00", "0", "다음 주 일", 8, "0");
  Entry("2026-03-16", "10:00", "0", "다음 달", 8);
  LoginStaff("1");
  auto& f = Open();
  // A holiday and two entries: three lines; a short subject in full, then "~".
  EXPECT_EQ(f.BtnDays(15)->Caption(), "16 설날\r\n▣ 내 일~\r\n▣ 전체회의~");
  EXPECT_EQ(f.BtnDays(9)->Caption(), "10\r\n▣ 내 지난~");

  f.BtnDays_Click(15);
  EXPECT_EQ(f.SelectedDate(), "2026-02-16");
  EXPECT_EQ(f.Panel1(13)->text(), "2026-02-16");
  EXPECT_EQ(f.BtnDays(15)->BackColor(), 0xC0C0C0u);
  EXPECT_EQ(f.BtnDays(14)->BackColor(), 0xFFFFFFu);
  ASSERT_EQ(f.fpSpread->MaxRows(), 2);  // by time
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "개인");
  EXPECT_EQ(f.fpSpread->GetText(4, 1), "09:30");
  EXPECT_EQ(f.fpSpread->GetText(5, 2), "전체회의 준비");
  EXPECT_EQ(f.PlContentSubject->text(), "내 일");
  EXPECT_EQ(f.LblContent(0)->text(), "내 일 내용");

  // The login reminder keeps to the same rule: unconfirmed, up to today.
  ASSERT_TRUE(DBOpenConnection());
  const QString reminder = FrmLogin::ScheduleReminderText();
  DBCloseAll();
  // Of the two entries with knew 0 that the user may see, the one of 20 February lies after today,
  // the 15th, which leaves one.
  EXPECT_TRUE(reminder.startsWith("총 1개의 확인되지 않은 일정이 있습니다.!!")) << reminder.toStdString();
  EXPECT_TRUE(reminder.contains("내 지난 일"));

  // A blank cell does nothing; a month move clears the list and keeps the date.
  f.BtnDays_Click(41);
  EXPECT_EQ(f.SelectedDate(), "2026-02-16");
  f.BtnMoveMonth_Click(1);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  // Marking the new month clears the rows but does not refresh the details, so the old subject
  // stays.
  EXPECT_EQ(f.PlContentSubject->text(), "내 일");
  EXPECT_EQ(f.SelectedDate(), "2026-02-16");
  EXPECT_EQ(f.BtnDays(f.DayGrid->CellOfDay(16))->Caption(), "16\r\n▣ 다음 달~");
  // The highlight is on the 15th, the day of the fixed clock, although the selected date is still
  // the 16th.
  EXPECT_EQ(f.BtnDays(f.DayGrid->CellOfDay(15))->BackColor(), 0xC0C0C0u);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ScheduleCalendarTest, WithoutTheReadRightTheDaysShowButNoEntries) {
  FixClock("2026-02-15 09:00");
  Entry("2026-02-16", "14:00", "0", "전체회의", 8);
  LoginStaff("0");
  auto& f = Open();
  EXPECT_EQ(f.BtnDays(15)->Caption(), "16");
  EXPECT_EQ(Messages().size(), 1);
  // The check comes again at the next activation.
  forms::Get<dlgUpdateMonth>().Load();
  forms::Get<dlgUpdateMonth>().Activate();
  forms::Get<dlgUpdateMonth>().Unload();
  f.Activate();
  // A refusal leaves marked_ false, so this calendar checks and reports again when it is
  // activated.
  EXPECT_EQ(Messages().size(), 2);
  f.BtnDays_Click(15);
  // The click still moves the highlight; only the reading of entries is refused, with a third
  // message.
  EXPECT_EQ(f.BtnDays(15)->BackColor(), 0xC0C0C0u);
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Messages().size(), 3);
}

TEST_F(ScheduleCalendarTest, DeleteAsksFirstAndAnEntryGoneMeanwhileIsAFailure) {
  FixClock("2026-02-15 09:00");
  Entry("2026-02-16", "14:00", "0", "전체회의", 0);
  Entry("2026-02-16", "15:00", "0", "고객 방문", 0);
  auto& f = Open();
  f.BtnDays_Click(15);
  // The list runs by time, so row 2 is the 15:00 visit named in the question below.
  f.fpSpread->SetActiveCell(1, 2);
  // The answer has to be set before the command, because the question comes up inside it.
  Answer(vb::vbNo);
  f.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 고객 방문에 대한 일정을 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().title, "일정 삭제");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DaysMonth").toInt(), 2);

  Answer(vb::vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 삭제 되었습니다.");
  EXPECT_EQ(LastMessage().title, "삭제완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DaysMonth").toInt(), 1);
  // The day was listed again after the deletion, and the caption below lost the deleted mark while
  // keeping the other.
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  EXPECT_EQ(f.BtnDays(15)->Caption(), "16\r\n▣ 전체회의~");

  // Another workstation deleted the last one first.
  Exec("DELETE FROM DaysMonth");
  ClearMessages();
  Answer(vb::vbYes);
  f.BtnFunc_Click(2);
  // The question and the failure; the completion message must not follow.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(LastMessage().text.contains("일정 정보를 찾을 수 없습니다.")) << LastMessage().text.toStdString();
  // Nothing is redrawn after a failed deletion, so the stale row is still there for the edit tried
  // next.
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);

  // The editor opens nothing for it either.
  ClearMessages();
  f.BtnFunc_Click(1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages().first().text.contains("일정 정보를 찾을 수 없습니다."));
  // The editor was loaded to look up the entry and has to be unloaded again once that fails.
  EXPECT_EQ(forms::Find("dlgUpdateMonth"), nullptr);
}
