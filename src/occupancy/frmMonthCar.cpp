/*
 * Draws rental schedule marks on a month of day buttons and lists the items of one day. Both views
 * come from the query parts in kScheduleKinds, whose index is also the check box index. MarkKinds
 * and ListDay open the connection and call SetMonthData once per kind; it builds the SQL, reads
 * the shared gAdoRs, and appends either marks to days or rows to the list. Since it appends,
 * SetDays has to redraw the days before a new marking, and ListDay has to clear the list first.
 * Process then works from the class and key kept in list columns 2 and 4.
 */
#include "occupancy/frmMonthCar.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "customers/frmCustomer.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FORM_FACTORY(frmMonthCar);

namespace {

// Passed to the right checks and to the export and print calls, so the whole form stands under
// this one module code.
const QString kMonthCarModule = QStringLiteral("D0010");
const QString kMonthCarTitle = QStringLiteral("렌탈 일정관리");

// One schedule kind: its check box, its mark, and its query as nine columns
// ItemDt, ItemCls, ItemNm, ItemKey, Target, C6 .. C9.
struct ScheduleKind {
  const char* check;
  const char* title;
  // Ends before WHERE: SetMonthData appends the conditions and the order. The column aliases must
  // stay the same in every kind, because rows are read by these names.
  const char* select;
  const char* dateColumn;  // nullptr: placed on day 1 of the month shown
  // Joined to the date test with AND, so a condition containing OR needs its own parentheses, or
  // it would let in rows of other dates. nullptr adds nothing.
  const char* condition;
  const char* order;
};

// A vehicle order keeps its own status; every order the order form writes has
// none and shows while it is not cancelled.
constexpr const char* kMonthCarOrderShown =
    "(R.OrderStatus IN ('0', '2', '3', '9') OR (R.OrderStatus IS NULL AND R.RStatus <> '4'))";

// The position is the kind number, so reordering entries also changes which boxes the constructor
// hides. The two order queries use LEFT JOIN and keep an order whose car is not found, with a
// blank Target; the check-up and consumable queries use INNER JOIN and drop such rows.
const ScheduleKind kScheduleKinds[frmMonthCar::kKinds] = {
    {"고객보험", "【고객보험】",
     "SELECT LicenLimitDt AS ItemDt, 'CUSTOM' AS ItemCls, '유효기간' AS ItemNm, CustCd AS ItemKey, CustNm AS Target, "
     "TelNo AS C6, HPhoneNo AS C7, LicenLimitDt AS C8, '' AS C9 FROM Customer",
     "LicenLimitDt", nullptr, "LicenLimitDt, CustCd"},
    {"차량보험", "【차량보험】",
     "SELECT P.InSuEDt AS ItemDt, 'CAR' AS ItemCls, '차량보험' AS ItemNm, P.CarID AS ItemKey, P.CarNo AS Target, "
     "(CASE WHEN P.InSuCorp IS NULL THEN '' ELSE (SELECT Value1 FROM BasicCode WHERE BasicCd = P.InSuCorp) END) AS C6, "
     "P.InSuEDt AS C7, P.InSuAmt AS C8, P.InSuRemark AS C9 FROM Car P",
     "P.InSuEDt", nullptr, "P.InSuEDt, P.CarID"},
    {"대여일", "【대 여 일】",
     "SELECT R.S_Dt AS ItemDt, 'ORDER1' AS ItemCls, '차량대여' AS ItemNm, R.RentKey AS ItemKey, C.CarNo AS Target, "
     "R.S_Time || ':' || R.S_Min AS C6, R.OrderNm AS C7, COALESCE(R.TelNo, R.OrderTelNo) AS C8, R.HTelNo AS C9 "
     "FROM RentOrder R LEFT JOIN Car C ON C.CarID = R.CarID",
     "R.S_Dt", kMonthCarOrderShown, "R.S_Dt, R.S_Time, R.S_Min, R.RentKey"},
    {"반납일", "【반 납 일】",
     "SELECT R.E_Dt AS ItemDt, 'ORDER2' AS ItemCls, '차량반납' AS ItemNm, R.RentKey AS ItemKey, C.CarNo AS Target, "
     "R.E_Time || ':' || R.E_Min AS C6, R.OrderNm AS C7, COALESCE(R.TelNo, R.OrderTelNo) AS C8, R.HTelNo AS C9 "
     "FROM RentOrder R LEFT JOIN Car C ON C.CarID = R.CarID",
     "R.E_Dt", kMonthCarOrderShown, "R.E_Dt, R.E_Time, R.E_Min, R.RentKey"},
    // Check-up types have a code group of their own ('14' is the tax-invoice mode).
    {"정기점검", "【정기점검】",
     "SELECT P.RpEDt AS ItemDt, 'CAR' AS ItemCls, func_GetSysCodeName('31', P.RpType) AS ItemNm, C.CarID AS ItemKey, "
     "C.CarNo AS Target, func_GetSysCodeName('31', P.RpType) AS C6, P.RpEDt AS C7, '' AS C8, '' AS C9 "
     "FROM CarRepair1 P INNER JOIN Car C ON C.CarID = P.CarID",
     "P.RpEDt", nullptr, "P.RpEDt, C.CarID"},
    {"소모품", "【소 모 품】",
     "SELECT CAST(? AS VARCHAR(8)) AS ItemDt, 'CAR' AS ItemCls, (SELECT Value1 FROM BasicCode WHERE BasicCd = P.RpTypeCd) "
     "AS ItemNm, C.CarID AS ItemKey, C.CarNo AS Target, P.Mile AS C6, P.RpECnt AS C7, '' AS C8, '' AS C9 "
     "FROM CarRepair2 P INNER JOIN Car C ON C.CarID = P.CarID",
     nullptr, "P.RpStatus = '0' AND P.Mile >= P.RpECnt", "C.CarID, P.RpTypeCd"},
};

}  // namespace

// The boxes are checked before their signal is connected, and clicked is not emitted by
// setChecked, so building the form starts no reading. Each lambda captures its kind by value
// because the loop variable is gone when the click comes.
frmMonthCar::frmMonthCar()
    : MonthCalendarForm(QStringLiteral("frmMonthCar"), kMonthCarTitle, QStringLiteral(" 월간 차량일정"), false, 1) {
  for (int kind = 0; kind < kKinds; ++kind) {
    auto* box = new QCheckBox(QString::fromUtf8(kScheduleKinds[kind].check), this);
    box->setChecked(true);
    // Licence and insurance ends are always shown.
    if (kind <= 1) box->hide();
    ChkView.Set(kind, box);
    MonthFootRow()->addWidget(box);
    connect(box, &QCheckBox::clicked, this, [this, kind] { ChkView_Click(kind); });
  }
  BuildCommands({{0, QStringLiteral("처리")}, {1, QStringLiteral("엑셀")}, {2, QStringLiteral("인쇄")}}, 0);
}

// StartOnToday has to come before SelectedDate() is read for the panel. No schedule is read here:
// the marks wait for the first activation, which clearing activated_ lets through.
void frmMonthCar::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    StartOnToday();
    Panel1(13)->setText(SelectedDate());
    // Grid columns count from 1 and follow the order in which SetMonthData writes: date, class,
    // name, key, target, content. The untitled columns 2 and 4 still matter, since Process reads
    // the class and the key from them.
    InitDayList({{"", 0, true, false},
                 {"", 0, true, false},
                 {"구분", 9, false, true},
                 {"", 0, true, false},
                 {"대상", 9, false, true},
                 {"내용", 23, false, false},
                 {"", 0, true, false},
                 {"", 0, true, false}});
    ShowRecordCount(kMonthCarTitle, 0, 0);
    SetDays();
    activated_ = false;
  });
}

void frmMonthCar::Form_Activate() {
  // Only the first activation after the load checks and reads.
  if (activated_) return;
  // Set before the right check, so a refused user gets the message once and not again at later
  // activations.
  activated_ = true;
  MarkMonth();
}

void frmMonthCar::MarkMonth() {
  if (!CheckRightRead(kMonthCarModule)) return;
  MarkKinds();
}

void frmMonthCar::MarkKinds() {
  Trap([this] {
    DBOpenConnectionWithRetry();
    // Kinds run in table order, which fixes the order of the marks on a day: one with a licence
    // end, an insurance end and a rental start shows them in that sequence.
    for (qint16 kind = 0; kind < kKinds; ++kind) SetMonthData(MonthShown(), QStringLiteral("0"), kind);
    DBCloseAll();
  });
}

void frmMonthCar::ListDay() {
  if (!CheckRightRead(kMonthCarModule)) return;
  Trap([this] {
    // SetMonthData adds rows after the last one, so without this the items of the day clicked
    // before would stay on top. It follows the right check, so a refusal leaves the list
    // untouched.
    ClearSpread(fpSpread, true);
    DBOpenConnectionWithRetry();
    for (qint16 kind = 0; kind < kKinds; ++kind) SetMonthData(SelectedDate(), QStringLiteral("1"), kind);
    DBCloseAll();
  });
}

void frmMonthCar::SetAllMonthDate() {
  BusyGuard busy(this);
  Trap([this] {
    // SetDays rewrites the day captions without marks; marking again without it would show the
    // same items twice.
    SetDays();
    MarkKinds();
  });
}

// Builds one query from the kind's parts and walks the result once. An unknown kind or an
// unchecked box returns before any query is sent, so callers can loop over all kinds without
// testing the boxes themselves.
void frmMonthCar::SetMonthData(const QString& nDate, const QString& nType, qint16 nViewType) {
  if (nViewType < 0 || nViewType >= kKinds || !ChkView(nViewType)->isChecked()) return;
  BusyGuard busy(this);
  Trap([&] {
    const ScheduleKind& kind = kScheduleKinds[nViewType];
    const bool marks = nType == QLatin1String("0");
    QString sql = QString::fromUtf8(kind.select);
    QVariantList params;
    QStringList conditions;
    if (kind.dateColumn) {
      const QString column = QString::fromLatin1(kind.dateColumn);
      // Dates are compared as text: marking March 2026 compares the first seven characters with
      // 2026-03, listing a day compares the whole column with 2026-03-10.
      conditions << (marks ? QStringLiteral("substr(") + column + QStringLiteral(", 1, 7) = ?") : column + QStringLiteral(" = ?"));
      params << (marks ? nDate.left(7) : nDate);
    } else {
      // Due consumables stand on day 1 of the month shown, whatever the month.
      if (!marks && !nDate.endsWith(QLatin1String("01"))) return;
      // This kind's placeholder stands in the SELECT part, ahead of any WHERE, so its value must
      // be first. For 2026-03 it is 20260301, written without dashes.
      params.prepend(QString(MonthShown()).remove(u'-') + QStringLiteral("01"));
    }
    if (kind.condition) conditions << QString::fromLatin1(kind.condition);
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + QString::fromLatin1(kind.order);
    if (!DBOpenRecordset(sql, params)) return;
    static const char* const columns[6] = {"ItemDt", "ItemCls", "ItemNm", "ItemKey", "Target", "C6"};
    for (adodb::Recordset& rs = *gAdoRs; !rs.Eof(); rs.MoveNext()) {
      auto text = [&rs](const char* column) { return rs.Text(QLatin1String(column)).trimmed(); };
      if (marks) {
        // A result of 0 or less means no day of the month shown, and the row gets no mark.
        const int day = DayOfMonthShown(text("ItemDt"));
        if (day > 0) DayGrid->AppendLine(day, QStringLiteral("▣ ") + QString::fromUtf8(kind.title));
        continue;
      }
      const int row = fpSpread->MaxRows() + 1;
      fpSpread->SetMaxRows(row);
      for (int c = 0; c < 5; ++c) fpSpread->SetText(c + 1, row, text(columns[c]));
      // Empty parts are left out together with their slash: 09:30, a name, no telephone and a
      // mobile number give 09:30/name/mobile.
      QString content = text("C6");
      for (const char* more : {"C7", "C8", "C9"})
        if (!text(more).isEmpty()) content += u'/' + text(more);
      fpSpread->SetText(6, row, content);
    }
    // Runs after each kind listed, so the details follow the growing list; for a day without items
    // they are blanked.
    if (!marks) ShowDetails();
  });
}

void frmMonthCar::ShowDetails() {
  Trap([this] {
    const bool any = fpSpread->MaxRows() > 0;
    // qBound needs its lower limit not above the upper one, so an empty list still gets the range
    // 1 to 1. The row is then not used, because any is false.
    const int row = qBound(1, fpSpread->ActiveRow(), qMax(1, fpSpread->MaxRows()));
    PlContentSubject->setText(any ? GetCellText(fpSpread, 3, row) + QStringLiteral(" - ") + GetCellText(fpSpread, 5, row)
                                  : QString());
    LblContent(0)->setText(any ? GetCellText(fpSpread, 6, row) : QString());
  });
}

// The index is not needed, as all checked kinds are marked again. The day list is not read again
// and keeps its rows until a day is next listed.
void frmMonthCar::ChkView_Click(int) {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  Trap([this] {
    SetDays();
    MarkMonth();
  });
}

void frmMonthCar::BtnFunc_Click(int Index) {
  if (gBusy != 0) return;
  switch (Index) {
    case 0:
      Process();
      return;
    case 1:
      // Export and print take the rows of the day list, not the calendar, and both depend on the
      // print right and at least one row.
      if (!CheckRightPrint(kMonthCarModule) || fpSpread->MaxRows() == 0) return;
      listwindow::ExportGrid(fpSpread, this, kMonthCarModule, Panel1(13)->text());
      return;
    case 2:
      if (!CheckRightPrint(kMonthCarModule) || fpSpread->MaxRows() == 0) return;
      listwindow::PrintGrid(fpSpread, kMonthCarModule);
      return;
    case 5:
      listwindow::CloseWindow(this);
      return;
    default:
      return;
  }
}

void frmMonthCar::Process() {
  if (!CheckRightUpdate(kMonthCarModule) || fpSpread->MaxRows() == 0) return;
  // The list is not empty here, so the clamp yields an existing row even when no cell is active.
  const int row = qBound(1, fpSpread->ActiveRow(), fpSpread->MaxRows());
  // Vehicles and rentals have no editor here.
  if (GetCellText(fpSpread, 2, row) != QLatin1String("CUSTOM")) return;
  customerlists::EditCustomer(GetCellText(fpSpread, 4, row).toLongLong(), nullptr, QStringLiteral("Month"), {});
}

// The numbers paired with the keys are the command indexes of BtnFunc_Click, so a key passes the
// same right checks as its button.
bool frmMonthCar::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return CalendarKey(key, {{Qt::Key_F3, 0}, {Qt::Key_F6, 1}, {Qt::Key_F7, 2}});
}
