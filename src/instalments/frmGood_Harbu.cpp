/*
 * Lists the instalment contracts with their paid and remaining figures, and opens the editors for
 * a contract or a payment on it. The constructor hands the frame its commands, columns and
 * counters. A search gathers the chosen filters into a Filter, Query turns them into SQL with
 * bound values, and FillRows fills the grid while a callback adds up the totals. The column table
 * is shared by the grid and the search conditions, so its field names have to match the names the
 * SELECT gives. Row commands work on the chosen row, and a save in either editor runs the search
 * again.
 */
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
#include "platform/db/Ado.h"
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
// The right to see the sums is also asked under this module.
const QString kHarbuModule = QStringLiteral("B0013");
// A payment is entered under the payments' module, from every window.
const QString kHarbuPaymentModule = QStringLiteral("B0014");
// Shares one command list with the frame's own kCmd numbers, so it has to differ from those used
// beside it.
constexpr int kCmdPay = 6;
constexpr quint32 kHarbuYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kHarbuBlue = Spread::Rgb(241, 243, 250);
constexpr quint32 kHarbuIvory = Spread::Rgb(252, 250, 243);

namespace lc = listcolumns;
// An entry with NoColumn has no field and serves only as a search condition, such as the start and
// end dates, which the grid shows joined in HarTerm. Search expressions carry the table alias
// (M.Remark) because a WHERE clause cannot use the names given in the SELECT list. The hidden
// HarMstCd is the key the row commands read.
const lc::Columns kHarbuColumns = {
    {"번호", "HarMstCd", 10, lc::Key | lc::Hidden | lc::Centred},
    {"구분", "HarStatusNm", 7, lc::Centred, nullptr, kHarbuYellow},
    {"상품명", "GoodNm", 18, 0, nullptr, kHarbuBlue},
    {"상품명칭", nullptr, 0, lc::Search | lc::NoColumn, "G.GoodNm"},
    {"할부회사", "CorpNm", 12, 0},
    {"전화번호", "TelNo1", 11, 0},
    {"할부기간", "HarTerm", 19, lc::Centred},
    {"할부시작일", nullptr, 0, lc::DateKind | lc::NoColumn, "M.HS_DT"},
    {"할부종료일", nullptr, 0, lc::DateKind | lc::NoColumn, "M.HE_DT"},
    {"할부원금", "HarAmt", 10, lc::Number, nullptr, kHarbuYellow},
    {"할부개월", "HarCntNm", 7.5, lc::Centred},
    {"월지급일", "HarPayDtNm", 7.5, lc::Centred, nullptr, kHarbuIvory},
    {"월할부금", "HarMonthAmt", 9, lc::Number, nullptr, kHarbuYellow},
    {"납입개월", "PaidCnt", 7.5, lc::Centred, nullptr, kHarbuBlue},
    {"납입금액", "PaidToTalAmt", 9, lc::Number, nullptr, kHarbuBlue},
    {"잔여개월", "RemainCnt", 7.5, lc::Centred, nullptr, kHarbuIvory},
    {"잔여금액", "RemainAmt", 9, lc::Number, nullptr, kHarbuIvory},
    {"금리", "HarRate", 7, lc::Centred},
    {"수수료", "HarSuSu", 8, lc::Number},
    {"담당자", "staffNm", 10, 0},
    {"담당자(전화)", "staffHPhoneNo", 11, 0},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"비고사항", "Remark", 40, lc::Search, "M.Remark"},
    {"등록자", "AdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "M.RegDt"},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "EditDt", 18, lc::DateKind, "M.EditDt"},
    {"", "GoodCd", 8, lc::Hidden},
};


// The statement ends after its joins, without WHERE or ORDER BY, so that Query can add both.
QString HarbuListSql() {
  // Payments are summed per contract before the join, so a contract stays one row however many
  // payments it has. One without payments has null paid figures, which COALESCE turns into 0 for
  // the remainder: 12 months with none paid leaves 12. PaidCnt counts payment rows, not the
  // highest instalment number. The left joins keep a contract whose company, goods or users are
  // not found, and a null branch is shown as the head office.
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

// The payment command names its own module, so its insert right is asked under B0014 while the
// other commands go by the module of this window. The actions capture this and run later, when a
// command is chosen.
frmGood_Harbu::frmGood_Harbu()
    : ListFrame({.name = QStringLiteral("frmGood_Harbu"),
                 .title = kHarbuTitle,
                 .module = kHarbuModule,
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddContract(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditContract(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteContract(); }},
                              {kCmdPay, "납부(F9)", Qt::Key_F9, Right::Insert, [this] { EnterPayment(); }, false,
                               kHarbuPaymentModule},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kHarbuColumns,
                 // Until the first search fills them.
                 .counters = {QStringLiteral("전체할부 : "), QStringLiteral("잔여건수 : "),
                              QStringLiteral("할부금액 : "), QStringLiteral("잔여금액 : ")}}) {
  CbStatus = AddFilter();
  CbInSuCorp = AddFilter();
  AddBranchFilter(QStringLiteral("  -- 영업소 --"));
}

// The order matters: SearchList passes the index on as the status, and Query takes index 1 as paid
// off.
void frmGood_Harbu::LoadFilters() {
  SetChoices(CbStatus, {QStringLiteral("할부진행"), QStringLiteral("할부완납")}, 0);
}

void frmGood_Harbu::FillCombos() {
  // A contract without a payment day gets no tab.
  FillTabsFrom(QStringLiteral("     전 체     "),
               QStringLiteral("SELECT DISTINCT HarPayDt FROM Good_HarMst WHERE HarStatus = '0' AND "
                              "HarPayDt IS NOT NULL ORDER BY HarPayDt"),
               {}, QStringLiteral("HarPayDt"), [](const auto& row) {
                 // The label is only for display, a day 5 reading "5일 납입" between padding spaces.
                 // The search uses the tab's key, the HarPayDt value itself.
                 return QStringLiteral("    ") + row.Text(QStringLiteral("HarPayDt")).trimmed() +
                        QStringLiteral("일 납입   ");
               });
  SetComboCompany(CbInSuCorp, QString(), QStringLiteral(" -- 할부기관 --"), QString(), QStringLiteral("82"));
}

const listcolumns::Columns& frmGood_Harbu::Columns() { return kHarbuColumns; }

listquery::Query frmGood_Harbu::Query(const Filter& f) {
  listquery::Query q{HarbuListSql()};
  listquery::AddSearchConditions(kHarbuColumns, f.search, q);
  // Anything but index 1, including no selection at all, gives the ongoing contracts.
  q.Where(QStringLiteral("M.HarStatus = ?"), {f.status == 1 ? QStringLiteral("1") : QStringLiteral("0")});
  if (f.branch > 0) q.Where(QStringLiteral("M.AgentCd = ?"), {f.branch});
  // Added beside the chosen branch, not instead of it, so the filter cannot widen what a branch
  // user sees. With own branch 3 and branch 2 chosen, both conditions apply and no row matches. An
  // own branch of 0 sets no limit.
  if (f.ownBranch != 0) q.Where(QStringLiteral("M.AgentCd = ?"), {f.ownBranch});
  if (f.company > 0) q.Where(QStringLiteral("M.HarCorpCd = ?"), {f.company});
  if (f.payDay > 0) q.Where(QStringLiteral("M.HarPayDt = ?"), {f.payDay});
  // The key settles the order of contracts that start on the same day.
  q.OrderBy(QStringLiteral("M.HS_DT, M.HarMstCd"));
  return q;
}

// The totals and the grid come from the same single read, so they describe the same set of
// contracts.
void frmGood_Harbu::SearchList() {
  Filter f{SearchChoice(), CbStatus->currentIndex()};
  Chosen(CbAgent, &f.branch);
  Chosen(CbInSuCorp, &f.company);
  f.payDay = TabKey();
  // Taken from the login, not from a control on the screen.
  f.ownBranch = gAgentCd;
  listquery::Query q = Query(f);
  qint64 principal = 0, remaining = 0, remainingCount = 0;
  // The positions of the two amount columns, with -1 until the first row is read. They are looked
  // up by name once and then used for each row.
  int amount = -1, left = -1;
  // Summed from the rows read, not from the grid's texts.
  q.onRow = [&](const adodb::Cursor& row) {
    if (amount < 0) {
      amount = row.Column(QStringLiteral("HarAmt"));
      left = row.Column(QStringLiteral("RemainAmt"));
    }
    principal += row.Int(amount);
    const qint64 rest = row.Int(left);
    // A contract paid beyond its principal has a negative rest. It lowers this sum but is not
    // counted below: rests of 1,100,000 and -50,000 give 1,050,000 and a count of 1.
    remaining += rest;
    // Only contracts with something left count as remaining.
    if (rest > 0) ++remainingCount;
  };
  // When the read fails, the counters are left as they were and no partly added sums are shown.
  if (!FillRows(q)) return;
  // Without the right to see sums the four counters keep their present texts; the record count
  // below is shown either way.
  if (CheckRightReadSum(kHarbuModule)) {
    PlMain(0)->setText(QStringLiteral("할부건수 : ") + GroupedNumber(fpSpread->MaxRows()) + QStringLiteral("건"));
    PlMain(1)->setText(QStringLiteral("잔여건수 : ") + GroupedNumber(remainingCount) + QStringLiteral("건"));
    PlMain(2)->setText(QStringLiteral("할부금액 : ") + GroupedNumber(principal) + QStringLiteral("원"));
    PlMain(3)->setText(QStringLiteral("잔여금액 : ") + GroupedNumber(remaining) + QStringLiteral("원"));
  }
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
}

void frmGood_Harbu::AddContract() {
  OpenForNew<dlgUpdateHar>([this](dlgUpdateHar& editor) { ConnectEditor(editor); });
}

// The editor is put into edit mode, connected and titled before the contract is loaded. Its key
// goes back with it, and that key is empty when the contract has been deleted meanwhile.
void frmGood_Harbu::EditContract() {
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("할부 수정"), [this](const QString& key) {
    auto& editor = forms::Get<dlgUpdateHar>();
    editor.pboolAdd = false;
    ConnectEditor(editor);
    editor.SetCaption(QStringLiteral("할부금 수정"));
    editor.Label6->setText(QStringLiteral("할부금 수정"));
    editor.Sp_GetHar(int(key.toLongLong()));
    return Loaded{&editor, editor.record.key};
  });
}

// The question names the contract by its term as the grid shows it, for example "2024-03-05 ~
// 2025-03-04". The placeholder in the procedure call takes the key of the chosen row.
void frmGood_Harbu::DeleteContract() {
  if (!HasRows()) return;
  // The contract goes with its payments and their cash-book rows.
  DeleteChosenRow({QStringLiteral("할부정보 삭제"),
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("HarTerm"), fpSpread->ActiveRow()) +
                       QStringLiteral("기간에 대한 할부정보를 삭제하시겠습니까.?"),
                   QStringLiteral("할부 삭제"), QStringLiteral("할부 삭제 : 정상적으로 할부정보가 삭제 되었습니다.")},
                  QStringLiteral("EXEC sD_Har ?"));
}

// An editor opened here refreshes the list after its save.
void frmGood_Harbu::ConnectEditor(EditorForm& editor) {
  // Takes the base class so that both editors share it. The refresh is a full search with the
  // filters as they stand, so the totals and remaining figures are renewed too.
  editor.ConnectOpener(this, QStringLiteral("frmGood_Harbu"), [this](const QString&) { BtnSerch_Click(); });
}

void frmGood_Harbu::EnterPayment() {
  if (!HasRows()) return;
  // The row is read once, so the contract key and the goods name shown in the editor belong to the
  // same contract.
  const int row = fpSpread->ActiveRow();
  const QString key = GetCellText(fpSpread, KeyColumn(), row);
  if (key.isEmpty()) return;
  // The callback refers to the local key and row, so it has to run before OpenForNew returns; it
  // must not be kept for later.
  OpenForNew<dlgUpdateHarPay>([&](dlgUpdateHarPay& editor) {
    ConnectEditor(editor);
    // Fills the instalment list and chooses the next unpaid one: with 4 of 12 paid, the 5th.
    editor.SetPaidCnt(key);
    editor.PLGoodNm->setText(GetCellText(fpSpread, ColumnOf("GoodNm"), row));
  });
}
