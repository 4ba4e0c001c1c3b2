/*
 * Checks the masking of single numbers and then of a grid column, with numbers that must change
 * beside texts that must stay.
 */
#include "core/ResidentNoMask.h"

#include "platform/grid/Spread.h"

#include <gtest/gtest.h>

TEST(ListResidentNo, MasksResidentNumbersAndLeavesOtherNumbers) {
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"900101-1234567", "900101-1******"}, {"9001011234567", "900101-1******"}, {" 900101-2234567 ", "900101-2******"},
      {"123-45-67890", "123-45-67890"},     {"", ""},                            {"900101-1", "900101-1"},
      {"900101-1******", "900101-1******"},
  };
  for (const auto& c : cases) EXPECT_EQ(ListResidentNo(c.stored), QString::fromUtf8(c.shown)) << c.stored;
  Spread grid;
  grid.SetMaxCols(2);
  grid.SetMaxRows(2);
  // Column 2 holds one number of each kind, so a mask applied to every row alike would fail on the
  // second.
  grid.SetText(2, 1, "800101-1234567");
  grid.SetText(2, 2, "123-45-67890");
  MaskListResidentNoColumn(&grid, 2);
  EXPECT_EQ(grid.GetText(2, 1), "800101-1******");
  EXPECT_EQ(grid.GetText(2, 2), "123-45-67890");
}
