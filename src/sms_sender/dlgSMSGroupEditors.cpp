/*
 * Builds and runs two small editors that share a frame, a save pattern and a way to close.
 * Buttons, F12, Escape and Enter in the last field lead to BtnFunc_Click, which closes the form or
 * calls Save. Save checks the input, opens the database, tests the name and writes in one
 * transaction, closes the database, shows the result and last refreshes the address book. pboolAdd
 * chooses between insert and update; the key of an edited row waits in the Tag of the name box
 * until then.
 */
#include "sms_sender/dlgSMSGroupEditors.h"

#include "core/DBConnect.h"
#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/WindowDrag.h"
#include "sms_sender/SenderCombos.h"
#include "sms_sender/SmsDialogFrame.h"
#include "sms_sender/SmsDialogParts.h"
#include "sms_sender/dlgSMSGroupSelect.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

FORM_FACTORY(dlgSMSGroupMst);
FORM_FACTORY(dlgSMSGroupSub);

namespace {

using namespace vb;

// Title bar, heading and the two buttons every editor has; the fields go
// into the returned grid.
QGridLayout* BuildSmsEditorFrame(Form* f, const QString& title, const QString& heading, QFrame*& picture,
                                 ControlArray<QLabel>& titleLabel, ControlArray<QPushButton>& topFunc,
                                 ControlArray<QPushButton>& buttons, std::function<void(int)> onButton) {
  QVBoxLayout* root = BuildSmsDialogFrame(f, title, picture, titleLabel, topFunc);
  f->setWindowFlag(Qt::Tool, true);
  root->addWidget(new QLabel(heading, f));
  auto* fields = new QGridLayout;
  root->addLayout(fields);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  buttons.Set(0, new QPushButton(QStringLiteral(" 저장(F12)"), f));
  buttons.Set(1, new QPushButton(QStringLiteral(" 취소(ESC)"), f));
  // The index is captured by value, so each button keeps its own number after the loop has ended.
  for (int i = 0; i < 2; ++i) {
    row->addWidget(buttons(i));
    QObject::connect(buttons(i), &QPushButton::clicked, f, [onButton, i] { onButton(i); });
  }
  root->addLayout(row);
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), f);
  // The shortcut works while the focus is in this form or one of its children, so F12 pressed in
  // another window does not save here.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f12, &QShortcut::activated, f, [onButton] { onButton(0); });
  return fields;
}

// Closes the editor and reloads the address book's list.
void RefreshSmsAddressBook(Form* editor) {
  editor->Unload();
  // Without an open address book there is no list to reload, and the database is not opened.
  dlgSMSGroupSelect* book = forms::Existing<dlgSMSGroupSelect>();
  if (!book) return;
  // The second call runs only when the first one failed: one retry before giving up. The other
  // openings in these editors follow the same pattern.
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  book->GetGroupMst();
  DBCloseAll();
}

// True when another row than `self` (0 for none) already has the name;
// run inside the write's transaction.
bool SmsNameTaken(const QString& sql, const QString& name, int self, bool& failed) {
  adodb::Recordset rs;
  // Expects the name as the first parameter and the key as the second. A failed query also returns
  // false, so the caller must look at `failed` before it takes the name for free.
  failed = !DBOpenRecordsetInto(rs, sql, {name, self});
  return !failed && !rs.Eof();
}

}  // namespace

// Looks at the length and the first three characters, not at the characters between. "010-12345"
// has 9 characters and is refused; "010-1234-5678" has 13 and passes. The list has no 013, though
// the recipient file reader takes that prefix.
bool SmsMemberPhoneAccepted(const QString& phone) {
  static const QStringList prefixes = {"010", "011", "016", "017", "018", "019"};
  const QString t = phone.trimmed();
  return t.size() >= 10 && prefixes.contains(t.left(3));
}

dlgSMSGroupMst::dlgSMSGroupMst() : Form(QStringLiteral("dlgSMSGroupMst")) {
  QGridLayout* fields =
      BuildSmsEditorFrame(this, QStringLiteral("그룹 등록"), QStringLiteral("문자메시지 발송그룹을 설정합니다."), Picture1,
                          lblTitle, BtnTopFunc, BtnFunc, [this](int i) { BtnFunc_Click(i); });
  fields->addWidget(new QLabel(QStringLiteral("그룹 명칭 :"), this), 0, 0);
  txtGroupNm = new QLineEdit(this);
  txtGroupNm->setMaxLength(40);
  txtGroupNm->setMinimumWidth(220);
  // setMaxLength counts characters, and a Hangul syllable is one character but several bytes, so
  // the bytes need a limit of their own.
  InstallByteLimit(txtGroupNm, 40);
  fields->addWidget(txtGroupNm, 0, 1);
  connect(txtGroupNm, &QLineEdit::returnPressed, this, [this] { BtnFunc_Click(0); });
}

// Fills the form for an edit but leaves pboolAdd as it is. The caller sets that to false itself,
// or Save inserts a new group and ignores the key.
void dlgSMSGroupMst::SetGroup(const QString& name, const QString& key) {
  lblTitle(1)->setText(Caption());
  txtGroupNm->setText(name);
  txtGroupNm->setProperty("Tag", key);
}

void dlgSMSGroupMst::BtnFunc_Click(int index) {
  // Every way to save or close comes through here, so this one test holds them all back while
  // gBusy is set.
  if (gBusy) return;
  if (index == 1)
    Unload();
  else
    Save();
}

bool dlgSMSGroupMst::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  BtnFunc_Click(1);
  return true;
}

void dlgSMSGroupMst::Save() {
  const QString name = txtGroupNm->text().trimmed();
  if (name.isEmpty()) {
    MsgBox(QStringLiteral("그룹명칭을 입력하여 주십시오."), vbOKOnly + vbCritical, QStringLiteral("그룹등록"));
    txtGroupNm->setFocus();
    return;
  }
  // An add uses 0, so the name is compared with every group whose key is not 0. A rename leaves
  // out its own row: saving "가족" again under its own key is no duplicate.
  const int key = pboolAdd ? 0 : txtGroupNm->property("Tag").toString().trimmed().toInt();
  BusyGuard busy(this);
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  {
    // The name test and the write in one transaction, on add and on rename.
    DBTransaction trans;
    bool failed = false;
    if (SmsNameTaken(QStringLiteral("SELECT GroupNm FROM SMSGroupMst WHERE GroupNm = ? AND GroupCd <> ?"), name, key,
                     failed)) {
      // Nothing was written; the commit just ends the transaction before the connection closes.
      // The busy state is released before the message, so the form is not held busy while the user
      // reads it.
      trans.Commit();
      DBCloseAll();
      busy.Release();
      MsgBox(QStringLiteral("이미 등록된 그룹명칭입니다. 확인하여 주십시오.!"), vbOKOnly + vbCritical,
             QStringLiteral("기 등록된 그룹"));
      txtGroupNm->setFocus();
      return;
    }
    if (failed) return;
    // The insert gives no GroupCd and leaves the key to the database. The update takes its
    // parameters in the order of the question marks, the key last.
    const bool ok = pboolAdd ? DBExecute(QStringLiteral("INSERT INTO SMSGroupMst (GroupNm) VALUES (?)"), {name})
                             : DBExecuteChanged(QStringLiteral("UPDATE SMSGroupMst SET GroupNm = ? WHERE GroupCd = ?"),
                                                {name, key});
    if (!ok) return;
    // Committed inside the block, so that `trans` is gone before DBCloseAll closes the connection
    // under it.
    trans.Commit();
  }
  DBCloseAll();
  busy.Release();
  if (pboolAdd)
    MsgBox(QStringLiteral("정상적으로 그룹을 등록 하였습니다."), vbOKOnly + vbInformation, QStringLiteral("그룹등록"));
  else
    MsgBox(QStringLiteral("정상적으로 그룹을 수정 하였습니다."), vbOKOnly + vbInformation, QStringLiteral("그룹수정"));
  // Must stay last: it unloads this form, and pboolAdd has been read for the message by then.
  RefreshSmsAddressBook(this);
}

// Index 0 is the name and index 1 the phone in lblTitle, txtGroupSub and PLtxtBack alike; the
// title bar's labels are in lblTitle1. The fields sit in grid row i + 1 because the group combo
// has row 0.
dlgSMSGroupSub::dlgSMSGroupSub() : Form(QStringLiteral("dlgSMSGroupSub")) {
  QGridLayout* fields = BuildSmsEditorFrame(this, QStringLiteral("구성원 등록"),
                                            QStringLiteral("그룹에 소속된 발송대상을 설정합니다."), Picture1, lblTitle1,
                                            BtnTopFunc, BtnFunc, [this](int i) { BtnFunc_Click(i); });
  fields->addWidget(new QLabel(QStringLiteral("그룹명칭 :"), this), 0, 0);
  CbGroup = new QComboBox(this);
  fields->addWidget(CbGroup, 0, 1);
  const char* const labels[] = {"성    명 :", "휴대번호 :"};
  for (int i = 0; i < 2; ++i) {
    lblTitle.Set(i, new QLabel(QString::fromUtf8(labels[i]), this));
    txtGroupSub.Set(i, new QLineEdit(this));
    txtGroupSub(i)->setMinimumWidth(200);
    PLtxtBack.Set(i, FieldPanel(txtGroupSub(i), this));
    InstallFocusTint(txtGroupSub(i), PLtxtBack(i));
    txtGroupSub(i)->installEventFilter(this);
    fields->addWidget(lblTitle(i), i + 1, 0);
    fields->addWidget(PLtxtBack(i), i + 1, 1);
  }
  CbGroup->installEventFilter(this);
  txtGroupSub(0)->setMaxLength(40);
  InstallByteLimit(txtGroupSub(0), 40);
  txtGroupSub(1)->setMaxLength(15);
  InstallSmsPhoneBox(txtGroupSub(1), 15);
  // Enter moves on from the name and selects the number, so that typing replaces it; Enter in the
  // number saves.
  connect(txtGroupSub(0), &QLineEdit::returnPressed, this, [this] {
    txtGroupSub(1)->setFocus();
    txtGroupSub(1)->selectAll();
  });
  connect(txtGroupSub(1), &QLineEdit::returnPressed, this, [this] { BtnFunc_Click(0); });
}

bool dlgSMSGroupSub::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses are handled here; other events go to the base class.
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const int key = static_cast<QKeyEvent*>(e)->key();
  if (watched == CbGroup) {
    // Returning false lets the combo have its other keys, such as the arrows that change the
    // choice.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    txtGroupSub(0)->setFocus();
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtGroupSub(i);
    if (watched != box) continue;
    // The order is combo, name, phone, save button. The casts are needed because the two branches
    // of the conditional have different pointer types.
    QWidget* before = i == 0 ? static_cast<QWidget*>(CbGroup) : txtGroupSub(0);
    QWidget* after = i == 0 ? static_cast<QWidget*>(txtGroupSub(1)) : BtnFunc(0);
    if (SmsFieldArrowWalk(box, key, before, after)) return true;
  }
  return false;
}

void dlgSMSGroupSub::Form_Load() {
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  SetComboSMSGroup(CbGroup, QString());
  DBCloseAll();
}

void dlgSMSGroupSub::GetGroupSubData(const QString& key) {
  // Loaded first, so that its own fill of the group list at the show does not
  // come over the member's group.
  Load();
  lblTitle1(1)->setText(Caption());
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  adodb::Recordset rs;
  // The key comes as text; one that is no number becomes 0. When no row is found the fields stay
  // as they were.
  if (DBOpenRecordsetInto(rs, QStringLiteral("SELECT GSubCd, GroupCd, GSubNm, GSPhone FROM SMSGroupSub WHERE GSubCd = ?"),
                          {key.trimmed().toInt()}) &&
      !rs.Eof()) {
    txtGroupSub(0)->setText(rs.Value(2).toString().trimmed());
    txtGroupSub(0)->setProperty("Tag", rs.Value(0).toString().trimmed());
    txtGroupSub(1)->setText(rs.Value(3).toString().trimmed());
    const QString group = rs.Value(1).isNull() ? QString() : rs.Value(1).toString().trimmed();
    // Fills the list again, this time for the member's group, in place of the fill without a group
    // from Form_Load.
    SetComboSMSGroup(CbGroup, group);
    // The last entry stands for no group, so a member whose GroupCd is NULL is shown there.
    if (group.isEmpty()) CbGroup->setCurrentIndex(CbGroup->count() - 1);
  }
  DBCloseAll();
}

void dlgSMSGroupSub::BtnFunc_Click(int index) {
  if (gBusy) return;
  if (index == 1)
    Unload();
  else
    Save();
}

bool dlgSMSGroupSub::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  if (key != Qt::Key_Escape) return false;
  BtnFunc_Click(1);
  return true;
}

void dlgSMSGroupSub::Save() {
  // The label without blanks names the field in the message: "성    명 :" becomes "성명:". The first
  // empty field ends the save, so one message appears at a time.
  for (int i = 0; i < 2; ++i)
    if (!CheckRequired(txtGroupSub(i), lblTitle(i)->text().remove(u' '))) return;
  if (!SmsMemberPhoneAccepted(txtGroupSub(1)->text())) {
    MsgBox(QStringLiteral("잘못된 전화번호 형식 : 올바른 휴대전화 번호를 입력하여 주십시오."), vbOKOnly + vbCritical,
           QStringLiteral("하위 발송대상"));
    txtGroupSub(1)->setFocus();
    return;
  }
  const QString name = txtGroupSub(0)->text().trimmed();
  const int key = pboolAdd ? 0 : txtGroupSub(0)->property("Tag").toString().trimmed().toInt();
  const int groupCd = CbGroup->currentData().toInt();
  // An entry with no key, or with 0, is stored as NULL and not as a group numbered 0.
  const QVariant group = groupCd == 0 ? QVariant() : QVariant(groupCd);
  BusyGuard busy(this);
  if (!DBOpenTenant() && !DBOpenTenant()) return;
  {
    DBTransaction trans;
    bool failed = false;
    // The query does not ask for the group, so a name is unique among all members, not just within
    // one group.
    if (SmsNameTaken(QStringLiteral("SELECT GSubNm FROM SMSGroupSub WHERE GSubNm = ? AND GSubCd <> ?"), name, key,
                     failed)) {
      trans.Commit();
      DBCloseAll();
      busy.Release();
      MsgBox(QStringLiteral("이미 등록된 성명입니다. 확인하여 주십시오.!"), vbOKOnly + vbCritical,
             QStringLiteral("기 등록된 성명"));
      txtGroupSub(0)->setFocus();
      return;
    }
    if (failed) return;
    // Same order as the columns in both statements; the update adds the key for its WHERE at the
    // end.
    const QVariantList values{group, TextOrNull(name), TextOrNull(txtGroupSub(1)->text())};
    const bool ok =
        pboolAdd ? DBExecute(QStringLiteral("INSERT INTO SMSGroupSub (GroupCd, GSubNm, GSPhone) VALUES (?, ?, ?)"), values)
                 : DBExecuteChanged(
                       QStringLiteral("UPDATE SMSGroupSub SET GroupCd = ?, GSubNm = ?, GSPhone = ? WHERE GSubCd = ?"),
                       values + QVariantList{key});
    if (!ok) return;
    trans.Commit();
  }
  DBCloseAll();
  busy.Release();
  MsgBox(pboolAdd ? QStringLiteral("정상적으로 하위 발송대상을 등록 하였습니다.")
                  : QStringLiteral("정상적으로 하위 발송대상을 수정 하였습니다."),
         vbOKOnly + vbInformation, QStringLiteral("발송대상"));
  RefreshSmsAddressBook(this);
}
