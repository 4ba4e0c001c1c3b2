/*
 * Drives a grid of rental deliveries that the user narrows by search text, date range, delivery
 * tab and three combos. Columns() describes the grid together with the search and date choices,
 * and SetSpreadLayout applies it before a saved column view goes on top. When the list loads,
 * DeliveryFilter reads the controls, DeliveryArguments turns them into positional procedure
 * arguments, ListQuery wraps these for FillRows, and MergeOrders then joins the rows of each
 * order. Delivering a row or changing the column view opens a separate window, which reports back
 * through a callback that refreshes the list or reapplies the view.
 */
#include "rental_lists/frmRent_Send.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModCompareCombo.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "rental_lists/OrderListWindow.h"
#include "rental_lists/dlgUpdateOrderView.h"
#include "rental_lists/dlgUpdateSend.h"
#include "settings/ModGetSetupData.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FORM_FACTORY(frmRent_Send);

using namespace vb;

namespace {
const QString kRentSendModule = QStringLiteral("A0002");
const QString kRentSendTitle = QStringLiteral("배송관리");
// The commands beyond the common ones; a double click runs the delivery (1).
constexpr int kSendCmdOpenOrder = 0;
constexpr int kSendCmdDeliver = 1;
constexpr int kSendCmdColumnView = 2;
constexpr int kSendCmdSendSms = 6;
constexpr int kSendCmdSendMail = 7;
}  // namespace

frmRent_Send::frmRent_Send() : RentalListFrame(QStringLiteral("frmRent_Send"), kRentSendTitle, QString(), 4, {}) {
  // The actions run when a command is chosen, not here, so they see the grid and its active row as
  // they are at that moment. The Right value in each entry names the permission the command
  // belongs to; closing needs none.
  AddCommands({{kSendCmdOpenOrder, QStringLiteral("확인(F3)"), Qt::Key_F3, Right::Update, [this] { EditOrder(); }},
               {kSendCmdDeliver, QStringLiteral("배송처리"), 0, Right::Update, [this] { Deliver(); }},
               {kSendCmdColumnView, QStringLiteral("보기설정"), 0, Right::Update, [this] { ColumnView(); }},
               {kCmdExcel, QStringLiteral("엑셀(F6)"), Qt::Key_F6, Right::Print,
                [this] { ExportList(kRentSendModule, kRentSendTitle); }},
               {kCmdPrint, QStringLiteral("인쇄(F7)"), Qt::Key_F7, Right::Print,
                [this] { listwindow::PrintGrid(fpSpread, kRentSendModule); }},
               {kCmdClose, QStringLiteral("닫기(E)"), 0, Right::None, [this] { CloseList(); }},
               {kSendCmdSendSms, QStringLiteral("문자발송"), 0, Right::Etc, [this] { SendGridSms("CustNm", "HPhoneNo"); }},
               {kSendCmdSendMail, QStringLiteral("메일발송"), 0, Right::Etc,
                [this] { Trap([this] { MailGrid(ColumnOf("CustNm"), ColumnOf("MailAddr")); }); }}},
              kRentSendModule);
  // The branch filter comes from this form's own third combo, so the frame's agent combo is not
  // needed beside it.
  CbType->hide();
  CbAgent->hide();
  BtnSerchSub->hide();
  // The index is the meaning: 0 is the delivery method, 1 the carrier and 2 the branch.
  // LoadFilters, FillCombos and DeliveryFilter all rely on these positions, so they must change
  // together.
  for (int i = 0; i < 3; ++i) {
    CbSerchCd.Set(i, new QComboBox(this));
    AddToSearchBar(CbSerchCd(i));
    connect(CbSerchCd(i), &QComboBox::currentIndexChanged, this, [this] { BtnSerch_Click(); });
  }
}

void frmRent_Send::LoadFilters() {
  SetSpreadLayout();
  FillSearchColumns();
  FillDateKinds(0);
  // The number beside each caption stands for the choice in the query, where it travels as text;
  // the captions can change freely, the numbers cannot.
  FillFilter(CbSerchCd(0), QStringLiteral("   -  상품인도  -"),
             {{QStringLiteral("택배배송"), 1},
              {QStringLiteral("퀵서비스"), 2},
              {QStringLiteral("자체운반"), 3},
              {QStringLiteral("화물운송"), 4}});
  // The tab's position is sent to the procedure: 0 for all, 1 for undelivered, 2 for delivered.
  // Reordering the captions would change what each tab selects.
  FillTabs({QStringLiteral("       전  체       "), QStringLiteral("       미배송       "),
            QStringLiteral("      배송완료      ")},
           1);
}

void frmRent_Send::FillCombos() {
  SetComboBasicCode(CbSerchCd(1), QStringLiteral("21"), QString(),
                    QStringLiteral("   -  ") + GetGoodEtc5() + QStringLiteral("  -"), QString());
  // With gAgentCd 7 the combo is given "7"; with 0 it is given no agent code.
  SetComboAgent(CbSerchCd(2), gAgentCd != 0 ? QString::number(gAgentCd) : QString(), QStringLiteral(" -  접수영업소  -"));
}

// The newly chosen tab takes effect because the filter reads the current tab index when the list
// is queried.
void frmRent_Send::TabControl_Click() { BtnSerch_Click(); }

// Closing leaves an editor that it opened alone.
void frmRent_Send::Form_Unload(bool&) {}

// Order matters in two places. MergeOrders treats everything from GoodNm to GoodRemark as goods
// columns, so a column placed between them keeps one cell per line, while one placed outside is
// merged per order. The search and date entries count by position, so a new one belongs at the end
// of its group unless the procedure changes too.
listcolumns::Columns frmRent_Send::Columns() {
  namespace lc = listcolumns;
  return lc::Columns{
             {QString(), "RentKey", 5, lc::Key | lc::Hidden},
             {QStringLiteral("상태"), "SendStatusNm", 7, lc::Centred, nullptr, kGreen},
             {QStringLiteral("배송일시"), "SendDt", 9, lc::Centred},
             {QStringLiteral("계약상태"), "RStatus", 8, lc::Centred, nullptr, kYellow},
             {QStringLiteral("계약번호"), "RentCd", 12, lc::Centred},
             // Any other format keeps 12.
             {QStringLiteral("대여예정일"), "StartDt", DateTimeWidth(12), lc::Centred, nullptr, kGreen},
             {QStringLiteral("상품인도"), "InShipNm", 9, lc::Centred},
             {GetGoodEtc5(), "SendCoprNm", 9},
             {GetGoodEtc6(), "SendNo", 11},
             {QStringLiteral("고객성명"), "CustNm", 13, 0, nullptr, kBlue},
             {QStringLiteral("전화번호"), "TelNo", 11},
             {QStringLiteral("휴대번호"), "HPhoneNo", 11},
             {QStringLiteral("주소"), "Address", 25},
             {QStringLiteral("상품명"), "GoodNm", 15, 0, nullptr, kYellow},
             {QStringLiteral("시리얼"), "SerialNo", 9},
             {QStringLiteral("셋트명"), "GoodTypeNm", 9},
             {QStringLiteral("규격"), "GoodUnitNm", 9},
             {GetGoodEtc1(), "GoodEtc1Nm", 9},
             {GetGoodEtc2(), "GoodEtc2Nm", 9},
             {QStringLiteral("특징"), "GoodRemark", 10},
             {QStringLiteral("비고사항"), "Remark", 25},
             {QStringLiteral("인도영업소"), "RAgentNm", 10, lc::Centred, nullptr, kYellow},
         } +
         StampColumns() +
         lc::Columns{
             {QString(), "MailAddr", 0, lc::Hidden},
             // The procedure takes the field's and the kind's place here.
             SearchEntry(QStringLiteral("고객성명"), "CustNm"),
             SearchEntry(QStringLiteral("전화번호"), "TelNo,HPhoneNo"),
             SearchEntry(QStringLiteral("주소"), "Address"),
             SearchEntry(QStringLiteral("상품명"), "GoodNm"),
             SearchEntry(QStringLiteral("계약번호"), "RentCd"),
             SearchEntry(GetGoodEtc6(), "SendNo"),
             SearchEntry(QStringLiteral("비고사항"), "Remark"),
             DateKindEntry(QStringLiteral("발송일시"), "SendDt"),
             DateKindEntry(QStringLiteral("대여예정일"), "S_Dt"),
         };
}

void frmRent_Send::SetSpreadLayout() {
  Trap([this] {
    LayOutColumns(3, 20, Columns());
    fpSpread->SetMaxRows(0);
    // Comes last because the saved view adjusts columns that must already be laid out.
    UseColView();
  });
}

void frmRent_Send::UseColView() {
  // Both columns passed here are hidden in Columns(): one holds the order key, the other the
  // address used for mailing.
  Trap([this] { listwindow::UseColView(fpSpread, QStringLiteral("SEND"), {KeyColumn(), ColumnOf("MailAddr")}); });
}

rentallists::Filter frmRent_Send::DeliveryFilter() const {
  rentallists::Filter f;
  f.search = SearchChoice();
  // A combo with nothing selected reports -1, which becomes 0, the first date kind. The tab below
  // is clamped the same way.
  f.search.dayKind = qMax(0, CbDays->currentIndex());
  f.tab = qMax(0, TabControl->Tab());
  f.ship = ChosenData(CbSerchCd(0));
  f.carrier = ChosenData(CbSerchCd(1));
  f.branch = ChosenData(CbSerchCd(2));
  return f;
}

// Values are matched by position, so their order must follow the procedure's parameters. A filter
// left unset goes as null rather than as zero or blank text: a search of three spaces trims to
// nothing and is sent as null. Dates go as eight digits, so 5 March 2024 becomes 20240305.
QVariantList frmRent_Send::DeliveryArguments(const rentallists::Filter& f) {
  const QString text = f.search.text.trimmed();
  return {QVariant::fromValue(qint32(qMax(0, f.search.field))),
          text.isEmpty() ? QVariant() : QVariant(text),
          QVariant::fromValue(qint32(f.search.dayKind)),
          f.search.from.toString(QStringLiteral("yyyyMMdd")),
          f.search.to.toString(QStringLiteral("yyyyMMdd")),
          QVariant::fromValue(qint32(f.tab)),
          f.ship.isValid() ? QVariant(f.ship.toString()) : QVariant(),
          f.carrier.isValid() ? QVariant(f.carrier.toLongLong()) : QVariant(),
          f.branch.isValid() ? QVariant(f.branch.toLongLong()) : QVariant(),
          OwnBranchArg(),
          GetStpType3()};
}

QVariantList frmRent_Send::DeliveryArguments() const { return DeliveryArguments(DeliveryFilter()); }

listquery::Query frmRent_Send::ListQuery(const rentallists::Filter& f) {
  const QVariantList args = DeliveryArguments(f);
  // The parameter count comes from the list itself, so adding an argument above widens the call
  // without a second edit.
  return {rentallists::ProcedureCall("sR_RentSend", int(args.size())), args};
}

void frmRent_Send::LoadDeliveryList() {
  WhileLoading([this](BusyGuard&) -> bool {
    // The counters have their own right and receive only the user's branch argument, so they do
    // not follow the search filters. Lacking this right skips the counters but still lets the list
    // load.
    if (CheckRightReadSum(kRentSendModule)) {
      adodb::Recordset rs;
      if (DBOpenRecordsetInto(rs, QStringLiteral("EXEC sGet_RentSendSum ?"), {OwnBranchArg()}) && rs.RecordCount() > 0) {
        ShowCounters(rs, {{"배송건수 : ", "ToTalcnt", " 건"},
                      {"배송완료 : ", "SendStatus1", " 건"},
                      {"금일대여예정 : ", "OrderToday", " 건"},
                      {"금일배송완료 : ", "SendStatus2", " 건"}},
                     true);
      }
    }
    if (!MayRead(kRentSendModule)) return false;
    // Redrawing stays off through both filling and merging, and is switched on again whether or
    // not the fill succeeded.
    fpSpread->SetReDraw(false);
    const bool filled = FillRows(ListQuery(DeliveryFilter()));
    if (filled) MergeOrders();
    fpSpread->SetReDraw(true);
    // Counts grid rows, so an order with three goods lines adds three.
    if (filled) ShowRecordCount(Caption(), fpSpread->MaxRows(), 0);
    return true;
  });
}

// The lines of one order (consecutive rows of one RentKey) share one cell in
// every order column and the row-number column; the goods columns (the goods
// name to its features) keep one cell per line, and so do the row numbers of
// the last order.
void frmRent_Send::MergeOrders() {
  Spread* s = fpSpread;
  const int rows = s->MaxRows(), cols = s->MaxCols();
  const int key = KeyColumn(), goodsFrom = ColumnOf("GoodNm"), goodsTo = ColumnOf("GoodRemark");
  int first = 1;
  // Runs one step past the last row so that the final order is closed too. For keys A A B B B, row
  // 3 closes A as a span of 2 from row 1, and row 6 closes B as a span of 3 from row 3. With no
  // rows or one row nothing is merged. Only neighbouring rows join, so the query must return an
  // order's lines together.
  for (int row = 2; row <= rows + 1; ++row) {
    if (row <= rows && GetCellText(s, key, row).trimmed() == GetCellText(s, key, first).trimmed()) continue;
    const int length = row - first;
    if (length > 1)
      for (int c = row <= rows ? 0 : 1; c <= cols; ++c)
        if (c < goodsFrom || c > goodsTo) s->AddCellSpan(c, first, 1, length);
    first = row;
  }
}

void frmRent_Send::EditOrder() {
  EditActiveOrder(QStringLiteral("대여 수정"), false);
}

void frmRent_Send::Deliver() {
  QString key;
  if (!RowKey(&key, QStringLiteral("배송처리 : 배송처리 하실 대상을 선택하여 주십시오."),
              QStringLiteral("배송처리"), vbExclamation))
    return;
  // Kept in the member because the customer name shown in the editor is read from this row.
  EditRow = fpSpread->ActiveRow();
  Trap([&] {
    // A fresh editor each time, so it starts from its defaults.
    if (auto* old = forms::Existing<dlgUpdateSend>()) old->Unload();
    auto& f = forms::Get<dlgUpdateSend>();
    f.lblCustNm->setText(u'(' + GetCellText(fpSpread, ColumnOf("CustNm"), EditRow).trimmed() +
                         QStringLiteral("님의 배송건을 처리합니다.)"));
    // Must be connected before the modal call, so the editor can already report back while it is
    // open. The callback reruns the search, since a delivery can move the order to another tab.
    f.ConnectOpener(this, Name(), [this](const QString&) { BtnSerch_Click(); });
    // Loads the chosen order into the editor before it becomes visible.
    f.Sp_GetSend(int(key.toLongLong()));
    f.ShowModal();
  });
}

// A new instance each time, not modal; it applies its choice through UseColView.
void frmRent_Send::ColumnView() {
  Trap([this] {
    if (auto* old = forms::Existing<dlgUpdateOrderView>()) old->Unload();
    auto& view = forms::Get<dlgUpdateOrderView>();
    view.nType = 2;
    // Only the column layout is reapplied; the rows need no new query.
    view.ConnectOpener(this, Name(), [this](const QString&) { UseColView(); });
    view.ShowModeless();
  });
}
