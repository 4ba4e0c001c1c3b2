/*
 * Shows instalment payments in the grid that ListFrame provides and sends the row commands to the
 * two editors or the delete procedure. One column table drives the grid, the search fields and the
 * date choices. A search copies the controls into a plain Filter, Query turns that into SQL
 * without touching a widget, and FillRows reads it while a row hook adds up the amounts. The row
 * commands take their keys from the hidden columns of the active row. Both editors are connected
 * before they open, so that a save inside them runs the search again.
 */
#include "instalments/frmGood_HarbuSum.h"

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

FORM_FACTORY(frmGood_HarbuSum);

namespace {

const QString kHarbuSumTitle = QStringLiteral("할부금 지급내역");
const QString kHarbuSumModule = QStringLiteral("B0014");
// The contract button opens the contract editor under the contracts' module.
const QString kHarbuSumContractModule = QStringLiteral("B0013");
constexpr int kCmdContract = 0;
// Yellow marks the payment's own day, number and amount; blue marks the goods name, which comes
// from the contract.
constexpr quint32 kHarbuSumYellow = Spread::Rgb(255, 255, 214);
constexpr quint32 kHarbuSumBlue = Spread::Rgb(241, 243, 250);

namespace lc = listcolumns;
// The order matters three times over: it sets the grid columns, the search box entries and the
// date choices. 상품명칭 is searched but has no grid column, so 할부회사 is grid column 5, not 6. A
// DateKind entry added before PaidDt would shift the date choice that the constructor preselects
// with daysChosen = 1.
const lc::Columns kHarbuSumColumns = {
    {"번호", "HarSubCd", 10, lc::Key | lc::Hidden | lc::Centred},
    {"", "HarMstCd", 8, lc::Hidden},
    {"납입일시", "PaidDt", 10, lc::Centred | lc::DateKind, "S.PaidDt", kHarbuSumYellow},
    {"상품명", "GoodNm", 18, 0, nullptr, kHarbuSumBlue},
    {"상품명칭", nullptr, 0, lc::Search | lc::NoColumn, "G.GoodNm"},
    {"할부회사", "CorpNm", 10, 0},
    {"납입방법", "PaidNm", 10, 0},
    {"납입회차", "PaidCount", 8, lc::Number, nullptr, kHarbuSumYellow},
    {"납입금액", "PaidAmt", 10, lc::Number, nullptr, kHarbuSumYellow},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"비고사항", "Remark", 40, lc::Search, "S.Remark"},
    {"등록자", "AdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "S.RegDt"},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "EditDt", 18, lc::DateKind, "S.EditDt"},
};


// The inner join drops a payment that has no contract, while the left joins keep a payment whose
// goods, company, method, branch or user is not found. Branch and company come from the contract,
// not from the payment. A contract without a branch belongs to the head office and reads 본사. Admin
// is joined twice, for the user who registered the payment and the one who changed it.
QString HarbuSumListSql() {
  return QStringLiteral(
      "SELECT S.HarSubCd, S.HarMstCd, S.PaidDt, G.GoodNm, C.CorpNm, B.Value1 AS PaidNm, S.PaidCount, S.PaidAmt, "
      "CASE WHEN M.AgentCd IS NULL THEN '본사' ELSE A.AgentNm END AS AgentNm, S.Remark, R.AdminNm, S.RegDt, "
      "U.AdminNm AS UpdateAdminNm, S.EditDt FROM Good_HarSub S INNER JOIN Good_HarMst M ON M.HarMstCd = S.HarMstCd "
      "LEFT JOIN Good_Sub G ON G.GoodCd = M.GoodCd LEFT JOIN Company C ON C.CorpCd = M.HarCorpCd "
      "LEFT JOIN BasicCode B ON B.BasicCd = S.PaidCd LEFT JOIN Agent A ON A.AgentCd = M.AgentCd "
      "LEFT JOIN Admin R ON R.AdminCd = S.AdminCd LEFT JOIN Admin U ON U.AdminCd = S.UpdateAdminCd");
}


}  // namespace

// The contract button stands at place 0, with edit and delete after it, and it carries the
// contracts' module instead of the list's own. The counter captions given here are replaced with
// figures by the first search that succeeds.
frmGood_HarbuSum::frmGood_HarbuSum()
    : ListFrame({.name = QStringLiteral("frmGood_HarbuSum"),
                 .title = kHarbuSumTitle,
                 .module = kHarbuSumModule,
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdContract, "확인(F2)", Qt::Key_F2, Right::Update, [this] { OpenContract(); }, false,
                               kHarbuSumContractModule},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditPayment(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeletePayment(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kHarbuSumColumns,
                 .daysChosen = 1,
                 .counters = {QStringLiteral("납입건수 : "), QStringLiteral("납입금액 : ")}}) {
  CbPaidCd = AddFilter();
  AddBranchFilter(QStringLiteral("  -- 영업소 --"));
}

// The period starts on the first of the current month: on 2024-03-20 it starts at 2024-03-01. The
// end of the period is not touched here.
void frmGood_HarbuSum::LoadFilters() {
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGood_HarbuSum::FillCombos() {
  // Companies of both states get a tab, so payments to one with CorpStatus '0' can still be
  // reached; the descending order puts it after those with '1'. TabKey later returns the CorpCd of
  // the chosen tab.
  FillTabsFrom(QStringLiteral("     전 체     "),
               QStringLiteral("SELECT CorpCd, CorpNm FROM Company WHERE CorpType = ? ORDER BY CorpStatus DESC, CorpNm"),
               {82}, QStringLiteral("CorpCd"),
               [](const auto& row) {
                 // The name is trimmed before it is padded, so blanks stored with it do not widen
                 // the tab: 우리캐피탈 gets four spaces before it and three after.
                 return QString(4, u' ') + row.Text(QStringLiteral("CorpNm")).trimmed() + QString(3, u' ');
               });
  SetComboBasicCode(CbPaidCd, QStringLiteral("03"), QString(), QStringLiteral("   -- 납입방법 --"),
                    QStringLiteral("1"));
}

void frmGood_HarbuSum::LayoutGrid() {
  Spread* s = fpSpread;
  // Laid out once at the end, not after each setting over the rows shown.
  s->SetReDraw(false);
  ListFrame::LayoutGrid();
  s->SetReDraw(true);
}

const listcolumns::Columns& frmGood_HarbuSum::Columns() { return kHarbuSumColumns; }

// All conditions must hold together, and a choice left at 0 adds none. The chosen branch and the
// user's own branch are separate conditions on the same column, so a user of branch 1 who picks
// branch 2 gets an empty list, not the other branch's payments. Contracts with a null AgentCd
// match neither. HarSubCd settles the order of payments made on the same day.
listquery::Query frmGood_HarbuSum::Query(const Filter& f) {
  listquery::Query q{HarbuSumListSql()};
  listquery::AddSearchConditions(kHarbuSumColumns, f.search, q);
  if (f.branch > 0) q.Where(QStringLiteral("M.AgentCd = ?"), {f.branch});
  if (f.ownBranch != 0) q.Where(QStringLiteral("M.AgentCd = ?"), {f.ownBranch});
  if (f.method > 0) q.Where(QStringLiteral("S.PaidCd = ?"), {f.method});
  if (f.company > 0) q.Where(QStringLiteral("M.HarCorpCd = ?"), {f.company});
  q.OrderBy(QStringLiteral("S.PaidDt DESC, S.HarSubCd DESC"));
  return q;
}

void frmGood_HarbuSum::SearchList() {
  Filter f{SearchChoice()};
  Chosen(CbPaidCd, &f.method);
  Chosen(CbAgent, &f.branch);
  f.company = TabKey();
  // Taken from the login and not from a control, so the choice in the branch box cannot widen what
  // a branch user sees. It is 0 for a user without a branch.
  f.ownBranch = gAgentCd;
  listquery::Query q = Query(f);
  // Summed from the rows read, not from the grid's texts.
  qint64 sum = 0;
  int paid = -1;
  // Runs for each row while FillRows reads. The column's position is looked up at the first row
  // and kept for the rest. The hook holds sum and paid by reference, so both must live until
  // FillRows has returned.
  q.onRow = [&](const adodb::Cursor& row) {
    if (paid < 0) paid = row.Column(QStringLiteral("PaidAmt"));
    sum += row.Value(paid).toLongLong();
  };
  fpSpread->SetReDraw(false);
  const bool read = FillRows(q);
  fpSpread->SetReDraw(true);
  // Leaving here keeps the old counters, so they still agree with the rows that a failed search
  // leaves in the grid. Redrawing is already on again at this point.
  if (!read) return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  PlMain(0)->setText(QStringLiteral("납입건수 : ") + GroupedNumber(fpSpread->MaxRows()) + QStringLiteral("건"));
  PlMain(1)->setText(QStringLiteral("납입금액 : ") + GroupedNumber(sum) + QStringLiteral("원"));
}

// An editor opened here refreshes the list after its save.
void frmGood_HarbuSum::ConnectEditor(EditorForm& editor) {
  // The saved key is not used: the whole search runs again under the current filters. A payment
  // given a new day therefore moves to its new place, and one that no longer fits the filters
  // leaves the list.
  editor.ConnectOpener(this, QStringLiteral("frmGood_HarbuSum"), [this](const QString&) { BtnSerch_Click(); });
}

// The contract list opens the same editor for new payments, so captions, opener and mode are set
// at each opening. SetPaidCnt gets the contract's key from the hidden column, while Sp_GetHarPay
// gets the payment's key. The key of the record actually loaded is returned with the editor.
void frmGood_HarbuSum::EditPayment() {
  if (!HasRows()) return;
  EditChosenRow(QStringLiteral("납입내역 수정"), [this](const QString& key) {
    const int row = fpSpread->ActiveRow();
    auto& editor = forms::Get<dlgUpdateHarPay>();
    editor.SetCaption(QStringLiteral("할부금 납부수정"));
    editor.Label6->setText(QStringLiteral("할부금 납부수정"));
    ConnectEditor(editor);
    editor.pboolAdd = false;
    editor.SetPaidCnt(GetCellText(fpSpread, ColumnOf("HarMstCd"), row));
    editor.PLGoodNm->setText(GetCellText(fpSpread, ColumnOf("GoodNm"), row));
    editor.Sp_GetHarPay(int(key.toLongLong()));
    return Loaded{&editor, editor.record.key};
  });
}

// The question is built from the active row before DeleteChosenRow is called, so the check for
// rows has to come first. It names the payment by its day, for instance 2024-03-05.
void frmGood_HarbuSum::DeletePayment() {
  if (!HasRows()) return;
  // The payment goes with its cash-book row; a paid-off contract falling
  // short is ongoing again. A payment that is gone is refused.
  DeleteChosenRow({QStringLiteral("납입내역 삭제"),
                   QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, ColumnOf("PaidDt"), fpSpread->ActiveRow()) +
                       QStringLiteral("에 납부하신 할부금 납입내역을 삭제하시겠습니까.?"),
                   QStringLiteral("납입내역 삭제"),
                   QStringLiteral("납입내역 삭제 : 정상적으로 납입내역이 삭제 되었습니다.")},
                  QStringLiteral("EXEC sD_HarPay ?"));
}

// Does by hand what EditChosenRow does for a payment, because the record to load is the row's
// contract and not the row itself.
void frmGood_HarbuSum::OpenContract() {
  if (!HasRows()) return;
  const QString contract = GetCellText(fpSpread, ColumnOf("HarMstCd"), fpSpread->ActiveRow());
  if (contract.isEmpty()) {
    MsgBox(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbOKOnly + vbExclamation,
           QStringLiteral("할부 수정"));
    return;
  }
  // This is the payment's key, not the contract's, because the rows of this list are identified by
  // HarSubCd.
  EditKey = GetCellText(fpSpread, KeyColumn(), fpSpread->ActiveRow());
  Trap([&] {
    auto& editor = forms::Get<dlgUpdateHar>();
    editor.SetCaption(QStringLiteral("할부금 수정"));
    editor.Label6->setText(QStringLiteral("할부금 수정"));
    ConnectEditor(editor);
    editor.pboolAdd = false;
    editor.Sp_GetHar(int(contract.toLongLong()));
    // A different key means the contract asked for was not loaded, for instance because it has
    // been deleted meanwhile. The editor is then unloaded without being shown.
    if (editor.record.key != contract) {
      editor.Unload();
      return;
    }
    editor.ShowModal();
  });
}
