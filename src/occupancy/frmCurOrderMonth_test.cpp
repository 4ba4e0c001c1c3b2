/*
 * Checks the monthly board through its opened form: orders are stored under a fixed clock, the
 * board is opened, and the drawn bars are read back from the grid by item row. The first test
 * covers placement and the choice of order types, the second the year moves and the double click.
 * Time columns start at 5, so January of the base year is column 5 and December is 16.
 */
#include "occupancy/frmCurOrderMonth.h"

#include "orders/dlgUpdateOrderStep2.h"
#include "occupancy/OccupancyBoardTest.h"

#include <QComboBox>
#include <QLabel>

namespace {

class MonthlyBoardTest : public OccupancyBoardTest {};

// The worked examples on the month scale: base year 2024, one year.
TEST_F(MonthlyBoardTest, EachMonthlyOrderCoversTheMonthsItsItemIsOut) {
  FixClock(QStringLiteral("2024-06-01 08:00"));
  // An early return shortens the bar: out on 2024-04-10 instead of 2024-06-19, it ends in column
  // 8, not 10. Types 0 and 3 have the same dates as the first case but expect no bar, so the type
  // alone keeps them off.
  const BoardCase cases[] = {
      {"inner", {.status = "1", .type = "1", .start = "2024-03-20 10:00", .end = "2024-06-19 10:00"}, {{7, 10, "홍길동"}}},
      {"returned early",
       {.status = "3", .type = "1", .start = "2024-03-20 10:00", .end = "2024-06-19 10:00", .outDt = "2024-04-10 10:00"},
       {{7, 8, "홍길동"}}},
      {"one month", {.status = "0", .type = "2", .start = "2024-05-02 10:00", .end = "2024-05-30 10:00"}, {{9, 9, "홍길동"}}},
      {"carried in", {.status = "3", .type = "2", .start = "2023-11-10 10:00", .end = "2024-02-15 10:00"}, {{5, 6, "홍길동"}}},
      {"whole period", {.status = "0", .type = "2", .start = "2023-11-10 10:00", .end = "2025-05-09 10:00"}, {{5, 16, "홍길동"}}},
      {"carried out", {.status = "0", .type = "1", .start = "2024-12-20 10:00", .end = "2025-01-19 10:00"}, {{16, 16, "홍길동"}}},
      {"general rental", {.status = "0", .type = "0", .start = "2024-03-20 10:00", .end = "2024-06-19 10:00"}, {}},
      {"coupon rental", {.status = "0", .type = "3", .start = "2024-03-20 10:00", .end = "2024-06-19 10:00"}, {}},
  };
  const QList<qint64> goods = AddEach(cases);
  auto& w = Open<frmCurOrderMonth>();
  EXPECT_EQ(w.Caption(), "월별 대여현황");
  EXPECT_EQ(w.PlMonth->text(), "2024년");
  EXPECT_EQ(w.fpSpread->MaxCols(), 16);
  EXPECT_EQ(w.fpSpread->GetText(5, Spread::SpreadHeader), "2024년");
  EXPECT_EQ(w.fpSpread->GetText(16, Spread::SpreadHeader2), "12월");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(Bars(w, BoardRow(w, goods[qsizetype(i)])), cases[i].bars);
  }
  // Three years: the whole-period rental is carried in through May 2025.
  w.CbUnit->setCurrentIndex(3);
  // Setting the index in code does not emit activated, so the test emits it to make the board
  // react as to a user's choice.
  emit w.CbUnit->activated(3);
  EXPECT_EQ(w.fpSpread->MaxCols(), 40);
  // May 2025 is offset 16 from January 2024, hence column 21; on the one-year board the same order
  // was cut at 16.
  EXPECT_EQ(Bars(w, BoardRow(w, goods[4])), (QList<Drawn>{{5, 21, "홍길동"}}));
}

TEST_F(MonthlyBoardTest, YearMovesCrossTheYearEndAndADoubleClickOpensTheBarShown) {
  // An hour before the year ends the board must still open on 2024, while the order lies wholly in
  // 2025 and shows only after a move.
  FixClock(QStringLiteral("2024-12-31 23:00"));
  const qint64 good = AddGood("item");
  const qint64 key = AddOrder({.status = "0", .type = "1", .start = "2025-01-05 10:00", .end = "2025-02-04 10:00",
                               .goods = {good}});
  auto& w = Open<frmCurOrderMonth>();
  EXPECT_EQ(w.BaseDate(), QDate(2024, 1, 1));
  w.BtnMoveMonth_Click(1);
  EXPECT_EQ(w.PlMonth->property("Tag").toString(), "2025-01-01");
  EXPECT_EQ(w.PlMonth->text(), "2025년");
  const int row = BoardRow(w, good);
  EXPECT_EQ(Bars(w, row), (QList<Drawn>{{5, 6, "홍길동"}}));
  // Column 7 is March, one past the bar's last month, so the click finds no order; column 6 still
  // belongs to it.
  DoubleClick(w, 7, row);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateOrderStep2"));
  DoubleClick(w, 6, row);
  auto* form = forms::Existing<dlgUpdateOrderStep2>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->pFrm, "frmCurOrderMonth");
  EXPECT_EQ(form->RentKeyTag(), QString::number(key));
  form->Unload();
  w.BtnMoveMonth_Click(0);
  w.BtnMoveMonth_Click(0);
  EXPECT_EQ(w.BaseDate(), QDate(2023, 1, 1));
}

}  // namespace
