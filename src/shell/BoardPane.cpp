/*
 * Loads a board pane, marks its young posts and opens the board window from it. FormActivate hands
 * the subclass's LoadPaneRows to RunPaneLoad; the subclass calls ReadPosts for the recordset and
 * the grid size, then ShowAge for each row. Both click handlers leave at once while gBusy is set
 * and otherwise do their work inside Trap.
 */
#include "BoardPane.h"

#include "BoardPaneRows.h"
#include "ShellScreens.h"
#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "platform/grid/Spread.h"

#include <QLabel>
#include <QPushButton>

BoardPane::BoardPane(const QString& name, const QString& title, const Board& board)
    : DocPaneForm(name, title), board_(board) {
  Image1 = BoardPictures();
  connect(fpSpread, &Spread::DblClick, this, [this](int c, int r) { fpSpread_DblClick(c, r); });
  connect(BtnMore, &QPushButton::clicked, this, [this] { BtnMore_Click(); });
}

void BoardPane::FormActivate() { RunPaneLoad(false, [this] { LoadPaneRows(); }); }

adodb::Recordset* BoardPane::ReadPosts(const QString& select, const QString& orderBy) {
  QVariantList params;
  const QString sql = select + boardpane::PeriodCondition(params) + orderBy;
  adodb::Recordset* rs = OpenPaneRecordset(sql, params);
  if (!rs) return nullptr;
  const int count = rs->RecordCount();
  // The rows exist from here on, so the caller can write one grid row per record.
  fpSpread->SetMaxRows(count);
  lblCnt->setText(CountText(count, false));
  return rs;
}

void BoardPane::ShowAge(int col, int row, const QString& age) {
  fpSpread->SetCol(col);
  fpSpread->SetRow(row);
  fpSpread->SetCellType(Spread::CellTypePicture);
  // The empty test comes first because toLongLong turns an empty text into 0, which would pass as
  // a new post. An age of 47 gets the mark, 48 the dot.
  if (!age.isEmpty() && age.toLongLong() < 48) fpSpread->SetTypePictPicture(Image1[0]);
  else fpSpread->SetTypePictPicture(Image1[1].first());
}

void BoardPane::fpSpread_DblClick(int Col, int Row) {
  Q_UNUSED(Col);
  if (gBusy || fpSpread->MaxRows() < 1) return;
  Trap([&] {
    const int row = ActivateRow(Row);
    if (!row) return;
    boardpane::OpenPost(QString::fromLatin1(board_.form), board_.freeBoard, board_.loader, board_.keyName,
                        GetCellText(fpSpread, 1, row).toInt());
  });
}

void BoardPane::BtnMore_Click() {
  if (gBusy) return;
  const QString form = QString::fromLatin1(board_.form);
  Trap([&] {
    // The name is captured by value, so the callback stays valid even if it runs after this
    // handler has returned.
    CloseChildWindowsThenOpen([form] {
      if (Form* board = ScreenInstance(form)) board->ShowModeless();
    });
  });
}
