/*
 * Builds and runs a dialog that lists codes, hands the chosen one back, and adds, edits or deletes
 * codes through a panel over the list. The grid's column numbers come from Columns, so the same
 * handlers serve lists laid out differently. Loading lays out the grid, the first activation reads
 * the rows, and later changes end in Search, which lays out and reads again. A save passes through
 * AcceptName and then FinishSave, with the connection open in between. User input is ignored while
 * gBusy is set.
 */
#include "codes/CodeListPicker.h"

#include "codes/CodePickerTargets.h"
#include "codes/CodesCommon.h"
#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

CodeListPicker::CodeListPicker(const QString& formName, const Columns& columns) : Form(formName), columns_(columns) {
  // Enter has its own meaning here: it searches from the text field and chooses in the grid.
  EnterToNext = false;
  resize(412, 631);
  auto* root = new QVBoxLayout(this);

  LblTitle.Set(1, new QLabel(this));
  BtnTopFunc.Set(1, new QPushButton(QStringLiteral("X"), this));
  root->addLayout(griddialog::Line({LblTitle(1), BtnTopFunc(1)}, LblTitle(1)));
  LblTitle.Set(0, new QLabel(this));
  LblTitle.Set(2, new QLabel(QStringLiteral("(해당 항목을 더블클릭 또는 선택버튼을 클릭하여 주십시오.!)"), this));
  root->addWidget(LblTitle(0));
  root->addWidget(LblTitle(2));

  auto* tabs = new QHBoxLayout;
  // Tab 0 lists the codes in use and tab 1 those out of use; UseFlag turns this index into the
  // stored flag.
  for (int i = 0; i < 2; ++i) {
    auto* col = new QVBoxLayout;
    BtnUse.Set(i, new QPushButton(i == 0 ? QStringLiteral("사용") : QStringLiteral("사용안함"), this));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(2);
    PicTolBtnLine.Set(i, line);
    col->addWidget(BtnUse(i));
    col->addWidget(line);
    tabs->addLayout(col);
    connect(BtnUse(i), &QPushButton::clicked, this, [this, i] { BtnUse_Click(i); });
  }
  tabs->addStretch();
  root->addLayout(tabs);

  TxtSerch = new QLineEdit(this);
  BtnMainFunc.Set(1, new QPushButton(QStringLiteral("검색"), this));
  BtnMainFunc.Set(0, new QPushButton(QStringLiteral("추가하기(F2)"), this));
  root->addLayout(griddialog::Line({TxtSerch, BtnMainFunc(1), BtnMainFunc(0)}, TxtSerch));

  fpSpread = new Spread(this);
  root->addWidget(fpSpread, 1);
  LblTotalCnt = new QLabel(this);
  root->addWidget(LblTotalCnt);

  BtnFunc.Set(0, new QPushButton(QStringLiteral("적용(F12)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(&E)"), this));
  root->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(0), BtnFunc(1)}));

  // The edit panel lies over the list.
  PlUpdate = new QGroupBox(this);
  // Empty at first: AddPanelField and AddPanelLine append to it in the order they are called, and
  // FinishPanel closes it.
  panelForm_ = new QVBoxLayout(PlUpdate);

  InstallByteLimit(TxtSerch, 40);
  for (int i = 0; i < 2; ++i) {
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
    connect(BtnMainFunc(i), &QPushButton::clicked, this, [this, i] { BtnMainFunc_Click(i); });
  }
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnTopFunc_Click(1); });
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] {
    if (gBusy == 0) BtnMainFunc_Click(1);
  });
  // The grid keeps F12 to itself otherwise.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  // Limits the key to this window and its children, so F12 elsewhere is not taken.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] {
    if (IsLoaded()) Form_KeyDown(Qt::Key_F12, Qt::NoModifier);
  });
  choice_ = new griddialog::RowChoice(fpSpread, columns_.mark);
  connect(fpSpread, &Spread::Click, this, &CodeListPicker::fpSpread_Click);
  connect(fpSpread, &Spread::DblClick, this, &CodeListPicker::fpSpread_DblClick);
  connect(fpSpread, &Spread::ButtonClicked, this, &CodeListPicker::fpSpread_ButtonClicked);
  connect(fpSpread, &Spread::KeyDown, this, [this](int& keyCode, int) {
    if (keyCode == 13) {
      // The key is cleared through the reference before the handler runs, so the grid has no Enter
      // left to act on; the handler may also unload the window.
      keyCode = 0;
      fpSpread_Enter();
    }
  });
}

// The index is the one by which the panel's box is reached later. AddCode clears boxes 0 to 2, so
// all three must have been added.
void CodeListPicker::AddPanelField(int index, QLabel* caption, QWidget* beside) {
  QFrame* back = nullptr;
  txtUpdate.Set(index, NewPanelBox(PlUpdate, back));
  PLtxtBack.Set(index, back);
  auto* line = new QHBoxLayout;
  line->addWidget(caption);
  line->addWidget(back, 1);
  if (beside) line->addWidget(beside);
  panelForm_->addLayout(line);
  InstallFocusTint(txtUpdate(index), back);
}

void CodeListPicker::AddPanelLine(QWidget* line) { panelForm_->addWidget(line); }

// To be called once, after the last field, as it puts the use choice and the buttons at the
// bottom. The radio buttons are indexed by the stored flag: 1 in use, 0 not.
void CodeListPicker::FinishPanel(QLabel* useCaption) {
  Option1.Set(1, new QRadioButton(QStringLiteral("사용"), PlUpdate));
  Option1.Set(0, new QRadioButton(QStringLiteral("사용안함"), PlUpdate));
  panelForm_->addLayout(griddialog::Line({useCaption, Option1(1), Option1(0)}));
  BtnUpdateFunc.Set(0, new QPushButton(QStringLiteral("확인"), PlUpdate));
  BtnUpdateFunc.Set(1, new QPushButton(QStringLiteral("취소"), PlUpdate));
  panelForm_->addLayout(griddialog::ButtonRow(nullptr, {BtnUpdateFunc(0), BtnUpdateFunc(1)}));
  // The panel belongs to no layout of the window, so its place and size are set by hand.
  PlUpdate->move(45, 166);
  PlUpdate->resize(322, 230);
  PlUpdate->hide();
  for (int i = 0; i < 2; ++i) connect(BtnUpdateFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateFunc_Click(i); });
}

void CodeListPicker::Form_Load() {
  BusyGuard busy(this);
  Trap([this] { InitListGrid(); });
  BtnUse_Look();
}

// The rows are read only now, after Form_Load has laid out the grid they go into.
void CodeListPicker::Form_FirstActivate() {
  Trap([this] {
    DBOpenConnectionWithRetry();
    LoadList();
    DBCloseAll();
  });
}

// Index and flag run opposite ways: tab 0 stands for "1".
QString CodeListPicker::UseFlag() const { return useTab_ == 0 ? QStringLiteral("1") : QStringLiteral("0"); }

QString CodeListPicker::PanelUseFlag() const { return Option1(1)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

// Asks before a name is stored twice. The query must return its count as "Cnt". On true the
// connection stays open for the write that follows, and FinishSave closes it; on false the panel
// is hidden and nothing may be written.
bool CodeListPicker::AcceptName(const QString& countSql, const QVariantList& args, const QString& name) {
  if (!DBOpenRecordset(countSql, args)) {
    // Reported; nothing is written.
    PlUpdate->hide();
    Search();
    return false;
  }
  if (gAdoRs->Int("Cnt") > 0 &&
      MsgBox(QStringLiteral("중복등록 : 이미 등록된 [") + name + QStringLiteral("] 라는 명칭이 있습니다. 그래도 계속 등록하시겠습니까?"),
             vb::vbYesNo + vb::vbQuestion, QStringLiteral("중복등록")) == vb::vbNo) {
    DBCloseAll();
    PlUpdate->hide();
    return false;
  }
  return true;
}

// Ends a save whether it worked or not: only a success is announced, but the list is read again
// either way, so it shows what is really stored.
void CodeListPicker::FinishSave(bool saved, const QString& caption) {
  if (saved) {
    PlUpdate->hide();
    const QString word = newCode_ ? QStringLiteral("등록") : QStringLiteral("수정");
    MsgBox(QStringLiteral("정상적으로 ") + caption + QStringLiteral("를 ") + word + QStringLiteral(" 하였습니다."),
           vb::vbOKOnly + vb::vbInformation, caption + u' ' + word + QStringLiteral("완료"));
  }
  // Closed before Search, which opens and closes a connection of its own.
  DBCloseAll();
  PlUpdate->hide();
  Search();
}

// Returns the key of the row to delete, or an empty string when the row has no key or the user
// says no; the caller must delete nothing then.
QString CodeListPicker::ConfirmDelete(int row, const QString& title) {
  const QString key = GetCellText(fpSpread, columns_.key, row);
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 항목을 선택하여 주십시오.!"), vb::vbOKOnly + vb::vbCritical,
           QStringLiteral("항목 삭제"));
    return QString();
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, columns_.name, row) + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vb::vbYesNo + vb::vbQuestion, title) == vb::vbNo)
    return QString();
  return key;
}

// Needs an open connection, which Search and Form_FirstActivate provide. An error is passed on to
// the caller after the guard is released.
void CodeListPicker::LoadList() {
  BusyGuard busy(this);
  try {
    ReadRows();
    // Released before the rows are shown and the starting row is chosen. If one of those steps
    // throws, the handler below releases again, so Release has to bear a second call.
    busy.Release();
    griddialog::ShowLoaded(fpSpread, LblTotalCnt, TxtSerch, columns_.name, columns_.mark, 0);
    choice_->Start(columns_.key, StartKey, columns_.name);
  } catch (...) {
    busy.Release();
    throw;
  }
}

void CodeListPicker::Search() {
  // Drawing is off while the grid is laid out anew, so the half-built state is not painted.
  fpSpread->SetReDraw(false);
  InitListGrid();
  fpSpread->SetReDraw(true);
  DBOpenConnectionWithRetry();
  LoadList();
  DBCloseAll();
}

void CodeListPicker::BtnUse_Look() {
  for (int i = 0; i < 2; ++i) {
    BtnUse(i)->setStyleSheet(i == useTab_ ? QStringLiteral("background: rgb(255,255,255);")
                                          : QStringLiteral("background: rgb(247,247,247);"));
    PicTolBtnLine(i)->setVisible(i == useTab_);
  }
  BtnUse(useTab_)->raise();
}

void CodeListPicker::BtnUse_Click(int index) {
  if (gBusy != 0) return;
  Trap([&] {
    // Set before the search, since UseFlag answers from it.
    useTab_ = index;
    BtnUse_Look();
    Search();
  });
}

void CodeListPicker::MarkRow(int row) { griddialog::MarkRow(fpSpread, row, columns_.mark); }

void CodeListPicker::fpSpread_Click(int, int row) {
  if (gBusy != 0 || row < 1) return;
  Trap([&] { MarkRow(row); });
}

void CodeListPicker::fpSpread_DblClick(int col, int row) {
  // Only a double-click from column 1 to lastChoice chooses; the edit and delete buttons have
  // handling of their own.
  if (griddialog::Chooses(col, row, 1, columns_.lastChoice)) HandBack();
}

void CodeListPicker::fpSpread_Enter() {
  if (gBusy != 0) return;
  // With no row to choose, Enter closes the window and hands nothing back.
  if (choice_->Row() == 0) {
    Unload();
    return;
  }
  const int col = fpSpread->ActiveCol();
  if (col >= 1 && col <= columns_.lastChoice) HandBack();
}

void CodeListPicker::fpSpread_ButtonClicked(int col, int row, int) {
  if (gBusy != 0 || row < 1) return;
  // Makes the button's row the active one before the edit or delete works on it.
  fpSpread->SetActiveCell(col, row);
  if (col == columns_.edit) EditCode(row);
  else if (col == columns_.remove) DeleteCode(row);
}

void CodeListPicker::BtnMainFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) AddCode();
  else Trap([this] { Search(); });
}

void CodeListPicker::BtnUpdateFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 0) SaveCode();
  else PlUpdate->hide();
}

void CodeListPicker::BtnTopFunc_Click(int) {
  if (gBusy != 0) return;
  Unload();
}

void CodeListPicker::BtnFunc_Click(int index) {
  RunOrClose(this, index, [this] { HandBack(); });
}

bool CodeListPicker::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy every key is reported as handled, so none reaches any further action.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnMainFunc_Click(0); return true;
    case Qt::Key_F12: BtnFunc_Click(0); return true;
    case Qt::Key_Escape: BtnFunc_Click(1); return true;
    default: return false;
  }
}

void CodeListPicker::AddCode() {
  // The add button works as a switch: with the panel open, F2 closes it and drops what was typed.
  if (!PlUpdate->isHidden()) {
    PlUpdate->hide();
    return;
  }
  newCode_ = true;
  PlUpdate->show();
  PlUpdate->raise();
  // Clears what an earlier edit may have left: the tag of the first box and the texts. A new code
  // starts as in use.
  codepicker::SetTag(txtUpdate(0), QString());
  for (int i = 0; i < 3; ++i) txtUpdate(i)->clear();
  Option1(1)->setChecked(true);
  txtUpdate(0)->setFocus();
}

void CodeListPicker::EditCode(int row) {
  if (fpSpread->MaxRows() == 0) return;
  // An open panel is only closed, even when the button belongs to another row; a second click then
  // opens that row.
  if (!PlUpdate->isHidden()) {
    PlUpdate->hide();
    return;
  }
  // Also decides whether FinishSave speaks of a registration or a change.
  newCode_ = false;
  FillPanel(row);
  const QString use = GetCellText(fpSpread, columns_.use, row);
  // A value other than "1" or "0" leaves the choice as the panel last had it.
  if (use == QLatin1String("1")) Option1(1)->setChecked(true);
  else if (use == QLatin1String("0")) Option1(0)->setChecked(true);
  PlUpdate->show();
  PlUpdate->raise();
  txtUpdate(0)->setFocus();
}
