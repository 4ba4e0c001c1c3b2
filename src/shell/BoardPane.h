// The frame of the two board panes of the main screen (DocPane1 the notices,
// DocPane2 the free board): the cell pictures, the reload, the posts of the
// period read and counted, the age mark, the post opened on a double-click
// and the board window opened by "더보기".
#pragma once
#include "DocPaneForm.h"

namespace adodb {
class Recordset;
}

class BoardPane : public DocPaneForm {
  Q_OBJECT
 public:
  // Pictures of the cells, as BoardPictures draws them.
  QList<QList<QPixmap>> Image1;

  // Reloads the pane.
  Q_INVOKABLE void FormActivate();

  void fpSpread_DblClick(int Col, int Row);
  void BtnMore_Click();

 protected:
  // The board window of the pane and how a post is loaded in it.
  struct Board {
    const char* form;  // frmBoardNotice, frmBoardFree
    bool freeBoard;
    const char* loader;
    const char* keyName;
  };
  BoardPane(const QString& name, const QString& title, const Board& board);

  // The posts of the period: `select` (from "... AS P") with the period's
  // condition, then `orderBy`; their count sizes the grid and fills the
  // count label. Null after a reported failure.
  adodb::Recordset* ReadPosts(const QString& select, const QString& orderBy);
  // Cell (col, row): the blinking "N" for a post younger than 48 hours, else the dot.
  void ShowAge(int col, int row, const QString& age);

 private:
  Board board_;
};
