// Calling a screen by name, and setting the public members an opener passes.
//
//   // An editor refreshing its opener: only when the opener is loaded.
//   forms::CallIfLoaded(pFrm, "BtnSerch_Click");
//   forms::CallIfLoaded("frmOrderList", "Sp_GetOrder", {rentKey});
//
//   // An opener preparing an editor before showing it.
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
#include <QPointer>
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

// The very form that opened an editor, kept beside the editor's pFrm. Where
// several windows share a name (the boards), the name alone would find the
// wrong one: the opener passes itself, and the editor refreshes that window.
//
//   Q_PROPERTY(QObject* pOpener READ Opener WRITE SetOpener)
//   forms::SetMember(editor, "pOpener", QVariant::fromValue<QObject*>(this));
//   opener_.Call(pFrm, "BtnSerch_Click");
class Opener {
 public:
  void Set(QObject* form);
  void Clear();
  QObject* Get() const { return form_.data(); }
  // Calls member on the form that pFrm names: the kept opener when it bears
  // that name (nothing when it has closed since), else the loaded form of
  // that name. False when nothing was called.
  bool Call(const QString& pFrm, const char* member, const QVariantList& args = {}) const;

 private:
  QPointer<QObject> form_;
  QString name_;
  bool set_ = false;
};

}  // namespace forms
