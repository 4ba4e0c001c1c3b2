/*
 * Lists the rentals to bill for a chosen month and writes the bills of the ticked rows in one run.
 * A search empties the grid, fills it from a stored procedure and ticks every row; a click on a
 * row turns its tick over. WriteBills gathers the ticked rows and hands them to
 * billing::WriteMonthBills, then tells the opener through the saved signal and closes the dialog.
 * The tick of a row exists only as the picture in its cell, while ticked_ is a running count
 * beside it, so code that changes one must change the other.
 */
#include "billing/dlgUpdatePay_Target.h"

#include "billing/BillRun.h"

#include "core/DBConnect.h"
#include "core/ListColumns.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "core/UserSetMakeEXCEL.h"
#include "goods/GoodsGrid.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdatePay_Target);

using namespace vb;

namespace {

// Both the first year in the list and the offset of its index: 2024 stands at index 24. Changing
// it moves the two together.
constexpr int kPayTargetFirstYear = 2000;
namespace lc = listcolumns;

// The targets as the bill target procedure names them.
const lc::Columns kPayTargetColumns = {
    {QStringLiteral("번호"), "RentKey", 0, lc::Key | lc::Centred | lc::Hidden},
    {QStringLiteral("선택"), "Chk", 4, lc::Centred},
    {QStringLiteral("청구월"), "ReqMonth", 10, lc::Centred, nullptr, 0xD6FFFF},
    {QStringLiteral("고객번호"), "CustCd", 8, lc::Centred, nullptr, 0xD6FFFF},
    {QStringLiteral("고객성명"), "CustNm", 12, 0, nullptr, 0xF4EAE4},
    {QStringLiteral("주민/사업"), "JuminNo", 14},
    {QStringLiteral("결제일"), "PayDt", 6, lc::Centred},
    {QStringLiteral("청구금액"), "PaidAmt", 10, lc::Number, nullptr, 0xF1FCF7},
    {QStringLiteral("납부방식"), "PayType", 9, lc::Centred},
    {QStringLiteral("결제기관"), "BankNm", 12},
    {QStringLiteral("예금주명"), "DepositNm", 10},
    {QStringLiteral("주민번호"), "PayJuminNo", 14},
    {QStringLiteral("계좌(카드)"), "AccountNo", 18},
    {QString(), "CustKey", 0, lc::Hidden},
};
// The tick of a row, and what the run writes of it.
const int kPayTargetTick = lc::ColumnOf(kPayTargetColumns, "Chk");
// Columns are found by field name, so inserting or moving one in the table needs no change here.
// These constants must stay below kPayTargetColumns, because globals of one source file are
// initialised from top to bottom.
const int kPayTargetRentKey = lc::ColumnOf(kPayTargetColumns, "RentKey");
const int kPayTargetCustomer = lc::ColumnOf(kPayTargetColumns, "CustKey");
const int kPayTargetAmount = lc::ColumnOf(kPayTargetColumns, "PaidAmt");

}  // namespace

dlgUpdatePay_Target::dlgUpdatePay_Target() : Form(QStringLiteral("dlgUpdatePay_Target")) {
  SetCaption(QStringLiteral("청구내역 작성"));
  auto* root = new QVBoxLayout(this);
  LblTitle = new QLabel(QStringLiteral("청구내역 작성"), this);
  root->addWidget(LblTitle);
  root->addWidget(new QLabel(
      QStringLiteral("(대여구분 : 월렌탈, 계약상태 : 출고중인 렌탈건에 대해서 청구내역을 작성합니다.)"), this));
  auto* bar = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    CbMonth.Set(i, new QComboBox(this));
    CbMonth(i)->setObjectName(forms::ControlName("CbMonth", i));
    bar->addWidget(CbMonth(i));
  }
  BtnSerch = new QPushButton(QStringLiteral("검색"), this);
  bar->addWidget(BtnSerch);
  bar->addStretch();
  lblCnt = new QLabel(this);
  bar->addWidget(lblCnt);
  root->addLayout(bar);
  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  DataLoading = new QLabel(QStringLiteral("데이터 로딩중..."), this);
  DataLoading->hide();
  PLDataPB = new QWidget(this);
  auto* pb = new QVBoxLayout(PLDataPB);
  Panel1 = new QLabel(PLDataPB);
  LblPBCaption = new QLabel(PLDataPB);
  PB = new QProgressBar(PLDataPB);
  pb->addWidget(Panel1);
  pb->addWidget(LblPBCaption);
  pb->addWidget(PB);
  root->addWidget(PLDataPB);
  // Shown only while WriteBills runs.
  PLDataPB->hide();
  auto* buttons = new QHBoxLayout;
  BtnExcel = new QPushButton(QStringLiteral("엑셀변환"), this);
  buttons->addWidget(BtnExcel);
  buttons->addStretch();
  BtnFunc.Set(0, new QPushButton(QStringLiteral("작성(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);
  // The order matters, since the code indexes 0 for unticked and 1 for ticked. These two pixmaps
  // are also the reference that Ticked compares with, so cells must be given these and not freshly
  // drawn ones.
  ImgStatus << goods::TickBox(false, Qt::darkBlue) << goods::TickBox(true, Qt::darkBlue);
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcel_Click(); });
  connect(fpSpread, &Spread::Click, this, &dlgUpdatePay_Target::fpSpread_Click);
  resize(900, 520);
}

// Fills the combos and selects the current month: on 2024-05-10 the year index is 24 and the month
// index 4. No search runs here, so the grid and the count start at zero.
void dlgUpdatePay_Target::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    const QDate today = appclock::Today();
    for (int y = kPayTargetFirstYear; y <= 2099; ++y)
      CbMonth(0)->addItem(QStringLiteral("   %1년").arg(y));
    // The zero padding is needed by BillingMonth, which takes the first two characters: "05월"
    // gives "05", whereas "5월" would put the letter into the key.
    for (int m = 1; m <= 12; ++m) CbMonth(1)->addItem(QStringLiteral("    %1월").arg(m, 2, 10, QLatin1Char('0')));
    CbMonth(0)->setCurrentIndex(today.year() - kPayTargetFirstYear);
    CbMonth(1)->setCurrentIndex(today.month() - 1);
    InitBillTargetGrid();
    ticked_ = 0;
    ShowCount();
  });
}

// Built from the displayed text: "   2024년" and "    05월" are trimmed and cut to "2024" and "05",
// giving "202405". A change to the item texts must keep the digits in front.
QString dlgUpdatePay_Target::BillingMonth() const {
  return CbMonth(0)->currentText().trimmed().left(4) + CbMonth(1)->currentText().trimmed().left(2);
}

void dlgUpdatePay_Target::ShowCount() {
  lblCnt->setText(QStringLiteral("총 ") + GroupedNumber(ticked_) + QStringLiteral("건의 청구자료가 검색되었습니다."));
}

// Also used to empty the grid before each search. Row 0 is the heading and row -1 addresses all
// rows, so both get the same height.
void dlgUpdatePay_Target::InitBillTargetGrid() {
  Trap([this] {
    Spread* s = fpSpread;
    s->SetReDraw(false);
    InitSpread(s);
    s->SetMaxCols(int(lc::GridColumns(kPayTargetColumns).size()));
    s->SetMaxRows(0);
    s->SetRowHeight(0, 16);
    s->SetRowHeight(-1, 16);
    lc::LayOut(s, kPayTargetColumns);
    s->SetReDraw(true);
  });
}

// The grid is emptied before connecting, so a failed connection leaves no rows of an earlier
// search on screen.
void dlgUpdatePay_Target::BtnSerch_Click() {
  if (gBusy != 0) return;
  InitBillTargetGrid();
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    LoadBillTargets();
    DBCloseAll();
  });
}

// Fills the grid for the month in the combos. The field names returned by the procedure are
// matched to kPayTargetColumns when the result arrives, so the order of its fields need not follow
// the grid.
void dlgUpdatePay_Target::LoadBillTargets() {
  BusyGuard busy(this);
  SetMousePointer(vbHourglass);
  DataLoading->show();
  // The load runs in this same thread, so the notice would not be drawn in time by the event loop;
  // repaint draws it at once.
  DataLoading->repaint();
  // The targets go into the grid as they are read, without a recordset.
  if (DBFillGrid(
          fpSpread, QStringLiteral("EXEC sGet_ChareTarget ?"), {BillingMonth()},
          [](const QStringList& names) { return lc::FieldsOf(names, kPayTargetColumns); },
          std::function<void(const adodb::Cursor&)>())) {
    // Every row comes ticked: the column's picture, which a click on a row
    // overrides for that cell alone.
    SetCellPicture(fpSpread, kPayTargetTick, -1, ImgStatus[1]);
    // Every row starts ticked, so the row count is the tick count.
    ticked_ = fpSpread->MaxRows();
    ShowCount();
  }
  SetMousePointer(vbDefault);
  DataLoading->hide();
}

// Compares the identity of the pixmap, not its pixels. Copies of a QPixmap share their cacheKey,
// while an equal picture drawn again has another one and would read as unticked.
bool dlgUpdatePay_Target::Ticked(int row) const {
  return fpSpread->PictureAt(kPayTargetTick, row).cacheKey() == ImgStatus[1].cacheKey();
}

// A click in any column turns the row's tick over and moves the count by one: of 3 targets,
// clicking row 2 leaves 2, and clicking it again gives 3.
void dlgUpdatePay_Target::fpSpread_Click(int, int row) {
  if (gBusy != 0) return;
  // Ticks belong to the data rows only.
  if (row < 1 || row > fpSpread->MaxRows()) return;
  Trap([&] {
    const bool on = !Ticked(row);
    SetCellPicture(fpSpread, kPayTargetTick, row, ImgStatus[on ? 1 : 0]);
    ticked_ += on ? 1 : -1;
    ShowCount();
  });
}

void dlgUpdatePay_Target::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) WriteBills();
  else if (index == 1) Unload();
}

// Collects the ticked rows, writes them and closes the dialog. Only an empty grid returns early
// and leaves it open, so that the user can search again.
void dlgUpdatePay_Target::WriteBills() {
  if (fpSpread->MaxRows() == 0) {
    MsgBox(QStringLiteral("청구내역을 작성하실 데이터가 없습니다. 청구년월을 선택하여 주십시오.!!!"), vbCritical,
           QStringLiteral("청구작성"));
    return;
  }
  const QString month = BillingMonth();
  QList<billing::MonthBill> run;
  // The keys and amounts as the search stored them: the amount column shows
  // its number grouped, which is not read back.
  run.reserve(ticked_);
  for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
    if (!Ticked(r)) continue;
    billing::MonthBill b;
    b.rentKey = fpSpread->CellValue(kPayTargetRentKey, r).toLongLong();
    b.custCd = fpSpread->CellValue(kPayTargetCustomer, r).toLongLong();
    b.amount = fpSpread->CellValue(kPayTargetAmount, r).toLongLong();
    run << b;
  }
  // Stays false if the body below returns early or fails, so success is reported only after
  // WriteMonthBills has said so.
  bool written = false;
  const int bills = int(run.size());
  Trap([&] {
    PLDataPB->show();
    // One step for each ticked row, with WriteMonthBills reporting its progress through the
    // callback below.
    PB->setRange(0, ticked_);
    PB->setValue(0);
    Panel1->setText(QStringLiteral("데이터 저장중"));
    LblPBCaption->setText(QStringLiteral("데이터 저장중......"));
    if (!DBOpenConnectionWithRetry()) return;
    // Local to the body, so it ends before the message box and the notice to the opener.
    BusyGuard busy(this);
    SetMousePointer(vbHourglass);
    // All bills of the run or none: a failed row rolls back those before it.
    written = billing::WriteMonthBills(month, run, [this](int n) { PB->setValue(n); });
  });
  // Placed after the trapped body so that an early return, such as one for a missing connection,
  // still removes the progress panel and the hourglass.
  PLDataPB->hide();
  SetMousePointer(vbDefault);
  // With nothing ticked the run is empty, and the dialog closes without a message or a signal.
  if (written && bills > 0) {
    MsgBox(QStringLiteral("정상적으로 청구내역이 생성되었습니다. 청구관리에서 확인하시길 바랍니다.!!!"), vbInformation,
           QStringLiteral("청구내역 생성!!!"));
    // Sent only after the bills are written, in a trap of its own, apart from closing the
    // connection and unloading.
    TrapSilently([&] { link_.Tell(opener_, [&] { emit saved(month); }); });
  }
  TrapSilently([] { DBCloseAll(); });
  Unload();
}

// Stores the link that WriteBills uses through link_ and opener_, so an opener has to connect
// before the run it wants to hear of.
void dlgUpdatePay_Target::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &dlgUpdatePay_Target::saved, opener_, opener, name, std::move(onSaved));
}

// The export is titled with the billing month of row 1, which the row test guarantees to exist.
void dlgUpdatePay_Target::BtnExcel_Click() {
  if (gBusy != 0 || fpSpread->MaxRows() == 0) return;
  Trap([this] {
    SpreadToExcel(fpSpread, this, GetCellText(fpSpread, lc::ColumnOf(kPayTargetColumns, "ReqMonth"), 1) + QStringLiteral(" 청구내역"), 0);
  });
}

// Both keys go through BtnFunc_Click and so respect gBusy. True marks the key as handled, even
// when the busy test made it do nothing.
bool dlgUpdatePay_Target::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F2) BtnFunc_Click(0);
  else if (key == Qt::Key_Escape) BtnFunc_Click(1);
  else return false;
  return true;
}
