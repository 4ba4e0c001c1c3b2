/*
 * Lists the rental orders on which money is still owed, one page at a time, with totals over every
 * match. A search turns the chosen filters into a Filter, and DelayMatching turns that into the
 * one FROM and WHERE shared by the totals query and the page query, so the two agree on which
 * orders count. LoadDelayList runs the totals first, because their count decides the page that the
 * second query reads. The column table ties it together: its field names link the selected values,
 * the grid, the totals row and the commands that read a row. From a selected row the user can open
 * the order, edit its expected payment date or send text messages.
 */
#include "billing/frmRenterDelay.h"

#include "billing/ListSearch.h"
#include "billing/dlgUpdatePaying.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/customers.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

FORM_FACTORY(frmRenterDelay);

using namespace vb;

namespace {

// One code serves the command rights, the read and update checks, the export and the print, so
// changing it moves all of them together.
const QString kRenterDelayModule = QStringLiteral("A0009");
const QString kRenterDelayTitle = QStringLiteral("미납내역");
const QString kRenterDelayRowTitle = QStringLiteral("대여 수정");
constexpr int kRenterDelayTabs = 6;  // the last tab: this many open bills or more
// The list's own commands, by their BtnFunc index.
constexpr int kRenterDelayCmdOrder = 0;
constexpr int kRenterDelayCmdPaying = 1;
constexpr int kRenterDelayCmdSms = 6;
constexpr int kRenterDelayCmdMail = 7;

// What the order owes: the one rule every list and total shares.
QString DelayOwedSql() { return database::customers::OrderOwedSql(QStringLiteral("R")); }

// The unpaid bills of the order, counted off the payments' index.
QString DelayBillCountSql() {
  // Correlated on the alias R: it works only inside a query that names RentOrder R.
  return QStringLiteral("(SELECT COUNT(*) FROM OrderPayment P WHERE P.RentKey = R.RentKey AND P.PayStatus = '1')");
}

// The orders the filters match, from their FROM on; the customer and the
// goods are joined only when a filter reads them.
listquery::Query DelayMatching(const frmRenterDelay::Filter& f) {
  // The chosen search field decides the join by its table prefix: "C.CustNm,C.CorpNm" starts with
  // "C." and brings in Customer, "G.GoodNm" brings in Good_Sub, and "R.RentCd" needs neither. A
  // search field on another table would need its own join here.
  const QString sought = billing::SoughtIn(frmRenterDelay::Columns(), f.search);
  const bool customer = sought.startsWith(QLatin1String("C.")), good = sought.startsWith(QLatin1String("G."));
  // Each join must match at most one row per order; a second match would count the order and its
  // amounts twice in TotalsQuery.
  listquery::Query q{QStringLiteral("FROM RentOrder R") +
                     (customer ? QStringLiteral(" LEFT JOIN Customer C ON C.CustCd = R.CustCd") : QString()) +
                     (good ? QStringLiteral(" LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd") : QString())};
  // An order paid in full, or overpaid, drops out here, whatever the tab.
  q.Where(DelayOwedSql() + QStringLiteral(" > 0"));
  listquery::AddSearchConditions(frmRenterDelay::Columns(), f.search, q);
  // A rental without bills has no count: it shows under the first tab only.
  // A count of one or more has payments behind it: the count alone decides.
  if (f.tab >= 1 && f.tab < kRenterDelayTabs) q.Where(DelayBillCountSql() + QStringLiteral(" = ?"), {f.tab});
  else if (f.tab == kRenterDelayTabs) q.Where(DelayBillCountSql() + QStringLiteral(" >= ?"), {kRenterDelayTabs});
  // A null type means no filter. An empty but non-null string would still add the condition, so
  // "all types" has to arrive as null.
  if (!f.type.isNull()) q.Where(QStringLiteral("R.RType = ?"), {f.type});
  if (f.branch > 0) q.Where(QStringLiteral("R.InAgentCd = ?"), {f.branch});
  // Conditions and arguments are passed together because the placeholders are positional: each
  // condition that adds a "?" must add its value in the same order.
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("R.InAgentCd"));
  return q;
}

}  // namespace

frmRenterDelay::frmRenterDelay()
    : RentalListFrame(QStringLiteral("frmRenterDelay"), kRenterDelayTitle, QStringLiteral("     --  영업소  -- "), 2,
                      {}) {
  AddCommands({{kRenterDelayCmdOrder, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update, [this] { OpenOrder(); }},
               {kRenterDelayCmdPaying, QStringLiteral("입금예정"), 0, Right::Update, [this] { OpenPaying(); }},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
                [this] { listwindow::ExportGrid(fpSpread, this, kRenterDelayModule, QStringLiteral("미납현황")); }},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print,
                [this] { listwindow::PrintGrid(fpSpread, kRenterDelayModule); }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
               {kRenterDelayCmdSms, QStringLiteral("문자발송"), 0, Right::Etc, [this] { SendSms(); }},
               // The list carries no e-mail address: the button does nothing.
               {kRenterDelayCmdMail, QStringLiteral("메일발송"), 0, Right::Etc, [] {}}},
              kRenterDelayModule);
  BtnSerchSub->hide();
  // A double click opens the order, as "확인(F3)" does.
  disconnect(fpSpread, &Spread::DblClick, this, nullptr);
  // This must follow the disconnect, which drops all of the grid's double-click links to this form
  // and would take this one with it. Going through BtnFunc_Click gives the double click the same
  // path as the button.
  connect(fpSpread, &Spread::DblClick, this, [this] { BtnFunc_Click(kRenterDelayCmdOrder); });
  AddPageFooter();
}

// The named entries follow the order of the SELECT list in Query and use its aliases. ColumnOf and
// the totals row find columns by these names, so a rename has to be made in both places and at the
// lookups.
listcolumns::Columns frmRenterDelay::Columns() {
  namespace lc = listcolumns;
  const quint32 grey = 0xFBFBFB, yellow = 0xD6FFFF, blue = 0xE3F1FD;
  constexpr unsigned sum = lc::Number | lc::Totals;
  // Entries with these flags have no grid column and so no field name; their last value is the SQL
  // they search or date by. A comma there lists several expressions, as for a customer's own and
  // company name.
  constexpr unsigned field = lc::NoColumn | lc::Search, kind = lc::NoColumn | lc::DateKind;
  return {
      {QStringLiteral("대여번호"), "RentKey", 0, lc::Key | lc::Hidden},
      {QStringLiteral("고객번호"), "CustCd", 0, lc::Hidden},
      {QString(), "Blank", 0, lc::Hidden},
      {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred, nullptr, grey},
      {QStringLiteral("구분"), "RTypeNm", 8, lc::Centred, nullptr, yellow},
      {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, grey},
      {QStringLiteral("이외"), "GoodCntNm", 6, lc::Centred, nullptr, grey},
      {QStringLiteral("계약기간"), "Period", 22, lc::Centred, nullptr, grey},
      {QStringLiteral("고객성명"), "CustNm", 12, 0, nullptr, 0xFAF3F1},
      {QStringLiteral("사업자명"), "CorpNm", 12},
      {QStringLiteral("주민번호"), "JuminNo", 14},
      {QStringLiteral("전체금액"), "AllAmt", 10, sum, nullptr, yellow},
      {QStringLiteral("입금금액"), "PaidAmt", 10, sum, nullptr, 0xF4EAE4},
      {QStringLiteral("미납횟수"), "Bills", 8, sum, nullptr, blue},
      {QStringLiteral("미납금액"), "OwedAmt", 10, sum, nullptr, blue},
      {QStringLiteral("고객등급"), "CustLevelNm", 9, lc::Centred, nullptr, 0xF1FCF7},
      {QStringLiteral("전화번호"), "TelNo", 12},
      {QStringLiteral("휴대번호"), "HPhoneNo", 12},
      {QStringLiteral("입금예정일"), "PayDting", 10, lc::Centred, nullptr, yellow},
      {QStringLiteral("미납사유"), "PayDtRemark", 25},
      {QStringLiteral("영업소"), "AgentNm", 10, lc::Centred},
      {QStringLiteral("비고사항"), "Remark", 25},
      // The search fields and the date kinds, in their boxes' order.
      {QStringLiteral("고객(회사)명"), nullptr, 0, field, "C.CustNm,C.CorpNm"},
      {QStringLiteral("전화번호"), nullptr, 0, field, "C.TelNo,C.HPhoneNo"},
      {QStringLiteral("상품명"), nullptr, 0, field, "G.GoodNm"},
      {QStringLiteral("계약번호"), nullptr, 0, field, "R.RentCd"},
      {QStringLiteral("비고사항"), nullptr, 0, field, "R.Remark"},
      {QStringLiteral("입금예정일"), nullptr, 0, kind, "R.PayDting"},
      {QStringLiteral("대여일시"), nullptr, 0, kind, "R.S_Dt"},
      {QStringLiteral("반납일시"), nullptr, 0, kind, "R.E_Dt"},
      {QStringLiteral("등록일시"), nullptr, 0, kind, "R.RegDt"},
      {QStringLiteral("수정일시"), nullptr, 0, kind, "R.EditDt"},
  };
}

// The inner SELECT gives one row per order and the outer one adds them up. An order with 300,000
// paid and 200,000 owed on two unpaid bills adds 500,000, 300,000, 2 and 200,000.
listquery::Query frmRenterDelay::TotalsQuery(const Filter& f) {
  const listquery::Query matching = DelayMatching(f);
  // Only the orders with unpaid bills add to their sum, without asking the
  // others for any payment at all.
  const QString summed = QStringLiteral("R.NetPaidAmt + %1 AS AllAmt, R.NetPaidAmt AS PaidAmt, "
                                        "CASE WHEN R.BilledAmt > 0 THEN %2 END AS Bills, %1 AS OwedAmt")
                             .arg(DelayOwedSql(), DelayBillCountSql());
  // LoadDelayList reads these by position: the count at 0, then the four sums at 1 to 4. With no
  // matching order COUNT gives 0 but each SUM gives NULL. The summed expressions hold no
  // placeholders, so the arguments of the match are the whole list.
  return {QStringLiteral("SELECT COUNT(*), SUM(AllAmt), SUM(PaidAmt), SUM(Bills), SUM(OwedAmt) FROM (SELECT ") +
              summed + u' ' + matching.Text() + QStringLiteral(") T"),
          matching.args};
}

listquery::Query frmRenterDelay::Query(const Filter& f) {
  const QString owed = DelayOwedSql();
  // The order's stored unpaid sum tells whether there are bills to count; an
  // order without them, payments or none, shows 0 alike.
  const QString bills = QStringLiteral("CASE WHEN R.BilledAmt > 0 THEN %1 ELSE 0 END").arg(DelayBillCountSql());
  // 전체 is what was paid and what is owed: the three amounts add up also
  // for a monthly rental, whose fee is no total.
  const QString amounts = QStringLiteral("R.NetPaidAmt + %1 AS AllAmt, R.NetPaidAmt AS PaidAmt, %2 AS Bills, "
                                         "%1 AS OwedAmt")
                              .arg(owed, bills);
  // The joins are LEFT so that an order whose customer, goods, code or branch is missing still
  // shows. COALESCE guards the joined texts, since || with a NULL gives NULL: an order without an
  // end date still shows its start. A count of 3 reads "3개"; 1 or NULL reads "단품".
  const QString columns =
      QStringLiteral("SELECT R.RentKey, R.CustCd, '' AS Blank, R.RentCd, K.CodeNm AS RTypeNm, G.GoodNm, "
                     "CASE WHEN COALESCE(R.RentCnt, 1) > 1 THEN CAST(R.RentCnt AS TEXT) || '개' ELSE '단품' END "
                     "AS GoodCntNm, COALESCE(R.S_Dt, '') || ' ~ ' || COALESCE(R.E_Dt, '') AS Period, C.CustNm, "
                     "C.CorpNm, C.JuminNo, ") +
      amounts +
      QStringLiteral(", B.Value1 AS CustLevelNm, C.TelNo, C.HPhoneNo, R.PayDting, R.PayDtRemark, A.AgentNm, R.Remark "
                     "FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd "
                     "LEFT JOIN Good_Sub G ON G.GoodCd = R.RGoodCd "
                     "LEFT JOIN SysCode K ON K.CodeGroup = '10' AND K.Code = R.RType "
                     "LEFT JOIN BasicCode B ON B.BasicCd = C.CustLevel "
                     "LEFT JOIN Agent A ON A.AgentCd = R.InAgentCd ");
  // The page's orders are chosen and sorted first; their columns (the bill
  // counts, the names) are read for those rows only.
  const listquery::Query matching = DelayMatching(f);
  // The largest debt comes first. RentKey settles ties, so the order is fixed and a row cannot
  // appear on two pages or slip between them.
  const QString order = QStringLiteral("%1 DESC, R.InAgentCd, R.RentKey").arg(owed);
  // With a limit of 50 and an offset of 100, the inner SELECT picks the 101st to 150th order. Its
  // own R hides the outer one, so it is not tied to the outer row. Limit and offset come last in
  // the arguments because their placeholders come last in the text.
  listquery::Query q{columns + QStringLiteral("WHERE R.RentKey IN (SELECT R.RentKey ") + matching.Text() +
                         QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT ? OFFSET ?)"),
                     matching.args + QVariantList{f.page.Limit(), f.page.Offset()}};
  // Sorted again because IN picks the page's rows without keeping their order.
  q.OrderBy(order);
  return q;
}

void frmRenterDelay::LoadFilters() {
  PlMain(0)->setText(QStringLiteral("미납건수 : 0건"));
  PlMain(1)->setText(QStringLiteral("미납금액 : 0원"));
  InitDelayGrid();
  FillSearchColumns();
  FillTypeCombo();
  FillDateKinds(0);
  QStringList tabs{QStringLiteral("      전  체      ")};
  // The tab's index is the number of unpaid bills that DelayMatching compares: tab 3 keeps orders
  // with exactly three, tab 0 adds no condition and the last tab takes six or more.
  for (int i = 1; i < kRenterDelayTabs; ++i) tabs << QStringLiteral("     %1회 미납     ").arg(i);
  // The 6 is written out in this caption and must follow kRenterDelayTabs if that changes.
  tabs << QStringLiteral("     6회 이상     ");
  FillTabs(tabs, 0);
}

void frmRenterDelay::FillCombos() {
  // A user with a branch starts on it; with gAgentCd at 0 no branch is passed for preselection.
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), branchTitle_);
}

bool frmRenterDelay::RefreshAllowed() { return CheckRightRead(kRenterDelayModule); }

// The period and its kind stay as they are on every tab.
void frmRenterDelay::TabControl_Click() {
  // A tab change that arrives while the program is busy must not start another search.
  if (gBusy != 0) return;
  BtnSerch_Click();
}

void frmRenterDelay::InitDelayGrid() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    LayOutColumns(0, 18, Columns());
    s->SetMaxRows(0);
    s->SetReDraw(true);
  });
}

// The page is left unset here, since it depends on the count that LoadDelayList reads afterwards.
frmRenterDelay::Filter frmRenterDelay::FilterChosen() const {
  Filter f;
  f.search = SearchChoice();
  f.tab = TabControl->Tab();
  f.type = TypeArg();
  // The first entry is the title, not a branch; with it, or with nothing selected, no branch is
  // set.
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  return f;
}

void frmRenterDelay::LoadDelayList() {
  WhileLoading([this](BusyGuard&) -> bool {
    if (!MayRead(kRenterDelayModule)) return false;
    Filter f = FilterChosen();
    // The count and the sums (the summed columns) of every matching order,
    // not the page's, from the values read rather than their shown texts.
    qint64 count = 0, sums[4] = {0, 0, 0, 0};
    const listquery::Query totals = TotalsQuery(f);
    // If the totals cannot be read the load stops before the grid is touched, so the earlier rows
    // stay.
    if (!DBReadRows(totals.Text(), totals.args, [&](const adodb::Cursor& row) {
          count = row.Int(0);
          for (int c = 0; c < 4; ++c) sums[c] = row.Int(1 + c);
        }))
      return true;
    f.page = ShowPages(count);
    Spread* s = fpSpread;
    s->SetReDraw(false);
    // Drawing was switched off above, so this early way out has to switch it on again or the grid
    // would stay frozen.
    if (!FillRows(Query(f))) {
      s->SetReDraw(true);
      return true;
    }
    // Taken before the totals row is added, so that row is not counted as a record. This is the
    // number of rows on the page, while count covers all pages.
    const qint32 n = s->MaxRows();
    AddTotalsRow(QString(14, u' ') + QStringLiteral("--  총 미수금액  --"), 10,
                 {{QStringLiteral("AllAmt"), sums[0]},
                  {QStringLiteral("PaidAmt"), sums[1]},
                  {QStringLiteral("Bills"), sums[2]},
                  {QStringLiteral("OwedAmt"), sums[3]}});
    // Query selects the resident numbers as stored, so they are masked here, before drawing is
    // switched on again.
    MaskListResidentNoColumn(s, ColumnOf("JuminNo"));
    if (count > 0) {
      PlMain(0)->setText(QStringLiteral("미수건수 : ") + GroupedNumber(count) + QStringLiteral(" 건"));
      // sums[3] is the owed amount, the last of the four sums, over all pages.
      PlMain(1)->setText(QStringLiteral("미수금액 : ") + GroupedNumber(sums[3]) + QStringLiteral(" 원"));
    } else {
      PlMain(0)->setText(QStringLiteral("미납건수 : 0건"));
      PlMain(1)->setText(QStringLiteral("미납금액 : 0원"));
    }
    ShowRecordCount(Caption(), n, 0);
    s->SetReDraw(true);
    return true;
  });
}

void frmRenterDelay::OpenOrder() {
  QString key;
  if (!RowKey(&key, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), kRenterDelayRowTitle,
              vbExclamation))
    return;
  // Set only once RowKey has found a key, so a refused command leaves EditRow as it was.
  EditRow = fpSpread->ActiveRow();
  Trap([&] { OpenOrderForEdit(key, false); });
}

void frmRenterDelay::SendSms() {
  // The customer number is read from a hidden column, which therefore has to stay in the column
  // table.
  Trap([this] { SendSMSGrid(fpSpread, ColumnOf("CustCd"), ColumnOf("CustNm"), ColumnOf("HPhoneNo"), false, 0); });
}

void frmRenterDelay::OpenPaying() {
  if (!CheckRightUpdate(kRenterDelayModule)) return;
  QString key;
  if (!RowKey(&key, QStringLiteral("입금예정일 : 수정할 대상을 선택하여 주십시오."), kRenterDelayRowTitle,
                         vbExclamation))
    return;
  // The row is read once and kept, so EditRow and the texts shown in the dialog come from the same
  // order.
  const qint32 row = fpSpread->ActiveRow();
  EditRow = row;
  Trap([&] {
    auto& d = forms::Get<dlgUpdatePaying>();
    d.Load();
    // Connected before ShowModal, which holds this method until the dialog closes. When the dialog
    // reports back, the search runs again and the list shows the new date and reason.
    d.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    d.record.key = key;
    auto cell = [&](const char* field) { return GetCellText(fpSpread, ColumnOf(field), row); };
    // The company name goes in brackets after the customer's; without one the brackets are left
    // out too.
    const QString corp = cell("CorpNm");
    d.PLGoodNm->setText(cell("CustNm") + (corp.isEmpty() ? QString() : QStringLiteral(" (") + corp + u')'));
    d.txtUpdate(0)->setText(cell("PayDting"));
    d.txtReason->setPlainText(cell("PayDtRemark"));
    d.ShowModal();
  });
}
