// The screens that the menu and the login open by name, with the kind of
// window each is and its caption. A screen registered with FORM_FACTORY opens
// as itself; any other opens as a placeholder of the same name and kind.
#pragma once
#include <QString>

class Form;

enum class ScreenKind { MdiChild, OwnWindow, Modal };

struct ScreenSpec {
  QString name;
  QString caption;
  ScreenKind kind;
};

// The catalogue entry, or nullptr for a name the shell does not open.
const ScreenSpec* FindScreen(const QString& name);

// The default instance (created, not loaded yet). `caption` names a
// placeholder when it is not the catalogue's caption.
Form* ScreenInstance(const QString& name, const QString& caption = QString());
// A further instance beside the default one (the today's boards).
Form* NewScreenInstance(const QString& name, const QString& caption = QString());

// Raises the window and shows it, not modal: inside the main window for a
// child window, as a window of its own otherwise.
void BringForward(Form* form, ScreenKind kind);
// Front: the default instance, created and loaded when needed, brought forward.
Form* FrontScreen(const QString& name);
// Modal: shows the screen as a modal dialog and returns when it has closed.
void ShowScreenModal(const QString& name);
