/*
 * Keeps a process-wide table of named callbacks that other code fills by registering and runs by
 * name.
 */
#include "core/MenuActions.h"

#include <QHash>

namespace {
QHash<QString, std::function<void()>>& MenuActionTable() {
  static QHash<QString, std::function<void()>> actions;
  return actions;
}
}  // namespace

void RegisterMenuAction(const QString& name, std::function<void()> action) { MenuActionTable().insert(name, std::move(action)); }
bool HasMenuAction(const QString& name) { return MenuActionTable().contains(name); }

bool RunMenuAction(const QString& name) {
  auto it = MenuActionTable().constFind(name);
  if (it == MenuActionTable().constEnd() || !it.value()) return false;
  // Runs a copy, since the action may register again and change the table.
  const auto action = it.value();
  action();
  return true;
}
