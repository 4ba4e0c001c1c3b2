/*
 * Lists the point entries of customers, totals them as earned and used, and opens or texts the
 * customers behind them. One column table feeds the grid, the search box and the conditions of the
 * query, so these stay in step. A tab sets the date kind and period and then runs the search,
 * which turns the choices into a query, adds up the points while the rows are read, colours the
 * grid and writes the two counters. The query itself is static and needs no window, only an open
 * connection.
 */
#include "customers/frmRenterPoint.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "customers/frmCustomer.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmRenterPoint);

namespace {

const QString kRenterPointTitle = QStringLiteral("포인트내역");
const QString kRenterPointModule = QStringLiteral("C0003");
constexpr int kPointCmdCustomer = 0;  // the chosen row's customer in its editor
constexpr int kPointCmdSendSms = 6;

namespace lc = listcolumns;
// The field names have to match the names selected in Query. The order matters beyond the grid:
// the entries marked Search are numbered from 0 as search fields (name, phone, remark) and those
// marked DateKind from 1 as date kinds (point date, registration), so moving one changes what a
// stored index means.
const lc::Columns kRenterPointColumns = {
    {"번호", "PointKey", 7, lc::Key | lc::Centred},
    {"", "CustCd", 0, lc::Hidden},
    {"", "PType", 0, lc::Hidden},
    {"발행일시", "PointDt", 10, lc::Centred | lc::DateKind, "P.PointDt", Spread::Rgb(241, 243, 250)},
    {"구분", "PTypeNm", 10, lc::Centred},
    {"적립/사용내용", "PContent", 25},
    {"고객성명", "CustNm", 15, lc::Search, "C.CustNm"},
    {"포인트", "PPoint", 10, lc::Number, nullptr, Spread::Rgb(243, 245, 246)},
    // Both numbers are kept without their dashes beside them.
    {"전화번호", "TelNo", 12, lc::Search | lc::Dashless, "C.TelDigits,C.HPhoneDigits"},
    {"휴대번호", "HPhoneNo", 12},
    {"등록일시", "PRegDt", 18, lc::DateKind, "P.PRegDt"},
    {"", "OK_SMS", 0, lc::Hidden},  // the customer's consent to text messages
    // The customer's remark, as the item has always searched.
    {"포인트내용", nullptr, 0, lc::Search | lc::NoColumn, "C.Remark"},
};

}  // namespace

// Nearly all the behaviour comes from this description. Commands given a function run it here;
// those without one, such as the export, printing and closing, are left to ListFrame.
frmRenterPoint::frmRenterPoint()
    : ListFrame({.name = QStringLiteral("frmRenterPoint"),
                 .title = kRenterPointTitle,
                 .module = kRenterPointModule,
                 .commands = {{kPointCmdCustomer, "확인(F3)", Qt::Key_F3, Right::Update, [this] { OpenCustomer(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kPointCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendSms(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kRenterPointColumns,
                 .daysChosen = 1,
                 .rowHeight = 18,
                 .frozen = 5,
                 .counters = {QStringLiteral("적립포인트 :"), QStringLiteral("사용포인트 :")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None,
                 .doubleClick = kPointCmdCustomer}) {
  CbPayType.Set(0, AddFilter());
  ResetTabs({QString(7, u' ') + QStringLiteral("전 체") + QString(7, u' ')});
  // The order of these tabs is fixed by the switch in TabControl_Click, which goes by number: 1
  // today, 2 yesterday, 3 the current month.
  for (const char* t : {"당일내역", "전일내역", "당월내역"})
    TabControl->AddTab(QString(5, u' ') + QString::fromUtf8(t) + QString(5, u' '));
  TabControl->SetTab(3);  // the list loaded first is the current month's
  layoutOnRefresh = true;
}

const listcolumns::Columns& frmRenterPoint::Table() { return kRenterPointColumns; }

// Sets both dates but neither the date kind nor the list, so callers see to those. daysInMonth
// gives the right last day for February in leap years too.
void frmRenterPoint::SetMonth() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
  DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

void frmRenterPoint::LoadFilters() {
  // The order counts: Query takes the entry less one as the stored kind, so entry 1 is "0" and
  // entry 2 is "1".
  SetChoices(CbPayType(0), {QStringLiteral("  --   구분   -- "), QStringLiteral("적립"), QStringLiteral("사용")}, 0);
  SetMonth();
}

// The point date is stored as "YYYY-MM-DD HH:MM:SS" (or its first ten
// characters): the period covers whole days from the first date through the second.
listquery::Query frmRenterPoint::Query(const Filter& f) {
  // The inner join leaves out entries whose customer no longer exists.
  listquery::Query q{QStringLiteral("SELECT P.PointKey, P.CustCd, P.PType, P.PointDt, "
                                    "func_GetSysCodeName('26', P.PType) AS PTypeNm, P.PContent, C.CustNm, "
                                    "P.PPoint, C.TelNo, C.HPhoneNo, P.PRegDt, C.OK_SMS FROM RentPoint P "
                                    "INNER JOIN Customer C ON C.CustCd = P.CustCd")};
  listquery::AddSearchConditions(kRenterPointColumns, f.search, q);
  if (f.kind > 0) q.Where(QStringLiteral("P.PType = ?"), {QString::number(f.kind - 1)});
  // The key settles the order of entries with the same point date. Dates compare as text, so in
  // this descending order an entry stored without a time comes after the timed ones of its day.
  q.OrderBy(QStringLiteral("P.PointDt DESC, P.PointKey DESC"));
  return q;
}

void frmRenterPoint::SearchList() {
  // The points of each kind as the rows are read; a row without a number adds nothing.
  qint64 earned = 0, used = 0;
  // The entry of the kind box goes in as it is; 0 sets no condition.
  listquery::Query q = Query({SearchChoice(), CbPayType(0)->currentIndex()});
  // Called for each row while FillRows runs, which is why it may hold references to the two local
  // sums. It reads the query's own text, for example "1500", and not the grid's, where grouping
  // could stop it parsing as a number.
  q.onRow = [&](const adodb::Cursor& row) {
    bool isNumber = false;
    const qint64 points = row.Text(QStringLiteral("PPoint")).trimmed().toLongLong(&isNumber);
    if (isNumber) (row.Text(QStringLiteral("PType")) == QLatin1String("0") ? earned : used) += points;
  };
  // If the rows cannot be filled, the counters are left as they were.
  if (!FillRows(q)) return;
  const int kindCol = ColumnOf("PType"), kindNameCol = ColumnOf("PTypeNm"), pointCol = ColumnOf("PPoint");
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    if (GetCellText(fpSpread, pointCol, r).trimmed().isEmpty()) continue;
    // The colour applies to the cell picked by column and row, so both are set first: blue for
    // earned, red for any other kind.
    fpSpread->SetCol(kindNameCol);
    fpSpread->SetRow(r);
    fpSpread->SetForeColor(GetCellText(fpSpread, kindCol, r) == QLatin1String("0") ? Spread::Rgb(0, 0, 255)
                                                                                 : Spread::Rgb(255, 0, 0));
  }
  PlMain(0)->setText(QStringLiteral("적립포인트 : ") + GroupedNumber(earned));
  PlMain(1)->setText(QStringLiteral("사용포인트 : ") + GroupedNumber(used));
  ShowRecordCount(kRenterPointTitle, fpSpread->MaxRows(), 0);
}

// Does nothing while gBusy is set. Otherwise each tab prepares the search bar and a single search
// follows at the end.
void frmRenterPoint::TabControl_Click() {
  if (gBusy != 0) return;
  const QDate today = appclock::Today();
  switch (TabControl->Tab()) {
    // The dates keep their values but no longer count, because no date kind is chosen.
    case 0: CbDays->setCurrentIndex(0); break;
    case 1:
      CbDays->setCurrentIndex(1);
      DtpDt(0)->SetDate(today);
      DtpDt(1)->SetDate(today);
      break;
    // Both dates are the day before, so on 16 December the period is the whole of the 15th.
    case 2:
      CbDays->setCurrentIndex(1);
      DtpDt(0)->SetDate(today.addDays(-1));
      DtpDt(1)->SetDate(today.addDays(-1));
      break;
    case 3:
      CbDays->setCurrentIndex(1);
      SetMonth();
      break;
  }
  BtnSerch_Click();
}

void frmRenterPoint::OpenCustomer() {
  if (fpSpread->MaxRows() == 0) return;
  // Goes by the hidden customer key of the active row. The function passed along runs the search
  // again, so a changed name or phone number shows in the list.
  customerlists::EditChosenCustomer(fpSpread, ColumnOf("CustCd"), fpSpread->ActiveRow(), this,
                                    QStringLiteral("frmRenterPoint"), [this](const QString&) { BtnSerch_Click(); },
                                    nullptr);
}

void frmRenterPoint::SendSms() {
  // Each customer once, by its key, and only with consent.
  customerlists::SendConsentingSms(fpSpread, ColumnOf("CustCd"), ColumnOf("CustNm"), ColumnOf("HPhoneNo"),
                                   ColumnOf("OK_SMS"));
}
