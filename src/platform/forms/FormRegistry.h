// The registry of loaded forms and default instances.
//
// Each form class has one default instance, addressed from anywhere by
// forms::Get<T>(); it is created on first use and forgotten when unloaded.
// Forms made by name (the menu table, tests) are created by factories that
// screens register with FORM_FACTORY.
#pragma once
#include "Form.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QMdiArea;

namespace forms {

using Factory = std::function<Form*()>;

// Factories by form name; a name registered twice stops the program.
void RegisterFactory(const QString& name, Factory factory);
bool HasFactory(const QString& name);
// Every registered form name, sorted (the layout check walks them all).
QStringList FactoryNames();

// The default instance with this name, creating it by its factory when needed.
// Returns nullptr when no factory is known.
Form* GetByName(const QString& name);

// The default instance (or a loaded form) with this name, without creating one.
Form* Find(const QString& name);

// Forms that have run Form_Load and not been unloaded, in load order.
QList<Form*> LoadedForms();
bool IsLoaded(const QString& name);

// Internal bookkeeping, called by Form.
void Track(Form* form);          // a new instance (default when it is the first of its name)
void MarkLoaded(Form* form);
void Forget(Form* form);

template <class T>
T& Get() {
  const QString name = QString::fromLatin1(T::staticMetaObject.className());
  if (auto* f = qobject_cast<T*>(Find(name))) return *f;
  auto* f = new T();
  return *f;
}

// The instance of T that exists (default or loaded), or nullptr: never creates one.
template <class T>
T* Existing() {
  return qobject_cast<T*>(Find(QString::fromLatin1(T::staticMetaObject.className())));
}

// The main window's MDI area, where list windows are shown.
void SetMdiArea(QMdiArea* area);
QMdiArea* MdiArea();

// Unloads every form (the main window excepted when given). Returns false if
// a form refused.
bool UnloadAll(Form* except = nullptr);

}  // namespace forms

// Registers a factory for a form class under its class name.
#define FORM_FACTORY(Cls)                                                       \
  static const bool Cls##_factory_registered = [] {                             \
    forms::RegisterFactory(QStringLiteral(#Cls), [] { return static_cast<Form*>(new Cls()); }); \
    return true;                                                                \
  }()

// Classic name kept for the callers.
inline bool IsFormLoaded(const QString& name) { return forms::IsLoaded(name); }
