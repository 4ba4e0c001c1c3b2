/*
 * Checks the picker helpers on a real Spread, by reading back cell colours, pictures and the
 * active cell. Fill lays out a three-column list in the order the helpers need, and the tests then
 * mark rows, load lists or emit the grid's own signals with hand-made arguments. Emitting a signal
 * directly stands in for the mouse or key press, so the handlers run at once, without an event
 * loop.
 */
#include "GridDialog.h"

#include "Globals.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

class GridDialogTest : public MarrowbyTest {
 protected:
  // A picker's list of three rows: mark, name, an edit button.
  void Fill(Spread& s, int rows) {
    // Sets the row count back to 0 as well, so Fill can be called again on the same grid, as the
    // load test does.
    griddialog::InitPickerGrid(&s, 3);
    griddialog::SetColumns(&s, {{"선택", 4}, {"명칭", 15}, {"수정", 4}});
    griddialog::MarkerColumn(&s, 1);
    griddialog::ButtonColumn(&s, 3, QStringLiteral("수정"));
    // InitPickerGrid left redraw off.
    s.SetReDraw(true);
    s.SetMaxRows(rows);
    for (int r = 1; r <= rows; ++r) s.SetText(2, r, QStringLiteral("행%1").arg(r));
  }
};

TEST_F(GridDialogTest, TheChosenRowAloneIsMarked) {
  Spread s;
  Fill(s, 3);
  // HeadingText takes the row first, while CellTypeAt, LockAt and the other cell readers take the
  // column first.
  EXPECT_EQ(s.HeadingText(0, 2), QStringLiteral("명칭"));
  EXPECT_EQ(s.MaxCols(), 3);
  EXPECT_EQ(s.CellTypeAt(3, 2), int(Spread::CellTypeButton));
  EXPECT_TRUE(s.LockAt(2, 2));
  EXPECT_FALSE(s.LockAt(3, 2));

  // One character per row: M for the colour with the marker, y for the colour alone, a dot for a
  // row without the colour. The colour is tested first, so a marker in an uncoloured row would
  // show as a dot.
  const auto marked = [&] {
    QString m;
    for (int r = 1; r <= 3; ++r)
      m += s.BackColorAt(2, r) == QColor(255, 255, 214) ? (s.PictureAt(1, r).isNull() ? u'y' : u'M') : u'.';
    return m;
  };
  griddialog::MarkRow(&s, 2, 1);
  EXPECT_EQ(marked(), ".M.");
  griddialog::MarkRow(&s, 3, 1);
  EXPECT_EQ(marked(), "..M");
  griddialog::MarkRow(&s, 4, 1);  // outside: nothing changes
  griddialog::MarkRow(&s, 0, 1);
  EXPECT_EQ(marked(), "..M");
  griddialog::MarkRow(&s, 1, 0);  // no marker column: only the colour
  // The picture in row 3 is not cleared by a call with markCol 0; the string shows a dot there
  // because that row has lost its colour.
  EXPECT_EQ(marked(), "y..");
}

TEST_F(GridDialogTest, AfterALoadTheCountAndTheFocusFollowTheRows) {
  QWidget dialog;
  auto* v = new QVBoxLayout(&dialog);
  auto* search = new QLineEdit(&dialog);
  auto* grid = new Spread(&dialog);
  auto* count = new QLabel(&dialog);
  v->addWidget(search);
  v->addWidget(grid);
  v->addWidget(count);
  dialog.show();
  dialog.activateWindow();
  // Focus is given to widgets of the active window, so the hasFocus checks below would fail
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

  Fill(*grid, 0);
  griddialog::ShowLoaded(grid, count, search, 2, 1);
  EXPECT_EQ(count->text(), QStringLiteral("총 0개"));
  EXPECT_TRUE(search->hasFocus());

  Fill(*grid, 2);
  griddialog::ShowLoaded(grid, count, search, 2, 1);
  EXPECT_EQ(count->text(), QStringLiteral("총 2개"));
  // The grid may pass the focus on to its inner view, so either counts.
  EXPECT_TRUE(grid->hasFocus() || grid->View()->hasFocus());
  EXPECT_EQ(grid->ActiveCol(), 2);
  EXPECT_EQ(grid->ActiveRow(), 1);
  EXPECT_FALSE(grid->PictureAt(1, 1).isNull());
}

TEST_F(GridDialogTest, DoubleClickInItsColumnsOrEnterChooses) {
  Spread s;
  Fill(s, 2);
  int chosen = 0;
  griddialog::ChooseRows(&s, 1, 2, [&] { ++chosen; });
  struct Case {
    int col, row, busy;
    bool chooses;
  };
  // The chooser was connected for columns 1 to 2. Column 3 therefore falls outside, row 0 is the
  // heading, and a gBusy of -1 blocks a cell that would otherwise choose.
  const Case cases[] = {{1, 1, 0, true}, {2, 2, 0, true}, {3, 1, 0, false},  // the button column
                        {2, 0, 0, false},                                    // the heading
                        {2, 1, -1, false}};                                  // busy
  for (const Case& c : cases) {
    gBusy = c.busy;
    chosen = 0;
    emit s.DblClick(c.col, c.row);
    EXPECT_EQ(chosen, c.chooses ? 1 : 0) << c.col << "," << c.row << " busy " << c.busy;
    EXPECT_EQ(griddialog::Chooses(c.col, c.row, 1, 2), c.chooses);
  }
  // gBusy is a global and the last case left it at -1, which would make the checks below fail.
  gBusy = 0;
  EXPECT_TRUE(griddialog::Chooses(9, 1, 1, 0)) << "no last column: any column";

  chosen = 0;
  s.SetActiveCell(2, 1);
  int key = 13;
  emit s.KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(chosen, 1);
  // Column 3 lies outside 1 to 2, so `choose` must not run again and the count stays at 1.
  s.SetActiveCell(3, 1);
  key = 13;
  emit s.KeyDown(key, 0);
  EXPECT_EQ(key, 0) << "Enter stops at the grid even where it chooses nothing";
  EXPECT_EQ(chosen, 1);
  // Code 40, the down arrow, is not Enter, so ChooseRows must leave it as it is.
  key = 40;
  emit s.KeyDown(key, 0);
  EXPECT_EQ(key, 40);
}

// A list starts on the opener's value or on no row; only a click or a move
// of the user chooses one, and the first arrow from none lands on the first row.
TEST_F(GridDialogTest, APickersListStartsOnTheOpenersValueOrOnNoRow) {
  Spread s;
  Fill(s, 3);
  // Owned by the grid `s`, which deletes it at the end of the test.
  auto* choice = new griddialog::RowChoice(&s, 1);
  const struct {
    const char* key;
    // A listed value, one with blanks around it, an empty one and one not in the list; the last
    // two give row 0.
    int row;
  } starts[] = {{"행2", 2}, {" 행3 ", 3}, {"", 0}, {"행9", 0}};
  for (const auto& c : starts) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(choice->Start(2, QString::fromUtf8(c.key), 2), c.row);
    EXPECT_EQ(choice->Row(), c.row);
    // With no row chosen the active cell still goes to row 1.
    EXPECT_EQ(s.ActiveRow(), c.row == 0 ? 1 : c.row);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(!s.PictureAt(1, r).isNull(), r == c.row) << r;
  }
  s.SetActiveCell(2, 3);  // the program's own move chooses nothing
  EXPECT_EQ(choice->Row(), 0);
  int key = 40;
  s.SetActiveCell(2, 1);
  emit s.KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(choice->Row(), 1);
  EXPECT_FALSE(s.PictureAt(1, 1).isNull());
  key = 40;
  emit s.KeyDown(key, 0);
  EXPECT_EQ(key, 40) << "with a row chosen the grid moves as usual";
  bool cancel = false;
  emit s.LeaveCell(2, 1, 2, 2, cancel);
  EXPECT_EQ(choice->Row(), 2);
  // Back to no chosen row, so that the click alone accounts for row 3.
  choice->Start(2, QString(), 2);
  emit s.Click(2, 3);
  EXPECT_EQ(choice->Row(), 3);
  EXPECT_FALSE(s.PictureAt(1, 3).isNull());
}

}  // namespace
