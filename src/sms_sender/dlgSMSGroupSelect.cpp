/*
 * Fills a left grid with groups or members from the tenant database, collects picks in a target
 * grid on the right, and hands the ticked targets to the main window. Both grids keep the record
 * key in hidden column 1 and the tick as a picture in column 2; nothing else remembers either. The
 * left grid has two layouts, so its handlers ask GroupsView which column means what. A view change
 * lays out the grid first and then reloads it, with the database open around the reload. Handlers
 * return at once while gBusy is set, which keeps changes made by the code itself from starting
 * them.
 */
#include "sms_sender/dlgSMSGroupSelect.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SmsDialogFrame.h"
#include "sms_sender/dlgSMSGroupEditors.h"
#include "sms_sender/frmSMSMain.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgSMSGroupSelect);

namespace {

using namespace vb;

constexpr quint32 kSmsBookGreen = 0xF1FCF7;
constexpr quint32 kSmsBookGrey = 0xFAFAFA;
// Stands for members whose GroupCd is NULL; no row in SMSGroupMst backs it. The member query in
// GetGroupMst spells the same word inside its SQL, so the two have to change together.
const QString kSmsBookOther = QStringLiteral("기타");

struct SmsBookColumn {
  const char* head;
  double width;
};

// Starts a grid over: old rows go, the headings are written to row 0, and each column becomes
// static text. Column 1 is centred and hidden in each layout because it holds the record key that
// the handlers read back with GetText(1, row).
void LayOutSmsBookGrid(Spread* s, std::initializer_list<SmsBookColumn> cols) {
  s->SetReDraw(false);
  ClearSpread(s, true);
  InitSpread(s);
  s->SetFont(Spread::HouseFontName());
  s->SetFontSize(9);
  s->SetMaxCols(int(cols.size()));
  s->SetMaxRows(0);
  s->SetRowHeight(0, 15);
  s->SetRowHeight(-1, 14);
  int c = 1;
  for (const SmsBookColumn& col : cols) {
    s->SetText(c, 0, QString::fromUtf8(col.head));
    s->SetColWidth(c, col.width);
    s->SetCol(c);
    s->SetRow(-1);
    s->SetCellType(Spread::CellTypeStaticText);
    ++c;
  }
  SetColAlign(s, 1, 2);
  HideCol(s, 1);
  s->SetReDraw(true);
}

// Has to run after LayOutSmsBookGrid, which sets static text on each column and would wipe out the
// button type. Row -1 addresses the whole column, so rows added later get the button too.
void SmsBookButtons(Spread* s, std::initializer_list<std::pair<int, const char*>> buttons) {
  for (const auto& [col, caption] : buttons) {
    s->SetCol(col);
    s->SetRow(-1);
    s->SetCellType(Spread::CellTypeButton);
    s->SetTypeButtonText(QString::fromUtf8(caption));
  }
}

void SmsBookMessage(const QString& text, int icon, const QString& title) { MsgBox(text, vbOKOnly + icon, title); }

}  // namespace

// Builds a key for comparing only; the grids keep the phone as written. "010-1234-5678" and
// "010.1234.5678" both give "01012345678". Other characters stay, so a number with "+" or brackets
// differs from the same digits without them, and a blank phone gives an empty key.
QString SmsPhoneKey(const QString& phone) {
  QString key;
  for (QChar c : phone)
    if (c != u'-' && c != u'/' && c != u'.' && !c.isSpace()) key += c;
  return key;
}

dlgSMSGroupSelect::dlgSMSGroupSelect() : Form(QStringLiteral("dlgSMSGroupSelect")) {
  QVBoxLayout* root = BuildSmsDialogFrame(this, QStringLiteral("주소록"), Picture1, lblTitle, BtnTopFunc);
  // The title bar's first button has no command.
  BtnTopFunc.Set(0, new QPushButton(QStringLiteral("_"), Picture1));
  BtnTopFunc(0)->setFlat(true);
  BtnTopFunc(0)->setFocusPolicy(Qt::NoFocus);
  static_cast<QHBoxLayout*>(Picture1->layout())->insertWidget(1, BtnTopFunc(0));
  root->addWidget(new QLabel(QStringLiteral("발송 그룹 및 개인을 추가 및 삭제"), this));

  auto* grids = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* filter = new QHBoxLayout;
  // The index is shared: 0 is members and 1 is groups for OptType and BtnAdd alike, and
  // BtnAdd_Click uses its own index to pick the radio button.
  const char* const optCaptions[] = {"개인", "그룹"};
  for (int i = 0; i < 2; ++i) {
    OptType.Set(i, new QRadioButton(QString::fromUtf8(optCaptions[i]), this));
    filter->addWidget(OptType(i));
    connect(OptType(i), &QRadioButton::clicked, this, [this, i] { OptType_Click(i); });
  }
  // setChecked does not emit clicked, so this sets the starting view without running OptType_Click
  // and without a database reload.
  OptType(0)->setChecked(true);
  CbGroup = new QComboBox(this);
  CbGroup->setMinimumWidth(120);
  filter->addWidget(CbGroup);
  // currentIndexChanged also fires when code changes the box, not just the user. CbGroup_Click
  // therefore depends on gBusy being set while the box is refilled.
  connect(CbGroup, &QComboBox::currentIndexChanged, this, [this] { CbGroup_Click(); });
  filter->addStretch(1);
  const char* const addCaptions[] = {"구성원 추가", "그룹 추가"};
  for (int i = 0; i < 2; ++i) {
    BtnAdd.Set(i, new QPushButton(QString::fromUtf8(addCaptions[i]), this));
    filter->addWidget(BtnAdd(i));
    connect(BtnAdd(i), &QPushButton::clicked, this, [this, i] { BtnAdd_Click(i); });
  }
  left->addLayout(filter);
  fpSpreadMst = new Spread(this);
  fpSpreadMst->setMinimumSize(380, 360);
  left->addWidget(fpSpreadMst, 1);
  grids->addLayout(left, 1);

  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  const char* const moveCaptions[] = {"추가", "제거"};
  for (int i = 0; i < 2; ++i) {
    BtnFuncAdd.Set(i, new QPushButton(QString::fromUtf8(moveCaptions[i]), this));
    middle->addWidget(BtnFuncAdd(i));
    connect(BtnFuncAdd(i), &QPushButton::clicked, this, [this, i] { BtnFuncAdd_Click(i); });
  }
  middle->addStretch(1);
  grids->addLayout(middle);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("문자메시지 발송대상"), this));
  fpSpread = new Spread(this);
  fpSpread->setMinimumSize(250, 360);
  right->addWidget(fpSpread, 1);
  grids->addLayout(right);
  root->addLayout(grids, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral(" 포함(F12)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral(" 취소(ESC)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);

  connect(fpSpreadMst, &Spread::Click, this, [this](int col, int row) { fpSpreadMst_Click(col, row); });
  connect(fpSpreadMst, &Spread::ButtonClicked, this,
          [this](int col, int row, int) { fpSpreadMst_ButtonClicked(col, row); });
  connect(fpSpread, &Spread::Click, this, [this](int col, int row) { fpSpread_Click(col, row); });
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int col, int row, int) { fpSpread_ButtonClicked(col, row); });
  // The shortcut works with the focus on any child of the dialog, and goes through Form_KeyDown so
  // that the key and the button share one path.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
}

// Lays out the grids without touching the database; Form_FirstActivate fills them. The member
// layout matches the radio button checked in the constructor.
void dlgSMSGroupSelect::Form_Load() {
  BusyGuard busy(this);
  InitMemberGrid();
  InitTargetGrid();
}

// The filter is filled before the grid because GetGroupMst reads the current filter entry. If the
// database does not open, the grids stay laid out but empty.
void dlgSMSGroupSelect::Form_FirstActivate() {
  BusyGuard busy(this);
  if (DBOpenTenant()) {
    FillGroupFilter();
    GetGroupMst();
    DBCloseAll();
  }
}

bool dlgSMSGroupSelect::GroupsView() const { return OptType(1)->isChecked(); }

void dlgSMSGroupSelect::InitTargetGrid() {
  LayOutSmsBookGrid(fpSpread, {{"번호", 3}, {"체크", 4}, {"성명", 12}, {"전화번호", 13}, {"삭제", 4}});
  SmsBookButtons(fpSpread, {{5, "삭제"}});
  SetCellColor(fpSpread, 3, -1, kSmsBookGreen, 0);
  // A target goes on the list ticked, by this one write for the column; a
  // click unticks its own cell.
  SetCellPicture2(fpSpread, 2, -1, SmsCheckPicture(1));
}

void dlgSMSGroupSelect::InitMemberGrid() {
  // The first five columns follow the order of the SELECT in GetGroupMst, since DBFillGrid writes
  // the result straight into the grid. A column moved here has to move there as well.
  LayOutSmsBookGrid(fpSpreadMst, {{"번호", 3}, {"체크", 4}, {"그룹", 10}, {"이름", 8}, {"전화번호", 11.7}, {"수정", 4}, {"삭제", 4}});
  SmsBookButtons(fpSpreadMst, {{6, "수정"}, {7, "삭제"}});
  SetCellColor(fpSpreadMst, 3, -1, kSmsBookGreen, 0);
  SetCellColor(fpSpreadMst, 4, -1, kSmsBookGrey, 0);
}

void dlgSMSGroupSelect::InitGroupGrid() {
  // There is no phone or separate name here, so the buttons sit in columns 4 and 5 instead of 6
  // and 7. fpSpreadMst_ButtonClicked tells the layouts apart by GroupsView.
  LayOutSmsBookGrid(fpSpreadMst, {{"번호", 3}, {"체크", 4}, {"그룹", 30}, {"수정", 4}, {"삭제", 4}});
  SmsBookButtons(fpSpreadMst, {{4, "수정"}, {5, "삭제"}});
}

// Needs the tenant database open. The first and last entries both carry 0 as data, so readers tell
// them apart by position: index 0 is everyone, a later entry with 0 is the members without a
// group. If the query fails, those two entries are still there. The choice goes back to index 0 on
// each refill.
void dlgSMSGroupSelect::FillGroupFilter() {
  const BusyGuard busy;
  CbGroup->clear();
  CbGroup->addItem(QStringLiteral("전체"), 0);
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GroupCd, GroupNm FROM SMSGroupMst ORDER BY GroupNm")))
    for (; !rs.Eof(); rs.MoveNext()) CbGroup->addItem(rs.Value(1).toString().trimmed(), rs.Value(0).toInt());
  CbGroup->addItem(kSmsBookOther, 0);
  CbGroup->setCurrentIndex(0);
}

void dlgSMSGroupSelect::GetGroupMst() {
  const BusyGuard busy;
  adodb::Recordset rs;
  Spread* s = fpSpreadMst;
  if (GroupsView()) {
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT GroupCd, GroupNm FROM SMSGroupMst"))) return;
    QList<QStringList> rows;
    // The rows are gathered first because the grid needs its row count before any cell is written.
    for (; !rs.Eof(); rs.MoveNext()) rows << QStringList{rs.Value(0).toString(), rs.Value(1).toString()};
    // This row has an empty key. EditGroup and DeleteGroup refuse it by that, and AddTargets takes
    // it to mean members with a NULL group.
    rows << QStringList{QString(), kSmsBookOther};
    s->SetMaxRows(int(rows.size()));
    for (int r = 1; r <= rows.size(); ++r) {
      s->SetText(1, r, rows[r - 1][0]);
      SetCellPicture2(s, 2, r, SmsCheckPicture(0));
      s->SetText(3, r, rows[r - 1][1]);
    }
    return;
  }
  // The grid's first five columns, the tick's an empty text.
  QString sql = QStringLiteral(
      "SELECT P.GSubCd, '' AS Tick, CASE WHEN P.GroupCd IS NULL THEN '기타' ELSE G.GroupNm END AS GroupNm, P.GSubNm, "
      "P.GSPhone FROM SMSGroupSub P LEFT JOIN SMSGroupMst G ON G.GroupCd = P.GroupCd");
  QVariantList params;
  // With two groups the box holds four entries: index 0 adds no condition, 1 and 2 bind their
  // GroupCd, and 3 has data 0 and asks for NULL. NULL needs its own condition because "= ?" never
  // matches it in SQL.
  if (CbGroup->currentIndex() > 0) {
    const int group = CbGroup->currentData().toInt();
    if (group == 0) {
      sql += QStringLiteral(" WHERE P.GroupCd IS NULL");
    } else {
      sql += QStringLiteral(" WHERE P.GroupCd = ?");
      params << group;
    }
  }
  // The members go into the grid as the statement steps them, every one
  // unticked by one write for the column; a click ticks its own cell.
  if (!DBFillGrid(s, sql, params)) return;
  SetCellPicture2(s, 2, -1, SmsCheckPicture(0));
}

void dlgSMSGroupSelect::ReloadLeft(bool refillFilter) {
  // The second call runs only if the first fails, so opening gets one retry before the reload is
  // given up and the grid stays as it is.
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  // Refilling puts the filter back to its first entry. CbGroup_Click passes false for that reason:
  // the entry just picked would be lost before GetGroupMst could read it.
  if (refillFilter) FillGroupFilter();
  GetGroupMst();
  DBCloseAll();
}

// The radio button is set here as well because BtnAdd_Click calls this directly, with no click on
// the radio button. The layout has to be in place before ReloadLeft, since GetGroupMst writes into
// the columns of the view that is checked.
void dlgSMSGroupSelect::OptType_Click(int index) {
  if (gBusy) return;
  OptType(index)->setChecked(true);
  CbGroup->setVisible(index == 0);
  if (index == 1)
    InitGroupGrid();
  else
    InitMemberGrid();
  ReloadLeft(true);
}

void dlgSMSGroupSelect::CbGroup_Click() {
  if (gBusy) return;
  InitMemberGrid();
  ReloadLeft(false);
}

// The tick is known by the identity of its picture, so this relies on SmsCheckPicture(1) giving
// the same cached image each time. A cell with any other picture, or none, counts as unticked.
bool dlgSMSGroupSelect::IsTicked(Spread* grid, int row) const {
  return grid->PictureAt(2, row).cacheKey() == SmsCheckPicture(1).cacheKey();
}

void dlgSMSGroupSelect::FlipTick(Spread* grid, int row) {
  SetCellPicture2(grid, 2, row, SmsCheckPicture(IsTicked(grid, row) ? 0 : 1));
}

void dlgSMSGroupSelect::fpSpreadMst_Click(int col, int row) {
  if (gBusy || row < 1 || row > fpSpreadMst->MaxRows()) return;
  // The text columns toggle the tick and the button columns do not: 2 to 3 among groups, 2 to 5
  // among members. A click on "수정" or "삭제" thus leaves the tick alone.
  if (col >= 2 && col <= (GroupsView() ? 3 : 5)) FlipTick(fpSpreadMst, row);
}

void dlgSMSGroupSelect::fpSpread_Click(int col, int row) {
  if (gBusy || row < 1 || row > fpSpread->MaxRows() || col == 5) return;
  FlipTick(fpSpread, row);
}

// The row is hidden, not taken out, so the rows below keep their numbers. AddTargets and
// IncludeTargets both skip hidden rows, which is what makes the target count as removed.
void dlgSMSGroupSelect::fpSpread_ButtonClicked(int col, int row) {
  if (gBusy || col != 5 || row < 1 || row > fpSpread->MaxRows()) return;
  fpSpread->SetRow(row);
  fpSpread->SetRowHidden(true);
}

void dlgSMSGroupSelect::BtnFuncAdd_Click(int index) {
  if (gBusy) return;
  if (index == 0) {
    AddTargets();
    return;
  }
  if (MsgBox(QStringLiteral("전체삭제 확인 : 발송대상에 포함된 리스트를 전부 삭제 하시겠습니까?"), vbYesNo + vbQuestion,
             QStringLiteral("전체삭제")) != vbYes)
    return;
  fpSpread->SetReDraw(false);
  // Drops the hidden rows along with the visible ones. The ticked picture set for the whole column
  // stays, so rows added afterwards start ticked again.
  fpSpread->SetMaxRows(0);
  fpSpread->SetReDraw(true);
}

// Works in three steps: collect the ticked rows as candidates, drop phones already on the list,
// then append the rest. The grid is not written until each ticked group has been read, so a failed
// read adds nothing.
void dlgSMSGroupSelect::AddTargets() {
  BusyGuard busy(this);
  // The phones of the visible targets, kept up to date as rows go on.
  QSet<QString> present;
  // Hidden rows are left out, so a target removed with "삭제" can be added again; it then goes to
  // the end as a new row.
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r)) present.insert(SmsPhoneKey(fpSpread->GetText(4, r)));
  struct Candidate {
    QString key, name, phone;
  };
  QList<Candidate> picked;
  // The member view already shows name and phone, so the ticked rows are read from the grid. The
  // group view has only the group's key, and its members come from the database.
  if (!GroupsView()) {
    for (int r = 1; r <= fpSpreadMst->MaxRows(); ++r)
      if (IsTicked(fpSpreadMst, r))
        picked << Candidate{fpSpreadMst->GetText(1, r), fpSpreadMst->GetText(4, r), fpSpreadMst->GetText(5, r)};
  } else {
    if (!DBOpenTenant() && !DBOpenTenant()) return;
    for (int r = 1; r <= fpSpreadMst->MaxRows(); ++r) {
      if (!IsTicked(fpSpreadMst, r)) continue;
      const QString group = fpSpreadMst->GetText(1, r).trimmed();
      adodb::Recordset rs;
      const bool ok = group.isEmpty()
                          ? DBOpenRecordsetInto(rs, QStringLiteral("SELECT GSubCd, GSubNm, GSPhone FROM SMSGroupSub "
                                                                   "WHERE GroupCd IS NULL"))
                          : DBOpenRecordsetInto(rs, QStringLiteral("SELECT GSubCd, GSubNm, GSPhone FROM SMSGroupSub "
                                                                   "WHERE GroupCd = ?"),
                                                {group.toInt()});
      if (!ok) return;
      for (; !rs.Eof(); rs.MoveNext())
        picked << Candidate{rs.Value(0).toString(), rs.Value(1).toString(), rs.Value(2).toString()};
    }
    DBCloseAll();
  }
  // Holds pointers into picked, so picked must not be changed from here until the rows are
  // written.
  QList<const Candidate*> added;
  for (const Candidate& c : picked)
    if (const QString key = SmsPhoneKey(c.phone); !present.contains(key)) {
      // Inserting the key at once also catches repeats within this same pick. Of two members with
      // one phone, the first keeps its name on the list.
      present.insert(key);
      added << &c;
    }
  fpSpread->SetReDraw(false);
  int row = fpSpread->MaxRows();
  // The grid grows once for all new rows: with 3 rows and 2 added it becomes 5, and the loop
  // writes rows 4 and 5. No tick is written, as the column already supplies it.
  fpSpread->SetMaxRows(row + int(added.size()));
  for (const Candidate* c : added) {
    ++row;
    fpSpread->SetText(1, row, c->key.trimmed());
    fpSpread->SetText(3, row, c->name.trimmed());
    fpSpread->SetText(4, row, c->phone.trimmed());
  }
  fpSpread->SetReDraw(true);
}

void dlgSMSGroupSelect::BtnFunc_Click(int index) {
  if (gBusy) return;
  if (index == 1) {
    Unload();
    return;
  }
  IncludeTargets();
}

// The targets are gathered before anything is written, so an empty choice only shows a message and
// leaves the dialog open. After a successful transfer the dialog closes.
void dlgSMSGroupSelect::IncludeTargets() {
  QList<int> targets;
  for (int r = 1; r <= fpSpread->MaxRows(); ++r)
    if (!fpSpread->IsRowHidden(r) && IsTicked(fpSpread, r)) targets << r;
  if (targets.isEmpty()) {
    SmsBookMessage(QStringLiteral("문자메시지 발송대상 : 선택된 발송대상이 없습니다."), vbCritical,
                   QStringLiteral("발송대상 선택"));
    return;
  }
  frmSMSMain* main = forms::Existing<frmSMSMain>();
  if (!main) {
    Unload();
    return;
  }
  BusyGuard busy(this);
  // Only listed rows without a phone take targets, from the top; rows are
  // added when they run out, so typed recipients stay and a row removed with
  // "x" stays removed.
  Spread* grid = main->fpSpread;
  grid->SetReDraw(false);
  int row = 0;
  for (int t : targets) {
    // Steps at least once for each target, so a row just filled is not used again. With phones in
    // rows 1 and 3, three targets land in rows 2, 4 and 5. The bound is tested before the cell is
    // read, and past the last row the loop stops at MaxRows + 1, which the next line adds.
    do ++row;
    while (row <= grid->MaxRows() && (grid->IsRowHidden(row) || !grid->GetText(3, row).trimmed().isEmpty()));
    if (row > grid->MaxRows()) grid->SetMaxRows(row);
    grid->SetText(2, row, fpSpread->GetText(3, t).trimmed());
    grid->SetText(3, row, fpSpread->GetText(4, t).trimmed());
  }
  // Numbers follow the listed rows, so they are set again once all targets are in and any new rows
  // exist.
  main->RenumberPerSendRows();
  grid->SetReDraw(true);
  // The guard was made with this dialog, so it is let go before Unload closes the dialog instead
  // of at the end of the scope.
  busy.Release();
  Unload();
}

void dlgSMSGroupSelect::BtnAdd_Click(int index) {
  if (gBusy) return;
  // The left grid is switched to the kind of record being added, including its reload, before the
  // editor opens.
  if (!OptType(index)->isChecked()) OptType_Click(index);
  if (index == 0) {
    auto& editor = forms::Get<dlgSMSGroupSub>();
    editor.pboolAdd = true;
    editor.ShowModal();
  } else {
    auto& editor = forms::Get<dlgSMSGroupMst>();
    editor.pboolAdd = true;
    editor.ShowModal();
  }
}

void dlgSMSGroupSelect::fpSpreadMst_ButtonClicked(int col, int row) {
  if (gBusy || row < 1 || row > fpSpreadMst->MaxRows()) return;
  if (!GroupsView()) {
    if (col == 6) EditMember(row);
    if (col == 7) DeleteMember(row);
  } else {
    if (col == 4) EditGroup(row);
    if (col == 5) DeleteGroup(row);
  }
}

void dlgSMSGroupSelect::EditMember(int row) {
  const QString key = fpSpreadMst->GetText(1, row).trimmed();
  if (key.isEmpty()) {
    SmsBookMessage(QStringLiteral("수정확인 : 수정할 대상을 선택하여 주십시오."), vbExclamation,
                   QStringLiteral("구성원 수정"));
    return;
  }
  auto* editor = &forms::Get<dlgSMSGroupSub>();
  editor->SetCaption(QStringLiteral("구성원 수정"));
  editor->pboolAdd = false;
  // The record and the mode are set before ShowModal, because the modal call returns only when the
  // editor is closed.
  editor->GetGroupSubData(key);
  editor->ShowModal();
}

void dlgSMSGroupSelect::DeleteMember(int row) {
  const QString key = fpSpreadMst->GetText(1, row).trimmed();
  if (key.isEmpty()) {
    SmsBookMessage(QStringLiteral("삭제확인 : 삭제하실 대상을 선택하여 주십시오.!!!"), vbCritical,
                   QStringLiteral("구성원 삭제"));
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + fpSpreadMst->GetText(4, row).trimmed() +
                 QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("구성원 삭제")) != vbYes)
    return;
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  // DBExecuteChanged also fails when no row was deleted. A member that is already gone therefore
  // ends in an error message and never reaches the "삭제완료" message.
  if (!DBExecuteChanged(QStringLiteral("DELETE FROM SMSGroupSub WHERE GSubCd = ?"), {key.toInt()})) return;
  GetGroupMst();
  DBCloseAll();
  SmsBookMessage(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbInformation, QStringLiteral("삭제완료"));
}

void dlgSMSGroupSelect::EditGroup(int row) {
  const QString key = fpSpreadMst->GetText(1, row).trimmed();
  if (key.isEmpty()) {
    SmsBookMessage(QStringLiteral("수정확인 : 기타그룹은 수정을 하실수가 없습니다."), vbCritical,
                   QStringLiteral("그룹 수정"));
    return;
  }
  auto* editor = &forms::Get<dlgSMSGroupMst>();
  editor->SetCaption(QStringLiteral("그룹 수정"));
  editor->pboolAdd = false;
  // Name and key are handed over from the grid row, whereas EditMember has its editor load the
  // member by key.
  editor->SetGroup(fpSpreadMst->GetText(3, row).trimmed(), key);
  editor->ShowModal();
}

void dlgSMSGroupSelect::DeleteGroup(int row) {
  const QString key = fpSpreadMst->GetText(1, row).trimmed();
  if (key.isEmpty()) {
    SmsBookMessage(QStringLiteral("삭제확인 : 기타그룹은 삭제를 하실수가 없습니다."), vbCritical,
                   QStringLiteral("그룹 삭제"));
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + fpSpreadMst->GetText(3, row).trimmed() +
                 QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, QStringLiteral("그룹 삭제")) != vbYes)
    return;
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  {
    // The group and its members' move to "기타" stand or fall together.
    DBTransaction trans;
    // Either early return leaves the block without Commit, and the transaction is then undone. A
    // failed UPDATE thus brings the deleted group back.
    if (!DBExecuteChanged(QStringLiteral("DELETE FROM SMSGroupMst WHERE GroupCd = ?"), {key.toInt()})) return;
    if (!DBExecute(QStringLiteral("UPDATE SMSGroupSub SET GroupCd = NULL WHERE GroupCd = ?"), {key.toInt()})) return;
    trans.Commit();
  }
  // The deleted group has to leave the filter as well. This runs after the transaction's block has
  // ended, so it reads the committed state.
  FillGroupFilter();
  GetGroupMst();
  DBCloseAll();
  SmsBookMessage(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbInformation, QStringLiteral("삭제완료"));
}

bool dlgSMSGroupSelect::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_Escape) {
    if (!gBusy) Unload();
    // Esc counts as handled even while busy, when it does nothing. F12 gets its busy check from
    // BtnFunc_Click.
    return true;
  }
  if (key == Qt::Key_F12) {
    BtnFunc_Click(0);
    return true;
  }
  return false;
}
