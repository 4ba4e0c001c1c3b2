/*
 * Lets the user maintain the cash book's account categories and items in two grids, each with a
 * panel that opens for adding and changing rows. Control runs one way: a kind tab reloads the
 * categories, that load selects the first row, and the selection loads the items of that category
 * under the use tab and the search text. Inserts and deletes go through CheckedWrite, which locks,
 * counts and writes in one transaction; a change of an existing row is a plain UPDATE. After a
 * successful save, and after a delete that was not refused, the list is read again from the
 * database instead of being patched in place. The handlers return at once while gBusy is set, so a
 * load has to release its guard before it calls one of them.
 */
#include "cashbook/dlgCashCode.h"

#include "cashbook/CashBook.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

FORM_FACTORY(dlgCashCode);

using namespace vb;

namespace {

const QString kNotEditable = QStringLiteral("수정불가 : 시스템 기본 코드입니다. 수정 하실수가 없습니다.!!");

// Items below this code stand for the fee types of rental payments.
constexpr qint64 kFirstUserItem = 21;

// toLongLong gives 0 for empty or non-numeric text, so a code that cannot be read counts as built
// in and stays locked: "20" and "" are refused, "21" is let through.
bool IsBuiltInItem(const QString& code) { return code.trimmed().toLongLong() < kFirstUserItem; }
bool IsBuiltInCategory(const QString& code) { return code.trimmed() == QLatin1String("1"); }

// Callers start from Failed and assign inside Trap, so an error that leaves the block early still
// reads as Failed. Refused means the count found a row and nothing was written.
enum class Written { Failed, Refused, Done };

// A test and the write it allows, in one transaction. `countSql` counts what
// refuses the write (a row of the same name, an item or entry that uses the
// row). Two saves from two workstations take turns: both hold the lock on
// one row of CashCodeMst (`lockedCategory`: the category concerned, or
// category 1 for a new category) until the transaction ends. An item's
// delete (`lockedItem`) holds its row of CashCodeSub, which every cash-book
// write of that item shares, so no entry of it is written between the count
// and the delete. A delete (`rowMustExist`) that finds its row gone fails.
Written CheckedWrite(const QString& lockedCategory, const QString& countSql, const QVariantList& countParams,
                     const QString& writeSql, const QVariantList& writeParams, bool rowMustExist,
                     const QString& lockedItem = QString()) {
  // Both Failed and the other results leave through this scope, but Commit is called just for
  // Refused and Done.
  DBTransaction trans;
  // There is no Eof test here, unlike the category below. An item that is already gone is left to
  // the delete itself, which must change a row.
  if (!lockedItem.isEmpty()) {
    adodb::Recordset lock;
    if (!DBOpenRecordsetInto(lock, QStringLiteral("SELECT CashSubCd FROM CashCodeSub WHERE CashSubCd = ?") + DBDialect().ForUpdate(),
                             {lockedItem.toLongLong()}))
      return Written::Failed;
  }
  if (!lockedCategory.isEmpty()) {
    adodb::Recordset lock;
    if (!DBOpenRecordsetInto(lock, QStringLiteral("SELECT CashMstCd FROM CashCodeMst WHERE CashMstCd = ?") + DBDialect().ForUpdate(),
                             {lockedCategory.toLongLong()}))
      return Written::Failed;
    // Another workstation may have deleted the category since it was listed. Without this test a
    // new item would be inserted under a category that no longer exists.
    if (lock.Eof()) {
      DBErrorMessage(adodb::kErrProcedure,
                     QStringLiteral("계정분류 : 선택한 계정분류가 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."));
      return Written::Failed;
    }
  }
  // The count has to follow the locks. When two workstations add the same name, the second waits
  // above until the first has ended, then counts its row and is refused; counted before the lock,
  // both would see 0 and both would insert.
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, countSql, countParams)) return Written::Failed;
  if (rs.Int(QStringLiteral("Cnt")) > 0) {
    // Nothing has been written at this point; the commit ends the transaction and with it the
    // locks.
    trans.Commit();
    return Written::Refused;
  }
  // A delete goes through DBExecuteChanged, so that hitting no row counts as a failure. The
  // inserts pass false and use the plain call.
  if (!(rowMustExist ? DBExecuteChanged(writeSql, writeParams) : DBExecute(writeSql, writeParams))) return Written::Failed;
  trans.Commit();
  return Written::Done;
}

// The code of the active row of `grid` once the user has confirmed its
// delete; nothing when the row is empty, the answer is No or the code is the
// system's own.
std::optional<QString> ConfirmDelete(Spread* grid, const QString& emptyTitle, bool builtIn(const QString&)) {
  // Both grids keep the code in column 2 and the name in column 3, which is what lets one function
  // serve them. A new column layout has to keep these two positions.
  const int row = grid->ActiveRow();
  const QString name = GetCellText(grid, 3, row);
  if (name.isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 항목을 선택하여 주십시오.!"), vbOKOnly + vbCritical, emptyTitle);
    return std::nullopt;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + name + QStringLiteral("을(를) 삭제하시겠습니까.?"), vbYesNo + vbQuestion,
             QStringLiteral("항목 삭제")) != vbYes)
    return std::nullopt;
  const QString code = GetCellText(grid, 2, row);
  // The built-in test comes after the question, so a user who answers Yes for item 20 sees the
  // question first and then this refusal.
  if (builtIn(code)) {
    MsgBox(QStringLiteral("삭제불가 : 시스템 기본 코드입니다. 삭제하실수가 없습니다.!!"), vbOKOnly + vbCritical,
           QStringLiteral("삭제불가"));
    return std::nullopt;
  }
  return code;
}

// After a delete: the refusal, or the success; nothing more after a failure.
void ReportDelete(Written result, const QString& usedMessage) {
  // Failed matches neither branch.
  if (result == Written::Refused)
    MsgBox(usedMessage, vbOKOnly + vbCritical, QStringLiteral("삭제 불가!!!"));
  else if (result == Written::Done)
    MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbOKOnly + vbInformation, QStringLiteral("삭제완료"));
}

// The panel starts hidden because its visibility is also its state: the New and Edit methods read
// it to decide whether to open or to close.
QFrame* PanelFrame(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setAutoFillBackground(true);
  f->hide();
  return f;
}

}  // namespace

// Builds the widgets and wires them, without touching the database. The connections come last
// because they need the widgets that the control arrays hold by then.
dlgCashCode::dlgCashCode() : Form(QStringLiteral("dlgCashCode")) {
  SetCaption(QStringLiteral("계정과목 설정"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  // Enter has its own meaning in each field of this dialog, set by the returnPressed connections
  // further down.
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(1, 1, 1, 1);

  Picture1 = new QFrame(this);
  Picture1->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  Picture1->setFixedHeight(30);
  auto* titleText = new QLabel(QStringLiteral("계정과목설정"), Picture1);
  titleText->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  BtnTopFunc = new QPushButton(QStringLiteral("✕"), Picture1);
  BtnTopFunc->setFixedSize(24, 22);
  auto* band = new QHBoxLayout(Picture1);
  band->setContentsMargins(8, 2, 4, 2);
  band->addWidget(titleText);
  band->addStretch();
  band->addWidget(BtnTopFunc);
  root->addWidget(Picture1);
  // A frameless window has no system title bar to drag it by, so the drawn band, its text and the
  // dialog's own surface take that part.
  DragWindowBy({Picture1, titleText, this});

  root->addWidget(new QLabel(QStringLiteral("현금출납관리에 사용되는 계정과목을 설정합니다."), this));
  root->addWidget(new QLabel(
      QStringLiteral("(왼쪽 : 계정과목을 분류를 설정, 오른쪽 : 계정분류의 하위항목(계정과목)을 설정합니다.)"), this));

  const QString captions[] = {QStringLiteral("수입"), QStringLiteral("지출"), QStringLiteral("사용"),
                              QStringLiteral("사용안함")};
  // Builds one tab button with its underline. The lambda may capture by reference because it runs
  // within the constructor; the click handler outlives it and therefore copies i. The index is the
  // one BtnUse_Click and StyleTabs test: 0 and 1 for the kind, 2 and 3 for the use.
  auto tab = [&](int i) {
    auto* box = new QVBoxLayout;
    box->setSpacing(0);
    BtnUse.Set(i, new QPushButton(captions[i], this));
    PicTolBtnLine.Set(i, new QFrame(this));
    PicTolBtnLine(i)->setFixedHeight(2);
    PicTolBtnLine(i)->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
    box->addWidget(BtnUse(i));
    box->addWidget(PicTolBtnLine(i));
    connect(BtnUse(i), &QPushButton::clicked, this, [this, i] { BtnUse_Click(i); });
    return box;
  };

  // Left: the categories.
  auto* left = new QVBoxLayout;
  auto* leftTabs = new QHBoxLayout;
  leftTabs->addLayout(tab(0));
  leftTabs->addLayout(tab(1));
  leftTabs->addStretch();
  // The main buttons use the indexes 0, 1 and 3; the connection loop below and BtnMainFunc_Click
  // rely on the same gap at 2.
  BtnMainFunc.Set(0, new QPushButton(QStringLiteral("추가하기(F2)"), this));
  leftTabs->addWidget(BtnMainFunc(0));
  left->addLayout(leftTabs);
  LblTotalCnt.Set(0, new QLabel(this));
  left->addWidget(LblTotalCnt(0));
  PlUpdateMst = PanelFrame(this);
  {
    auto* lay = new QVBoxLayout(PlUpdateMst);
    lay->addWidget(new QLabel(QStringLiteral("계정분류"), PlUpdateMst));
    lay->addWidget(new QLabel(QStringLiteral("계정분류를 입력하여 주십시오."), PlUpdateMst));
    lay->addWidget(new QLabel(QStringLiteral("(한글 25자/영문 50자)"), PlUpdateMst));
    txtUpdateMst = new QLineEdit(PlUpdateMst);
    txtUpdateMst->setMaxLength(30);
    InstallByteLimit(txtUpdateMst, 50);
    SetInputMode(txtUpdateMst, InputMode::Korean);
    lay->addWidget(txtUpdateMst);
    BtnUpdateMstFunc.Set(0, new QPushButton(QStringLiteral("확인"), PlUpdateMst));
    BtnUpdateMstFunc.Set(1, new QPushButton(QStringLiteral("취소"), PlUpdateMst));
    lay->addLayout(griddialog::ButtonRow(nullptr, {BtnUpdateMstFunc(0), BtnUpdateMstFunc(1)}));
  }
  left->addWidget(PlUpdateMst);
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  left->addWidget(fpSpread, 1);

  // Right: the items of the chosen category.
  auto* right = new QVBoxLayout;
  auto* rightTabs = new QHBoxLayout;
  rightTabs->addLayout(tab(2));
  rightTabs->addLayout(tab(3));
  rightTabs->addStretch();
  TxtSerch = new QLineEdit(this);
  TxtSerch->setMaxLength(100);
  InstallByteLimit(TxtSerch, 40);
  SetInputMode(TxtSerch, InputMode::Korean);
  BtnMainFunc.Set(3, new QPushButton(QStringLiteral("검색"), this));
  BtnMainFunc.Set(1, new QPushButton(QStringLiteral("추가하기(F3)"), this));
  rightTabs->addWidget(TxtSerch);
  rightTabs->addWidget(BtnMainFunc(3));
  rightTabs->addWidget(BtnMainFunc(1));
  right->addLayout(rightTabs);
  LblTotalCnt.Set(1, new QLabel(this));
  right->addWidget(LblTotalCnt(1));
  PlUpdateSub = PanelFrame(this);
  {
    auto* lay = new QVBoxLayout(PlUpdateSub);
    lay->addWidget(new QLabel(QStringLiteral("계정과목"), PlUpdateSub));
    lay->addWidget(new QLabel(QStringLiteral("계정과목을 입력하여 주십시오."), PlUpdateSub));
    lay->addWidget(new QLabel(QStringLiteral("(한글 25자/영문 50자), (메모 : 한글 50자/영문 100자)"), PlUpdateSub));
    // Each pair holds the setMaxLength value and then the InstallByteLimit value, for the name
    // first and the memo second.
    const int limits[][2] = {{40, 50}, {60, 100}};
    const QString labels[] = {QStringLiteral("계정과목"), QStringLiteral("특이사항")};
    for (int i : {0, 1}) {
      txtUpdateSub.Set(i, new QLineEdit(PlUpdateSub));
      txtUpdateSub(i)->setMaxLength(limits[i][0]);
      InstallByteLimit(txtUpdateSub(i), limits[i][1]);
      InstallFocusTint(txtUpdateSub(i), nullptr);
      SetInputMode(txtUpdateSub(i), InputMode::Korean);
      lay->addLayout(griddialog::Line({new QLabel(labels[i], PlUpdateSub), txtUpdateSub(i)}, txtUpdateSub(i)));
    }
    // The index of each option equals the IsUse value it stands for, 1 or 0, and EditItem and
    // SaveItem build on that. The two share PlUpdateSub as parent, which makes Qt treat them as
    // one exclusive group.
    Option1.Set(1, new QRadioButton(QStringLiteral("사용"), PlUpdateSub));
    Option1.Set(0, new QRadioButton(QStringLiteral("사용안함"), PlUpdateSub));
    Option1(1)->setChecked(true);
    lay->addLayout(griddialog::Line({new QLabel(QStringLiteral("사용여부"), PlUpdateSub), Option1(1), Option1(0)}));
    BtnUpdateSubFunc.Set(0, new QPushButton(QStringLiteral("확인"), PlUpdateSub));
    BtnUpdateSubFunc.Set(1, new QPushButton(QStringLiteral("취소"), PlUpdateSub));
    lay->addLayout(griddialog::ButtonRow(nullptr, {BtnUpdateSubFunc(0), BtnUpdateSubFunc(1)}));
  }
  right->addWidget(PlUpdateSub);
  fpSpreadSub = new Spread(this);
  fpSpreadSub->setObjectName(QStringLiteral("fpSpreadSub"));
  right->addWidget(fpSpreadSub, 1);

  auto* body = new QHBoxLayout;
  body->addLayout(left, 2);
  body->addLayout(right, 3);
  root->addLayout(body, 1);
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(ESC)"), this));
  root->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(1)}));

  // Index 2 has no button, so it must stay out of this loop.
  for (int i : {0, 1, 3})
    connect(BtnMainFunc(i), &QPushButton::clicked, this, [this, i] { BtnMainFunc_Click(i); });
  for (int i : {0, 1}) {
    connect(BtnUpdateMstFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateMstFunc_Click(i); });
    connect(BtnUpdateSubFunc(i), &QPushButton::clicked, this, [this, i] { BtnUpdateSubFunc_Click(i); });
  }
  connect(TxtSerch, &QLineEdit::returnPressed, this, [this] { BtnMainFunc_Click(3); });
  // The category panel has a single field, so Enter saves at once. The item panel walks from the
  // name to the memo and then to the confirm button, which leaves one more key press before the
  // save.
  connect(txtUpdateMst, &QLineEdit::returnPressed, this, [this] { BtnUpdateMstFunc_Click(0); });
  connect(txtUpdateSub(0), &QLineEdit::returnPressed, this, [this] {
    // This lambda moves the focus without going through a handler, so it has to test gBusy itself.
    if (gBusy != 0) return;
    txtUpdateSub(1)->setFocus();
    SelectAllText(txtUpdateSub(1));
  });
  connect(txtUpdateSub(1), &QLineEdit::returnPressed, this, [this] {
    if (gBusy == 0) BtnUpdateSubFunc(0)->setFocus();
  });
  // Shared by both close buttons. Unloading waits until no load is running, the same condition
  // Form_KeyDown sets for Escape.
  auto close = [this] {
    if (gBusy == 0) Unload();
  };
  connect(BtnFunc(1), &QPushButton::clicked, this, close);
  connect(BtnTopFunc, &QPushButton::clicked, this, close);
  connect(fpSpread, &Spread::Click, this, [this](int c, int r) { fpSpread_Click(c, r); });
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpread_ButtonClicked(c, r); });
  connect(fpSpreadSub, &Spread::Click, this, [this](int c, int r) { fpSpreadSub_Click(c, r); });
  connect(fpSpreadSub, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpreadSub_ButtonClicked(c, r); });
  resize(820, 560);
}

// Prepares the empty grids and the tab colours; the rows follow in Form_FirstActivate. Both flags
// start true, so the income and the in-use tab are the ones lit.
void dlgCashCode::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    SetupCashCategoryGrid();
    SetupCashItemGrid();
    StyleTabs();
  });
}

void dlgCashCode::Form_FirstActivate() {
  Trap([this] {
    // This call also fills the items: it selects the first category, and that leads to LoadItems,
    // which opens and closes the connection itself. The category rows must therefore be read
    // completely before the selection.
    if (DBOpenConnectionWithRetry()) LoadCashCategoryList();
    DBCloseAll();
  });
}

bool dlgCashCode::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While a load runs, each key is reported as handled, so none reaches an action halfway through.
  if (gBusy != 0) return true;
  switch (key) {
    case Qt::Key_F2: BtnMainFunc_Click(0); return true;
    case Qt::Key_F3: BtnMainFunc_Click(1); return true;
    case Qt::Key_Escape: Unload(); return true;
    default: return false;
  }
}

void dlgCashCode::StyleTabs() {
  for (int i = 0; i < 4; ++i) {
    // Compares the tab's meaning with the flag of its pair. With income_ false and inUse_ true,
    // tab 0 gives true == false and is off, tab 1 gives false == false and is on, tab 2 is on and
    // tab 3 is off, so exactly one tab of each pair is lit.
    const bool on = i < 2 ? (i == 0) == income_ : (i == 2) == inUse_;
    BtnUse(i)->setStyleSheet(on ? QStringLiteral("background: rgb(255, 255, 255);")
                                : QStringLiteral("background: rgb(247, 247, 247);"));
    PicTolBtnLine(i)->setVisible(on);
  }
}

// Fixes the column numbers that the handlers test: 1 marker, 2 hidden code, 3 name, 4 edit button,
// 5 delete button. The code column is hidden but must stay, because each edit, delete and item
// load takes its key from it.
void dlgCashCode::SetupCashCategoryGrid() {
  Spread* s = fpSpread;
  griddialog::InitPickerGrid(s, 5);
  s->SetGridColor(Spread::Rgb(223, 223, 223));
  griddialog::SetColumns(s, {{"선택", 4}, {"", 0}, {"계정분류", 20}, {"수정", 5}, {"삭제", 5}});
  HideCol(s, 2);
  griddialog::MarkerColumn(s, 1);
  SetCellColor(s, 3, -1, Spread::Rgb(253, 241, 227), 0);
  griddialog::ButtonColumn(s, 4, QStringLiteral("수정"));
  griddialog::ButtonColumn(s, 5, QStringLiteral("삭제"));
  s->SetReDraw(true);
}

// Same first three columns as the category grid, then 4 memo, 5 the raw IsUse value, 6 edit
// button, 7 delete button. The buttons sit two columns further right than in the other grid.
void dlgCashCode::SetupCashItemGrid() {
  Spread* s = fpSpreadSub;
  griddialog::InitPickerGrid(s, 7);
  s->SetGridColor(Spread::Rgb(223, 223, 223));
  griddialog::SetColumns(s, {{"선택", 4}, {"", 0}, {"계정과목", 20}, {"특이사항", 24}, {"사용여부", 0},
                             {"수정", 5}, {"삭제", 5}});
  HideCol(s, 2);
  // Zero width keeps the IsUse value out of sight while EditItem can still read it from the cell.
  s->SetColWidth(5, 0);
  griddialog::MarkerColumn(s, 1);
  SetCellColor(s, 3, -1, Spread::Rgb(253, 241, 227), 0);
  griddialog::ButtonColumn(s, 6, QStringLiteral("수정"));
  griddialog::ButtonColumn(s, 7, QStringLiteral("삭제"));
  s->SetReDraw(true);
}

// The category whose items were last read, which may differ from the active row: pressing a button
// in another category row moves the active row without loading items. A new item goes under this
// one.
QString dlgCashCode::ChosenCategory() const { return chosenCategory_; }

// Reads the categories of the chosen kind and then selects the first one. The caller must have
// opened the connection. If the query fails, `read` stays false and the labels and items are left
// as they were.
void dlgCashCode::LoadCashCategoryList() {
  BusyGuard busy(this);
  Spread* s = fpSpread;
  bool read = false;
  Trap([&] {
    // CashType holds "0" for income and "1" for expense; SaveCategory writes the same two values.
    if (!DBOpenRecordset(QStringLiteral("SELECT CashMstCd, CashType, CashMstNm FROM CashCodeMst WHERE CashType = ? "
                                        "ORDER BY CashMstNm"),
                         {income_ ? QStringLiteral("0") : QStringLiteral("1")}))
      return;
    s->SetReDraw(false);
    const int n = gAdoRs->RecordCount();
    s->SetMaxRows(n);
    // Grid rows count from 1. The loop is bounded by both the record count and Eof, so it writes
    // no row beyond those set up.
    for (int row = 1; row <= n && !gAdoRs->Eof(); ++row, gAdoRs->MoveNext()) {
      s->SetText(2, row, gAdoRs->Text(QStringLiteral("CashMstCd")));
      s->SetText(3, row, gAdoRs->Text(QStringLiteral("CashMstNm")).trimmed());
    }
    s->SetReDraw(true);
    read = true;
  });
  // The guard has to go before the selection below, because fpSpread_Click returns at once while
  // gBusy is set and the items would never be loaded.
  busy.Release();
  if (!read) return;
  LblTotalCnt(0)->setText(QStringLiteral("계정분류 : 총 ") + QString::number(s->MaxRows()) + QStringLiteral("개"));
  if (s->MaxRows() > 0) {
    s->setFocus();
    // Column 2 is neither of the two button columns, so SelectCategoryRow goes on to load the
    // items.
    s->SetActiveCell(2, 1);
    fpSpread_Click(2, 1);
    return;
  }
  // No category of this kind: the items of the other kind's category go, so
  // no new item can land under a category that is not shown.
  SetupCashItemGrid();
  LblTotalCnt(1)->setText(QString());
  chosenCategory_.clear();
}

// Starts over from the grid setup. The load ends on row 1, so the row that was active before is
// not kept after a save or a delete.
void dlgCashCode::ReloadCategories() {
  Trap([this] {
    SetupCashCategoryGrid();
    if (DBOpenConnectionWithRetry()) LoadCashCategoryList();
    DBCloseAll();
  });
}

void dlgCashCode::LoadItems() {
  Trap([this] {
    // The item list is set up afresh before the code is looked at, so without a category it ends
    // up empty rather than showing the previous items. In that case no connection is opened.
    SetupCashItemGrid();
    const QString code = GetCellText(fpSpread, 2, fpSpread->ActiveRow());
    if (code.isEmpty()) return;
    if (DBOpenConnectionWithRetry()) LoadCashItemList(code.toLongLong());
    DBCloseAll();
  });
}

// Fills the item grid with the items of `category` that match the use tab and the search text.
// Like the category load, it expects an open connection and touches the label and chosenCategory_
// after a complete read.
void dlgCashCode::LoadCashItemList(qint64 category) {
  if (fpSpread->MaxRows() == 0) return;
  BusyGuard busy(this);
  Spread* s = fpSpreadSub;
  bool read = false;
  Trap([&] {
    QString sql = QStringLiteral("SELECT CashSubCd, CashSubNm, Remark, IsUse FROM CashCodeSub WHERE CashMstCd = ?");
    QVariantList params{category};
    // The parameters must be appended in the order of their placeholders. For category 2, the
    // search text "비" and the in-use tab the list becomes 2, "%비%", "1", a match anywhere in the
    // name; with a blank search box it is 2, "1".
    if (const QString text = TxtSerch->text().trimmed(); !text.isEmpty()) {
      sql += QStringLiteral(" AND ") + DBDialect().Like(QStringLiteral("CashSubNm"));
      params << u'%' + adodb::Dialect::LikeEscaped(text) + u'%';
    }
    sql += QStringLiteral(" AND IsUse = ? ORDER BY CashSubNm");
    params << (inUse_ ? QStringLiteral("1") : QStringLiteral("0"));
    if (!DBOpenRecordset(sql, params)) return;
    s->SetReDraw(false);
    const int n = gAdoRs->RecordCount();
    s->SetMaxRows(n);
    for (int row = 1; row <= n && !gAdoRs->Eof(); ++row, gAdoRs->MoveNext()) {
      s->SetText(2, row, gAdoRs->Text(QStringLiteral("CashSubCd")));
      s->SetText(3, row, gAdoRs->Text(QStringLiteral("CashSubNm")).trimmed());
      s->SetText(4, row, gAdoRs->Text(QStringLiteral("Remark")).trimmed());
      s->SetText(5, row, gAdoRs->Text(QStringLiteral("IsUse")).trimmed());
    }
    s->SetReDraw(true);
    read = true;
  });
  busy.Release();
  if (!read) return;
  // Gives, for example, "렌탈수입 : 10개". The count covers the listed rows, so the search text and the
  // use tab narrow it.
  LblTotalCnt(1)->setText(GetCellText(fpSpread, 3, fpSpread->ActiveRow()) + QStringLiteral(" : ") +
                          QString::number(s->MaxRows()) + QStringLiteral("개"));
  // Set after the rows have been read, so that a new item goes to the category whose items the
  // user has been shown.
  chosenCategory_ = QString::number(category);
  // With no row to mark, the focus goes to the search box, where the text can be changed.
  if (s->MaxRows() == 0) {
    TxtSerch->setFocus();
    return;
  }
  s->setFocus();
  s->SetActiveCell(3, 1);
  griddialog::MarkRow(s, 1, 1);
}

// --- the tabs and the grids ---------------------------------------------------

void dlgCashCode::BtnUse_Click(int index) {
  if (gBusy != 0 || index < 0 || index > 3) return;
  // The first pair of tabs sets the kind, the second the use. A change of kind reloads the
  // categories and through them the items; a change of use leaves the categories alone. Index 3,
  // for instance, sets inUse_ to false and reads just the items.
  if (index < 2) income_ = index == 0;
  else inUse_ = index == 2;
  StyleTabs();
  if (index < 2) ReloadCategories();
  else LoadItems();
}

void dlgCashCode::BtnMainFunc_Click(int index) {
  // The buttons, F2 and F3, and Enter in the search box all arrive here, so this one test covers
  // them.
  if (gBusy != 0) return;
  if (index == 0) NewCategory();
  else if (index == 1) NewItem();
  else if (index == 3) LoadItems();
}

// Makes the row active, marks it and loads its items. The button columns 4 and 5 skip the load,
// because an edit or a delete needs just the active row. A row outside the list, such as a header
// or 0, is ignored.
void dlgCashCode::SelectCategoryRow(int col, int row) {
  Spread* s = fpSpread;
  if (row < 1 || row > s->MaxRows()) return;
  s->SetActiveCell(col, row);
  griddialog::MarkRow(s, row, 1);
  if (col != 4 && col != 5) LoadItems();
}

void dlgCashCode::fpSpread_Click(int col, int row) {
  if (gBusy != 0) return;
  SelectCategoryRow(col, row);
}

void dlgCashCode::fpSpread_ButtonClicked(int col, int row) {
  if (gBusy != 0 || row < 1 || row > fpSpread->MaxRows()) return;
  // The row must be active before the edit or delete starts, since both take the code from
  // ActiveRow and not from an argument.
  SelectCategoryRow(col, row);
  if (col == 4) EditCategory();
  else if (col == 5) DeleteCategory();
}

void dlgCashCode::fpSpreadSub_Click(int col, int row) {
  if (gBusy != 0 || row < 1 || row > fpSpreadSub->MaxRows()) return;
  fpSpreadSub->SetActiveCell(col, row);
  griddialog::MarkRow(fpSpreadSub, row, 1);
}

void dlgCashCode::fpSpreadSub_ButtonClicked(int col, int row) {
  if (gBusy != 0 || row < 1 || row > fpSpreadSub->MaxRows()) return;
  // Moves the active row first for the same reason as in the category grid.
  fpSpreadSub_Click(col, row);
  if (col == 6) EditItem();
  else if (col == 7) DeleteItem();
}

// --- categories -----------------------------------------------------------------

void dlgCashCode::NewCategory() {
  // A second press closes the panel instead of starting again, also when it was opened for an
  // edit. Text typed so far is dropped, because the next opening fills the field anew.
  if (PlUpdateMst->isVisible()) {
    PlUpdateMst->hide();
    return;
  }
  editing_ = false;
  txtUpdateMst->clear();
  category_ = {};
  PlUpdateMst->show();
  txtUpdateMst->setFocus();
}

// Opens the panel with the active row's name, or closes it when it is already open, whichever row
// was pressed. The built-in category is refused before the panel shows.
void dlgCashCode::EditCategory() {
  if (PlUpdateMst->isVisible()) {
    PlUpdateMst->hide();
    return;
  }
  const int row = fpSpread->ActiveRow();
  const QString code = GetCellText(fpSpread, 2, row);
  if (IsBuiltInCategory(code)) {
    MsgBox(kNotEditable, vbOKOnly + vbCritical, QStringLiteral("수정불가!!!"));
    return;
  }
  editing_ = true;
  // The code is kept here because the active row can move while the panel is open; the save must
  // still hit the category that was opened.
  category_.key = code;
  txtUpdateMst->setText(GetCellText(fpSpread, 3, row));
  PlUpdateMst->show();
  txtUpdateMst->setFocus();
}

void dlgCashCode::BtnUpdateMstFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) PlUpdateMst->hide();
  else if (index == 0) SaveCategory();
}

// Saves the panel as a change or as a new category, depending on editing_. The panel closes on
// each outcome once the name has passed the required check, a duplicate included. The success
// message and the reload follow for Done alone.
void dlgCashCode::SaveCategory() {
  if (!CheckRequired(txtUpdateMst, QStringLiteral("계정분류"))) return;
  const QString name = txtUpdateMst->text().trimmed();
  Written result = Written::Failed;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (editing_) {
      // If the category was deleted elsewhere in the meantime, no row changes and the result stays
      // Failed.
      if (DBExecuteChanged(QStringLiteral("UPDATE CashCodeMst SET CashMstNm = ? WHERE CashMstCd = ?"),
                           {name, category_.key.trimmed().toLongLong()}))
        result = Written::Done;
      // Leaves the lambda, not the method; the closing and the messages below still run.
      return;
    }
    const QString kind = income_ ? QStringLiteral("0") : QStringLiteral("1");
    // A new category has no row of its own to lock, so all new categories queue on row 1. The
    // count includes the kind, so the same name may exist once under income and once under
    // expense.
    result = CheckedWrite(QStringLiteral("1"),
                          QStringLiteral("SELECT COUNT(*) AS Cnt FROM CashCodeMst WHERE CashMstNm = ? AND CashType = ?"),
                          {name, kind}, QStringLiteral("INSERT INTO CashCodeMst (CashType, CashMstNm) VALUES (?, ?)"),
                          {kind, name}, false);
  });
  // Stands outside the Trap above so that the connection is closed after an error as well, and a
  // failure to close is kept silent.
  TrapSilently([] { DBCloseAll(); });
  PlUpdateMst->hide();
  if (result == Written::Refused)
    MsgBox(QStringLiteral("중복등록 : 이미 등록된 [") + name + QStringLiteral("] 라는 계정분류가 있습니다. 확인하여 주십시오.!"),
           vbOKOnly + vbCritical, QStringLiteral("중복등록"));
  if (result != Written::Done) return;
  const QString word = editing_ ? QStringLiteral("수정") : QStringLiteral("등록");
  MsgBox(QStringLiteral("정상적으로 계정분류를 ") + word + QStringLiteral(" 하였습니다.!"), vbOKOnly + vbInformation,
         QStringLiteral("계정분류 ") + word);
  ReloadCategories();
}

void dlgCashCode::DeleteCategory() {
  const std::optional<QString> code = ConfirmDelete(fpSpread, QStringLiteral("계정분류 삭제"), IsBuiltInCategory);
  if (!code) return;
  Written result = Written::Failed;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // Items not in use count as well: they are only hidden under "사용".
    result = CheckedWrite(*code, QStringLiteral("SELECT COUNT(*) AS Cnt FROM CashCodeSub WHERE CashMstCd = ?"),
                          {code->toLongLong()}, QStringLiteral("DELETE FROM CashCodeMst WHERE CashMstCd = ?"),
                          {code->toLongLong()}, true);
  });
  TrapSilently([] { DBCloseAll(); });
  ReportDelete(result, QStringLiteral("삭제하실수 없습니다.!!! 해당계정분류에 등록된 하위 계정과목이 있습니다.") + kCrlf + kCrlf +
                           QStringLiteral("오른쪽 리스트에서 확인하여 주십시오!!!"));
  // A failure reloads too, since the category may already be gone and the list out of date. A
  // refusal has changed nothing, so the list and the selected row stay.
  if (result != Written::Refused) ReloadCategories();
}

// --- items ----------------------------------------------------------------------

void dlgCashCode::NewItem() {
  // Same toggle as in the category panel. A new item starts as in use. Whether there is a category
  // to put it in is tested in SaveItem, not here.
  if (PlUpdateSub->isVisible()) {
    PlUpdateSub->hide();
    return;
  }
  editing_ = false;
  for (int i : {0, 1}) txtUpdateSub(i)->clear();
  item_ = {};
  Option1(1)->setChecked(true);
  PlUpdateSub->show();
  txtUpdateSub(0)->setFocus();
}

void dlgCashCode::EditItem() {
  if (PlUpdateSub->isVisible()) {
    PlUpdateSub->hide();
    return;
  }
  const int row = fpSpreadSub->ActiveRow();
  const QString code = GetCellText(fpSpreadSub, 2, row);
  if (IsBuiltInItem(code)) {
    MsgBox(kNotEditable, vbOKOnly + vbCritical, QStringLiteral("수정불가!!!"));
    return;
  }
  editing_ = true;
  item_.key = code;
  txtUpdateSub(0)->setText(GetCellText(fpSpreadSub, 3, row));
  txtUpdateSub(1)->setText(GetCellText(fpSpreadSub, 4, row));
  // Just "0" selects the not-in-use option; any other value, an empty cell included, selects in
  // use.
  Option1(GetCellText(fpSpreadSub, 5, row) == QLatin1String("0") ? 0 : 1)->setChecked(true);
  PlUpdateSub->show();
  txtUpdateSub(0)->setFocus();
}

void dlgCashCode::BtnUpdateSubFunc_Click(int index) {
  if (gBusy != 0) return;
  if (index == 1) PlUpdateSub->hide();
  else if (index == 0) SaveItem();
}

void dlgCashCode::SaveItem() {
  if (!CheckRequired(txtUpdateSub(0), QStringLiteral("계정과목"))) return;
  const QString category = ChosenCategory();
  // With no category listed there is nothing to file the item under, so the save ends without a
  // message and the panel stays open.
  if (category.isEmpty()) return;
  const QString name = txtUpdateSub(0)->text().trimmed();
  // A memo of blanks is stored as NULL rather than as an empty text.
  const QVariant memo = TextOrNull(txtUpdateSub(1)->text());
  const QString use = Option1(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
  Written result = Written::Failed;
  Trap([&] {
    DBOpenConnectionWithRetry();
    if (editing_) {
      // CashMstCd is not part of the change, so an edit leaves the item in its category.
      if (DBExecuteChanged(QStringLiteral("UPDATE CashCodeSub SET CashSubNm = ?, Remark = ?, IsUse = ? WHERE CashSubCd = ?"),
                           {name, memo, use, item_.key.trimmed().toLongLong()}))
        result = Written::Done;
      return;
    }
    // Locks the category the item goes to, which also makes a delete of that category wait. The
    // name is counted without regard to IsUse, so an item that is hidden under the other use tab
    // still refuses a duplicate.
    result = CheckedWrite(category,
                          QStringLiteral("SELECT COUNT(*) AS Cnt FROM CashCodeSub WHERE CashSubNm = ? AND CashMstCd = ?"),
                          {name, category.toLongLong()},
                          QStringLiteral("INSERT INTO CashCodeSub (CashMstCd, CashSubNm, Remark, IsUse) VALUES (?, ?, ?, ?)"),
                          {category.toLongLong(), name, memo, use}, false);
  });
  TrapSilently([] { DBCloseAll(); });
  PlUpdateSub->hide();
  if (result == Written::Refused)
    MsgBox(QStringLiteral("중복등록 : 이미 등록된 [") + name + QStringLiteral("] 라는 계정과목이 있습니다. 확인하여 주십시오.!"),
           vbOKOnly + vbCritical, QStringLiteral("중복등록"));
  if (result != Written::Done) return;
  const QString word = editing_ ? QStringLiteral("수정") : QStringLiteral("등록");
  MsgBox(QStringLiteral("정상적으로 계정과목을 ") + word + QStringLiteral(" 하였습니다.!"), vbOKOnly + vbInformation,
         QStringLiteral("계정과목 ") + word);
  // The reload applies the use tab again, so an item just saved as not in use disappears from the
  // in-use list.
  LoadItems();
}

void dlgCashCode::DeleteItem() {
  const std::optional<QString> code = ConfirmDelete(fpSpreadSub, QStringLiteral("계정과목 삭제"), IsBuiltInItem);
  if (!code) return;
  Written result = Written::Failed;
  Trap([&] {
    DBOpenConnectionWithRetry();
    // The entries name their item in CashTypeCd, so that column is counted. The category argument
    // is empty and the item's own row is locked instead, because the competing writes here are
    // cash-book entries and not new items.
    result = CheckedWrite(QString(), QStringLiteral("SELECT COUNT(*) AS Cnt FROM CashPayment WHERE CashTypeCd = ?"),
                          {code->toLongLong()}, QStringLiteral("DELETE FROM CashCodeSub WHERE CashSubCd = ?"),
                          {code->toLongLong()}, true, *code);
  });
  TrapSilently([] { DBCloseAll(); });
  ReportDelete(result, QStringLiteral("삭제하실수 없습니다.!!! 해당계정과목이 현금출납관리에 등록되어 있습니다.") + kCrlf + kCrlf +
                           QStringLiteral("현금출납관리에서 확인하여 주십시오!!!"));
  // As with categories, a failed delete refreshes the list and a refusal leaves it alone.
  if (result != Written::Refused) LoadItems();
}

bool ShowCashCodes() {
  if (!CheckRightUpdate(QStringLiteral("D0000"))) return false;
  // The result stays true whatever happens inside the dialog; it reports the right, not a change
  // of the codes.
  Trap([] { forms::Get<dlgCashCode>().ShowModal(); });
  return true;
}
