/*
 * Builds and runs the two editors for e-mail templates, one for a category name, one for a
 * template with category, subject and body. Both constructors use one frame builder, and both
 * saves go through one function that tests for a duplicate and writes in a single transaction. The
 * caller loads an editor, sets pboolAdd, makes sure record.key is filled for an edit, and shows
 * it. Save validates, writes, reports the outcome, closes the editor and last of all tells the
 * opener registered through ConnectOpener. Keys and arrows do nothing while gBusy is nonzero.
 */
#include "messaging/E_Mail_Group.h"

#include "core/DBConnect.h"
#include "core/DialogKeys.h"
#include "core/EditorFields.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/GridDialog.h"
#include "core/ModFuncPublic.h"
#include "core/ModSpread.h"
#include "platform/db/Ado.h"
#include "platform/db/DbError.h"
#include "core/ScreenValues.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

FORM_FACTORY(E_Mail_GroupMst);
FORM_FACTORY(E_Mail_GroupSub);

using namespace vb;

namespace {

// The frame of both editors: a borderless dialog dragged by its band, the
// band with `bandText` in titles(0) and the close button top(1), and the
// heading titles(1) under it. Returns the layout for the rest.
QVBoxLayout* MailEditorFrame(Form* editor, const QString& caption, const QString& bandText, const QString& heading,
                             QFrame*& band, ControlArray<QLabel>& titles, ControlArray<QPushButton>& top) {
  editor->SetCaption(caption);
  editor->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  editor->EnterToNext = false;
  auto* root = new QVBoxLayout(editor);
  root->setContentsMargins(1, 1, 1, 1);
  band = new QFrame(editor);
  band->setStyleSheet(QStringLiteral("background: rgb(52, 73, 110);"));
  band->setFixedHeight(30);
  auto* title = new QLabel(bandText, band);
  title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
  titles.Set(0, title);
  top.Set(1, new QPushButton(QStringLiteral("✕"), band));
  top(1)->setFixedSize(24, 22);
  auto* lay = new QHBoxLayout(band);
  lay->setContentsMargins(8, 2, 4, 2);
  lay->addWidget(title);
  lay->addStretch();
  lay->addWidget(top(1));
  root->addWidget(band);
  titles.Set(1, new QLabel(heading, editor));
  root->addWidget(titles(1));
  // A frameless window has no system title bar to drag, so the band, its label and the editor's
  // own surface take that part.
  editor->DragWindowBy({band, title, editor});
  return root;
}

// Decides what the editor does next: Done closes it and tells the opener, Duplicate keeps it open
// for another name, Gone closes it with a message, and Failed leaves it open without a word. A
// path returning Failed must therefore have its error reported before Save sees it.
enum class MailWrite { Failed, Duplicate, Gone, Done };

// The duplicate test and the write in one transaction, and a unique index
// behind them for two workstations writing at once; a rename is tested too,
// the row itself excepted. An update that finds its row gone is told as such.
MailWrite WriteUnique(const QString& countSql, const QVariantList& countParams, const QString& writeSql,
                      const QVariantList& writeParams, bool update) {
  // Only the Commit at the end makes the write last; each earlier return drops the transaction, so
  // Duplicate, Gone and Failed leave the table as it was.
  DBTransaction trans;
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, countSql, countParams)) return MailWrite::Failed;
  if (rs.Int(QStringLiteral("Cnt")) > 0) return MailWrite::Duplicate;
  int changed = 0;
  try {
    // Execute on the connection throws DbError, which lets the catch tell a taken name from other
    // database errors. It returns the number of rows changed.
    changed = gAdoConn->Execute(writeSql, writeParams);
  } catch (const adodb::DbError& e) {
    // The unique index: another workstation stored the name meanwhile.
    if (e.Number() == adodb::kErrIntegrity) return MailWrite::Duplicate;
    DBErrorMessage(e.Number(), e.Description());
    return MailWrite::Failed;
  }
  if (update && changed == 0) return MailWrite::Gone;
  trans.Commit();
  return MailWrite::Done;
}

// The message takes its title from the window, so it comes before Unload. Callers do nothing more
// with the editor afterwards.
void TellGone(Form* editor) {
  MsgBox(kNoRowChangedMessage, vbCritical, editor->windowTitle());
  editor->Unload();
}

}  // namespace

// --- the category editor -------------------------------------------------------

E_Mail_GroupMst::E_Mail_GroupMst() : Form(QStringLiteral("E_Mail_GroupMst")) {
  QVBoxLayout* root = MailEditorFrame(this, QStringLiteral("이메일 양식분류"), QStringLiteral("이메일 양식 분류를 설정합니다."),
                                      QStringLiteral("양식 분류 등록"), Picture1, LblTitle, BtnTopFunc);
  txtGroupNm = new QLineEdit(this);
  txtGroupNm->setObjectName(QStringLiteral("txtGroupNm"));
  // The two limits use different units, characters and bytes. After 39 Latin letters a Hangul
  // syllable would be only the 40th character, but it passes 40 bytes and is taken back.
  txtGroupNm->setMaxLength(40);
  InstallByteLimit(txtGroupNm, 40);
  SetInputMode(txtGroupNm, InputMode::Korean);
  root->addLayout(griddialog::Line({new QLabel(QStringLiteral("양식 분류 :"), this), txtGroupNm}, txtGroupNm));
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  root->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(0), BtnFunc(1)}));
  for (int i : {0, 1}) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  connect(txtGroupNm, &QLineEdit::returnPressed, this, [this] { BtnFunc_Click(0); });
  resize(380, 150);
}

// F12 stands for button 0 and Escape for button 1. Both are reported as handled even while gBusy
// is set, when they do nothing.
bool E_Mail_GroupMst::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_F12 && key != Qt::Key_Escape) return false;
  if (gBusy == 0) BtnFunc_Click(key == Qt::Key_F12 ? 0 : 1);
  return true;
}

void E_Mail_GroupMst::BtnFunc_Click(int index) {
  RunOrClose(this, index, [this] { Save(); });
}

void E_Mail_GroupMst::Save() {
  const QString name = txtGroupNm->text().trimmed();
  const QString title = pboolAdd ? QStringLiteral("이메일 양식분류 등록") : QStringLiteral("이메일 양식분류 수정");
  if (name.isEmpty()) {
    MsgBox(QStringLiteral("이메일 양식분류명을 입력하여 주십시오."), vbCritical, QStringLiteral("이메일 양식분류 등록"));
    txtGroupNm->setFocus();
    return;
  }
  // Failed stands until a write has returned. The block below ends before the switch, so the
  // connection is closed and BusyGuard released before a result message waits for the user.
  MailWrite result = MailWrite::Failed;
  {
    BusyGuard busy(this);
    if (!DBOpenConnectionWithRetry()) return;
    const qint64 key = record.key.trimmed().toLongLong();
    // The rename's count leaves out its own GroupCd: saving 안내 again as 안내 counts 0 and passes,
    // while 견적 held by another row counts 1 and is refused.
    result = pboolAdd ? WriteUnique(QStringLiteral("SELECT COUNT(*) AS Cnt FROM MailGroupMst WHERE GroupNm = ?"), {name},
                                    QStringLiteral("INSERT INTO MailGroupMst (GroupNm) VALUES (?)"), {name}, false)
                      : WriteUnique(QStringLiteral("SELECT COUNT(*) AS Cnt FROM MailGroupMst WHERE GroupNm = ? AND GroupCd <> ?"),
                                    {name, key}, QStringLiteral("UPDATE MailGroupMst SET GroupNm = ? WHERE GroupCd = ?"),
                                    {name, key}, true);
    DBCloseAll();
  }
  switch (result) {
    case MailWrite::Failed: return;
    case MailWrite::Duplicate:
      MsgBox(QStringLiteral("이미 등록된 양식분류입니다. 확인하여 주십시오.!"), vbCritical, QStringLiteral("기 등록된 양식분류"));
      txtGroupNm->setFocus();
      return;
    case MailWrite::Gone: TellGone(this); return;
    case MailWrite::Done: break;
  }
  MsgBox(pboolAdd ? QStringLiteral("정상적으로 양식분류를 등록 하였습니다.") : QStringLiteral("정상적으로 양식분류를 수정 하였습니다."),
         vbInformation, title);
  // The editor closes before the opener is told to refresh. An editor that no window has connected
  // to saves just the same and refreshes nothing.
  Unload();
  link_.Tell(opener_, [this] { emit saved(record.key); });
}

void E_Mail_GroupMst::ConnectOpener(QObject* opener, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &E_Mail_GroupMst::saved, opener_, opener, opener ? opener->objectName() : QString(),
                std::move(onSaved));
}

// --- the template editor -------------------------------------------------------

E_Mail_GroupSub::E_Mail_GroupSub() : Form(QStringLiteral("E_Mail_GroupSub")) {
  QVBoxLayout* root =
      MailEditorFrame(this, QStringLiteral("메일양식 등록"), QStringLiteral("발송하실 이메일에 대한 양식을 설정합니다."),
                      QStringLiteral("메일양식 등록"), Picture1, LblTitle1, BtnTopFunc);

  CbGroup = new QComboBox(this);
  CbGroup->setObjectName(QStringLiteral("CbGroup"));
  root->addLayout(griddialog::Line({new QLabel(QStringLiteral("양식분류 :"), this), CbGroup}, CbGroup));
  for (int i : {0, 1}) {
    PLtxtBack.Set(i, new QFrame(this));
    PLtxtBack(i)->setAutoFillBackground(true);
    PLtxtBack(i)->setStyleSheet(QStringLiteral("background: white;"));
  }
  Subject = new QLineEdit(PLtxtBack(0));
  Subject->setObjectName(QStringLiteral("txtGroupSub(0)"));
  Subject->setMaxLength(200);
  InstallByteLimit(Subject, 200);
  SetInputMode(Subject, InputMode::Korean);
  InstallFocusTint(Subject, PLtxtBack(0));
  (new QHBoxLayout(PLtxtBack(0)))->addWidget(Subject);
  Body = new QPlainTextEdit(PLtxtBack(1));
  Body->setObjectName(QStringLiteral("txtGroupSub(1)"));
  Body->setLineWrapMode(QPlainTextEdit::NoWrap);
  SetInputMode(Body, InputMode::Korean);
  (new QHBoxLayout(PLtxtBack(1)))->addWidget(Body);
  LblTitle.Set(0, new QLabel(QStringLiteral("제    목 :"), this));
  LblTitle.Set(1, new QLabel(QStringLiteral("본문내용 :"), this));
  root->addLayout(griddialog::Line({LblTitle(0), PLtxtBack(0)}, PLtxtBack(0)));
  auto* bodyLine = new QHBoxLayout;
  bodyLine->addWidget(LblTitle(1), 0, Qt::AlignTop);
  bodyLine->addWidget(PLtxtBack(1), 1);
  root->addLayout(bodyLine, 1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F2)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("닫기(E)"), this));
  root->addLayout(griddialog::ButtonRow(nullptr, {BtnFunc(0), BtnFunc(1)}));
  for (int i : {0, 1}) connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  connect(BtnTopFunc(1), &QPushButton::clicked, this, [this] { BtnFunc_Click(1); });
  connect(Subject, &QLineEdit::returnPressed, this, [this] {
    if (gBusy != 0) return;
    Body->setFocus();
    SelectAllText(Body);
  });
  Body->installEventFilter(this);
  CbGroup->installEventFilter(this);
  Subject->installEventFilter(this);
  resize(520, 420);
}

// The arrows leave a text box at either end of its text: Left or Up with the
// caret at its start to the previous control, Right or Down with the caret at
// its end (or text selected) to the next.
bool E_Mail_GroupSub::ArrowLeavesBox(QObject* watched, int key) {
  // Left and Up count as backward, Right and Down as forward. Other keys and other widgets give
  // false, so the combo box keeps its own use of the arrows.
  const bool back = key == Qt::Key_Left || key == Qt::Key_Up;
  if (!back && key != Qt::Key_Right && key != Qt::Key_Down) return false;
  int start = 0, selected = 0, length = 0;
  if (watched == Subject) {
    start = Subject->hasSelectedText() ? Subject->selectionStart() : Subject->cursorPosition();
    selected = int(Subject->selectedText().size());
    length = int(Subject->text().size());
  } else if (watched == Body) {
    const QTextCursor caret = Body->textCursor();
    start = caret.selectionStart();
    selected = caret.selectionEnd() - caret.selectionStart();
    // characterCount includes the final paragraph separator of the document, one more than the
    // last caret position: 가나, a break and 다 count as 5, and the caret ends at 4.
    length = Body->document()->characterCount() - 1;
  } else {
    return false;
  }
  if (gBusy != 0) return true;
  // False leaves the key to the box. In 제목, of length 2, Right at caret 1 stays and moves to 2,
  // and the next Right leaves. With the first character selected, start is 0 but selected is 1, so
  // Right leaves at once.
  if (back ? start != 0 : start != length && selected == 0) return false;
  focusNextPrevChild(!back);
  return true;
}

bool E_Mail_GroupSub::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* press = static_cast<QKeyEvent*>(event);
    const int key = press->key();
    // Keypad arrows carry KeypadModifier, so it is masked out. With Shift or Ctrl held the test
    // fails and the box selects or jumps as usual.
    if ((press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && ArrowLeavesBox(watched, key)) return true;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == CbGroup) {
        Subject->setFocus();
        return true;
      }
      if (watched == Body) {
        // EnterNewLine puts the break at the end of the text, wherever the caret was. Returning
        // true keeps the body from inserting another one at the caret.
        int ascii = 13;
        EnterNewLine(ascii, Body);
        return true;
      }
    }
  }
  return Form::eventFilter(watched, event);
}

void E_Mail_GroupSub::Form_Load() {
  Trap([this] {
    if (!DBOpenConnectionWithRetry()) return;
    LoadCategoryCombo(QString());
    DBCloseAll();
  });
}

bool E_Mail_GroupSub::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_F12 && key != Qt::Key_Escape) return false;
  if (gBusy == 0) BtnFunc_Click(key == Qt::Key_F12 ? 0 : 1);
  return true;
}

// Needs a connection opened by the caller. The selected category goes to the top and the rest keep
// their name order, so index 0 is the one to show: 견적, 기타분류 becomes 기타분류, 견적 when the latter is
// selected. A failed query leaves the box empty, and its missing data reads as 0, which Save
// refuses.
void E_Mail_GroupSub::LoadCategoryCombo(const QString& selected) {
  CbGroup->clear();
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT GroupCd, GroupNm FROM MailGroupMst ORDER BY GroupNm, GroupCd")))
    return;
  if (rs.Eof()) CbGroup->addItem(QStringLiteral(" - 메일분류 -"), 0);
  for (; !rs.Eof(); rs.MoveNext()) {
    const QString key = rs.Text(QStringLiteral("GroupCd"));
    if (!selected.isEmpty() && key == selected) CbGroup->insertItem(0, rs.Text(QStringLiteral("GroupNm")), key.toLongLong());
    else CbGroup->addItem(rs.Text(QStringLiteral("GroupNm")), key.toLongLong());
  }
  CbGroup->setCurrentIndex(0);
}

// Fills the fields for an edit and sets record.key, which the later UPDATE relies on. If the row
// is gone it closes the editor, so the caller has to check that the form is still loaded before
// showing it.
void E_Mail_GroupSub::GetGroupSubData(const QString& key) {
  bool found = false;
  Trap([&] {
    if (!DBOpenConnectionWithRetry()) return;
    adodb::Recordset rs;
    if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GSubCd, GroupCd, GSubNm, GBody FROM MailGroupSub WHERE GSubCd = ?"),
                            {key.trimmed().toLongLong()})) {
      found = !rs.Eof();
      if (found) {
        Subject->setText(rs.Text(QStringLiteral("GSubNm")).trimmed());
        record.key = rs.Text(QStringLiteral("GSubCd")).trimmed();
        // The table holds CRLF and the text box works with LF; Save turns the breaks back.
        Body->setPlainText(VbTrim(rs.Text(QStringLiteral("GBody"))).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        LoadCategoryCombo(rs.Text(QStringLiteral("GroupCd")).trimmed());
      }
      DBCloseAll();
      if (!found) TellGone(this);
    }
  });
}

void E_Mail_GroupSub::BtnFunc_Click(int index) {
  RunOrClose(this, index, [this] { Save(); });
}

void E_Mail_GroupSub::Save() {
  // Makes a message title from a field's caption: "제    목 :" loses its spaces and becomes "제목:". A
  // changed caption therefore changes the message too.
  auto fieldName = [](QLabel* label) { return label->text().remove(u' ').trimmed(); };
  if (!CheckRequired(Subject, fieldName(LblTitle(0)))) return;
  if (!CheckRequired(Body, fieldName(LblTitle(1)))) return;
  const qint64 category = CbGroup->currentData().toLongLong();
  // A template without a category would be listed nowhere.
  if (category == 0) {
    MsgBox(QStringLiteral("이메일 양식 : 등록된 양식분류가 없습니다. 양식분류를 먼저 등록하여 주십시오."), vbCritical,
           QStringLiteral("이메일 양식"));
    return;
  }
  const QString subject = Subject->text().trimmed();
  // Only blanks are trimmed: the body's line breaks stay.
  const QString body = VbTrim(Body->toPlainText()).replace(u'\n', QStringLiteral("\r\n"));
  MailWrite result = MailWrite::Failed;
  {
    BusyGuard busy(this);
    if (!DBOpenConnectionWithRetry()) return;
    const qint64 key = record.key.trimmed().toLongLong();
    // Subjects are unique across all categories, as the count does not look at GroupCd: 안내 in one
    // category blocks 안내 in another. An update may move the template to another category at the
    // same time.
    result = pboolAdd
                 ? WriteUnique(QStringLiteral("SELECT COUNT(*) AS Cnt FROM MailGroupSub WHERE GSubNm = ?"), {subject},
                               QStringLiteral("INSERT INTO MailGroupSub (GroupCd, GSubNm, GBody) VALUES (?, ?, ?)"),
                               {category, subject, body}, false)
                 : WriteUnique(QStringLiteral("SELECT COUNT(*) AS Cnt FROM MailGroupSub WHERE GSubNm = ? AND GSubCd <> ?"),
                               {subject, key},
                               QStringLiteral("UPDATE MailGroupSub SET GroupCd = ?, GSubNm = ?, GBody = ? WHERE GSubCd = ?"),
                               {category, subject, body, key}, true);
    DBCloseAll();
  }
  switch (result) {
    case MailWrite::Failed: return;
    case MailWrite::Duplicate:
      MsgBox(QStringLiteral("이미 등록된 양식명입니다. 확인하여 주십시오.!"), vbCritical, QStringLiteral("기 등록된 양식"));
      Subject->setFocus();
      return;
    case MailWrite::Gone: TellGone(this); return;
    case MailWrite::Done: break;
  }
  MsgBox(pboolAdd ? QStringLiteral("정상적으로 이메일 양식을 등록 하였습니다.") : QStringLiteral("정상적으로 이메일 양식을 수정 하였습니다."),
         vbInformation, QStringLiteral("이메일 양식"));
  Unload();
  // The signal carries the category just stored, not the template's key, so the manager can list
  // that category even when the edit moved the template there.
  link_.Tell(opener_, [&] { emit saved(QString::number(category)); });
}

void E_Mail_GroupSub::ConnectOpener(QObject* opener, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &E_Mail_GroupSub::saved, opener_, opener, opener ? opener->objectName() : QString(),
                std::move(onSaved));
}
