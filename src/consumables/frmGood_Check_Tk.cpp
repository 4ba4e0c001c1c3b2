#include "consumables/frmGood_Check_Tk.h"

#include "consumables/dlgUpdateSupplyChange.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QDate>
#include <QLabel>

using namespace vb;

FORM_FACTORY(frmGood_Check_Tk);

namespace consumables {

QString RemainingDays(const QDate& today, QStringView due) {
  const QDate day = QDate::fromString(due.left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? QString::number(today.daysTo(day)) + QStringLiteral("일") : QString();
}

}  // namespace consumables

namespace {

const QString kDueListModule = QStringLiteral("B0009");
const QString kDueListDay = QStringLiteral("yyyy-MM-dd");
constexpr int kDueListCols = 14;
constexpr int kDueListRemainCol = 13;

const GridColumn kDueListColumns[kDueListCols] = {
    {nullptr, 0, false, false, 0, 0},
    {nullptr, 0, false, false, 0, 0},
    {"상품번호", 11, true, false, 0, 0},
    {"상품명", 18, false, false, Spread::Rgb(241, 243, 250), 0},
    {"시리얼넘버", 11, false, false, 0, 0},
    {"관리담당", 10, true, false, 0, 0},
    {"구분", 10, true, false, Spread::Rgb(241, 243, 250), 0},
    {"처리항목", 15, false, false, Spread::Rgb(252, 250, 243), 0},
    {"주기", 8, true, false, 0, 0},
    {"최근교환일", 10, true, false, Spread::Rgb(255, 255, 214), 0},
    {"최근금액", 8, false, true, 0, 0},
    {"교환예정일", 10, true, false, Spread::Rgb(247, 252, 241), 0},
    {"남은일수", 9, true, false, Spread::Rgb(253, 241, 227), 0},
    {"영업소", 10, true, false, 0, 0},
};

QDate FirstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

frmGood_Check_Tk::frmGood_Check_Tk()
    : ReplacementList({.name = QStringLiteral("frmGood_Check_Tk"),
                       .title = QStringLiteral("교환대상"),
                       .module = kDueListModule,
                       // Button 2 of the toolbar has no command in this list and is left out.
                       .commands = {{0, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update},
                                    {1, QStringLiteral("교환처리"), 0, Right::Update, {}, kOnRows},
                                    {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
                                    {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
                                    {kCmdClose, QStringLiteral("닫기(E)")}},
                       .doubleClick = 0},
                      2, {QStringLiteral("교환예정일")}) {}

QStringList frmGood_Check_Tk::TabCaptions() const {
  return {QStringLiteral("       전 체      "), QStringLiteral("       경 과      "),
          QStringLiteral("       당 월      "), QStringLiteral("       익 월      ")};
}

void frmGood_Check_Tk::WritePeriodOfTab(int tab) {
  const QDate first = FirstOfMonth(appclock::Today()).addMonths(tab == 3 ? 1 : 0);
  DtpDt(0)->SetDate(first);
  DtpDt(1)->SetDate(first.addMonths(1).addDays(-1));
}

void frmGood_Check_Tk::LayoutGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 18);
  s->SetMaxCols(kDueListCols);
  LayOutColumns(s, kDueListColumns, kDueListCols);
  HideCol(s, 1);
  HideCol(s, 2);
  s->SetMaxRows(0);
  s->SetReDraw(true);
}

// Current replacements of the user's branch due today and this month, on the
// screen's one clock.
void frmGood_Check_Tk::LoadCounters() {
  const QDate today = appclock::Today();
  const QDate month = FirstOfMonth(today);
  QStringList conds{QStringLiteral("A.RSeq = 0"), QStringLiteral("A.RpEDt >= ?"), QStringLiteral("A.RpEDt < ?")};
  QVariantList args{today.toString(kDueListDay), today.addDays(1).toString(kDueListDay),
                    month.toString(kDueListDay), month.addMonths(1).toString(kDueListDay)};
  AddBranchScope(conds, args);
  const QString sql = QStringLiteral(
                          "SELECT COALESCE(SUM(CASE WHEN A.RpEDt >= ? AND A.RpEDt < ? THEN 1 ELSE 0 END), 0) AS ToDay, "
                          "COUNT(*) AS ToDayMonth FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd") +
                      Where(conds);
  if (!DBOpenRecordset(sql, args) || gAdoRs->Eof()) return;
  PlMain(0)->setText(QStringLiteral("당일예정 : ") + GroupedNumber(gAdoRs->Value(QStringLiteral("ToDay")).toLongLong()) +
                     QStringLiteral(" 건"));
  PlMain(1)->setText(QStringLiteral("당월예정 : ") +
                     GroupedNumber(gAdoRs->Value(QStringLiteral("ToDayMonth")).toLongLong()) + QStringLiteral(" 건"));
}

void frmGood_Check_Tk::LoadRows() {
  const QDate today = appclock::Today();
  const QString todayText = today.toString(kDueListDay);
  // A replacement followed by a later one of the same consumable is done:
  // only the current one (RSeq 0) is due.
  QStringList conds{QStringLiteral("A.RSeq = 0"), QStringLiteral("A.RpEDt IS NOT NULL")};
  QVariantList args;
  AddFilters(conds, args);
  if (TabControl->Tab() == 1) {
    conds << QStringLiteral("A.RpEDt < ?");
    args << todayText;
  } else {
    QStringList period;
    rentperiod::AddDayRange(period, args, QStringLiteral("A.RpEDt"), DtpDt(0)->Date().toString(kDueListDay),
                            DtpDt(1)->Date().toString(kDueListDay));
    conds << (period.isEmpty() ? QStringLiteral("1 = 1")
                               : QStringLiteral("((") + period.join(QStringLiteral(" AND ")) +
                                     QStringLiteral(") OR A.RpEDt < ?)"));
    if (!period.isEmpty()) args << todayText;
  }
  const QString sql = QStringLiteral("SELECT A.RpID, A.GoodCd, ") + ItemColumnsSql() +
                      QStringLiteral(", A.RpCycle, A.RpSDt, A.RpAmt, A.RpEDt, NULL AS RemainDt, ") + AgentNmSql() +
                      ReplacementSource() + Where(conds) +
                      QStringLiteral(" ORDER BY SUBSTR(A.RpEDt, 1, 10), A.SpCategory, C.SpNm, "
                                     "CASE WHEN B.GoodAgentCd IS NULL THEN 0 ELSE 1 END, B.GoodAgentCd, A.RpID");
  // The days left are counted from the due day beside them as each row comes.
  if (!DBFillGrid(fpSpread, sql, args, [&](const adodb::Cursor&, SpreadFilledRow& row) {
        row.Put(kDueListRemainCol, consumables::RemainingDays(today, row.Text(kDueListRemainCol - 1)));
      }))
    return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

void frmGood_Check_Tk::RunCommand(int index) {
  const int rows = fpSpread->MaxRows();
  switch (index) {
    case 0:
      if (rows < 1) return;
      if (const int row = ChosenRow(rows)) OpenGoodsEditor(row);
      return;
    case 1:
      if (const int row = ChosenRow(rows)) RecordReplacement(row);
      return;
    default: CommonCommand(index); return;
  }
}

// A new replacement of the row's item; the editor starts it afresh.
void frmGood_Check_Tk::RecordReplacement(int row) {
  const QString good = GetCellText(fpSpread, 2, row).trimmed();
  if (good.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("교환처리"));
    return;
  }
  RememberRow(row);
  Trap([&] {
    // The replacement due is of the row's own consumable.
    QString category, supply;
    if (DBOpenConnectionWithRetry() &&
        DBOpenRecordset(QStringLiteral("SELECT SpCategory, SupplyID FROM Good_Service WHERE RpID = ?"),
                        {GetCellText(fpSpread, 1, row).trimmed().toLongLong()}) &&
        !gAdoRs->Eof()) {
      category = gAdoRs->Text("SpCategory");
      supply = gAdoRs->Text("SupplyID");
    }
    DBCloseAll();
    auto& editor = forms::Get<dlgUpdateSupplyChange>();
    editor.pboolAdd = true;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    SetTagOf(editor.LblGoodCd, good);
    editor.Load();
    editor.PresetItem(category, supply);
    editor.ShowModal();
  });
}
