/*
 * Runs FormatNumber over tables that pair a value and a format code with the text expected. One
 * test covers plain numbers, one dates and times, and one codes or values that cannot be used. The
 * tables are walked with non-fatal checks, so a wrong row is reported with its code and value and
 * the rows after it still run.
 */
#include "platform/workbook/NumberFormat.h"

#include <gtest/gtest.h>

namespace workbook {
namespace {

struct Case {
  double value;
  const char* code;
  const char* shown;
};

// Digits fill a pattern from the right, and a 0 with no digit left shows a zero: 1010123456 under
// 000-0000-0000 gives 010-1012-3456. A comma after the last digit place divides by a thousand, so
// 1500000 shows as 1,500.
TEST(NumberFormat, ShowsNumbersAsTheirFormatDoes) {
  const Case cases[] = {
      {1234567, "General", "1234567"},
      {0.1 + 0.2, "General", "0.3"},
      {1e20, "General", "1E+20"},
      {-2.5e-7, "General", "-2.5E-07"},
      {1010123456, "General", "1010123456"},
      {1234.5, "0", "1235"},
      {1234.5, "0.00", "1234.50"},
      {1234567.891, "#,##0", "1,234,568"},
      {-1234567.891, "#,##0.00", "-1,234,567.89"},
      {0.5, "#.00", ".50"},
      {0.256, "0.0%", "25.6%"},
      {1500000, "#,##0,", "1,500"},
      {-5, "#,##0;(#,##0)", "(5)"},
      {-5, "#,##0;[Red]-#,##0", "-5"},
      {0, "#,##0;-#,##0;\"없음\"", "없음"},
      {35000, "#,##0\"원\"", "35,000원"},
      {35000, "\\\\#,##0", "\\35,000"},
      {1010123456, "000-0000-0000", "010-1012-3456"},
      {12, "000-0000", "000-0012"},
      {12345.678, "0.00E+00", "1.23E+04"},
      {12345, "@", "12345"},
      {2.5, "# ?/?", "2.5"},  // fractions fall back to General
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.code).toStdString(), std::string(c.shown)) << c.code << " " << c.value;
}

// Day 60 is 29 February 1900, which the calendar never had but the 1900 system counts, so 59, 60
// and 61 test both sides of it.
TEST(NumberFormat, ShowsDatesAndTimes) {
  // 45322 is 31 January 2024 in the 1900 date system.
  const Case cases[] = {
      {45322, "yyyy-mm-dd", "2024-01-31"},
      {45322.75, "yyyy-mm-dd hh:mm:ss", "2024-01-31 18:00:00"},
      {45322, "yyyy\"년\" m\"월\" d\"일\"", "2024년 1월 31일"},
      {45322, "mm/dd/yy", "01/31/24"},
      {45322, "d-mmm-yy", "31-Jan-24"},
      {45322, "dddd", "Wednesday"},
      {45322.5, "h:mm AM/PM", "12:00 PM"},
      {0.0416666666666667, "h:mm", "1:00"},
      {1.5, "[h]:mm", "36:00"},
      {0.75 + 30.4 / 86400, "hh:mm:ss", "18:00:30"},
      {59, "yyyy-mm-dd", "1900-02-28"},
      {60, "yyyy-mm-dd", "1900-02-29"},
      {61, "yyyy-mm-dd", "1900-03-01"},
      {45322.123456, "hh:mm:ss.00", "02:57:46.60"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.code).toStdString(), std::string(c.shown)) << c.code << " " << c.value;
  // The 1904 system starts 1462 days later: 45322 - 1462 = 43860 is the same day.
  EXPECT_EQ(FormatNumber(43860, "yyyy-mm-dd", true), "2024-01-31");  // 1904 date system
  EXPECT_EQ(FormatNumber(45322, BuiltinFormatCode(14)), "2024-01-31");
  EXPECT_TRUE(IsDateFormat("yyyy\"년\" mm\"월\""));
  EXPECT_FALSE(IsDateFormat("#,##0\"원\""));
  EXPECT_FALSE(IsDateFormat("General"));
}

TEST(NumberFormat, BrokenCodesFallBackToGeneral) {
  EXPECT_EQ(FormatNumber(12.5, "0.0\"unclosed"), "12.5");
  EXPECT_EQ(FormatNumber(12.5, "[Red"), "12.5");
  EXPECT_EQ(FormatNumber(-3, "yyyy-mm-dd"), "-3");  // before the first date
}

}  // namespace
}  // namespace workbook
