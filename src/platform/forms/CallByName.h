// Calling a screen by name, and setting the public members an opener passes.
//
//   // A closing window telling the main window: only when it is loaded.
//   forms::CallIfLoaded("MDIForm1", "GetMDIChild");
//
//   // An opener preparing an editor before showing it (an editor tells its
//   // opener of a save through the connection the opener makes, never by name).
//   forms::SetMember(editor, "pFrm", QStringLiteral("frmGoods"));
//   forms::SetMember(editor, "pboolAdd", false);
//   forms::Call(editor, "Sp_GetGood", {goodCd});
//
// Nothing here creates a form: a name that is not loaded does nothing and
// returns false. Members are found through Qt's meta-object, so a screen
// declares what others call as `public slots:` (or Q_INVOKABLE), and what
// others set as a property over its member:
//
//   Q_PROPERTY(QString pFrm MEMBER pFrm)
//   Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
//   QString pFrm;
//   bool pboolAdd = false;
//
// Setting a member that a screen does not declare is a fault of the program:
// SetMember refuses it (a test fails at once) instead of making a dynamic
// property that the screen never reads. Stand-ins (the shell's placeholder
// and the test fake forms) accept any member with Q_CLASSINFO("AnyMember", "1");
// a call of a member such a stand-in lacks goes to its public slot
// RecordCall(QString member, QVariantList args) when it has one.
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

class Form;
class QObject;

namespace forms {

// The loaded form with this name (case-insensitive, as IsFormLoaded), or nullptr.
Form* LoadedForm(const QString& name);

// Calls member(args...) of the loaded form `formName`. False when the form is
// not loaded or has no such member. Arguments are converted to the member's
// parameter types.
bool CallIfLoaded(const QString& formName, const char* member, const QVariantList& args = {});

// Calls member(args...) of `target` (loaded or not). False when it has no such member.
bool Call(QObject* target, const char* member, const QVariantList& args = {});
bool HasMember(const QObject* target, const char* member, int argumentCount);

// Writes a declared property (Q_PROPERTY) of `target`. False, with a reported
// failure, when the property is not declared and the target is no stand-in.
bool SetMember(QObject* target, const char* property, const QVariant& value);
bool HasProperty(const QObject* target, const char* property);
QVariant Member(const QObject* target, const char* property);

// The name of a control of a control array, as openers and pickers reach
// it: ControlName("txtUpdate", 3) is "txtUpdate(3)".
inline QString ControlName(const char* array, int index) {
  return QString::fromLatin1(array) + u'(' + QString::number(index) + u')';
}

// Presets that an opener writes into named controls of the screen it opens
// ("TxtSerch(1)", "PLRent(5)"): the text of a line edit, label, button or
// combo, the title of a frame, the Tag of any control, whether it is shown. A stand-in without such
// a control keeps the value as a property ("TxtSerch(1)", "TxtSerch(1).Tag",
// "BtnFunc(2).Visible"); on any other screen a missing control is a fault of
// the program, refused as SetMember refuses an undeclared member.
bool SetControlText(QObject* target, const QString& control, const QString& text);
bool SetControlTag(QObject* target, const QString& control, const QString& tag);
bool SetControlVisible(QObject* target, const QString& control, bool visible);

}  // namespace forms
