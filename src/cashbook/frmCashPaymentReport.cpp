/*
 * Reports cash book sums for a period in three tabs: one line per account item and branch, or the
 * single entries grouped by account item or by payment means. A search splits its conditions into
 * period and others, and the tab then decides between one grouped statement with formula totals
 * and one read per group with subtotals. Both ways fill the same Totals, shown under the grid if
 * the report was read whole and has rows. The grid's layout depends on the tab as well, so it must
 * match the tab before rows are written.
 */
#include "cashbook/frmCashPaymentReport.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmCashPaymentReport);

namespace {

const QString kCashReportTitle = QStringLiteral("출납집계현황");
const QString kCashReportModule = QStringLiteral("D0000");
// The positions are the tab numbers that LayoutGrid and SearchList test: 0 the summary, 1 by
// account item, 2 by payment means. ExportReport takes its title from here by the same number.
const char* const kCashReportTabs[] = {"       전체집계       ", "       계정과목       ", "       결제방식       "};
// In the order of the PlMain labels. The constructor and ResetTotals show the bare captions, and
// ShowTotals puts a value after each.
const char* const kCashReportPanels[] = {"검색 기간 : ", "남은 금액 : ", "수입 합계 : ", "지출 합계 : ", "부 가 세 : "};
constexpr quint32 kCashReportNameBack = Spread::Rgb(228, 234, 244);
constexpr quint32 kCashReportTotalBack = Spread::Rgb(204, 255, 204);
constexpr quint32 kCashReportRule = Spread::Rgb(0x80, 0x80, 0x80);
constexpr quint32 kCashReportBlue = Spread::Rgb(0, 0, 0xFF);
constexpr quint32 kCashReportRed = Spread::Rgb(0xFF, 0, 0);

// The branch's name: the head office for an entry without one.
const QString kCashReportAgentNm =
    QStringLiteral("(CASE WHEN P.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END) AS AgentNm");

namespace lc = listcolumns;
// The summary's columns (tab 0), and the search fields and date kind of
// every tab; the groups lay out their own grid.
const lc::Columns kCashReportColumns = {
    {"거래대상", nullptr, 0, lc::Search | lc::NoColumn, "P.CashTargetNm"},
    {"거래내용", nullptr, 0, lc::Search | lc::NoColumn, "P.Remark"},
    {"출납일시", nullptr, 0, lc::DateKind | lc::NoColumn, "P.CashDt"},
    {"계정과목", "CashTypeCdNm", 30, 0, nullptr, kCashReportNameBack},
    {"건수", "CashTotalCnt", 8, lc::Number},
    {"수입금액", "CashAmt1", 14, lc::Number, nullptr, 0, kCashReportBlue},
    {"지출금액", "CashAmt2", 14, lc::Number, nullptr, 0, kCashReportRed},
    {"부가세", "CashAmt3", 12, lc::Number},
    {"영업소", "AgentNm", 14, lc::Centred},
};

// A zero amount is written out, so an even balance still shows a figure before the unit.
QString CashReportAmount(qint64 amount) { return Won(amount, WonZero::Shown) + QStringLiteral(" 원"); }

}  // namespace

// Excel has an action of its own here because the export's title names the current tab. No row is
// kept over a refresh.
frmCashPaymentReport::frmCashPaymentReport()
    : ListFrame({.name = QStringLiteral("frmCashPaymentReport"),
                 .title = kCashReportTitle,
                 .module = kCashReportModule,
                 .commands = {{kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print, [this] { ExportReport(); }},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kCashReportColumns,
                 .daysChosen = 1,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::None}) {
  CbAgent = AddFilter();
  CbAgent->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The totals under the grid.
  auto* panels = new QHBoxLayout;
  // The equal stretch gives the five labels the same share of the width.
  for (int i = 0; i < 5; ++i) {
    PlMain.Set(i, new QLabel(QString::fromUtf8(kCashReportPanels[i]), this));
    PlMain(i)->setObjectName(forms::ControlName("PlMain", i));
    panels->addWidget(PlMain(i), 1);
  }
  AddBelowGrid(panels);
  // The summary and the groups have different columns, so the layout has to follow the tab when
  // the list is refreshed.
  layoutOnRefresh = true;
}

// Moves the start of the period to the first day of the current month: opened on 17 May, it starts
// at 1 May. The end date is not touched here.
void frmCashPaymentReport::LoadFilters() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmCashPaymentReport::FillCombos() {
  QStringList tabs;
  for (const char* t : kCashReportTabs) tabs << QString::fromUtf8(t);
  ResetTabs(tabs);
  // Follows ResetTabs, since the tab must exist before it can be chosen.
  TabControl->SetTab(0);
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("   -   영업소   -  "));
  // Without a branch of the user's own the combo shows its first row.
  if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
}

void frmCashPaymentReport::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  Trap([this, s] {
    InitSpread(s);
    // The test is <= 0, so the state without a chosen tab gets the summary's columns too;
    // SearchList makes the same choice.
    if (TabControl->Tab() <= 0) {
      s->SetMaxCols(int(lc::GridColumns(kCashReportColumns).size()));
      lc::LayOut(s, kCashReportColumns);
    } else {
      s->SetMaxCols(9);
      const char* const titles[] = {"계정과목", "거래대상", "일시", "수입금액", "지출금액", "부가세", "거래내용", "영업소"};
      const double widths[] = {16, 16, 11, 12, 12, 10, 28, 12};
      // Column 1 has no title and is hidden below, so the arrays start at column 2: column 2 takes
      // titles[0] and column 9 takes titles[7].
      for (int c = 2; c <= 9; ++c) {
        s->SetText(c, 0, QString::fromUtf8(titles[c - 2]));
        s->SetColWidth(c, widths[c - 2]);
      }
      SetCellColor(s, 2, -1, kCashReportNameBack, 0);
      SetColAlign(s, 4, 2);
      SetColAlign(s, 9, 2);
      // Columns 5 to 7 hold income, expense and tax. FillGroups writes plain digits into them and
      // leaves the number format to this setting.
      for (int c = 5; c <= 7; ++c) SetColNumber(s, c);
      SetCellColor(s, 5, -1, 0, kCashReportBlue);
      SetCellColor(s, 6, -1, 0, kCashReportRed);
      HideCol(s, 1);
    }
    // FillGroups starts writing at row 1 and enlarges the grid from its present row count, so it
    // needs the grid emptied here.
    s->SetMaxRows(0);
  });
  s->SetReDraw(true);
}

// Keeps the period apart from the other conditions because FillGroups looks for its groups by
// period alone and reads their entries with both. Each list of conditions has its own parameters,
// and the two must be joined in the same order.
frmCashPaymentReport::Conditions frmCashPaymentReport::EntryConditions(const listquery::Search& search,
                                                                      qint64 branch) {
  Conditions c;
  // Two copies of one search: the first loses its text and the second its date kind, so neither
  // condition is added twice when the parts are joined again.
  listquery::Search period = search, text = search;
  period.text.clear();
  text.dayKind = 0;
  listquery::AddSearchConditions(kCashReportColumns, period, c.period, c.periodParams);
  listquery::AddSearchConditions(kCashReportColumns, text, c.others, c.otherParams);
  // A branch of 0 means that none was chosen; the limit to the user's own branch below is added in
  // either case.
  if (branch != 0) {
    c.others << QStringLiteral("P.AgentCd = ?");
    c.otherParams << branch;
  }
  listwindow::AddOwnBranch(c.others, c.otherParams, QStringLiteral("P.AgentCd"));
  return c;
}

listquery::Query frmCashPaymentReport::SummaryQuery(const Conditions& c) {
  QStringList conds = c.period + c.others;
  // This condition has no placeholder, so putting it first does not shift the parameters, which
  // follow as period and then others.
  conds.prepend(QStringLiteral("P.CashTypeCd IS NOT NULL"));
  // Both joins are left joins, so entries without a branch or with an unknown item still count.
  // Within an item, COALESCE sorts the entries without a branch as branch 0.
  return {QStringLiteral("SELECT S.CashSubNm AS CashTypeCdNm, COUNT(*) AS CashTotalCnt, "
                         "SUM(P.CashIAmt) AS CashAmt1, SUM(P.CashOAmt) AS CashAmt2, SUM(P.TaxAmt) AS CashAmt3, ") +
              kCashReportAgentNm +
              QStringLiteral(" FROM CashPayment P LEFT JOIN CashCodeSub S ON S.CashSubCd = P.CashTypeCd "
                             "LEFT JOIN Agent A ON A.AgentCd = P.AgentCd WHERE ") +
              conds.join(QStringLiteral(" AND ")) +
              QStringLiteral(" GROUP BY P.CashTypeCd, S.CashSubNm, P.AgentCd, A.AgentNm "
                             "ORDER BY P.CashTypeCd, COALESCE(P.AgentCd, 0)"),
          c.periodParams + c.otherParams};
}

// Back to the bare captions, so that the sums of an earlier report do not stand under an empty or
// broken one.
void frmCashPaymentReport::ResetTotals() {
  for (int i = 0; i < 5; ++i) PlMain(i)->setText(QString::fromUtf8(kCashReportPanels[i]));
}

void frmCashPaymentReport::ShowTotals(const Totals& t) {
  PlMain(0)->setText(QString::fromUtf8(kCashReportPanels[0]) + DtpDt(0)->Date().toString(QStringLiteral("yyyy-MM-dd")) +
                     QStringLiteral(" ~ ") + DtpDt(1)->Date().toString(QStringLiteral("yyyy-MM-dd")));
  // Income less expense, with the tax left out: 300,000 in and 120,000 out shows 180,000, whatever
  // the tax label says.
  PlMain(1)->setText(QString::fromUtf8(kCashReportPanels[1]) + CashReportAmount(t.income - t.expense));
  PlMain(2)->setText(QString::fromUtf8(kCashReportPanels[2]) + CashReportAmount(t.income));
  PlMain(3)->setText(QString::fromUtf8(kCashReportPanels[3]) + CashReportAmount(t.expense));
  PlMain(4)->setText(QString::fromUtf8(kCashReportPanels[4]) + CashReportAmount(t.tax));
}

// One row per account item and branch, so that each item's entries count
// once however many branches they come from.
bool frmCashPaymentReport::FillSummary(const Conditions& c, Totals& totals) {
  if (!FillRows(SummaryQuery(c))) return false;
  Spread* s = fpSpread;
  const int n = s->MaxRows();
  // An empty result is a success with zero totals; SearchList sees the missing rows and resets the
  // labels.
  if (n == 0) return true;
  s->SetMaxRows(n + 1);
  const int total = n + 1;
  s->SetText(1, total, QStringLiteral("                 --    전체내역합계    --  "));
  for (const char* field : {"CashTotalCnt", "CashAmt1", "CashAmt2", "CashAmt3"}) {
    const int col = ColumnOf(field);
    // The column number becomes a letter: CashTotalCnt in column 2 gives 'B', and with five rows
    // the formula in row 6 is SUM(B1:B5).
    const QString letter(QLatin1Char(char('A' + col - 1)));
    s->SetCol(col);
    s->SetRow(total);
    s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
  }
  s->SetCellBorder(1, n, s->MaxCols(), n, Spread::BorderTypeBottom, kCashReportRule, Spread::BorderStyleSolid);
  SetCellColor(s, -1, total, kCashReportTotalBack, 0);
  // The sums are read back from the totals row, so these lines must come after the formulas are
  // set. ReadWon turns the cell's text into a number again.
  totals.income = ReadWon(GetCellText(s, ColumnOf("CashAmt1"), total));
  totals.expense = ReadWon(GetCellText(s, ColumnOf("CashAmt2"), total));
  totals.tax = ReadWon(GetCellText(s, ColumnOf("CashAmt3"), total));
  return true;
}

// The entries of each account item (or payment means), each group closed by
// its subtotal and its own balance.
bool frmCashPaymentReport::FillGroups(const Conditions& c, bool byPayType, Totals& totals) {
  // The flag chooses the key here and the matching name and join below, so one routine serves both
  // tabs.
  const QString key = byPayType ? QStringLiteral("P.CashPayType") : QStringLiteral("P.CashTypeCd");
  // Finds the groups by period alone. A group whose entries the text or the branch then rules out
  // turns up empty and is skipped further down.
  QStringList listConds = c.period;
  listConds.prepend(key + QStringLiteral(" IS NOT NULL"));
  QList<qint64> groups;
  if (!DBReadRows(QStringLiteral("SELECT DISTINCT ") + key + QStringLiteral(" AS GroupCd FROM CashPayment P WHERE ") +
                      listConds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY GroupCd"),
                  c.periodParams, [&groups](const adodb::Cursor& row) { groups << row.Int(0); }))
    return false;
  // Either name takes the same place in the SELECT, right after the key, which the column
  // arithmetic below relies on.
  const QString name = byPayType ? QStringLiteral("B.Value1 AS CashPayTypeNm")
                                 : QStringLiteral("S.CashSubNm AS CashTypeCdNm");
  const QString nameJoin = byPayType ? QStringLiteral(" LEFT JOIN BasicCode B ON B.BasicCd = P.CashPayType")
                                     : QStringLiteral(" LEFT JOIN CashCodeSub S ON S.CashSubCd = P.CashTypeCd");
  QStringList conds = c.period + c.others;
  // The group's placeholder comes first, so its code must lead the parameter list in the read
  // below.
  conds.prepend(key + QStringLiteral(" = ?"));
  const QString sql = QStringLiteral("SELECT ") + key + QStringLiteral(" AS GroupCd, ") + name +
                      QStringLiteral(", P.CashTargetNm, P.CashDt, P.CashIAmt, P.CashOAmt, P.TaxAmt, P.Remark, ") +
                      kCashReportAgentNm + QStringLiteral(" FROM CashPayment P") + nameJoin +
                      QStringLiteral(" LEFT JOIN Agent A ON A.AgentCd = P.AgentCd WHERE ") +
                      conds.join(QStringLiteral(" AND ")) + QStringLiteral(" ORDER BY P.CashDt, P.CashCd");
  Spread* s = fpSpread;
  // The next grid row to write, carried on from group to group. Groups of three and two entries
  // fill rows 1 to 3 and 5 to 6, with their subtotals in rows 4 and 7.
  int j = 1;
  for (const qint64 code : groups) {
    // A failed group ends the report: what is written stays, nothing is summed.
    // Each entry's texts after its group's key: the group's name, then
    // the fields of grid columns 3 to 9.
    QList<QStringList> rows;
    Totals group;
    if (!DBReadRows(sql, QVariantList{code} + c.periodParams + c.otherParams, [&](const adodb::Cursor& row) {
          QStringList texts;
          // Starts at 1 to leave out the group's key, so texts[0] is the group's name and texts[1]
          // the target.
          for (int k = 1; k < row.FieldCount(); ++k) texts << row.Text(k).trimmed();
          group.income += row.Int(row.Column(QStringLiteral("CashIAmt")));
          group.expense += row.Int(row.Column(QStringLiteral("CashOAmt")));
          group.tax += row.Int(row.Column(QStringLiteral("TaxAmt")));
          rows << texts;
        }))
      return false;
    // Nothing is written for such a group, not even a subtotal, and j stays where it is.
    if (rows.isEmpty()) continue;
    // One row for each entry and one more for the subtotal.
    s->SetMaxRows(s->MaxRows() + int(rows.size()) + 1);
    const qint64 count = rows.size();
    for (qsizetype i = 0; i < rows.size(); ++i, ++j) {
      // The group's name appears on its first row alone. The other texts go two columns to the
      // right of their index: texts[1] to column 3 and texts[7], the branch, to column 9.
      if (i == 0) s->SetText(2, j, rows[i][0]);
      for (qsizetype k = 1; k < rows[i].size(); ++k) s->SetText(int(k) + 2, j, rows[i][k]);
    }
    // The loop has left j on the subtotal row, so j - 1 is the group's last entry. This rule
    // starts at column 3, while the one under the subtotal runs the whole width.
    s->SetCellBorder(3, j - 1, s->MaxCols(), j - 1, Spread::BorderTypeBottom, kCashReportRule, Spread::BorderStyleSolid);
    s->SetCellBorder(1, j, s->MaxCols(), j, Spread::BorderTypeBottom, kCashReportRule, Spread::BorderStyleSolid);
    SetCellColor(s, -1, j, kCashReportTotalBack, 0);
    s->SetText(3, j, QStringLiteral("           -  소 계 -"));
    // The subtotal borrows columns meant for other things: the number of entries stands under the
    // date and the balance text under the remark.
    s->SetText(4, j, QString::number(count));
    s->SetText(5, j, QString::number(group.income));
    s->SetText(6, j, QString::number(group.expense));
    s->SetText(7, j, QString::number(group.tax));
    s->SetText(8, j, QStringLiteral(" -> 잔액 : ") + Won(group.income - group.expense, WonZero::Shown));
    totals.income += group.income;
    totals.expense += group.expense;
    totals.tax += group.tax;
    // Steps past the subtotal to the first row of the next group.
    ++j;
  }
  return true;
}

// A refused read right also clears the busy state.
bool frmCashPaymentReport::MayList() const {
  if (CheckRightRead(kCashReportModule)) return true;
  DBErrorMessage(0, QString());
  return false;
}

void frmCashPaymentReport::SearchList() {
  // Stays 0 if no branch is chosen, which EntryConditions takes as no branch condition.
  qint64 branch = 0;
  Chosen(CbAgent, &branch);
  const Conditions c = EntryConditions(SearchChoice(), branch);
  Totals totals;
  const int tab = TabControl->Tab();
  // After a failure `totals` may already hold the groups read so far, so the result must be tested
  // before they are shown.
  const bool ok = tab <= 0 ? FillSummary(c, totals) : FillGroups(c, tab == 2, totals);
  // Totals only for a report that was read whole and has rows.
  if (ok && fpSpread->MaxRows() > 0) ShowTotals(totals);
  else ResetTotals();
}

void frmCashPaymentReport::ExportReport() {
  // qMax turns a tab number of -1 into 0, which keeps the index inside the title array.
  const int tab = qMax(0, TabControl->Tab());
  listwindow::ExportGrid(fpSpread, this, kCashReportModule,
                         QStringLiteral("현금출납관리-") + QString::fromUtf8(kCashReportTabs[tab]));
}
