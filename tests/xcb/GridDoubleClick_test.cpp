// A grid's clicks on a real window system (the xcb platform under Xvfb): the
// window system's events go through the same door as a mouse's, so the
// application itself turns a second quick click into a double click.
#include "platform/grid/Spread.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <utility>
#include <gtest/gtest.h>

namespace {

// A person's double click at a point of the grid: press and release, a
// short pause in which the program runs on, press and release again.
void DoubleClick(QWidget* viewport, const QPoint& at) {
  QWindow* w = viewport->window()->windowHandle();
  const QPointF local = w->mapFromGlobal(viewport->mapToGlobal(at));
  const QPointF global = viewport->mapToGlobal(QPointF(at));
  static int t = 100000;
  t += 10000;
  const int gap = std::max(40, QGuiApplication::styleHints()->mouseDoubleClickInterval() / 4);
  auto send = [&](QEvent::Type type, Qt::MouseButtons state, int when) {
    qt_handleMouseEvent(w, local, global, state, Qt::LeftButton, type, Qt::NoModifier, when);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, t);
  send(QEvent::MouseButtonRelease, Qt::NoButton, t + 10);
  QTest::qWait(gap);
  send(QEvent::MouseButtonPress, Qt::LeftButton, t + gap);
  send(QEvent::MouseButtonRelease, Qt::NoButton, t + gap + 10);
  QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 200);
}

}  // namespace

// The goods picker's grid: frozen columns on the left, whose view follows
// the active row as the other part does; the last row shows only its top
// half. A double click there, in either part, chooses that row.
TEST(GridOnADisplay, ADoubleClickActsOnTheRowItBeganOn) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
  // The third case: the click's own handler moves the rows under the pointer.
  for (const auto& [col, handlerScrolls] : {std::pair{1, false}, std::pair{3, false}, std::pair{3, true}}) {
    SCOPED_TRACE(col);
    SCOPED_TRACE(handlerScrolls);
    Spread grid;
    grid.SetMaxCols(4);
    grid.SetColsFrozen(2);
    grid.SetMaxRows(30);
    grid.SetOperationMode(Spread::OperationModeRow);
    for (int r = 1; r <= 30; ++r) grid.SetText(1, r, QString::number(r));
    QTableView* view = grid.View();
    grid.resize(400, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const int rowHeight = view->rowHeight(0);
    grid.resize(400, grid.height() - view->viewport()->height() + rowHeight * 7 + rowHeight / 2);
    QTest::qWait(50);
    const int last = view->rowAt(view->viewport()->height() - 1) + 1;
    ASSERT_GT(last, 1);
    const QRect cell = view->visualRect(view->model()->index(last - 1, col));
    ASSERT_GT(cell.bottom(), view->viewport()->height()) << "the last row is cut";

    QList<int> clicked, doubled;
    // A click marks its row, as the goods picker does.
    QObject::connect(&grid, &Spread::Click, [&](int, int row) {
      clicked << row;
      grid.SetText(2, row, QStringLiteral("1"));
      if (handlerScrolls) grid.SetTopRow(grid.TopRow() + 1);
    });
    QObject::connect(&grid, &Spread::DblClick, [&](int, int row) { doubled << row; });
    DoubleClick(view->viewport(), QPoint(cell.center().x(), cell.top() + 2));

    EXPECT_EQ(clicked, QList<int>{last});
    EXPECT_EQ(doubled, QList<int>{last});
    EXPECT_EQ(grid.ActiveRow(), last);
    EXPECT_EQ(grid.GetText(2, last + 1), "");
  }
}
