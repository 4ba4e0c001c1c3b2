// The middle-category editor: a new one goes under pParentCd.
#pragma once
#include "goods/GoodCategoryEditor.h"

class dlgUpdateGood_2 : public GoodCategoryEditor {
  Q_OBJECT
 public:
  dlgUpdateGood_2();
  QString pParentCd;

 protected:
  QString NewLargeCd() const override { return pParentCd; }
  void ClearMembers() override {
    GoodCategoryEditor::ClearMembers();
    pParentCd.clear();
  }
};
