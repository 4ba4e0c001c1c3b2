// The large-category editor.
#pragma once
#include "goods/GoodCategoryEditor.h"

// Overrides no parent code, since a top-level category has no parent.
class dlgUpdateGood_1 : public GoodCategoryEditor {
  Q_OBJECT
 public:
  dlgUpdateGood_1();
};
