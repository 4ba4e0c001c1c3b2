#include "rental_lists/frmRenterSusu.h"

#include "cashbook/ModRentAmt.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModIni.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/TemplateFiller.h"
#include "rental_lists/ClaimComputation.h"
#include "rental_lists/ClaimTemplates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <functional>

FORM_FACTORY(frmRenterSusu);

using namespace vb;

namespace {
const QString kRenterSusuModule = QStringLiteral("A0001");
const QString kRenterSusuTitle = QStringLiteral("수수료정산");
constexpr int kPayType = 2;    // the fee type of a claim deposit
constexpr int kPaidType = 63;  // the payment kind of a claim deposit
constexpr int kSusuCmdPost = 0;
constexpr int kSusuCmdExcel = 2;
constexpr int kSusuCmdFeeForm = 3;
constexpr int kSusuCmdCustomerForm = 9;
constexpr int kSusuDateKinds = 4;  // the date pairs the list's procedure takes

// A whole-won cell as a number: separators dropped, 0 when empty or no number.
qint64 Won(const QString& text) {
  QString t = text;
  t.remove(u',');
  bool ok = false;
  const qint64 v = t.trimmed().toLongLong(&ok);
  return ok ? v : 0;
}

// Marks the posting as running until every way out of it.
struct PostingGuard {
  bool& flag;
  explicit PostingGuard(bool& f) : flag(f) { flag = true; }
  ~PostingGuard() { flag = false; }
};
}  // namespace

frmRenterSusu::frmRenterSusu()
    : RentalListFrame(QStringLiteral("frmRenterSusu"), kRenterSusuTitle, QStringLiteral("   --  반납 영업소  -- "), 2, {}) {
  // F6 makes the fee form and F7 the customer form; the Excel button has no key.
  // Nothing runs while the posting runs; the commands on rows, after their right.
  auto idle = [this](std::function<void()> run, bool onRows) {
    return [this, run = std::move(run), onRows] {
      if (posting_ || (onRows && !HasRows())) return;
      run();
    };
  };
  AddCommands({{kSusuCmdPost, QStringLiteral("입금처리"), 0, Right::Update, idle([this] { PostMonth(); }, true)},
               {kCmdEdit, QStringLiteral("수정(F3)"), Qt::Key_F3, Right::Update, idle([this] { EditClaimOrder(); }, true)},
               {kSusuCmdExcel, QStringLiteral("엑셀(F6)"), 0, Right::Print,
                idle([this] { ExportList(kRenterSusuModule, Caption()); }, false)},
               {kSusuCmdFeeForm, QStringLiteral("수수료양식"), Qt::Key_F6, Right::Print,
                idle([this] { MakeClaimForm(QStringLiteral("2")); }, true)},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, idle([this] { CloseList(); }, false)},
               {kSusuCmdCustomerForm, QStringLiteral("고객양식"), Qt::Key_F7, Right::Print,
                idle([this] { MakeClaimForm(QStringLiteral("1")); }, true)}},
              kRenterSusuModule);
  Panel3 = new QWidget(this);
  auto* panel = new QHBoxLayout(Panel3);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(new QLabel(QStringLiteral("※ 입금처리"), Panel3));
  DTPicker1 = new QDateEdit(Panel3);
  DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPicker1->setCalendarPopup(true);
  panel->addWidget(DTPicker1);
  lblMakeStatus = new QLabel(Panel3);
  panel->addWidget(lblMakeStatus);
  AddToSearchBar(Panel3, SearchSlot::End);
}

void frmRenterSusu::LoadFilters() {
  computed_ = true;
  posting_ = false;
  SetSpreadLayout();
  FillSearchColumns();
  FillDateKinds(0);
  DTPicker1->setDate(appclock::Today());
}

// The tabs and the filters that need no database come first, then the
// combos from the database and the first search on tab 1.
void frmRenterSusu::Form_FirstActivate() {
  if (ActivateCount != 0) return;
  BusyGuard busy(this);
  Trap([this] {
    FillTabs(ContractTabs(), 1);
    FillOrderFilters(QStringLiteral("   --  상품반납 --"));
  });
  // Each step reports its own failure and the next one still runs: a combo
  // whose query failed keeps its title row, and the list still comes up. A
  // report clears the busy flag, which the activation holds to its end, and
  // closes the connection, which the next step opens again; with no
  // connection to be had the steps left have nothing to run on.
  QList<std::function<void()>> steps = ComboFillers();
  steps << [this] {
    CbAgent->setEnabled(gAgentCd == 0);
    LoadClaimList();
  };
  OnConnection([&] {
    busy.Renew();
    for (const auto& step : steps) {
      if (!gAdoConn && !DBOpenConnection()) break;
      Trap(step);
      busy.Renew();
    }
  });
}

// Closing drops the window and nothing else: an order form opened from it
// stays open with whatever the user is typing.
void frmRenterSusu::Form_Unload(bool&) {
  TrapSilently([] { DBCloseAll(); });
}

listcolumns::Columns frmRenterSusu::Columns() {
  namespace lc = listcolumns;
  // The columns after the remark are read by the claim forms, never shown.
  constexpr unsigned off = lc::Hidden;
  return lc::Columns{
             {QStringLiteral("렌탈번호"), "RentKey", 5, lc::Key | lc::Hidden},
             {QStringLiteral("벤더명"), "SuVendorNm", 15, 0, nullptr, kYellow},
             {QStringLiteral("발주처"), "SuOrderParty", 15},
             {QStringLiteral("구분"), "RTypeNm", 8, lc::Centred},
             {QStringLiteral("주문일"), "OrderDt", 10, lc::Centred},
             {QStringLiteral("제품코드"), "SuProductCd", 17, 0, nullptr, kGreen},
             {QStringLiteral("계약시작일"), "S_Dt", 10, lc::Centred, nullptr, kYellow},
             {QStringLiteral("계약종료일"), "E_Dt", 10, lc::Centred, nullptr, kYellow},
             {QStringLiteral("수급자"), "CareNm", 10, lc::Centred, nullptr, kBlue},
             {QStringLiteral("월임대료"), "MonthRent", 9, lc::Number, nullptr, kYellow},
             {QStringLiteral("수수료"), "SuFeeRate", 6, lc::Centred},
             {QStringLiteral("임대액(월)"), "MonthAmt", 10, lc::Number, nullptr, kGreen},
             {QStringLiteral("임대액(일)"), "DayAmt", 10, lc::Number, nullptr, kGreen},
             {QStringLiteral("사용일"), "SuUseDays", 6, lc::Centred},
             {QStringLiteral("청구금액"), "ClaimAmt", 10, lc::Number, nullptr, kYellow},
             {QStringLiteral("비고사항"), "Remark", 40},
             {QStringLiteral("고객번호"), "CustCd", 0, off},
             {QStringLiteral("품목명"), "GoodNm", 0, off},
             {QStringLiteral("전화번호"), "TelNo", 0, off},
             {QStringLiteral("휴대번호"), "HPhoneNo", 0, off},
             {QStringLiteral("고객주소"), "Address", 0, off},
             {QStringLiteral("요양번호"), "SuCareNo", 0, off},
             {QStringLiteral("운송번호"), "SendNo", 0, off},
             {QStringLiteral("사업자번호"), "SuVendorRegNo", 0, off},
             {QStringLiteral("주문번호"), "SuOrderNo", 0, off},
             {QStringLiteral("시리얼"), "SerialNo", 0, off},
         } +
         OrderSearchFields() + ContractDateKindTable();
}

listquery::Query frmRenterSusu::ListQuery(const rentallists::Filter& f) {
  const QVariantList args = rentallists::ProcedureArguments(
      f, int(listcolumns::Captions(Columns(), listcolumns::Search).size()), kSusuDateKinds);
  return {rentallists::ProcedureCall("sR_RentOrder_SuSU", int(args.size())), args};
}

QList<QPair<QString, int>> frmRenterSusu::DateKinds(int tab, int* selected) const {
  *selected = 0;
  return ContractDateKinds(tab);
}

// F6 and F7 make the two claim forms; the Excel export has no key here.
void frmRenterSusu::SetSpreadLayout() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(0, 18, Columns());
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

QVariantList frmRenterSusu::ClaimArguments() const {
  return FilterArguments(kSusuDateKinds);
}

void frmRenterSusu::LoadClaimList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterSusuModule)) return false;
    qint64 total = 0;
    fpSpread->SetReDraw(false);
    const bool filled = FillRows(ListQuery(FilterChoice()));
    if (!filled) fpSpread->SetReDraw(true);
    if (filled) {
      const qint32 n = fpSpread->MaxRows();
      computed_ = false;
      const int rent = ColumnOf("MonthRent"), fee = ColumnOf("SuFeeRate"), days = ColumnOf("SuUseDays"),
                item = ColumnOf("GoodNm"), month = ColumnOf("MonthAmt"), day = ColumnOf("DayAmt"),
                claim = ColumnOf("ClaimAmt");
      for (qint32 row = 1; row <= n; ++row) {
        claims::Amounts a;
        try {
          a = claims::Compute({GetCellText(fpSpread, rent, row), GetCellText(fpSpread, fee, row),
                               GetCellText(fpSpread, days, row), GetCellText(fpSpread, item, row)});
        } catch (const claims::NotANumber& e) {
          throw adodb::DbError(adodb::kErrTypeMismatch,
                               QStringLiteral("수수료정산 : %1번째 줄의 %2 값 '%3'은(는) 숫자가 아닙니다. 확인하여 주십시오.")
                                   .arg(row)
                                   .arg(e.field, e.text));
        }
        if (a.computed) {
          fpSpread->SetText(month, row, QString::number(a.month));
          fpSpread->SetText(day, row, QString::number(a.day));
          if (a.claimed) fpSpread->SetText(claim, row, QString::number(a.claim));
        }
        total += Won(GetCellText(fpSpread, claim, row));
      }
      computed_ = true;
      fpSpread->SetReDraw(true);
      PlMain(0)->setText(QStringLiteral("청구건수 : ") + GroupedNumber(n) + QStringLiteral("건"));
      PlMain(1)->setText(QStringLiteral("청구금액 : ") + GroupedNumber(total) + QStringLiteral("원"));
    }
    ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    return true;
  });
}

void frmRenterSusu::EditClaimOrder() {
  EditActiveOrder(QStringLiteral("대여 수정"), false);
}

void frmRenterSusu::ShowStatus(const QString& text, qint32 row, qint32 rows) {
  lblMakeStatus->setText(text + QString::number(row) + QStringLiteral(" / ") + QString::number(rows));
  lblMakeStatus->repaint();
}

// The month's claims as paid payments, in two passes around a refresh: the
// return dates first, then one payment per row. The posting holds the busy
// flag throughout, so no key, tab or editor refresh rebuilds the grid under
// its loop; it runs the one refresh between the passes itself.
//
// A row takes part when its contract starts in the posting month or before.
// Of those, rows without a start date, claims of 0 or less and rows already
// posted for the month are skipped: a row is posted when its order has fewer
// claim payments of the month (fee type 2, kind 63, paid) with the row's
// product code as memo than the grid has rows of that order and code before
// it. So a second run posts nothing, and a run after a failure posts only
// what failed. A failed row is reported; the run goes on with the next row on
// a connection opened anew, and stops when none can be opened.
void frmRenterSusu::PostMonth() {
  if (!computed_) {
    MsgBox(QStringLiteral("입금처리 : 청구금액이 계산되지 않은 행이 있습니다. 검색(F5)으로 다시 계산한 후 입금처리하여 주십시오."),
           vbOKOnly + vbExclamation, QStringLiteral("입금처리"));
    return;
  }
  const QString picked = DTPicker1->date().toString(QStringLiteral("yyyy-MM-dd"));
  const QString postMonth = picked.left(7).remove(u'-');
  const QString m = picked.left(7).replace(u'-', QStringLiteral("년 "));
  if (MsgBox(QStringLiteral("입금처리 : ") + m + QStringLiteral("월에 대한 입금처리를 하시겠습니까?"), vbYesNo + vbQuestion,
             m + QStringLiteral("월 입금처리")) != vbYes)
    return;

  PostingGuard guard(posting_);
  BusyGuard busy;
  const int keyCol = KeyColumn(), startCol = ColumnOf("S_Dt"), remarkCol = ColumnOf("Remark"),
            codeCol = ColumnOf("SuProductCd"), claimCol = ColumnOf("ClaimAmt");
  auto startMonth = [&](qint32 row) { return GetCellText(fpSpread, startCol, row).left(7).remove(u'-'); };
  DataLoading->show();
  DataLoading->repaint();

  // The return dates: an order still out whose planned return lies before the
  // posting date is due back no earlier than that date. One call per row,
  // each its own transaction; a date is only ever moved forward, and never
  // over another booking of its goods.
  OnConnection([&] {
    const qint32 n = fpSpread->MaxRows();
    for (qint32 row = 1; row <= n; ++row) {
      const QString start = startMonth(row);
      if (start.isEmpty() || start > postMonth || !GetCellText(fpSpread, remarkCol, row).isEmpty()) continue;
      if (!DBExecute(QStringLiteral("EXEC sU_RentOrder_SuSU_EDt ?, ?, ?"),
                     {GetCellText(fpSpread, keyCol, row).toLongLong(), picked, gAdminCd})) {
        // The report cleared the busy flag: the posting still holds it.
        busy.Renew();
        if (!DBOpenConnectionWithRetry()) return;
      }
      ShowStatus(QStringLiteral("대여반납일 반영중....."), row, n);
    }
  });

  busy.Release();
  BtnSerch_Click();
  busy.Renew();
  if (!computed_) {
    DataLoading->hide();
    MsgBox(QStringLiteral("입금처리 : 청구금액이 계산되지 않은 행이 있습니다. 검색(F5)으로 다시 계산한 후 입금처리하여 주십시오."),
           vbOKOnly + vbExclamation, QStringLiteral("입금처리"));
    return;
  }

  qint64 posted = 0, skipped = 0, failed = 0;
  const qint32 n = fpSpread->MaxRows();
  DataLoading->show();
  OnConnection([&] {
    // The claim payments of the month already there, by order and product code.
    QHash<QString, qint64> already;
    auto keyOf = [](qint64 rentKey, const QString& code) { return QString::number(rentKey) + u'\x1f' + code; };
    bool read = false;
    Trap([&] {
      adodb::Recordset rs;
      if (!DBOpenRecordsetInto(rs,
                               QStringLiteral("SELECT RentKey, COALESCE(Remark, '') AS Code, COUNT(*) AS Cnt FROM OrderPayment "
                                              "WHERE ReqMonth = ? AND PayType = ? AND PaidType = ? AND PayStatus = '0' "
                                              "GROUP BY RentKey, COALESCE(Remark, '')"),
                               {postMonth, kPayType, kPaidType}))
        return;
      for (; !rs.Eof(); rs.MoveNext())
        already[keyOf(rs.Value(QStringLiteral("RentKey")).toLongLong(), rs.Value(QStringLiteral("Code")).toString().trimmed())] =
            rs.Value(QStringLiteral("Cnt")).toLongLong();
      read = true;
    });
    if (!read) return;
    for (qint32 row = 1; row <= n; ++row) {
      const QString start = startMonth(row);
      if (start > postMonth) continue;
      ShowStatus(QStringLiteral("입금처리중....."), row, n);
      const QString key = keyOf(GetCellText(fpSpread, keyCol, row).toLongLong(), GetCellText(fpSpread, codeCol, row));
      if (start.isEmpty() || Won(GetCellText(fpSpread, claimCol, row)) <= 0) {
        ++skipped;
        continue;
      }
      if (already.value(key) > 0) {
        --already[key];
        ++skipped;
        continue;
      }
      if (!gAdoConn && !DBOpenConnectionWithRetry()) {
        // No connection: the rows left are not posted.
        for (qint32 r = row; r <= n; ++r)
          if (const QString s = startMonth(r); !s.isEmpty() && s <= postMonth && Won(GetCellText(fpSpread, claimCol, r)) > 0)
            ++failed;
        break;
      }
      if (PostClaimPayment(row)) {
        ++posted;
      } else {
        ++failed;
        busy.Renew();
      }
    }
  });
  DataLoading->hide();
  busy.Release();

  if (posted + skipped + failed == 0) return;
  const QString counts = QStringLiteral("입금 : %1건, 제외 : %2건, 실패 : %3건").arg(GroupedNumber(posted), GroupedNumber(skipped), GroupedNumber(failed));
  if (failed == 0)
    MsgBox(QStringLiteral("입금처리 완료 : 정상적으로 ") + m + QStringLiteral("월에 대한 입금처리가 완료 되었습니다.") + kCrlf +
               kCrlf + counts,
           vbOKOnly + vbInformation, QStringLiteral("입금처리 완료"));
  else
    MsgBox(QStringLiteral("입금처리 확인 : ") + m + QStringLiteral("월 입금처리 중 처리하지 못한 건이 있습니다.") + kCrlf + kCrlf +
               counts,
           vbOKOnly + vbCritical, m + QStringLiteral("월 입금처리"));
}

bool frmRenterSusu::PostClaimPayment(qint32 row) {
  const QString picked = DTPicker1->date().toString(QStringLiteral("yyyy-MM-dd"));
  // The payment and its cash-book entry, in one transaction.
  cashbook::RentalPayment payment;
  payment.rentKey = GetCellText(fpSpread, KeyColumn(), row).toLongLong();
  payment.payStatus = QStringLiteral("0");
  payment.reqMonth = picked.left(4) + picked.mid(5, 2);
  payment.paidDt = picked;
  payment.payType = kPayType;
  payment.paidType = kPaidType;
  payment.paidAmt = Won(GetCellText(fpSpread, ColumnOf("ClaimAmt"), row));
  payment.remark = GetCellText(fpSpread, ColumnOf("SuProductCd"), row);
  const bool ok = cashbook::InsertRentalPayment(payment);
  if (!ok) DataLoading->hide();
  return ok;
}

void frmRenterSusu::MakeClaimForm(const QString& kind) {
  const int k = kind == QLatin1String("1") ? 1 : 2;
  const QString path = QDir(AppPath()).filePath(QStringLiteral("Reports/") + claims::TemplateFileName(k));
  if (!QFileInfo::exists(path)) {
    MsgBox(QStringLiteral("양식없음!!! : 출력하실 내용에 대한 양식이 없습니다. 확인하여 주십시오.!!!"), vbOKOnly + vbCritical,
           QStringLiteral("양식 없음"));
    return;
  }
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  DataLoading->show();
  DataLoading->repaint();

  enum class Failure { Open, Sheet, Other };
  auto fail = [this, &busy](const QString& description, Failure why) {
    MsgBox(description, vbOKOnly, kProgramTitle);
    DataLoading->hide();
    DBCloseAll();
    DBCloseSecond();
    SetMousePointer(vbDefault);
    busy.Release();
    switch (why) {
      case Failure::Open:
        MsgBox(QStringLiteral("출력양식 오픈상태 : 출력하실 양식이 이미 열려져 있습니다. 해당 창을 닫기 하신후 다시 실행하여 주십시오!"),
               vbOKOnly + vbCritical, QStringLiteral("출력양식 열려져 있는 파일상태!!!"));
        break;
      case Failure::Sheet:
        MsgBox(QStringLiteral("출력양식 Sheet명 변경불가 : 출력하실 양식의 시트명은 'Vintrel'입니다. 시트명을 다시 변경하여 주십시오!"),
               vbOKOnly + vbCritical, QStringLiteral("출력양식 시트명 임의변경 불가!!!"));
        break;
      case Failure::Other: DBErrorMessage(adodb::kErrTypeMismatch, description); break;
    }
  };

  workbook::TemplateFiller book;
  if (!book.Open(path)) return fail(book.ErrorText(), Failure::Open);
  const QString sheet = QString::fromLatin1(claims::kSheet);
  if (!book.HasSheet(sheet))
    return fail(QStringLiteral("'%1' 시트를 찾을 수 없습니다.").arg(sheet), Failure::Sheet);

  const qint32 n = fpSpread->MaxRows();
  const QDate today = appclock::Today();
  const QString lastDay = today.toString(QStringLiteral("yyyyMM")) + QString::number(today.daysInMonth());
  for (qint32 i = 1; i <= n; ++i) {
    auto cell = [&](const char* field) { return GetCellText(fpSpread, ColumnOf(field), i); };
    QList<QPair<int, QString>> values;
    if (k == 1)
      values = {{1, cell("SuVendorNm")}, {2, cell("SuOrderParty")}, {3, cell("RTypeNm")},  {4, cell("OrderDt")},
                {6, cell("GoodNm")},     {8, cell("GoodNm")},       {9, cell("SuProductCd")}, {10, QStringLiteral("1")},
                {13, cell("SuOrderNo")}, {17, cell("CareNm")},      {23, cell("CareNm")}, {26, cell("TelNo")},
                {27, cell("HPhoneNo")},  {29, cell("Address")},     {31, cell("SuCareNo")}, {32, cell("SendNo")}};
    else
      values = {{1, lastDay},
                {2, QStringLiteral("11")},
                {3, QString()},
                {4, cell("SuVendorRegNo")},
                {5, cell("SuVendorNm")},
                {6, QStringLiteral("A-07")},
                {7, QStringLiteral("0010")},
                {8, cell("SerialNo")},
                {9, cell("SuProductCd")},
                {10, QString()},
                {11, QStringLiteral("1")},
                {18, cell("CareNm")},
                {19, cell("SuUseDays")},
                {20, cell("ClaimAmt")}};
    for (const auto& [col, text] : values) book.SetText(sheet, i + 1, col, text);
    // The days and the claim go in as numbers, so that the form can sum them.
    if (k == 2)
      for (int col : {19, 20}) {
        QString t = col == 19 ? cell("SuUseDays") : cell("ClaimAmt");
        t.remove(u',');
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok) book.SetNumber(sheet, i + 1, col, v);
      }
    ShowStatus(QStringLiteral("데이터 작성중............"), i, n);
  }

  // Named by the time it was made; a second copy within the same second gets
  // a number, so no copy replaces another.
  const QString temp = QDir(AppPath()).filePath(QStringLiteral("Temp"));
  QDir().mkpath(temp);
  const QString stamp = appclock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
  QString target = QDir(temp).filePath(stamp + QStringLiteral(".xlsx"));
  for (int copy = 2; QFileInfo::exists(target); ++copy)
    target = QDir(temp).filePath(stamp + QStringLiteral("_%1.xlsx").arg(copy));
  if (!book.SaveAs(target)) return fail(book.ErrorText(), Failure::Other);

  SetMousePointer(vbDefault);
  busy.Release();
  DataLoading->hide();
  lastForm_ = target;
  if (QFileInfo::exists(target)) OpenWorkbookOrTell(target, kRenterSusuTitle);
}
