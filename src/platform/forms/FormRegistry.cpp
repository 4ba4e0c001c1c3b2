/*
 * Holds the program's form factories, the first live instance of each form name, the loaded forms
 * and the MDI area in one process-wide record. A lookup by name tries the live instance first and
 * falls back to the factory. Form reports its own stages through Track, MarkLoaded and Forget. The
 * form pointers are plain and not owned, so Forget must run before a form is destroyed.
 */
#include "FormRegistry.h"
#include "FormFactoryOverride.h"

#include <QHash>
#include <QMdiArea>
#include <QPointer>

namespace forms {
namespace {

struct Registry {
  QHash<QString, Factory> factories;
  QHash<QString, Form*> defaults;  // first live instance of each name
  QList<Form*> loaded;             // load order
  QPointer<QMdiArea> mdiArea;
};

Registry& R() {
  // Built on the first call, so FORM_FACTORY initialisers in other source files can register
  // whatever order the files are initialised in.
  static Registry r;
  return r;
}

}  // namespace

void RegisterFactory(const QString& name, Factory factory) {
  // Two screens under one name are a fault of the program: stop at start-up.
  if (R().factories.contains(name)) qFatal("form %s registered twice", qPrintable(name));
  R().factories.insert(name, std::move(factory));
}
// Must run after the registration it replaces: a RegisterFactory that comes later finds the name
// taken and stops the program.
void ReplaceFactory(const QString& name, Factory factory) { R().factories.insert(name, std::move(factory)); }
bool HasFactory(const QString& name) { return R().factories.contains(name); }
QStringList FactoryNames() {
  QStringList names = R().factories.keys();
  names.sort();
  return names;
}

Form* GetByName(const QString& name) {
  if (Form* f = Find(name)) return f;
  auto it = R().factories.constFind(name);
  if (it == R().factories.constEnd()) return nullptr;
  return it.value()();
}

Form* Find(const QString& name) {
  Form* f = R().defaults.value(name, nullptr);
  if (f && f->objectName() != name) {
    // Renamed after construction (a second board window): no longer the default.
    R().defaults.remove(name);
    return nullptr;
  }
  return f;
}

QList<Form*> LoadedForms() { return R().loaded; }

bool IsLoaded(const QString& name) {
  for (Form* f : R().loaded)
    if (f->objectName().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void Track(Form* form) {
  const QString name = form->objectName();
  if (!R().defaults.contains(name)) R().defaults.insert(name, form);
}

void MarkLoaded(Form* form) {
  if (!R().loaded.contains(form)) R().loaded.append(form);
}

void Forget(Form* form) {
  R().loaded.removeAll(form);
  // Searches by pointer, not by name, because the form may have been renamed since Track filed it.
  for (auto it = R().defaults.begin(); it != R().defaults.end();)
    it = it.value() == form ? R().defaults.erase(it) : std::next(it);
}

void SetMdiArea(QMdiArea* area) { R().mdiArea = area; }
QMdiArea* MdiArea() { return R().mdiArea.data(); }

bool UnloadAll(Form* except) {
  // Newest first, as windows close over each other.
  const QList<Form*> forms = R().loaded;
  for (auto it = forms.crbegin(); it != forms.crend(); ++it) {
    // The loop walks a copy, and unloading one form may take others with it, so membership is
    // checked before the pointer is used.
    if (*it == except || !R().loaded.contains(*it)) continue;
    // The first refusal ends the walk; forms unloaded before it stay unloaded.
    if (!(*it)->Unload(vbAppWindows)) return false;
  }
  return true;
}

}  // namespace forms
