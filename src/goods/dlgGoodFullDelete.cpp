/*
 * Deletes goods in bulk, working from a copy of the rows that the open goods list shows. The first
 * activation copies them, all ticked; clicks on rows or on Check1 change the ticks, and RunBatch
 * sends the ticked goods to the database one by one, counts the outcomes, reports them and closes
 * the window. Hidden column 3 holds the tick as "1", and selected_ must follow each change to it.
 * While a run lasts, running_ and runBusy_ hold off buttons, clicks and closing.
 */
#include "goods/dlgGoodFullDelete.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ListWindow.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "core/UserSetMakeEXCEL.h"
#include "goods/GoodsGrid.h"
#include "goods/frmGood_Sub.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace vb;

FORM_FACTORY(dlgGoodFullDelete);

namespace {

const QString kGoodFullDeleteTitle = QStringLiteral("상품 일괄삭제");
const QString kMessageTitle = QStringLiteral("일괄삭제");
const QString kRunning = QStringLiteral("선택하신 상품을 일괄삭제 합니다....");
// CopyGoodsList copies column j to column j, so this grid has to keep the column numbers of the
// goods list.
constexpr int kGoodFullDeleteCols = 20;

const QColor kGoodFullDeleteTick(0xD0, 0x21, 0x21);

}  // namespace

dlgGoodFullDelete::dlgGoodFullDelete() : Form(QStringLiteral("dlgGoodFullDelete")) {
  SetCaption(kGoodFullDeleteTitle);
  EnterToNext = false;
  // The order matters: SetTick takes picture 0 for an empty box and 1 for a ticked one.
  ImgSelect << goods::TickBox(false, kGoodFullDeleteTick) << goods::TickBox(true, kGoodFullDeleteTick);
  auto* root = new QVBoxLayout(this);

  PLTitle = new QFrame(this);
  auto* title = new QHBoxLayout(PLTitle);
  Picture1 = new QLabel(PLTitle);
  title->addWidget(Picture1);
  auto* texts = new QVBoxLayout;
  Label4 = new QLabel(kGoodFullDeleteTitle, PLTitle);
  Label3 = new QLabel(QStringLiteral("(상품관리에서 검색된 상품리스트를 일괄삭제합니다. 단. 대여내역이 있는 상품은 "
                                     "자동으로 상품상태 '제외'처리가 됩니다.)"),
                      PLTitle);
  Label3->setWordWrap(true);
  texts->addWidget(Label4);
  texts->addWidget(Label3);
  title->addLayout(texts, 1);
  root->addWidget(PLTitle);

  Panel1 = new QFrame(this);
  auto* panel = new QHBoxLayout(Panel1);
  panel->setContentsMargins(0, 0, 0, 0);
  Check1 = new QCheckBox(QStringLiteral(" 전체선택"), Panel1);
  panel->addWidget(Check1);
  panel->addStretch();
  root->addWidget(Panel1);

  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  root->addWidget(fpSpread, 1);

  auto* status = new QHBoxLayout;
  lblSelectCnt = new QLabel(this);
  status->addWidget(lblSelectCnt);
  DataLoading = new QLabel(QStringLiteral("◎"), this);
  DataLoading->hide();
  status->addWidget(DataLoading);
  LblStatus = new QLabel(this);
  LblStatus->hide();
  status->addWidget(LblStatus, 1);
  PB = new QProgressBar(this);
  PB->setTextVisible(false);
  status->addWidget(PB);
  root->addLayout(status);

  Panel2 = new QFrame(this);
  auto* buttons = new QHBoxLayout(Panel2);
  Label2 = new QLabel(Panel2);
  buttons->addWidget(Label2);
  buttons->addStretch();
  BtnExcel = new QPushButton(QStringLiteral("엑셀변환"), Panel2);
  buttons->addWidget(BtnExcel);
  listwindow::BuildToolbar(Panel2, buttons, BtnFunc, {{0, "삭제(F2)"}, {1, "닫기(E)"}},
                           [this](int i) { BtnFunc_Click(i); });
  root->addWidget(Panel2);

  connect(BtnExcel, &QPushButton::clicked, this, [this] { BtnExcel_Click(); });
  // The clicked signal does not come from setChecked, so setting the box in code leaves the rows'
  // ticks alone.
  connect(Check1, &QCheckBox::clicked, this, [this] { Check1_Click(); });
  connect(fpSpread, &Spread::Click, this, [this](int col, int row) { fpSpread_Click(col, row); });
  resize(980, 560);
}

void dlgGoodFullDelete::Form_Load() {
  BusyGuard busy(this);
  Trap([this] { InitDeleteGrid(); });
}

void dlgGoodFullDelete::InitDeleteGrid() {
  Spread* s = fpSpread;
  s->SetReDraw(false);
  InitSpread(s);
  s->SetMaxCols(kGoodFullDeleteCols);
  s->SetRowHeight(0, 16);
  s->SetRowHeight(-1, 16);
  constexpr bool C = true;  // centred
  goods::SetGridColumns(s, {{2, "선택", 6, C}, {4, "상품번호", 10, C}, {5, "", 5}, {6, "", 6}, {7, "", 7},
                            {8, "상품명", 20, false, false, Spread::Rgb(241, 243, 250)}, {9, "셋트명", 10},
                            {10, "구분", 10}, {11, "규격", 10}, {12, nullptr, 10}, {13, nullptr, 10}, {14, "특징", 15},
                            {15, "시리얼", 11, false, false, Spread::Rgb(255, 255, 214)}, {16, "바코드", 11},
                            {17, "관리담당", 9, C}, {18, "영업소", 10, C}, {19, "구성품목", 30}, {20, "상품설명", 40}});
  // Of these seven columns only column 2, the tick box, is left visible by the line that hides
  // columns below, so it alone stays in place when scrolling.
  s->SetColsFrozen(7);
  s->SetScrollBarExtMode(true);
  // Hidden columns are still filled and read: column 1 is the key that RunBatch deletes by, column
  // 3 the tick.
  for (int c : {1, 3, 4, 5, 6, 7, 9, 14}) HideCol(s, c);
  s->SetMaxRows(0);
  s->SetReDraw(true);
}

// The goods list's rows as it shows them now: its current page only.
void dlgGoodFullDelete::Form_FirstActivate() {
  Trap([this] { CopyGoodsList(); });
}

// Without a loaded goods list n is 0, and the window shows an empty grid with Check1 cleared.
void dlgGoodFullDelete::CopyGoodsList() {
  DataLoading->show();
  // The loop below does not return to the event loop, so the sign has to be painted now to be
  // seen.
  DataLoading->repaint();
  LblStatus->setText(QStringLiteral("상품 리스트를 가지고 오고 있습니다..."));
  LblStatus->show();
  frmGood_Sub* list = forms::Existing<frmGood_Sub>();
  const int n = list && list->IsLoaded() ? list->fpSpread->MaxRows() : 0;
  // With a range of 0 to 0 a QProgressBar shows an endless busy animation, so the upper end is at
  // least 1.
  PB->setRange(0, qMax(n, 1));
  PB->setValue(0);
  fpSpread->SetMaxRows(n);
  for (int i = 1; i <= n; ++i) {
    // Copies all columns, including the list's own text in columns 2 and 3. SetTick therefore has
    // to come after it and replace that with this window's tick.
    for (int j = 1; j <= kGoodFullDeleteCols; ++j) fpSpread->SetText(j, i, list->fpSpread->GetText(j, i).trimmed());
    SetTick(i, true);
    PB->setValue(i);
  }
  selected_ = n;
  {
    // Check1 is only brought into line with the rows here, so none of its signals may go out.
    const QSignalBlocker hold(Check1);
    Check1->setChecked(n > 0);
  }
  ShowSelectedCount();
  LblStatus->hide();
  DataLoading->hide();
}

// Column 3 is the state the other methods read, column 2 just its picture. The count selected_ is
// left to the caller, which must adjust it and then show it.
void dlgGoodFullDelete::SetTick(int row, bool ticked) {
  fpSpread->SetText(3, row, ticked ? QStringLiteral("1") : QString());
  SetCellPicture(fpSpread, 2, row, ImgSelect.at(ticked ? 1 : 0));
}

void dlgGoodFullDelete::ShowSelectedCount() {
  lblSelectCnt->setText(QStringLiteral("※ ") + GroupedNumber(selected_) + QStringLiteral("개의 상품이 선택 되었습니다."));
}

// The column is ignored, so a click anywhere in a row turns its tick over. With 3 selected, a
// click on a ticked row leaves 2.
void dlgGoodFullDelete::fpSpread_Click(int, int row) {
  // The heading row (0) is no goods row.
  if (gBusy != 0 || row < 1 || row > fpSpread->MaxRows()) return;
  TrapSilently([&] {
    const bool ticked = GetCellText(fpSpread, 3, row) == QLatin1String("1");
    SetTick(row, !ticked);
    selected_ += ticked ? -1 : 1;
    ShowSelectedCount();
  });
}

void dlgGoodFullDelete::Check1_Click() {
  if (gBusy != 0) return;
  Trap([this] {
    // By the time the click is reported the box has already changed, so this is the new state.
    const bool all = Check1->isChecked();
    for (int r = 1; r <= fpSpread->MaxRows(); ++r) {
      SetTick(r, all);
      // Replaces the empty text SetTick has just written. Both count as not ticked, since the
      // readers compare with "1".
      if (!all) fpSpread->SetText(3, r, QStringLiteral("0"));
    }
    // Set from the row count and not step by step, so it is right whatever was ticked before.
    selected_ = all ? fpSpread->MaxRows() : 0;
    ShowSelectedCount();
  });
}

void dlgGoodFullDelete::BtnFunc_Click(int index) {
  if (gBusy != 0 || running_) return;
  if (index == 1) {
    Trap([this] { Unload(); });
    return;
  }
  // An empty grid ends here without a message; rows without a tick get the notice below.
  if (index != 0 || fpSpread->MaxRows() == 0) return;
  if (selected_ <= 0) {
    MsgBox(QStringLiteral("상품삭제 : 일괄 삭제하실 상품이 선택되지 않았습니다. 상품을 선택하신후 다시 실행하여 주십시오.!"),
           vbOKOnly + vbCritical, kMessageTitle);
    return;
  }
  // Any answer but Yes leaves the goods as they are.
  if (MsgBox(QStringLiteral("일괄삭제 : 선택하신 ") + GroupedNumber(selected_) +
                 QStringLiteral("개의 상품을 일괄삭제 하시겠습니까.?\r\n(대여내역이 있는 상품은 상품상태 '제외'처리가 됩니다.)"),
             vbYesNo + vbQuestion, kMessageTitle) != vbYes)
    return;
  RunBatch();
}

// Start and end of a run go through here so that both undo each other exactly. The busy guard
// lives in runBusy_ as long as the run does, because it has to outlast this method.
void dlgGoodFullDelete::SetRunning(bool running) {
  running_ = running;
  if (running) runBusy_.emplace();
  else runBusy_.reset();
  SetMousePointer(running ? vbHourglass : vbDefault);
  for (int i = 0; i < 2; ++i) BtnFunc(i)->setEnabled(!running);
  BtnExcel->setEnabled(!running);
  Check1->setEnabled(!running);
  DataLoading->setVisible(running);
  LblStatus->setVisible(running);
}

// No transaction spans the run: each good is its own call, so a refusal neither stops the loop nor
// takes back the goods before it.
void dlgGoodFullDelete::RunBatch() {
  const int rows = fpSpread->MaxRows();
  // Each ticked row adds to exactly one of the three, so together they make up selected_.
  int deleted = 0, setAside = 0, refused = 0;
  SetRunning(true);
  LblStatus->setText(kRunning);
  PB->setRange(0, qMax(rows, 1));
  PB->setValue(0);
  DataLoading->repaint();
  for (int i = 1; i <= rows; ++i) {
    if (GetCellText(fpSpread, 3, i) == QLatin1String("1")) {
      switch (DeleteBatchGood(GetCellText(fpSpread, 1, i).toLongLong())) {
        case Outcome::Deleted: ++deleted; break;
        case Outcome::SetAside: ++setAside; break;
        case Outcome::Refused: ++refused; break;
      }
      // A reported refusal clears the busy flag; the run is still under way.
      runBusy_->Renew();
    }
    // The bar counts rows, ticked or not, while the text counts goods done. With 5 selected, of
    // which 3 are deleted, 1 set aside and 1 refused, the text ends at 4 / 5.
    PB->setValue(i);
    LblStatus->setText(kRunning + GroupedNumber(deleted + setAside) + QStringLiteral(" / ") + GroupedNumber(selected_));
    // Painted at once, since the loop gives the event loop no turn.
    LblStatus->repaint();
  }
  // The connection stays open from one good to the next and is closed once, here.
  TrapSilently([] { DBCloseAll(); });
  // Has to come before the Unload below, which Form_QueryUnload cancels while running_ is set.
  SetRunning(false);
  QString text = QStringLiteral("삭제완료 : 선택하신 ") + GroupedNumber(deleted) +
                 QStringLiteral("개의 상품이 정상적으로 삭제 되었습니다.\r\n") + QStringLiteral("제외처리 : ") +
                 GroupedNumber(setAside) + QStringLiteral("개, 삭제실패 : ") + GroupedNumber(refused) + QStringLiteral("개");
  // A single refusal is enough to turn the information icon into a warning.
  MsgBox(text, vbOKOnly + (refused > 0 ? vbExclamation : vbInformation), kMessageTitle);
  Trap([this] { Unload(); });
}

// One call; the connection is tested before each, since a refusal reported
// by the previous call has closed it.
dlgGoodFullDelete::Outcome dlgGoodFullDelete::DeleteBatchGood(qint64 goodCd) {
  // Starts as refused, so a failed connection, a failed call or an error caught by Trap counts as
  // such without further code.
  Outcome outcome = Outcome::Refused;
  Trap([&] {
    if (!gAdoConn || gAdoConn->State() != adodb::adStateOpen) {
      if (!DBOpenConnectionWithRetry()) return;
    }
    // Login number 0 is passed as NULL, not as 0.
    const QVariant admin = gAdminCd == 0 ? QVariant() : QVariant(qint64(gAdminCd));
    if (!DBOpenRecordset(QStringLiteral("EXEC sD_BatchGoodS ?, ?"), {goodCd, admin})) return;
    // Only a BatchResult of "4" means set aside. Any other value, or a call that returns no row,
    // counts as deleted.
    const bool aside = !gAdoRs->Eof() && gAdoRs->Text(QStringLiteral("BatchResult")).trimmed() == QLatin1String("4");
    outcome = aside ? Outcome::SetAside : Outcome::Deleted;
  });
  return outcome;
}

void dlgGoodFullDelete::BtnExcel_Click() {
  if (gBusy != 0) return;
  // The export needs the print right of module B0002; without it nothing is written.
  if (!CheckRightPrint(QStringLiteral("B0002"))) return;
  Trap([this] { SpreadToExcel(fpSpread, this, Caption(), 0); });
}

// Closing waits for a run to end.
void dlgGoodFullDelete::Form_QueryUnload(bool& cancel, UnloadMode) {
  // Applies to every way of closing, as the mode is not looked at.
  if (running_) cancel = true;
}

bool dlgGoodFullDelete::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // F2 is first in the list and arrives as index 0, the deletion, with the same checks and
  // question as the button.
  return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
}
