/*
 * Runs the keys and the save path of a settings dialog whose text boxes have consecutive indexes.
 * A derived dialog calls AddField for each index from first_ to last_ and then AddButtons; the key
 * handling looks up boxes across that whole range, so they must exist before keys arrive. The save
 * button, F12 and, where enterInLastSaves_ is set, Enter in the last box meet in BtnFunc_Click(0),
 * which goes on to SaveAccount once the required fields pass.
 */
#include "sms_sender/SmsAccountDialog.h"

#include "core/EditorFields.h"
#include "core/Globals.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SmsAccountDialog::SmsAccountDialog(int first, int last, bool enterInLastSaves)
    : Form(QStringLiteral("dlgSMSSetup")), first_(first), last_(last), enterInLastSaves_(enterInLastSaves) {
  EnterToNext = false;
}

QLineEdit* SmsAccountDialog::AddField(QGridLayout* grid, int index, int row, int minWidth) {
  PLtxtBack.Set(index, new QFrame(this));
  QFrame* back = PLtxtBack(index);
  back->setFrameShape(QFrame::StyledPanel);
  back->setAutoFillBackground(true);
  auto* inner = new QHBoxLayout(back);
  inner->setContentsMargins(2, 2, 2, 2);
  txtUpdate.Set(index, new QLineEdit(back));
  QLineEdit* box = txtUpdate(index);
  box->setFrame(false);
  box->setMinimumWidth(minWidth);
  inner->addWidget(box);
  grid->addWidget(back, row, 1);
  InstallFocusTint(box, back);
  // Without this filter the box would handle the arrow keys itself and the walk between fields in
  // eventFilter would not run.
  box->installEventFilter(this);
  return box;
}

void SmsAccountDialog::AddButtons(QVBoxLayout* root) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  BtnFunc.Set(0, new QPushButton(QStringLiteral("저장(F12)"), this));
  BtnFunc.Set(1, new QPushButton(QStringLiteral("취소(ESC)"), this));
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(BtnFunc(i));
    connect(BtnFunc(i), &QPushButton::clicked, this, [this, i] { BtnFunc_Click(i); });
  }
  root->addLayout(buttons);
  SmsDialogF12(this, [this] { Form_KeyDown(Qt::Key_F12, {}); });
}

void SmsAccountDialog::BtnFunc_Click(int index) {
  if (gBusy) return;
  if (index == 1) {
    Unload();
    return;
  }
  // A failed check has already shown its message, so the dialog stays open with the input as
  // typed.
  if (CheckSmsAccountFields(AccountFields())) SaveAccount();
}

bool SmsAccountDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return Form::eventFilter(watched, e);
  const auto* ke = static_cast<QKeyEvent*>(e);
  for (int i = first_; i <= last_; ++i) {
    if (watched != txtUpdate(i)) continue;
    if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) return Form_KeyDown(ke->key(), ke->modifiers());
    // The first field has none before it; the last hands on to the save button.
    return SmsFieldArrowWalk(txtUpdate(i), ke->key(), i > first_ ? txtUpdate(i - 1) : nullptr,
                             i < last_ ? static_cast<QWidget*>(txtUpdate(i + 1)) : BtnFunc(0));
  }
  return Form::eventFilter(watched, e);
}

bool SmsAccountDialog::Form_KeyDown(int key, Qt::KeyboardModifiers) {
  switch (key) {
    case Qt::Key_F12: BtnFunc_Click(0); return true;
    case Qt::Key_Escape:
      // While busy the key is still reported as handled, so Esc does nothing rather than going on
      // to other handling.
      if (!gBusy) Unload();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (enterInLastSaves_ && txtUpdate(last_)->hasFocus()) {
        BtnFunc_Click(0);
        return true;
      }
      // The break matters: after the move, box i + 1 has the focus, so the next pass would match
      // it too. With boxes 0 to 3, Enter in box 0 would run through to box 3.
      for (int i = first_; i < last_; ++i)
        if (txtUpdate(i)->hasFocus()) {
          txtUpdate(i + 1)->setFocus();
          txtUpdate(i + 1)->selectAll();
          break;
        }
      return true;
    default: return false;
  }
}
