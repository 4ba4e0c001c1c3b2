// Pane "예약가능 상품" of the main screen: how many items of each goods name
// are free to rent, by large category and goods name, at most ten lines.
#pragma once
#include "DocPaneForm.h"

class DocPane6 : public DocPaneForm {
  Q_OBJECT
 public:
  DocPane6();

  Q_INVOKABLE void CallData();
  void BtnMore_Click();

 protected:
  void LayoutPaneGrid() override;
  void LoadPaneRows() override;
};
