/*
 * Lists the replacements that are due: rows with RSeq 0 and a next date that is overdue or lies in
 * the chosen period. LoadRows adds today's date and the overdue switch to the search bar's filter,
 * and Query builds its conditions from these. The days left are not stored but computed for each
 * row as it enters the grid. From a row the user can open the item or start a new replacement, for
 * which the consumable is read again by the row's key and preset in the editor.
 */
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

// Only the first ten characters are read, so a time after the date does no harm. With today
// 2024-05-13, a due date of 2024-05-10 gives "-3일" and 2024-05-13 gives "0일"; a text that is not a
// valid date gives an empty string.
QString RemainingDays(const QDate& today, QStringView due) {
  const QDate day = QDate::fromString(due.left(10), QStringLiteral("yyyy-MM-dd"));
  return day.isValid() ? QString::number(today.daysTo(day)) + QStringLiteral("일") : QString();
}

}  // namespace consumables

namespace {

const QString kDueListModule = QStringLiteral("B0009");
const QString kDueListDay = QStringLiteral("yyyy-MM-dd");
constexpr int kCmdDueItem = 0;
constexpr int kCmdDueRecord = 1;

namespace lc = listcolumns;
// RemainDt has no stored value behind it: the SELECT supplies NULL under that name and the row
// hook in Query writes the text. Both RemainDt and RpEDt are looked up here by name.
const lc::Columns kDueListColumns =
    ReplacementList::KeyColumns() + ReplacementList::ItemColumns(10, 15) +
    lc::Columns{
        {"주기", "RpCycle", 8, lc::Centred},
        {"최근교환일", "RpSDt", 10, lc::Centred, nullptr, Spread::Rgb(255, 255, 214)},
        {"최근금액", "RpAmt", 8, lc::Number},
        {"교환예정일", "RpEDt", 10, lc::Centred, nullptr, Spread::Rgb(247, 252, 241)},
        {"남은일수", "RemainDt", 9, lc::Centred, nullptr, Spread::Rgb(253, 241, 227)},
        {"영업소", "AgentNm", 10, lc::Centred},
    } +
    ReplacementList::SearchFields();

QDate FirstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

// The closing 2 matches the two PlMain labels that LoadCounters writes. Both row commands carry
// the update right themselves, so their handlers do not ask for it again.
frmGood_Check_Tk::frmGood_Check_Tk()
    : ReplacementList({.name = QStringLiteral("frmGood_Check_Tk"),
                       .title = QStringLiteral("교환대상"),
                       .module = kDueListModule,
                       // Button 2 of the toolbar has no command in this list and is left out.
                       .commands = {{kCmdDueItem, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update,
                                     [this] { OpenItem(); }},
                                    {kCmdDueRecord, QStringLiteral("교환처리"), 0, Right::Update,
                                     [this] { RecordReplacement(); }, kOnRows},
                                    {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
                                    {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
                                    {kCmdClose, QStringLiteral("닫기(E)")}},
                       .columns = kDueListColumns,
                       .rowHeight = 18,
                       .doubleClick = kCmdDueItem},
                      2, {QStringLiteral("교환예정일")}) {}

QStringList frmGood_Check_Tk::TabCaptions() const {
  return {QStringLiteral("       전 체      "), QStringLiteral("       경 과      "),
          QStringLiteral("       당 월      "), QStringLiteral("       익 월      ")};
}

void frmGood_Check_Tk::WritePeriodOfTab(int tab) {
  // Going to the first of the month before adding a month keeps the step exact: from 31 January it
  // gives 1 February, and the last day is then found from 1 March less one day. Tab 1 gets this
  // month's dates too, but its query does not use the period.
  const QDate first = FirstOfMonth(appclock::Today()).addMonths(tab == 3 ? 1 : 0);
  DtpDt(0)->SetDate(first);
  DtpDt(1)->SetDate(first.addMonths(1).addDays(-1));
}

// Current replacements of the user's branch due today and this month, on the
// screen's one clock.
void frmGood_Check_Tk::LoadCounters() {
  const QDate today = appclock::Today();
  const QDate month = FirstOfMonth(today);
  // The WHERE limits the rows to this month, so COUNT(*) is the month's figure and the CASE picks
  // today's out of it. Replacements overdue from earlier months are in neither count.
  QStringList conds{QStringLiteral("A.RSeq = 0"), QStringLiteral("A.RpEDt >= ?"), QStringLiteral("A.RpEDt < ?")};
  // The first two values belong to the CASE, which stands before the WHERE in the statement; the
  // next two are the month's limits. The branch scope must be added after them because its
  // condition comes last.
  QVariantList args{today.toString(kDueListDay), today.addDays(1).toString(kDueListDay),
                    month.toString(kDueListDay), month.addMonths(1).toString(kDueListDay)};
  AddBranchScope(conds, args);
  const QString sql = QStringLiteral(
                          "SELECT COALESCE(SUM(CASE WHEN A.RpEDt >= ? AND A.RpEDt < ? THEN 1 ELSE 0 END), 0) AS ToDay, "
                          "COUNT(*) AS ToDayMonth FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd") +
                      Where(conds);
  DBReadRows(sql, args, [this](const adodb::Cursor& row) {
    PlMain(0)->setText(QStringLiteral("당일예정 : ") + GroupedNumber(row.Int(row.Column(QStringLiteral("ToDay")))) +
                       QStringLiteral(" 건"));
    PlMain(1)->setText(QStringLiteral("당월예정 : ") + GroupedNumber(row.Int(row.Column(QStringLiteral("ToDayMonth")))) +
                       QStringLiteral(" 건"));
  });
}

const listcolumns::Columns& frmGood_Check_Tk::Columns() { return kDueListColumns; }

// The result depends on the filter and not on the clock: f.today must be set by the caller, as it
// decides both what is overdue and the days left.
listquery::Query frmGood_Check_Tk::Query(const Filter& f) {
  const QString todayText = f.today.toString(kDueListDay);
  listquery::Query q{QStringLiteral("SELECT A.RpID, A.GoodCd, ") + ItemColumnsSql() +
                     QStringLiteral(", A.RpCycle, A.RpSDt, A.RpAmt, A.RpEDt, NULL AS RemainDt, ") + AgentNmSql() +
                     ReplacementSource()};
  // A replacement followed by a later one of the same consumable is done:
  // only the current one (RSeq 0) is due.
  q.Where(QStringLiteral("A.RSeq = 0"));
  // Needed above all when no period is given, where the condition 1 = 1 would let undated
  // replacements in.
  q.Where(QStringLiteral("A.RpEDt IS NOT NULL"));
  AddFilters(kDueListColumns, f, q);
  if (f.overdue) {
    // Strictly before today: a replacement due today is not overdue yet, even if its text carries
    // a time.
    q.Where(QStringLiteral("A.RpEDt < ?"), {todayText});
  } else {
    QStringList period;
    QVariantList args;
    rentperiod::AddDayRange(period, args, QStringLiteral("A.RpEDt"), f.search.from.toString(kDueListDay),
                            f.search.to.toString(kDueListDay));
    // An empty range means no limit on the due date. Otherwise overdue rows are added to the
    // period: on 15 May with a period of 1 to 31 May, one due on 20 April is listed along with one
    // due on 30 May. The outer brackets keep the OR from weakening the other conditions, and the
    // range's values come before today's as in the text.
    if (period.isEmpty())
      q.Where(QStringLiteral("1 = 1"));
    else
      q.Where(QStringLiteral("((") + period.join(QStringLiteral(" AND ")) + QStringLiteral(") OR A.RpEDt < ?)"),
              args + QVariantList{todayText});
  }
  // Ascending by the day alone puts the longest overdue first; cutting off the time lets rows of
  // one day be ordered by category and name.
  q.OrderBy(QStringLiteral("SUBSTR(A.RpEDt, 1, 10), A.SpCategory, C.SpNm, "
                           "CASE WHEN B.GoodAgentCd IS NULL THEN 0 ELSE 1 END, B.GoodAgentCd, A.RpID"));
  // The days left are counted from the due day beside them as each row comes.
  const int remain = lc::ColumnOf(kDueListColumns, "RemainDt"), due = lc::ColumnOf(kDueListColumns, "RpEDt");
  // The captures are copies because the hook runs while the grid is filled, after this function
  // and its locals are gone.
  q.make = [today = f.today, remain, due](const adodb::Cursor&, SpreadFilledRow& row) {
    row.Put(remain, consumables::RemainingDays(today, row.Text(due)));
  };
  return q;
}

void frmGood_Check_Tk::LoadRows() {
  Filter f = ChosenFilter();
  // Both fields are set here before Query reads them; tab 1 is the overdue tab.
  f.today = appclock::Today();
  f.overdue = TabControl->Tab() == 1;
  if (!FillRows(Query(f))) return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

void frmGood_Check_Tk::OpenItem() {
  const int rows = fpSpread->MaxRows();
  // An empty list ends here without looking for a chosen row.
  if (rows < 1) return;
  if (const int row = ChosenRow(rows)) OpenGoodsEditor(row);
}

// A new replacement of the row's item; the editor starts it afresh.
void frmGood_Check_Tk::RecordReplacement() {
  // There is no totals row in this list, so MaxRows is the right limit.
  const int row = ChosenRow(fpSpread->MaxRows());
  if (row == 0) return;
  const QString good = GetCellText(fpSpread, ColumnOf("GoodCd"), row).trimmed();
  if (good.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("교환처리"));
    return;
  }
  RememberRow(row);
  // The replacement due is of the row's own consumable.
  QString category, supply;
  OnConnection([&] {
    DBReadRows(QStringLiteral("SELECT SpCategory, SupplyID FROM Good_Service WHERE RpID = ?"),
               {GetCellText(fpSpread, KeyColumn(), row).trimmed().toLongLong()}, [&](const adodb::Cursor& r) {
                 category = r.Text(QStringLiteral("SpCategory"));
                 supply = r.Text(QStringLiteral("SupplyID"));
               });
  });
  // The opener and the item's code are in place before Load, and the preset follows it so that it
  // applies to the freshly started editor.
  OpenForNew<dlgUpdateSupplyChange>([&](dlgUpdateSupplyChange& editor) {
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    SetTagOf(editor.LblGoodCd, good);
    editor.Load();
    editor.PresetItem(category, supply);
  });
}
