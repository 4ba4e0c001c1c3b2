/*
 * Fills the notice pane on top of BoardPane, which supplies the query period, the age mark and the
 * clicks. LayoutPaneGrid fixes five columns, and LoadPaneRows writes the recordset into them by
 * number, so the two must change together.
 */
#include "DocPane1.h"

#include "core/DBConnect.h"
#include "core/ModSpread.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

namespace {
constexpr int kDocPane1Cols = 5, kPictureCol = 3;
}  // namespace

DocPane1::DocPane1()
    : BoardPane(QStringLiteral("DocPane1"), QStringLiteral("공지사항"),
                {"frmBoardNotice", false, "Sp_GetNotice", "G_Id"}) {
  // Two removals leave indexes 0 and 1, the ones that ShowAge and LayoutPaneGrid read.
  Image1.removeLast();
  Image1.removeLast();
}

void DocPane1::LayoutPaneGrid() {
  ApplyPaneLook(kDocPane1Cols, Spread::ScrollBarsVertical);
  ApplyColumns({{nullptr, 0, false}, {nullptr, 0, false}, {"-", 2.5, false}, {"번호", 8, true}, {"제목", 200, false}});
  // Hidden columns still hold their text: the double-click reads the post's key from column 1, so
  // that column must stay first and filled.
  for (int c : {1, 2, 4}) HideCol(fpSpread, c);
  SetCellPicture2(fpSpread, kPictureCol, -1, Image1[1].first());
}

void DocPane1::LoadPaneRows() {
  PaneBusy([this] {
    adodb::Recordset* posts = ReadPosts(QStringLiteral("SELECT P.G_Id, P.RegDt, P.Subject FROM Board_Notice AS P"),
                                        QStringLiteral(" ORDER BY P.G_Id DESC"));
    if (!posts) return;
    adodb::Recordset& rs = *posts;
    int row = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
      ++row;
      const QString id = rs.Text(QStringLiteral("G_Id")).trimmed();
      const QString age = AgeInHours(rs.Text(QStringLiteral("RegDt")));
      fpSpread->SetText(1, row, id);
      fpSpread->SetText(2, row, age);
      fpSpread->SetText(4, row, id);
      fpSpread->SetText(5, row, rs.Text(QStringLiteral("Subject")).trimmed());
      ShowAge(kPictureCol, row, age);
    }
  });
}

FORM_FACTORY(DocPane1);
