/*
 * Keeps one table of callbacks for the whole process, filled and run by name.
 */
#include "MenuActions.h"

#include <QHash>

namespace {
QHash<QString, std::function<void()>>& Actions() {
  static QHash<QString, std::function<void()>> actions;
  return actions;
}
}  // namespace

void RegisterMenuAction(const QString& name, std::function<void()> action) { Actions().insert(name, std::move(action)); }
bool HasMenuAction(const QString& name) { return Actions().contains(name); }

bool RunMenuAction(const QString& name) {
  auto it = Actions().constFind(name);
  if (it == Actions().constEnd() || !it.value()) return false;
  // Copied first, so an action that registers its own name again does not destroy itself while
  // running.
  const auto action = it.value();
  action();
  return true;
}
