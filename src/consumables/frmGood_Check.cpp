#include "consumables/frmGood_Check.h"

#include "consumables/dlgUpdateSupplyChange.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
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
#include <QDate>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmGood_Check);

namespace {

const QString kHistoryModule = QStringLiteral("B0010");
const QString kHistoryDay = QStringLiteral("yyyy-MM-dd");
constexpr int kHistoryCols = 18;
constexpr int kHistoryCostCol = 12;

const GridColumn kHistoryColumns[kHistoryCols] = {
    {nullptr, 0, false, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
    {"처리일시", 10, true, false, Spread::Rgb(241, 243, 250), 0},
    {"상품번호", 11, true, false, 0, 0},
    {"상품명", 18, false, false, Spread::Rgb(241, 243, 250), 0},
    {"시리얼넘버", 11, false, false, 0, 0},
    {"관리담당", 10, true, false, 0, 0},
    {"구분", 9, true, false, Spread::Rgb(241, 243, 250), 0},
    {"처리항목", 12, false, false, Spread::Rgb(252, 250, 243), 0},
    {"주기", 8, true, false, 0, 0},
    {"다음예정일", 10, true, false, 0, 0},
    {"처리비용", 10, false, true, 0, 0},
    {"처리결과", 40, false, false, 0, 0},
    {"영업소", 10, true, false, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

}  // namespace

frmGood_Check::frmGood_Check()
    : ReplacementList({.name = QStringLiteral("frmGood_Check"),
                       .title = QStringLiteral("교환내역"),
                       .module = kHistoryModule,
                       // "확인" asks its right once a record row is chosen.
                       .commands = {{0, QStringLiteral("확인(F2)"), Qt::Key_F2},
                                    {kCmdEdit, QStringLiteral("수정(F3)"), Qt::Key_F3, Right::Update},
                                    {kCmdDelete, QStringLiteral("삭제(F4)"), Qt::Key_F4, Right::Delete},
                                    {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
                                    {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
                                    {kCmdClose, QStringLiteral("닫기(E)")}}},
                      4,
                      {QStringLiteral("- 일시검색 -"), QStringLiteral("처리일시"), QStringLiteral("다음예정일"),
                       QStringLiteral("등록일시"), QStringLiteral("수정일시")}) {}

QStringList frmGood_Check::TabCaptions() const {
  return {QStringLiteral("     전 체     "), QStringLiteral("     당 일     "), QStringLiteral("     당 월     ")};
}

void frmGood_Check::WritePeriodOfTab(int tab) {
  const QDate today = appclock::Today();
  CbDays->setCurrentIndex(tab == 0 ? 0 : 1);
  const QDate first = tab == 2 ? QDate(today.year(), today.month(), 1) : today;
  DtpDt(0)->SetDate(first);
  DtpDt(1)->SetDate(tab == 2 ? first.addMonths(1).addDays(-1) : today);
}

void frmGood_Check::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 18);
  s->SetMaxCols(kHistoryCols);
  LayOutColumns(s, kHistoryColumns, kHistoryCols);
  HideCol(s, 1);
  HideCol(s, 2);
  s->SetMaxRows(0);
  s->SetReDraw(true);
}

// Every replacement of the user's branch, and those done today, this month
// and last month, on the screen's one clock.
void frmGood_Check::LoadCounters() {
  if (!CheckRightReadSum(kHistoryModule)) return;
  const QDate today = appclock::Today();
  const QDate month(today.year(), today.month(), 1);
  auto day = [](const QDate& d) { return d.toString(kHistoryDay); };
  // The item is joined only for a branch user's scope; the day and month
  // counts read only the replacements done from last month on.
  const QString source = gAgentCd != 0
                             ? QStringLiteral(" FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd")
                             : QStringLiteral(" FROM Good_Service A");
  QStringList every, recent;
  QVariantList args;
  AddBranchScope(every, args);
  const QString done = QStringLiteral("COALESCE(SUM(CASE WHEN A.RpSDt >= ? AND A.RpSDt < ? THEN 1 ELSE 0 END), 0)");
  args << day(today) << day(today.addDays(1)) << day(month) << day(month.addMonths(1)) << day(month.addMonths(-1))
       << day(month);
  AddBranchScope(recent, args);
  recent << QStringLiteral("A.RpSDt >= ?") << QStringLiteral("A.RpSDt < ?");
  args << day(month.addMonths(-1)) << day(month.addMonths(1));
  const QString sql = QStringLiteral("SELECT (SELECT COUNT(*)") + source + Where(every) +
                      QStringLiteral(") AS ToTalCnt, ") + done + QStringLiteral(" AS ToDay, ") + done +
                      QStringLiteral(" AS ToDayMonth, ") + done + QStringLiteral(" AS PreMoCnt") + source +
                      Where(recent);
  if (!DBOpenRecordset(sql, args) || gAdoRs->Eof()) return;
  const char* const labels[] = {"전체건수 : ", "당일건수 : ", "당월건수 : ", "전월건수 : "};
  const char* const fields[] = {"ToTalCnt", "ToDay", "ToDayMonth", "PreMoCnt"};
  for (int i = 0; i < 4; ++i)
    PlMain(i)->setText(QString::fromUtf8(labels[i]) +
                       GroupedNumber(gAdoRs->Value(QString::fromLatin1(fields[i])).toLongLong()) + QStringLiteral(" 건"));
}

void frmGood_Check::LoadRows() {
  QStringList conds;
  QVariantList args;
  AddFilters(conds, args, {nullptr, "A.RpSDt", "A.RpEDt", "A.RegDt", "A.EditDt"});
  // RpSDt leads, then the item's columns: the grid's order.
  const QString sql =
      QStringLiteral("SELECT A.RpID, A.GoodCd, A.RpSDt, ") + ItemColumnsSql() +
      QStringLiteral(", A.RpCycle, A.RpEDt, A.RpAmt, A.Remark, ") + AgentNmSql() +
      QStringLiteral(", R.AdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt") + ReplacementSource() +
      QStringLiteral(" LEFT JOIN Admin R ON R.AdminCd = A.AdminCd LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd") +
      Where(conds) +
      QStringLiteral(" ORDER BY A.RpSDt DESC, A.SpCategory, C.SpNm, CASE WHEN B.GoodAgentCd IS NULL THEN 0 ELSE 1 END, "
                     "B.GoodAgentCd, A.RpID DESC");
  Spread* s = fpSpread;
  s->SetReDraw(false);
  // Straight from the cursor into the grid: a year is tens of thousands of rows.
  if (!DBFillGrid(s, sql, args)) {
    s->SetReDraw(true);
    return;
  }
  const int n = s->MaxRows();
  s->SetMaxRows(n > 0 ? n + 1 : 0);
  records_ = n;
  if (n > 0) {
    const int total = n + 1;
    s->SetText(1, total, QStringLiteral("                          --  합   계  -- "));
    s->AddCellSpan(1, total, 11, 1);
    s->SetCol(kHistoryCostCol);
    s->SetRow(total);
    s->SetFormula(QStringLiteral("SUM(L1:L") + QString::number(n) + u')');
    SetCellColor(s, -1, total, Spread::Rgb(204, 255, 204), 0);
    ShowRecordCount(Caption(), n, 0);
  }
  s->SetReDraw(true);
}

int frmGood_Check::RecordRow() const { return ChosenRow(qMin(records_, fpSpread->MaxRows())); }

void frmGood_Check::RunCommand(int index) {
  switch (index) {
    case 0:
      if (const int row = RecordRow(); row > 0 && CheckRightUpdate(kHistoryModule)) OpenGoodsEditor(row);
      return;
    case 1:
      if (const int row = RecordRow()) EditReplacement(row);
      return;
    case 2:
      if (RecordRow() > 0) DeleteReplacement();
      return;
    default: CommonCommand(index); return;
  }
}

void frmGood_Check::EditReplacement(int row) {
  bool gone = false;
  EditChosenRow(QStringLiteral("교환내역 수정"), [&](const QString& key) {
    auto& editor = forms::Get<dlgUpdateSupplyChange>();
    editor.SetCaption(QStringLiteral("교환 수정"));
    editor.Label6->setText(QStringLiteral("교환 수정"));
    editor.pboolAdd = false;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    SetTagOf(editor.LblGoodCd, GetCellText(fpSpread, 2, row));
    editor.Sp_GetService(key);
    const Loaded loaded{&editor, TagOf(editor.LblKey).trimmed()};
    gone = loaded.key != key;
    return loaded;
  });
  // The list no longer shows a replacement deleted elsewhere.
  if (gone) BtnSerch_Click();
}

void frmGood_Check::DeleteReplacement() {
  // The procedure makes the item's latest remaining replacement of that
  // consumable current again; a refusal is shown by the error reporter.
  DeleteChosenRow({.chooseTitle = QStringLiteral("교환내역 삭제"),
                   .question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, fpSpread->ActiveRow()) +
                               QStringLiteral("일의 교환내역을 삭제하시겠습니까.?"),
                   .questionTitle = QStringLiteral("교환내역 삭제"),
                   .done = QStringLiteral("삭제완료 : 정상적으로 해당 교환내역이 삭제 되었습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterYes},
                  QStringLiteral("EXEC sD_Good_Service ?"));
}
