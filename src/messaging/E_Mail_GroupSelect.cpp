/*
 * Shows the manager window for e-mail templates, with the categories in the left grid and the
 * templates of one category in the right. Form_Load lays out the grids and Form_FirstActivate
 * fills them; later a category click, a save in an editor or a delete reads again what it affects.
 * Add and edit open a modal editor whose saved signal comes back through ConnectEditor, while
 * deletes are done here. GetGroupMst and GetGroupSub work on a connection that their caller opens
 * and closes. Adding, editing and deleting each ask the user's right first.
 */
#include "messaging/E_Mail_Group.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "core/UserAdminView.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FORM_FACTORY(E_Mail_GroupSelect);

using namespace vb;

namespace {

const QString kMailTemplateModule = QStringLiteral("D0007");
// The GroupCd of the category that takes over the templates of a deleted one, so its row has to
// stay. The edit and delete handlers refuse it by comparing the key text with "1", which has to
// change along with this number.
constexpr qint64 kCatchAllMailGroup = 1;

QFrame* MailTitleBand(QWidget* owner, const QString& text, QPushButton** close) {
  auto* band = new QFrame(owner);
  band->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  band->setFixedHeight(30);
  auto* title = new QLabel(text, band);
  title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  *close = new QPushButton(QStringLiteral("✕"), band);
  (*close)->setFixedSize(24, 22);
  auto* lay = new QHBoxLayout(band);
  lay->setContentsMargins(8, 2, 4, 2);
  lay->addWidget(title);
  lay->addStretch();
  lay->addWidget(*close);
  return band;
}

}  // namespace

E_Mail_GroupSelect::E_Mail_GroupSelect() : Form(QStringLiteral("E_Mail_GroupSelect")) {
  SetCaption(QStringLiteral("이메일 양식"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  EnterToNext = false;
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(1, 1, 1, 1);
  QPushButton* topClose = nullptr;
  Picture1 = MailTitleBand(this, QStringLiteral("이메일 발송양식"), &topClose);
  BtnTopFunc.Set(1, topClose);
  root->addWidget(Picture1);
  // MailTitleBand puts a single QLabel in the band, and findChild relies on that; with a second
  // label there the lookup could return the wrong one.
  LblTitle.Set(0, Picture1->findChild<QLabel*>());
  LblTitle.Set(1, new QLabel(QStringLiteral("이메일 발송양식"), this));
  LblTitle.Set(2, new QLabel(
                      QStringLiteral("(자주 사용하는 이메일 문구를 등록하여 이메일 전송을 보다 간편하게 하실수가 있습니다.)"), this));
  LblTitle(2)->setWordWrap(true);
  root->addWidget(LblTitle(1));
  root->addWidget(LblTitle(2));
  DragWindowBy({Picture1, LblTitle(0), this});

  // The indexes run against each other: Label1(1) and BtnAdd(0) belong to the categories on the
  // left, Label1(0) and BtnAdd(1) to the templates on the right.
  Label1.Set(1, new QLabel(QStringLiteral("양식분류"), this));
  Label1.Set(0, new QLabel(QStringLiteral("이메일 양식"), this));
  BtnAdd.Set(0, new QPushButton(QStringLiteral("추가"), this));
  BtnAdd.Set(1, new QPushButton(QStringLiteral("추가"), this));
  fpSpreadMst = new Spread(this);
  fpSpreadMst->setObjectName(QStringLiteral("fpSpreadMst"));
  fpSpread = new Spread(this);
  fpSpread->setObjectName(QStringLiteral("fpSpread"));
  auto* left = new QVBoxLayout;
  left->addLayout(griddialog::Line({Label1(1), BtnAdd(0)}, Label1(1)));
  left->addWidget(fpSpreadMst, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(griddialog::Line({Label1(0), BtnAdd(1)}, Label1(0)));
  right->addWidget(fpSpread, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 2);
  body->addLayout(right, 3);
  root->addLayout(body, 1);
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  root->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(1)}));

  for (int i : {0, 1}) connect(BtnAdd(i), &QPushButton::clicked, this, [this, i] { BtnAdd_Click(i); });
  auto close = [this] {
    if (gBusy == 0) Unload();
  };
  connect(BtnFunc(1), &QPushButton::clicked, this, close);
  connect(BtnTopFunc(1), &QPushButton::clicked, this, close);
  connect(fpSpreadMst, &Spread::Click, this, [this](int c, int r) { fpSpreadMst_Click(c, r); });
  connect(fpSpreadMst, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpreadMst_ButtonClicked(c, r); });
  connect(fpSpread, &Spread::ButtonClicked, this, [this](int c, int r, int) { fpSpread_ButtonClicked(c, r); });
  resize(640, 460);
}

void E_Mail_GroupSelect::Form_Load() {
  BusyGuard busy(this);
  Trap([this] {
    Spread* m = fpSpreadMst;
    griddialog::InitPickerGrid(m, 4);
    m->SetGridColor(Spread::Rgb(223, 223, 223));
    griddialog::SetColumns(m, {{"번호", 3}, {"양식분류", 19.3}, {"수정", 4}, {"삭제", 4}});
    // Column 1 holds the database key. It is hidden but stays filled, because the handlers read a
    // row's key from there.
    HideCol(m, 1);
    SetCellColor(m, 2, -1, Spread::Rgb(253, 241, 227), 0);
    griddialog::ButtonColumn(m, 3, QStringLiteral("수정"));
    griddialog::ButtonColumn(m, 4, QStringLiteral("삭제"));
    m->SetReDraw(true);
    // This grid has the category name as an extra column, so edit and delete are columns 4 and 5,
    // against 3 and 4 in the category grid. The ButtonClicked handlers depend on these numbers.
    Spread* s = fpSpread;
    griddialog::InitPickerGrid(s, 5);
    s->SetGridColor(Spread::Rgb(223, 223, 223));
    griddialog::SetColumns(s, {{"번호", 3}, {"분류", 8}, {"제목", 26.2}, {"수정", 4}, {"삭제", 4}});
    HideCol(s, 1);
    SetCellColor(s, 2, -1, Spread::Rgb(253, 241, 227), 0);
    SetCellColor(s, 3, -1, Spread::Rgb(250, 250, 250), 0);
    griddialog::ButtonColumn(s, 4, QStringLiteral("수정"));
    griddialog::ButtonColumn(s, 5, QStringLiteral("삭제"));
    s->SetReDraw(true);
  });
}

void E_Mail_GroupSelect::Form_FirstActivate() {
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    GetGroupMst();
    GetGroupSub(kCatchAllMailGroup);
    DBCloseAll();
  });
}

bool E_Mail_GroupSelect::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  if (gBusy == 0) Unload();
  return true;
}

// The row count follows the result, so an empty table empties the grid, whereas a failed query
// leaves the old rows standing. Ordering by GroupCd puts category 1 ahead of those with higher
// keys.
void E_Mail_GroupSelect::GetGroupMst() {
  BusyGuard busy(this);
  adodb::Recordset rs;
  if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GroupCd, GroupNm FROM MailGroupMst ORDER BY GroupCd"))) {
    Spread* s = fpSpreadMst;
    s->SetMaxRows(rs.RecordCount());
    for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
      s->SetText(1, row, rs.Text(QStringLiteral("GroupCd")));
      s->SetText(2, row, rs.Text(QStringLiteral("GroupNm")));
    }
  }
}

void E_Mail_GroupSelect::GetGroupSub(qint64 groupCd) {
  BusyGuard busy(this);
  adodb::Recordset rs;
  // The LEFT JOIN keeps a template in the list even when its category row is missing; it then has
  // no category name.
  if (DBOpenRecordsetInto(rs,
                          QStringLiteral("SELECT S.GSubCd, M.GroupNm, S.GSubNm FROM MailGroupSub AS S "
                                         "LEFT JOIN MailGroupMst AS M ON M.GroupCd = S.GroupCd "
                                         "WHERE S.GroupCd = ? ORDER BY S.GSubNm, S.GSubCd"),
                          {groupCd})) {
    Spread* s = fpSpread;
    s->SetMaxRows(rs.RecordCount());
    for (int row = 1; !rs.Eof(); ++row, rs.MoveNext()) {
      s->SetText(1, row, rs.Text(QStringLiteral("GSubCd")));
      s->SetText(2, row, rs.Text(QStringLiteral("GroupNm")));
      s->SetText(3, row, rs.Text(QStringLiteral("GSubNm")));
    }
  }
}

// The category of the active row; the catch-all one when no row is active.
qint64 E_Mail_GroupSelect::ActiveCategory() const {
  const int row = fpSpreadMst->ActiveRow();
  // After a delete the active row may lie past the end: row 2 with one row left fails the range
  // test, the key stays empty and category 1 is the answer.
  const QString key = row >= 1 && row <= fpSpreadMst->MaxRows() ? GetCellText(fpSpreadMst, 1, row) : QString();
  return key.isEmpty() ? kCatchAllMailGroup : key.toLongLong();
}

// The saves refresh the manager on a connection of its own opening.
void E_Mail_GroupSelect::ConnectEditor(E_Mail_GroupMst& editor) {
  // The key sent with the signal is ignored. The whole category list is read again, so names
  // stored from elsewhere turn up as well.
  editor.ConnectOpener(this, [this](const QString&) {
    if (!DBOpenConnectionWithRetry()) return;
    GetGroupMst();
    DBCloseAll();
  });
}

void E_Mail_GroupSelect::ConnectEditor(E_Mail_GroupSub& editor) {
  // The template may have been saved under another category than the one on show, so the list
  // switches to the category the editor reports.
  editor.ConnectOpener(this, [this](const QString& category) {
    if (!DBOpenConnectionWithRetry()) return;
    GetGroupSub(category.toLongLong());
    DBCloseAll();
  });
}

void E_Mail_GroupSelect::BtnAdd_Click(int index) {
  if (gBusy != 0 || !CheckRightInsert(kMailTemplateModule)) return;
  Trap([&] {
    // One generic lambda serves both editor types, with ConnectEditor chosen by overload. pboolAdd
    // and the opener have to be set before ShowModal, as the save happens while the editor is
    // shown and Save reads the flag to choose INSERT or UPDATE.
    const auto open = [this](auto& editor) {
      editor.Load();
      editor.pboolAdd = true;
      ConnectEditor(editor);
      editor.ShowModal();
    };
    if (index == 0) open(forms::Get<E_Mail_GroupMst>());
    else open(forms::Get<E_Mail_GroupSub>());
  });
}

void E_Mail_GroupSelect::fpSpreadMst_Click(int col, int row) {
  if (gBusy != 0 || col != 2 || row < 1 || fpSpreadMst->MaxRows() == 0) return;
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    // The category comes from the active row, not from the row argument, so the grid's active cell
    // has to be on the clicked row by now.
    GetGroupSub(ActiveCategory());
    DBCloseAll();
  });
}

void E_Mail_GroupSelect::fpSpreadMst_ButtonClicked(int col, int row) {
  if (gBusy != 0 || fpSpreadMst->MaxRows() == 0 || row < 1) return;
  // Makes the pressed row the active one, so that a later ActiveCategory call refers to it.
  fpSpreadMst->SetActiveCell(col, row);
  if (col == 3) {
    if (!CheckRightUpdate(kMailTemplateModule)) return;
    const QString key = GetCellText(fpSpreadMst, 1, row);
    if (key == QLatin1String("1")) {
      MsgBox(QStringLiteral("수정확인 : 기타분류는 수정을 하실수가 없습니다."), vbCritical, QStringLiteral("양식분류 수정"));
      return;
    }
    Trap([&] {
      auto& editor = forms::Get<E_Mail_GroupMst>();
      // Load comes first, then the edit texts replace those of the constructor. The key and
      // pboolAdd together make Save rename this row; with the flag left true it would insert a
      // second category.
      editor.Load();
      editor.SetCaption(QStringLiteral("양식분류 수정"));
      editor.LblTitle(1)->setText(QStringLiteral("양식분류 수정"));
      editor.txtGroupNm->setText(GetCellText(fpSpreadMst, 2, row));
      editor.record.key = key;
      editor.pboolAdd = false;
      ConnectEditor(editor);
      editor.ShowModal();
    });
  } else if (col == 4) {
    DeleteCategory(row);
  }
}

void E_Mail_GroupSelect::fpSpread_ButtonClicked(int col, int row) {
  if (gBusy != 0 || fpSpread->MaxRows() == 0 || row < 1) return;
  fpSpread->SetActiveCell(col, row);
  if (col == 4) {
    if (!CheckRightUpdate(kMailTemplateModule)) return;
    Trap([&] {
      auto& editor = forms::Get<E_Mail_GroupSub>();
      editor.Load();
      // The caption is set before the template is read, because the message about a template
      // deleted meanwhile takes its title from it.
      editor.SetCaption(QStringLiteral("메일양식 수정"));
      editor.LblTitle1(1)->setText(QStringLiteral("메일양식 수정"));
      editor.pboolAdd = false;
      ConnectEditor(editor);
      editor.GetGroupSubData(GetCellText(fpSpread, 1, row));
      // The editor closes itself when the template is gone.
      if (forms::IsLoaded(QStringLiteral("E_Mail_GroupSub"))) editor.ShowModal();
    });
  } else if (col == 5) {
    DeleteTemplate(row);
  }
}

void E_Mail_GroupSelect::DeleteCategory(int row) {
  if (!CheckRightDelete(kMailTemplateModule)) return;
  const QString key = GetCellText(fpSpreadMst, 1, row);
  const QString title = QStringLiteral("양식분류 삭제");
  if (key == QLatin1String("1")) {
    MsgBox(QStringLiteral("삭제확인 : 기타분류는 삭제를 하실수가 없습니다."), vbCritical, title);
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpreadMst, 2, row) + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, title) != vbYes)
    return;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // The category and the move of its templates stand or fall together: a
    // half-done delete would leave templates that no category lists.
    bool done = false;
    {
      // Leaving this block without Commit undoes both statements, and && skips the move when the
      // delete has failed. The block ends before the grids are read again, so they show the final
      // state.
      DBTransaction trans;
      if (DBExecute(QStringLiteral("DELETE FROM MailGroupMst WHERE GroupCd = ?"), {key.toLongLong()}) &&
          DBExecute(QStringLiteral("UPDATE MailGroupSub SET GroupCd = ? WHERE GroupCd = ?"),
                    {kCatchAllMailGroup, key.toLongLong()})) {
        trans.Commit();
        done = true;
      }
    }
    if (done) {
      // The category grid has to be reloaded first: ActiveCategory reads it, and would otherwise
      // still find the key of the deleted row.
      GetGroupMst();
      GetGroupSub(ActiveCategory());
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbInformation, QStringLiteral("삭제완료"));
    }
    DBCloseAll();
  });
}

void E_Mail_GroupSelect::DeleteTemplate(int row) {
  if (!CheckRightDelete(kMailTemplateModule)) return;
  const QString key = GetCellText(fpSpread, 1, row);
  const QString title = QStringLiteral("메일양식 삭제");
  if (key.isEmpty()) {
    MsgBox(QStringLiteral("삭제확인 : 삭제를 하실 메일양식을 선택하여 주십시오.!"), vbCritical, title);
    return;
  }
  if (MsgBox(QStringLiteral("삭제확인 : ") + GetCellText(fpSpread, 3, row) + QStringLiteral("을(를) 삭제하시겠습니까.?"),
             vbYesNo + vbQuestion, title) != vbYes)
    return;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    // A single DELETE needs no transaction around it. The list is read again before the message,
    // so the row is gone when the user is told.
    if (DBExecute(QStringLiteral("DELETE FROM MailGroupSub WHERE GSubCd = ?"), {key.toLongLong()})) {
      GetGroupSub(ActiveCategory());
      MsgBox(QStringLiteral("삭제완료 : 정상적으로 삭제 되었습니다."), vbInformation, QStringLiteral("삭제완료"));
    }
    DBCloseAll();
  });
}
