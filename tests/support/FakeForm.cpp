#include "FakeForm.h"

#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QSet>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
QSet<QString>& FakeNames() {
  static QSet<QString> names;
  return names;
}
QHash<QString, std::function<void(FakeForm&)>>& Preparers() {
  static QHash<QString, std::function<void(FakeForm&)>> p;
  return p;
}
int& FakesMade() {
  static int made = 0;
  return made;
}
QString ControlName(const QString& name, int index) {
  return index < 0 ? name : name + u'(' + QString::number(index) + u')';
}
}  // namespace

FakeForm::FakeForm(const QString& name) : Form(name) {
  ++FakesMade();
  // Installs itself as the form's layout, which Control() needs when it adds a widget.
  new QVBoxLayout(this);
  SetCaption(name);
}

FakeForm& FakeForm::Use(const QString& name) {
  if (!FakeNames().contains(name)) {
    // Checked only on the first use of a name, before the fake's own factory goes in; later that
    // factory would itself pass for a real screen.
    if (forms::HasFactory(name))
      ADD_FAILURE() << name.toStdString() << " is a real screen now: use it in place of the fake";
    else
      forms::RegisterFactory(name, [name] {
        auto* f = new FakeForm(name);
        if (auto prepare = Preparers().value(name)) prepare(*f);
        return static_cast<Form*>(f);
      });
    FakeNames().insert(name);
  }
  auto* f = qobject_cast<FakeForm*>(forms::GetByName(name));
  if (!f) {  // the real screen is registered: a fake beside it keeps the test running
    f = new FakeForm(name);
  }
  f->Load();
  return *f;
}

void FakeForm::Prepare(const QString& name, std::function<void(FakeForm&)> prepare) {
  // Replaces an earlier preparer of that name; instances already made are not touched.
  if (prepare) Preparers().insert(name, std::move(prepare));
  else Preparers().remove(name);
}

int FakeForm::Made() { return FakesMade(); }

FakeForm* FakeForm::Existing(const QString& name) { return qobject_cast<FakeForm*>(forms::Find(name)); }

QWidget* FakeForm::Named(const QString& name, int index) const {
  // Direct children only, so that widgets nested inside a control are not matched.
  return findChild<QWidget*>(ControlName(name, index), Qt::FindDirectChildrenOnly);
}

template <class T>
T* FakeForm::Control(const QString& name, int index) {
  QWidget* w = Named(name, index);
  if (w) {
    auto* t = qobject_cast<T*>(w);
    // The failure is recorded and the caller gets null, since the cast gave nothing.
    if (!t) ADD_FAILURE() << ControlName(name, index).toStdString() << " is a control of another kind";
    return t;
  }
  auto* t = new T(this);
  t->setObjectName(ControlName(name, index));
  layout()->addWidget(t);
  return t;
}

QLineEdit* FakeForm::LineEdit(const QString& name, int index) { return Control<QLineEdit>(name, index); }
QComboBox* FakeForm::Combo(const QString& name, int index) { return Control<QComboBox>(name, index); }
QCheckBox* FakeForm::Check(const QString& name, int index) { return Control<QCheckBox>(name, index); }
QLabel* FakeForm::Label(const QString& name, int index) { return Control<QLabel>(name, index); }
Spread* FakeForm::Grid(const QString& name, int index) { return Control<Spread>(name, index); }

// Reads without creating: a missing control gives an empty string and stays missing.
QString FakeForm::Text(const QString& name, int index) const {
  QWidget* w = Named(name, index);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
  if (auto* c = qobject_cast<QCheckBox*>(w)) return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return QString();
}

// Kept twice because the joined text loses argument bounds: the one argument "a, b" and the two
// arguments "a" and "b" both read "(a, b)", while args_ keeps them apart.
void FakeForm::RecordCall(const QString& member, const QVariantList& args) {
  QStringList parts;
  for (const QVariant& a : args) parts << a.toString();
  calls_ << member + u'(' + parts.join(QStringLiteral(", ")) + u')';
  args_.append({member, args});
}

QList<QVariantList> FakeForm::CallArguments(const QString& member) const {
  QList<QVariantList> out;
  for (const auto& [m, a] : args_)
    if (m == member) out << a;
  return out;
}
