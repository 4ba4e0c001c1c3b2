/*
 * Shows one rental's money in a modal dialog: six summary labels above a grid that holds either
 * its payment rows or its statement lines. Open loads the form, fills the grid and then the
 * labels, and ends in ShowModal. A tab change lays the grid out again from the column table Shown
 * picks and runs the matching query through BindQuery. Both queries take the rental from rentKey_,
 * which Sp_GetPaymentView stores, so that method has to run first. While gBusy is not 0, button
 * clicks, tab changes and keys do nothing.
 */
#include "billing/dlgRentPaymentView.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/ListColumns.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserSetMakeEXCEL.h"
#include "database/procedures/customers.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgRentPaymentView);

using namespace vb;

namespace {

const QString kRentPaymentViewTitle = QStringLiteral("수납내역");
// The order is shared: Open fills PLInformat 0 to 5 in this sequence, and the statement editor is
// handed labels 0 and 1 as contract number and name.
const char* const kRentPaymentViewCaptions[] = {"계약번호", "대여자명", "대여구분", "총정산요금", "입금금액", "미수금액"};

namespace lc = listcolumns;

// The kind beside each amount: bills and refunds are no payments.
const lc::Columns kRentPaymentViewPayments = {
    {QString(), "OrderPayID", 0, lc::Key | lc::Hidden},
    {QStringLiteral("입금일시"), "PaidDt", 10, lc::Centred, nullptr, Spread::Rgb(0xF3, 0xF5, 0xF6)},
    {QStringLiteral("구분"), "PayStatusNm", 6, lc::Centred},
    {QStringLiteral("타입"), "PayTypeNm", 10, lc::Centred},
    {QStringLiteral("수금방식"), "PaidTypeNm", 10, lc::Centred},
    {QStringLiteral("입금금액"), "PaidAmt", 10, lc::Number, nullptr, Spread::Rgb(0xFF, 0xFF, 0xD6)},
    {QStringLiteral("메모사항"), "Remark", 25},
    {QStringLiteral("처리자"), "AdminNm", 8, lc::Centred},
    {QStringLiteral("등록일시"), "RegDt", 18},
    {QString(), "CashCd", 0, lc::Hidden},
};
// The second entry of each column is a name that the query in Sp_GetRentPrint selects, so renaming
// an alias there means renaming it here.
const lc::Columns kRentPaymentViewStatements = {
    {QStringLiteral("순번"), "EstSeq", 0, lc::Hidden},
    {QStringLiteral("청구월"), "EstMonth", 8, lc::Centred, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {QStringLiteral("발행번호"), "EstNo", 14, lc::Centred},
    {QStringLiteral("차량번호"), "CarNo", 10, lc::Centred},
    {QStringLiteral("차량모델"), "CarNm", 14, 0, nullptr, Spread::Rgb(0xE4, 0xEA, 0xF4)},
    {QStringLiteral("대여기간"), "Period", 30, lc::Centred},
    {QStringLiteral("대여요금"), "OUnit", 10, lc::Number},
    {QStringLiteral("공급가액"), "OAmt", 10, lc::Number},
    {QStringLiteral("부가세"), "OVat", 9, lc::Number},
    {QStringLiteral("총청구액"), "OTAmt", 10, lc::Number, nullptr, Spread::Rgb(0xF3, 0xF5, 0xF6)},
    {QStringLiteral("비고사항"), "Remark", 20},
};

}  // namespace

dlgRentPaymentView::dlgRentPaymentView() : Form(QStringLiteral("dlgRentPaymentView")) {
  SetCaption(QStringLiteral("수납내역 보기"));
  auto* root = new QVBoxLayout(this);
  auto* info = new QGroupBox(QStringLiteral("대여 및 수납정보"), this);
  auto* infoGrid = new QGridLayout(info);
  // Two rows of three caption and value pairs: i = 4 puts its caption in row 1, column 2 and its
  // value in column 3.
  for (int i = 0; i < 6; ++i) {
    infoGrid->addWidget(new QLabel(QString::fromUtf8(kRentPaymentViewCaptions[i]), info), i / 3, (i % 3) * 2);
    PLInformat.Set(i, new QLabel(info));
    PLInformat(i)->setObjectName(forms::ControlName("PLInformat", i));
    PLInformat(i)->setFrameShape(QFrame::Panel);
    infoGrid->addWidget(PLInformat(i), i / 3, (i % 3) * 2 + 1);
  }
  root->addWidget(info);
  PLTitle = new QLabel(QStringLiteral(" 수납 내역"), this);
  root->addWidget(PLTitle);
  TabControl = new ::TabControl(this);
  TabControl->AddTab(QStringLiteral("       수납내역       "));
  TabControl->AddTab(QStringLiteral("       명세서내역       "));
  root->addWidget(TabControl);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  auto* buttons = new QHBoxLayout;
  BtnFunc.Set(2, new QPushButton(QStringLiteral("명세서 발행"), this));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("엑셀(F6)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  buttons->addWidget(BtnFunc(2));
  buttons->addStretch();
  for (int i : {0, 1}) buttons->addWidget(BtnFunc(i));
  for (int i : {0, 1, 2}) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  // Issuing a statement belongs to the statement tab, so the button stays hidden until
  // TabControl_Click shows it.
  BtnFunc(2)->hide();
  root->addLayout(buttons);
  // Connected last, because the handler uses the grid and the buttons built above.
  connect(TabControl, &::TabControl::Click, this, [this] { TabControl_Click(); });
  resize(820, 520);
}

void dlgRentPaymentView::Open(qint32 rentKey) {
  auto& view = forms::Get<dlgRentPaymentView>();
  view.Load();
  view.Sp_GetPaymentView(rentKey);
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // The left join keeps a rental whose customer row is missing. If no row comes back, the
    // callback does not run and the labels keep their text.
    DBReadRows(QStringLiteral("SELECT R.RentCd, C.CustNm, func_GetSysCodeName('10', R.RType) AS RTypeNm, "
                              "R.RentToTalAmt, R.NetPaidAmt, ") +
                   database::customers::OrderOwedSql(QStringLiteral("R")) +
                   QStringLiteral(" AS OwedAmt FROM RentOrder R LEFT JOIN Customer C ON C.CustCd = R.CustCd "
                                  "WHERE R.RentKey = ?"),
               {rentKey}, [&](const adodb::Cursor& row) {
                 // One counter runs through both loops: the texts take labels 0 to 2, the amounts
                 // 3 to 5.
                 int i = 0;
                 for (const char* field : {"RentCd", "CustNm", "RTypeNm"})
                   view.PLInformat(i++)->setText(row.Text(QString::fromLatin1(field)).trimmed());
                 for (const char* field : {"RentToTalAmt", "NetPaidAmt", "OwedAmt"})
                   view.PLInformat(i++)->setText(
                       Won(row.Int(row.Column(QString::fromLatin1(field))), WonZero::Shown) + QStringLiteral("원"));
               });
    DBCloseAll();
  });
  view.ShowModal();
}

void dlgRentPaymentView::Form_Load() {
  BusyGuard busy(this);
  Trap([this] { InitPaymentViewGrid(); });
}

// Runs on load and again on each tab change, because the two tables differ in their columns.
// Setting the rows to 0 keeps lines of the former tab from standing under the new headings.
void dlgRentPaymentView::InitPaymentViewGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetRowHeight(0, 18);
  s->SetRowHeight(-1, 18);
  const lc::Columns& table = Shown();
  s->SetMaxCols(int(lc::GridColumns(table).size()));
  lc::LayOut(s, table);
  s->SetMaxRows(0);
  s->SetReDraw(true);
}

// An index below 0 also counts as the payments tab, so there is a table to lay out whatever the
// tab control returns.
const listcolumns::Columns& dlgRentPaymentView::Shown() const {
  return TabControl->Tab() <= 0 ? kRentPaymentViewPayments : kRentPaymentViewStatements;
}

// The SQL must have exactly one placeholder, for the rental key, and must belong to the tab now
// shown, since the result's names are matched against Shown(). Without a connection it returns and
// leaves the grid as it is.
void dlgRentPaymentView::BindQuery(const QString& sql) {
  if (!DBOpenConnectionWithRetry()) return;
  DBFillGrid(
      fpSpread, sql, {rentKey_.toLongLong()}, [this](const QStringList& names) { return lc::FieldsOf(names, Shown()); },
      std::function<void(const adodb::Cursor&)>());
  DBCloseAll();
}

void dlgRentPaymentView::Sp_GetPaymentView(int nRentKey) {
  if (gBusy != 0) return;
  BusyGuard busy(this);
  SetMousePointer(vbHourglass);
  // Stored before the query, which binds it, and kept for later tab changes and the statement
  // editor.
  rentKey_ = QString::number(nRentKey);
  // The fee type by its current name, which follows the settings.
  Trap([this] {
    // Rows without a paid date come last, the others newest first, with the higher OrderPayID
    // first within equal dates: 2024-05-10, 2024-05-03, then an open bill. A PayStatus other than
    // 0 or 1 is shown as a refund.
    BindQuery(QStringLiteral(
        "SELECT P.OrderPayID, P.PaidDt, "
        "CASE P.PayStatus WHEN '0' THEN '입금' WHEN '1' THEN '미수' ELSE '환불' END AS PayStatusNm, "
        "COALESCE((SELECT T.PayTypeNm FROM BasicPayCode T WHERE T.PayType = P.PayType), '') AS PayTypeNm, "
        "COALESCE((SELECT B.Value1 FROM BasicCode B WHERE B.BasicCd = P.PaidType), '') AS PaidTypeNm, P.PaidAmt, "
        "P.Remark, (SELECT A.AdminNm FROM Admin A WHERE A.AdminCd = P.AdminCd) AS AdminNm, P.RegDt, P.CashCd "
        "FROM OrderPayment P WHERE P.RentKey = ? "
        "ORDER BY CASE WHEN P.PaidDt IS NULL OR P.PaidDt = '' THEN 1 ELSE 0 END, P.PaidDt DESC, P.OrderPayID DESC"));
  });
  SetMousePointer(vbDefault);
}

void dlgRentPaymentView::Sp_GetRentPrint() {
  // The billing month is the statement's own date; a line holds only "MM-DD".
  Trap([this] {
    // The first seven characters of EstDt make the month, "2024-05" from "2024-05-10". Joining
    // text with a null gives null, so each end of the period falls back to an empty text: a
    // missing start still shows " ~ 05-31". The inner join drops lines that have no statement
    // header.
    BindQuery(QStringLiteral(
        "SELECT A.EstSeq, substr(M.EstDt, 1, 7) AS EstMonth, M.EstNo, A.CarNo, COALESCE(A.CarNm, A.GoodNm) AS CarNm, "
        "COALESCE(A.EstSDT, '') || ' ~ ' || COALESCE(A.EstEDT, '') AS Period, A.OUnit, A.OAmt, A.OVat, A.OTAmt, "
        "A.Remark "
        "FROM EstimateSub A INNER JOIN EstimateMst M ON M.EstCd = A.EstCd WHERE M.RentKey = ? "
        "ORDER BY A.RegDt DESC, A.EstSeq DESC"));
  });
}

void dlgRentPaymentView::TabControl_Click() {
  if (gBusy != 0) return;
  // Comes before either query, so that the rows land in columns already laid out for the new tab.
  Trap([this] { InitPaymentViewGrid(); });
  if (TabControl->Tab() == 1) {
    BtnFunc(2)->show();
    Sp_GetRentPrint();
  } else {
    BtnFunc(2)->hide();
    Sp_GetPaymentView(rentKey_.toInt());
  }
}

// Index 0 exports the grid as the current tab shows it, 1 closes, and 2 opens the statement
// editor, but on the statement tab only.
void dlgRentPaymentView::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) {
    Trap([this] { SpreadToExcel(fpSpread, this, kRentPaymentViewTitle, 0); });
  } else if (index == 1) {
    Unload();
  } else if (index == 2 && TabControl->Tab() == 1) {
    Trap([this] {
      // The editor is reached by name alone, so its members and controls are strings here that the
      // compiler does not check. A rename in the editor has to be repeated in these calls.
      Form* editor = forms::GetByName(QStringLiteral("dlgUpdateRentPrint"));
      if (!editor) return;
      forms::SetMember(editor, "pboolAdd", true);
      forms::SetMember(editor, "pFrm", Name());
      forms::SetControlText(editor, QStringLiteral("txtUpdate(4)"), PLInformat(1)->text());
      forms::SetControlText(editor, QStringLiteral("PLtxtBack(4)"), PLInformat(0)->text());
      // The rental's lines come in, and the statement is kept as this rental's.
      forms::Call(editor, "SetTarget", {0, rentKey_.toInt()});
      editor->ShowModal();
      // Read again after the editor's ShowModal returns, so that a statement saved there appears
      // in the list.
      Sp_GetRentPrint();
    });
  }
}

// True marks the key as used up. While busy that goes for every key, so neither F6 nor Escape can
// start an export or close the form in the middle of a query.
bool dlgRentPaymentView::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (gBusy != 0) return true;
  if (key == Qt::Key_F6) {
    BtnFunc_Click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    BtnFunc_Click(1);
    return true;
  }
  return false;
}
