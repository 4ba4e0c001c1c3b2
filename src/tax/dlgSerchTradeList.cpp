/*
 * Searches CompanyTrade by period, partner, trade item and remark text, and shows the hits in a
 * grid bound to the query result. Loading fills the filters, the first activation runs the first
 * search, and later ones come from F5, the search button, Enter in the text box, a pick in the
 * item combo or a closed calendar. TakeRow reads the active row back by column number, so the
 * column table, the SELECT and TakeRow have to change together.
 */
#include "tax/dlgSerchTradeList.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "database/RentPeriod.h"
#include "database/procedures/partners.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "tax/dlgUpdateTax.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(dlgSerchTradeList);

namespace {

constexpr int kTradePickCols = 14;

// Entry n - 1 describes grid column n, in the order of the SELECT in Sp_ShowTradeData. The
// untitled first column carries CTradeCd, which InitTradeGrid hides and TakeRow still reads.
const GridColumn kTradePickColumns[kTradePickCols] = {
    {"", 0, false, false, 0, 0},
    {"거래일시", 10, true, false, Spread::Rgb(0xFF, 0xFF, 0xD6), 0},
    {"거래종목", 13, false, false, Spread::Rgb(0xF1, 0xF3, 0xFA), 0},
    {"거래내용", 27, false, false, 0, 0},
    {"단가", 8, false, true, 0, 0},
    {"수량", 8, false, true, 0, 0},
    {"거래금액", 9, false, true, Spread::Rgb(0xE5, 0xE4, 0xBE), 0},
    {"부가세", 9, false, true, 0, 0},
    {"입금금액", 9, false, true, 0, 0},
    {"미수금액", 9, false, true, 0, 0},
    {"등록자", 9, true, false, 0, 0},
    {"등록일시", 18, false, false, 0, 0},
    {"수정자", 9, true, false, 0, 0},
    {"수정일시", 18, false, false, 0, 0},
};

}  // namespace

dlgSerchTradeList::dlgSerchTradeList() : TaxLinePicker(QStringLiteral("dlgSerchTradeList")) {
  SetCaption(QStringLiteral("거래처 거래내역"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  for (int i = 0; i < 2; ++i) DtpDt.Set(i, new DTPicker(this));
  CbBasicCd = new QComboBox(this);
  CbSerch = new QComboBox(this);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setObjectName(QStringLiteral("TxtSerch"));
  SetInputMode(TxtSerch, InputMode::Korean);
  BtnSerch = new QPushButton(QStringLiteral("검색(F5)"), this);
  root->addLayout(griddialog::Line({DtpDt(0), new QLabel(QStringLiteral("~"), this), DtpDt(1), CbBasicCd, CbSerch,
                                    TxtSerch, BtnSerch},
                                   TxtSerch));
  AddGridAndButtons(root, QStringLiteral("▶ 선택하신 거래내역을 더블클릭 하거나 선택버튼을 누르시면 적용이 됩니다."));
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnSerch_Click(); });
  // The activated signal comes from a user's pick only, so filling the combo in Form_Load starts
  // no search.
  connect(CbBasicCd, &QComboBox::activated, this, [this] { BtnSerch_Click(); });
  connect(CbSerch, &QComboBox::activated, this, [this] { TxtSerch->setFocus(); });
  for (int i = 0; i < 2; ++i) connect(DtpDt(i), &DTPicker::CloseUp, this, [this] { BtnSerch_Click(); });
  resize(900, 460);
}

void dlgSerchTradeList::Form_Load() {
  SetMousePointer(vbHourglass);
  BusyGuard busy;
  Trap([this] {
    InitTradeGrid();
    const QSignalBlocker hold(CbSerch);
    CbSerch->clear();
    CbSerch->addItem(QStringLiteral("거래내용"));
    CbSerch->setCurrentIndex(0);
    DBOpenConnectionWithRetry();
    SetComboBasicCode(CbBasicCd, QStringLiteral("02"), QString(), QStringLiteral(" -- 거래종목 --"), QString());
    DBCloseAll();
    const QDate today = appclock::Today();
    // From the first of last month to the end of this one: on 2030-03-15 that is 2030-02-01 to
    // 2030-03-31. Stepping back from day 1 also crosses the year correctly, from January to 1
    // December.
    DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    DtpDt(1)->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
  });
  SetMousePointer(vbDefault);
}

// The same call inside Form_Load would return at once, because the guard there keeps gBusy set.
void dlgSerchTradeList::Form_FirstActivate() { BtnSerch_Click(); }

// Empties the grid as well as laying it out, so a search that fails later shows no rows of the
// search before.
void dlgSerchTradeList::InitTradeGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  s->SetMaxCols(kTradePickCols);
  LayOutColumns(s, kTradePickColumns, kTradePickCols);
  s->SetMaxRows(0);
  HideCol(s, 1);
  s->SetReDraw(true);
}

void dlgSerchTradeList::BtnSerch_Click() {
  if (gBusy != 0) return;
  InitTradeGrid();
  Sp_ShowTradeData();
}

void dlgSerchTradeList::Sp_ShowTradeData() {
  BusyGuard busy;
  SetMousePointer(vbHourglass);
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    QStringList conds;
    QVariantList args;
    // The partner key is the tag of the text box, not its text, so the partner filter and the
    // remark text apply independently.
    const QString partner = TagOf(TxtSerch).trimmed();
    if (!partner.isEmpty()) {
      conds << QStringLiteral("T.CorpCd = ?");
      args << partner.toLongLong();
    }
    const QString text = TxtSerch->text().trimmed();
    if (!text.isEmpty() && CbSerch->currentText() == QStringLiteral("거래내용")) {
      conds << DBDialect().Like(QStringLiteral("T.TradeRemark"));
      // The typed text is escaped, so only the two signs added here are wildcards: a typed "%"
      // looks for a real percent sign.
      args << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    rentperiod::AddDayRange(conds, args, QStringLiteral("T.TradeDt"),
                            DtpDt(0)->Date().toString(QStringLiteral("yyyyMMdd")),
                            DtpDt(1)->Date().toString(QStringLiteral("yyyyMMdd")));
    // Index 0 is the caption entry and stands for every trade item.
    if (CbBasicCd->currentIndex() > 0) {
      conds << QStringLiteral("T.TradeCd = ?");
      args << CbBasicCd->currentData().toLongLong();
    }
    const QString admin = QStringLiteral("(SELECT AdminNm FROM Admin WHERE AdminCd = T.%1)");
    // TakeRow depends on these positions: 1 CTradeCd, 2 TradeDt, 4 TradeRemark, 5 UnitAmt, 6 TCnt,
    // 7 TAmt, 8 TVAmt. The item and staff names come from subqueries rather than joins, so a trade
    // without them is still listed.
    QString sql = QStringLiteral(
                      "SELECT T.CTradeCd, T.TradeDt, COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = T.TradeCd), "
                      "''), T.TradeRemark, T.UnitAmt, T.TCnt, T.TAmt, T.TVAmt, T.InAmt, ") +
                  database::partners::TradeOpenSql(QStringLiteral("T")) + QStringLiteral(", ") +
                  admin.arg(QStringLiteral("AdminCd")) + QStringLiteral(", T.RegDt, ") +
                  admin.arg(QStringLiteral("UpdateAdminCd")) + QStringLiteral(", T.UpdateDt FROM CompanyTrade T");
    if (!conds.isEmpty()) sql += QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY T.TradeDt, T.CTradeCd");
    if (!DBOpenRecordset(sql, args)) return;
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    fpSpread->SetDataSource(gAdoRs->Data());
    DBCloseAll();
  });
  // The early returns above leave only the lambda, so the pointer is restored and the focus set
  // after a failed query too.
  SetMousePointer(vbDefault);
  if (fpSpread->MaxRows() > 0) {
    fpSpread->setFocus();
  } else {
    TxtSerch->setFocus();
  }
}

bool dlgSerchTradeList::CanChoose() const { return fpSpread->MaxRows() > 0; }

// The last eight characters of the date, such as 30-03-31, go to SetLine, which keeps them as the
// tag and shows 03-31.
void dlgSerchTradeList::TakeRow(dlgUpdateTax& editor, int line) {
  const int row = fpSpread->ActiveRow();
  auto cell = [&](int col) { return GetCellText(fpSpread, col, row).trimmed(); };
  qint64 supply = 0, vat = 0;
  decimal::ParseWhole(cell(7), supply);
  decimal::ParseWhole(cell(8), vat);
  // The trade's own supply and VAT, whatever its quantity and price say.
  editor.SetLine(line, cell(2).right(8), cell(4), cell(6), cell(5), true, supply, vat);
  editor.SetLineTrade(line, cell(1).toLongLong());
}

bool dlgSerchTradeList::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // While busy, F5 falls through to the base, which reports every key as handled.
  if (gBusy == 0 && key == Qt::Key_F5) {
    BtnSerch_Click();
    return true;
  }
  return TaxLinePicker::Form_KeyDown(key, modifiers);
}
