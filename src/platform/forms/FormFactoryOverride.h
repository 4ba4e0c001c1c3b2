// A program's own screen in place of a shared library's one of the same
// name (FORM_FACTORY refuses a second registration; this one is meant).
#pragma once
#include "platform/forms/FormRegistry.h"

namespace forms {
void ReplaceFactory(const QString& name, Factory factory);
}
