/*
 * Lets the user pick a workbook of collected payments and shows its rows in a grid. Choosing a
 * file fills the hidden TempfpSpread, then TakeSheet passes that raw text through
 * paymentsheet::TakeRows and copies the result into fpSpread. The start button looks only at the
 * row count of fpSpread, so that grid is the state the two steps share. The button handlers and
 * the close request test gBusy first, which keeps them from cutting into work under way.
 */
#include "billing/dlgUpdatePay_EXCEL.h"

#include "billing/PaymentSheet.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/SheetRead.h"
#include "platform/clock/AppClock.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/SheetImport.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(dlgUpdatePay_EXCEL);

using namespace vb;

dlgUpdatePay_EXCEL::dlgUpdatePay_EXCEL() : Form(QStringLiteral("dlgUpdatePay_EXCEL")) {
  SetCaption(QStringLiteral("수납등록"));
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  Label4 = new QLabel(QStringLiteral("수납등록"), this);
  QFont bold = Label4->font();
  bold.setBold(true);
  Label4->setFont(bold);
  root->addWidget(Label4);
  Label3 = new QLabel(QStringLiteral("(1열 : 청구월(YYYY-MM), 2열 : 고객번호, 3열 : 고객성명, 4열 : 주민(사업)번호, "
                                     "5열 : 수납타입, 6열 : 수금금액)"),
                      this);
  Label3->setWordWrap(true);
  root->addWidget(Label3);

  auto* file = new QHBoxLayout;
  Label8 = new QLabel(QStringLiteral("파일선택"), this);
  file->addWidget(Label8);
  PlPath = new QLabel(this);
  PlPath->setObjectName(QStringLiteral("PlPath"));
  PlPath->setFrameShape(QFrame::StyledPanel);
  file->addWidget(PlPath, 1);
  BtnSerch = new QPushButton(QStringLiteral("찾아보기"), this);
  file->addWidget(BtnSerch);
  CbExcelSheet = new QComboBox(this);
  CbExcelSheet->setObjectName(QStringLiteral("CbExcelSheet"));
  file->addWidget(CbExcelSheet);
  Label2 = new QLabel(QStringLiteral("수납일시"), this);
  file->addWidget(Label2);
  DTPicker1 = new DTPicker(this);
  DTPicker1->setObjectName(QStringLiteral("DTPicker"));
  file->addWidget(DTPicker1);
  root->addLayout(file);
  Label5 = new QLabel(
      QStringLiteral("※ 엑셀파일 확장자 : Excel 97-2003 통합문서 형식, 전체 셀 서식 : 텍스트 형식 필수!!!"), this);
  root->addWidget(Label5);

  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 3);
  lblCnt = new QLabel(QStringLiteral("총 0건의 청구자료가 검색되었습니다."), this);
  root->addWidget(lblCnt);
  fpSpreadError = new Spread(this);
  root->addWidget(fpSpreadError, 1);
  Label1 = new QLabel(QStringLiteral("총 0건의 오류데이터가 검색되었습니다."), this);
  root->addWidget(Label1);
  TempfpSpread = new Spread(this);
  // Never shown: it holds the sheet as read, so that TakeSheet can pick rows from it without the
  // user seeing the raw cells.
  TempfpSpread->hide();

  DataLoading = sheetread::MakeLoadingNotice(this);

  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("시작(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  // Inside a QDialog a push button is auto-default and answers Enter; switched off, Enter presses
  // neither of these two. The lambda copies i because the loop variable is gone when the click
  // arrives.
  for (int i : {0, 1}) {
    BtnFunc(i)->setAutoDefault(false);
    bar->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(bar);
  connect(BtnSerch, &QPushButton::clicked, this, [this] { BtnSerch_Click(); });
  resize(760, 560);
}

// Both grids get their columns from the same lambda. Row 0 is the heading and grid columns count
// from 1 while the title list counts from 0, so titles[0] lands in column 1. The number format
// goes on column kColumns, the last one, which holds the amount.
void dlgUpdatePay_EXCEL::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    auto layOut = [](Spread* s, const QList<const char*>& titles, const QList<int>& centred) {
      InitSpread(s);
      s->SetMaxCols(int(titles.size()));
      for (int c = 1; c <= titles.size(); ++c) s->SetText(c, 0, QString::fromUtf8(titles[c - 1]));
      for (int c : centred) SetColAlign(s, qint16(c), 2);
      s->SetMaxRows(0);
      ShowAtLeastRows(s);
    };
    layOut(fpSpread, {"청구월", "고객번호", "고객성명", "주민(사업)", "수납타입", "수금금액"}, {1, 2, 3, 5});
    SetColNumber(fpSpread, paymentsheet::kColumns);
    layOut(fpSpreadError, {"청구월", "고객번호", "고객성명", "오류메시지"}, {1, 2, 3});
    DTPicker1->SetDate(appclock::Today());
  });
}

// The loading notice is centred by hand: a notice 200 wide in a form 760 wide starts at x = 280.
void dlgUpdatePay_EXCEL::Form_Resize() {
  DataLoading->move((width() - DataLoading->width()) / 2, (height() - DataLoading->height()) / 2);
}

// When no sheet was read the handler returns at once and leaves the grid and the count as this
// method found them. Otherwise the count is written even for a refused sheet, where it shows 0
// rows. TakeSheet has already told the user about a refusal, so only success is reported here.
void dlgUpdatePay_EXCEL::BtnSerch_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    if (!sheetread::ChooseAndReadFirstSheet(this, PlPath, CbExcelSheet, TempfpSpread, &handle_, DataLoading)) return;
    const bool taken = TakeSheet();
    lblCnt->setText(QStringLiteral("총 ") + GroupedNumber(fpSpread->MaxRows()) +
                    QStringLiteral("개의 데이터를 가지고 왔습니다."));
    // Hidden before the message box, which would otherwise stand over a notice that still says
    // loading.
    DataLoading->hide();
    if (taken)
      MsgBox(QStringLiteral("정상적으로 수납데이터를 가지고 왔습니다.!"), vbOKOnly + vbInformation,
             QStringLiteral("엑셀 추출완료!!!"));
  });
}

// The callback receives (row, col) but GetCellText wants (col, row), so the swap is deliberate.
// LastImportFormulas takes no grid or handle, so this has to run directly after the read that
// filled TempfpSpread.
bool dlgUpdatePay_EXCEL::TakeSheet() {
  Spread* t = TempfpSpread;
  const paymentsheet::Taken taken = paymentsheet::TakeRows(
      [t](int row, int col) { return GetCellText(t, col, row); }, t->MaxRows(), workbook::LastImportFormulas());
  // A sheet of nothing shows nothing: rows of an earlier sheet never stand
  // beside the new file's path.
  Spread* s = fpSpread;
  // Going through 0 rows drops the old cells before the new ones are made. Results count from 0
  // and grid cells from 1: taken.rows[0][5], the first amount, goes to column 6 of row 1.
  s->SetReDraw(false);
  s->SetMaxRows(0);
  s->SetMaxRows(int(taken.rows.size()));
  for (int r = 0; r < taken.rows.size(); ++r)
    for (int c = 0; c < paymentsheet::kColumns; ++c) s->SetText(c + 1, r + 1, taken.rows[r][c]);
  s->SetReDraw(true);
  // 0 means that no amount is a formula; any other value is the row number named in the message.
  if (taken.formulaRow == 0) return true;
  MsgBox(QStringLiteral("수금금액 : %1행의 수금금액이 수식입니다. 수식을 값으로 바꾸어 저장한 뒤 다시 선택하여 주십시오.!")
             .arg(taken.formulaRow),
         vbOKOnly + vbCritical, QStringLiteral("수식 포함"));
  return false;
}

// Index 1 closes and returns first, so the row check below belongs to the start button alone.
void dlgUpdatePay_EXCEL::BtnFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) {
    Unload();
    return;
  }
  // The check only: the sheet's payments are not booked from here.
  if (fpSpread->MaxRows() == 0)
    MsgBox(QStringLiteral("수납내역 없음 : 수납을 반영하실 데이터가 없습니다. 확인하여 주십시오.!!!"),
           vbOKOnly + vbCritical, QStringLiteral("수납내역 없음"));
}

// Covers closing by other ways than the close button, which has its own gBusy test.
void dlgUpdatePay_EXCEL::Form_QueryUnload(bool& cancel, UnloadMode) {
  if (gBusy != 0) cancel = true;
}

// The callback takes a button index, so a key runs the same BtnFunc_Click, with its busy test, as
// the mouse does.
bool dlgUpdatePay_EXCEL::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}
