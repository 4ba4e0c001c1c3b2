// The screens that the menu and the login open by name, with the kind of
// window each is and its caption. A screen registered with FORM_FACTORY opens
// as itself; any other opens as a placeholder of the same name and kind.
#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class Form;

enum class ScreenKind { MdiChild, OwnWindow, Modal };

struct ScreenEntry {
  QString name;
  QString caption;
  ScreenKind kind;
};

// The catalogue entry, or nullptr for a name the shell does not open.
const ScreenEntry* FindScreen(const QString& name);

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

// Every public member the shell and its panes set on a screen they open (or
// the loader they call, with the key member set when the screen has no
// loader). SetScreenMember sets nothing else, so this table is the whole
// protocol; a test checks each row against every screen that is registered.
struct ScreenMember {
  const char* screen;
  const char* member;  // a property (Q_PROPERTY ... MEMBER)
  const char* loader;  // or, when set, a public slot taking the member's value
};
const QList<ScreenMember>& ShellScreenMembers();

// Sets a member of the table on the form (forms::SetMember); a member the
// table does not list is refused as a fault of the program.
bool SetScreenMember(Form* form, const char* member, const QVariant& value);
// Calls the loader of the table with the key, or sets the key member when the
// screen has no such loader. True when the loader ran.
bool CallScreenLoader(Form* form, const char* loader, const char* keyMember, const QVariant& key);
