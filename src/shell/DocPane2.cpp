/*
 * Fills the free-board pane on top of BoardPane, with the age mark, the reply arrow and the
 * subject side by side under one title. LoadPaneRows writes the recordset by column number into
 * the layout set by LayoutPaneGrid, so both must agree on the ten columns.
 */
#include "DocPane2.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QHeaderView>
#include <QTableView>

namespace {
constexpr int kDocPane2Cols = 10, kAgeCol = 8, kReplyCol = 9;
}  // namespace

DocPane2::DocPane2()
    : BoardPane(QStringLiteral("DocPane2"), QStringLiteral("일반게시판"), {"frmBoardFree", true, "Sp_GetBoard", "G_Key"}) {}

void DocPane2::LayoutPaneGrid() {
  ApplyPaneLook(kDocPane2Cols, Spread::ScrollBarsVertical);
  // This pane keeps the grid's frame and starts in the shared row mode.
  fpSpread->View()->setFrameShape(QFrame::StyledPanel);
  fpSpread->SetOperationMode(Spread::OperationModeRow);
  fpSpread->View()->horizontalHeader()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background-color: rgb(238, 237, 234); }"));
  ApplyColumns({{nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {nullptr, 0, false},
                {"번호", 8, true},
                {"제목", 2.5, false},
                {nullptr, 1.5, false},
                {nullptr, 200, false}});
  // The header cell of column 8 stretches over three columns, 8 to 10, so its title stands above
  // the mark, the arrow and the subject.
  fpSpread->AddCellSpan(kAgeCol, Spread::SpreadHeader, 3, 1);
  // Column 1 is hidden but needed: the double-click takes the post's key from it. Column 2 holds
  // the thread, which must not be used to open a post.
  for (int c = 1; c <= 7; ++c) HideCol(fpSpread, c);
}

void DocPane2::LoadPaneRows() {
  PaneBusy([this] {
    adodb::Recordset* posts = ReadPosts(
        QStringLiteral("SELECT P.G_Key, P.G_Id, P.G_Step, P.G_Depth, P.RegDt, P.Subject FROM Board_Board1 AS P"),
        QStringLiteral(" ORDER BY P.G_Id DESC, P.G_Step ASC"));
    if (!posts) return;
    adodb::Recordset& rs = *posts;
    int row = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      ++row;
      const QString key = rs.Text(QStringLiteral("G_Key")).trimmed();
      const QString depth = rs.Text(QStringLiteral("G_Depth")).trimmed();
      const QString age = AgeInHours(rs.Text(QStringLiteral("RegDt")));
      const QString texts[kDocPane2Cols] = {key,   rs.Text(QStringLiteral("G_Id")).trimmed(),
                                    rs.Text(QStringLiteral("G_Step")).trimmed(),
                                    depth, age,
                                    QString(), key,
                                    QString(), QString(),
                                    rs.Text(QStringLiteral("Subject")).trimmed()};
      // The array starts at 0 and the grid columns at 1, so column 10 takes texts[9], the subject.
      // Columns 8 and 9 get empty texts because they are meant for pictures.
      for (int c = 1; c <= kDocPane2Cols; ++c) fpSpread->SetText(c, row, texts[c - 1]);
      ShowAge(kAgeCol, row, age);
      // The arrow depends on the depth being exactly "1" as trimmed text; depth 0, the first post
      // of a thread, gets none.
      if (depth == QLatin1String("1")) SetCellPicture2(fpSpread, kReplyCol, qint16(row), Image1[2].first());
    }
  });
}

FORM_FACTORY(DocPane2);
