/*
 * Checks the invoice's VAT rounding through core's two VAT functions, then the digit cells and the
 * reading of money texts.
 */
#include "tax/TaxAmounts.h"

#include "core/ModfuncModule.h"

#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

// The invoice's VAT rounds halves to the even won: 25 gives 2, 35 gives 4,
// 12,345 gives 1,234. VAT included never falls on a half.
TEST(TaxAmounts, InvoiceVatRoundsHalvesToTheEvenWon) {
  // For 15, VAT on top is 1.5 and goes to the even 2; VAT included is 15 / 11 = 1.36, so 1, which
  // leaves 14 net.
  const struct {
    qint64 amount, onTop, net, included;
  } cases[] = {
      {1, 0, 1, 0},         {5, 0, 5, 0},         {15, 2, 14, 1},           {25, 2, 23, 2},
      {35, 4, 32, 3},       {105, 10, 95, 10},    {110, 11, 100, 10},       {12345, 1234, 11223, 1122},
      {1000005, 100000, 909095, 90910}, {11000, 1100, 10000, 1000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VatOnTop(c.amount, tax::kInvoiceRounding), c.onTop) << c.amount;
    // Starting at -1 shows an output that was never written, because 0 is a valid VAT.
    qint64 net = -1, vat = -1;
    SplitVatIncluded(c.amount, net, vat, tax::kInvoiceRounding);
    EXPECT_EQ(net, c.net) << c.amount;
    EXPECT_EQ(vat, c.included) << c.amount;
  }
}

TEST(TaxAmounts, DigitCellsAreRightAligned) {
  EXPECT_EQ(tax::DigitCells(1234567, 11), (QStringList{"", "", "", "", "1", "2", "3", "4", "5", "6", "7"}));
  EXPECT_EQ(tax::BlankCount(1234567, 11), 4);
  EXPECT_EQ(tax::DigitCells(0, 10), (QStringList{"", "", "", "", "", "", "", "", "", "0"}));
  // Zero still takes one cell for its digit, which leaves 10 of 11 blank.
  EXPECT_EQ(tax::BlankCount(0, 11), 10);
  EXPECT_EQ(tax::BlankCount(99999999999LL, 11), 0);
  // Longer than the cells: the last digits stay.
  EXPECT_EQ(tax::DigitCells(123456, 3), (QStringList{"4", "5", "6"}));
  EXPECT_EQ(tax::ReadWhole(" 1,234 "), 1234);
  EXPECT_EQ(tax::ReadWhole(""), 0);
  EXPECT_THROW(tax::ReadWhole("abc"), std::exception);
}

}  // namespace
