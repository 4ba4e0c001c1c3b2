/*
 * Shows the replacements in Good_Service as a list with a period per tab, four counters and a
 * closing totals row. The tab writes its period into the search bar, LoadRows turns the chosen
 * filter into a Query, and the rows go from the cursor into the grid while their costs are summed.
 * The totals row is a grid row too, so the commands find their target through RecordRow. Editing
 * hands the editor a callback that repeats the search, and deleting runs a stored procedure.
 */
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
constexpr int kCmdHistoryItem = 0;

namespace lc = listcolumns;
// Some fields are also looked up by name elsewhere: RpSDt in the delete question and RpAmt in the
// summing and the totals row. A renamed field must be changed there and in the SELECT list of
// Query as well.
const lc::Columns kHistoryColumns =
    ReplacementList::KeyColumns() +
    lc::Columns{{"처리일시", "RpSDt", 10, lc::Centred | lc::DateKind, "A.RpSDt", Spread::Rgb(241, 243, 250)}} +
    ReplacementList::ItemColumns(9, 12) +
    lc::Columns{
        {"주기", "RpCycle", 8, lc::Centred},
        {"다음예정일", "RpEDt", 10, lc::Centred | lc::DateKind, "A.RpEDt"},
        {"처리비용", "RpAmt", 10, lc::Number | lc::Totals},
        {"처리결과", "Remark", 40},
        {"영업소", "AgentNm", 10, lc::Centred},
        {"등록자", "AdminNm", 9, lc::Centred},
        {"등록일시", "RegDt", 18, lc::DateKind, "A.RegDt"},
        {"수정자", "UpdateAdminNm", 9, lc::Centred},
        {"수정일시", "EditDt", 18, lc::DateKind, "A.EditDt"},
    } +
    ReplacementList::SearchFields();

}  // namespace

// The closing 4 matches the four PlMain labels that LoadCounters writes.
frmGood_Check::frmGood_Check()
    : ReplacementList({.name = QStringLiteral("frmGood_Check"),
                       .title = QStringLiteral("교환내역"),
                       .module = kHistoryModule,
                       // "확인" asks its right once a record row is chosen.
                       .commands = {{kCmdHistoryItem, QStringLiteral("확인(F2)"), Qt::Key_F2, Right::None,
                                     [this] { OpenItem(); }},
                                    {kCmdEdit, QStringLiteral("수정(F3)"), Qt::Key_F3, Right::Update,
                                     [this] { EditReplacement(); }},
                                    {kCmdDelete, QStringLiteral("삭제(F4)"), Qt::Key_F4, Right::Delete,
                                     [this] { DeleteReplacement(); }},
                                    {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print},
                                    {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print},
                                    {kCmdClose, QStringLiteral("닫기(E)")}},
                       .columns = kHistoryColumns,
                       .rowHeight = 18},
                      4) {}

QStringList frmGood_Check::TabCaptions() const {
  return {QStringLiteral("     전 체     "), QStringLiteral("     당 일     "), QStringLiteral("     당 월     ")};
}

// Tabs 0 and 1 both write today as first and last day and differ in the CbDays entry. Tab 2 writes
// the whole month: on 2024-02-10 the first day is 2024-02-01, and one month on less one day gives
// 2024-02-29, so the month's length needs no table.
void frmGood_Check::WritePeriodOfTab(int tab) {
  const QDate today = appclock::Today();
  CbDays->setCurrentIndex(tab == 0 ? 0 : 1);
  const QDate first = tab == 2 ? QDate(today.year(), today.month(), 1) : today;
  DtpDt(0)->SetDate(first);
  DtpDt(1)->SetDate(tab == 2 ? first.addMonths(1).addDays(-1) : today);
}

// Every replacement of the user's branch, and those done today, this month
// and last month, on the screen's one clock.
void frmGood_Check::LoadCounters() {
  // Without the right to read sums the labels keep their present text and no query is run.
  if (!CheckRightReadSum(kHistoryModule)) return;
  // The date is read once, so the day and month limits agree even if midnight passes while the
  // query is built.
  const QDate today = appclock::Today();
  const QDate month(today.year(), today.month(), 1);
  auto day = [](const QDate& d) { return d.toString(kHistoryDay); };
  // The item is joined only for a branch user's scope; the day and month
  // counts read only the replacements done from last month on.
  const QString source = gAgentCd != 0
                             ? QStringLiteral(" FROM Good_Service A INNER JOIN Good_Sub B ON B.GoodCd = A.GoodCd")
                             : QStringLiteral(" FROM Good_Service A");
  // Two condition lists are needed: the total covers the whole history, while the day and month
  // counts are limited to recent rows. The branch scope belongs in both.
  QStringList every, recent;
  QVariantList args;
  // The arguments must be added in the order their question marks appear in the statement: the
  // scope of the inner total, the three pairs of day limits, the outer scope, then the outer
  // period. Moving one of these calls would bind values to the wrong places.
  AddBranchScope(every, args);
  // The upper limit is exclusive, so a value with a time of day still falls on its day. COALESCE
  // turns the null that SUM gives over no rows into 0.
  const QString done = QStringLiteral("COALESCE(SUM(CASE WHEN A.RpSDt >= ? AND A.RpSDt < ? THEN 1 ELSE 0 END), 0)");
  // On 2024-05-15 the pairs are 05-15 to 05-16, 05-01 to 06-01 and 04-01 to 05-01, for today, this
  // month and last month in the order of the selected columns.
  args << day(today) << day(today.addDays(1)) << day(month) << day(month.addMonths(1)) << day(month.addMonths(-1))
       << day(month);
  AddBranchScope(recent, args);
  recent << QStringLiteral("A.RpSDt >= ?") << QStringLiteral("A.RpSDt < ?");
  args << day(month.addMonths(-1)) << day(month.addMonths(1));
  // The total is a subquery with its own WHERE, since the outer one drops rows before last month.
  // The outer SELECT only aggregates, so one row comes back even when nothing matches and the
  // labels then show 0.
  const QString sql = QStringLiteral("SELECT (SELECT COUNT(*)") + source + Where(every) +
                      QStringLiteral(") AS ToTalCnt, ") + done + QStringLiteral(" AS ToDay, ") + done +
                      QStringLiteral(" AS ToDayMonth, ") + done + QStringLiteral(" AS PreMoCnt") + source +
                      Where(recent);
  // Labels, fields and PlMain panes are paired by index, so a change of order must be made in both
  // arrays.
  const char* const labels[] = {"전체건수 : ", "당일건수 : ", "당월건수 : ", "전월건수 : "};
  const char* const fields[] = {"ToTalCnt", "ToDay", "ToDayMonth", "PreMoCnt"};
  DBReadRows(sql, args, [&](const adodb::Cursor& row) {
    for (int i = 0; i < 4; ++i)
      PlMain(i)->setText(QString::fromUtf8(labels[i]) + GroupedNumber(row.Int(row.Column(QString::fromLatin1(fields[i])))) +
                         QStringLiteral(" 건"));
  });
}

const listcolumns::Columns& frmGood_Check::Columns() { return kHistoryColumns; }

// Admin is joined twice, as R for who registered the replacement and as U for who changed it. Both
// are left joins, so a replacement that was never changed stays in the list with an empty name.
listquery::Query frmGood_Check::Query(const Filter& f) {
  // RpSDt leads, then the item's columns.
  listquery::Query q{
      QStringLiteral("SELECT A.RpID, A.GoodCd, A.RpSDt, ") + ItemColumnsSql() +
      QStringLiteral(", A.RpCycle, A.RpEDt, A.RpAmt, A.Remark, ") + AgentNmSql() +
      QStringLiteral(", R.AdminNm, A.RegDt, U.AdminNm AS UpdateAdminNm, A.EditDt") + ReplacementSource() +
      QStringLiteral(" LEFT JOIN Admin R ON R.AdminCd = A.AdminCd LEFT JOIN Admin U ON U.AdminCd = A.UpdateAdminCd")};
  AddFilters(kHistoryColumns, f, q);
  // Within the same date and consumable, items without a GoodAgentCd come first; RpID settles the
  // remaining ties, newest first.
  q.OrderBy(QStringLiteral("A.RpSDt DESC, A.SpCategory, C.SpNm, CASE WHEN B.GoodAgentCd IS NULL THEN 0 ELSE 1 END, "
                           "B.GoodAgentCd, A.RpID DESC"));
  return q;
}

void frmGood_Check::LoadRows() {
  listquery::Query q = Query(ChosenFilter());
  qint64 costs = 0;
  int cost = -1;
  q.onRow = [&](const adodb::Cursor& row) {
    // The column position is looked up on the first row and reused, which spares a search by name
    // for every further row.
    if (cost < 0) cost = row.Column(QStringLiteral("RpAmt"));
    costs += row.Int(cost);
  };
  Spread* s = fpSpread;
  // Drawing is switched off during the fill. There is no early return before it is switched on
  // again, so a failed or empty search cannot leave the grid frozen.
  s->SetReDraw(false);
  // Straight from the cursor into the grid: a year is tens of thousands of rows.
  if (FillRows(q) && s->MaxRows() > 0) {
    // The count is taken before the totals row is added; otherwise 20 replacements would be
    // reported as 21.
    const int n = s->MaxRows();
    AddTotalsRow(QStringLiteral("                          --  합   계  -- "), 11, {{QStringLiteral("RpAmt"), costs}});
    ShowRecordCount(Caption(), n, 0);
  }
  s->SetReDraw(true);
}

// The limit is DataRows rather than the grid's MaxRows, which would include the totals row.
int frmGood_Check::RecordRow() const { return ChosenRow(DataRows()); }

void frmGood_Check::OpenItem() {
  // The row is tested first, so the right is not asked when no record row is chosen.
  if (const int row = RecordRow(); row > 0 && CheckRightUpdate(kHistoryModule)) OpenGoodsEditor(row);
}

void frmGood_Check::EditReplacement() {
  const int row = RecordRow();
  if (row == 0) return;
  // Set inside the callback but acted on after EditChosenRow returns, so the list is not refilled
  // while the row is still being edited.
  bool gone = false;
  EditChosenRow(QStringLiteral("교환내역 수정"), [&](const QString& key) {
    auto& editor = forms::Get<dlgUpdateSupplyChange>();
    editor.SetCaption(QStringLiteral("교환 수정"));
    editor.Label6->setText(QStringLiteral("교환 수정"));
    editor.pboolAdd = false;
    editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    // The item's code travels in the label's tag and is set before the replacement is read into
    // the editor.
    SetTagOf(editor.LblGoodCd, GetCellText(fpSpread, ColumnOf("GoodCd"), row));
    editor.Sp_GetService(key);
    const Loaded loaded{&editor, editor.record.key.trimmed()};
    // The editor reports the key it really loaded. If "57" was asked for and the record's key is
    // empty, the replacement no longer exists.
    gone = loaded.key != key;
    return loaded;
  });
  // The list no longer shows a replacement deleted elsewhere.
  if (gone) BtnSerch_Click();
}

void frmGood_Check::DeleteReplacement() {
  // Stops before the question is built, so the totals row can never be offered for deletion.
  if (RecordRow() == 0) return;
  // The procedure makes the item's latest remaining replacement of that
  // consumable current again; a refusal is shown by the error reporter.
  DeleteChosenRow({.chooseTitle = QStringLiteral("교환내역 삭제"),
                   .question = QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("RpSDt"), fpSpread->ActiveRow()) +
                               QStringLiteral("일의 교환내역을 삭제하시겠습니까.?"),
                   .questionTitle = QStringLiteral("교환내역 삭제"),
                   .done = QStringLiteral("삭제완료 : 정상적으로 해당 교환내역이 삭제 되었습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterYes},
                  QStringLiteral("EXEC sD_Good_Service ?"));
}
