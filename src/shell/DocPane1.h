// Pane "공지사항" of the main screen: the notices of the last year (of the
// user's branch for branch users), the newest first, with a blinking "N"
// on notices younger than 48 hours.
#pragma once
#include "BoardPane.h"

class DocPane1 : public BoardPane {
  Q_OBJECT
 public:
  // Image1 here: 0 the blinking "N", 1 the dot.
  DocPane1();

 protected:
  void LayoutPaneGrid() override;
  void LoadPaneRows() override;
};
