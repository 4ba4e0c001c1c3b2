// Menu commands that start an operation of another subsystem rather than a
// screen (the SMS hand-off). The subsystem registers its operation under the
// name the menu table uses; until then the table opens a placeholder window.
#pragma once
#include <QString>
#include <functional>

void RegisterMenuAction(const QString& name, std::function<void()> action);
bool HasMenuAction(const QString& name);
// Runs the action; false when none is registered under the name.
bool RunMenuAction(const QString& name);
