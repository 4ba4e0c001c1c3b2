/*
 * Shows dated staff entries on a month of day buttons, lists those of a chosen day, and starts
 * adding, changing and deleting them. SetMonthData serves both views through the shared gAdoRs and
 * empties the list in either mode, so when both are refreshed the marking has to come before the
 * listing. The list keeps an entry's key in column 1, which EditEntry and DeleteEntry use to reach
 * it. The first read waits for an activation that passes the read right.
 */
#include "occupancy/frmMonthDays.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "occupancy/DaysMonth.h"
#include "occupancy/dlgUpdateMonth.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QPushButton>

FORM_FACTORY(frmMonthDays);

using namespace vb;

namespace {
const QString kMonthDaysModule = QStringLiteral("D0011");
}  // namespace

frmMonthDays::frmMonthDays()
    : MonthCalendarForm(QStringLiteral("frmMonthDays"), QStringLiteral("스케줄관리"), QStringLiteral(" 월간일정"), true, 2) {
  BuildCommands({{0, QStringLiteral("등록")}, {1, QStringLiteral("수정")}, {2, QStringLiteral("삭제")}}, 1);
}

void frmMonthDays::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    StartOnToday();
    // The panel opens with the long date and weekday, such as 2026년 02월 15일 일요일; after a day is
    // clicked it holds the plain date.
    Panel1(13)->setText(appclock::Today().toString(QStringLiteral("yyyy년 MM월 dd일 ")) + GetWeekdayNm(SelectedDate()));
    // Untitled columns are still read: column 1 is the entry key, and columns 6 and 7 feed the two
    // detail labels.
    InitDayList({{"", 0, true, false},
                 {"구분", 5, false, true},
                 {"", 0, true, false},
                 {"시간", 5, false, true},
                 {"제목", 27, false, false},
                 {"", 0, true, false},
                 {"", 0, true, false}});
    SetDays();
    marked_ = false;
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  });
}

void frmMonthDays::Form_Activate() {
  if (marked_) return;
  // Refused, the check and its message come again at the next activation.
  if (!CheckRightRead(kMonthDaysModule)) return;
  Trap([this] {
    DBOpenConnectionWithRetry();
    SetMonthData(appclock::Today().toString(QStringLiteral("yyyy-MM")), QStringLiteral("0"));
    DBCloseAll();
  });
  // Set only past the right check, so a refused user is asked again, while later activations of a
  // marked calendar read nothing.
  marked_ = true;
}

void frmMonthDays::SetMonthData(const QString& nDate, const QString& nType) {
  BusyGuard busy(this);
  Trap([&] {
    // Done for marking too, which is why moving to another month empties the list.
    ClearSpread(fpSpread, true);
    if (nType == QLatin1String("0")) {
      if (!daysmonth::OpenOfMonth(nDate)) return;
      for (adodb::Recordset& rs = *gAdoRs; !rs.Eof(); rs.MoveNext()) {
        const int day = DayOfMonthShown(rs.Text(QStringLiteral("MonthDt")));
        // Rows outside the month shown give no day and are skipped. A subject is cut to four
        // characters, spaces included, and the tilde follows even a short one: 내 일 becomes 내 일~.
        if (day > 0)
          DayGrid->AppendLine(day, QStringLiteral("▣ ") + rs.Text(QStringLiteral("SubJect")).trimmed().left(4) + u'~');
      }
      // Leaves before ShowDetails, so marking clears the list but keeps the detail text of the
      // entry last shown.
      return;
    }
    if (daysmonth::OpenOfDate(nDate)) {
      fpSpread->SetMaxRows(gAdoRs->RecordCount());
      fpSpread->SetDataSource(gAdoRs->Data());
      // Selects the first row so that ShowDetails describes it and not a row number left from a
      // longer list.
      if (fpSpread->MaxRows() > 0) fpSpread->SetActiveCell(1, 1);
    }
    ShowDetails();
  });
}

void frmMonthDays::MarkMonth() {
  if (!CheckRightRead(kMonthDaysModule)) return;
  DBOpenConnectionWithRetry();
  SetMonthData(MonthShown(), QStringLiteral("0"));
  DBCloseAll();
}

void frmMonthDays::ListDay() {
  if (!CheckRightRead(kMonthDaysModule)) return;
  DBOpenConnectionWithRetry();
  SetMonthData(SelectedDate(), QStringLiteral("1"));
  DBCloseAll();
}

// Copies the active row into the subject line and the two labels. Row 1 stands in when no row is
// active, and an empty list blanks them.
void frmMonthDays::ShowDetails() {
  Trap([this] {
    const int row = qMax(1, fpSpread->ActiveRow());
    const bool any = fpSpread->MaxRows() > 0;
    PlContentSubject->setText(any ? GetCellText(fpSpread, 5, row) : QString());
    LblContent(0)->setText(any ? GetCellText(fpSpread, 6, row) : QString());
    LblContent(1)->setText(any ? GetCellText(fpSpread, 7, row) : QString());
  });
}

// Each command asks for its own right. Edit and delete also need a listed entry, whereas a new one
// takes its date from the selected day and needs none.
void frmMonthDays::BtnFunc_Click(int Index) {
  if (gBusy != 0) return;
  switch (Index) {
    case 0:
      if (!CheckRightInsert(kMonthDaysModule)) return;
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateMonth>();
        editor.Load();
        editor.DTPMonthDt(0)->SetDate(QDate::fromString(SelectedDate(), QStringLiteral("yyyy-MM-dd")));
        editor.pboolAdd = true;
        editor.ShowModal();
      });
      return;
    case 1:
      if (!CheckRightUpdate(kMonthDaysModule) || fpSpread->MaxRows() == 0) return;
      EditEntry();
      return;
    case 2:
      if (!CheckRightDelete(kMonthDaysModule) || fpSpread->MaxRows() == 0) return;
      DeleteEntry();
      return;
    case 5:
      listwindow::CloseWindow(this);
      return;
    default:
      return;
  }
}

void frmMonthDays::EditEntry() {
  Trap([this] {
    const QString key = GetCellText(fpSpread, 1, qMax(1, fpSpread->ActiveRow()));
    if (key.isEmpty()) {
      MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
             QStringLiteral("일정 수정"));
      return;
    }
    auto& editor = forms::Get<dlgUpdateMonth>();
    editor.Load();
    // Sp_GetMonth fills the editor from the key. When it fails, the editor loaded just above must
    // be unloaded again, or it would stay registered without being shown.
    editor.pboolAdd = false;
    // An entry that has gone has said so; there is nothing to edit.
    if (editor.Sp_GetMonth(key.toInt())) editor.ShowModal();
    else editor.Unload();
  });
}

void frmMonthDays::DeleteEntry() {
  Trap([this] {
    const int row = qMax(1, fpSpread->ActiveRow());
    const QString key = GetCellText(fpSpread, 1, row);
    if (key.isEmpty()) {
      MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, QStringLiteral("일정 삭제"));
      return;
    }
    if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 5, row) + QStringLiteral("에 대한 일정을 삭제하시겠습니까.?"),
               vbYesNo + vbQuestion, QStringLiteral("일정 삭제")) != vbYes)
      return;
    // Opened only after the answer is yes, so no connection is held while the question waits.
    DBOpenConnectionWithRetry();
    if (daysmonth::Remove(key.toInt())) {
      // The old captions still carry the deleted entry's mark, and marks are only ever appended,
      // so the days are redrawn first.
      SetDays();
      DBOpenConnectionWithRetry();
      SetMonthData(MonthShown(), QStringLiteral("0"));
      // Has to follow the marking call, which clears the list; the other way round the day would
      // end up empty. If Remove fails, days and list stay as they were.
      SetMonthData(SelectedDate(), QStringLiteral("1"));
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
    }
    DBCloseAll();
  });
}

bool frmMonthDays::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return CalendarKey(key, {{Qt::Key_F2, 0}, {Qt::Key_F3, 1}, {Qt::Key_F4, 2}});
}
