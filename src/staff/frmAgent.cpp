/*
 * Fills and runs the branch list on top of ListFrame. One column table feeds the grid, the search
 * conditions and the lookups by column name, and the constructor ties each command to its key,
 * right and handler. A search writes the two counters first, then checks the read right, runs the
 * query for the chosen tab and the user's own branch, and colours the status cells. The editors
 * call back into that same search, so the list follows their changes.
 */
#include "staff/frmAgent.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModMakeSMS.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/UserAdminView.h"
#include "messaging/ModMakeEMail.h"
#include "platform/db/Ado.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "staff/dlgUpdateAgent.h"

#include <QLabel>

FORM_FACTORY(frmAgent);

using namespace vb;

namespace {
namespace lc = listcolumns;

// Rights for the counters and the rows are looked up under this code, and the constructor passes
// it to ListFrame as the module for the commands.
const QString kAgentModule = QStringLiteral("C0006");
const QString kAgentTitle = QStringLiteral("영업소관리");
// BtnFunc_Click receives these numbers, so they must differ from the kCmd values used in the same
// command table.
constexpr int kAgentCmdSendSms = 6, kAgentCmdSendMail = 7;

// The second entry of each row must match a column name or alias in Query, and the search
// expressions use its table alias A. Row order is grid order, and the columns marked Search give
// the order of the search fields: name 0, head 1, telephone 2. The hidden AgStatus keeps the raw
// code, because the visible status column holds only its wording.
const lc::Columns kAgentColumns = {
    {"번호", "AgentCd", 8, lc::Key | lc::Centred},
    {"상태", "StatusNm", 8, lc::Centred, nullptr, Spread::Rgb(241, 243, 250)},
    {"지역", "AreaNm", 10, lc::Centred, nullptr, Spread::Rgb(255, 255, 214)},
    {"영업소명", "AgentNm", 15, lc::Search, "A.AgentNm", Spread::Rgb(228, 234, 244)},
    {"영업소장", "RePreNm", 10, lc::Centred | lc::Search, "A.RePreNm"},
    // Both sides without hyphens, in either telephone column.
    {"전화번호", "TelNo1", 11, lc::Search | lc::Dashless, "A.TelNo1,A.TelNo2"},
    {"휴대전화", "TelNo2", 11},
    {"주소", "Address", 40, lc::Search, "A.Address1,A.Address2"},
    {"이메일", "Email", 25, lc::Search, "A.Email"},
    {"상품수", "GoodCnt", 8, lc::Number, nullptr, Spread::Rgb(247, 252, 241)},
    {"고객수", "CustCnt", 8, lc::Number, nullptr, Spread::Rgb(247, 252, 241)},
    {"비고사항", "Remark", 50, lc::Search, "A.Remark"},
    {"등록일시", "RegDt", 18, lc::DateKind, "A.RegDt"},
    {"수정일시", "EditDt", 18, lc::DateKind, "A.EditDt"},
    {"", "AgStatus", 0, lc::Hidden},
};

// Seven blanks on either side widen the tab, so a three-character caption becomes 17 characters
// long.
QString AgentTab(const char* caption) { return QString(7, u' ') + QString::fromUtf8(caption) + QString(7, u' '); }

}  // namespace

// Excel, print and close have no handler here and are left to ListFrame. The two empty counters
// are the labels that SearchList fills. ByRow keeps the row number over a refresh, not the branch:
// if an edit moves the branch from row 2 to row 1, row 2 stays active.
frmAgent::frmAgent()
    : ListFrame({.name = QStringLiteral("frmAgent"),
                 .title = kAgentTitle,
                 .module = kAgentModule,
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddBranch(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditBranch(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteBranch(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(&E)"},
                              {kAgentCmdSendSms, "문자발송", 0, Right::Etc, [this] { SendTextMessages(); }},
                              {kAgentCmdSendMail, "메일발송", 0, Right::Etc, [this] { SendMail(); }}},
                 .columns = kAgentColumns,
                 .counters = {QString(), QString()},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByRow}) {}

// Esc is the close command, which also rebuilds the main window's bar.
bool frmAgent::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // While gBusy is not zero, Esc does not close the window here and goes on to ListFrame like any
  // other key.
  if (key == Qt::Key_Escape && gBusy == 0) {
    BtnFunc_Click(kCmdClose);
    return true;
  }
  return ListFrame::Form_KeyDown(key, modifiers);
}

void frmAgent::LoadFilters() {
  // The tab position is passed on as Filter::status, so the order must stay every branch,
  // operating, stopped.
  ResetTabs({AgentTab("전 체"), AgentTab("거래중"), AgentTab("거래중지")});
  // Only after the tabs exist can the operating branches be chosen as the opening view.
  TabControl->SetTab(1);
}

// The counters need the summary right; the rows, the read right after them.
bool frmAgent::MayList() const { return CheckRightReadSum(kAgentModule); }

const listcolumns::Columns& frmAgent::Columns() { return kAgentColumns; }

listquery::Query frmAgent::Query(const Filter& f) {
  // The two counts are subqueries, not joins, so goods and customers cannot multiply each other or
  // repeat a branch. Goods count in states 0, 1 and 4, customers only in state 0. The left join
  // keeps a branch without a known area, with an empty area name.
  listquery::Query q{QStringLiteral(
      "SELECT A.AgentCd, CASE A.AgStatus WHEN '0' THEN '영업중' WHEN '1' THEN '영업중지' ELSE '코드에러' END AS StatusNm, "
      "COALESCE(B.Value1, '') AS AreaNm, A.AgentNm, A.RePreNm, A.TelNo1, A.TelNo2, "
      "COALESCE(A.Address1, '') || COALESCE(A.Address2, '') AS Address, A.Email, "
      "(SELECT COUNT(*) FROM Good_Sub G WHERE G.GoodAgentCd = A.AgentCd AND G.GoodStatus IN ('0', '1', '4')) AS GoodCnt, "
      "(SELECT COUNT(*) FROM Customer C WHERE C.AgentCd = A.AgentCd AND C.CustStatus = '0') AS CustCnt, "
      "A.Remark, A.RegDt, A.EditDt, A.AgStatus "
      "FROM Agent A LEFT JOIN BasicCode B ON A.AreaCd = B.BasicCd")};
  listquery::AddSearchConditions(kAgentColumns, f.search, q);
  // Status 0 adds no condition, so a branch whose code is neither 0 nor 1 is listed under the
  // first tab only.
  if (f.status == 1) q.Where(QStringLiteral("A.AgStatus = '0'"));
  if (f.status == 2) q.Where(QStringLiteral("A.AgStatus = '1'"));
  // Bound as a parameter. The value 0 means that the user has no branch of his own and sees them
  // all.
  if (f.ownBranch != 0) q.Where(QStringLiteral("A.AgentCd = ?"), {f.ownBranch});
  q.OrderBy(QStringLiteral("A.AgentNm"));
  return q;
}

// Each step can end the search. A user with the summary right but no read right gets fresh
// counters and no new rows. COALESCE turns the empty sum of a table without branches into 0.
void frmAgent::SearchList() {
  // The counters count every branch, whatever the user's own.
  // A failed count is reported once and ends the search.
  const bool counted = DBReadRows(
      QStringLiteral("SELECT COALESCE(SUM(CASE WHEN AgStatus = '0' THEN 1 ELSE 0 END), 0) AS OnCnt, "
                     "COALESCE(SUM(CASE WHEN AgStatus = '1' THEN 1 ELSE 0 END), 0) AS OffCnt FROM Agent"),
      {}, [this](const adodb::Cursor& row) {
        // The format groups thousands and keeps a zero visible: 1234 shows as 1,234 and 0 as 0.
        PlMain(0)->setText(QStringLiteral("총 영 업 중 : ") +
                           FormatAmount(row.Text(QStringLiteral("OnCnt")), QStringLiteral("#,###,##0")) +
                           QStringLiteral(" 지점"));
        PlMain(1)->setText(QStringLiteral("총 영업중지 : ") +
                           FormatAmount(row.Text(QStringLiteral("OffCnt")), QStringLiteral("#,###,##0")) +
                           QStringLiteral(" 지점"));
      });
  if (!counted || !CheckRightRead(kAgentModule)) return;
  // The values follow the field order of Filter: search, status, own branch. A failed fill returns
  // before the cells are coloured.
  if (!FillRows(Query({SearchChoice(), TabControl->Tab(), gAgentCd}))) return;
  const int status = ColumnOf("StatusNm");
  for (int row = 1; row <= fpSpread->MaxRows(); ++row) {
    // Tests the hidden code, not the wording. Only code 1 turns red; an unknown code is blue like
    // an operating branch, although its text reports a code error.
    const bool stopped = GetCellText(fpSpread, ColumnOf("AgStatus"), row) == QLatin1String("1");
    SetCellColor(fpSpread, status, row, Spread::Rgb(253, 241, 227),
                 stopped ? Spread::Rgb(255, 0, 0) : Spread::Rgb(0, 0, 255));
  }
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

// The key handed over by the editor is ignored, because the whole list is searched again and the
// active row is kept by number.
void frmAgent::ConnectEditor(StaffEditor& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmAgent::AddBranch() {
  OpenForNew<dlgUpdateAgent>([this](dlgUpdateAgent& editor) { ConnectEditor(editor); });
}

void frmAgent::EditBranch() {
  // Ends before the editor is fetched when the grid is empty.
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("영업소 수정"), [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateAgent>();
    ConnectEditor(editor);
    editor.Load();
    editor.SetCaption(QStringLiteral("영업소 수정"));
    editor.PLTitle->setText(QStringLiteral("영업소 수정"));
    // Set before the record is read, so the editor works on an existing branch and not on a new
    // one.
    editor.pboolAdd = false;
    editor.Sp_GetAgent(key.toInt());
    return Loaded{&editor, key};
  });
}

void frmAgent::DeleteBranch() {
  // Must come before the question is built, since that text takes the branch name from the active
  // row.
  if (!HasRows()) return;
  const QString title = QStringLiteral("영업소 삭제");
  // Refused while staff, goods, customers or open orders belong to it.
  DeleteChosenRow({.chooseTitle = title,
                   .question = QStringLiteral("삭제확인 : ") +
                               GetCellText(fpSpread, ColumnOf("AgentNm"), fpSpread->ActiveRow()) +
                               QStringLiteral("을(를) 삭제하시겠습니까.?"),
                   .questionTitle = title,
                   .done = QStringLiteral("삭제완료 : 정상적으로 영업소를 삭제 하였습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오."),
                   .refresh = DeleteTexts::Refresh::AfterQuestion},
                  QStringLiteral("EXEC sD_Agent ?"));
}

void frmAgent::SendTextMessages() {
  // Uses TelNo2, the mobile column; a number held only in TelNo1 is not passed on. Trap encloses
  // the call so that an error ends in its handling.
  Trap([this] { SendSMSGrid(fpSpread, KeyColumn(), ColumnOf("AgentNm"), ColumnOf("TelNo2"), false, 0); });
}

void frmAgent::SendMail() {
  Trap([this] { messaging::SendEMailGrid(fpSpread, ColumnOf("AgentNm"), ColumnOf("Email"), QString(), QString()); });
}
