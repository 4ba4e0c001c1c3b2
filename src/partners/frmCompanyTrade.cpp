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
constexpr int kLedgerCols = 22;
constexpr int kLedgerKindCol = 22;

const GridColumn kLedgerColumns[kLedgerCols] = {
    {"번호", 7, true, false, 0, 0},
    {"구분", 8, true, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"처리일시", 10, true, false, Spread::Rgb(0xF7, 0xFC, 0xF1), 0},
    {"거래처", 15, false, false, Spread::Rgb(0xE4, 0xEA, 0xF4), 0},
    {"사업자번호", 12, false, false, 0, 0},
    {"거래항목", 20, false, false, Spread::Rgb(0xF8, 0xF0, 0xD5), 0},
    {"단가", 8, false, true, 0, 0},
    {"규격", 8, true, false, 0, 0},
    {"수량", 8, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), 0},
    {"단위", 8, true, false, 0, 0},
    {"금액", 10, false, true, 0, 0},
    {"부가세", 8, false, true, 0, 0},
    {"처리금액", 10, false, true, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"잔여금액", 10, false, true, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"영업소", 10, true, false, 0, 0},
    {"거래내용", 40, false, false, 0, 0},
    {"등록자", 8, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 8, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},
};


// The names are read by left joins on their keys (in the list's FROM), one row at most
// each: on a month of trades they cost less than a sub-query per row.
QString LedgerColumns() {
  return QStringList{
      QStringLiteral("T.CTradeCd"),
      QStringLiteral("CASE WHEN T.TradeType = '0' THEN '매출' ELSE '매입' END"),
      QStringLiteral("T.TradeDt"),
      QStringLiteral("C.CorpNm"),
      QStringLiteral("C.OwnRegNo"),
      QStringLiteral("COALESCE(K.Value1, '')"),
      QStringLiteral("T.UnitAmt"),
      QStringLiteral("T.TSize"),
      QStringLiteral("T.TCnt"),
      QStringLiteral("T.TUnit"),
      QStringLiteral("T.TAmt"),
      QStringLiteral("T.TVAmt"),
      QStringLiteral("T.InAmt"),
      // What is left open is the one figure that every partner screen shows.
      database::partners::TradeOpenSql(QStringLiteral("T")),
      QStringLiteral("CASE WHEN T.AgentCd IS NULL THEN '본사' ELSE G.AgentNm END"),
      QStringLiteral("T.TradeRemark"),
      QStringLiteral("R.AdminNm"),
      QStringLiteral("T.RegDt"),
      QStringLiteral("U.AdminNm"),
      QStringLiteral("T.UpdateDt"),
      QStringLiteral("T.CashCode"),
      QStringLiteral("T.TradeType"),
  }
      .join(QStringLiteral(", "));
}

}  // namespace

frmCompanyTrade::frmCompanyTrade()
    : ListFrame({.name = QStringLiteral("frmCompanyTrade"),
                 .title = kLedgerTitle,
                 .module = kLedgerModule,
                 .commands = {{kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kCmdPrint, "인쇄(F7)", Qt::Key_F7, Right::Print},
                              {kCmdClose, "닫기(E)"}},
                 .counters = QStringList(4),
                 .countersBelow = true,
                 .keepRow = Description::KeepRow::None}) {
  for (int i = 0; i < 4; ++i) PlMain(i)->setFrameShape(QFrame::Box);
  PlMain(3)->setToolTip(QStringLiteral("잔여금액 : (+) 금액은 미수금액, (-) 금액은 여신금액"));
  CbTrade = AddFilter();
  AddBranchFilter(QStringLiteral("     -  영 업 소  -"));
  ResetTabs({});
  for (const char* t : {"전 체", "매 입", "매 출"})
    TabControl->AddTab(QString(7, u' ') + QString::fromUtf8(t) + QString(7, u' '));
  resize(1100, 640);
}

void frmCompanyTrade::LayoutGrid() {
  Spread* s = fpSpread;
  listwindow::StartGrid(s, kLedgerCols, 20);
  LayOutColumns(s, kLedgerColumns, kLedgerCols);
  s->SetMaxRows(0);
  for (int c : {1, 21, kLedgerKindCol}) HideCol(s, c);
}

void frmCompanyTrade::LoadFilters() {
  SetChoices(CbSerch, {QStringLiteral("거래처"), QStringLiteral("사업자번호"), QStringLiteral("거래내용")}, 0);
  SetChoices(CbDays,
             {QStringLiteral("- 일시검색 -"), QStringLiteral("거래일시"), QStringLiteral("등록일시"),
              QStringLiteral("수정일시")},
             1);
  DtpDt(0)->SetDate(QDate(appclock::Today().year(), appclock::Today().month(), 1));
  ShowLedgerTotals(0, 0, 0);
}

void frmCompanyTrade::FillCombos() {
  SetComboBasicCode(CbTrade, QStringLiteral("02"), QString(), QStringLiteral("     -  거래항목  -"), QString());
}

void frmCompanyTrade::SearchList() {
  QStringList conds;
  QVariantList args;
  // The registration number is compared without its dashes on both sides.
  AddSearchConditions(conds, args, {"C.CorpNm", "C.OwnRegNo", "T.TradeRemark"},
                      {nullptr, "T.TradeDt", "T.RegDt", "T.UpdateDt"}, 1);
  if (TabControl->Tab() == 1) conds << QStringLiteral("T.TradeType = '1'");
  if (TabControl->Tab() == 2) conds << QStringLiteral("T.TradeType = '0'");
  if (CbTrade->currentIndex() > 0) {
    conds << QStringLiteral("T.TradeCd = ?");
    args << CbTrade->currentData().toLongLong();
  }
  AddBranchConditions(conds, args, QStringLiteral("T.AgentCd"));
  QString sql = QStringLiteral("SELECT ") + LedgerColumns() +
                QStringLiteral(" FROM CompanyTrade T LEFT OUTER JOIN Company C ON C.CorpCd = T.CorpCd "
                               "LEFT JOIN BasicCode K ON K.BasicCd = T.TradeCd LEFT JOIN Agent G ON G.AgentCd = T.AgentCd "
                               "LEFT JOIN Admin R ON R.AdminCd = T.AdminCd "
                               "LEFT JOIN Admin U ON U.AdminCd = T.UpdateAdminCd");
  if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY T.TradeDt DESC, T.CTradeCd DESC");
  // The totals are taken from the rows as they are read into the grid,
  // not from its texts afterwards: sales leave money to receive, purchases
  // money to pay.
  qint64 amount = 0, settled = 0, open = 0;
  QString scratch;
  if (!DBFillGrid(fpSpread, sql, args, [&](const adodb::Cursor& row) {
        amount += row.Int(10);
        settled += row.Int(12);
        const QStringView kind = row.TextView(kLedgerKindCol - 1, scratch);
        if (kind == u"0") open += row.Int(13);
        else if (kind == u"1") open -= row.Int(13);
      }))
    return;
  ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
  ShowLedgerTotals(amount, settled, open);
}

void frmCompanyTrade::ShowLedgerTotals(qint64 amount, qint64 settled, qint64 open) {
  const int rows = fpSpread->MaxRows();
  const QString won = QStringLiteral("원");
  PlMain(0)->setText(QStringLiteral("거래건수 : ") + GroupedNumber(rows) + QStringLiteral("건"));
  PlMain(1)->setText(QStringLiteral("거래금액 : ") + GroupedNumber(amount) + won);
  PlMain(2)->setText(QStringLiteral("처리금액 : ") + GroupedNumber(settled) + won);
  PlMain(3)->setText(QStringLiteral("잔여금액 : ") + GroupedNumber(open) + won);
}

void frmCompanyTrade::RunCommand(int index) {
  const bool rows = HasRows();
  switch (index) {
    case 1:
      if (!rows) return;
      EditTrade();
      return;
    case 2:
      if (!rows) return;
      if (partners::DeleteChosenTrade(fpSpread)) BtnSerch_Click();
      return;
    default: CommonCommand(index); return;
  }
}

void frmCompanyTrade::EditTrade() {
  const int row = fpSpread->ActiveRow();
  const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                          QStringLiteral("거래내역 수정"), vbExclamation);
  if (key.isEmpty()) return;
  forms::Get<dlgUpdateCompanyTrade>().ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
  dlgUpdateCompanyTrade::OpenEdit(key.toLongLong(), GetCellText(fpSpread, 4, row), Name());
}
