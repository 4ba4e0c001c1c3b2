// A stand-in, by name, for a screen that is not built yet.
//
//   FakeForm& order = FakeForm::Use("dlgUpdateOrderStep2");  // the default instance, loaded
//   order.LineEdit("txtUpdate", 3)->setText("x");   // named controls, made on first use
//   order.Combo("CboType"); order.Grid("fpSpread"); order.Check("ChkUse"); order.Label("lblAddrType");
//
// Screens reach it as they will reach the real one: forms::Find / GetByName /
// IsFormLoaded by name, forms::SetMember(f, "pFrm", ...) (kept as a property,
// read back with Member("pFrm")), and forms::CallIfLoaded(name, "Sp_GetOrder",
// {key}), which is recorded: Calls() gives "Sp_GetOrder(42)" in order.
// Pickers write into its controls through the writers a test registers for it:
//
//   handback::Register<codepicker::PickedCode>(handback::kCode, "dlgUpdateGood_5",
//       [](const codepicker::PickedCode& c) {
//         if (auto* f = FakeForm::Existing("dlgUpdateGood")) codepicker::WriteField(f->LineEdit("txtUpdate", 5), c);
//       });
//
// When the real screen lands, its tests drop the fake: Use() fails the test
// when a real screen is registered under the name.
#pragma once
#include "platform/forms/Form.h"

#include <QStringList>
#include <QVariantList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class Spread;

class FakeForm : public Form {
  Q_OBJECT
  Q_CLASSINFO("AnyMember", "1")
 public:
  explicit FakeForm(const QString& name);

  // Registers the name once per process (a factory making FakeForms) and
  // returns its default instance, loaded.
  static FakeForm& Use(const QString& name);
  // The instance of that name if one exists, without creating it.
  static FakeForm* Existing(const QString& name);
  // Runs on every new instance of that name before anyone sees it (controls
  // the real screen has from construction); an empty function clears it.
  static void Prepare(const QString& name, std::function<void(FakeForm&)> prepare);
  // How many stand-ins this process has made: a road of real screens checks
  // that it made none.
  static int Made();

  // Controls by name; an index makes the control-array name "txtUpdate(3)".
  QLineEdit* LineEdit(const QString& name, int index = -1);
  QComboBox* Combo(const QString& name, int index = -1);
  QCheckBox* Check(const QString& name, int index = -1);
  QLabel* Label(const QString& name, int index = -1);
  Spread* Grid(const QString& name, int index = -1);
  // The text of a line edit, combo, check box ("0"/"1") or label; empty when none.
  QString Text(const QString& name, int index = -1) const;

  // Members set by an opener (pFrm, pboolAdd, nType ...).
  QVariant Member(const char* name) const { return property(name); }

  // Members called through forms::CallIfLoaded / forms::Call, as "Name(arg, arg)".
  QStringList Calls() const { return calls_; }
  QList<QVariantList> CallArguments(const QString& member) const;
  void ClearCalls() { calls_.clear(); args_.clear(); }

 public slots:
  void RecordCall(const QString& member, const QVariantList& args);

 private:
  template <class T>
  T* Control(const QString& name, int index);
  QWidget* Named(const QString& name, int index) const;

  QStringList calls_;
  QList<QPair<QString, QVariantList>> args_;
};
