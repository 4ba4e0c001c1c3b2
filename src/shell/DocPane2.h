// Pane "일반게시판" of the main screen: the free-board posts of the last year
// (of the user's branch for branch users), threads newest first and each
// thread's posts in their order, replies marked by an arrow.
#pragma once
#include "BoardPane.h"

class DocPane2 : public BoardPane {
  Q_OBJECT
 public:
  // Image1 here: 0 the blinking "N", 1 the dot, 2 the reply arrow, 3 unused.
  DocPane2();

 protected:
  void LayoutPaneGrid() override;
  void LoadPaneRows() override;
};
