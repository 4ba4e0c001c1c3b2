// The partner editor's trade list: the partner's trades with the totals of
// its purchases and sales, and the commands that add, change, delete and
// export them.
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ListColumns.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "database/procedures/partners.h"
#include "partners/PartnerRows.h"
#include "partners/dlgUpdateCompany.h"
#include "partners/dlgUpdateCompanyTrade.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

using namespace vb;

namespace {

// Shared by the three right checks and the export, so one right set under this code governs every
// command of the list.
const QString kTradeModule = QStringLiteral("C0004");

namespace lc = listcolumns;
// The partner's trades, each column filled by its field.
const lc::Columns kTradeColumns = {
    {"", "CTradeCd", 0, lc::Key | lc::Hidden},
    {"구분", "TradeTypeNm", 5, lc::Centred, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"거래일시", "TradeDt", 10, lc::Centred, nullptr, Spread::Rgb(0xFF, 0xFF, 0xD6)},
    {"거래종목", "TradeNm", 13, 0, nullptr, Spread::Rgb(0xF1, 0xF3, 0xFA)},
    {"거래내용", "TradeRemark", 20, lc::Hidden},
    {"단가", "UnitAmt", 6.5, lc::Number},
    {"규격", "TSize", 8, lc::Centred},
    {"수량", "TCnt", 6.5, lc::Number},
    {"거래금액", "TAmt", 8, lc::Number, nullptr, Spread::Rgb(0xF7, 0xFC, 0xF1)},
    {"부가세", "TVAmt", 9, lc::Number},
    {"처리금액", "InAmt", 9, lc::Number, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4), Spread::Rgb(0, 0, 0xFF)},
    {"잔여금액", "OpenAmt", 9, lc::Number, nullptr, Spread::Rgb(0xFD, 0xF1, 0xE3), Spread::Rgb(0xFF, 0, 0)},
    {"등록자", "RegAdminNm", 9, lc::Centred},
    {"등록일시", "RegDt", 18, 0},
    {"수정자", "UpdateAdminNm", 9, lc::Centred},
    {"수정일시", "UpdateDt", 18, 0},
    {"", "CashCode", 0, lc::Hidden},  // the trade's cash-book entry
};

// Finds a column by its field name, so the totals, edit and delete follow the table when its
// columns are moved. The tests use fixed positions (1 key, 2 kind, 3 date, 12 open amount) and
// would have to be changed with it.
int TradeColumn(const char* field) { return lc::ColumnOf(kTradeColumns, field); }

}  // namespace

// Creates the grid, the four total boxes and the six buttons. It must run before
// InitPartnerTradeGrid, which uses the grid and writes into the boxes.
void dlgUpdateCompany::BuildTradeBox(QWidget* parent, QBoxLayout* into) {
  fpSpread = new Spread(parent);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  into->addWidget(fpSpread, 1);
  auto* totals = new QGridLayout;
  // The box numbers are the indexes ShowTradeTotals writes to, not screen order: purchases use 2
  // and 1 in the upper row, sales 3 and 4 in the lower.
  const struct {
    int box;
    const char* title;
    int row, col;
  } boxes[] = {{2, "매입현황 :", 0, 0}, {1, "미결금액 :", 0, 1}, {3, "매출현황 :", 1, 0}, {4, "미수금액 :", 1, 1}};
  for (const auto& b : boxes) {
    PlPayAmt.Set(b.box, new QLabel(parent));
    PlPayAmt(b.box)->setFrameShape(QFrame::Box);
    PlPayAmt(b.box)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each pair takes two layout columns, title then box. Box 4 at row 1, col 1 has its title in
    // column 2 and its figure in column 3.
    totals->addWidget(new QLabel(QString::fromUtf8(b.title), parent), b.row, b.col * 2);
    totals->addWidget(PlPayAmt(b.box), b.row, b.col * 2 + 1);
  }
  into->addLayout(totals);
  auto* buttons = new QHBoxLayout;
  // The order matters: a caption's position is the index that BtnSubFunc_Click switches on, so 0
  // adds, 1 changes, 2 deletes and 3 exports.
  const char* captions[] = {"등록", "수정", "삭제", "엑셀", "명세서", "계산서"};
  for (int i = 0; i < 6; ++i) {
    BtnSubFunc.Set(i, new QPushButton(QString::fromUtf8(captions[i]), parent));
    buttons->addWidget(BtnSubFunc(i));
    // The index is captured by value because the loop variable is gone by the time a button is
    // clicked.
    connect(BtnSubFunc(i), &QPushButton::clicked, this, [this, i] { BtnSubFunc_Click(i); });
  }
  into->addLayout(buttons);
}

void dlgUpdateCompany::InitPartnerTradeGrid() {
  Trap([this] {
    Spread* s = fpSpread;
    InitSpread(s);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 15);
    s->SetColWidth(0, 3);
    s->SetMaxCols(int(kTradeColumns.size()));
    lc::LayOut(s, kTradeColumns);
    s->SetMaxRows(0);
  });
  // With no rows left in the grid this sets the boxes to "0건/0원" and "0원" instead of leaving them
  // blank.
  ShowTradeTotals();
}

// Reloads the grid for the partner whose key stands in txtUpdate(0), then recomputes the totals. A
// call made while gBusy is set returns at once and leaves the old rows standing.
void dlgUpdateCompany::Sp_ShowTradeData() {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  Trap([this] {
    DBOpenConnectionWithRetry();
    // The open amount comes from the shared SQL expression, built for alias T, so the query below
    // must keep that alias for CompanyTrade.
    const QString open = database::partners::TradeOpenSql(QStringLiteral("T"));
    // The result names must equal the field names in kTradeColumns, since FieldsOf matches on
    // them. Any TradeType other than '0', NULL included, is listed as a purchase. The names are
    // read by subqueries, so a trade whose code or user no longer exists still gets its row.
    // CTradeCd puts the later key first among trades of one date.
    const QString sql =
        QStringLiteral("SELECT T.CTradeCd, CASE WHEN T.TradeType = '0' THEN '매출' ELSE '매입' END AS TradeTypeNm, "
                       "T.TradeDt, COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = T.TradeCd), '') AS TradeNm, "
                       "T.TradeRemark, T.UnitAmt, T.TSize, T.TCnt, T.TAmt, T.TVAmt, T.InAmt, ") +
        open +
        QStringLiteral(" AS OpenAmt, (SELECT AdminNm FROM Admin WHERE AdminCd = T.AdminCd) AS RegAdminNm, "
                       "T.RegDt, (SELECT AdminNm FROM Admin WHERE AdminCd = T.UpdateAdminCd) AS UpdateAdminNm, "
                       "T.UpdateDt, T.CashCode FROM CompanyTrade T WHERE T.CorpCd = ? "
                       "ORDER BY T.TradeDt DESC, T.CTradeCd DESC");
    DBFillGrid(
        fpSpread, sql, {txtUpdate(0)->text().trimmed().toLongLong()},
        [](const QStringList& names) { return lc::FieldsOf(names, kTradeColumns); },
        std::function<void(const adodb::Cursor&)>());
    DBCloseAll();
  });
  ShowTradeTotals();
}

// Adds up the rows shown in the grid rather than querying again, so the boxes agree with the list.
// Three purchases of 500,000 with 200,000 paid on one give "3건/1,500,000원" and 1,300,000 open.
void dlgUpdateCompany::ShowTradeTotals() {
  qint64 count[2] = {0, 0}, amount[2] = {0, 0}, open[2] = {0, 0};  // 0 purchases, 1 sales
  const int kind = TradeColumn("TradeTypeNm"), total = TradeColumn("TAmt"), left = TradeColumn("OpenAmt");
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    // Compares with the very word the query in Sp_ShowTradeData produces. If that wording changed,
    // every sale would be counted as a purchase.
    const int k = GetCellText(fpSpread, kind, r) == QStringLiteral("매출") ? 1 : 0;
    ++count[k];
    amount[k] += CellAmount(fpSpread, total, r);
    // The rows' open figure, VAT included, as the ledger and the sums read it.
    open[k] += CellAmount(fpSpread, left, r);
  }
  const QString won = QStringLiteral("원");
  PlPayAmt(2)->setText(GroupedNumber(count[0]) + QStringLiteral("건/") + GroupedNumber(amount[0]) + won);
  PlPayAmt(1)->setText(GroupedNumber(open[0]) + won);
  PlPayAmt(3)->setText(GroupedNumber(count[1]) + QStringLiteral("건/") + GroupedNumber(amount[1]) + won);
  PlPayAmt(4)->setText(GroupedNumber(open[1]) + won);
}

// Runs the command behind each button. A partner not yet saved has no key for a trade to belong
// to, so every button is refused before the switch is reached.
void dlgUpdateCompany::BtnSubFunc_Click(int index) {
  if (gBusy != 0) return;
  if (pboolAdd) {
    MsgBox(QStringLiteral("거래내역 : 등록하실 해당 거래처를 저장하신후 사용이 가능합니다.!"), vbOKOnly + vbCritical,
           QStringLiteral("거래내역 처리"));
    return;
  }
  const bool rows = fpSpread->MaxRows() > 0;
  switch (index) {
    case 0:
      if (CheckRightInsert(kTradeModule)) OpenTradeEditor(true, 0);
      return;
    case 1: {
      // The right is checked before the row count, so a user without it is dealt with first even
      // when the list is empty.
      if (!CheckRightUpdate(kTradeModule) || !rows) return;
      const QString key = listwindow::ChosenKey(fpSpread, QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."),
                                              QStringLiteral("거래내역 수정"), vbExclamation, TradeColumn("CTradeCd"));
      // An empty key means that no trade was chosen, and the editor must not open on key 0.
      if (key.isEmpty()) return;
      OpenTradeEditor(false, key.toLongLong());
      return;
    }
    case 2:
      if (!CheckRightDelete(kTradeModule) || !rows) return;
      DeleteTrade();
      return;
    case 3: listwindow::ExportGrid(fpSpread, this, kTradeModule, QStringLiteral("거래내역")); return;
    default: return;
  }
}

// Adding needs the partner's key and ignores the trade key passed in; editing needs only the
// trade's key. The opener is connected first because the save happens while the editor is open.
void dlgUpdateCompany::OpenTradeEditor(bool add, qint64 key) {
  const QString partner = txtUpdate(1)->text().trimmed();
  // This editor is the trade editor's empty opener; its save reloads this list.
  forms::Get<dlgUpdateCompanyTrade>().ConnectOpener(this, QString(), [this](const QString&) { Sp_ShowTradeData(); });
  if (add) dlgUpdateCompanyTrade::OpenNew(txtUpdate(0)->text().trimmed().toLongLong(), partner);
  else dlgUpdateCompanyTrade::OpenEdit(key, partner, QString());
}

void dlgUpdateCompany::DeleteTrade() {
  // The list is reloaded only when the shared delete reports success; a refused or failed delete
  // leaves the rows and the chosen row as they were.
  if (partners::DeleteChosenTrade(fpSpread, TradeColumn("CTradeCd"), TradeColumn("TradeDt"))) Sp_ShowTradeData();
}
