/*
 * Lists goods purchases from Good_Sub with their net amount and VAT, and sums them for the
 * counters. The window gathers its tab, combos, dates and search text into a LedgerFilter;
 * LedgerQuery and LedgerTotalsQuery turn that same filter into SQL through AddLedgerConditions,
 * which keeps rows and totals on the same goods. The amounts rest on two shared SQL expressions,
 * so a change of the VAT rule belongs there. FillCombos keeps the partner tabs and TabTags in
 * step, since Filter() looks up a tab's partner by position. Opening an item remembers its key,
 * and the editor's save runs the search again.
 */
#include "goods_trade/frmGoodBuy.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "goods/GoodCategory.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/db/Ado.h"
#include "platform/db/Dialect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGoodBuy);

namespace {

const QString kGoodBuyModule = QStringLiteral("B0005");
const QString kGoodBuyTitle = QStringLiteral("구매현황");
const QString kGoodBuyTitles[3] = {QStringLiteral("  -  대분류  -"), QStringLiteral("  -  중분류  -"),
                                   QStringLiteral("  -  소분류  -")};
const QString kGoodBuyAgentTitle = QStringLiteral("  -  영업소  -");
// The item opens in the goods editor, at the first button.
constexpr int kGoodBuyOpenItem = 0;

// VAT and net of a purchase, one expression for the rows and the totals:
// "포함" (1) the VAT in the amount, A/11 rounded; "없음" (0) none; any other
// mode A/10 with the remainder dropped. An empty amount counts 0, and keeps
// its net empty unless the VAT is in it.
const QString kGoodBuyVat = QStringLiteral(
    "(CASE WHEN A.BuyVat = '1' THEN (COALESCE(A.BuyAmt, 0) + 5) / 11 WHEN A.BuyVat = '0' THEN 0 "
    "ELSE COALESCE(A.BuyAmt, 0) / 10 END)");
// Must stay below kGoodBuyVat, which it is built from: objects at file level are initialised in
// the order they are defined. With mode 1 an amount of 10,005 gives VAT (10005 + 5) / 11 = 910 and
// net 9,095; with mode 2 an amount of 12,345 gives VAT 1,234 and keeps 12,345 as its net.
const QString kGoodBuyNet = QStringLiteral("(CASE WHEN A.BuyVat = '1' THEN COALESCE(A.BuyAmt, 0) - ") + kGoodBuyVat +
                            QStringLiteral(" ELSE A.BuyAmt END)");

namespace lc = listcolumns;
constexpr quint32 kGoodBuyYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kGoodBuyGreen = Spread::Rgb(247, 252, 241);

// The three category codes' columns keep no room.
const lc::Columns kGoodBuyColumns = {
    {"", "GoodCd", 0, lc::Key | lc::Hidden},
    {"구입일시", "BuyDt", 10, lc::Centred | lc::DateKind, "A.BuyDt", kGoodBuyYellow},
    {"구입처", "BuyCorpNm", 15, 0, nullptr, kGoodBuyGreen},
    {"상품번호", "GoodMNo", 10, lc::Centred},
    {""},
    {""},
    {""},
    {"상품명", "GoodNm", 20, 0, nullptr, Spread::Rgb(241, 243, 250)},
    {"구분", "GoodLevelNm", 8},
    {"규격", "GoodUnitNm", 8},
    {"시리얼", "SerialNo", 11},
    {"매입금액", "NetAmt", 9, lc::Number, nullptr, kGoodBuyGreen},
    {"세액", "VatAmt", 9, lc::Number, nullptr, kGoodBuyGreen},
    {"합계금액", "TotAmt", 9, lc::Number, nullptr, kGoodBuyGreen},
    {"제조일시", "MakeDt", 10, lc::Centred},
    {"제조사", "MakeCorpNm", 11},
    {"원산지", "OrigCorpNm", 11},
    {"영업소", "GoodAgentNm", 10, lc::Centred},
    {"비고사항", "Remark", 40},
    {"등록자", "RegAdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "A.RegDt"},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "EditDt", 18, lc::DateKind, "A.EditDt"},
    {"상품명칭", nullptr, 0, lc::NoColumn | lc::Search, "A.GoodNm"},
    {"상품번호", nullptr, 0, lc::NoColumn | lc::Search, "A.GoodMNo"},
    {"상품특징", nullptr, 0, lc::NoColumn | lc::Search, "A.GoodRemark"},
    {"시리얼넘버", nullptr, 0, lc::NoColumn | lc::Search, "A.SerialNo"},
    {"바코드번호", nullptr, 0, lc::NoColumn | lc::Search, "A.BarCode"},
    {"구성품목", nullptr, 0, lc::NoColumn | lc::Search, "A.GRemark1"},
    {"상품설명", nullptr, 0, lc::NoColumn | lc::Search, "A.GRemark2"},
    {"비고사항", nullptr, 0, lc::NoColumn | lc::Search, "A.Remark"},
};

// Conditions here may name columns of Good_Sub A alone, because LedgerTotalsQuery adds them to a
// statement that has none of the joins.
void AddLedgerConditions(const goodsbuy::LedgerFilter& f, listquery::Query& q) {
  listquery::AddSearchConditions(kGoodBuyColumns, f.search, q);
  if (f.partner.isValid()) q.Where(QStringLiteral("A.BuyCorpCd = ?"), {f.partner});
  // The level goes into the column name and the code stays a bound value: category[1] becomes
  // "A.MstCd_2 = ?".
  for (int i = 0; i < 3; ++i)
    if (!f.category[i].isEmpty()) q.Where(QStringLiteral("A.MstCd_%1 = ?").arg(i + 1), {f.category[i]});
  // The chosen branch and, for a branch user, the own one as well: another
  // branch chosen lists nothing.
  if (f.branch.isValid()) q.Where(QStringLiteral("A.GoodAgentCd = ?"), {f.branch});
  // 0 is a login without a branch and adds no condition.
  if (f.ownBranch != 0) q.Where(QStringLiteral("A.GoodAgentCd = ?"), {f.ownBranch});
}

// A code's name through its join; no code, no name.
QString GoodBuyCode(const char* alias) { return QStringLiteral("COALESCE(%1.Value1, '')").arg(QLatin1String(alias)); }

// Groups by thousands in the English way whatever the system locale is: 60508 becomes "60,508".
QString GoodBuyAmount(const QVariant& v) { return QLocale(QLocale::English).toString(v.toLongLong()); }

}  // namespace

namespace goodsbuy {

const listcolumns::Columns& LedgerColumns() { return kGoodBuyColumns; }

// The aliases must match the field names in kGoodBuyColumns, which is how a value finds its
// column. The joins are LEFT joins so that a purchase without a partner, code or branch still
// gives a row. An empty amount shows an empty net, yet its total is 0 through the COALESCE.
listquery::Query LedgerQuery(const LedgerFilter& f) {
  // The six pieces go in through one arg() call, which replaces the markers in a single pass; %3
  // and %4 are used twice, for their own column and for the total.
  listquery::Query q{QStringLiteral(
      "SELECT A.GoodCd, A.BuyDt, CASE WHEN A.BuyCorpCd IS NULL THEN '' ELSE Y.CorpNm END AS BuyCorpNm, A.GoodMNo, "
      "A.GoodNm, %1 AS GoodLevelNm, %2 AS GoodUnitNm, A.SerialNo, %3 AS NetAmt, %4 AS VatAmt, "
      "COALESCE(%3, 0) + %4 AS TotAmt, A.MakeDt, %5 AS MakeCorpNm, %6 AS OrigCorpNm, CASE WHEN A.GoodAgentCd IS "
      "NULL THEN '본사' ELSE G.AgentNm END AS GoodAgentNm, A.Remark, R.AdminNm AS RegAdminNm, A.RegDt, "
      "U.AdminNm AS UpdateAdminNm, A.EditDt FROM Good_Sub A LEFT JOIN Company Y ON Y.CorpCd = A.BuyCorpCd "
      "LEFT JOIN BasicCode L ON L.BasicCd = A.GoodLevel LEFT JOIN BasicCode N ON N.BasicCd = A.GoodUnit "
      "LEFT JOIN BasicCode MC ON MC.BasicCd = A.MakeCorp LEFT JOIN BasicCode OC ON OC.BasicCd = A.OrigCorp "
      "LEFT JOIN Agent G ON G.AgentCd = A.GoodAgentCd LEFT JOIN Admin R ON R.AdminCd = A.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd")
                         .arg(GoodBuyCode("L"), GoodBuyCode("N"), kGoodBuyNet, kGoodBuyVat, GoodBuyCode("MC"),
                              GoodBuyCode("OC"))};
  AddLedgerConditions(f, q);
  // The code breaks ties, so purchases of the same day keep a fixed order with the higher code
  // first.
  q.OrderBy(QStringLiteral("A.BuyDt DESC, A.GoodCd DESC"));
  return q;
}

// Without GROUP BY this gives one row even when nothing matches, and COALESCE turns the empty sums
// into 0. VAT is rounded per purchase before it is summed, so the totals equal the sum of the rows
// shown.
listquery::Query LedgerTotalsQuery(const LedgerFilter& f) {
  listquery::Query q{QStringLiteral("SELECT COUNT(*) AS TotalCnt, COALESCE(SUM(%1), 0) AS Amt, "
                                    "COALESCE(SUM(%2), 0) AS TAmt FROM Good_Sub A")
                         .arg(kGoodBuyNet, kGoodBuyVat)};
  AddLedgerConditions(f, q);
  return q;
}

}  // namespace goodsbuy

// The double click names the same command as F3, so both end in EditItem(). Day kind 1 is the
// purchase date, the first DateKind column of the table.
frmGoodBuy::frmGoodBuy()
    : ListFrame({.name = QStringLiteral("frmGoodBuy"),
                 .title = kGoodBuyTitle,
                 .module = kGoodBuyModule,
                 .commands = {{kGoodBuyOpenItem, "확인(F3)", Qt::Key_F3, Right::Update, [this] { EditItem(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kGoodBuyColumns,
                 .daysChosen = 1,
                 .rowHeight = 18,
                 .frozen = 8,
                 .counters = {QStringLiteral("전체건수 : "), QStringLiteral("전체금액 : "), QStringLiteral("매입금액 : "),
                              QStringLiteral("매입세액 : ")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow,
                 .doubleClick = kGoodBuyOpenItem}) {
  PlTile = Panel1;
  for (int i = 0; i < 3; ++i) {
    CbGoods.Set(i, AddFilter(false));
    // QComboBox emits activated for a user's choice and not for setCurrentIndex(), so refilling a
    // combo from code does not start the cascade. The index is captured by value to keep each
    // combo's own level.
    connect(CbGoods(i), &QComboBox::activated, this, [this, i] { CbGoods_Click(i); });
  }
  AddBranchFilter(kGoodBuyAgentTitle);
  layoutOnRefresh = true;
  resize(1100, 650);
}

void frmGoodBuy::LoadFilters() {
  for (int i = 0; i < 3; ++i) TitleOnly(CbGoods(i), kGoodBuyTitles[i]);
  const QDate today = appclock::Today();
  // The period starts on the first of the current month: opened on 2024-03-05, it starts at
  // 2024-03-01.
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGoodBuy::FillCombos() {
  BusyGuard busy;
  ResetTabs({QStringLiteral("     전  체     ")});
  // The empty tag belongs to tab 0, the whole list; from here on a tab and its tag must be added
  // together.
  TabTags = QStringList{QString()};
  const bool read = DBReadRows(
      QStringLiteral("SELECT A.BuyCorpCd, (SELECT CorpNm FROM Company WHERE CorpCd = A.BuyCorpCd) "
                     "AS BuyCorpNm FROM Good_Sub A WHERE A.BuyCorpCd IS NOT NULL GROUP BY A.BuyCorpCd "
                     "ORDER BY A.BuyCorpCd"),
      {}, [&](const adodb::Cursor& row) {
        // GROUP BY gives one tab per partner. With partners 31 and 32, tab 1 carries "31" and tab
        // 2 "32". Goods without a partner get no tab of their own and appear under the whole list.
        TabControl->AddTab(QStringLiteral("    ") + row.Text(QStringLiteral("BuyCorpNm")) + QStringLiteral("   "));
        TabTags << row.Text(QStringLiteral("BuyCorpCd")).trimmed();
      });
  if (!read) {
    busy.Renew();
    DBOpenConnection();
  }
  TabControl->SetTab(0);
  // Reads the large categories; the two lower combos are filled by CbGoods_Click once a parent is
  // chosen.
  SetComboGoodClass(CbGoods(0), 1, QString(), kGoodBuyTitles[0], QString(), QStringLiteral("1"));
}

// The cancel flag is left as it came, so this handler does not hold up the closing.
void frmGoodBuy::Form_Unload(bool&) {
  // The goods editor only hides after a save: it goes with the ledger.
  TrapSilently([] {
    if (auto* editor = forms::Existing<dlgUpdateGood_Sub>(); editor && editor->IsLoaded()) editor->Unload();
  });
}

void frmGoodBuy::LayoutGrid() {
  fpSpread->SetReDraw(false);
  ListFrame::LayoutGrid();
  const listcolumns::Columns grid = listcolumns::GridColumns(kGoodBuyColumns);
  // Grid columns count from 1 and the list from 0. The entries without a field between the goods
  // number and the goods name are columns 5 to 7; their widths are set to 0 after the base layout
  // so that this width is the last one given.
  for (int c = 1; c <= grid.size(); ++c)
    if (!grid[c - 1].field) fpSpread->SetColWidth(c, 0);
  fpSpread->SetReDraw(true);
}

// Position 0 of a tab row or combo is its title or the whole list, and leaves the field unset,
// which means no condition.
goodsbuy::LedgerFilter frmGoodBuy::Filter() const {
  goodsbuy::LedgerFilter f;
  f.search = SearchChoice();
  const int tab = TabControl->Tab();
  if (tab > 0 && tab < TabTags.size()) f.partner = TabTags[tab].toLongLong();
  // The combo holds the category as a number, while the MstCd columns hold text codes; CodeOf()
  // converts it.
  for (int i = 0; i < 3; ++i)
    if (CbGoods(i)->currentIndex() > 0) f.category[i] = goodcat::CodeOf(CbGoods(i)->currentData().toLongLong());
  if (CbAgent->currentIndex() > 0) f.branch = CbAgent->currentData().toLongLong();
  f.ownBranch = gAgentCd;
  return f;
}

// The filter is read once and used for both statements, so the counters cannot follow a different
// choice than the rows. If the rows fail to load, the totals and the record count are left alone.
void frmGoodBuy::SearchList() {
  BusyGuard busy;
  const goodsbuy::LedgerFilter f = Filter();
  // The rows go into the grid as the statement steps them.
  if (FillRows(goodsbuy::LedgerQuery(f))) {
    busy.Renew();
    const qint32 n = fpSpread->MaxRows();
    // The sums have a right of their own; without it the rows are listed but the counters are not
    // written here.
    if (CheckRightReadSum(kGoodBuyModule)) {
      const listquery::Query totals = goodsbuy::LedgerTotalsQuery(f);
      DBReadRows(totals.Text(), totals.args, [this](const adodb::Cursor& row) {
        const qint64 amt = row.Int(row.Column(QStringLiteral("Amt")));
        const qint64 vat = row.Int(row.Column(QStringLiteral("TAmt")));
        PlMain(0)->setText(QStringLiteral("전체건수 : ") +
                           GoodBuyAmount(row.Int(row.Column(QStringLiteral("TotalCnt")))) + QStringLiteral("건"));
        // The statement returns net and VAT, and the grand total is added up here: 56,130 + 4,378
        // = 60,508.
        PlMain(1)->setText(QStringLiteral("전체금액 : ") + GoodBuyAmount(amt + vat) + QStringLiteral("원"));
        PlMain(2)->setText(QStringLiteral("매입금액 : ") + GoodBuyAmount(amt) + QStringLiteral("원"));
        PlMain(3)->setText(QStringLiteral("매입세액 : ") + GoodBuyAmount(vat) + QStringLiteral("원"));
      });
    }
    busy.Renew();
    ShowRecordCount(kGoodBuyTitle, n, 0);
  }
  busy.Renew();
}

void frmGoodBuy::CbGoods_Click(int index) {
  if (gBusy != 0) return;
  // The small category has no level below it to fill, so a choice there just moves the focus to
  // the search button.
  if (index == 2) {
    if (CbGoods(2)->currentIndex() > 0) BtnSerch->setFocus();
    return;
  }
  SetMousePointer(vbHourglass);
  {
    BusyGuard busy;
    Trap([this, index] {
      QComboBox* parent = CbGoods(index);
      // All lower levels go back to their titles before the next one is read; otherwise a small
      // category of the former parent would stay chosen and still filter the list.
      for (int i = index + 1; i < 3; ++i) TitleOnly(CbGoods(i), kGoodBuyTitles[i]);
      if (parent->currentIndex() > 0) {
        OnConnection([&] {
          // Combos count from 0 and levels from 1: a choice in combo 0 fills combo 1 with level 2
          // under the chosen parent.
          SetComboGoodClass(CbGoods(index + 1), index + 2, QString(), kGoodBuyTitles[index + 1],
                            goodcat::CodeOf(parent->currentData().toLongLong()), QStringLiteral("1"));
        });
      }
    });
  }
  SetMousePointer(vbDefault);
}

void frmGoodBuy::EditItem() {
  if (fpSpread->MaxRows() < 1) return;
  const QString key = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow()).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 수정"));
    return;
  }
  // Stored before the editor opens, because the search after its save looks for the row by key
  // first and by row number second (KeepRow::ByKeyElseRow).
  EditKey = key;
  EditRow = fpSpread->ActiveRow();
  Trap([&] {
    dlgUpdateGood_Sub::OpenForEdit(key.toInt(), this, Name(), [this](const QString&) { BtnSerch_Click(); });
  });
}
