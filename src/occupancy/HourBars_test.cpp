// Where the daily and the hourly board place a bar, by the day of its start
// and the day of its end.
#include "database/RentPeriod.h"
#include "occupancy/OccupancyBoard.h"

#include <gtest/gtest.h>

namespace {

// Hour columns start at 5, the base date's midnight, and run on by the hour: 09:00 on the first
// day is 5 + 9 = 14. Thirty days end at 5 + 720 - 1 = 724, three days at 76, one day at 28.
TEST(HourBars, EachCaseOfStartAndEndDayPlacesItsColumns) {
  const struct Case {
    const char* what;
    const char* base;
    // Also fixes the limit date, the first day after the board: 2024-01-05 plus 30 days is
    // 2024-02-04. A bar that ends on it or later is cut at the last column.
    int days;
    // Decides whether an inner bar covers the hour it ends in. With an end at 18:00 on the second
    // day, column 47, the hourly board draws up to 47 and the daily board up to 46. A bar carried
    // in from before the base date reaches its end hour on both.
    bool endHourIncluded;  // false: the daily board, true: the hourly board
    const char* start;
    const char* end;
    // The pair 0, 0 cannot be mistaken for a bar, as no hour column lies below 5.
    int first, last;  // 0, 0: nothing drawn
  } cases[] = {
      // The daily board of 2024-01-05 to 2024-02-03: hour columns 5 to 724.
      {"whole period", "2024-01-05", 30, false, "2023-12-20 10:00", "2024-02-20 10:00", 5, 724},
      {"begun before, ends on the limit date", "2024-01-05", 30, false, "2024-01-01 10:00", "2024-02-04 10:00", 5, 724},
      {"carried in, through its end hour", "2024-01-05", 30, false, "2024-01-04 09:00", "2024-01-06 18:00", 5, 47},
      {"carried in, ending at the base date's midnight", "2024-01-05", 30, false, "2024-01-04 10:00",
       "2024-01-05 00:00", 5, 5},
      {"inner, before its end hour", "2024-01-05", 30, false, "2024-01-05 09:00", "2024-01-06 18:00", 14, 46},
      {"inner, ending at 18:30", "2024-01-05", 30, false, "2024-01-05 09:00", "2024-01-06 18:30", 14, 46},
      {"inner, ends on the limit date", "2024-01-05", 30, false, "2024-02-03 22:00", "2024-02-04 10:00", 723, 724},
      {"within one hour", "2024-01-05", 30, false, "2024-01-20 10:00", "2024-01-20 10:40", 0, 0},
      {"carried out from the base date's midnight", "2024-01-05", 30, false, "2024-01-05 00:00", "2024-02-10 10:00",
       5, 724},
      {"carried out on the last day", "2024-01-05", 30, false, "2024-02-03 22:00", "2024-02-05 10:00", 723, 724},
      {"returned before the base date", "2024-01-05", 30, false, "2024-01-01 10:00", "2024-01-03 12:00", 0, 0},
      {"starts on the limit date", "2024-01-05", 30, false, "2024-02-04 00:00", "2024-02-05 10:00", 0, 0},
      {"ends before it starts", "2024-01-05", 30, false, "2024-01-10 10:00", "2024-01-09 10:00", 0, 0},
      // The hourly board of 2024-05-10 to 2024-05-12: hour columns 5 to 76.
      {"inner", "2024-05-10", 3, true, "2024-05-10 10:00", "2024-05-10 14:30", 15, 19},
      {"inner, within one hour", "2024-05-10", 3, true, "2024-05-11 09:00", "2024-05-11 09:40", 38, 38},
      {"inner, over two days", "2024-05-10", 3, true, "2024-05-10 09:00", "2024-05-11 18:00", 14, 47},
      {"carried in", "2024-05-10", 3, true, "2024-05-09 20:00", "2024-05-11 08:00", 5, 37},
      {"carried out", "2024-05-10", 3, true, "2024-05-12 22:00", "2024-05-14 10:00", 75, 76},
      {"inner, ends on the limit date", "2024-05-10", 3, true, "2024-05-12 22:00", "2024-05-13 10:00", 75, 76},
      {"whole period, ends on the limit date", "2024-05-10", 3, true, "2024-05-08 09:00", "2024-05-13 09:00", 5, 76},
      {"returned early", "2024-05-10", 3, true, "2024-05-10 10:00", "2024-05-10 12:10", 15, 17},
      {"one day, ends on the limit date", "2024-05-10", 1, true, "2024-05-10 22:00", "2024-05-11 03:00", 27, 28},
      {"returned before the base date", "2024-05-10", 3, true, "2024-05-08 10:00", "2024-05-09 12:00", 0, 0},
      {"no moment", "2024-05-10", 3, true, "2024-05-10 25:00", "2024-05-11 03:00", 0, 0},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, which the bare column numbers would not.
    SCOPED_TRACE(c.what);
    const QPair<int, int> got = OccupancyBoard::HourBarColumns(
        rentperiod::MinuteOf(QString::fromLatin1(c.start)), rentperiod::MinuteOf(QString::fromLatin1(c.end)),
        QDate::fromString(QString::fromLatin1(c.base), QStringLiteral("yyyy-MM-dd")), c.days, c.endHourIncluded);
    // EXPECT rather than ASSERT, so one wrong case does not hide the ones after it.
    EXPECT_EQ(got, qMakePair(c.first, c.last));
  }
}

}  // namespace
