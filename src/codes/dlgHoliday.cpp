/*
 * Edits the Holiday table through a date picker and a name field placed above a grid of the stored
 * rows. Form_Load prepares the controls without the database; Form_FirstActivate then opens a
 * connection and reads the list. A click on a row copies it into the entry fields. Save and Delete
 * write over a connection of their own, read the list again through LoadHolidayList and close it,
 * so LoadHolidayList relies on its caller for an open connection. Buttons and function keys both
 * end in BtnFunc_Click, which does nothing while gBusy is set.
 */
#include "codes/dlgHoliday.h"

#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgHoliday);

namespace {
const QString kHolidayModule = QStringLiteral("D0012");
// One format serves the SQL parameters and the reading back of grid column 1. If the two differed,
// a WHERE on HolidayDt would miss the row the user sees.
const QString kHolidayDateFormat = QStringLiteral("yyyy-MM-dd");
}  // namespace

dlgHoliday::dlgHoliday() : Form(QStringLiteral("dlgHoliday")) {
  EnterToNext = false;
  SetCaption(QStringLiteral("공휴일 설정"));
  auto* root = new QVBoxLayout(this);
  PLTitle = new QLabel(QStringLiteral("■ 공휴일 설정"), this);
  root->addWidget(PLTitle);
  auto* entry = new QHBoxLayout;
  // Inside the class the member DTPicker hides the type of the same name, so the type needs the
  // leading ::.
  DTPicker = new ::DTPicker(this);
  txtUpdate = new QLineEdit(this);
  entry->addWidget(new QLabel(QStringLiteral("일시"), this));
  entry->addWidget(DTPicker);
  entry->addWidget(new QLabel(QStringLiteral("내용"), this));
  entry->addWidget(txtUpdate, 1);
  root->addLayout(entry);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* buttons = new QHBoxLayout;
  const char* captions[] = {"저장(F2)", "닫기(&E)", "신규(F3)", "삭제(F4)"};
  buttons->addStretch();
  // The list gives the order on screen: new, save, delete, close. The index stays the action
  // number that BtnFunc_Click switches on, so a button can move here without a change to the
  // switch.
  for (int i : {2, 0, 3, 1}) {
    BtnFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), this));
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);
  InstallByteLimit(txtUpdate, 40);
  connect(txtUpdate, &QLineEdit::returnPressed, this, [this] { BtnFunc_Click(0); });
  connect(fpSpread, &Spread::Click, this, &dlgHoliday::fpSpread_Click);
}

void dlgHoliday::InitGrid() {
  Spread* s = fpSpread;
  codes::InitListGrid(s);
  s->SetRowHeight(-1, 17);
  s->SetMaxCols(3);
  const struct {
    const char* header;
    double width;
  } cols[] = {{"일시", 12.5}, {"요일", 8}, {"공휴일", 30}};
  // Grid columns count from 1 and the array from 0, hence c - 1. Row 0 is the heading row.
  for (int c = 1; c <= 3; ++c) {
    s->SetText(c, 0, QString::fromUtf8(cols[c - 1].header));
    s->SetColWidth(c, cols[c - 1].width);
  }
  codes::CenterColumn(s, 1);
  codes::CenterColumn(s, 2);
  codes::ColumnBackColor(s, 1, Spread::Rgb(255, 255, 214));
  codes::ColumnBackColor(s, 3, Spread::Rgb(228, 234, 244));
}

void dlgHoliday::Form_Load() {
  BusyGuard busy(this);
  InitGrid();
  DTPicker->SetDate(appclock::Today());
}

void dlgHoliday::Form_FirstActivate() {
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadHolidayList();
    DBCloseAll();
  });
}

void dlgHoliday::LoadHolidayList() {
  // The right is asked at each reload, not just at opening. A user who may update but not read can
  // therefore save, gets the refusal once more and sees no new rows.
  if (!CheckRightRead(kHolidayModule)) return;
  BusyGuard busy(this);
  // Weekday numbers 1 (Sunday) to 7 name the days in system code group 77.
  if (DBOpenRecordset(QStringLiteral("SELECT HolidayDt, func_GetSysCodeName('77', ") +
                      DBDialect().DayOfWeek(QStringLiteral("HolidayDt")) +
                      QStringLiteral(") AS WeekNm, HolidayNm FROM Holiday ORDER BY HolidayDt DESC"))) {
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
  }
}

void dlgHoliday::fpSpread_Click(int, int row) {
  // Row 0 holds the headings, so a click there must not reach the entry fields.
  if (gBusy != 0 || fpSpread->MaxRows() == 0 || row < 1) return;
  const QString date = GetCellText(fpSpread, 1, row);
  if (date.isEmpty()) return;
  // Column 1 must show the date as yyyy-MM-dd; for other text fromString returns an invalid QDate.
  DTPicker->SetDate(QDate::fromString(date, kHolidayDateFormat));
  txtUpdate->setText(GetCellText(fpSpread, 3, row));
}

void dlgHoliday::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  switch (index) {
    case 0: Save(); break;
    case 1: Unload(); break;
    case 2: NewEntry(); break;
    case 3: Delete(); break;
    default: break;
  }
}

bool dlgHoliday::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy every key counts as handled, so none starts an action or goes on to other handling.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnFunc_Click(0); return true;
    case Qt::Key_F3: BtnFunc_Click(2); return true;
    case Qt::Key_F4: BtnFunc_Click(3); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}

void dlgHoliday::NewEntry() {
  DTPicker->SetDate(appclock::Today());
  txtUpdate->clear();
  txtUpdate->setFocus();
}

// The date in the picker decides what happens. With 2024-01-01 stored, saving that date counts 1
// and renames the row; 2024-05-05 counts 0 and is inserted. The row clicked earlier plays no part.
void dlgHoliday::Save() {
  if (!CheckRightUpdate(kHolidayModule)) return;
  const QString name = txtUpdate->text().trimmed();
  if (name.isEmpty()) return;
  Trap([&] {
    if (!DBOpenConnection()) return;
    const QString date = DTPicker->Date().toString(kHolidayDateFormat);
    if (DBOpenRecordset(QStringLiteral("SELECT COUNT(*) AS Cnt FROM Holiday WHERE HolidayDt = ?"), {date})) {
      if (gAdoRs->Int("Cnt") > 0)
        DBExecute(QStringLiteral("UPDATE Holiday SET HolidayNm = ? WHERE HolidayDt = ?"), {name, date});
      else
        DBExecute(QStringLiteral("INSERT INTO Holiday (HolidayDt, HolidayNm) VALUES (?, ?)"), {date, name});
    }
    if (!gAdoConn) DBOpenConnectionWithRetry();  // the reporter closed it: the list is read again all the same
    LoadHolidayList();
    DBCloseAll();
  });
}

void dlgHoliday::Delete() {
  if (!CheckRightDelete(kHolidayModule)) return;
  Trap([&] {
    if (!DBOpenConnection()) return;
    // The row to delete comes from the grid's active row, whatever the picker shows. With an empty
    // grid the date stays empty, the DELETE is skipped and just the list is read again.
    const QString date = fpSpread->MaxRows() > 0 ? GetCellText(fpSpread, 1, fpSpread->ActiveRow()) : QString();
    if (!date.isEmpty()) DBExecute(QStringLiteral("DELETE FROM Holiday WHERE HolidayDt = ?"), {date});
    // As in Save, a failed statement can leave no connection, and LoadHolidayList needs one.
    if (!gAdoConn) DBOpenConnectionWithRetry();
    LoadHolidayList();
    DBCloseAll();
  });
}
