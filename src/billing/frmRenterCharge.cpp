/*
 * Lists the bills of monthly rentals a page at a time and opens the forms that change them.
 * FilterChosen turns the search bar, the year and the month tab into a Filter, and ChargeMatching
 * turns that into the conditions that the totals and the rows share, so the panels and the grid
 * describe the same bills. LoadBillingList has to read the totals first, because the page is
 * worked out from their row count and then goes into Query. The year lives in year_, not in a
 * control. The bill run and the payment editor are handed a callback to BtnSerch_Click, which
 * reloads the list with the filters as they then stand.
 */
#include "billing/frmRenterCharge.h"

#include "billing/KindTotals.h"
#include "billing/ListSearch.h"
#include "billing/dlgUpdatePay_Target.h"
#include "billing/dlgUpdatePayment.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmRenterCharge);

using namespace vb;

namespace {

// The rights are checked under this one code, both in the command table and in the methods that
// check again themselves.
const QString kRenterChargeModule = QStringLiteral("A0007");
const QString kRenterChargeTitle = QStringLiteral("청구관리");
// The kind's picture, and the kind's name that the export shows instead.
constexpr const char* kRenterChargeStatusField = "PayStatus";
constexpr const char* kRenterChargeNameField = "PayStatusNm";
// The list's own commands, by their BtnFunc index.
constexpr int kRenterChargeCmdOrder = 0;
constexpr int kRenterChargeCmdBillRun = 1;
constexpr int kRenterChargeCmdSheet = 2;
constexpr int kRenterChargeCmdCollect = 6;

// The inner join gives one row per bill: a rental with three bills appears three times, and one
// without bills not at all. The trailing space matters, since a further join is appended directly.
const QString kRenterChargeBills = QStringLiteral("FROM RentOrder P INNER JOIN OrderPayment C ON P.RentKey = C.RentKey ");

// The bills the filters match, from their FROM on; with `customer` the
// customer's row (B) is joined for the filters that read it.
listquery::Query ChargeMatching(const frmRenterCharge::Filter& f, bool customer) {
  // `customer` must be true whenever a filter names a column of B, or the SQL refers to a table
  // that is not joined. ChargeReadsCustomer answers that for the totals; Query passes true in any
  // case, because it sorts by the customer's name.
  listquery::Query q{kRenterChargeBills +
                     (customer ? QStringLiteral("LEFT JOIN Customer B ON P.CustCd = B.CustCd ") : QString())};
  // These conditions hold whatever the user chooses: only orders of type 1, without those in
  // status 0 or 4.
  q.Where(QStringLiteral("P.RStatus <> '0' AND P.RStatus <> '4' AND P.RType = '1'"));
  // 0 is a real kind here, so "any" is -1 and the test is >= 0. The payment day below works the
  // same way, as a day 0 can be stored; for the payment means and the branch, 0 itself means any.
  if (f.payStatus >= 0) q.Where(QStringLiteral("C.PayStatus = ?"), {QString::number(f.payStatus)});
  if (f.payDay >= 0) q.Where(QStringLiteral("B.PayDt = ?"), {f.payDay});
  if (f.payType > 0) q.Where(QStringLiteral("B.PayType = ?"), {QString::number(f.payType)});
  if (f.branch > 0) q.Where(QStringLiteral("P.InAgentCd = ?"), {f.branch});
  // A month outside 1 to 12, such as 0 from the whole-year tab, falls through to the year's range.
  // Month 5 of 2024 gives "202405"; the whole of 2024 gives from "2024" up to but not including
  // "2025", which as text takes in "202401" to "202412".
  if (f.month >= 1 && f.month <= 12) {
    q.Where(QStringLiteral("C.ReqMonth = ?"), {f.year + QStringLiteral("%1").arg(f.month, 2, 10, QLatin1Char('0'))});
  } else {
    // The months that start with the year, as a range the month's index leads.
    q.Where(QStringLiteral("C.ReqMonth >= ? AND C.ReqMonth < ?"), {f.year, QString::number(f.year.toInt() + 1)});
  }
  // Conditions and arguments are handed over together because the placeholders are filled by
  // position. The branch is read from the order, so this needs no customer row.
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("P.InAgentCd"));
  listquery::AddSearchConditions(frmRenterCharge::Columns(), f.search, q);
  return q;
}

// Whether a filter reads the customer's row.
bool ChargeReadsCustomer(const frmRenterCharge::Filter& f) {
  // Has to cover each condition in ChargeMatching that reads B. The search field is judged by its
  // column's prefix: B.CustNm needs the join, C.Remark does not. A new filter on the customer must
  // be added here too.
  return f.payDay >= 0 || f.payType > 0 ||
         billing::SoughtIn(frmRenterCharge::Columns(), f.search).startsWith(QLatin1String("B."));
}

}  // namespace

// The three badges stand in the order of PayStatus 0, 1, 2, since LoadBillingList uses the kind as
// the index into ImgStatus.
frmRenterCharge::frmRenterCharge()
    : RentalListFrame(QStringLiteral("frmRenterCharge"), kRenterChargeTitle, QStringLiteral("     --  영업소  -- "), 6,
                      {{"수금", 0xCCFFCC, 0x006600}, {"미수", 0xCCCCFF, 0x0000CC}, {"환불", 0xFFE0CC, 0x993300}}) {
  // The first value of each entry is the index that BtnFunc_Click takes, so a button, its shortcut
  // key and a call from code all reach the same action.
  AddCommands({{kRenterChargeCmdOrder, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update, [this] { OpenOrder(); }},
               {kRenterChargeCmdBillRun, QStringLiteral("청구생성"), 0, Right::Insert, [this] { OpenBillRun(); }},
               {kRenterChargeCmdSheet, QStringLiteral("대량수납"), 0, Right::Insert, [this] { OpenPaymentSheet(); }},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print, [this] { ExportList(); }},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print,
                [this] { listwindow::PrintGrid(fpSpread, kRenterChargeModule); }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
               {kRenterChargeCmdCollect, QStringLiteral("수납(F4)"), Qt::Key_F4, Right::Update,
                [this] { EditPayment(); }}},
              kRenterChargeModule);
  // The period comes from the year arrows and the month tabs, so the inherited date controls have
  // no part in this list; DateKinds returns nothing for the same reason.
  for (QWidget* w : {static_cast<QWidget*>(CbDays), static_cast<QWidget*>(DtpDt(0)), static_cast<QWidget*>(DtpDt(1)),
                     static_cast<QWidget*>(BtnSerchSub)})
    w->hide();
  CbPayType = new QComboBox(this);
  CbPayType->setObjectName(QStringLiteral("CbPayType"));
  CbPayDt = new QComboBox(this);
  CbPayDt->setObjectName(QStringLiteral("CbPayDt"));
  for (QComboBox* c : {CbPayType, CbPayDt}) {
    AddToSearchBar(c);
    // Qt emits this signal for changes made by code as well, not only for the user's choice, for
    // instance when FillCombos sets the index back to 0.
    connect(c, &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  }
  BtnMoveMonth.Set(0, new QPushButton(QStringLiteral("◀"), this));
  PlMonth = new QLabel(this);
  BtnMoveMonth.Set(1, new QPushButton(QStringLiteral("▶"), this));
  for (QWidget* w : {static_cast<QWidget*>(BtnMoveMonth(0)), static_cast<QWidget*>(PlMonth),
                     static_cast<QWidget*>(BtnMoveMonth(1))})
    AddToSearchBar(w, SearchSlot::Start);
  for (int i = 0; i < 2; ++i)
    connect(BtnMoveMonth(i), &QPushButton::clicked, this, [this, i] { BtnMoveMonth_Click(i); });
  // The double click opens the order, as 확인(F3) does.
  disconnect(fpSpread, &Spread::DblClick, this, nullptr);
  // Connected only after the disconnect above, which drops every link from the double click to
  // this form. In the other order this one would be lost as well.
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(kRenterChargeCmdOrder); });
  AddPageFooter();
}

// The field names are the column names that Query selects, so a renamed or added column has to
// change in both places. The entries without a field name make no grid column: they fill CbSerch
// in this order, and their last value is the SQL column searched, whose prefix ChargeReadsCustomer
// reads.
listcolumns::Columns frmRenterCharge::Columns() {
  namespace lc = listcolumns;
  const quint32 lilac = 0xFAF3F1, mint = 0xF1FCF7;
  constexpr unsigned field = lc::NoColumn | lc::Search;
  return {
      {QStringLiteral("대여번호"), "RentKey", 0, lc::Key | lc::Hidden},
      {QStringLiteral("청구월"), "ReqMonthNm", 12, lc::Centred, nullptr, lilac},
      {QStringLiteral("고객번호"), "CustCd", 0, lc::Hidden},
      {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred},
      {QStringLiteral("상태"), kRenterChargeNameField, 6, lc::Centred | lc::Hidden, nullptr, 0xD6FFFF},
      {QStringLiteral("상태"), kRenterChargeStatusField, 6},
      {QStringLiteral("상품명"), "GoodNm", 15},
      {QStringLiteral("이외"), "GoodCntNm", 6, lc::Centred},
      {QStringLiteral("고객성명"), "CustNm", 12, 0, nullptr, lilac},
      {QStringLiteral("주민(사업)"), "JuminNo", 14},
      {QStringLiteral("전화번호"), "TelNo", 12},
      {QStringLiteral("청구금액"), "RentAmt", 10, lc::Number, nullptr, mint},
      {QStringLiteral("수납일시"), "PaidDt", 10, lc::Centred},
      {QStringLiteral("수납금액"), "ReceivedAmt", 10, lc::Number, nullptr, lilac, 0xFF0000},
      {QStringLiteral("납부방식"), "PayTypeNm", 9, lc::Centred},
      {QStringLiteral("결제일"), "PayDt", 6, lc::Centred},
      {QStringLiteral("결제기관"), "BankNm", 12},
      {QStringLiteral("결제자명"), "DepositNm", 10},
      {QStringLiteral("주민(사업)"), "PayJuminNo", 14},
      {QStringLiteral("계좌(카드)"), "AccountNo", 18},
      {QStringLiteral("영업소"), "AgentNm", 10, lc::Centred},
      {QStringLiteral("비고사항"), "Remark", 25},
      {QString(), "OrderPayID", 0, lc::Hidden},
      {QString(), "PaidAmt", 0, lc::Hidden},
      // The search fields, in their box's order.
      {QStringLiteral("고객성명"), nullptr, 0, field, "B.CustNm"},
      {QStringLiteral("전화번호"), nullptr, 0, field, "B.TelNo"},
      {QStringLiteral("주민(사업)"), nullptr, 0, field, "B.JuminNo"},
      {QStringLiteral("결제자명"), nullptr, 0, field, "B.DepositNm"},
      {QStringLiteral("계좌(카드)"), nullptr, 0, field, "B.AccountNo"},
      {QStringLiteral("비고사항"), nullptr, 0, field, "C.Remark"},
  };
}

// Does not read f.page, so it can run before the page is known.
listquery::Query frmRenterCharge::TotalsQuery(const Filter& f) {
  // Counted by the row's kind and summed by the row's own amount over every
  // matching bill, not the page; refunds count among the rows but not in
  // what was billed. The bills' own columns are read off the month's index;
  // the customer's row only when a filter reads it.
  return billing::KindTotalsQuery(QStringLiteral("C"), ChargeMatching(f, ChargeReadsCustomer(f)));
}

listquery::Query frmRenterCharge::Query(const Filter& f) {
  // ReqMonth "202405" becomes "2024년 05월". A RentCnt of 3 reads "3개", while 1 or null reads "단품".
  // An unpaid bill shows 0 as received, though its PaidAmt holds the amount billed; that raw
  // amount is selected separately at the end.
  const QString columns = QStringLiteral(
      "SELECT P.RentKey, substr(C.ReqMonth, 1, 4) || '년 ' || substr(C.ReqMonth, 5, 2) || '월' AS ReqMonthNm, "
      "P.CustCd, P.RentCd, S.CodeNm AS PayStatusNm, C.PayStatus, G.GoodNm, "
      "CASE WHEN COALESCE(P.RentCnt, 1) > 1 THEN CAST(P.RentCnt AS TEXT) || '개' ELSE '단품' END AS GoodCntNm, "
      "B.CustNm, B.JuminNo, B.TelNo, P.RentAmt, C.PaidDt, "
      "CASE WHEN C.PayStatus = '1' THEN 0 ELSE C.PaidAmt END AS ReceivedAmt, W.CodeNm AS PayTypeNm, B.PayDt, "
      "COALESCE(K.Value1, '') AS BankNm, B.DepositNm, B.PayJuminNo, B.AccountNo, A.AgentNm, C.Remark, "
      "C.OrderPayID, C.PaidAmt ");
  // The names by key, one row each at most: joined rather than looked up row by row.
  const QString names = QStringLiteral(
      "LEFT JOIN SysCode S ON S.CodeGroup = '18' AND S.Code = C.PayStatus "
      "LEFT JOIN SysCode W ON W.CodeGroup = '19' AND W.Code = B.PayType "
      "LEFT JOIN Good_Sub G ON G.GoodCd = P.RGoodCd LEFT JOIN BasicCode K ON K.BasicCd = B.BankCd "
      "LEFT JOIN Agent A ON A.AgentCd = P.InAgentCd ");
  // The bill's key last, so that a page's rows stay put between pages. The
  // page's bills are chosen and sorted without the names, which are joined
  // to those rows only. The matching bills are gathered first, by the
  // filters' own indexes, and then sorted: a server's planner, which takes a
  // monthly rental to have few bills in a month, would rather walk every
  // monthly rental in the customers' order and look for its bill. The page's
  // keys lead the joins of the names, which a server keeps in the order
  // written.
  const listquery::Query matching = ChargeMatching(f, true);
  // The arguments follow the order of the placeholders in the text: those of the matching bills
  // inside WITH come first, then limit and offset. The outer part starts again from the page's
  // keys, so it has to join the order and the customer anew. The names are left joins, because a
  // code without a name must leave an empty cell and not drop a bill that the totals have counted.
  listquery::Query q{
      QStringLiteral("WITH Matching AS MATERIALIZED (SELECT C.OrderPayID, C.ReqMonth, B.CustNm, P.InAgentCd %1) %2"
                     "FROM (SELECT M.OrderPayID FROM Matching M ORDER BY M.ReqMonth, M.CustNm, M.InAgentCd, "
                     "M.OrderPayID LIMIT ? OFFSET ?) Paged "
                     "INNER JOIN OrderPayment C ON C.OrderPayID = Paged.OrderPayID "
                     "INNER JOIN RentOrder P ON P.RentKey = C.RentKey ")
              .arg(matching.Text(), columns) +
          QStringLiteral("LEFT JOIN Customer B ON P.CustCd = B.CustCd ") + names,
      matching.args + QVariantList{f.page.Limit(), f.page.Offset()}};
  // Repeats the order of the inner select, since SQL does not promise that a sorted subquery keeps
  // its order through the joins.
  q.OrderBy(QStringLiteral("C.ReqMonth, B.CustNm, P.InAgentCd, C.OrderPayID"));
  return q;
}

bool frmRenterCharge::RefreshAllowed() { return CheckRightRead(kRenterChargeModule); }

// Sets the field and the label together. The filter and the heading read year_, so changing the
// label alone would leave the search on the old year. The text of the whole-year tab is not
// touched here.
void frmRenterCharge::ShowYear(const QString& year) {
  year_ = year;
  PlMonth->setText(year + QStringLiteral("년"));
}

void frmRenterCharge::LoadFilters() {
  const QString year = appclock::Today().toString(QStringLiteral("yyyy"));
  ShowYear(year);
  CbSerch->clear();
  CbSerch->addItems(listcolumns::Captions(Columns(), listcolumns::Search));
  CbSerch->setCurrentIndex(0);
  // The number beside each caption is the stored PayStatus. The first entry is only a title, and
  // FilterChosen recognises it by its index, because the data 0 already means a collected bill.
  FillFilter(CbType, QStringLiteral("  -  수납여부  -"),
             {{QStringLiteral("수납"), 0}, {QStringLiteral("미수"), 1}, {QStringLiteral("환불"), 2}});
  FillFilter(CbPayType, QStringLiteral("   - 납부방식 -"),
             {{QStringLiteral("계좌이체"), 1},
              {QStringLiteral("신용카드"), 2},
              {QStringLiteral("지로수금"), 3},
              {QStringLiteral("방문수금"), 4},
              {QStringLiteral("기타청구"), 5}});
  TitleOnly(CbPayDt, QStringLiteral("  --  결제일  --"));
  CbPayDt->setItemData(0, 0);
  QStringList tabs{QString(8, u' ') + year + QStringLiteral("년") + QString(8, u' ')};
  for (int m = 1; m <= 12; ++m) tabs << QString(5, u' ') + QString::number(m) + QStringLiteral("월") + QString(4, u' ');
  // The whole-year tab comes first, so each tab's index is its month number and can go into the
  // filter unchanged. The list starts on the current month.
  FillTabs(tabs, appclock::Today().month());
  InitBillingGrid();
}

void frmRenterCharge::FillCombos() {
  TitleOnly(CbPayDt, QStringLiteral("  --  결제일  --"));
  CbPayDt->setItemData(0, 0);
  // Offers just the days that occur among the customers this condition selects, each once. Nulls
  // are left out, but a stored day 0 stays a choice.
  DBReadRows(QStringLiteral("SELECT DISTINCT PayDt FROM Customer WHERE PayDt IS NOT NULL AND "
                            "CustStatus = '0' AND CustLevel = 53 ORDER BY PayDt"),
             {}, [this](const adodb::Cursor& row) {
               const QString day = row.Text(0).trimmed();
               CbPayDt->addItem(day, day.toInt());
             });
  CbPayDt->setCurrentIndex(0);
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
}

void frmRenterCharge::TabControl_Click() {
  // A tab change that happens while gBusy is set must not start a search of its own.
  if (gBusy != 0) return;
  BtnSerch_Click();
}

void frmRenterCharge::BtnMoveMonth_Click(int index) {
  if (gBusy != 0) return;
  {
    // The inner block ends the guard before BtnSerch_Click is called, so the search starts outside
    // it; LoadBillingList runs under a guard of its own from WhileLoading.
    BusyGuard busy(this);
    const QString text = QString::number(year_.toInt() + (index == 0 ? -1 : 1));
    ShowYear(text);
    // Only tab 0 carries the year in its text. The selected tab is left alone, so with March
    // chosen, moving on from 2024 searches 202503.
    TabControl->setTabText(0, QString(4, u' ') + text + QStringLiteral("년도") + QString(4, u' '));
  }
  BtnSerch_Click();
}

void frmRenterCharge::InitBillingGrid() {
  Trap([this] {
    Spread* s = fpSpread;
    // With redraw off, the grid is painted once, when the columns are laid out and the rows are
    // gone.
    s->SetReDraw(false);
    LayOutColumns(0, 18, Columns());
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

// Index 0 of each combo is its title and leaves the Filter's default, which means any. The page is
// not set here; LoadBillingList adds it once the total is known.
frmRenterCharge::Filter frmRenterCharge::FilterChosen() const {
  Filter f;
  f.search = SearchChoice();
  f.year = year_;
  f.month = TabControl->Tab();
  if (CbType->currentIndex() >= 1) f.payStatus = CbType->currentData().toInt();
  // Read from the entry's text, so "25" gives 25. Day 0 is a valid choice, which is why the index
  // decides whether a day was chosen and not the value.
  if (CbPayDt->currentIndex() >= 1) f.payDay = CbPayDt->currentText().trimmed().toLongLong();
  if (CbPayType->currentIndex() >= 1) f.payType = CbPayType->currentData().toInt();
  if (CbAgent->currentIndex() >= 1) f.branch = CbAgent->currentData().toLongLong();
  return f;
}

void frmRenterCharge::LoadBillingList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterChargeModule)) return false;
    Filter f = FilterChosen();
    billing::KindTotals totals;
    // Without totals there is no page to ask for, so the load ends before the rows and the panels
    // are changed here.
    if (!billing::ReadTotalsByKind(TotalsQuery(f), totals)) return true;
    const qint64 total = totals.rows;
    const qint64* counts = totals.counts;
    const qint64* sums = totals.sums;
    // Needs the count of all matching bills: 35 bills at 30 a page make two pages, the second with
    // 5 rows.
    f.page = ShowPages(total);
    listquery::Query q = Query(f);
    // The kind's picture goes on once the grid holds the rows.
    QList<qint8> kinds;
    // Appends one entry for every row, -1 for a kind without a picture. Skipping such rows would
    // shift the pictures of all the rows below them.
    q.onRow = [&](const adodb::Cursor& row) {
      const QString kind = row.Text(QString::fromLatin1(kRenterChargeStatusField)).trimmed();
      kinds.append(kind == QLatin1String("0") ? 0 : kind == QLatin1String("1") ? 1 : kind == QLatin1String("2") ? 2 : -1);
    };
    Spread* s = fpSpread;
    // The masking, the pictures and the panels depend on the rows being in the grid, so they are
    // done only when the fill succeeds.
    if (FillRows(q)) {
      const qint32 n = s->MaxRows();
      // The customer's and the payer's resident numbers.
      for (const char* field : {"JuminNo", "PayJuminNo"}) MaskListResidentNoColumn(s, ColumnOf(field));
      // Grid rows count from 1 and the list of kinds from 0, hence r - 1.
      for (qint32 r = 1; r <= n; ++r)
        if (kinds[r - 1] >= 0) SetCellPicture2(s, ColumnOf(kRenterChargeStatusField), qint16(r), ImgStatus[kinds[r - 1]]);
      // Tab 0 stands for the whole year, so the heading then shows the year alone; for May it
      // reads "2024 5월".
      const int tab = f.month;
      PlMain(0)->setText(QStringLiteral("청 구 월 : ") + year_ +
                         (tab == 0 ? QString() : u' ' + TabControl->tabText(tab).trimmed()));
      PlMain(1)->setText(QStringLiteral("영 업 소 : ") +
                         (CbAgent->currentIndex() <= 0 ? QStringLiteral("전 체") : CbAgent->currentText()));
      // The count includes refunds but the sum does not. With 20,000 collected, 25,000 unpaid and
      // 5,000 refunded, one bill each, it shows 3 bills and 45,000.
      PlMain(2)->setText(QStringLiteral("청구현황 : ") + GroupedNumber(total) + QStringLiteral("건 / ") +
                         GroupedNumber(sums[0] + sums[1]) + QStringLiteral("원"));
      // In the order of the kinds 0, 1, 2, which fill panels 3, 4 and 5 from the counts and sums
      // of the same index.
      const char* labels[] = {"수납현황 : ", "미수현황 : ", "환불현황 : "};
      for (int k = 0; k < 3; ++k)
        PlMain(3 + k)->setText(QString::fromUtf8(labels[k]) + GroupedNumber(counts[k]) + QStringLiteral("건 / ") +
                               GroupedNumber(sums[k]) + QStringLiteral("원"));
    }
    // Gives the number of rows on this page, whereas the panels cover all the pages.
    ShowRecordCount(kRenterChargeTitle, s->MaxRows(), 0);
    return true;
  });
}

bool frmRenterCharge::ChargeRow() const {
  if (fpSpread->MaxRows() == 0) return false;
  // The heading row is recognised by its key cell, which holds the column's caption and not a key.
  // The text compared must therefore stay the same as the first caption in Columns.
  return fpSpread->ActiveRow() >= 1 &&
         GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()) != QLatin1String("대여번호");
}

void frmRenterCharge::OpenBillRun() {
  Trap([this] {
    auto& dialog = forms::Get<dlgUpdatePay_Target>();
    // The callback is connected before the dialog is shown, because ShowModal returns only after
    // the dialog is done and the new bills should appear in the list.
    dialog.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    dialog.Load();
    dialog.ShowModal();
  });
}

void frmRenterCharge::OpenPaymentSheet() {
  Trap([] {
    // Looked up by name at run time, so this code does not depend on the form's class. When no
    // form is found under the name, the user gets a message that the function is not installed.
    if (Form* sheet = forms::GetByName(QStringLiteral("dlgUpdatePay_EXCEL"))) sheet->ShowModal();
    else MsgBox(QStringLiteral("확인 : 이 기능은 아직 설치되지 않았습니다."), vbInformation, QStringLiteral("대량수납"));
  });
}

void frmRenterCharge::OpenOrder() {
  if (!CheckRightUpdate(kRenterChargeModule)) return;
  if (!ChargeRow()) return;
  const qint32 row = fpSpread->ActiveRow();
  // The key is the rental's, not the bill's: two bills of one rental open the same order.
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("대여내역 확인 : 확인하실 대여내역 대상을 선택하여 주십시오."), vbExclamation,
           QStringLiteral("대여내역 확인"));
    return;
  }
  // Set before the order opens, so that it already names the row while the order is being edited.
  EditRow = row;
  Trap([&] { OpenOrderForEdit(key, false); });
}

void frmRenterCharge::EditPayment() {
  if (!CheckRightUpdate(kRenterChargeModule)) return;
  if (!ChargeRow()) return;
  const qint32 row = fpSpread->ActiveRow();
  Trap([&] {
    // The row is fixed before the editor opens, so every value comes from the same bill.
    auto cell = [&](const char* field) { return GetCellText(fpSpread, ColumnOf(field), row); };
    auto& editor = forms::Get<dlgUpdatePayment>();
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    // A rental can have many bills, so RentKey alone would not tell which one is meant; the hidden
    // OrderPayID does.
    editor.OpenForRow(Name(), cell("RentKey"), cell("CustCd"), cell("CustNm"),
                      qint32(cell("OrderPayID").toLongLong()));
  });
}

void frmRenterCharge::ExportList() {
  if (!CheckRightPrint(kRenterChargeModule)) return;
  // The workbook gets the status names instead of the badges.
  Spread* s = fpSpread;
  // SetColHidden acts on the column that SetCol chose last, so the two calls belong together in
  // this order.
  auto show = [s](int col, bool shown) {
    s->SetCol(col);
    s->SetColHidden(!shown);
  };
  show(ColumnOf(kRenterChargeNameField), true);
  show(ColumnOf(kRenterChargeStatusField), false);
  Trap([&] { SpreadToExcel(s, this, kRenterChargeTitle, 0); });
  // Stands after Trap and not inside it, so an error that Trap stops during the export does not
  // leave the names showing in place of the pictures.
  show(ColumnOf(kRenterChargeNameField), false);
  show(ColumnOf(kRenterChargeStatusField), true);
}
