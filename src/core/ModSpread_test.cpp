/*
 * Checks the grid helpers by running them on a real Spread and reading texts, colours, alignment
 * and cell types back from it. Col and Row carry over from one call to the next, so the order of
 * the calls within a test is part of what it checks. The last two tests hold the two error
 * behaviours apart: one group of helpers reports and returns, the other throws.
 */
#include "core/ModSpread.h"
#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

// A new QPixmap has undefined content, so it is filled before use.
QPixmap Solid(const QColor& c) {
  QPixmap p(8, 8);
  p.fill(c);
  return p;
}

class ModSpreadTest : public MarrowbyTest {
 protected:
  // A list grid as the screens lay one out: house look, 6 columns, 8 rows.
  void SetUp() override {
    MarrowbyTest::SetUp();
    // InitSpread comes first because it drops an earlier layout; it also leaves Row at -1, which
    // the alignment test starts from.
    InitSpread(&grid);
    grid.SetMaxCols(6);
    grid.SetMaxRows(8);
  }
  Spread grid;
};

}  // namespace

TEST_F(ModSpreadTest, InitSpreadGivesTheHouseLookAndDropsTheOldLayout) {
  Spread g;
  g.SetMaxCols(3);
  g.SetText(1, 1, "old");
  g.AddCellSpan(1, 1, 2, 1);
  HideCol(&g, 2);
  InitSpread(&g);
  EXPECT_EQ(g.GetText(1, 1), "");
  EXPECT_FALSE(g.SpanAt(2, 1).IsSpan());
  EXPECT_FALSE(g.IsColHidden(2));
  EXPECT_EQ(g.FontName(), "NanumGothic");
  EXPECT_EQ(g.FontSize(), 9);
  EXPECT_EQ(g.OperationMode(), Spread::OperationModeRow);
  EXPECT_EQ(g.RowHeight(0), 15);
  EXPECT_EQ(g.RowHeight(7), 14);
  // Windows colour values hold blue in the high byte and red in the low one: 0xF8DDC3 is blue F8,
  // green DD, red C3, and 0xFF0000 is pure blue.
  EXPECT_EQ(g.SelBackColor(), 0xF8DDC3u);
  EXPECT_EQ(g.SelForeColor(), 0xFF0000u);
  EXPECT_EQ(g.GrayAreaBackColor(), 0xFFFFFFu);
  EXPECT_EQ(g.ScrollBars(), Spread::ScrollBarsBoth);
  EXPECT_FALSE(g.DAutoHeadings());
  EXPECT_FALSE(g.DAutoCellTypes());
  EXPECT_EQ(g.Col(), -1);
  EXPECT_EQ(g.Row(), -1);
  EXPECT_EQ(g.CellTypeAt(3, 7), Spread::CellTypeStaticText);
  EXPECT_EQ(g.VAlignAt(3, 7), Spread::TypeVAlignCenter);
  EXPECT_TRUE(g.LockAt(3, 7));
}

// SetColAlign writes Col but not Row, so its reach depends on the call before it: Row -1 covers
// the column, Row 5 just cell (4, 5), while (4, 4) keeps the left default.
TEST_F(ModSpreadTest, SetColAlignActsOnTheRowTheLastCallLeft) {
  SetColAlign(&grid, 2, Spread::TypeHAlignRight);  // Row -1 from InitSpread: whole column
  EXPECT_EQ(grid.HAlignAt(2, 1), Spread::TypeHAlignRight);
  EXPECT_EQ(grid.HAlignAt(2, 8), Spread::TypeHAlignRight);
  grid.SetText(3, 5, "x");
  GetCellText(&grid, 3, 5);                         // leaves Row at 5
  SetColAlign(&grid, 4, Spread::TypeHAlignCenter);
  EXPECT_EQ(grid.HAlignAt(4, 5), Spread::TypeHAlignCenter);
  EXPECT_EQ(grid.HAlignAt(4, 4), Spread::TypeHAlignLeft);
  EXPECT_EQ(grid.Col(), 4);
  EXPECT_EQ(grid.Row(), 5);
}

// Runs the same checks on the throwing and the trapping variant, each on a grid of its own so that
// no colour carries over.
TEST_F(ModSpreadTest, SetCellColorSkipsZeroAndAddressesColumnsAndRows) {
  for (auto set : {&SetCellColor, &SetCellColor2}) {
    Spread g;
    g.SetMaxCols(4);
    g.SetMaxRows(4);
    set(&g, 2, -1, 0xCCFFCC, 0);  // whole column, fore colour untouched
    EXPECT_EQ(g.BackColorAt(2, 3), QColor(0xCC, 0xFF, 0xCC));
    EXPECT_FALSE(g.ForeColorAt(2, 3).isValid());
    set(&g, -1, 3, 0, 0xFF);      // whole row, red text
    EXPECT_EQ(g.ForeColorAt(1, 3), QColor(255, 0, 0));
    EXPECT_EQ(g.ForeColorAt(4, 3), QColor(255, 0, 0));
    EXPECT_EQ(g.BackColorAt(2, 3), QColor(0xCC, 0xFF, 0xCC));
    // The style is set to 0 first, so the 1 read below comes from the helper, which writes it even
    // when both colours are skipped.
    g.SetBackColorStyle(0);
    set(&g, 2, 3, QVariant(), 0);  // both 0: no colour changes, only the style
    EXPECT_EQ(g.BackColorAt(2, 3), QColor(0xCC, 0xFF, 0xCC));
    EXPECT_EQ(g.BackColorStyle(), 1);
  }
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ModSpreadTest, ClearSpreadDropsRowsAndOnRequestTheTexts) {
  grid.SetText(1, 0, "제목");
  grid.SetText(1, 1, "a");
  ClearSpread(&grid, false);
  EXPECT_EQ(grid.MaxRows(), 0);
  // Adding a row again shows that the text of row 1 went with its row, while the heading in row 0
  // survived the call without clear.
  grid.SetMaxRows(1);
  EXPECT_EQ(grid.GetText(1, 1), "");
  EXPECT_EQ(grid.GetText(1, 0), "제목");
  ClearSpread(&grid, true);
  EXPECT_EQ(grid.MaxRows(), 0);
  EXPECT_EQ(grid.Col(), -1);
  EXPECT_EQ(grid.Row(), -1);
}

TEST_F(ModSpreadTest, GetCellTextTrimsAndGetCellText2DoesNot) {
  grid.SetText(2, 3, "  12 ");
  grid.SetText(2, 0, " 코드 ");
  EXPECT_EQ(GetCellText(&grid, 2, 3), "12");
  EXPECT_EQ(GetCellText2(&grid, 2, 3), "  12 ");
  EXPECT_EQ(GetCellText(&grid, 2, 0), "코드");
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.Col(), 2);
}

TEST_F(ModSpreadTest, NumberAndCurrencyColumns) {
  SetColNumber(&grid, 3);
  grid.SetText(3, 2, "1234567");
  EXPECT_EQ(GetCellText(&grid, 3, 2), "1,234,567");
  EXPECT_EQ(grid.HAlignAt(3, 2), Spread::TypeHAlignRight);
  EXPECT_EQ(grid.Row(), 2);

  SetCellCurrency(&grid, 4, -1);
  grid.SetText(4, 1, "-5000");
  grid.SetText(4, 2, "99999999");
  EXPECT_EQ(GetCellText(&grid, 4, 1), "-5,000");
  EXPECT_EQ(GetCellText(&grid, 4, 2), "99,999,999");
  EXPECT_EQ(grid.HAlignAt(4, 1), Spread::TypeHAlignRight);
  EXPECT_FALSE(grid.ForeColorAt(4, 1).isValid());  // negative amounts are not red
}

TEST_F(ModSpreadTest, PictureAndButtonCells) {
  const QPixmap ticked = Solid(Qt::black), trash = Solid(Qt::red);
  SetCellPicture(&grid, 2, 3, ticked);
  SetCellPicture2(&grid, 2, 4, ticked);
  for (int row : {3, 4}) {
    EXPECT_EQ(grid.CellTypeAt(2, row), Spread::CellTypePicture);
    // Copies of a QPixmap keep one cacheKey until one is changed, so equal keys show that the cell
    // holds this very picture.
    EXPECT_EQ(grid.PictureAt(2, row).cacheKey(), ticked.cacheKey());
    EXPECT_EQ(grid.HAlignAt(2, row), Spread::TypeHAlignCenter);
  }
  EXPECT_NE(grid.CellTypeAt(2, 5), Spread::CellTypePicture);

  SetCellButton(&grid, 6, "삭제", trash);
  EXPECT_EQ(grid.CellTypeAt(6, 8), Spread::CellTypeButton);
  EXPECT_EQ(grid.PictureAt(6, 8).cacheKey(), trash.cacheKey());
  // TypeButtonText reads the current cell, so Col and Row are placed on the button first.
  grid.SetCol(6);
  grid.SetRow(8);
  EXPECT_EQ(grid.TypeButtonText(), "");  // the caption is not shown
}

TEST_F(ModSpreadTest, TrappingHelpersReportAndReturnNormally) {
  // A nonzero gBusy lets the test see that reporting the error resets it to 0.
  gBusy = -1;
  SetColAlign(&grid, 2, 7);  // an alignment the grid refuses
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].icon, vb::vbCritical);
  EXPECT_EQ(gBusy, 0);
  EXPECT_EQ(grid.Col(), 2);  // what was written before the error stays
  ClearMessages();

  SetCellColor2(&grid, 1, 1, QStringLiteral("빨강"), 0);
  EXPECT_EQ(Messages().size(), 1);
  ClearMessages();

  // A missing grid is error 91, which the reporter ends silently.
  EXPECT_EQ(GetCellText2(nullptr, 1, 1), "");
  InitSpread(nullptr);
  EXPECT_TRUE(Messages().isEmpty());
}

// Two error types arrive here: DbError for a text that is no colour and for a missing grid,
// SpreadError for column -3, which the grid refuses.
TEST_F(ModSpreadTest, PublicHelpersPassTheirErrorsOn) {
  EXPECT_THROW(SetCellColor(&grid, 1, 1, QStringLiteral("빨강"), 0), adodb::DbError);
  EXPECT_THROW(GetCellText(nullptr, 1, 1), adodb::DbError);
  EXPECT_THROW(SetCellPicture(&grid, -3, 1, QPixmap()), SpreadError);
  EXPECT_TRUE(Messages().isEmpty());
}
