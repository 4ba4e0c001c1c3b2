/*
 * Builds the frame of an editor form and carries its typing rules and closing steps. A derived
 * editor calls AddFields first, which creates the controls and keeps the field list, then
 * InstallFieldRules, which reads that list for its limits. Save belongs to the derived class and
 * ends in FinishSave, which reports success, tells the opener and unloads. The global gBusy
 * silences the typing rules and the keys while a form is being filled or written.
 */
#include "staff/StaffEditor.h"

#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/MsgBox.h"
#include "staff/StaffCommon.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;

StaffEditor::StaffEditor(const QString& name, const QString& caption) : Form(name) {
  EnterToNext = false;
  SetCaption(caption);
}

void StaffEditor::AddTitle(QBoxLayout* root, const QString& text) {
  PLTitle = new QLabel(text, this);
  QFont tf = PLTitle->font();
  tf.setBold(true);
  tf.setPointSize(tf.pointSize() + 3);
  PLTitle->setFont(tf);
  root->addWidget(PLTitle);
}

// The position in `fields` is the index in the control arrays. The memo's index stays unset in
// txtUpdate, so loops over the boxes must leave it out. Field 0 must be a single-line box, because
// the key settings below dereference it.
QPlainTextEdit* StaffEditor::AddFields(QWidget* parent, const QList<Field>& fields, int memoIndex) {
  fields_ = fields;
  memoIndex_ = memoIndex;
  for (int i = 0; i < fields.size(); ++i) {
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    auto* lay = new QHBoxLayout(panel);
    lay->setContentsMargins(2, 1, 2, 1);
    PLtxtBack.Set(i, panel);
    LblTitle.Set(i, new QLabel(QString::fromUtf8(fields[i].label), parent));
    if (i == memoIndex) {
      memo_ = new QPlainTextEdit(panel);
      memo_->setObjectName(QStringLiteral("txtUpdate(%1)").arg(i));
      memo_->setFrameShape(QFrame::NoFrame);
      lay->addWidget(memo_);
      continue;
    }
    auto* box = new QLineEdit(panel);
    box->setFrame(false);
    lay->addWidget(box);
    txtUpdate.Set(i, box);
  }
  // The key field is shown, never typed.
  QLineEdit* key = txtUpdate(0);
  key->setReadOnly(true);
  key->setAlignment(Qt::AlignCenter);
  key->setFocusPolicy(Qt::NoFocus);
  return memo_;
}

void StaffEditor::InstallFieldRules(const QList<int>& boxes) {
  for (int i : boxes) {
    QLineEdit* box = txtUpdate(i);
    InstallFocusTint(box, PLtxtBack(i));
    staff::InstallArrowKeys(box);
    connect(box, &QLineEdit::returnPressed, this, [this, i] { OnEnter(i); });
    connect(box, &QLineEdit::textChanged, this, [this, i] {
      // Text set by the program while gBusy is non-zero is neither masked nor cut.
      if (gBusy != 0) return;
      // An override may rewrite the text, so the limit is applied to the result.
      FieldTyped(i);
      LimitBytes(txtUpdate(i), fields_[i].limit);
    });
  }
  InstallFocusTint(memo_, PLtxtBack(memoIndex_));
  staff::InstallArrowKeys(memo_);
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    if (gBusy == 0) LimitBytes(memo_, fields_[memoIndex_].limit);
  });
}

void StaffEditor::ConnectOpener(QObject* opener, const QString& name, OpenerLink::OnSaved onSaved) {
  link_.Connect(this, &StaffEditor::saved, opener_, opener, name, std::move(onSaved));
}

void StaffEditor::FinishSave(bool ok, const QString& what) {
  if (ok) {
    const QString mode = pboolAdd ? QStringLiteral("등록") : QStringLiteral("수정");
    MsgBox(QStringLiteral("정상적으로 ") + txtUpdate(1)->text() + QStringLiteral("를 ") + mode +
               QStringLiteral(" 하였습니다."),
           vbOKOnly + vbInformation, what + u' ' + mode + QStringLiteral("완료"));
  }
  if (!ok) return;
  // The key is read from box 0, so a derived Save must have put a new record's number there before
  // it calls FinishSave.
  link_.Tell(opener_, [this] { emit saved(txtUpdate(0)->text().trimmed()); });
  Unload();
}

bool StaffEditor::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  // While busy, a key is reported as handled and does nothing, so F2 cannot start a second save.
  if (gBusy != 0) return true;
  if (key == Qt::Key_F2) {
    Save();
    return true;
  }
  if (key == Qt::Key_Escape) {
    Unload();
    return true;
  }
  return false;
}
