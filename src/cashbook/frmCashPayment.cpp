/*
 * Lists cash book entries under a tab, a period, a search text and chosen codes, and opens, adds
 * or deletes them. One column table drives the grid's layout, the search conditions and the column
 * lookups. A tab change refills the categories, and picking a category refills the account items,
 * before the list is refreshed. A search copies the controls into a plain Filter, shows the
 * balances, loads the code names into memory, fills the grid from Query and closes it with a
 * totals row. Edit and delete count on that totals row being the last one.
 */
#include "cashbook/frmCashPayment.h"

#include "cashbook/CashBook.h"
#include "cashbook/dlgCashCode.h"
#include "cashbook/dlgUpdateCash.h"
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
#include "platform/forms/CallByName.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <vector>

using namespace vb;

FORM_FACTORY(frmCashPayment);

namespace {

const QString kCashListTitle = QStringLiteral("현금출납관리");
const QString kCashListModule = QStringLiteral("D0000");
const QString kCashListDeleteTitle = QStringLiteral("현금출납 삭제");
const QString kCashListEditTitle = QStringLiteral("현금출납 수정");
const QString kCashListCategoryTitle = QStringLiteral(" - 계정분류 -");
const QString kCashListItemTitle = QStringLiteral("   - 계정과목 -");
const QString kCashListPayTypeTitle = QStringLiteral(" -결제방식-");
constexpr quint32 kCashListTotalsBack = Spread::Rgb(0xCC, 0xFF, 0xCC);
constexpr quint32 kCashListBlue = Spread::Rgb(0, 0, 0xFF);
constexpr quint32 kCashListRed = Spread::Rgb(0xFF, 0, 0);
constexpr int kCashCmdCodes = 7;  // the account codes

namespace lc = listcolumns;
// The order of the rows that have a grid column matters twice: Query selects its first seventeen
// fields in this order, and SearchList spans the totals caption over the columns left of
// "CashIAmt". Rows marked NoColumn take no place in the grid, so CashCd is column 1 and CashIAmt
// column 7. Moving a row here means moving its field in the SELECT too.
const lc::Columns kCashListColumns = {
    // The search fields and the date kinds, in their boxes' order.
    {"내용", nullptr, 0, lc::Search | lc::NoColumn, "P.Remark"},
    {"대상", nullptr, 0, lc::Search | lc::NoColumn, "P.CashTargetNm"},
    {"출납일시", nullptr, 0, lc::DateKind | lc::NoColumn, "P.CashDt"},
    {"", "CashCd", 0, lc::Key | lc::Hidden},
    {"구분", "CashTypeNm", 6, lc::Centred, nullptr, Spread::Rgb(0xFF, 0xFF, 0xD6)},
    {"일시", "CashDt", 10, lc::Centred, nullptr, Spread::Rgb(0xF1, 0xF3, 0xFA)},
    {"분류", "CashMstNm", 12, lc::Centred, nullptr, Spread::Rgb(0xFC, 0xFA, 0xF3)},
    {"계정과목", "CashTypeCdNm", 14, 0, nullptr, Spread::Rgb(0xFA, 0xFA, 0xFA)},
    {"내용", "Remark", 30, 0},
    {"수입금액", "CashIAmt", 11, lc::Number, nullptr, 0, kCashListBlue},
    {"지출금액", "CashOAmt", 11, lc::Number, nullptr, 0, kCashListRed},
    {"부가세", "TaxAmt", 9, lc::Number},
    {"결제방식", "CashPayTypeNm", 9, lc::Centred, nullptr, Spread::Rgb(0xF1, 0xF3, 0xFA)},
    {"거래대상", "CashTargetNm", 14, 0},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"등록자", "AdminNm", 8, lc::Centred},
    {"등록일시", "RegDt", 17, lc::DateKind, "P.RegDt"},
    {"수정자", "UpdateAdminNm", 8, lc::Centred},
    {"수정일시", "UpdateDt", 17, lc::DateKind, "P.UpdateDt"},
    {"", "RentKey", 0, lc::Hidden},  // an entry a rental payment holds
};

// The CashType of a tab: "0" income, "1" expense; none for all kinds.
QString CashListKind(int tab) {
  // The stored code is one less than the tab number: tab 1 gives "0" and tab 2 gives "1". The
  // empty string for tab 0 makes the callers leave out the condition on the kind.
  return tab == 1 ? QStringLiteral("0") : tab == 2 ? QStringLiteral("1") : QString();
}

// Adds the codes that the query reads below the combo's title row (text
// `nameCol`, item data `keyCol`) and leaves the title row chosen.
void CashListAddCodes(QComboBox* combo, const QString& sql, const QVariantList& params, const char* keyCol,
                      const char* nameCol) {
  // Held until the function returns, so neither the added items nor the reset to row 0 signals a
  // change. The title row must already be in place, since the codes are appended after it; a
  // failed read leaves the title row alone.
  const QSignalBlocker hold(combo);
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, sql, params))
    for (; !rs.Eof(); rs.MoveNext())
      combo->addItem(rs.Text(QLatin1String(nameCol)).trimmed(), rs.Int(QLatin1String(keyCol)));
  combo->setCurrentIndex(0);
}

// The combo's chosen code, or nothing while it shows its title row.
QVariant CashListChosen(const QComboBox* combo) {
  // Index 0 is the title row and -1 an empty combo; both give an invalid QVariant, which Query
  // takes as no condition.
  return combo->currentIndex() > 0 ? combo->currentData() : QVariant();
}

}  // namespace

// The frame gets its buttons, keys, rights and columns as one description. Delete runs inside Trap
// here, while the account codes button asks for no right because that window checks its own.
frmCashPayment::frmCashPayment()
    : ListFrame({.name = QStringLiteral("frmCashPayment"),
                 .title = kCashListTitle,
                 .module = kCashListModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddEntry(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { OpenEditor(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete,
                               [this] { Trap([this] { DeleteEntry(); }); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              // The codes ask their own right.
                              {kCashCmdCodes, "계정과목", 0, Right::None, [] { ShowCashCodes(); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kCashListColumns,
                 .daysChosen = 1,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByRow}) {
  Panel1->setText(QStringLiteral("현금출납관리 (렌탈관련 비용은 자동 등록이 됩니다.)"));
  PlMain.Set(0, new QLabel(QStringLiteral(
                               "[금액합계]:하단에 검색된 조건의 수입액, 지출액, 수입-지출 합계가 표기 [계정과목]:수입, "
                               "지출에 대한 계정과목 설정,  [집계현황]:계정과목별 집계 및 계정과목별 세부내역"),
                           this));
  PlMain(0)->setWordWrap(true);
  AddUnderToolbar(PlMain(0));
  ResetTabs({});
  // The order of these tabs fixes the numbers 0, 1 and 2 that CashListKind turns into a kind. The
  // spaces on both sides widen the tabs.
  for (const char* t : {"전 체", "수 입", "지 출"})
    TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  // Index 0 is the category and 1 the account item. Both share one handler, as a new category has
  // to refill the items before the list is read again. Qt emits activated for a choice by the user
  // and not for setCurrentIndex, so filling the combos in code does not start a search.
  for (int i = 0; i < 2; ++i) {
    CbCashType.Set(i, AddFilter(false));
    connect(CbCashType(i), &QComboBox::activated, this, [this, i] { CbCashType_Click(i); });
  }
  CbCashPayType = AddFilter();
  CbAgent = AddFilter();
  // Filled after the window shows: each grows to its longest item.
  for (QComboBox* c : {CbCashType(0), CbCashType(1), CbCashPayType, CbAgent})
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The balances beside the grid.
  PlMain.Set(1, new QLabel(this));
  PlMain(1)->setObjectName(forms::ControlName("PlMain", 1));
  // ShowBalances writes one long run of "name:amount" parts, which has to wrap within the width
  // limits set below.
  PlMain(1)->setWordWrap(true);
  PlMain(1)->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  PlMain(1)->setMinimumWidth(160);
  PlMain(1)->setMaximumWidth(220);
  SetSidePanel(PlMain(1));
  layoutOnRefresh = true;
  resize(1100, 650);  // the amounts and the payment kind show beside the side panel
}

// Tab 0 adds no condition on the kind, which agrees with FillCombos offering the categories of
// both kinds.
void frmCashPayment::LoadFilters() { TabControl->SetTab(0); }

// The title rows come first because CashListAddCodes appends below them and CashListChosen reads
// row 0 as nothing chosen. The account items get their title alone; CbCashType_Click fills them
// once a category is picked.
void frmCashPayment::FillCombos() {
  TitleOnly(CbCashType(0), kCashListCategoryTitle);
  TitleOnly(CbCashType(1), kCashListItemTitle);
  TitleOnly(CbCashPayType, kCashListPayTypeTitle);
  // Ordering by CashType first keeps the income categories together and the expense categories
  // together, since the opening tab shows both.
  CashListAddCodes(CbCashType(0),
                   QStringLiteral("SELECT CashMstCd, CashMstNm FROM CashCodeMst ORDER BY CashType, CashMstNm"), {},
                   "CashMstCd", "CashMstNm");
  CashListAddCodes(CbCashPayType,
                   QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '03' ORDER BY OrderKey"), {},
                   "BasicCd", "Value1");
  // A user with a branch has it handed over as the one to choose. With gAgentCd at 0 there is
  // none, so the combo goes to row 0 and the search adds no branch condition from it.
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral(" - 영업소 -"));
  if (gAgentCd == 0) CbAgent->setCurrentIndex(0);
}

// The frame's layout without its row heights.
void frmCashPayment::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  // Trap sits between the two SetReDraw calls so that an error it catches in the layout still lets
  // the grid be drawn again.
  Trap([s] {
    InitSpread(s);
    s->SetMaxCols(int(lc::GridColumns(kCashListColumns).size()));
    s->SetMaxRows(0);
    lc::LayOut(s, kCashListColumns);
  });
  s->SetReDraw(true);
}

const listcolumns::Columns& frmCashPayment::Columns() { return kCashListColumns; }

// Works on a copy of the search with its text removed, so a typed word narrows the list but not
// the balances. The arguments are gathered in the same order as their conditions, which the
// placeholders depend on.
listquery::Query frmCashPayment::BalanceQuery(const listquery::Search& search) {
  listquery::Search period = search;
  period.text.clear();
  QStringList conds{QStringLiteral("P.CashPayType IS NOT NULL")};
  QVariantList args;
  listquery::AddSearchConditions(kCashListColumns, period, conds, args);
  listwindow::AddOwnBranch(conds, args, QStringLiteral("P.AgentCd"));
  // Each sum has its own COALESCE because a sum over nulls alone is null and would make the whole
  // difference null: income of 50,000 with no expense amounts gives 50,000. The IsUse test stands
  // in the join and not in the WHERE, so a means no longer in use still yields a row, but with a
  // null name, which ShowBalances passes over.
  return {QStringLiteral("SELECT C.Value1 AS PayNm, COALESCE(SUM(P.CashIAmt), 0) - COALESCE(SUM(P.CashOAmt), 0) AS ReAmt "
                         "FROM CashPayment P LEFT JOIN BasicCode C ON C.BasicCd = P.CashPayType AND C.IsUse = '1' "
                         "WHERE ") +
              conds.join(QStringLiteral(" AND ")) +
              QStringLiteral(" GROUP BY P.CashPayType, C.Value1 ORDER BY P.CashPayType"),
          args};
}

// Income less expense of each payment means over the period alone, within
// the user's own branch.
void frmCashPayment::ShowBalances(const listquery::Search& search) {
  const listquery::Query q = BalanceQuery(search);
  QString text;
  // A failed read leaves the earlier balances on the panel, while a period without entries clears
  // it. A balance of zero is still written, so a means that came out even stays visible.
  if (!DBReadRows(q.Text(), q.args, [&text](const adodb::Cursor& row) {
        const QString name = row.Text(QStringLiteral("PayNm")).trimmed();
        if (name.isEmpty()) return;
        text += name + u':' + Won(row.Int(row.Column(QStringLiteral("ReAmt"))), WonZero::Shown) + QStringLiteral("원 / ");
      }))
    return;
  PlMain(1)->setText(text);
}

// The empty strings in the SELECT hold the places of names that SearchList puts in later from
// memory; the five keys for those names follow RentKey, outside the grid. CashCodeSub is joined
// for the item's name and for its category key, and the inner join leaves out an entry whose item
// is not in that table.
listquery::Query frmCashPayment::Query(const Filter& f) {
  // The names of the keys after the grid's columns are the window's to give.
  listquery::Query q{QStringLiteral(
      "SELECT P.CashCd, "
      "(CASE WHEN P.CashType = '0' THEN '수입' ELSE (CASE WHEN P.CashType = '1' THEN '지출' ELSE '코드에러' END) END) "
      "AS CashTypeNm, P.CashDt, '' AS CashMstNm, B.CashSubNm AS CashTypeCdNm, P.Remark, P.CashIAmt, P.CashOAmt, "
      "P.TaxAmt, '' AS CashPayTypeNm, P.CashTargetNm, '' AS AgentNm, '' AS AdminNm, P.RegDt, "
      "'' AS UpdateAdminNm, P.UpdateDt, P.RentKey, B.CashMstCd, P.CashPayType, P.AgentCd, P.AdminCd, "
      "P.UpdateAdminCd FROM CashPayment P INNER JOIN CashCodeSub B ON B.CashSubCd = P.CashTypeCd")};
  listquery::AddSearchConditions(kCashListColumns, f.search, q);
  // A null or empty choice adds nothing, so a Filter with default values lists both kinds and
  // every item, means and branch that the user may see.
  if (const QString kind = CashListKind(f.tab); !kind.isEmpty()) q.Where(QStringLiteral("P.CashType = ?"), {kind});
  if (f.item.isValid()) q.Where(QStringLiteral("P.CashTypeCd = ?"), {f.item});
  if (f.payType.isValid()) q.Where(QStringLiteral("P.CashPayType = ?"), {f.payType});
  if (f.branch.isValid()) q.Where(QStringLiteral("P.AgentCd = ?"), {f.branch});
  // Added besides the chosen branch and not in its place, so when both are present an entry must
  // satisfy both.
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("P.AgentCd"));
  // CashCd settles the order of entries with the same CashDt, so they do not change places between
  // two searches.
  q.OrderBy(QStringLiteral("P.CashDt, P.CashCd"));
  return q;
}

void frmCashPayment::SearchList() {
  // The controls are read once here; Query is static and sees nothing but these values. The
  // category is not among them, as it serves to choose which account items are offered.
  const Filter f{SearchChoice(), TabControl->Tab(), CashListChosen(CbCashType(1)), CashListChosen(CbCashPayType),
                 CashListChosen(CbAgent)};
  // Takes the search part alone, so the tab and the combos do not change the balances. It runs
  // before the reads below and is therefore refreshed even when one of them fails.
  ShowBalances(f.search);
  // The names of the groups, means, branches and staff (a few hundred
  // rows) from memory, in place of five joins for each entry listed;
  // the statement gives their keys after the grid's columns.
  QHash<qint64, QString> names[4];
  {
    // The inner block ends this recordset's life before the entries themselves are read.
    adodb::Recordset rs;
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT 0, CashMstCd, CashMstNm FROM CashCodeMst "
                                                "UNION ALL SELECT 1, BasicCd, Value1 FROM BasicCode "
                                                "UNION ALL SELECT 2, AgentCd, AgentNm FROM Agent "
                                                "UNION ALL SELECT 3, AdminCd, AdminNm FROM Admin")))
      return;
    // The first field says which of the four maps a row belongs to: a row (2, 7, name) is stored
    // in names[2] under key 7. qBound keeps the index inside the array. Separate maps are needed
    // because the same number can be a key in several tables.
    for (; !rs.Eof(); rs.MoveNext())
      names[qBound(0, int(rs.Value(0).toInt()), 3)].insert(rs.Value(1).toLongLong(), rs.Text(2));
  }
  // The grid takes the rows as they are stepped, with the names of
  // their keys; the kind (as read, not as shown) and the income and
  // expense are noted on the way.
  Spread* s = fpSpread;
  // One flag for each row read, in grid order; the colouring loop below uses it after the fill.
  std::vector<bool> income;
  qint64 balance = 0;
  QString scratch;
  const QString headOffice = QStringLiteral("본사");
  struct {
    // The value -1 marks the positions as not looked up yet; the other members have no value until
    // the first row sets them.
    int kind = -1, in, out, group, payType, agent, admin, updater;
  } at;
  const struct {
    int col;
    const QHash<qint64, QString>& of;
    // A pointer and not a copy, because this table is built before the first row has given the
    // positions in `at` their values.
    int* key;
  } named[] = {{ColumnOf("CashMstNm"), names[0], &at.group},
               {ColumnOf("CashPayTypeNm"), names[1], &at.payType},
               {ColumnOf("AdminNm"), names[3], &at.admin},
               {ColumnOf("UpdateAdminNm"), names[3], &at.updater}};
  // The branch is kept out of the table above because a null key has a text of its own here, the
  // head office.
  const int agentCol = ColumnOf("AgentNm");
  // A null key, or one without a name in its map, leaves the cell with the empty string from the
  // statement.
  auto put = [](SpreadFilledRow& row, int col, const QHash<qint64, QString>& of, const adodb::Cursor& keys, int key) {
    if (keys.IsNull(key)) return;
    const auto it = of.constFind(keys.Int(key));
    if (it != of.cend()) row.Put(col, *it);
  };
  listquery::Query q = Query(f);
  // Called for the rows as they are read. It captures this function's locals by reference, so the
  // query must not be kept or run after SearchList returns.
  q.make = [&](const adodb::Cursor& row, SpreadFilledRow& made) {
    // Looks the field names up on the first row alone and keeps their positions for the rest of
    // the read.
    if (at.kind < 0) {
      const auto column = [&row](const char* name) { return row.Column(QString::fromLatin1(name)); };
      at = {column("CashTypeNm"), column("CashIAmt"), column("CashOAmt"), column("CashMstCd"),
            column("CashPayType"), column("AgentCd"), column("AdminCd"), column("UpdateAdminCd")};
    }
    // Compares with the very word that the CASE in Query writes for type '0', so the two must be
    // changed together. An expense and an unknown type both count as not income and are shown in
    // red.
    income.push_back(row.TextView(at.kind, scratch) == QStringLiteral("수입"));
    // Running income less expense: 50,000 in and then 12,000 out leaves 38,000. The totals caption
    // uses this sum and so needs nothing from the grid's formulas.
    balance += row.Int(at.in) - row.Int(at.out);
    for (const auto& n : named) put(made, n.col, n.of, row, *n.key);
    if (row.IsNull(at.agent)) made.Put(agentCol, headOffice);
    else put(made, agentCol, names[2], row, at.agent);
  };
  // A failed fill ends here, before a totals row or a record count is written for it.
  if (!FillRows(q)) return;
  // Taken before the totals row is added, so n stays the number of entries for the formulas and
  // the count. An empty list gets no totals row.
  const int n = s->MaxRows();
  if (n > 0) {
    s->SetMaxRows(n + 1);
    // The kind's column has its back colour and style already; each row
    // takes its fore colour alone, one write a row.
    s->SetCol(ColumnOf("CashTypeNm"));
    // Grid rows start at 1 and the flags at 0. The second bound keeps the index inside `income`
    // should the grid hold more rows than were noted.
    for (int r = 1; r <= n && r <= int(income.size()); ++r) {
      s->SetRow(r);
      s->SetForeColor(income[r - 1] ? kCashListBlue : kCashListRed);
    }
    const int total = n + 1;
    for (const char* field : {"CashIAmt", "CashOAmt", "TaxAmt"}) {
      const int c = ColumnOf(field);
      s->SetCol(c);
      s->SetRow(total);
      // Turns a column number into its letter: CashIAmt in column 7 gives 'G', and with three
      // entries the formula in row 4 is SUM(G1:G3). A single letter reaches no further than column
      // 26.
      const QString letter(QLatin1Char(char('A' + c - 1)));
      s->SetFormula(QStringLiteral("SUM(") + letter + QStringLiteral("1:") + letter + QString::number(n) + u')');
    }
    SetCellColor(s, -1, total, kCashListTotalsBack, 0);
    s->SetText(1, total, QStringLiteral("  ▶  합   계  :  (현 잔액 : ") + Won(balance) + u')');
    // Columns 1 to 6 end just before the income amount in column 7, so the caption does not cover
    // a sum.
    s->AddCellSpan(1, total, 6, 1);
  }
  ShowRecordCount(kCashListTitle, n, 0);
}

// Does nothing while gBusy is set. An account item refreshes the list at once; a category first
// replaces the items, since the old ones belong to another category. Going back to the category's
// title row empties the items and leaves the list as it is.
void frmCashPayment::CbCashType_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    BtnSerch_Click();
    return;
  }
  const QVariant category = CashListChosen(CbCashType(0));
  if (!category.isValid()) {
    TitleOnly(CbCashType(1), kCashListItemTitle);
    return;
  }
  {
    // The guard's block closes before BtnSerch_Click below, so the refresh starts after the guard
    // is gone.
    BusyGuard busy(this);
    TitleOnly(CbCashType(1), kCashListItemTitle);
    OnConnection([&] {
      // The kind is stored with the category and not with the item, so CashCodeMst is joined to
      // let the tab's kind be tested.
      QString sql = QStringLiteral("SELECT A.CashSubCd, A.CashSubNm FROM CashCodeSub A "
                                   "INNER JOIN CashCodeMst B ON B.CashMstCd = A.CashMstCd WHERE A.CashMstCd = ?");
      QVariantList params{category};
      const QString kind = CashListKind(TabControl->Tab());
      if (!kind.isEmpty()) {
        sql += QStringLiteral(" AND B.CashType = ?");
        params << kind;
      }
      CashListAddCodes(CbCashType(1), sql + QStringLiteral(" ORDER BY A.CashSubNm"), params, "CashSubCd", "CashSubNm");
    });
  }
  BtnSerch_Click();
}

// A new tab offers the categories of its kind; the items wait for a category.
void frmCashPayment::TabControl_Click() {
  if (gBusy != 0) return;
  {
    BusyGuard busy(this);
    // Both combos go back to their titles before the read, so a code of the former kind cannot
    // remain chosen, even if the read fails.
    TitleOnly(CbCashType(0), kCashListCategoryTitle);
    TitleOnly(CbCashType(1), kCashListItemTitle);
    OnConnection([this] {
      QString sql = QStringLiteral("SELECT CashMstCd, CashMstNm FROM CashCodeMst");
      QVariantList params;
      const QString kind = CashListKind(TabControl->Tab());
      // Tab 0 gives no kind, and the statement then runs without a WHERE and without a parameter.
      if (!kind.isEmpty()) {
        sql += QStringLiteral(" WHERE CashType = ?");
        params << kind;
      }
      CashListAddCodes(CbCashType(0), sql + QStringLiteral(" ORDER BY CashMstNm"), params, "CashMstCd", "CashMstNm");
    });
  }
  BtnSerch_Click();
}

void frmCashPayment::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmCashPayment::OpenEditor() {
  const int rows = fpSpread->MaxRows();
  const int row = fpSpread->ActiveRow();
  // With entries in the grid its last row is the totals row, hence >= and not >: three entries
  // make four rows, and rows 1 to 3 can be opened. DeleteEntry uses the same test.
  if (rows == 0 || row < 1 || row >= rows) return;
  EditChosenRow(kCashListEditTitle, [this](const QString& key) {
    // Bound by reference because the address is handed back below and used after this lambda has
    // ended.
    auto& editor = forms::Get<dlgUpdateCash>();
    ConnectEditor(editor);
    editor.SetCaption(kCashListEditTitle);
    editor.PLTitle->setText(kCashListEditTitle);
    // Marks the editor as changing an existing entry before the entry is loaded into it.
    editor.pboolAdd = false;
    editor.Sp_GetCashPayment(key.toInt());
    return Loaded{&editor, editor.record.key};
  });
}

// Deletes the chosen entry after a question, unless a rental payment, a trade, a sale or an
// instalment holds it. A refusal returns without a refresh; answering no still reaches the refresh
// at the end.
void frmCashPayment::DeleteEntry() {
  const int rows = fpSpread->MaxRows();
  const int row = fpSpread->ActiveRow();
  if (rows == 0 || row < 1 || row >= rows) return;
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."), vbOKOnly + vbCritical, kCashListDeleteTitle);
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("CashDt"), row) +
                 QStringLiteral("에 대한 현금출납내역을 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, kCashListDeleteTitle) == vbYes) {
    // Stays empty when the deletion gives no result. None of the messages below then appears, and
    // the list is simply read again.
    std::optional<cashbook::CashOwner> owner;
    // A filled RentKey in the hidden column is enough to know the owner, so no deletion is
    // attempted. Otherwise DeleteOwnEntry reports who holds the entry, and None means that it was
    // deleted.
    if (!GetCellText(fpSpread, ColumnOf("RentKey"), row).isEmpty()) owner = cashbook::CashOwner::RentalPayment;
    else OnConnection([&] { owner = cashbook::DeleteOwnEntry(key.toLongLong()); });
    // An entry held by its owner goes only with it: refused, and the list stays as it is.
    if (owner == cashbook::CashOwner::RentalPayment) {
      MsgBox(QStringLiteral("대여소득은 대여관리창에서 삭제를 하여 주십시오.!!!\n\n"
                            "대여관리창에서 삭제시 현금출납장에서 자동 삭제처리 됩니다.!!!"),
             vbOKOnly + vbCritical, QStringLiteral("대여소득"));
      return;
    }
    if (owner == cashbook::CashOwner::Trade) {
      MsgBox(QStringLiteral("거래처 거래의 현금출납은 거래현황창에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("거래처 거래"));
      return;
    }
    if (owner == cashbook::CashOwner::Sale) {
      MsgBox(QStringLiteral("상품 판매의 현금출납은 판매관리창에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("상품 판매"));
      return;
    }
    if (owner == cashbook::CashOwner::Instalment) {
      MsgBox(QStringLiteral("할부금 납입의 현금출납은 할부금 납입내역에서 삭제를 하여 주십시오.!!!"), vbOKOnly + vbCritical,
             QStringLiteral("할부 납입내역"));
      return;
    }
    if (owner == cashbook::CashOwner::None)
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation,
             QStringLiteral("삭제완료"));
  }
  BtnSerch_Click();
}

// The editor is connected before use, so saving a new entry refreshes this list just as saving a
// changed one does.
void frmCashPayment::AddEntry() {
  OpenForNew<dlgUpdateCash>([this](dlgUpdateCash& editor) { ConnectEditor(editor); });
}
