#include "instalments/frmGood_Harbu.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "instalments/dlgUpdateHar.h"
#include "instalments/dlgUpdateHarPay.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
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

FORM_FACTORY(frmGood_Harbu);

namespace {

const QString kHarbuTitle = QStringLiteral("할부관리");
const QString kHarbuModule = QStringLiteral("B0013");
// A payment is entered under the payments' module, from every window.
const QString kHarbuPaymentModule = QStringLiteral("B0014");
constexpr int kHarbuCols = 25;
constexpr quint32 kHarbuYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kHarbuBlue = Spread::Rgb(241, 243, 250);
constexpr quint32 kHarbuIvory = Spread::Rgb(252, 250, 243);

const GridColumn kHarbuColumns[kHarbuCols] = {
    {"번호", 10, true, false, 0, 0},
    {"구분", 7, true, false, kHarbuYellow, 0},
    {"상품명", 18, false, false, kHarbuBlue, 0},
    {"할부회사", 12, false, false, 0, 0},
    {"전화번호", 11, false, false, 0, 0},
    {"할부기간", 19, true, false, 0, 0},
    {"할부원금", 10, false, true, kHarbuYellow, 0},
    {"할부개월", 7.5, true, false, 0, 0},
    {"월지급일", 7.5, true, false, kHarbuIvory, 0},
    {"월할부금", 9, false, true, kHarbuYellow, 0},
    {"납입개월", 7.5, true, false, kHarbuBlue, 0},
    {"납입금액", 9, false, true, kHarbuBlue, 0},
    {"잔여개월", 7.5, true, false, kHarbuIvory, 0},
    {"잔여금액", 9, false, true, kHarbuIvory, 0},
    {"금리", 7, true, false, 0, 0},
    {"수수료", 8, false, true, 0, 0},
    {"담당자", 10, false, false, 0, 0},
    {"담당자(전화)", 11, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"비고사항", 40, false, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
    {"", 8, false, false, 0, 0},
};


QString HarbuListSql() {
  return QStringLiteral(
      "SELECT M.HarMstCd, CASE WHEN M.HarStatus = '0' THEN '진행중' ELSE '완납' END AS HarStatusNm, G.GoodNm, "
      "C.CorpNm, C.TelNo1, COALESCE(M.HS_DT, '') || ' ~ ' || COALESCE(M.HE_DT, '') AS HarTerm, M.HarAmt, "
      "CAST(M.HarCnt AS VARCHAR(10)) || '개월' AS HarCntNm, CAST(M.HarPayDt AS VARCHAR(10)) || '일' AS HarPayDtNm, "
      "M.HarMonthAmt, P.PaidCnt, P.PaidToTalAmt, COALESCE(M.HarCnt, 0) - COALESCE(P.PaidCnt, 0) AS RemainCnt, "
      "COALESCE(M.HarAmt, 0) - COALESCE(P.PaidToTalAmt, 0) AS RemainAmt, M.HarRate, M.HarSuSu, C.staffNm, "
      "C.staffHPhoneNo, CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END AS AgentNm, M.Remark, "
      "R.AdminNm, M.RegDt, U.AdminNm AS UpdateAdminNm, M.EditDt, M.GoodCd FROM Good_HarMst M "
      "LEFT JOIN (SELECT HarMstCd, COUNT(*) AS PaidCnt, SUM(PaidAmt) AS PaidToTalAmt FROM Good_HarSub "
      "GROUP BY HarMstCd) P ON P.HarMstCd = M.HarMstCd "
      "LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd "
      "LEFT JOIN Agent A ON A.AgentCd = M.AgentCd LEFT JOIN Admin R ON R.AdminCd = M.AdminCd "
      "LEFT JOIN Admin U ON U.AdminCd = M.UpdateAdminCd");
}


}  // namespace

frmGood_Harbu::frmGood_Harbu()
    : ListFrame({.name = QStringLiteral("frmGood_Harbu"),
                 .title = kHarbuTitle,
                 .module = kHarbuModule,
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {6, "납부(F9)", Qt::Key_F9, Right::Insert, false, kHarbuPaymentModule},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 // Until the first search fills them.
                 .counters = {QStringLiteral("전체할부 : "), QStringLiteral("잔여건수 : "),
                              QStringLiteral("할부금액 : "), QStringLiteral("잔여금액 : ")}}) {
  CbStatus = AddFilter();
  CbInSuCorp = AddFilter();
  AddBranchFilter(QStringLiteral("  -- 영업소 --"));
}

void frmGood_Harbu::LoadFilters() {
  SetChoices(CbStatus, {QStringLiteral("할부진행"), QStringLiteral("할부완납")}, 0);
  SetChoices(CbSerch, {QStringLiteral("상품명칭"), QStringLiteral("비고사항")}, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("할부시작일"), QStringLiteral("할부종료일"),
              QStringLiteral("등록일시"), QStringLiteral("수정일시")},
             0);
}

void frmGood_Harbu::FillCombos() {
  // A contract without a payment day gets no tab.
  FillTabsFrom(QStringLiteral("     전 체     "),
               QStringLiteral("SELECT DISTINCT HarPayDt FROM Good_HarMst WHERE HarStatus = '0' AND "
                              "HarPayDt IS NOT NULL ORDER BY HarPayDt"),
               {}, QStringLiteral("HarPayDt"), [](const auto& row) {
                 return QStringLiteral("    ") + row.Text(QStringLiteral("HarPayDt")).trimmed() +
                        QStringLiteral("일 납입   ");
               });
  SetComboCompany(CbInSuCorp, QString(), QStringLiteral(" -- 할부기관 --"), QString(), QStringLiteral("82"));
}

void frmGood_Harbu::LayoutGrid() {
  Spread* s = fpSpread;
  listwindow::StartGrid(s, kHarbuCols, 20);
  LayOutColumns(s, kHarbuColumns, kHarbuCols);
  HideCol(s, 1);
  HideCol(s, 25);
  s->SetMaxRows(0);
}

void frmGood_Harbu::SearchList() {
  QStringList conds;
  QVariantList args;
  AddSearchConditions(conds, args, {"G.GoodNm", "M.Remark"}, {nullptr, "M.HS_DT", "M.HE_DT", "M.RegDt", "M.EditDt"});
  conds << QStringLiteral("M.HarStatus = ?");
  args << (CbStatus->currentIndex() == 1 ? QStringLiteral("1") : QStringLiteral("0"));
  AddBranchConditions(conds, args, QStringLiteral("M.AgentCd"));
  qint64 data = 0;
  if (Chosen(CbInSuCorp, &data)) {
    conds << QStringLiteral("M.HarCorpCd = ?");
    args << data;
  }
  if (TabControl->Tab() > 0) {
    conds << QStringLiteral("M.HarPayDt = ?");
    args << TabKey();
  }
  const QString sql = HarbuListSql() + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
                      QStringLiteral(" ORDER BY M.HS_DT, M.HarMstCd");
  if (!DBOpenRecordset(sql, args)) return;
  fpSpread->SetMaxRows(gAdoRs->RecordCount());
  fpSpread->SetDataSource(gAdoRs->Data());
  fpSpread->SetMaxRows(gAdoRs->RecordCount());
  if (CheckRightReadSum(kHarbuModule)) {
    qint64 principal = 0, remaining = 0, remainingCount = 0;
    // Summed from the rows read, not from the grid's texts.
    for (const QVariantList& row : gAdoRs->Data().rows) {
      principal += row.value(6).toLongLong();
      const qint64 rest = row.value(13).toLongLong();
      remaining += rest;
      // Only contracts with something left count as remaining.
      if (rest > 0) ++remainingCount;
    }
    PlMain(0)->setText(QStringLiteral("할부건수 : ") + GroupedNumber(fpSpread->MaxRows()) + QStringLiteral("건"));
    PlMain(1)->setText(QStringLiteral("잔여건수 : ") + GroupedNumber(remainingCount) + QStringLiteral("건"));
    PlMain(2)->setText(QStringLiteral("할부금액 : ") + GroupedNumber(principal) + QStringLiteral("원"));
    PlMain(3)->setText(QStringLiteral("잔여금액 : ") + GroupedNumber(remaining) + QStringLiteral("원"));
  }
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

void frmGood_Harbu::RunCommand(int index) {
  const bool rows = HasRows();
  switch (index) {
    case 0:
      Trap([this] { ContractEditor(true).ShowModal(); });
      return;
    case 1:
      if (!rows) return;
      EditChosenRow(QStringLiteral("할부 수정"), [this](const QString& key) {
        dlgUpdateHar& editor = ContractEditor(false);
        editor.SetCaption(QStringLiteral("할부금 수정"));
        editor.Label6->setText(QStringLiteral("할부금 수정"));
        editor.Sp_GetHar(int(key.toLongLong()));
        return Loaded{&editor, TagOf(editor.LblKey)};
      });
      return;
    case 2:
      if (!rows) return;
      // The contract goes with its payments and their cash-book rows.
      DeleteChosenRow({QStringLiteral("할부정보 삭제"),
                       QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 6, fpSpread->ActiveRow()) +
                           QStringLiteral("기간에 대한 할부정보를 삭제하시겠습니까.?"),
                       QStringLiteral("할부 삭제"), QStringLiteral("할부 삭제 : 정상적으로 할부정보가 삭제 되었습니다.")},
                      QStringLiteral("EXEC sD_Har ?"));
      return;
    case 6:
      if (!rows) return;
      EnterPayment();
      return;
    default: CommonCommand(index); return;
  }
}

// The contract editor, told who opens it and whether for a new contract
// before it loads.
dlgUpdateHar& frmGood_Harbu::ContractEditor(bool add) {
  auto& editor = forms::Get<dlgUpdateHar>();
  editor.pboolAdd = add;
  editor.ConnectOpener(this, QStringLiteral("frmGood_Harbu"), [this](const QString&) { BtnSerch_Click(); });
  return editor;
}

void frmGood_Harbu::EnterPayment() {
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, 1, row);
  if (key.isEmpty()) return;
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateHarPay>();
    editor.pboolAdd = true;
    editor.ConnectOpener(this, QStringLiteral("frmGood_Harbu"), [this](const QString&) { BtnSerch_Click(); });
    editor.SetPaidCnt(key);
    editor.PLGoodNm->setText(GetCellText(fpSpread, 3, row));
    editor.ShowModal();
  });
}
