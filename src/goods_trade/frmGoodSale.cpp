/*
 * Lists sales with their payment and delivery state, shows four counters, and opens, edits and
 * deletes single sales. ListFilter() takes a snapshot of the controls and ListArgs() lays it out
 * as a list of arguments by position; the list statement and the totals procedure both receive
 * that list, so its order must suit both. The grid's column table also decides how many text and
 * date arguments there are. Saves in the editor come back through ConnectEditor() and run the
 * search again.
 */
#include "goods_trade/frmGoodSale.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "database/procedures/goods_sales.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/db/Ado.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>

using namespace vb;

FORM_FACTORY(frmGoodSale);

namespace {

const QString kGoodSaleModule = QStringLiteral("B0003");
const QString kGoodSaleTitle = QStringLiteral("판매관리");
const QString kGoodSaleAgentTitle = QStringLiteral("   -  영업소  -");
const QString kGoodSaleAdminTitle = QStringLiteral("   -  판매자  -");
// The statement and the tax invoice, shown and refused after their right.
constexpr int kGoodSaleStatement = 4;
constexpr int kGoodSaleTaxInvoice = 6;

// The grid's columns by the fields of the sales statement; the two captions
// of the goods settings. The search fields and the date kinds are the list
// statement's arguments in their order: the texts 1 to 6, then a pair of
// days per kind from 7.
listcolumns::Columns GoodSaleColumns() {
  namespace lc = listcolumns;
  constexpr quint32 green = Spread::Rgb(247, 252, 241), black = Spread::Rgb(0, 0, 0);
  return {
      {"판매처", nullptr, 0, lc::NoColumn | lc::Search},
      {"전화번호", nullptr, 0, lc::NoColumn | lc::Search},
      {"판매상품", nullptr, 0, lc::NoColumn | lc::Search},
      {"판매번호", nullptr, 0, lc::NoColumn | lc::Search},
      {"운송장", nullptr, 0, lc::NoColumn | lc::Search},
      {"비고사항", nullptr, 0, lc::NoColumn | lc::Search},
      {"번호", "SaleID", 7, lc::Key | lc::Centred | lc::Hidden},
      {"판매일시", "SaleDt", 10, lc::Centred | lc::DateKind, nullptr, Spread::Rgb(241, 243, 250), black},
      {"상태", "PaidState", 7, lc::Centred, nullptr, Spread::Rgb(255, 255, 214), black},
      {"고객성명", "CustNm", 14, 0, nullptr, green, black},
      {"사업자명", "CorpNm", 13},
      {"휴대번호", "HPhoneNo", 11},
      {"판매상품", "GoodNm", 15},
      {"이외", "MoreGoods", 7, lc::Centred},
      {"수량", "sCnt", 7, lc::Number},
      {"공급가액", "sAmt", 9, lc::Number},
      {"부가세", "sVat", 9, lc::Number},
      {"총판매금액", "sTotalAmt", 10, lc::Number, nullptr, green, black},
      {"입금금액", "PaidAmt", 9, lc::Number, nullptr, Spread::Rgb(228, 234, 244), Spread::Rgb(0, 0, 255)},
      {"미수금액", "DelayAmt", 9, lc::Number, nullptr, Spread::Rgb(253, 241, 227), Spread::Rgb(255, 0, 0)},
      {"", "SaleNo", 0, lc::Hidden},
      {"배송여부", "SendState", 8, lc::Centred},
      {"배송일시", "SendDt", 10, lc::Centred | lc::DateKind},
      {GetGoodEtc5(), "SendCorpNm", 11},
      {"배송비용", "SendAmt", 9, lc::Number},
      {GetGoodEtc6(), "SendNo", 11},
      {"영업소", "AgentNm", 10, lc::Centred},
      {"메모사항", "Remark", 40},
      {"등록자", "AdminNm", 8, lc::Centred},
      {"등록일시", "RegDt", 18, lc::DateKind},
      {"수정자", "UpdateAdminNm", 8, lc::Centred},
      {"수정일시", "EditDt", 18, lc::DateKind},
  };
}

// An empty value converts to 0, so a counter shows "0" and not a blank.
QString GoodSaleCount(const QVariant& v) { return QLocale(QLocale::English).toString(v.toLongLong()); }

}  // namespace

// The statement and tax invoice commands carry no right here; SayNotSupported() checks the print
// right itself. Day kind 1 is the sale date.
frmGoodSale::frmGoodSale()
    : ListFrame({.name = QStringLiteral("frmGoodSale"),
                 .title = kGoodSaleTitle,
                 .module = kGoodSaleModule,
                 // "명 세 서" and "계 산 서" are shown disabled.
                 .commands = {{kCmdAdd, "등록(F2)", Qt::Key_F2, Right::Insert, [this] { AddSale(); }},
                              {kCmdEdit, "수정(F3)", Qt::Key_F3, Right::Update, [this] { EditChosen(); }},
                              {kCmdDelete, "삭제(F4)", Qt::Key_F4, Right::Delete, [this] { DeleteChosen(); }},
                              {kCmdExcel, "엑셀(F6)", Qt::Key_F6, Right::Print},
                              {kGoodSaleStatement, "명 세 서", 0, Right::None,
                               [this] { SayNotSupported(kGoodSaleStatement); }},
                              {kGoodSaleTaxInvoice, "계 산 서", 0, Right::None,
                               [this] { SayNotSupported(kGoodSaleTaxInvoice); }},
                              {kCmdClose, "닫기(E)"}},
                 .columns = GoodSaleColumns(),
                 .daysChosen = 1,
                 .frozen = 6,
                 .counters = {QStringLiteral("전체현황 : "), QStringLiteral("당일현황 : "), QStringLiteral("입금현황 : "),
                              QStringLiteral("미수현황 : ")},
                 .countersBelow = true,
                 .searchLength = 0,
                 .keepRow = Description::KeepRow::ByKeyElseRow}) {
  PlTile = Panel1;
  CbSend = AddFilter();
  AddBranchFilter(kGoodSaleAgentTitle, false);
  CbAdmin = AddFilter();
  resize(1100, 650);
}

void frmGoodSale::LoadFilters() {
  // The order of the choices is part of the query: ListArgs() sends the position less one, so the
  // second entry goes out as "0" and the third as "1".
  SetChoices(CbSend, {QStringLiteral(" - 계산서발행 -"), QStringLiteral("미발행"), QStringLiteral("발행완료")}, 0);
  TitleOnly(CbAdmin, kGoodSaleAdminTitle);
  const QDate today = appclock::Today();
  DtpDt(0)->SetDate(QDate(today.year(), today.month(), 1));
}

void frmGoodSale::FillCombos() {
  // The tab's position is sent to the statement as it is, "1" for paid and "2" for unpaid, and
  // TabControl_Click() tests for 2; keep the order.
  ResetTabs({QStringLiteral("     전  체     "), QStringLiteral("     완  납     "), QStringLiteral("     미  납     ")});
  TabControl->SetTab(0);
  SetComboAdmin(CbAdmin, QString(), kGoodSaleAdminTitle, QString());
}

void frmGoodSale::LayoutGrid() {
  fpSpread->SetReDraw(false);
  // The table is built anew at each layout, because two captions come from the goods settings. It
  // has to be handed over before the base class lays out the grid.
  UseColumns(GoodSaleColumns());
  ListFrame::LayoutGrid();
  fpSpread->SetReDraw(true);
}

frmGoodSale::Filter frmGoodSale::ListFilter() const {
  Filter f;
  f.search = SearchChoice();
  f.send = CbSend->currentIndex();
  if (CbAdmin->currentIndex() > 0) f.admin = CbAdmin->currentData().toLongLong();
  // A login's own branch takes the place of the chosen one: a user of branch 3 who picks branch 4
  // still gets branch 3. The purchase ledger differs, as it applies both and lists nothing.
  if (gAgentCd != 0) f.agent = qint64(gAgentCd);
  else if (CbAgent->currentIndex() > 0) f.agent = CbAgent->currentData().toLongLong();
  f.tab = TabControl->Tab();
  return f;
}

// Gives 18 values: six texts, four pairs of days, then invoice state, seller, branch and tab. A
// condition that is not set is sent as an empty value and keeps its place, so the later ones do
// not shift. A new search field or date kind in GoodSaleColumns() lengthens the list, and the
// statements must follow.
QVariantList frmGoodSale::ListArgs(const Filter& f) {
  QVariantList args;
  const QString text = f.search.text.trimmed();
  // Counted once and kept: the settings can change captions, but not how many columns carry the
  // flag.
  static const int fields = int(listcolumns::Captions(GoodSaleColumns(), listcolumns::Search).size());
  // The text goes to the chosen field's place alone: field 4, the waybill, fills the fifth
  // argument. A text of blanks counts as no search.
  for (int i = 0; i < fields; ++i) args << (f.search.field == i && !text.isEmpty() ? QVariant(text) : QVariant());
  static const int kinds = int(listcolumns::Captions(GoodSaleColumns(), listcolumns::DateKind).size());
  // Day kinds count from 1, so kind 0 matches none and leaves all eight days empty. With the sale
  // date chosen, 2024-03-01 goes out as "20240301" in the seventh argument.
  for (int i = 1; i <= kinds; ++i)
    for (const QDate& day : {f.search.from, f.search.to})
      args << (f.search.dayKind == i ? QVariant(day.toString(QStringLiteral("yyyyMMdd"))) : QVariant());
  // Position 0 is the combo's title and sets no condition.
  args << (f.send > 0 ? QVariant(QString::number(f.send - 1)) : QVariant());
  args << f.admin << f.agent;
  args << (f.tab > 0 ? QVariant(QString::number(f.tab)) : QVariant());
  return args;
}

// The text depends on the database's dialect, so the values to bind are taken from q.args, which
// SaleListSql() receives along with the full argument list.
listquery::Query frmGoodSale::Query(const Filter& f) {
  listquery::Query q;
  q.sql = database::goods_sales::SaleListSql(DBDialect(), ListArgs(f), q.args);
  return q;
}

// Reads the controls at the moment of the call, so after a changed choice it can differ from the
// rows still on the grid.
QVariantList frmGoodSale::SaleListArgs() const { return ListArgs(ListFilter()); }

// One filter serves the rows and the totals, so both describe the same choice. When the rows
// cannot be read, the counters and the record count are not updated.
void frmGoodSale::SearchList() {
  BusyGuard busy;
  const Filter f = ListFilter();
  // The rows go into the grid as the statement steps them, the statement
  // sR_Sale runs, with no table of them made first.
  Spread* s = fpSpread;
  s->SetReDraw(false);
  const bool read = FillRows(Query(f));
  s->SetReDraw(true);
  if (read) {
    busy.Renew();
    const qint32 n = s->MaxRows();
    // The totals need their own right; without it the counters are not written here. The number of
    // parameter marks must equal the number of values ListArgs() gives.
    if (CheckRightReadSum(kGoodSaleModule))
      DBReadRows(QStringLiteral("EXEC sR_Sale_Top_Sum ") + listwindow::ParamMarks(database::goods_sales::kSaleListArgs),
                 ListArgs(f), [this](const adodb::Cursor& row) {
                   // The order follows the panels 0 to 3. A count of 3 with an amount of 45000 in
                   // the first pair shows as "전체현황 : 3건/45,000원".
                   const struct {
                     const char *caption, *count, *amount;
                   } counters[] = {{"전체현황 : ", "TotalCnt", "TotalAmt"},
                                   {"당일현황 : ", "ToDayCnt", "ToDayAmt"},
                                   {"입금현황 : ", "PaidCnt", "PaidAmt"},
                                   {"미수현황 : ", "DelayCnt", "DelayAmt"}};
                   for (int i = 0; i < 4; ++i)
                     PlMain(i)->setText(QString::fromUtf8(counters[i].caption) +
                                        GoodSaleCount(row.Value(row.Column(QLatin1String(counters[i].count)))) +
                                        QStringLiteral("건/") +
                                        GoodSaleCount(row.Value(row.Column(QLatin1String(counters[i].amount)))) +
                                        QStringLiteral("원"));
                 });
    busy.Renew();
    ShowRecordCount(kGoodSaleTitle, n, 0);
  }
  busy.Renew();
}

void frmGoodSale::TabControl_Click() {
  // A tab change that arrives while other work is running starts no search.
  if (gBusy != 0) return;
  {
    BusyGuard busy;
    // The unpaid tab switches the date condition off, so that old debts are listed as well; the
    // other tabs go back to the sale date, replacing a day kind the user had chosen. It is set
    // under the guard, and the single search follows once the guard has ended.
    CbDays->setCurrentIndex(TabControl->Tab() == 2 ? 0 : 1);
  }
  BtnSerch_Click();
}

// Shared by adding and editing, so a save from either one refreshes the list.
void frmGoodSale::ConnectEditor(EditorForm& editor) {
  editor.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
}

void frmGoodSale::AddSale() {
  OpenForNew<dlgUpdateGoodSale>([this](dlgUpdateGoodSale& editor) { ConnectEditor(editor); });
}

void frmGoodSale::EditChosen() {
  if (!HasRows()) return;
  EditChosenRow(Caption() + QStringLiteral(" 수정"), [this](const QString& key) {
    // A QPointer turns null when its form is destroyed. Sp_GetSale() can close the editor, and a
    // plain pointer would then be left dangling for the test below.
    QPointer<dlgUpdateGoodSale> editor = &forms::Get<dlgUpdateGoodSale>();
    editor->SetCaption(QStringLiteral("판매 수정"));
    editor->Label6->setText(QStringLiteral("판매 수정"));
    // The same form class also adds sales, so its mode and captions are set for editing before the
    // sale is loaded.
    editor->pboolAdd = false;
    ConnectEditor(*editor);
    editor->Sp_GetSale(key.toInt());
    // A sale deleted elsewhere closed the editor: nothing to show.
    return Loaded{editor && editor->IsLoaded() ? editor.data() : nullptr, key};
  });
}

// The question quotes the sale date of the active row and is put together before DeleteChosenRow()
// runs, which is why an empty list is turned away first.
void frmGoodSale::DeleteChosen() {
  if (!HasRows()) return;
  DeleteChosenRow({.chooseTitle = QStringLiteral("판매내역 삭제"),
                   .question = QStringLiteral("삭제확인 : ") +
                               GetCellText(fpSpread, ColumnOf("SaleDt"), fpSpread->ActiveRow()) +
                               QStringLiteral("일에 판매된 내역을 삭제하시겠습니까.?\r\n\r\n") +
                               QStringLiteral("※ 삭제시 해당 상품의 상태가 렌탈가능으로 자동 변경 됩니다."),
                   .questionTitle = QStringLiteral("판매 삭제"),
                   .done = QStringLiteral("삭제완료 : 정상적으로 해당 상품에 대한 판매내역이 삭제 되었습니다."),
                   .chooseText = QStringLiteral("삭제 : 삭제하실 대상을 선택하여 주십시오.")},
                  QStringLiteral("EXEC sD_Sale ?"));
}

// No statement or tax invoice of a sale is defined: after the right check
// the user is told so rather than met with nothing.
void frmGoodSale::SayNotSupported(int index) {
  // The buttons themselves ask for no right, so a user without the print right is stopped here and
  // does not reach the message.
  if (!CheckRightPrint(kGoodSaleModule)) return;
  // The title is the button's caption without its spaces: "명 세 서" becomes "명세서".
  MsgBox(QStringLiteral("준비중 : 해당 기능은 지원되지 않습니다."), vbOKOnly + vbInformation,
         BtnFunc(index)->text().remove(u' '));
}
