/*
 * Supplies the title bar, the F12 shortcut, the arrow-key walk and the account field handling that
 * the dialogs put together. Loading and checking run over the same kind of SmsAccountField list,
 * so one list can serve a dialog both ways. LoadSmsAccountFields reads whatever row gAdoRs stands
 * on; the caller has to place it there first.
 */
#include "sms_sender/SmsDialogParts.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/Form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

QFrame* SmsDialogTitle(Form* dialog, const QString& caption, ControlArray<QPushButton>& top) {
  auto* picture = new QFrame(dialog);
  auto* title = new QHBoxLayout(picture);
  title->setContentsMargins(4, 2, 2, 2);
  auto* label = new QLabel(caption, picture);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  title->addWidget(label, 1);
  top.Set(0, new QPushButton(QStringLiteral("_"), picture));
  top.Set(1, new QPushButton(QStringLiteral("×"), picture));
  for (int i = 0; i < 2; ++i) {
    top(i)->setFlat(true);
    top(i)->setFocusPolicy(Qt::NoFocus);
    title->addWidget(top(i));
  }
  QObject::connect(top(1), &QPushButton::clicked, dialog, [dialog] {
    if (!gBusy) dialog->Unload();
  });
  dialog->DragWindowBy({picture, dialog});
  return picture;
}

void SmsDialogF12(Form* dialog, std::function<void()> press) {
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), dialog);
  // The shortcut fires while the focus is on the dialog or a widget inside it, so another window's
  // F12 is left alone.
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(f12, &QShortcut::activated, dialog, std::move(press));
}

// A selection counts as the end of the text but not as its start: after selectAll, Right leaves
// the box at once, while Left first goes to the box and drops the selection. In an empty box the
// caret is at both ends, so either direction leaves.
bool SmsFieldArrowWalk(QLineEdit* box, int key, QWidget* before, QWidget* after) {
  QWidget* to = nullptr;
  if ((key == Qt::Key_Left || key == Qt::Key_Up) && box->cursorPosition() == 0 && !box->hasSelectedText())
    to = before;
  else if ((key == Qt::Key_Right || key == Qt::Key_Down) &&
           (box->hasSelectedText() || box->cursorPosition() == box->text().size()))
    to = after;
  if (!to) return false;
  to->setFocus();
  return true;
}

void LoadSmsAccountFields(const QList<SmsAccountField>& fields,
                          const std::function<QString(const SmsAccountField&, const QString&)>& shown) {
  for (const SmsAccountField& f : fields) {
    const QString v = gAdoRs->Text(f.column).trimmed();
    f.box->setText(shown ? shown(f, v) : v);
  }
}

bool CheckSmsAccountFields(const QList<SmsAccountField>& fields) {
  for (const SmsAccountField& f : fields)
    if (!f.required.isEmpty() && !CheckRequired(f.box, f.required)) return false;
  return true;
}
