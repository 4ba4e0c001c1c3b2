/*
 * Routes requests for a screen through replaceable openers held in one static, and falls back to
 * the form registry for an opener that is not set.
 */
#include "core/ScreenOpening.h"

#include "platform/forms/FormRegistry.h"

namespace screens {
namespace {
Openers& CurrentOpeners() {
  static Openers openers;
  return openers;
}
}  // namespace

void SetOpeners(Openers openers) { CurrentOpeners() = std::move(openers); }

Form* Instance(const QString& name, const QString& caption) {
  if (const auto& open = CurrentOpeners().instance) return open(name, caption);
  return forms::GetByName(name);
}

Form* NewInstance(const QString& name, const QString& caption) {
  if (const auto& open = CurrentOpeners().newInstance) return open(name, caption);
  // Without an opener this is the same registry call as in Instance, and the caption is dropped.
  return forms::GetByName(name);
}

void ShowModal(const QString& name) {
  if (Form* form = Instance(name)) form->ShowModal();
}

}  // namespace screens
