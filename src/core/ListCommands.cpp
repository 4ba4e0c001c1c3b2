/*
 * Carries a window's command table out: it makes the buttons, finds a command by its id, tests its
 * right and maps keys to it. Buttons and keys both end in the caller's `click` with the command's
 * id, and the functions here run no command themselves, so the row and right checks belong in that
 * callback.
 */
#include "core/ListCommands.h"

#include "core/Globals.h"
#include "core/UserAdminView.h"
#include "platform/forms/Form.h"

#include <QBoxLayout>
#include <QPushButton>

namespace listwindow {

void BuildCommandBar(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& BtnFunc, const Commands& commands,
                     std::function<void(int)> click) {
  for (const Command& c : commands) {
    // A row without a caption gets no button, but HandleCommandKey still finds its key.
    if (c.caption.isEmpty()) continue;
    auto* b = new QPushButton(c.caption, owner);
    b->setObjectName(QStringLiteral("BtnFunc(%1)").arg(c.id));
    BtnFunc.Set(c.id, b);
    if (into) into->addWidget(b);
    // The id is copied, since `c` is gone when the click comes. With `owner` as context the
    // connection ends when the window is destroyed.
    QObject::connect(b, &QPushButton::clicked, owner, [click, id = c.id] { click(id); });
  }
}

const Command* FindCommand(const Commands& commands, int id) {
  for (const Command& c : commands)
    if (c.id == id) return &c;
  return nullptr;
}

bool MayRun(const Command& command, const QString& windowModule) {
  const QString& module = command.module.isEmpty() ? windowModule : command.module;
  switch (command.right) {
    case Right::None: return true;
    case Right::Read: return CheckRightRead(module);
    case Right::Insert: return CheckRightInsert(module);
    case Right::Update: return CheckRightUpdate(module);
    case Right::Delete: return CheckRightDelete(module);
    case Right::Print: return CheckRightPrint(module);
    case Right::Etc: return CheckRightEtc(module);
  }
  // Reached with a value outside the enum, which is refused.
  return false;
}

bool HandleCommandKey(Form* form, int key, const Commands& commands, const std::function<void(int)>& click,
                      const std::function<void()>& refresh) {
  // Reported as handled, so the key goes no further.
  if (gBusy != 0) return true;
  if (key == Qt::Key_F5) {
    if (refresh) refresh();
    return true;
  }
  if (key == Qt::Key_Escape) {
    if (form) form->Unload();
    return true;
  }
  // F5 and Esc have returned above, so a row keyed to either would not be reached by the keyboard.
  for (const Command& c : commands)
    if (c.key != 0 && c.key == key) {
      if (click) click(c.id);
      return true;
    }
  // A function key outside this group, such as F9 without a row, returns false and is left to the
  // caller.
  switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F7: return true;
    default: return false;
  }
}

}  // namespace listwindow
