// Pane "일반게시판" of the main screen: the free-board posts of the last year
// (of the user's branch for branch users), threads newest first and each
// thread's posts in their order, replies marked by an arrow.
#pragma once
#include "DocPaneForm.h"

class DocPane2 : public DocPaneForm {
  Q_OBJECT
 public:
  DocPane2();

  // Pictures of the cells: 0 the blinking "N", 1 the dot, 2 the reply arrow, 3 unused.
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
