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

QString StockSql(const QString& supplyIdExpr) {
  return QStringLiteral("COALESCE((SELECT SUM(CASE WHEN K.InOut = '0' THEN K.SCnt WHEN K.InOut = '1' THEN -K.SCnt "
                        "ELSE 0 END) FROM Good_Stock K WHERE K.StockCd = %1), 0)")
      .arg(supplyIdExpr);
}

}  // namespace consumables

namespace {

const QString kSupplyListTitle = QStringLiteral("소모품관리");
const QString kSupplyModule = QStringLiteral("B0008");
constexpr int kSupplyCols = 13;

const GridColumn kSupplyColumns[kSupplyCols] = {
    {"번호", 8, true, false, 0, 0},
    {"상태", 8, true, false, Spread::Rgb(255, 255, 214), 0},
    {"분류", 12, true, false, 0, 0},
    {"소모품명", 20, false, false, Spread::Rgb(241, 243, 250), 0},
    {"교체주기", 8, false, true, 0, 0},
    {"금액", 10, false, true, 0, 0},
    {"현재고", 10, false, true, Spread::Rgb(255, 255, 214), 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 25, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};


QString SupplyListSql() {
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
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .keepRow = Description::KeepRow::None}) {
  CbStatus = AddFilter();
  AddBranchFilter(QStringLiteral("       --  영업소  --"));
  layoutOnRefresh = true;
}

void frmGood_Supply::LoadFilters() {
  SetChoices(CbSerch, {QStringLiteral("소모품명"), QStringLiteral("비고사항")}, 0);
  SetChoices(CbStatus, {QStringLiteral("  - 사용여부 -"), QStringLiteral("사용"), QStringLiteral("사용안함")}, 1);
  SetChoices(CbDays, {QStringLiteral("- 일시검색 -"), QStringLiteral("등록일시"), QStringLiteral("수정일시")}, 0);
}

void frmGood_Supply::FillCombos() {
  FillTabsFrom(QStringLiteral("     전 체     "),
               QStringLiteral("SELECT BasicCd, Value1 FROM BasicCode WHERE BasicType = '20' AND IsUse = '1' "
                              "ORDER BY OrderKey, BasicCd"),
               {}, QStringLiteral("BasicCd"),
               [](const auto& row) {
                 return QString(5, u' ') + row.Text(QStringLiteral("Value1")).trimmed() + QString(4, u' ');
               });
}

void frmGood_Supply::LayoutGrid() {
  Spread* s = fpSpread;
  listwindow::StartGrid(s, kSupplyCols, 20);
  LayOutColumns(s, kSupplyColumns, kSupplyCols);
  s->SetMaxRows(0);
}

void frmGood_Supply::SearchList() {
  QStringList conds;
  QVariantList args;
  AddSearchConditions(conds, args, {"S.SpNm", "S.Remark"}, {nullptr, "S.RegDt", "S.UpdateDt"});
  if (TabControl->Tab() > 0) {
    conds << QStringLiteral("S.SpCategory = ?");
    args << TabKey();
  }
  AddBranchConditions(conds, args, QStringLiteral("S.AgentCd"));
  if (CbStatus->currentIndex() == 1) conds << QStringLiteral("S.SpStatus = '1'");
  if (CbStatus->currentIndex() == 2) conds << QStringLiteral("S.SpStatus = '0'");
  QString sql = SupplyListSql();
  if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY S.SpCategory, S.SpNm");
  if (!DBOpenRecordset(sql, args)) return;
  fpSpread->SetMaxRows(gAdoRs->RecordCount());
  fpSpread->SetDataSource(gAdoRs->Data());
  fpSpread->SetMaxRows(gAdoRs->RecordCount());
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

// The list is the item editor's empty opener: pFrm stays empty.
void frmGood_Supply::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, QString(), [this](const QString&) { BtnSerch_Click(); });
}

void frmGood_Supply::RunCommand(int index) {
  const bool rows = HasRows();
  switch (index) {
    case 0:
      Trap([this] {
        auto& editor = forms::Get<dlgUpdateSupply>();
        editor.pboolAdd = true;
        ConnectEditor(editor);
        editor.ShowModal();
      });
      return;
    case 1:
      if (!rows) return;
      EditChosenRow(QStringLiteral("소모품 수정"), [this](const QString& key) {
        auto& editor = forms::Get<dlgUpdateSupply>();
        editor.pboolAdd = false;
        ConnectEditor(editor);
        editor.SetCaption(QStringLiteral("소모품 수정"));
        editor.PLTitle->setText(QStringLiteral("소모품 수정"));
        editor.Sp_GetSupply(int(key.toLongLong()));
        return Loaded{&editor, TagOf(editor.LblKey)};
      });
      return;
    case 2:
      if (!rows) return;
      // A refusal (the item is in use, or gone) is shown by the error reporter and the row stays.
      DeleteChosenRow({QStringLiteral("소모품 삭제"),
                       QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 4, fpSpread->ActiveRow()) +
                           QStringLiteral("을(를) 삭제하시겠습니까.?"),
                       QStringLiteral("소모품 삭제"),
                       QStringLiteral("소모품 삭제 : 정상적으로 해당 소모품이 삭제 되었습니다.")},
                      QStringLiteral("EXEC sD_Good_Supply ?"));
      return;
    default: CommonCommand(index); return;
  }
}
