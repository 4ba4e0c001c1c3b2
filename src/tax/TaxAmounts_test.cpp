#include "tax/TaxAmounts.h"

#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

TEST(TaxAmounts, LinesByTheOptionsInWholeWon) {
  const struct {
    qint64 quantity, price;
    bool exempt, included;
    qint64 supply, vat;
  } cases[] = {
      {3, 25000, false, false, 75000, 7500},   // VAT on top
      {1, 11000, false, true, 10000, 1000},    // VAT included
      {1, 110000, false, true, 100000, 10000}, // the order form's total
      {1, 105, false, true, 95, 10},
      {2, 10000, false, true, 18182, 1818},
      {2, 10000, true, false, 20000, 0},       // tax-exempt: no VAT
      {1, 12345, false, false, 12345, 1235},   // core's VAT rounds halves up
      {999999, 999999999999LL, false, false, 999998999999000001LL, 99999899999900000LL},
  };
  for (const auto& c : cases) {
    const tax::LineAmounts a = tax::LineFor(c.quantity, c.price, c.exempt, c.included);
    EXPECT_EQ(a.supply, c.supply) << c.quantity << " x " << c.price;
    EXPECT_EQ(a.vat, c.vat) << c.quantity << " x " << c.price;
  }
}

TEST(TaxAmounts, DigitCellsAreRightAligned) {
  EXPECT_EQ(tax::DigitCells(1234567, 11), (QStringList{"", "", "", "", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(tax::BlankCount(1234567, 11), 4);
  EXPECT_EQ(tax::DigitCells(0, 10), (QStringList{"", "", "", "", "", "", "", "", "", "0"}));
  EXPECT_EQ(tax::BlankCount(0, 11), 10);
  EXPECT_EQ(tax::BlankCount(99999999999LL, 11), 0);
  // Longer than the cells: the last digits stay.
  EXPECT_EQ(tax::DigitCells(123456, 3), (QStringList{"4", "5", "6"}));
  EXPECT_EQ(tax::ReadWhole(" 1,234 "), 1234);
  EXPECT_EQ(tax::ReadWhole(""), 0);
  EXPECT_THROW(tax::ReadWhole("abc"), std::exception);
}

}  // namespace
