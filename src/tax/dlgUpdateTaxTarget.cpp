/*
 * Lists the rental payments or goods purchases that a line of the tax invoice editor can bill, and
 * writes the chosen row into that editor. Payments() picks the source, and with it the column
 * table, the query and the way the row is read. Form_Load sets the filters and lays out the grid,
 * the first activation runs the query, and the search button, Enter or a changed filter runs it
 * again. TakeRow reads cells by column number, so the SELECT lists, the column tables and TakeRow
 * have to keep the same order.
 */
#include "tax/dlgUpdateTaxTarget.h"

#include "core/DBConnect.h"
#include "core/DecimalText.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ResidentNoMask.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "database/RentPeriod.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tax/TaxAmounts.h"
#include "tax/dlgUpdateTax.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

using namespace vb;

FORM_FACTORY(dlgUpdateTaxTarget);

namespace {

// Each count has to match both its column table and the number of expressions in its SELECT, since
// rows reach the grid by position.
constexpr int kTargetPayCols = 22;
constexpr int kTargetGoodCols = 16;

// The payments' columns; 19 and 20 take the order's extra field captions.
const GridColumn kTargetPayColumns[kTargetPayCols] = {
    {"", 0, false, false, 0, 0},          {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},          {"발행", 7, true, false, 0, 0},
    {"청구월", 7, true, false, 0, 0},     {"구분", 6.5, true, false, 0, 0},
    {"수납일시", 9, true, false, 0, 0},   {"타입", 9, true, false, 0, 0},
    {"결제방식", 7.5, false, false, 0, 0}, {"수납금액", 9, false, true, 0, 0},
    {"대여구분", 8, false, false, 0, 0},  {"상품명", 13, false, false, 0, 0},
    {"이외", 4, true, false, 0, 0},       {"계약기간", 18, true, false, 0, 0},
    {"고객성명", 12, false, false, 0, 0}, {"회사명", 10, false, false, 0, 0},
    {"주민(사업자)", 12, false, false, 0, 0}, {"휴대번호", 11, false, false, 0, 0},
    {"", 9, false, false, 0, 0},          {"", 11, false, false, 0, 0},
    {"이메일", 15, false, false, 0, 0},   {"비고사항", 40, false, false, 0, 0},
};

// Columns 5 to 7 are blank in the query and hidden in the grid. They keep the item name at column
// 8, the number TakeRow reads for both sources.
const GridColumn kTargetGoodColumns[kTargetGoodCols] = {
    {"", 0, false, false, 0, 0},          {"구입일시", 10, true, false, 0, 0},
    {"구입처", 13, false, false, 0, 0},   {"상품번호", 10, false, false, 0, 0},
    {"", 0, false, false, 0, 0},          {"", 0, false, false, 0, 0},
    {"", 0, false, false, 0, 0},          {"상품명", 20, false, false, 0, 0},
    {"구분", 8, true, false, 0, 0},       {"규격", 8, false, false, 0, 0},
    {"시리얼", 11, false, false, 0, 0},   {"매입금액", 9, false, true, 0, 0},
    {"세액", 9, false, true, 0, 0},       {"합계금액", 9, false, true, 0, 0},
    {"영업소", 10, true, false, 0, 0},    {"비고사항", 40, false, false, 0, 0},
};

// Any of the columns, dashes removed, holds the text (whose dashes went too);
// the `kept` columns already hold their numbers without dashes.
QString TargetTextMatch(const QStringList& columns, QVariantList& args, const QString& text,
                        const QStringList& kept = {}) {
  // One argument is added per column, in the order the conditions are joined, so the placeholders
  // and `args` stay in step. Five plain and two kept columns add the same text seven times.
  QStringList any;
  for (const QString& c : columns) {
    any << DBDialect().Contains(QStringLiteral("REPLACE(COALESCE(") + c + QStringLiteral(", ''), '-', '')"));
    args << text;
  }
  for (const QString& c : kept) {
    any << DBDialect().Contains(c);
    args << text;
  }
  // The parentheses keep the OR group whole when the caller joins it to its other conditions with
  // AND.
  return u'(' + any.join(QStringLiteral(" OR ")) + u')';
}

// TakeRow depends on these positions: 1 the payment key, 6 the status text, 7 the paid date, 8 the
// payment type name, 10 the amount and 19 B_CustNm. A request month stored as 202405 shows as
// 2024/05, and a count of 3 as 3개, while 1 or NULL shows 단품.
const QString kTargetPaySelect = QStringLiteral(
    "SELECT P.OrderPayID, P.RentKey, P.CustCd, "
    "CASE WHEN P.TaxStatus = '0' THEN '미발행' ELSE '발행' END, "
    "substr(P.ReqMonth, 1, 4) || '/' || substr(P.ReqMonth, 5, 2), "
    "CASE P.PayStatus WHEN '0' THEN '입금' WHEN '1' THEN '미수' ELSE '환불' END, P.PaidDt, "
    "COALESCE((SELECT PayTypeNm FROM BasicPayCode WHERE PayType = P.PayType), ''), '', P.PaidAmt, "
    "func_GetSysCodeName('10', O.RType), COALESCE((SELECT GoodNm FROM Good_Sub WHERE GoodCd = O.RGoodCd), ''), "
    "CASE WHEN O.RentCnt > 1 THEN CAST(O.RentCnt AS VARCHAR(10)) || '개' ELSE '단품' END, "
    "COALESCE(O.S_Dt, '') || '~' || COALESCE(O.E_Dt, ''), C.CustNm, C.CorpNm, C.JuminNo, C.HPhoneNo, "
    "O.B_CustNm, O.B_TelNo, C.MailAddr, P.Remark "
    "FROM OrderPayment P LEFT OUTER JOIN RentOrder O ON O.RentKey = P.RentKey "
    "LEFT OUTER JOIN Customer C ON C.CustCd = O.CustCd");

// The net and VAT of a purchase after its VAT mode; with VAT included the
// amount itself is the total.
const QString kTargetGoodSelect = QStringLiteral(
    "SELECT A.GoodCd, A.BuyDt, C.CorpNm, A.GoodMNo, '', '', '', A.GoodNm, "
    "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodLevel), ''), "
    "COALESCE((SELECT Value1 FROM BasicCode WHERE BasicCd = A.GoodUnit), ''), A.SerialNo, "
    "CASE WHEN A.BuyVat = '1' THEN COALESCE(A.BuyAmt, 0) - CAST(ROUND(COALESCE(A.BuyAmt, 0) / 11.0) AS BIGINT) "
    "ELSE A.BuyAmt END, "
    "CASE WHEN A.BuyVat = '1' THEN CAST(ROUND(COALESCE(A.BuyAmt, 0) / 11.0) AS BIGINT) WHEN A.BuyVat = '0' THEN 0 "
    "ELSE COALESCE(A.BuyAmt, 0) / 10 END, "
    "CASE WHEN A.BuyVat = '1' OR A.BuyVat = '0' THEN COALESCE(A.BuyAmt, 0) "
    "ELSE COALESCE(A.BuyAmt, 0) + COALESCE(A.BuyAmt, 0) / 10 END, "
    "CASE WHEN A.GoodAgentCd IS NULL THEN '본사' ELSE (SELECT AgentNm FROM Agent WHERE AgentCd = A.GoodAgentCd) END, "
    "A.Remark FROM Good_Sub A INNER JOIN Company C ON C.CorpCd = A.BuyCorpCd");

}  // namespace

dlgUpdateTaxTarget::dlgUpdateTaxTarget() : TaxLinePicker(QStringLiteral("dlgUpdateTaxTarget")) {
  SetCaption(QStringLiteral("세금계산서 발행대상"));
  // Enter in the search box starts the query through returnPressed, so it is not used to move to
  // the next field.
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("세금계산서 발행대상"), this);
  title->setObjectName(QStringLiteral("PLTitle"));
  root->addWidget(title);
  TxtSerch = new QLineEdit(this);
  TxtSerch->setObjectName(QStringLiteral("TxtSerch"));
  InstallByteLimit(TxtSerch, 100);
  SetInputMode(TxtSerch, InputMode::Korean);
  BtnSelect = new QPushButton(QStringLiteral("찾기"), this);
  root->addLayout(griddialog::Line(
      {TxtSerch, BtnSelect, new QLabel(QStringLiteral("(고객성명, 회사명, 주민(사업자)번호, 전화번호,담당자등)"), this)},
      TxtSerch));
  CbStatus = new QComboBox(this);
  CbType = new QComboBox(this);
  // The member DTPicker hides the class of the same name inside this class, so the type needs the
  // leading `::`.
  for (int i = 0; i < 2; ++i) DTPicker.Set(i, new ::DTPicker(this));
  root->addLayout(griddialog::Line({new QLabel(QStringLiteral("발행여부"), this), CbStatus,
                                    new QLabel(QStringLiteral("수납타입"), this), CbType,
                                    new QLabel(QStringLiteral("입금일시"), this), DTPicker(0),
                                    new QLabel(QStringLiteral("~"), this), DTPicker(1)}));
  AddGridAndButtons(root, QStringLiteral("(신용카드 수납금액은 해당 세금계산서 발행 대상에서 제외가 됩니다.)"));
  connect(BtnSelect, &QPushButton::clicked, this, [this] { Sp_GetTaxTarget(); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { Sp_GetTaxTarget(); });
  // `activated` fires on the user's choice only, so setting the index in Form_Load starts no
  // query.
  for (QComboBox* c : {CbStatus, CbType}) connect(c, &QComboBox::activated, this, [this] { Sp_GetTaxTarget(); });
  for (int i = 0; i < 2; ++i) connect(DTPicker(i), &::DTPicker::CloseUp, this, [this] { Sp_GetTaxTarget(); });
  resize(1000, 520);
}

void dlgUpdateTaxTarget::Form_Load() {
  BusyGuard busy;
  Trap([this] {
    const QDate today = appclock::Today();
    // Starts on the first day of the month three months back: opened on 20 May, the range begins
    // on 1 February.
    DTPicker(0)->SetDate(QDate(today.year(), today.month(), 1).addMonths(-3));
    DTPicker(1)->SetDate(today);
    const QSignalBlocker holdStatus(CbStatus), holdType(CbType);
    CbStatus->clear();
    CbStatus->addItems({QStringLiteral("    -  발행여부  -"), QStringLiteral("미발행"), QStringLiteral("발행완료")});
    CbStatus->setCurrentIndex(1);
    CbType->clear();
    CbType->addItems({QStringLiteral("     -  수납여부  -"), QStringLiteral("입금"), QStringLiteral("미수")});
    CbType->setCurrentIndex(0);
    InitTargetGrid();
  });
  SetMousePointer(vbDefault);
}

// The first query waits until Form_Load has set the dates, the combo choices and the grid columns
// it relies on.
void dlgUpdateTaxTarget::Form_FirstActivate() { Sp_GetTaxTarget(); }

void dlgUpdateTaxTarget::InitTargetGrid() {
  Spread* s = fpSpread;
  InitSpread(s);
  // The layout is chosen once at load, while the query and TakeRow ask Payments() again, so its
  // answer must not change while the form is open.
  if (Payments()) {
    // The column titles are plain pointers into these byte arrays, so both must live until
    // LayOutColumns has run.
    const QByteArray etc3 = GetGoodEtc3().toUtf8(), etc4 = GetGoodEtc4().toUtf8();
    GridColumn cols[kTargetPayCols];
    // The shared table is const, so the two configurable captions go into a local copy. Indexes 18
    // and 19 are grid columns 19 and 20.
    std::copy(std::begin(kTargetPayColumns), std::end(kTargetPayColumns), cols);
    cols[18].title = etc3.constData();
    cols[19].title = etc4.constData();
    s->SetMaxCols(kTargetPayCols);
    LayOutColumns(s, cols, kTargetPayCols);
    for (int c : {1, 2, 3, 9, 11}) HideCol(s, c);
  } else {
    s->SetMaxCols(kTargetGoodCols);
    LayOutColumns(s, kTargetGoodColumns, kTargetGoodCols);
    for (int c : {1, 4, 5, 6, 7, 10}) HideCol(s, c);
  }
  s->SetMaxRows(0);
}

void dlgUpdateTaxTarget::Sp_GetTaxTarget() {
  // A request made while gBusy is set is dropped, not queued.
  if (gBusy != 0) return;
  BusyGuard busy;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    QStringList conds;
    QVariantList args;
    QString text = TxtSerch->text().trimmed();
    // Dashes go from the typed text as they do from the searched columns, so 010-1234 finds
    // 0101234. A text of dashes only ends up empty and counts as no search.
    text.remove(u'-');
    const QString from = DTPicker(0)->Date().toString(QStringLiteral("yyyyMMdd"));
    const QString to = DTPicker(1)->Date().toString(QStringLiteral("yyyyMMdd"));
    QString sql;
    if (Payments()) {
      // COALESCE keeps payments whose PaidType is NULL; a bare comparison with NULL would drop
      // them.
      conds << QStringLiteral("COALESCE(P.PaidType, 0) <> 64");
      if (!text.isEmpty()) {
        // A typed text takes the place of the pCustCd limit, so the search then reaches other
        // customers' payments too.
        conds << TargetTextMatch({"C.CustNm", "C.CorpNm", "C.JuminNo", "O.B_CustNm", "O.B_TelNo"}, args, text,
                                 {"C.TelDigits", "C.HPhoneDigits"});
      } else if (pCustCd != 0) {
        // A buyer without a firm name: that customer's payments only.
        conds << QStringLiteral("P.CustCd = ?");
        args << pCustCd;
      }
      if (CbStatus->currentIndex() > 0) {
        conds << QStringLiteral("COALESCE(P.TaxStatus, '0') = ?");
        // Entry 0 sets no condition, and the others are stored codes plus one: 미발행 at index 1
        // looks for '0', 발행완료 at index 2 for '1'.
        args << QString::number(CbStatus->currentIndex() - 1);
      }
      if (CbType->currentIndex() > 0) {
        conds << QStringLiteral("P.PayStatus = ?");
        args << QString::number(CbType->currentIndex() - 1);
      }
      rentperiod::AddDayRange(conds, args, QStringLiteral("P.PaidDt"), from, to);
      listwindow::AddOwnBranch(conds, args, QStringLiteral("O.RAgentCd"));
      sql = kTargetPaySelect + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY P.PaidDt DESC, P.RentKey, P.CustCd, P.TaxStatus");
    } else {
      // Purchases are filtered by text, date and branch. The two combos and pCustCd have no effect
      // here, though a combo choice still reruns the query.
      if (!text.isEmpty())
        conds << TargetTextMatch({"C.CorpNm", "C.OwnRegNo", "C.RepreNm", "C.TelNo1", "C.TelNo2", "C.HPhoneNo"}, args,
                                 text);
      rentperiod::AddDayRange(conds, args, QStringLiteral("A.BuyDt"), from, to);
      listwindow::AddOwnBranch(conds, args, QStringLiteral("A.GoodAgentCd"));
      sql = kTargetGoodSelect + QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY A.BuyDt DESC, A.GoodNm");
    }
    // When the query fails, the grid keeps the rows it had.
    if (!DBOpenRecordset(sql, args)) return;
    fpSpread->SetMaxRows(gAdoRs->RecordCount());
    // The list shows a resident number masked (grid column 17); the choice
    // does not read it.
    adodb::ResultData data = gAdoRs->Data();
    // The masking changes this local copy before the grid receives it. Index 16 is grid column 17,
    // and NULL stays NULL.
    if (Payments())
      for (QVariantList& row : data.rows)
        if (row.size() > 16 && !row[16].isNull()) row[16] = ListResidentNo(row[16].toString());
    fpSpread->SetDataSource(data);
    DBCloseAll();
  });
  if (fpSpread->MaxRows() > 0) fpSpread->setFocus();
}

// Fills one invoice line from the active row. Without a valid row, each cell reads as empty text.
void dlgUpdateTaxTarget::TakeRow(dlgUpdateTax& editor, int line) {
  const int row = fpSpread->ActiveRow();
  const bool hasRow = row >= 1 && row <= fpSpread->MaxRows();
  auto cell = [&](int col) { return hasRow ? GetCellText(fpSpread, col, row).trimmed() : QString(); };
  qint64 net = 0, vat = 0;
  // Stays false when no usable amount is found; the line then gets an empty price and is not
  // marked as given, so the editor computes its amounts.
  bool amounts = false;
  if (Payments()) {
    // Column 6 is compared with the text the query's CASE produces, so rewording 환불 there means
    // changing it here too.
    qint64 paid = 0;
    // A refund bills nothing, though it is stored as a positive amount.
    if (cell(6) != QStringLiteral("환불") && decimal::ParseWhole(cell(10), paid) && paid > 0) {
      SplitVatIncluded(paid, net, vat, tax::kInvoiceRounding);
      amounts = true;
    }
  } else if (hasRow) {
    // The query has already split the amount. A purchase of 11,000 with BuyVat '1' arrives as
    // 10,000 and 1,000, with '0' as 11,000 and 0, and otherwise as 11,000 and 1,100. A cell that
    // does not parse counts as 0.
    net = decimal::ParseWhole(cell(12), net) ? net : 0;
    vat = decimal::ParseWhole(cell(13), vat) ? vat : 0;
    amounts = true;
  }
  // The payment's or purchase's split is the line's: a payment of 10,004 stays 10,004.
  editor.SetLine(line, cell(Payments() ? 7 : 2), cell(8), QStringLiteral("1"), amounts ? GroupedNumber(net) : QString(),
                 amounts, net, vat);
  // Ties the line to the payment so that the editor's save can mark it invoiced. Purchases carry
  // no such key.
  if (Payments() && hasRow) editor.SetLinePayment(line, cell(1).toLongLong());
  // The remark belongs to the whole invoice, not to the line, so each choice replaces it and a
  // purchase empties it.
  editor.TxtTax(0)->setText(Payments() ? cell(19) : QString());
}
