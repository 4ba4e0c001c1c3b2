// A screen of another subsystem, opened by its name. The shell's catalogue
// knows each screen's kind and caption and stands in for one not installed,
// so the shell sets the openers; a subsystem never includes the shell.
#pragma once
#include <QString>
#include <functional>

class Form;

namespace screens {

struct Openers {
  // The default instance (created, not loaded yet); `caption` names a
  // stand-in when the screen is not installed.
  std::function<Form*(const QString& name, const QString& caption)> instance;
  // A further instance beside the default one.
  std::function<Form*(const QString& name, const QString& caption)> newInstance;
};
void SetOpeners(Openers openers);

// Without openers (a program without the shell) a screen comes from the form
// registry alone, and nullptr stands for one not installed.
Form* Instance(const QString& name, const QString& caption = QString());
Form* NewInstance(const QString& name, const QString& caption = QString());
// Shows the screen as a modal dialog and returns when it has closed.
void ShowModal(const QString& name);

}  // namespace screens
