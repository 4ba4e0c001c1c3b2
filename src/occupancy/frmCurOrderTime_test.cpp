/*
 * Checks the hourly board through its opened form, with a fixed clock deciding the base date.
 * Orders are stored first, then the bars, headers, notes and hidden columns are read back from the
 * grid. The tests cover where bars fall, opening and saving an order from its bar, and laying the
 * board out again after a change of range, unit or day. Hour 0 of the base date is column 5 and a
 * day takes 24 columns.
 */
#include "occupancy/frmCurOrderTime.h"

#include "orders/dlgUpdateOrderStep2.h"
#include "occupancy/OccupancyBoardTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

class HourlyBoardTest : public OccupancyBoardTest {};

// The worked examples on the hour scale: base 2024-05-10, three days.
TEST_F(HourlyBoardTest, EachOrderIsDrawnThroughTheHourOfItsEnd) {
  FixClock(QStringLiteral("2024-05-10 08:00"));
  // The end hour's own cell belongs to the bar: 10:00 to 14:30 fills 15 to 19, and an early return
  // at 12:10 cuts it to 17. Orders reaching outside the three days stop at column 5 or 76. The bar
  // from 05:00 keeps its column 10 although that hour is hidden.
  const BoardCase cases[] = {
      {"inner", {.status = "3", .start = "2024-05-10 10:00", .end = "2024-05-10 14:30"}, {{15, 19, "홍길동"}}},
      {"within one hour", {.status = "3", .start = "2024-05-11 09:00", .end = "2024-05-11 09:40"}, {{38, 38, "홍길동"}}},
      {"over two days", {.status = "3", .start = "2024-05-10 09:00", .end = "2024-05-11 18:00"}, {{14, 47, "홍길동"}}},
      {"carried in", {.status = "3", .start = "2024-05-09 20:00", .end = "2024-05-11 08:00"}, {{5, 37, "홍길동"}}},
      {"carried out", {.status = "3", .start = "2024-05-12 22:00", .end = "2024-05-14 10:00"}, {{75, 76, "홍길동"}}},
      {"whole period", {.status = "3", .start = "2024-05-08 09:00", .end = "2024-05-13 09:00"}, {{5, 76, "홍길동"}}},
      {"returned early",
       {.status = "3", .start = "2024-05-10 10:00", .end = "2024-05-10 14:30", .outDt = "2024-05-10 12:10"},
       {{15, 17, "홍길동"}}},
      {"hidden first cells", {.status = "0", .start = "2024-05-10 05:00", .end = "2024-05-10 09:00"}, {{10, 14, "홍길동"}}},
  };
  const QList<qint64> goods = AddEach(cases);
  auto& w = Open<frmCurOrderTime>();
  EXPECT_EQ(w.Caption(), "시간별 대여현황");
  EXPECT_EQ(w.PlMonth->text(), "2024년 05월 10일");
  EXPECT_EQ(w.fpSpread->GetText(3, Spread::SpreadHeader), "시리얼/바코드");
  // In Korean whatever the system's language: never "10 May 2024 (금)".
  EXPECT_EQ(w.fpSpread->GetText(5, Spread::SpreadHeader), "2024-05-10 (금)");
  // Four item columns and three days of 24 hours make 76.
  EXPECT_EQ(w.fpSpread->MaxCols(), 76);
  EXPECT_EQ(w.fpSpread->GetText(5, Spread::SpreadHeader2), "0");
  EXPECT_EQ(w.fpSpread->GetText(3, 1), "SN/880123");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    const int row = BoardRow(w, goods[qsizetype(i)]);
    EXPECT_EQ(Bars(w, row), cases[i].bars);
  }
  // The hours 7 to 19 show; the bar's first cell, before 7, is hidden.
  EXPECT_TRUE(w.fpSpread->IsColHidden(10));
  // Columns 11 and 12 are hours 6 and 7, and 24 and 25 are hours 19 and 20, so both edges of the
  // preset range are tested from each side.
  EXPECT_TRUE(w.fpSpread->IsColHidden(11));
  EXPECT_FALSE(w.fpSpread->IsColHidden(12));
  EXPECT_FALSE(w.fpSpread->IsColHidden(24));
  EXPECT_TRUE(w.fpSpread->IsColHidden(25));
  const int row = BoardRow(w, goods[1]);
  w.fpSpread->SetActiveCell(38, row);
  // The note opens with the status label set in this board's constructor, followed by the text for
  // status 3.
  EXPECT_TRUE(w.fpSpread->NoteAt(38, row).startsWith("예약상태 : 완료\r\n"));
}

// An order within one hour is a one-cell bar that opens its order in the
// order form, which refreshes this board after its save.
TEST_F(HourlyBoardTest, ADoubleClickOnAOneCellBarOpensItsOrder) {
  FixClock(QStringLiteral("2024-05-10 08:00"));
  const qint64 good = AddGood("카메라");
  const qint64 key = AddOrder({.start = "2024-05-11 09:00", .end = "2024-05-11 09:40", .goods = {good}});
  auto& w = Open<frmCurOrderTime>();
  const int row = BoardRow(w, good);
  EXPECT_EQ(Bars(w, row), (QList<Drawn>{{38, 38, "홍길동"}}));
  // One column to the right of the single cell must find no order, which shows that the bar does
  // not spill over.
  DoubleClick(w, 39, row);
  EXPECT_EQ(LastMessage().text, "수정확인 : 수정할 대상을 선택하여 주십시오.");
  DoubleClick(w, 38, row);
  auto* form = forms::Existing<dlgUpdateOrderStep2>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->pFrm, "frmCurOrderTime");
  EXPECT_EQ(form->RentKeyTag(), QString::number(key));
  // Now to 11:20: the save draws the bar through hour 11.
  form->txtEDt(1)->setText("11");
  form->BtnFunc_Click(0);
  // With the end hour changed from 9 to 11, the last column becomes 5 + 24 + 11 = 40. The board is
  // not opened again, so the longer bar can only come from the refresh after the save.
  EXPECT_EQ(Bars(w, row), (QList<Drawn>{{38, 40, "홍길동"}}));
}

TEST_F(HourlyBoardTest, TheRangeCombosAndTheDayMovesLayTheBoardOutAnew) {
  FixClock(QStringLiteral("2024-12-31 08:00"));
  AddGood("item");
  auto& w = Open<frmCurOrderTime>();
  w.CbTime(0)->setCurrentIndex(5);  // 10시
  // The index is set first because the handler reads the combo's current item; the signal then has
  // to be emitted by hand.
  emit w.CbTime(0)->activated(5);
  w.CbTime(1)->setCurrentIndex(1);  // 18시
  emit w.CbTime(1)->activated(1);
  int shown = 0;
  for (int c = 5; c <= 28; ++c) shown += w.fpSpread->IsColHidden(c) ? 0 : 1;
  // Hours 10 to 18 with both ends included are nine columns among the first day's 5 to 28.
  EXPECT_EQ(shown, 9);
  w.CbUnit->setCurrentIndex(3);  // 1일
  emit w.CbUnit->activated(3);
  EXPECT_EQ(w.fpSpread->MaxCols(), 28);
  // One day forward crosses into 2025, and two days back cross the year end again to December 30.
  w.BtnMoveMonth_Click(1);
  EXPECT_EQ(w.BaseDate(), QDate(2025, 1, 1));
  w.BtnMoveMonth_Click(0);
  w.BtnMoveMonth_Click(0);
  EXPECT_EQ(w.BaseDate(), QDate(2024, 12, 30));
}

}  // namespace
