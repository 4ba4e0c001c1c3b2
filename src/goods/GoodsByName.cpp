/*
 * Looks up controls and members by name at run time, so callers need no class of the window they
 * reach. Each preset searches the form's child widgets for the name and, when no fitting one turns
 * up, stores the value as a property on the form. The two calling functions go through Qt's
 * meta-object instead, so they reach only members registered there, such as slots. A null form is
 * ignored by the presets and by CallWith().
 */
#include "goods/GoodsByName.h"

#include "platform/forms/FormRegistry.h"
#include "shell/ShellScreens.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaObject>

namespace goodsbyname {

Form* Open(const QString& name) { return ScreenInstance(name); }

void SetText(Form* form, const QString& control, const QString& text) {
  if (!form) return;
  QWidget* w = form->findChild<QWidget*>(control);
  // The cast of a null pointer yields null, so a missing control and one that is neither line edit
  // nor label both end in the property branch.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
  else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
  else form->setProperty(control.toUtf8().constData(), text);
}

void SetTagOf(Form* form, const QString& control, const QString& tag) {
  if (!form) return;
  if (QWidget* w = form->findChild<QWidget*>(control)) w->setProperty("Tag", tag);
  else form->setProperty((control + QStringLiteral(".Tag")).toUtf8().constData(), tag);
}

void SetIndex(Form* form, const QString& control, int index) {
  if (!form) return;
  if (auto* c = form->findChild<QComboBox*>(control)) c->setCurrentIndex(index);
  else form->setProperty(control.toUtf8().constData(), index);
}

void SetVisible(Form* form, const QString& control, bool visible) {
  if (!form) return;
  if (QWidget* w = form->findChild<QWidget*>(control)) w->setVisible(visible);
  else form->setProperty((control + QStringLiteral(".Visible")).toUtf8().constData(), visible);
}

void CallWith(Form* form, const char* member, const QVariant& arg, bool show) {
  if (!form) return;
  const QMetaObject* mo = form->metaObject();
  // Two signatures are possible: a QString argument looks for member(QString), anything else for
  // member(int) by way of toInt().
  const QByteArray type = arg.typeId() == QMetaType::QString ? "QString" : "int";
  const int index = mo->indexOfMethod(QMetaObject::normalizedSignature(QByteArray(member) + '(' + type + ')'));
  if (index >= 0) {
    if (type == "int") mo->method(index).invoke(form, Qt::DirectConnection, Q_ARG(int, arg.toInt()));
    else mo->method(index).invoke(form, Qt::DirectConnection, Q_ARG(QString, arg.toString()));
    return;
  }
  form->setProperty(member, arg);
  if (show) form->ShowModal();
}

bool CallIfLoaded(const QString& formName, const char* member) {
  Form* f = forms::Find(formName);
  if (!f || !f->IsLoaded()) return false;
  return QMetaObject::invokeMethod(f, member, Qt::DirectConnection);
}

}  // namespace goodsbyname
