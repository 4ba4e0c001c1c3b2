#include "Spread.h"
#include "SpreadParts.h"

#include "SpreadFormula.h"
#include "TextColumn.h"
#include "platform/db/Ado.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QPixmap Solid(const QColor& c, int w = 10, int h = 10) {
  QPixmap p(w, h);
  p.fill(c);
  return p;
}

// A database file made by `statements`, and a connection open on it; both
// go with the object.
struct SqliteFile {
  explicit SqliteFile(std::initializer_list<const char*> statements) {
    const QString path = dir.path() + QStringLiteral("/grid.db");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "gridsetup");
      db.setDatabaseName(path);
      made = db.open();
      QSqlQuery q(db);
      for (const char* sql : statements)
        if (made && !q.exec(QString::fromUtf8(sql))) {
          made = false;
          error = q.lastError().text();
        }
      db.close();
    }
    QSqlDatabase::removeDatabase("gridsetup");
    conn.ConnectionString = "Initial Catalog=" + path;
    if (made) conn.Open();
  }
  ~SqliteFile() {
    conn.Close();
    adodb::ClosePool();
  }
  QTemporaryDir dir;
  adodb::Connection conn;
  bool made = false;
  QString error;
};

// A grid of `cols` x `rows`, shown offscreen so that clicks and painting work.
struct ShownGrid {
  Spread grid;
  ShownGrid(int cols, int rows) {
    grid.SetMaxCols(cols);
    grid.SetMaxRows(rows);
    grid.resize(700, 400);
    grid.show();
    QApplication::processEvents();
  }
  QRect CellRect(int col, int row) const {
    return grid.View()->visualRect(grid.View()->model()->index(row - 1, col));
  }
  void ClickCell(int col, int row) {
    QTest::mouseClick(grid.View()->viewport(), Qt::LeftButton, {}, CellRect(col, row).center());
  }
};

}  // namespace

// --- the store --------------------------------------------------------------------

TEST(TextColumn, RewritesAndShiftsKeepNeighbours) {
  TextColumn tc;
  tc.Resize(5);
  for (int i = 0; i < 5; ++i) tc.Set(i, QString::number(i));
  // Many growing rewrites of one cell force compactions of the buffer.
  for (int n = 0; n < 70000; ++n) tc.Set(2, QString(n % 50 + 1, u'x'));
  EXPECT_EQ(tc.At(0), "0");
  EXPECT_EQ(tc.At(4), "4");
  EXPECT_EQ(tc.At(2).size(), 70000 % 50 == 0 ? 50 : (69999 % 50) + 1);
  tc.InsertShift(1, 2);
  EXPECT_EQ(tc.At(0), "0");
  EXPECT_TRUE(tc.IsEmpty(1));
  EXPECT_TRUE(tc.IsEmpty(2));
  EXPECT_EQ(tc.At(3), "1");
  EXPECT_EQ(tc.Size(), 5);  // the last two rows fell off
  tc.RemoveShift(0, 3);
  EXPECT_EQ(tc.At(0), "1");
  EXPECT_TRUE(tc.IsEmpty(4));
}

// A long column with a few texts (a board's hour column) keeps them through
// rewrites, shifts and shrinking, and keeps them all when a fill makes it dense.
TEST(TextColumn, AFewTextsInALongColumnSurviveShiftsAndAFill) {
  TextColumn tc;
  tc.Resize(1000);
  tc.Set(10, u"a");
  tc.Set(500, u"b");
  tc.Set(999, u"c");
  tc.Set(500, u"longer b");
  tc.Set(10, u"");
  EXPECT_TRUE(tc.IsEmpty(10));
  EXPECT_TRUE(tc.IsEmpty(11));
  EXPECT_EQ(tc.At(500), "longer b");
  tc.InsertShift(400, 5);
  EXPECT_EQ(tc.At(505), "longer b");
  EXPECT_TRUE(tc.IsEmpty(500));
  EXPECT_TRUE(tc.IsEmpty(999));  // fell off the end
  tc.RemoveShift(0, 5);
  EXPECT_EQ(tc.At(500), "longer b");
  tc.Resize(600);
  EXPECT_EQ(tc.At(500), "longer b");
  tc.Resize(400);
  EXPECT_TRUE(tc.IsEmpty(500));
  tc.Set(7, u"x");
  for (int i = 100; i < 400; ++i) tc.Set(i, QString::number(i));
  EXPECT_EQ(tc.At(7), "x");
  EXPECT_EQ(tc.At(100), "100");
  EXPECT_EQ(tc.At(399), "399");
  EXPECT_TRUE(tc.IsEmpty(99));
  tc.Resize(0);
  EXPECT_TRUE(tc.NoText());
  EXPECT_TRUE(tc.IsEmpty(7));
}

// --- addressing ---------------------------------------------------------------------

TEST(SpreadAddressing, SettingsActOnWhatColAndRowAddressWhenWritten) {
  Spread g;
  g.SetMaxCols(4);
  g.SetMaxRows(6);
  // Whole column, then one cell of it, then the whole row over both.
  g.SetRow(-1);
  g.SetCol(2);
  g.SetBackColor(Spread::Rgb(255, 0, 0));
  g.SetRow(5);
  g.SetBackColor(Spread::Rgb(0, 255, 0));
  EXPECT_EQ(g.BackColorAt(2, 4), QColor(255, 0, 0));
  EXPECT_EQ(g.BackColorAt(2, 5), QColor(0, 255, 0));
  EXPECT_FALSE(g.BackColorAt(1, 5).isValid());
  g.SetCol(-1);
  g.SetRow(5);
  g.SetBackColor(Spread::Rgb(0, 0, 255));
  EXPECT_EQ(g.BackColorAt(2, 5), QColor(0, 0, 255));
  EXPECT_EQ(g.BackColorAt(4, 5), QColor(0, 0, 255));
  EXPECT_EQ(g.BackColorAt(2, 4), QColor(255, 0, 0));
  // Every cell: the newest write wins everywhere, the row headers keep theirs.
  g.SetCol(-1);
  g.SetRow(-1);
  g.SetBackColor(Spread::Rgb(1, 2, 3));
  EXPECT_EQ(g.BackColorAt(2, 5), QColor(1, 2, 3));
  EXPECT_FALSE(g.BackColorAt(0, 5).isValid());
  // Nothing restores Col and Row.
  EXPECT_EQ(g.Col(), -1);
  EXPECT_EQ(g.Row(), -1);
}

TEST(SpreadAddressing, TextSpreadsOverAddressedCellsAndStaysInsideTheGrid) {
  Spread g;
  g.SetMaxCols(3);
  g.SetMaxRows(4);
  g.SetCol(2);
  g.SetRow(-1);
  g.SetText("c");
  g.SetCol(-1);
  g.SetRow(3);
  g.SetText("r");
  EXPECT_EQ(g.GetText(2, 1), "c");
  EXPECT_EQ(g.GetText(2, 3), "r");
  EXPECT_EQ(g.GetText(1, 3), "r");
  EXPECT_EQ(g.GetText(1, 1), "");
  // Beyond MaxRows nothing is stored.
  g.SetText(1, 9, "lost");
  g.SetMaxRows(9);
  EXPECT_EQ(g.GetText(1, 9), "");
  // Row headers show the row number until they get a text of their own.
  EXPECT_EQ(g.GetText(0, 7), "7");
  // Fewer rows drop the contents and settings of the rows that went.
  g.SetRow(2);
  g.SetCol(1);
  g.SetForeColor(Spread::Rgb(9, 9, 9));
  g.SetMaxRows(0);
  g.SetMaxRows(4);
  EXPECT_EQ(g.GetText(2, 1), "");
  EXPECT_FALSE(g.ForeColorAt(1, 2).isValid());
}

TEST(SpreadAddressing, RefusesValuesOutsideTheirRange) {
  Spread g;
  EXPECT_THROW(g.SetCol(-2), SpreadError);
  EXPECT_THROW(g.SetRow(-5), SpreadError);
  EXPECT_THROW(g.SetCellType(99), SpreadError);
  EXPECT_THROW(g.SetTypeHAlign(3), SpreadError);
  EXPECT_THROW(g.SetMaxRows(-1), SpreadError);
  EXPECT_THROW(g.SetOperationMode(9), SpreadError);
  EXPECT_THROW(g.SetAction(99), SpreadError);
  EXPECT_NO_THROW(g.SetRow(Spread::SpreadHeader2));
  EXPECT_NO_THROW(g.SetCol(Spread::SpreadHeader));
  EXPECT_EQ(g.Col(), 0);
}

TEST(SpreadAddressing, ResetPutsTheDefaultsBack) {
  Spread g;
  g.SetMaxCols(3);
  g.SetMaxRows(3);
  g.SetText(1, 1, "x");
  g.AddCellSpan(1, 1, 2, 1);
  g.SetCol(1);
  g.SetColHidden(true);
  g.SetColsFrozen(2);
  g.SetAction(Spread::ActionReset);
  EXPECT_EQ(g.GetText(1, 1), "");
  EXPECT_FALSE(g.SpanAt(2, 1).IsSpan());
  EXPECT_FALSE(g.IsColHidden(1));
  EXPECT_EQ(g.ColsFrozen(), 0);
  EXPECT_EQ(g.FontName(), "NanumGothic");
  EXPECT_EQ(g.Col(), 1);
  EXPECT_EQ(g.Row(), 1);
}

// A reset empties the store in place: whatever shape it had, no text or
// heading of before shows in the default shape, nor once the grid grows again.
TEST(SpreadAddressing, ResetEmptiesTextsAndHeadingsOfAnyShape) {
  for (int cols : {3, 500, 600}) {
    SCOPED_TRACE(cols);
    Spread g;
    if (cols != 500) g.SetMaxCols(cols);
    g.SetText(cols, 2, "x");
    g.SetText(2, 2, "y");
    g.SetText(2, Spread::SpreadHeader, "h");
    g.SetAction(Spread::ActionReset);
    EXPECT_EQ(g.MaxCols(), 500);
    EXPECT_EQ(g.MaxRows(), 500);
    EXPECT_EQ(g.GetText(std::min(cols, 500), 2), "");
    EXPECT_EQ(g.GetText(2, 2), "");
    EXPECT_EQ(g.GetText(2, Spread::SpreadHeader), "");
    g.SetMaxCols(600);
    EXPECT_EQ(g.GetText(cols, 2), "");
    g.SetText(2, 2, "z");
    EXPECT_EQ(g.GetText(2, 2), "z");
  }
}

// --- cell types ----------------------------------------------------------------------

TEST(SpreadCellTypes, NumbersAndCurrencyShowFormattedTextAndKeepTheirValue) {
  struct Case {
    int type;
    int dec;
    bool sep;
    bool symbol;
    QString value;
    QString shown;
  };
  const Case cases[] = {
      {Spread::CellTypeNumber, 0, true, false, "1234567", "1,234,567"},
      {Spread::CellTypeNumber, 0, true, false, "1234.6", "1,235"},
      {Spread::CellTypeNumber, 0, true, false, "-1234", "-1,234"},
      {Spread::CellTypeNumber, 0, true, false, "-0.2", "0"},
      {Spread::CellTypeNumber, 2, false, false, "1234.5", "1234.50"},
      {Spread::CellTypeNumber, 0, true, false, "1,234", "1,234"},
      {Spread::CellTypeNumber, 0, true, false, "abc", ""},
      {Spread::CellTypeNumber, 0, true, false, "", ""},
      {Spread::CellTypeNumber, 0, true, false, "-0", "0"},
      {Spread::CellTypeNumber, 0, true, false, "999", "999"},
      {Spread::CellTypeNumber, 2, true, false, "1234", "1,234.00"},
      {Spread::CellTypeNumber, 0, true, false, "999999999999999", "999,999,999,999,999"},
      {Spread::CellTypeNumber, 0, true, false, "1000000000000000", "1,000,000,000,000,000"},
      {Spread::CellTypeNumber, 0, true, false, " 12 ", "12"},
      {Spread::CellTypeNumber, 0, true, false, "1e3", "1,000"},
      {Spread::CellTypeNumber, 0, true, false, "-", ""},
      {Spread::CellTypeCurrency, 0, true, false, "-99999", "-99,999"},
      {Spread::CellTypeCurrency, 0, true, true, "500", "₩500"},
      {Spread::CellTypeCurrency, 0, true, true, "-500", "-₩500"},
  };
  Spread g;
  g.SetMaxCols(1);
  g.SetMaxRows(1);
  g.SetCol(1);
  g.SetRow(1);
  for (const Case& c : cases) {
    g.SetCellType(c.type);
    if (c.type == Spread::CellTypeNumber) {
      g.SetTypeNumberDecPlaces(c.dec);
      g.SetTypeNumberShowSep(c.sep);
    } else {
      g.SetTypeCurrencyDecPlaces(c.dec);
      g.SetTypeCurrencyShowSep(c.sep);
      g.SetTypeCurrencyShowSymbol(c.symbol);
    }
    g.SetText(c.value);
    EXPECT_EQ(g.Text(), c.shown) << c.value.toStdString();
    EXPECT_EQ(g.Value(), c.value);
  }
}

// --- spans and headings ----------------------------------------------------------------

TEST(SpreadSpans, HeadingAndDataSpansCoverTheirCells) {
  Spread g;
  g.SetMaxCols(10);
  g.SetMaxRows(10);
  g.SetColHeaderRows(2);
  g.AddCellSpan(0, Spread::SpreadHeader, 1, 2);  // corner over both heading rows
  g.AddCellSpan(4, Spread::SpreadHeader, 5, 1);  // a heading over columns 4..8
  g.SetText(4, 0, "기간");                         // row 0 is the first heading row
  g.SetText(4, Spread::SpreadHeader2, "일");
  EXPECT_EQ(g.SpanAt(0, Spread::SpreadHeader2).row, Spread::SpreadHeader);
  EXPECT_EQ(g.SpanAt(8, Spread::SpreadHeader).col, 4);
  EXPECT_FALSE(g.SpanAt(8, Spread::SpreadHeader2).IsSpan());
  EXPECT_EQ(g.HeadingText(0, 4), "기간");
  EXPECT_EQ(g.HeadingText(1, 4), "일");

  // One order's cells merged over three rows, the row header included.
  g.AddCellSpan(0, 3, 4, 3);
  const SpreadSpan s = g.SpanAt(2, 5);
  EXPECT_EQ(s.col, 0);
  EXPECT_EQ(s.row, 3);
  EXPECT_EQ(s.numCols, 4);
  EXPECT_EQ(s.numRows, 3);
  EXPECT_EQ(g.View()->rowSpan(2, 0), 3);
  // A later span over the same cells replaces it.
  g.AddCellSpan(2, 4, 3, 1);
  EXPECT_FALSE(g.SpanAt(0, 3).IsSpan());
  EXPECT_EQ(g.SpanAt(4, 4).col, 2);
  // Inserted rows push the span down.
  g.InsertRows(1, 2);
  EXPECT_EQ(g.SpanAt(4, 6).col, 2);
  EXPECT_FALSE(g.SpanAt(4, 4).IsSpan());
  g.DeleteRows(1, 2);
  EXPECT_EQ(g.SpanAt(4, 4).col, 2);
}

// Spans of one row side by side, as a board draws its bars: each cell finds
// the span over it, and a new span replaces exactly those it overlaps.
TEST(SpreadSpans, SpansOfOneRowReplaceOnlyThoseTheyOverlap) {
  Spread g;
  g.SetMaxCols(40);
  g.SetMaxRows(5);
  g.AddCellSpan(2, 1, 3, 1);   // 2..4
  g.AddCellSpan(6, 1, 4, 1);   // 6..9
  g.AddCellSpan(12, 1, 2, 1);  // 12..13
  g.AddCellSpan(6, 2, 2, 2);   // 6..7 over rows 2 and 3
  const struct {
    int col, row, anchor;  // 0: no span
  } before[] = {{1, 1, 0}, {2, 1, 2}, {4, 1, 2}, {5, 1, 0}, {9, 1, 6}, {10, 1, 0}, {13, 1, 12}, {7, 3, 6}, {8, 3, 0}};
  for (const auto& c : before) {
    SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
    const SpreadSpan s = g.SpanAt(c.col, c.row);
    EXPECT_EQ(s.IsSpan() ? s.col : 0, c.anchor);
  }
  // 3..7 overlaps the first two; the third stays.
  g.AddCellSpan(3, 1, 5, 1);
  EXPECT_FALSE(g.SpanAt(2, 1).IsSpan());
  EXPECT_EQ(g.SpanAt(7, 1).col, 3);
  EXPECT_FALSE(g.SpanAt(8, 1).IsSpan());
  EXPECT_EQ(g.SpanAt(12, 1).col, 12);
  // A one-row span on the lower row of a two-row one drops it from both rows.
  g.AddCellSpan(7, 3, 3, 1);
  EXPECT_FALSE(g.SpanAt(6, 2).IsSpan());
  EXPECT_EQ(g.SpanAt(9, 3).col, 7);
  g.RemoveCellSpan(7, 3);
  EXPECT_FALSE(g.SpanAt(8, 3).IsSpan());
  EXPECT_EQ(g.View()->columnSpan(0, 3), 5);
}

// A layout hands the views only the spans that changed since the last one:
// after a refresh that draws other bars, rows taken off the end and a span
// added while the grid draws, both views hold exactly the grid's spans.
TEST(SpreadSpans, ViewsHoldTheGridsSpansAfterEachLayout) {
  Spread g;
  g.SetMaxCols(30);
  g.SetMaxRows(8);
  g.SetColsFrozen(3);
  QTableView* frozen = g.View()->findChild<QTableView*>();
  ASSERT_NE(frozen, nullptr);
  const auto expectViewsMatch = [&](const char* when) {
    SCOPED_TRACE(when);
    for (QTableView* v : {g.View(), frozen})
      for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 0; c <= g.MaxCols(); ++c) {
          const SpreadSpan s = g.SpanAt(c, r);
          const int cols = std::min(s.numCols, g.MaxCols() - s.col + 1), rows = std::min(s.numRows, g.MaxRows() - s.row + 1);
          const bool held = cols * rows > 1 && (v != frozen || s.col <= 3);
          ASSERT_EQ(v->columnSpan(r - 1, c), held ? cols : 1) << c << "," << r << (v == frozen ? " frozen" : "");
          ASSERT_EQ(v->rowSpan(r - 1, c), held ? rows : 1) << c << "," << r << (v == frozen ? " frozen" : "");
        }
  };
  const auto refresh = [&](std::initializer_list<std::array<int, 4>> bars) {
    g.SetReDraw(false);
    g.SetAction(Spread::ActionReset);
    g.SetMaxCols(30);
    g.SetMaxRows(8);
    g.SetColsFrozen(3);
    for (const auto& b : bars) g.AddCellSpan(b[0], b[1], b[2], b[3]);
    g.SetReDraw(true);
  };
  refresh({{2, 1, 4, 1}, {8, 1, 5, 1}, {1, 3, 2, 2}, {10, 6, 20, 1}, {27, 8, 6, 1}});
  expectViewsMatch("first");
  // The same bars, then one gone, one longer, one new and one of two rows.
  refresh({{2, 1, 4, 1}, {8, 1, 5, 1}, {1, 3, 2, 2}, {10, 6, 20, 1}, {27, 8, 6, 1}});
  expectViewsMatch("again");
  refresh({{2, 1, 6, 1}, {1, 3, 2, 2}, {10, 6, 20, 1}, {27, 8, 6, 1}, {12, 2, 3, 3}});
  expectViewsMatch("changed");
  g.SetMaxRows(6);
  g.AddCellSpan(4, 5, 3, 1);
  expectViewsMatch("rows taken off, a span added");
  refresh({{2, 1, 6, 1}, {1, 3, 2, 2}, {10, 6, 20, 1}, {12, 2, 3, 3}});
  expectViewsMatch("after them");
}

TEST(SpreadSpans, OutlineBorderFramesTheBlock) {
  Spread g;
  g.SetMaxCols(6);
  g.SetMaxRows(3);
  g.SetCellBorder(2, 2, 4, 2, Spread::BorderTypeOutline, 0, Spread::BorderStyleSolid);
  EXPECT_EQ(g.BorderAt(2, 2).left.style, Spread::BorderStyleSolid);
  EXPECT_EQ(g.BorderAt(2, 2).right.style, Spread::BorderStyleNone);
  EXPECT_EQ(g.BorderAt(4, 2).right.style, Spread::BorderStyleSolid);
  EXPECT_EQ(g.BorderAt(3, 2).top.style, Spread::BorderStyleSolid);
  EXPECT_EQ(g.BorderAt(3, 2).bottom.style, Spread::BorderStyleSolid);
  EXPECT_EQ(g.BorderAt(3, 3).top.style, Spread::BorderStyleNone);
  // A side on whole columns reaches rows added later.
  g.SetCellBorder(5, -1, 5, -1, Spread::BorderTypeRight, Spread::Rgb(1, 1, 1), Spread::BorderStyleSolid);
  g.SetMaxRows(8);
  EXPECT_EQ(g.BorderAt(5, 8).right.color, Spread::Rgb(1, 1, 1));
}

// --- frozen columns -------------------------------------------------------------------

TEST(SpreadFrozen, FrozenColumnsStayWhenTheGridScrollsSideways) {
  ShownGrid s(40, 20);
  Spread& g = s.grid;
  g.SetColsFrozen(3);
  QApplication::processEvents();
  auto* frozen = g.View()->findChild<QTableView*>();
  ASSERT_NE(frozen, nullptr);
  ASSERT_TRUE(frozen->isVisible());
  const int width = g.ColWidthInPixels(0) + g.ColWidthInPixels(1) + g.ColWidthInPixels(2) + g.ColWidthInPixels(3);
  EXPECT_EQ(frozen->width(), width);
  EXPECT_TRUE(frozen->isColumnHidden(4));
  const int x3 = frozen->columnViewportPosition(3);
  g.View()->horizontalScrollBar()->setValue(g.View()->horizontalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(frozen->columnViewportPosition(3), x3);
  EXPECT_GT(g.LeftCol(), 4);
  // Hiding a frozen column narrows the frozen part.
  const int w2 = g.ColWidthInPixels(2);
  g.SetCol(2);
  g.SetColHidden(true);
  QApplication::processEvents();
  EXPECT_EQ(frozen->width(), width - w2);
}

// A grid filled again with its drawing held is drawn once when it is let go,
// each view once, however many columns and rows changed their size, and
// the views still fit the new sizes.
TEST(SpreadFrozen, AGridFilledAgainDrawsOnceInEachView) {
  ShownGrid s(40, 200);
  Spread& g = s.grid;
  g.SetColsFrozen(2);
  QApplication::processEvents();
  auto* frozen = g.View()->findChild<QTableView*>();
  ASSERT_NE(frozen, nullptr);
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++count;
      return false;
    }
  } mainPaints, frozenPaints;
  g.View()->viewport()->installEventFilter(&mainPaints);
  frozen->viewport()->installEventFilter(&frozenPaints);
  for (int round = 0; round < 2; ++round) {
    mainPaints.count = frozenPaints.count = 0;
    g.SetReDraw(false);
    g.SetMaxRows(0);
    g.SetColWidth(-1, round == 0 ? 5 : 9);
    g.SetColWidth(1, 12 + round);
    g.SetMaxRows(300);
    g.SetRowHeight(-1, 15);
    g.AddCellSpan(3, 1, 10, 1);
    g.SetReDraw(true);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(mainPaints.count, 1) << round;
    EXPECT_EQ(frozenPaints.count, 1) << round;
    EXPECT_EQ(frozen->columnWidth(1), g.ColWidthInPixels(1));
    // The scroll range is the new sizes'.
    g.View()->horizontalScrollBar()->setValue(g.View()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(g.View()->columnViewportPosition(40) + g.View()->columnWidth(40), g.View()->viewport()->width());
    g.View()->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
  }
}

// The frozen view is made only once there are frozen columns to show: a grid
// set up unseen gets it, laid out and in step, when it shows.
TEST(SpreadFrozen, TheFrozenViewIsMadeWhenFrozenColumnsFirstShow) {
  Spread g;
  g.SetMaxCols(30);
  g.SetMaxRows(60);
  auto frozenView = [&g] { return g.findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly)->findChild<QTableView*>(); };
  g.SetColsFrozen(2);
  g.AddCellSpan(1, 3, 2, 1);
  EXPECT_EQ(frozenView(), nullptr);
  g.resize(500, 300);
  g.show();
  QApplication::processEvents();
  QTableView* frozen = frozenView();
  ASSERT_NE(frozen, nullptr);
  EXPECT_TRUE(frozen->isVisible());
  EXPECT_EQ(frozen->width(), g.ColWidthInPixels(0) + g.ColWidthInPixels(1) + g.ColWidthInPixels(2));
  EXPECT_TRUE(frozen->isColumnHidden(3));
  EXPECT_EQ(frozen->columnSpan(2, 1), 2);
  EXPECT_EQ(frozen->selectionModel(), g.View()->selectionModel());
  g.View()->verticalScrollBar()->setValue(10);
  EXPECT_EQ(frozen->verticalScrollBar()->value(), 10);
  // Without frozen columns a shown grid has one view.
  Spread plain;
  plain.show();
  QApplication::processEvents();
  EXPECT_EQ(plain.View()->findChild<QTableView*>(), nullptr);
}

// --- formulas -----------------------------------------------------------------------------

TEST(SpreadFormula, EvaluatesSumsReferencesAndArithmetic) {
  auto cell = [](int col, int row) { return col * 100.0 + row; };  // C2 = 302
  struct Case {
    const char* formula;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"SUM(C1:C3)", true, 301 + 302 + 303},
      {"sum(A1, B2)", true, 101 + 202},
      {"=C2", true, 302},
      {"SUM(B1:A2)", true, 101 + 102 + 201 + 202},
      {"(C2 - 2) * 2 / 4", true, 150},
      {"SUM()", true, 0},
      {"SUM(C1:", false, 0},
      {"C0", false, 0},
      {"1/0", false, 0},
      {"#REF!", false, 0},
  };
  for (const Case& c : cases) {
    const auto r = spreadformula::Evaluate(QString::fromUtf8(c.formula), cell);
    EXPECT_EQ(r.ok, c.ok) << c.formula;
    if (c.ok) EXPECT_DOUBLE_EQ(r.value, c.value) << c.formula;
  }
}

TEST(SpreadFormula, ReferencesFollowInsertedAndRemovedRows) {
  struct Case {
    const char* before;
    int at, delta;
    const char* after;
  };
  const Case cases[] = {
      {"SUM(C1:C12)", 1, 2, "SUM(C3:C14)"},
      {"SUM(C1:C12)", 13, 2, "SUM(C1:C12)"},
      {"SUM(C3:C14)", 1, -2, "SUM(C1:C12)"},
      {"SUM(C1:C12)", 5, -2, "SUM(C1:C10)"},
      {"SUM(C1:C2)", 1, -2, "SUM(#REF!)"},
      {"A4+B5", 3, -2, "#REF!+B3"},
      {"$AA$7", 2, 1, "$AA$8"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spreadformula::ShiftRows(QString::fromUtf8(c.before), c.at, c.delta), QString::fromUtf8(c.after))
        << c.before;
}

TEST(SpreadFormula, TotalsRowShowsTheSumAndFollowsChanges) {
  Spread g;
  g.SetMaxCols(3);
  g.SetMaxRows(4);
  for (int r = 1; r <= 3; ++r) g.SetText(3, r, QString::number(r * 1000));
  g.SetCol(3);
  g.SetRow(4);
  g.SetCellType(Spread::CellTypeNumber);
  g.SetTypeNumberDecPlaces(0);
  g.SetTypeNumberShowSep(true);
  g.SetFormula("SUM(C1:C3)");
  EXPECT_EQ(g.GetText(3, 4), "6,000");
  g.SetText(3, 2, "2,500");
  EXPECT_EQ(g.GetText(3, 4), "6,500");
  // Rows inserted above the data (as the export does) keep the total right.
  g.SetMaxRows(7);
  g.InsertRows(1, 2);
  g.SetText(3, 1, "heading");
  EXPECT_EQ(g.GetText(3, 6), "6,500");
  g.DeleteRows(1, 2);
  g.SetMaxRows(4);
  EXPECT_EQ(g.GetText(3, 4), "6,500");
  // Writing a text replaces the formula.
  g.SetText(3, 4, "1");
  EXPECT_EQ(g.GetText(3, 4), "1");
}

// --- binding --------------------------------------------------------------------------------

TEST(SpreadBinding, ResultColumnsFillGridColumnsByPosition) {
  adodb::ResultData data;
  data.columns = {"GoodCd", "GoodNm", "Qty"};
  data.rows = {{1, QString("텐트"), 2.0}, {2, QVariant(), 1.5}};
  Spread g;
  g.SetMaxCols(2);
  g.SetDAutoHeadings(false);
  g.SetText(1, 0, "코드");
  g.SetCol(2);
  g.SetRow(-1);
  g.SetBackColor(Spread::Rgb(0xCC, 0xFF, 0xCC));
  g.SetDataSource(data);
  EXPECT_EQ(g.MaxRows(), 2);
  EXPECT_EQ(g.MaxCols(), 2);
  EXPECT_EQ(g.GetText(1, 1), "1");
  EXPECT_EQ(g.GetText(2, 1), "텐트");
  EXPECT_EQ(g.GetText(2, 2), "");  // NULL reads empty
  EXPECT_EQ(g.HeadingText(0, 1), "코드");
  EXPECT_EQ(g.BackColorAt(2, 2), QColor(0xCC, 0xFF, 0xCC));  // settings stay
  g.SetMaxCols(3);
  g.SetDAutoHeadings(true);
  g.SetDataSource(data);
  EXPECT_EQ(g.GetText(3, 1), "2");
  EXPECT_EQ(g.GetText(3, 2), "1.5");
  EXPECT_EQ(g.HeadingText(0, 2), "GoodNm");
}

// A fill from a cursor over a statement shows what a fill from the whole
// result shows, past the first rounds of its growth, and a second fill with
// fewer rows and columns leaves nothing of the first behind.
TEST(SpreadBinding, ACursorFillsAsTheWholeResult) {
  SqliteFile file({"CREATE TABLE G (K INTEGER, Nm TEXT, Amt REAL, Memo TEXT)",
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
                   "INSERT INTO G SELECT i - 350, CASE WHEN i % 3 = 0 THEN '고객' || i ELSE 'ab' || i END, "
                   "i * 0.25, CASE WHEN i % 2 = 0 THEN NULL ELSE '' END FROM n"});
  ASSERT_TRUE(file.made) << file.error.toStdString();
  adodb::Connection& conn = file.conn;
  const QString sql = "SELECT K, Nm, Amt, Memo FROM G ORDER BY K";
  Spread whole, stepped;
  for (Spread* g : {&whole, &stepped}) {
    g->SetMaxCols(3);
    g->SetDAutoHeadings(true);
  }
  whole.SetDataSource(conn.Query(sql));
  {
    adodb::Cursor rows(conn, sql);
    stepped.SetDataSource(rows);
  }
  ASSERT_EQ(stepped.MaxRows(), 700);
  EXPECT_EQ(stepped.MaxCols(), 3);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(stepped.HeadingText(0, c), whole.HeadingText(0, c));
    for (int r = 1; r <= 700; ++r) ASSERT_EQ(stepped.GetText(c, r), whole.GetText(c, r)) << c << "," << r;
  }
  EXPECT_EQ(stepped.GetText(1, 1), "-349");
  EXPECT_EQ(stepped.GetText(3, 1), "0.25");

  stepped.SetMaxCols(4);
  stepped.SetText(4, 2, "left over");
  {
    adodb::Cursor rows(conn, "SELECT Nm FROM G WHERE K BETWEEN ? AND ? ORDER BY K", {-349, -348});
    stepped.SetDataSource(rows);
  }
  EXPECT_EQ(stepped.MaxRows(), 2);
  EXPECT_EQ(stepped.GetText(1, 2), "ab2");
  EXPECT_EQ(stepped.GetText(2, 2), "");
  EXPECT_EQ(stepped.GetText(4, 2), "");
  {
    adodb::Cursor rows(conn, "SELECT Nm FROM G WHERE K > 1000");
    stepped.SetDataSource(rows);
  }
  EXPECT_EQ(stepped.MaxRows(), 0);
}

// Texts made from each row go into that row as it is filled: into a column
// the statement leaves empty, over one it fills, and nowhere past the fill's
// columns; the rows and the statement's other texts are as without them, and
// the row reads back what it holds.
TEST(SpreadBinding, ACursorFillTakesTheTextsMadeFromEachRow) {
  SqliteFile file({"CREATE TABLE M (K INTEGER, Nm TEXT)",
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                   "INSERT INTO M SELECT i, '이름' || i FROM n"});
  ASSERT_TRUE(file.made) << file.error.toStdString();
  adodb::Connection& conn = file.conn;
  Spread g;
  g.SetMaxCols(3);
  QString scratch;
  {
    adodb::Cursor rows(conn, "SELECT K, '' AS Made, Nm FROM M ORDER BY K");
    g.SetDataSource(rows, [&](const adodb::Cursor& row, SpreadFilledRow& put) {
      const QString key = row.TextView(0, scratch).toString();
      EXPECT_EQ(put.Text(1), key);
      EXPECT_TRUE(put.Text(4).isNull());
      put.Put(2, key + QStringLiteral("번"));
      EXPECT_EQ(put.Text(2), key + QStringLiteral("번"));
      if (row.Int(0) % 2 == 0) put.Put(3, QStringLiteral("짝"));
      put.Put(4, QStringLiteral("없는 칸"));
      put.Put(0, QStringLiteral("없는 칸"));
    });
  }
  ASSERT_EQ(g.MaxRows(), 300);
  EXPECT_EQ(g.MaxCols(), 3);
  for (int r : {1, 2, 257, 300}) {
    EXPECT_EQ(g.GetText(1, r), QString::number(r));
    EXPECT_EQ(g.GetText(2, r), QString::number(r) + QStringLiteral("번"));
    EXPECT_EQ(g.GetText(3, r), r % 2 == 0 ? QStringLiteral("짝") : QStringLiteral("이름") + QString::number(r));
  }
}

// A column laid out 0 wide carries a code for the program: its values widen
// nothing, and it takes no room until it is given a width.
TEST(SpreadBinding, AColumnLaidOutZeroWideStaysZeroWide) {
  adodb::ResultData data;
  data.columns = {"Name", "Code"};
  data.rows = {{QString("DSLR"), QString("G000000024")}, {QString("렌즈"), QString("G000000025")}};
  Spread g;
  g.SetMaxCols(2);
  g.SetColWidth(2, 0);
  g.SetDataSource(data);
  EXPECT_EQ(g.ColWidthInPixels(2), 0);
  EXPECT_EQ(g.GetText(2, 1), "G000000024");
  g.SetColWidth(2, 12);
  g.SetDataSource(data);
  EXPECT_GT(g.ColWidthInPixels(2), 0);
}

TEST(SpreadBinding, ValuesConvertOnceToTheirTexts) {
  adodb::ResultData data;
  data.columns = {"A"};
  data.rows = {{qlonglong(-9000000000)}, {-3.0}, {0.25}, {int(-7)}, {QDate(2024, 5, 1)}, {QString()}};
  Spread g;
  g.SetMaxCols(1);
  g.SetDataSource(data);
  const QStringList texts = {"-9000000000", "-3", "0.25", "-7", "2024-05-01", ""};
  for (int r = 1; r <= int(texts.size()); ++r) EXPECT_EQ(g.GetText(1, r), texts[r - 1]) << r;
}

// Each column as wide as its widest value as the font measures it (plus the
// cell's margins), texts that are no values (names, long or empty texts)
// left out; a number column measured as it shows.
TEST(SpreadBinding, ColumnsWidenToTheirWidestValue) {
  adodb::ResultData data;
  data.columns = {"Day", "Amount", "Code", "Name", "Long", "Note", "Run"};
  const QString longCode(41, u'W');
  for (int r = 0; r < 30; ++r)
    data.rows.append(QVariantList{QString("2024-%1-01 10:%2").arg(1 + r % 12, 2, 10, QChar('0')).arg(r, 2, 10, QChar('0')),
                                  qlonglong((r - 15) * 1234567), r % 2 ? QString("AB-%1/WW").arg(r) : QString("x"),
                                  QString("고객%1").arg(r), longCode, r == 3 ? QVariant(QString("WWWWWWWWWWWW.W\n")) : QVariant(),
                                  QString("1234567890")});
  Spread g;
  g.SetMaxCols(7);
  g.SetCol(2);
  g.SetRow(-1);
  g.SetCellType(Spread::CellTypeNumber);
  g.SetTypeNumberDecPlaces(0);
  g.SetTypeNumberShowSep(true);
  g.SetCol(3);
  g.SetRow(30);  // the widest code, bold
  g.SetFontBold(true);
  g.SetCol(7);
  g.SetRow(17);  // one of a run of the same text, a number shown with separators
  g.SetCellType(Spread::CellTypeNumber);
  g.SetTypeNumberDecPlaces(0);
  g.SetTypeNumberShowSep(true);
  const int narrow = g.ColWidthInPixels(1);
  g.SetDataSource(data);
  // The rule as written out: a short run of digits, Latin letters and signs.
  const QRegularExpression value(QStringLiteral("^[-+0-9A-Za-z:/.,()#%~ ]{1,40}$"));
  for (int c = 1; c <= 7; ++c) {
    int need = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) {
      const QString shown = g.ShownText(c, r);
      if (shown.isEmpty() || !value.match(shown).hasMatch()) continue;
      need = std::max(need, QFontMetrics(g.FontAt(c, r)).horizontalAdvance(shown) + 5);
    }
    EXPECT_EQ(g.ColWidthInPixels(c), std::max(narrow, need)) << c;
  }
  EXPECT_GT(g.ColWidthInPixels(2), narrow);
  EXPECT_EQ(g.ShownText(2, 1), "-18,518,505");
  EXPECT_EQ(g.ColWidthInPixels(4), narrow);
  EXPECT_EQ(g.ColWidthInPixels(5), narrow);
  EXPECT_GT(g.ColWidthInPixels(6), narrow);  // a final newline still reads as a value
  // The one of the run shown with separators sets its column's width.
  EXPECT_GT(g.ColWidthInPixels(7), QFontMetrics(g.FontAt(7, 1)).horizontalAdvance("1234567890") + 5);
  // The same data again: widths already measured stay the same.
  g.SetDataSource(data);
  EXPECT_GT(g.ColWidthInPixels(1), narrow);
}

// A value's width is its characters' advances added up only where the font
// adds them up: pairs it may kern or join measure as the font shows them,
// plain or bold, the first time and again.
TEST(SpreadBinding, ValueWidthsAreTheFontsWhereItKernsOrJoins) {
  const QStringList texts{"AVAVAVAVAVAVAVAV", "A V A V A V A V A", "To.7,To.7,To.7,To.7", "ffi/fl/ffi/fl/ffi/fl",
                          "Wa.Ye.Wa.Ye.Wa.Ye", "LT-Ty-LT-Ty-LT-Ty", "2024-05-12 10:00:00", "-18,518,505,000,000"};
  for (const bool bold : {false, true})
    for (const QString& text : texts) {
      adodb::ResultData data;
      data.columns = {"Value"};
      data.rows = {QVariantList{text}, QVariantList{text + "W"}, QVariantList{text}};
      Spread g;
      g.SetMaxCols(1);
      g.SetCol(1);
      g.SetRow(-1);
      g.SetFontBold(bold);
      const int narrow = g.ColWidthInPixels(1);
      const int need = QFontMetrics(g.FontAt(1, 1)).horizontalAdvance(text + "W") + 5;
      ASSERT_GT(need, narrow) << qPrintable(text);
      g.SetDataSource(data);
      EXPECT_EQ(g.ColWidthInPixels(1), need) << qPrintable(text) << " bold " << bold;
    }
}

// A column bold and numeric as a whole widens as one with those settings on
// each of its cells, which are read cell by cell; its amounts come in runs.
TEST(SpreadBinding, ColumnSettingsWidenAsTheSameSettingsOnEachCell) {
  adodb::ResultData data;
  data.columns = {"Day", "Amount"};
  for (int r = 0; r < 20; ++r)
    data.rows.append(QVariantList{QString("2024-05-%1 10:00").arg(1 + r / 3, 2, 10, QChar('0')), qlonglong(r / 4 * 98765432)});
  auto widths = [&](bool byColumn) {
    Spread g;
    g.SetMaxCols(2);
    g.SetMaxRows(20);
    for (int c = 1; c <= 2; ++c)
      for (int r = byColumn ? -1 : 1; r <= (byColumn ? -1 : 20); ++r) {
        g.SetCol(c);
        g.SetRow(r);
        g.SetFontBold(true);
        if (c == 2) {
          g.SetCellType(Spread::CellTypeNumber);
          g.SetTypeNumberShowSep(true);
        }
      }
    g.SetDataSource(data);
    return QList<int>{g.ColWidthInPixels(1), g.ColWidthInPixels(2)};
  };
  const QList<int> byColumn = widths(true);
  EXPECT_EQ(byColumn, widths(false));
  Spread plain;
  plain.SetMaxCols(2);
  plain.SetDataSource(data);
  EXPECT_GT(byColumn[1], plain.ColWidthInPixels(2));  // shown with separators
}

// Texts written after binding leave the widths the binding gave.
TEST(SpreadBinding, TextsWrittenAfterBindingLeaveTheColumnWidth) {
  adodb::ResultData data;
  data.columns = {"Day"};
  for (int r = 0; r < 3; ++r) data.rows.append(QVariantList{QString("09")});
  Spread g;
  g.SetMaxCols(1);
  g.SetDataSource(data);
  const int narrow = g.ColWidthInPixels(1);
  g.SetText(1, 2, QStringLiteral("2024-05-12 10:00:00"));
  EXPECT_EQ(g.ColWidthInPixels(1), narrow);
}

TEST(SpreadBinding, RedrawOffDefersTheViewUntilItIsOnAgain) {
  Spread g;
  g.SetMaxCols(2);
  g.SetMaxRows(3);
  g.SetReDraw(false);
  g.SetMaxRows(50);
  g.SetText(1, 50, "last");
  EXPECT_EQ(g.View()->model()->rowCount(), 3);
  EXPECT_EQ(g.GetText(1, 50), "last");
  g.SetReDraw(true);
  EXPECT_EQ(g.View()->model()->rowCount(), 50);
  EXPECT_EQ(g.View()->model()->index(49, 1).data().toString(), "last");
}

// A new grid lays out its default shape only when first needed: by the first
// setting that reaches the views, by being shown, or by a reader of the view.
TEST(SpreadBinding, ANewGridIsLaidOutWhenFirstNeeded) {
  auto mainView = [](Spread& g) { return g.findChild<QTableView*>(QString(), Qt::FindDirectChildrenOnly); };
  const std::function<void(Spread&)> firsts[] = {
      [](Spread& g) { g.SetColWidth(3, 20); },
      [](Spread& g) { g.show(); },
      [](Spread& g) { g.View(); },
  };
  for (const auto& first : firsts) {
    Spread g;
    first(g);
    QTableView* v = mainView(g);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->model()->rowCount(), 500);
    EXPECT_EQ(v->model()->columnCount(), 501);
    for (int c : {1, 3, 500}) EXPECT_EQ(v->columnWidth(c), g.ColWidthInPixels(c)) << c;
    EXPECT_EQ(v->rowHeight(499), g.RowHeightInPixels(500));
    EXPECT_EQ(v->currentIndex(), v->model()->index(0, 1));
  }
}

// A fill told to expect every row keeps the texts before it and reads back
// what it writes, as the grid's shape changes after it.
TEST(SpreadBinding, AFillExpectingEveryRowKeepsTheTextsBeforeIt) {
  Spread g;
  g.SetMaxCols(3);
  g.SetMaxRows(200);
  g.SetText(2, 150, "kept");
  g.SetText(1, Spread::SpreadHeader, "head");
  g.ExpectEveryRow();
  for (int r = 1; r <= 200; r += 2) g.SetText(1, r, QString::number(r));
  EXPECT_EQ(g.GetText(2, 150), "kept");
  EXPECT_EQ(g.GetText(1, Spread::SpreadHeader), "head");
  EXPECT_EQ(g.GetText(1, 1), "1");
  EXPECT_EQ(g.GetText(1, 2), "");
  EXPECT_EQ(g.GetText(1, 199), "199");
  EXPECT_EQ(g.GetText(3, 200), "");
  g.SetMaxRows(300);
  g.SetText(1, 300, "last");
  EXPECT_EQ(g.GetText(1, 300), "last");
  EXPECT_EQ(g.GetText(1, 199), "199");
  // An empty list, then one of two rows.
  g.SetMaxRows(0);
  g.ExpectEveryRow();
  g.SetMaxRows(2);
  g.SetText(1, 2, "z");
  EXPECT_EQ(g.GetText(1, 1), "");
  EXPECT_EQ(g.GetText(1, 2), "z");
}

TEST(SpreadBinding, RowsAddedOneByOneKeepTheLayout) {
  ShownGrid s(3, 2);
  Spread& g = s.grid;
  QTableView* v = g.View();
  g.SetRowHeight(2, 30);
  g.SetRow(1);
  g.SetRowHidden(true);
  g.SetActiveCell(1, 2);
  while (g.MaxRows() < 5) g.SetMaxRows(g.MaxRows() + 1);
  g.SetText(1, 5, "new");
  EXPECT_EQ(v->model()->rowCount(), 5);
  EXPECT_EQ(v->model()->index(4, 1).data().toString(), "new");
  EXPECT_TRUE(v->isRowHidden(0));
  EXPECT_EQ(v->rowHeight(1), g.RowHeightInPixels(2));
  EXPECT_EQ(v->rowHeight(4), g.RowHeightInPixels(5));
  EXPECT_EQ(g.ActiveRow(), 2);
  // Rows that go take their settings with them.
  g.SetMaxRows(1);
  EXPECT_EQ(g.ActiveRow(), 1);
  g.SetMaxRows(3);
  EXPECT_TRUE(v->isRowHidden(0));
  EXPECT_EQ(g.RowHeight(2), g.RowHeight(3));
  EXPECT_EQ(v->rowHeight(1), g.RowHeightInPixels(3));
  EXPECT_EQ(g.GetText(1, 5), "");
}

// --- events -----------------------------------------------------------------------------------

TEST(SpreadEvents, ClickTogglesATickPictureThatReadersTellByIdentity) {
  ShownGrid s(3, 4);
  Spread& g = s.grid;
  const QPixmap ticked = Solid(Qt::black), unticked = Solid(Qt::white);
  g.SetOperationMode(Spread::OperationModeRow);
  g.SetRow(-1);
  g.SetCol(2);
  g.SetCellType(Spread::CellTypePicture);
  g.SetTypePictPicture(unticked);
  QObject::connect(&g, &Spread::Click, &g, [&](int, int row) {
    g.SetCol(2);
    g.SetRow(row);
    const bool on = g.TypePictPicture().cacheKey() == ticked.cacheKey();
    g.SetTypePictPicture(on ? unticked : ticked);
    g.SetText(3, row, on ? "" : "1");
  });
  s.ClickCell(1, 3);
  QApplication::processEvents();
  EXPECT_EQ(g.PictureAt(2, 3).cacheKey(), ticked.cacheKey());
  EXPECT_EQ(g.PictureAt(2, 2).cacheKey(), unticked.cacheKey());
  EXPECT_EQ(g.GetText(3, 3), "1");
  EXPECT_EQ(g.ActiveRow(), 3);
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  s.ClickCell(2, 3);
  EXPECT_EQ(g.PictureAt(2, 3).cacheKey(), unticked.cacheKey());
  EXPECT_EQ(g.GetText(3, 3), "");
}

TEST(SpreadEvents, ButtonCellReportsItsClickAndNotAPlainClick) {
  ShownGrid s(4, 3);
  Spread& g = s.grid;
  g.SetRow(-1);
  g.SetCol(4);
  g.SetCellType(Spread::CellTypeButton);
  g.SetTypeButtonText("x");
  QList<QList<int>> buttons;
  int clicks = 0;
  QObject::connect(&g, &Spread::ButtonClicked, &g, [&](int c, int r, int down) { buttons.append({c, r, down}); });
  QObject::connect(&g, &Spread::Click, &g, [&](int, int) { ++clicks; });
  s.ClickCell(4, 2);
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0], (QList<int>{4, 2, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(g.ActiveCol(), 4);
  EXPECT_EQ(g.ActiveRow(), 2);
  s.ClickCell(1, 1);
  EXPECT_EQ(clicks, 1);
}

TEST(SpreadEvents, LeaveCellCanKeepTheActiveCell) {
  ShownGrid s(3, 5);
  Spread& g = s.grid;
  g.SetActiveCell(1, 1);
  bool refuse = true;
  QList<QList<int>> seen;
  QObject::connect(&g, &Spread::LeaveCell, &g, [&](int c, int r, int nc, int nr, bool& cancel) {
    seen.append({c, r, nc, nr});
    cancel = refuse;
  });
  s.ClickCell(2, 4);
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0], (QList<int>{1, 1, 2, 4}));
  EXPECT_EQ(g.ActiveRow(), 1);
  g.View()->setFocus();
  QTest::keyClick(g.View(), Qt::Key_Down);
  EXPECT_EQ(g.ActiveRow(), 1);
  refuse = false;
  QTest::keyClick(g.View(), Qt::Key_Down);
  EXPECT_EQ(g.ActiveRow(), 2);
}

TEST(SpreadEvents, KeysReachKeyDownAndCanBeSwallowed) {
  ShownGrid s(3, 5);
  Spread& g = s.grid;
  g.SetOperationMode(Spread::OperationModeRow);
  g.SetActiveCell(1, 2);
  g.View()->setFocus();
  QList<int> codes;
  QObject::connect(&g, &Spread::KeyDown, &g, [&](int& key, int) {
    codes.append(key);
    if (key == 40) key = 0;  // Down swallowed
  });
  QTest::keyClick(g.View(), Qt::Key_Return);
  QTest::keyClick(g.View(), Qt::Key_Down);
  EXPECT_EQ(codes, (QList<int>{13, 40}));
  EXPECT_EQ(g.ActiveRow(), 2);
}

TEST(SpreadEvents, EditingAnEditCellRaisesChangeAndKeepsTheLimit) {
  ShownGrid s(2, 3);
  Spread& g = s.grid;
  g.SetRow(-1);
  g.SetCol(1);
  g.SetCellType(Spread::CellTypeEdit);
  g.SetTypeMaxEditLen(6);
  g.SetCol(2);
  g.SetLock(true);
  QList<QList<int>> changes;
  QObject::connect(&g, &Spread::Change, &g, [&](int c, int r) { changes.append({c, r}); });
  g.SetActiveCell(1, 2);
  g.View()->setFocus();
  QTest::keyClick(g.View(), 'a');  // typing starts the edit
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "bcdefgh");
  QString seenOnEnter;
  QObject::connect(&g, &Spread::KeyDown, &g, [&](int& key, int) {
    if (key == 13) seenOnEnter = g.GetText(1, 2);
  });
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(g.GetText(1, 2), "abcdef");
  EXPECT_EQ(seenOnEnter, "abcdef");
  EXPECT_EQ(changes, (QList<QList<int>>{{1, 2}}));
  // Locked cells of a protected grid take no edit.
  EXPECT_FALSE(g.View()->model()->flags(g.View()->model()->index(0, 2)) & Qt::ItemIsEditable);
  g.SetProtect(false);
  EXPECT_TRUE(g.View()->model()->flags(g.View()->model()->index(0, 2)) & Qt::ItemIsEditable);
}

TEST(SpreadEvents, TipShowsTheCellNoteOrWhatTheHandlerFetches) {
  ShownGrid s(3, 3);
  Spread& g = s.grid;
  g.SetCol(2);
  g.SetRow(2);
  g.SetCellNote("주문 메모");
  QString fetched;
  QObject::connect(&g, &Spread::TextTipFetch, &g,
                   [&](int c, int r, int&, int&, QString& text, bool& show) {
                     fetched = text;
                     if (c == 1 && r == 1) {
                       text = "fetched";
                       show = true;
                     }
                   });
  auto tipAt = [&](int col, int row) -> QString {
    const QPoint p = s.CellRect(col, row).center();
    QHelpEvent e(QEvent::ToolTip, p, g.View()->viewport()->mapToGlobal(p));
    QApplication::sendEvent(g.View()->viewport(), &e);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && (l->windowFlags() & Qt::ToolTip)) return l->text();
    return {};
  };
  EXPECT_EQ(tipAt(2, 2), "주문 메모");
  EXPECT_EQ(fetched, "주문 메모");
  EXPECT_EQ(tipAt(1, 1), "fetched");
  EXPECT_EQ(tipAt(3, 3), "");
}

TEST(SpreadEvents, NoteSourceAnswersForCellsWithoutANoteOfTheirOwn) {
  ShownGrid s(3, 3);
  Spread& g = s.grid;
  g.SetCol(2);
  g.SetRow(2);
  g.SetCellNote("stored");
  std::vector<std::pair<int, int>> asked;
  g.SetNoteSource([&](int col, int row) {
    asked.emplace_back(col, row);
    return col == 3 ? QStringLiteral("made %1").arg(row) : QString();
  });
  EXPECT_EQ(g.NoteAt(2, 2), "stored");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(g.NoteAt(3, 1), "made 1");
  EXPECT_EQ(g.NoteAt(1, 1), "");
  g.SetCol(3);
  g.SetRow(2);
  EXPECT_EQ(g.CellNote(), "made 2");
  const QModelIndex cell = g.View()->model()->index(2, 3);  // model rows from 0
  EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), "made 3");
  g.SetAction(Spread::ActionReset);
  asked.clear();
  EXPECT_EQ(g.NoteAt(3, 1), "");
  EXPECT_TRUE(asked.empty());
}

TEST(SpreadEvents, BlinkingPictureAlternatesItsFrames) {
  Spread g;
  g.SetMaxCols(1);
  g.SetMaxRows(1);
  g.SetCol(1);
  g.SetRow(1);
  g.SetCellType(Spread::CellTypePicture);
  const QPixmap a = Solid(Qt::red), b = Solid(Qt::blue);
  g.SetTypePictPicture(QList<QPixmap>{a, b});
  EXPECT_EQ(g.TypePictPicture().cacheKey(), a.cacheKey());  // identity is the first frame
  const qint64 first = g.PictureAt(1, 1).cacheKey();
  QTRY_VERIFY_WITH_TIMEOUT(g.PictureAt(1, 1).cacheKey() != first, 2000);
}

// --- what it looks like --------------------------------------------------------------------

TEST(SpreadScreenshot, SelectedRowAndSpannedHeading) {
  ShownGrid s(6, 5);
  Spread& g = s.grid;
  g.SetOperationMode(Spread::OperationModeRow);
  g.SetSelBackColor(Spread::Rgb(195, 221, 248));
  g.SetSelForeColor(Spread::Rgb(0, 0, 255));
  g.SetGrayAreaBackColor(Spread::Rgb(255, 255, 255));
  g.AddCellSpan(1, Spread::SpreadHeader, 3, 1);
  g.SetText(1, 0, "합계");
  g.SetText(2, 3, "선택");
  g.SetCol(5);
  g.SetRow(1);
  g.SetBackColor(Spread::Rgb(255, 255, 0));
  g.SetActiveCell(4, 3);
  QApplication::processEvents();
  const QImage img = g.Snapshot();
  ASSERT_FALSE(img.isNull());
  img.save(QCoreApplication::applicationDirPath() + "/spread_screenshot.png");

  const QPoint origin = g.View()->viewport()->mapTo(&g, QPoint(0, 0));
  auto pixel = [&](QPoint p) { return img.pixelColor(p + origin); };
  const QRect selected = s.CellRect(4, 3);
  EXPECT_EQ(pixel(selected.topLeft() + QPoint(3, 3)), QColor(195, 221, 248));
  const QRect yellow = s.CellRect(5, 1);
  EXPECT_EQ(pixel(yellow.center()), QColor(255, 255, 0));
  // Within the spanned heading no grid line separates columns 1 and 2.
  const int headY = -g.View()->horizontalHeader()->height() / 2;
  const int boundary = s.CellRect(1, 1).right();
  const int beyond = s.CellRect(3, 1).right();
  EXPECT_EQ(pixel(QPoint(boundary, headY)), pixel(QPoint(boundary - 4, headY)));
  EXPECT_NE(pixel(QPoint(beyond, headY)), pixel(QPoint(beyond - 4, headY)));
}

// The cells of `view` as QTableView's own painting shows them, each cell
// through the grid's delegate: a plain view over the same model, delegate,
// selection, sizes, spans and scroll position.
QImage CellByCell(QTableView* view, const Spread& grid) {
  QTableView ref;
  ref.setModel(view->model());
  ref.setSelectionModel(view->selectionModel());
  ref.setItemDelegate(view->itemDelegate());
  ref.setShowGrid(false);
  ref.setWordWrap(false);
  ref.horizontalHeader()->hide();
  ref.verticalHeader()->hide();
  ref.setFrameShape(QFrame::NoFrame);
  ref.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ref.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ref.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  ref.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  ref.setPalette(view->palette());
  ref.setFont(view->font());
  for (QHeaderView* h : {ref.horizontalHeader(), ref.verticalHeader()}) h->setMinimumSectionSize(0);
  const int cols = view->model()->columnCount(), rows = view->model()->rowCount();
  for (int c = 0; c < cols; ++c) {
    ref.setColumnWidth(c, view->columnWidth(c));
    ref.setColumnHidden(c, view->isColumnHidden(c));
  }
  for (int r = 0; r < rows; ++r) {
    ref.setRowHeight(r, view->rowHeight(r));
    ref.setRowHidden(r, view->isRowHidden(r));
    for (int c = 0; c < cols; ++c) {
      const SpreadSpan s = grid.SpanAt(c, r + 1);
      if (s.IsSpan() && s.col == c && s.row == r + 1 && view->columnSpan(r, c) * view->rowSpan(r, c) > 1)
        ref.setSpan(r, c, view->rowSpan(r, c), view->columnSpan(r, c));
    }
  }
  ref.setAttribute(Qt::WA_DontShowOnScreen);
  ref.resize(view->viewport()->size());
  ref.show();
  QApplication::processEvents();
  ref.horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
  ref.verticalScrollBar()->setValue(view->verticalScrollBar()->value());
  return ref.viewport()->grab().toImage();
}

// The grid paints a run of cells that show nothing but their colour and the
// grid lines at once: the picture is the one of cell-by-cell painting, pixel
// for pixel, over one-pixel columns, a zero-width one, hidden and cut rows,
// bars (spans) with texts and frames, colours by column, row and cell, a
// selected block and the active cell, in both views.
TEST(SpreadScreenshot, RunsOfPlainCellsPaintAsCellByCell) {
  const struct {
    const char* what;
    bool vert, horiz;
    int mode;
  } cases[] = {{"daily board", false, true, Spread::OperationModeReadOnly},
               {"hourly board", true, true, Spread::OperationModeReadOnly},
               {"editor grid", true, true, Spread::OperationModeNormal},
               {"row list without lines", false, false, Spread::OperationModeRow}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ShownGrid s(60, 14);
    Spread& g = s.grid;
    g.SetReDraw(false);
    g.SetOperationMode(k.mode);
    g.SetGridShowVert(k.vert);
    g.SetGridShowHoriz(k.horiz);
    g.SetColsFrozen(2);
    g.SetColWidth(-1, 0.1);  // one pixel
    for (int c : {1, 2}) g.SetColWidth(c, 8);
    for (int c = 20; c <= 26; ++c) g.SetColWidth(c, 0.4);  // three pixels
    g.SetColWidth(30, 0);
    g.SetColWidth(45, 4);
    g.SetCol(12);
    g.SetRow(-1);
    g.SetColHidden(true);
    g.SetRowHeight(5, 0);
    g.SetRowHeight(7, 4);  // lower than its text
    g.SetRow(9);
    g.SetCol(-1);
    g.SetRowHidden(true);
    g.SetCol(40);
    g.SetRow(-1);
    g.SetBackColor(Spread::Rgb(248, 240, 213));
    g.SetCol(-1);
    g.SetRow(3);
    g.SetBackColor(Spread::Rgb(241, 243, 250));
    g.SetCellBorder(24, -1, 24, -1, Spread::BorderTypeRight, Spread::Rgb(0, 0, 255), Spread::BorderStyleSolid);
    g.SetCellBorder(50, 2, 52, 2, Spread::BorderTypeBottom, 0, Spread::BorderStyleDot);
    for (int r = 1; r <= 14; ++r) g.SetText(1, r, QStringLiteral("상품 %1").arg(r));
    // Bars: a span with a name, a frame and a colour, one across the hidden
    // column, one scrolled partly out of view, one of two rows.
    const struct {
      int col, row, cols, rows;
      quint32 back;
    } bars[] = {{4, 2, 10, 1, Spread::Rgb(193, 217, 240)}, {10, 4, 8, 1, Spread::Rgb(255, 255, 214)},
                {2, 6, 20, 1, Spread::Rgb(193, 217, 240)}, {33, 7, 6, 2, Spread::Rgb(255, 255, 214)},
                {28, 10, 5, 1, Spread::Rgb(193, 217, 240)}, {58, 11, 5, 1, Spread::Rgb(255, 255, 214)}};
    for (const auto& b : bars) {
      g.AddCellSpan(b.col, b.row, b.cols, b.rows);
      g.SetText(b.col, b.row, QStringLiteral("홍길동"));
      g.SetCellBorder(b.col, b.row, b.col, b.row, Spread::BorderTypeLeft | Spread::BorderTypeTop, 0,
                      Spread::BorderStyleSolid);
      g.SetCol(b.col);
      g.SetRow(b.row);
      g.SetBackColor(b.back);
    }
    g.SetText(15, 8, QStringLiteral("12"));
    g.SetCol(16);
    g.SetRow(12);
    g.SetBackColor(Spread::Rgb(255, 0, 0));
    g.SetCol(18);
    g.SetCellType(Spread::CellTypePicture);
    g.SetTypePictPicture(Solid(Qt::blue, 2, 2));
    g.SetReDraw(true);
    g.SetActiveCell(22, 3);
    const QAbstractItemModel* m = g.View()->model();
    g.View()->selectionModel()->select(QItemSelection(m->index(10, 19), m->index(12, 25)), QItemSelectionModel::Select);
    g.View()->horizontalScrollBar()->setValue(3);
    g.View()->verticalScrollBar()->setValue(1);
    QApplication::processEvents();
    QTableView* frozen = g.View()->findChild<QTableView*>();
    ASSERT_NE(frozen, nullptr);
    for (QTableView* v : {g.View(), frozen}) {
      const QImage ours = v->viewport()->grab().toImage(), ref = CellByCell(v, g);
      ASSERT_EQ(ours.size(), ref.size());
      int differ = 0;
      QPoint first(-1, -1);
      for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
          if (ours.pixel(x, y) != ref.pixel(x, y) && differ++ == 0) first = QPoint(x, y);
      EXPECT_EQ(differ, 0) << "first at " << first.x() << "," << first.y() << (v == frozen ? " (frozen view)" : "");
    }
  }
}

// A text wider than its cell is fitted, never cut through a letter: "…" where
// a letter and the "…" fit, else the whole letters that fit.
TEST(SpreadFittedTextTest, ATextTooWideForItsCellEndsInAnEllipsisOrItsWholeFirstLetters) {
  const QFont font = QApplication::font();
  const QFontMetricsF fm(font);
  const QString name = QStringLiteral("서준호");
  const QString ellipsis(QChar(0x2026));
  const int whole = int(std::ceil(fm.horizontalAdvance(name)));
  const int first = int(std::ceil(fm.horizontalAdvance(QStringLiteral("서"))));
  const int firstAndEllipsis = int(std::ceil(fm.horizontalAdvance(QStringLiteral("서")) + fm.horizontalAdvance(ellipsis)));
  const struct {
    int width;
    QString shown;
  } cases[] = {
      {whole, name},                                        // fits
      {firstAndEllipsis, QStringLiteral("서") + ellipsis},  // a letter and the "…"
      {first, QStringLiteral("서")},                        // only the letter: no "…" alone
      {first - 1, QString()},                               // not even one letter
  };
  for (const auto& c : cases) EXPECT_EQ(SpreadFittedText(font, name, c.width), c.shown) << c.width;
  // A text of several lines shows on one.
  EXPECT_EQ(SpreadFittedText(font, QStringLiteral("가\r\n나"), 1000), QStringLiteral("가  나"));
}

// A column laid out 0 wide and not hidden takes no room on screen: what it
// holds (a key, a code) is for the program, not for the eye.
TEST(SpreadColumns, AColumnOfWidthZeroTakesNoRoom) {
  for (const int frozen : {0, 3}) {
    SCOPED_TRACE(frozen);
    ShownGrid s(4, 2);
    Spread& g = s.grid;
    g.SetColsFrozen(frozen);
    // Hidden, laid out 0 wide, then shown by a column view.
    g.SetCol(2);
    g.SetColHidden(true);
    g.SetColWidth(2, 0);
    g.SetText(2, 1, QStringLiteral("G000000020"));
    g.SetCol(2);
    g.SetColHidden(false);
    QApplication::processEvents();
    QList<QTableView*> views = g.View()->findChildren<QTableView*>(Qt::FindDirectChildrenOnly);
    views << g.View();
    for (QTableView* v : views) {
      if (!v->isVisible() || v->isColumnHidden(2)) continue;
      EXPECT_EQ(v->columnWidth(2), 0);
    }
  }
}
