// Pane "소모품 교환대상" of the main screen: up to ten consumable replacements
// due by the end of next month or overdue, the most overdue first.
#pragma once
#include "DocPaneForm.h"

class DocPane3 : public DocPaneForm {
  Q_OBJECT
 public:
  DocPane3();

  Q_INVOKABLE void CallData();
  void fpSpread_DblClick(int Col, int Row);
  void BtnMore_Click();

 protected:
  void LayoutPaneGrid() override;
  void LoadPaneRows() override;
};
