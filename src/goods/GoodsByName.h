// How the goods screens reach windows of other subsystems by name: a picker
// or dialog that may not be built yet (its placeholder stands in), the named
// controls that the opener presets on it, and an opener's public refresh,
// called only when that window is loaded.
#pragma once
#include <QString>
#include <QVariant>

class Form;

namespace goodsbyname {

// The window with this name: the real screen when it is built, else its placeholder.
Form* Open(const QString& name);

// Presets of a named control of the window. A window without such a control
// keeps the value as a property of that name, so that it can still read it.
void SetText(Form* form, const QString& control, const QString& text);
void SetTagOf(Form* form, const QString& control, const QString& tag);
void SetIndex(Form* form, const QString& control, int index);
void SetVisible(Form* form, const QString& control, bool visible);

// Calls the window's public loader member(arg) when it has one (it shows the
// window itself); a window without it keeps the value as a property of that
// name and, with `show`, is shown modally.
void CallWith(Form* form, const char* member, const QVariant& arg, bool show);

// Calls the public member (no arguments) of the form when it is loaded;
// never creates it. False when it is not loaded or has no such member.
bool CallIfLoaded(const QString& formName, const char* member);

}  // namespace goodsbyname
