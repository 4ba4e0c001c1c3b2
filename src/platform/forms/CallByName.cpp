/*
 * Turns a member or control name held in a string into a real call or write on a QObject. Call
 * looks a method up in the target's meta-object, converts the arguments to its parameter types and
 * invokes it; SetMember does the same for one property, and the SetControl functions write to a
 * named child widget instead. When the lookup finds nothing, a target marked AnyMember keeps the
 * value or records the call. Other targets get false, and a refused write on a non-null target is
 * also logged and fails the running test.
 */
#include "CallByName.h"

#include "Form.h"
#include "FormRegistry.h"
#include "TestHooks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QMetaObject>

namespace forms {
namespace {

bool AcceptsAnyMember(const QObject* target) {
  const QMetaObject* mo = target->metaObject();
  const int i = mo->indexOfClassInfo("AnyMember");
  return i >= 0 && qstrcmp(mo->classInfo(i).value(), "1") == 0;
}

// Scans from the highest index down, so a member of the most derived class is found before one it
// inherits. Only the name and the number of arguments are compared: two overloads with the same
// count are not told apart by type.
QMetaMethod FindMethod(const QObject* target, const char* member, int argc) {
  const QMetaObject* mo = target->metaObject();
  for (int i = mo->methodCount() - 1; i >= 0; --i) {
    const QMetaMethod m = mo->method(i);
    if (m.parameterCount() == argc && m.name() == member &&
        (m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method) &&
        m.access() == QMetaMethod::Public)
      return m;
  }
  return QMetaMethod();
}

}  // namespace

Form* LoadedForm(const QString& name) {
  if (name.trimmed().isEmpty()) return nullptr;
  const QString wanted = name.trimmed();
  // The default instance first, then any loaded form of that name.
  if (Form* f = Find(wanted); f && f->IsLoaded()) return f;
  // Reached when the form found under this name is missing or not loaded; another instance with
  // the same object name may still be loaded.
  for (Form* f : LoadedForms())
    if (f->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return f;
  return nullptr;
}

bool CallIfLoaded(const QString& formName, const char* member, const QVariantList& args) {
  Form* f = LoadedForm(formName);
  return f && Call(f, member, args);
}

bool HasMember(const QObject* target, const char* member, int argumentCount) {
  return target && FindMethod(target, member, argumentCount).isValid();
}

bool Call(QObject* target, const char* member, const QVariantList& args) {
  // QMetaMethod::invoke takes at most ten arguments, which is also the size of the array below.
  if (!target || args.size() > 10) return false;
  const QMetaMethod m = FindMethod(target, member, int(args.size()));
  if (!m.isValid()) {
    // A stand-in records the call in place of a member it cannot have.
    if (!AcceptsAnyMember(target)) return false;
    const QMetaMethod record = FindMethod(target, "RecordCall", 2);
    return record.isValid() && record.invoke(target, Qt::DirectConnection, Q_ARG(QString, QString::fromLatin1(member)),
                                             Q_ARG(QVariantList, args));
  }
  // Owns the converted values that a[] points into, so it must outlive the invoke. The caller's
  // list stays unchanged.
  QVariantList converted = args;
  QGenericArgument a[10];
  for (int i = 0; i < converted.size(); ++i) {
    const QMetaType type = m.parameterMetaType(i);
    // A value that cannot be converted ends the call before the member has run. The text "42" for
    // an int parameter becomes 42.
    if (converted[i].metaType() != type && !converted[i].convert(type)) return false;
    a[i] = QGenericArgument(type.name(), converted[i].constData());
  }
  // A direct call finishes before converted goes out of scope. Unused entries of a[] are empty and
  // ignored. The result says whether the call was made; a value returned by the member is dropped.
  return m.invoke(target, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

bool HasProperty(const QObject* target, const char* property) {
  // Sees declared properties, inherited ones included, but no dynamic ones.
  return target && target->metaObject()->indexOfProperty(property) >= 0;
}

bool SetMember(QObject* target, const char* property, const QVariant& value) {
  if (!target) return false;
  if (HasProperty(target, property)) {
    const QMetaProperty p = target->metaObject()->property(target->metaObject()->indexOfProperty(property));
    QVariant v = value;
    if (v.metaType() != p.metaType()) v.convert(p.metaType());
    if (p.write(target, v)) return true;
  } else if (AcceptsAnyMember(target)) {
    // The result of setProperty is not used, because Qt returns false when it stores a dynamic
    // property.
    target->setProperty(property, value);
    return true;
  }
  const QString what = target->objectName() + QStringLiteral(" has no member ") + QString::fromLatin1(property);
  qWarning("%s", qPrintable(what));
  if (testhooks::Active()) testhooks::Fail(what);
  return false;
}

QVariant Member(const QObject* target, const char* property) {
  return target ? target->property(property) : QVariant();
}

namespace {

QWidget* NamedControl(QObject* target, const QString& control) {
  // Searches all levels of children, and the object name must match exactly, case included.
  return target ? target->findChild<QWidget*>(control) : nullptr;
}

// A missing control: a stand-in keeps the value, any other screen lacks part
// of the interface its opener relies on.
bool KeepOrRefuse(QObject* target, const QString& property, const QVariant& value) {
  if (!target) return false;
  if (AcceptsAnyMember(target)) {
    target->setProperty(property.toUtf8().constData(), value);
    return true;
  }
  const QString what = target->objectName() + QStringLiteral(" has no control ") + property;
  qWarning("%s", qPrintable(what));
  if (testhooks::Active()) testhooks::Fail(what);
  return false;
}

}  // namespace

bool SetControlText(QObject* target, const QString& control, const QString& text) {
  QWidget* w = NamedControl(target, control);
  // A null w fails each cast, so a missing control and a widget of an unsupported kind both end in
  // KeepOrRefuse.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
  else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(text);
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
  else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(text);
  else return KeepOrRefuse(target, control, text);
  return true;
}

bool SetControlTag(QObject* target, const QString& control, const QString& tag) {
  if (QWidget* w = NamedControl(target, control)) {
    w->setProperty("Tag", tag);
    return true;
  }
  // The suffix keeps the tag apart from a text stored under the bare control name.
  return KeepOrRefuse(target, control + QStringLiteral(".Tag"), tag);
}

bool SetControlVisible(QObject* target, const QString& control, bool visible) {
  if (QWidget* w = NamedControl(target, control)) {
    w->setVisible(visible);
    return true;
  }
  return KeepOrRefuse(target, control + QStringLiteral(".Visible"), visible);
}

}  // namespace forms
