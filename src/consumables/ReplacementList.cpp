/*
 * Holds the common half of two replacement lists, while the derived list supplies tabs, period,
 * counters and rows through virtuals. The filter boxes are read by ChosenFilter into a plain
 * Filter, which AddFilters turns into conditions with bound arguments, so a query can be built
 * without a window. Those conditions name the aliases A and B and are valid only over the FROM of
 * ReplacementSource. Choosing a tab, a category or a consumable ends in BtnSerch_Click.
 */
#include "consumables/ReplacementList.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>

using namespace vb;

namespace {

const QString kReplacementItemTitle = QStringLiteral("    --  소모품 --");

}  // namespace

ReplacementList::ReplacementList(const Description& d, int counters, const QStringList& days)
    : ListFrame([&] {
        // The base needs its description before this body runs, so a copy is given the empty
        // counter captions here.
        Description with = d;
        with.counters = QStringList(counters, QString());
        return with;
      }()),
      days_(days) {
  layoutOnRefresh = true;
  for (int i = 0; i < counters; ++i) PlMain(i)->setMinimumWidth(110);
  for (int i = 0; i < 2; ++i) {
    CbType.Set(i, AddFilter(false));
    CbType(i)->setObjectName(forms::ControlName("CbType", i));
    // activated fires on a user's choice and not when code refills the box, so FillCombos starts
    // no search through it.
    connect(CbType(i), &QComboBox::activated, this, [this, i] { CbType_Click(i); });
  }
  CbAgent = AddFilter();
}

listcolumns::Columns ReplacementList::KeyColumns() {
  namespace lc = listcolumns;
  return {{"", "RpID", 0, lc::Key | lc::Hidden}, {"", "GoodCd", 0, lc::Hidden}};
}

listcolumns::Columns ReplacementList::ItemColumns(double categoryWidth, double supplyWidth) {
  namespace lc = listcolumns;
  // The field names must match the columns and aliases of ItemColumnsSql, GoodAdminNm and
  // CategoryNm among them.
  return {{"상품번호", "GoodMNo", 11, lc::Centred},
          {"상품명", "GoodNm", 18, 0, nullptr, Spread::Rgb(241, 243, 250)},
          {"시리얼넘버", "SerialNo", 11},
          {"관리담당", "GoodAdminNm", 10, lc::Centred},
          {"구분", "CategoryNm", categoryWidth, lc::Centred, nullptr, Spread::Rgb(241, 243, 250)},
          {"처리항목", "SpNm", supplyWidth, 0, nullptr, Spread::Rgb(252, 250, 243)}};
}

listcolumns::Columns ReplacementList::SearchFields() {
  namespace lc = listcolumns;
  // The search's field number counts these entries from 0: {0, "니콘"} looks in B.GoodNm. Reordering
  // them changes what a number means.
  return {{"상품명칭", nullptr, 0, lc::Search | lc::NoColumn, "B.GoodNm"},
          {"상품번호", nullptr, 0, lc::Search | lc::NoColumn, "B.GoodMNo"},
          {"시리얼넘버", nullptr, 0, lc::Search | lc::NoColumn, "B.SerialNo"},
          {"바코드번호", nullptr, 0, lc::Search | lc::NoColumn, "B.BarCode"},
          {"비고사항", nullptr, 0, lc::Search | lc::NoColumn, "A.Remark"}};
}

void ReplacementList::LoadFilters() {
  if (!days_.isEmpty()) SetChoices(CbDays, days_, 0);
  TitleOnly(CbType(1), kReplacementItemTitle);
}

void ReplacementList::FillCombos() {
  ResetTabs(TabCaptions());
  TabControl->SetTab(FirstTab());
  WritePeriodOfTab(FirstTab());
  SetComboBasicCode(CbType(0), QStringLiteral("20"), QString(), QStringLiteral(" -  처리분류 -"), QStringLiteral("0"));
  // A branch user starts on the own branch, but this is only a preset: the scope itself is kept by
  // AddFilters.
  SetComboAgent(CbAgent, gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral("  -  영업소 -"));
}

void ReplacementList::Form_Unload(bool&) {
  // The editor's callback holds this list, so an editor still loaded is unloaded with it.
  TrapSilently([] {
    if (auto* goods = forms::Existing<dlgUpdateGood_Sub>(); goods && goods->IsLoaded()) goods->Unload();
  });
}

// The counters come after the read right, so a user who may not read the
// list learns nothing from them either.
void ReplacementList::SearchList() {
  LoadCounters();
  LoadRows();
}

// The period is written even while a load runs; only the refresh waits.
void ReplacementList::TabControl_Click() {
  WritePeriodOfTab(TabControl->Tab());
  BtnSerch_Click();
}

void ReplacementList::CbType_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) {
    // The guard has to end with this block, before the refresh below, which waits while a load is
    // marked as running.
    BusyGuard busy;
    // The title row has no consumables: only the title stays.
    if (qint64 category = 0; !Chosen(CbType(0), &category))
      TitleOnly(CbType(1), kReplacementItemTitle);
    else
      OnConnection([this] {
        SetComboSupply(CbType(1), QString(), kReplacementItemTitle, CbType(0)->currentData().toString(),
                       QStringLiteral("0"));
      });
  }
  BtnSerch_Click();
}

QString ReplacementList::ReplacementSource() {
  // The category is the one stored on the replacement, not the consumable's, so moving a
  // consumable to another category leaves its past replacements as they were.
  return QStringLiteral(" FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd "
                        "LEFT JOIN Good_Supply C ON C.SupplyID = A.SupplyID "
                        "LEFT JOIN Admin M ON M.AdminCd = B.GoodAdminCd "
                        "LEFT JOIN BasicCode K ON K.BasicCd = A.SpCategory "
                        "LEFT JOIN Agent G ON G.AgentCd = B.GoodAgentCd");
}

QString ReplacementList::ItemColumnsSql() {
  return QStringLiteral("B.GoodMNo, B.GoodNm, B.SerialNo, M.AdminNm AS GoodAdminNm, K.Value1 AS CategoryNm, C.SpNm");
}

QString ReplacementList::AgentNmSql() {
  // Only a NULL branch code means the head office. A code with no Agent row gives a NULL name
  // instead.
  return QStringLiteral("CASE WHEN B.GoodAgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm");
}

ReplacementList::Filter ReplacementList::ChosenFilter() const {
  Filter f{SearchChoice()};
  Chosen(CbType(0), &f.category);
  Chosen(CbType(1), &f.supply);
  Chosen(CbAgent, &f.branch);
  f.ownBranch = gAgentCd;
  return f;
}

// A chosen branch and the user's own are separate conditions joined by AND: a user of branch 1 who
// picks branch 2 gets no rows, not those of branch 2.
void ReplacementList::AddFilters(const listcolumns::Columns& table, const Filter& f, listquery::Query& q) {
  listquery::AddSearchConditions(table, f.search, q);
  if (f.category > 0) q.Where(QStringLiteral("A.SpCategory = ?"), {f.category});
  if (f.supply > 0) q.Where(QStringLiteral("A.SupplyID = ?"), {f.supply});
  if (f.branch > 0) q.Where(QStringLiteral("B.GoodAgentCd = ?"), {f.branch});
  if (f.ownBranch != 0) q.Where(QStringLiteral("B.GoodAgentCd = ?"), {f.ownBranch});
}

void ReplacementList::AddBranchScope(QStringList& conds, QVariantList& args) {
  listwindow::AddOwnBranch(conds, args, QStringLiteral("B.GoodAgentCd"));
}

QString ReplacementList::Where(const QStringList& conds) {
  return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

// Grid rows count from 1. With three records and a totals row, rows is 3, so an active row 4 gives
// 0 and commands have no record to act on.
int ReplacementList::ChosenRow(int rows) const {
  const int row = fpSpread->ActiveRow();
  return row >= 1 && row <= rows ? row : 0;
}

void ReplacementList::OpenGoodsEditor(int row) {
  const QString key = GetCellText(fpSpread, ColumnOf("GoodCd"), row).trimmed();
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("상품 수정"));
    return;
  }
  // Kept before the editor opens, because its callback refreshes the list and the refresh looks
  // for this key.
  RememberRow(row);
  Trap([&] {
    dlgUpdateGood_Sub::OpenForEdit(key.toInt(), this, Name(), [this](const QString&) { BtnSerch_Click(); });
  });
}

// The key finds the record even when its position changes: if a new record sorts first, the
// remembered one moves down a row but keeps its RpID.
void ReplacementList::RememberRow(int row) {
  EditKey = GetCellText(fpSpread, KeyColumn(), row);
  EditRow = row;
}
