/*
 * Lists single trades and adds up their money while the rows are being read. SearchList gathers
 * the choices into a Filter, Query turns that into SQL with its bound values, and a row callback
 * sums the amounts during FillRows, after which the totals are shown. Editing and deleting take
 * the trade number from the hidden key column and run the search again after a change, so list and
 * totals stay together.
 */
#include "partners/frmCompanyTrade.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/partners.h"
#include "partners/PartnerRows.h"
#include "partners/dlgUpdateCompanyTrade.h"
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

FORM_FACTORY(frmCompanyTrade);

namespace {

const QString kLedgerTitle = QStringLiteral("거래현황");
const QString kLedgerModule = QStringLiteral("C0005");

namespace lc = listcolumns;
// Unlike a display-only table, most entries here are both grid column and search or date choice,
// with the SQL expression in the fifth place. The trade date has an extra NoColumn entry so that
// the period choice can carry another caption than the column. TradeType is hidden but must stay
// in the result, since SearchList takes the sign of the open amount from it.
const lc::Columns kLedgerColumns = {
    {"번호", "CTradeCd", 7, lc::Key | lc::Hidden | lc::Centred},
    {"구분", "TradeTypeNm", 8, lc::Centred, nullptr, Spread::Rgb(0xFF, 0xFF, 0xD6)},
    {"처리일시", "TradeDt", 10, lc::Centred, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"거래일시", nullptr, 0, lc::DateKind | lc::NoColumn, "T.TradeDt"},
    {"거래처", "CorpNm", 15, lc::Search, "C.CorpNm", Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {"사업자번호", "OwnRegNo", 12, lc::Search | lc::Dashless, "C.OwnRegNo"},
    {"거래항목", "TradeNm", 20, 0, nullptr, Spread::Rgb(0xF8, 0xF0, 0xD5)},
    {"단가", "UnitAmt", 8, lc::Number},
    {"규격", "TSize", 8, lc::Centred},
    {"수량", "TCnt", 8, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {"단위", "TUnit", 8, lc::Centred},
    {"금액", "TAmt", 10, lc::Number},
    {"부가세", "TVAmt", 8, lc::Number},
    {"처리금액", "InAmt", 10, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"잔여금액", "OpenAmt", 10, lc::Number, nullptr, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"영업소", "AgentNm", 10, lc::Centred},
    {"거래내용", "TradeRemark", 40, lc::Search, "T.TradeRemark"},
    {"등록자", "AdminNm", 8, lc::Centred},
    {"등록일시", "RegDt", 18, lc::DateKind, "T.RegDt"},
    {"수정자", "UpdateAdminNm", 8, lc::Centred},
    {"수정일시", "UpdateDt", 18, lc::DateKind, "T.UpdateDt"},
    {"", "CashCode", 0, lc::Hidden},
    {"", "TradeType", 0, lc::Hidden},
};


// The names are read by left joins on their keys (in the list's FROM), one row at most
// each: on a month of trades they cost less than a sub-query per row.
QString LedgerColumns() {
  // These names have to agree with the field names in kLedgerColumns. A trade without a branch
  // code is shown under '본사', while a code that has no Agent row leaves the branch name null.
  return QStringList{
      QStringLiteral("T.CTradeCd"),
      QStringLiteral("CASE WHEN T.TradeType = '0' THEN '매출' ELSE '매입' END AS TradeTypeNm"),
      QStringLiteral("T.TradeDt"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.OwnRegNo"),
      QStringLiteral("COALESCE(K.Value1, '') AS TradeNm"),
      QStringLiteral("T.UnitAmt"),
      QStringLiteral("T.TSize"),
      QStringLiteral("T.TCnt"),
      QStringLiteral("T.TUnit"),
      QStringLiteral("T.TAmt"),
      QStringLiteral("T.TVAmt"),
      QStringLiteral("T.InAmt"),
      // What is left open is the one figure that every partner screen shows.
      database::partners::TradeOpenSql(QStringLiteral("T")) + QStringLiteral(" AS OpenAmt"),
      QStringLiteral("CASE WHEN T.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END AS AgentNm"),
      QStringLiteral("T.TradeRemark"),
      QStringLiteral("R.AdminNm"),
      QStringLiteral("T.RegDt"),
      QStringLiteral("U.AdminNm AS UpdateAdminNm"),
      QStringLiteral("T.UpdateDt"),
      QStringLiteral("T.CashCode"),
      QStringLiteral("T.TradeType"),
  }
      .join(QStringLiteral(", "));
}

}  // namespace

// The four counters start as empty texts and get their captions from ShowLedgerTotals, so that
// method must run once before the form is used; LoadFilters does this.
frmCompanyTrade::frmCompanyTrade()
    : ListFrame({.name = QStringLiteral("frmCompanyTrade"),
                 .title = kLedgerTitle,
                 .module = kLedgerModule,
                 // The row commands ask their right before they look for rows.
                 .commands = {{kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditTrade(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteTrade(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .columns = kLedgerColumns,
                 .daysChosen = 1,
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  for (int i = 0; i < 4; ++i) PlMain(i)->setFrameShape(QFrame::Box);
  PlMain(3)->setToolTip(QStringLiteral("잔여금액 : (+) 금액은 미수금액, (-) 금액은 여신금액"));
  CbTrade = AddFilter();
  AddBranchFilter(QStringLiteral("     -  영 업 소  -"));
  // The tabs are fixed and not read from the database. Their order is the meaning of Filter::tab,
  // so Query has to change with it.
  ResetTabs({});
  for (const char* t : {"전 체", "매 입", "매 출"})
    TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  resize(1100, 640);
}

void frmCompanyTrade::LoadFilters() {
  // Sets just the start of the period, to the first day of the current month; the end date is not
  // touched here.
  DtpDt(0)->SetDate(QDate(appclock::Today().year(), appclock::Today().month(), 1));
  ShowLedgerTotals(0, 0, 0);
}

void frmCompanyTrade::FillCombos() {
  // The heading takes index 0, so SearchList treats the trade item as chosen only from index 1 on.
  SetComboBasicCode(CbTrade, QStringLiteral("02"), QString(), QStringLiteral("     -  거래항목  -"), QString());
}

const listcolumns::Columns& frmCompanyTrade::Columns() { return kLedgerColumns; }

listquery::Query frmCompanyTrade::Query(const Filter& f) {
  // Left joins keep a trade in the list even when its partner, item, branch or user row is
  // missing. Admin is joined twice, as R for the user who registered the trade and as U for the
  // one who last changed it.
  listquery::Query q{QStringLiteral("SELECT ") + LedgerColumns() +
                     QStringLiteral(" FROM CompanyTrade T LEFT OUTER JOIN Company C ON C.CorpCd = T.CorpCd "
                                    "LEFT JOIN BasicCode K ON K.BasicCd = T.TradeCd LEFT JOIN Agent G ON G.AgentCd = T.AgentCd "
                                    "LEFT JOIN Admin R ON R.AdminCd = T.AdminCd "
                                    "LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd")};
  listquery::AddSearchConditions(kLedgerColumns, f.search, q);
  // Tab number and stored code run opposite ways: tab 1, purchases, is TradeType '1', but tab 2,
  // sales, is '0'. The tab index therefore can't be bound directly as the code.
  if (f.tab == 1) q.Where(QStringLiteral("T.TradeType = '1'"));
  if (f.tab == 2) q.Where(QStringLiteral("T.TradeType = '0'"));
  if (f.item) q.Where(QStringLiteral("T.TradeCd = ?"), {*f.item});
  if (f.branch) q.Where(QStringLiteral("T.AgentCd = ?"), {*f.branch});
  listwindow::AddOwnBranch(q.conds, q.args, QStringLiteral("T.AgentCd"));
  // Trades with the same TradeDt are ordered by their number, highest first, which keeps their
  // order the same from one search to the next.
  q.OrderBy(QStringLiteral("T.TradeDt DESC, T.CTradeCd DESC"));
  return q;
}

void frmCompanyTrade::SearchList() {
  Filter f{SearchChoice(), TabControl->Tab()};
  if (CbTrade->currentIndex() > 0) f.item = CbTrade->currentData().toLongLong();
  if (qint64 branch = 0; Chosen(CbAgent, &branch)) f.branch = branch;
  listquery::Query q = Query(f);
  // The totals are taken from the rows as they are read into the grid,
  // not from its texts afterwards: sales leave money to receive, purchases
  // money to pay.
  qint64 amount = 0, settled = 0, open = 0;
  // The text view of the trade kind may point into this buffer, so it is declared outside the
  // callback and reused for each row.
  QString scratch;
  int total = -1, paid = -1, left = -1, type = -1;
  // The callback holds references to the local sums, so it may run only while this method does,
  // which is the case inside FillRows.
  q.onRow = [&](const adodb::Cursor& row) {
    // Column positions are known once there is a cursor, so they are looked up on the first row
    // and then kept; -1 marks that this has not happened yet.
    if (total < 0) {
      total = row.Column(QStringLiteral("TAmt"));
      paid = row.Column(QStringLiteral("InAmt"));
      left = row.Column(QStringLiteral("OpenAmt"));
      type = row.Column(QStringLiteral("TradeType"));
    }
    // Amount and settled add both kinds without a sign, the open sum does not. A sale of 1000 with
    // 300 open and a purchase of 500 with 200 open give an amount of 1500 and an open total of
    // 100.
    amount += row.Int(total);
    settled += row.Int(paid);
    const QStringView kind = row.TextView(type, scratch);
    if (kind == u"0") open += row.Int(left);
    else if (kind == u"1") open -= row.Int(left);
  };
  // After a failed read the old totals stay on the screen, because the partial sums are dropped
  // here.
  if (!FillRows(q)) return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  ShowLedgerTotals(amount, settled, open);
}

void frmCompanyTrade::ShowLedgerTotals(qint64 amount, qint64 settled, qint64 open) {
  // The count comes from the grid and not from an argument, so call this after the rows have been
  // filled in.
  const int rows = fpSpread->MaxRows();
  const QString won = QStringLiteral("원");
  PlMain(0)->setText(QStringLiteral("거래건수 : ") + GroupedNumber(rows) + QStringLiteral("건"));
  PlMain(1)->setText(QStringLiteral("거래금액 : ") + GroupedNumber(amount) + won);
  PlMain(2)->setText(QStringLiteral("처리금액 : ") + GroupedNumber(settled) + won);
  PlMain(3)->setText(QStringLiteral("잔여금액 : ") + GroupedNumber(open) + won);
}

void frmCompanyTrade::DeleteTrade() {
  if (!HasRows()) return;
  // The search runs again only when the helper reports true; otherwise rows and totals stay as
  // they are.
  if (partners::DeleteChosenTrade(fpSpread, KeyColumn(), ColumnOf("TradeDt"))) BtnSerch_Click();
}

void frmCompanyTrade::EditTrade() {
  if (!HasRows()) return;
  const int row = fpSpread->ActiveRow();
  // ChosenKey gets the text to show when no trade is chosen; an empty key then ends the command
  // before the editor is touched.
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("거래내역 수정"), vbExclamation, KeyColumn());
  if (key.isEmpty()) return;
  // The opener is connected before the editor is opened, so that a save finds its callback. Both
  // calls pass the same Name().
  forms::Get<dlgUpdateCompanyTrade>().ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
  dlgUpdateCompanyTrade::OpenEdit(key.toLongLong(), GetCellText(fpSpread, ColumnOf("CorpNm"), row), Name());
}
