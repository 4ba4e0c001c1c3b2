/*
 * Runs the menu modally, or under a test script triggers the queued item by its index.
 */
#include "platform/forms/PopupMenu.h"

#include "platform/forms/TestHooks.h"

#include <QAction>
#include <QMenu>

namespace forms {

void PopupMenu(QMenu* menu, const QPoint& globalPos) {
  if (!menu) return;
  if (testhooks::Active()) {
    const int choice = testhooks::TakeMenuChoice(menu->title());
    const QList<QAction*> items = menu->actions();
    // The index counts separators too; -1 triggers nothing.
    if (choice >= 0 && choice < items.size()) items.at(choice)->trigger();
    return;
  }
  menu->exec(globalPos);
}

}  // namespace forms
