/*
 * Pins down the day handling behind the list filters: loose text becomes a "YYYY-MM-DD" day or an
 * empty string, and a from/to pair becomes SQL conditions with their bound values.
 */
#include "database/RentPeriod.h"

#include <gtest/gtest.h>

namespace {

// The days of the lists' period filters, read and written by hand.
TEST(PeriodDayTest, ADayIsReadFromItsFirstEightDigits) {
  const struct {
    const char* text;
    const char* day;
  } cases[] = {
      {"20240305", "2024-03-05"},
      {"2024-03-05", "2024-03-05"},
      {"2024-03-05 10:30:00", "2024-03-05"},
      {" 2024.3.05 ", ""},  // seven digits
      {"20240230", ""},     // no such day
      {"00010101", "0001-01-01"},
      {"00000101", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(rentperiod::Day(QString::fromUtf8(c.text)), QString::fromUtf8(c.day)) << c.text;
}

TEST(PeriodDayTest, TheNextDayCrossesMonthsYearsAndLeapDays) {
  const struct {
    const char* day;
    const char* next;
  } cases[] = {
      {"2024-02-28", "2024-02-29"}, {"2023-02-28", "2023-03-01"}, {"2024-12-31", "2025-01-01"},
      {"2024-09-30", "2024-10-01"}, {"20240301", ""},             {"2024-13-01", ""},
  };
  // Unlike Day, NextDay takes the dashed form only, so "20240301" gives an empty text.
  for (const auto& c : cases) EXPECT_EQ(rentperiod::NextDay(QString::fromUtf8(c.day)), QString::fromUtf8(c.next)) << c.day;

  QStringList conds;
  QVariantList params;
  // The last day is included by binding the day after it under "<": 2024-03-31 becomes 2024-04-01,
  // so a stored time during the 31st still matches.
  rentperiod::AddDayRange(conds, params, QStringLiteral("C.CounDT"), QStringLiteral("20240229"), QStringLiteral("2024-03-31"));
  EXPECT_EQ(conds, (QStringList{"C.CounDT >= ?", "C.CounDT < ?"}));
  EXPECT_EQ(params, (QVariantList{"2024-02-29", "2024-04-01"}));
}

}  // namespace
