// The small-category editor: a new one goes under pRentMCd, a middle
// category of the large category pRentHCd.
#pragma once
#include "goods/GoodCategoryEditor.h"

class dlgUpdateGood_3 : public GoodCategoryEditor {
  Q_OBJECT
 public:
  dlgUpdateGood_3();
  QString pRentHCd;
  QString pRentMCd;

 protected:
  QString NewLargeCd() const override { return pRentHCd; }
  QString NewMiddleCd() const override { return pRentMCd; }
  void ClearMembers() override {
    GoodCategoryEditor::ClearMembers();
    pRentHCd.clear();
    pRentMCd.clear();
  }
};
