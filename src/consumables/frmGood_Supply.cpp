/*
 * Keeps the list of consumables, with their current stock computed from the stock movements. The
 * category tabs, the status and branch choices and the search text are gathered into a Filter by
 * SearchList, and Query turns them into conditions on one SELECT. Adding and editing share one
 * editor, whose callback repeats the search, while deleting goes through a stored procedure. A
 * branch user's own branch is applied on top of whatever the filters say.
 */
#include "consumables/frmGood_Supply.h"

#include "consumables/dlgUpdateSupply.h"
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
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGood_Supply);

namespace consumables {

// Movements with InOut '0' add and those with '1' subtract, so 10 in and 3 out give 7; other
// values count as 0, and an item without movements also gives 0. The argument is pasted in as SQL
// text, so it must be an expression such as S.SupplyID that the surrounding statement can resolve,
// never typed input.
QString StockSql(const QString& supplyIdExpr) {
  return QStringLiteral("COALESCE((SELECT SUM(CASE WHEN K.InOut = '0' THEN K.SCnt WHEN K.InOut = '1' THEN -K.SCnt "
                        "ELSE 0 END) FROM Good_Stock K WHERE K.StockCd = %1), 0)")
      .arg(supplyIdExpr);
}

}  // namespace consumables

namespace {

const QString kSupplyListTitle = QStringLiteral("소모품관리");
const QString kSupplyModule = QStringLiteral("B0008");
namespace lc = listcolumns;

// The search columns name their source with the S. prefix because that text goes into the
// conditions on the SELECT below, where S is Good_Supply.
const lc::Columns kSupplyColumns = {
    {"번호", "SupplyID", 8, lc::Key | lc::Centred},
    {"상태", "SpStatusNm", 8, lc::Centred, nullptr, Spread::Rgb(255, 255, 214)},
    {"분류", "SpCategoryNm", 12, lc::Centred},
    {"소모품명", "SpNm", 20, lc::Search, "S.SpNm", Spread::Rgb(241, 243, 250)},
    {"교체주기", "SpChange", 8, lc::Number},
    {"금액", "SpAmt", 10, lc::Number},
    {"현재고", "StockCnt", 10, lc::Number, nullptr, Spread::Rgb(255, 255, 214)},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"비고사항", "Remark", 25, lc::Search, "S.Remark"},
    {"등록자", "AdminNm", 8, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "S.RegDt"},
    {"수정자", "UpdateAdminNm", 8, lc::Centred},
    {"수정일시", "UpdateDt", 18, lc::DateKind, "S.UpdateDt"},
};


// Names come from subqueries rather than joins, so an item whose category, branch or user is not
// found keeps its row with an empty name. A null AgentCd is not a missing branch: it marks a head
// office item and is shown as "본사".
QString SupplyListSql() {
  // One pattern serves both users: %1 is filled with AdminCd for who registered the item and with
  // UpdateAdminCd for who changed it.
  const QString admin = QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = S.%1)");
  return QStringLiteral("SELECT S.SupplyID, CASE WHEN S.SpStatus = '0' THEN '비사용' ELSE '사용' END AS SpStatusNm, "
                        "(SELECT Value1 FROM BasicCode WHERE BasicCd = S.SpCategory) AS SpCategoryNm, S.SpNm, "
                        "S.SpChange, S.SpAmt, ") +
         consumables::StockSql(QStringLiteral("S.SupplyID")) +
         QStringLiteral(" AS StockCnt, CASE WHEN S.AgentCd IS NULL THEN '본사' "
                        "ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = S.AgentCd) END AS AgentNm, S.Remark, ") +
         admin.arg(QStringLiteral("AdminCd")) + QStringLiteral(" AS AdminNm, S.RegDt, ") +
         admin.arg(QStringLiteral("UpdateAdminCd")) + QStringLiteral(" AS UpdateAdminNm, S.UpdateDt FROM Good_Supply S");
}


}  // namespace

frmGood_Supply::frmGood_Supply()
    : ListFrame({.name = QStringLiteral("frmGood_Supply"),
                 .title = kSupplyListTitle,
                 .module = kSupplyModule,
                 .help = QStringLiteral("각종 부자재, 소모품, 정기점검등을 등록하여 관리 하실수가 있습니다."),
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddSupply(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditSupply(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteSupply(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kSupplyColumns,
                 .keepRow = Description::KeepRow::None}) {
  // The combo is created here, filled in LoadFilters and read in SearchList.
  CbStatus = AddFilter();
  AddBranchFilter(QStringLiteral("       --  영업소  --"));
  layoutOnRefresh = true;
}

void frmGood_Supply::LoadFilters() {
  // The positions carry the meaning: SearchList passes the index on and Query reads 1 as in use
  // and 2 as not in use, with no condition for 0. New entries must not shift them.
  SetChoices(CbStatus, {QStringLiteral("  - 사용여부 -"), QStringLiteral("사용"), QStringLiteral("사용안함")}, 1);
}

void frmGood_Supply::FillCombos() {
  // Only categories in use get a tab. Items of a retired category have none and are found under
  // the first tab, which covers all categories.
  FillTabsFrom(QStringLiteral("     전 체     "),
               QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '20' AND IsUse = '1' "
                              "ORDER BY OrderKey, BasicCd"),
               {}, QStringLiteral("BasicCd"),
               [](const auto& row) {
                 // The stored name is trimmed before padding, so stray blanks do not widen the
                 // tab.
                 return QString(5, u' ') + row.Text(QStringLiteral("Value1")).trimmed() + QString(4, u' ');
               });
}

const listcolumns::Columns& frmGood_Supply::Columns() { return kSupplyColumns; }

// Each filter adds its condition only when it is set, so an empty filter lists every item.
listquery::Query frmGood_Supply::Query(const Filter& f) {
  listquery::Query q{SupplyListSql()};
  listquery::AddSearchConditions(kSupplyColumns, f.search, q);
  if (f.category > 0) q.Where(QStringLiteral("S.SpCategory = ?"), {f.category});
  if (f.branch > 0) q.Where(QStringLiteral("S.AgentCd = ?"), {f.branch});
  // This is added to the chosen branch, not put in its place: a user of branch 2 who picks branch
  // 3 gets an empty list. Head office items have a null AgentCd, which equals no number, so a
  // branch user does not see them.
  if (f.ownBranch != 0) q.Where(QStringLiteral("S.AgentCd = ?"), {f.ownBranch});
  if (f.status == 1) q.Where(QStringLiteral("S.SpStatus = '1'"));
  if (f.status == 2) q.Where(QStringLiteral("S.SpStatus = '0'"));
  q.OrderBy(QStringLiteral("S.SpCategory, S.SpNm"));
  return q;
}

void frmGood_Supply::SearchList() {
  // The order follows the members of Filter: search, category, status. The two branch fields are
  // set separately below.
  Filter f{SearchChoice(), TabKey(), CbStatus->currentIndex()};
  Chosen(CbAgent, &f.branch);
  // 0 stands for the head office and leaves the list unrestricted.
  f.ownBranch = gAgentCd;
  // If the fill fails, the record count is left as it was.
  if (!FillRows(Query(f))) return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

// The list is the item editor's empty opener: pFrm stays empty.
void frmGood_Supply::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
}

void frmGood_Supply::AddSupply() {
  // The opener is connected while the editor is being prepared, so a saved new item can refresh
  // this list.
  OpenForNew<dlgUpdateSupply>([this](dlgUpdateSupply& editor) { ConnectEditor(editor); });
}

void frmGood_Supply::EditSupply() {
  // An empty list ends here, before any editor is fetched.
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("소모품 수정"), [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateSupply>();
    // The same editor serves for adding, so the flag, caption and title are set on each edit and
    // before the item is read. The key arrives as text and is narrowed to int, so a SupplyID has
    // to fit that range.
    editor.pboolAdd = false;
    ConnectEditor(editor);
    editor.SetCaption(QStringLiteral("소모품 수정"));
    editor.PLTitle->setText(QStringLiteral("소모품 수정"));
    editor.Sp_GetSupply(int(key.toLongLong()));
    // The key handed back is the one the editor loaded, not the one asked for.
    return Loaded{&editor, editor.record.key};
  });
}

void frmGood_Supply::DeleteSupply() {
  // Needed before the question is built, since that reads the item's name from the active row.
  if (!HasRows()) return;
  // A refusal (the item is in use, or gone) is shown by the error reporter and the row stays.
  DeleteChosenRow({QStringLiteral("소모품 삭제"),
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("SpNm"), fpSpread->ActiveRow()) +
                       QStringLiteral("을(를) 삭제하시겠습니까.?"),
                   QStringLiteral("소모품 삭제"),
                   QStringLiteral("소모품 삭제 : 정상적으로 해당 소모품이 삭제 되었습니다.")},
                  QStringLiteral("EXEC sD_Good_Supply ?"));
}
