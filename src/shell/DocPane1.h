// Pane "공지사항" of the main screen: the notices of the last year (of the
// user's branch for branch users), the newest first, with a blinking "N"
// on notices younger than 48 hours.
#pragma once
#include "DocPaneForm.h"

class DocPane1 : public DocPaneForm {
  Q_OBJECT
 public:
  DocPane1();

  // Pictures of the cells: 0 the blinking "N", 1 the dot.
  QList<QList<QPixmap>> Image1;

  // Reloads the pane.
  Q_INVOKABLE void FormActivate();

  void fpSpread_DblClick(int Col, int Row);
  void BtnMore_Click();

 protected:
  void Form_Load() override;

 private:
  void LayoutPaneGrid();
  void LoadPaneRows();
};
