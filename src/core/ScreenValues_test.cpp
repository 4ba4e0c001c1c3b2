/*
 * Pins down the conversions between shown text and bound values, and the Tag and child lookups on
 * real widgets.
 */
#include "core/ScreenValues.h"

#include "platform/db/DbError.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(ScreenValues, AmountsShowAndReadBackInWholeWon) {
  const struct {
    qint64 amount;
    const char* blank;  // WonZero::Blank
    const char* shown;  // WonZero::Shown
  } cases[] = {{0, "", "0"},
               {7, "7", "7"},
               {1000, "1,000", "1,000"},
               {-1234567, "-1,234,567", "-1,234,567"},
               {100000000000, "100,000,000,000", "100,000,000,000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Won(c.amount), QString::fromLatin1(c.blank));
    EXPECT_EQ(Won(c.amount, WonZero::Shown), QString::fromLatin1(c.shown));
    // The default, blank form is the one read back, so the row for 0 also proves that an empty
    // text reads as 0.
    EXPECT_EQ(ReadWon(Won(c.amount)), c.amount);
  }
  EXPECT_EQ(ReadWon(" 2.5 "), 3);  // half away from zero
  EXPECT_EQ(ReadWon("-2.5"), -3);
  EXPECT_DOUBLE_EQ(ReadAmount("1,234.5"), 1234.5);
  // Text without digits must throw; read as 0 it would pass for a blank field.
  EXPECT_THROW(ReadAmount("열"), adodb::DbError);
}

TEST(ScreenValues, KeysAndNumbersBindNullWhenNone) {
  // A plain QVariant() is null too but carries no type, so the metaType test is what tells the
  // typed NULL from it.
  const auto isTypedNull = [](const QVariant& v) { return v.isNull() && v.metaType() == QMetaType::fromType<qint64>(); };
  EXPECT_TRUE(isTypedNull(KeyOrNull(qint64(0))));
  EXPECT_EQ(KeyOrNull(qint64(17)), QVariant(qint64(17)));
  // Blank and unreadable keys both give NULL, whereas NumberOrNull below throws on the same word.
  for (const char* none : {"", "  ", "열"}) EXPECT_TRUE(isTypedNull(KeyOrNull(QString::fromUtf8(none)))) << none;
  EXPECT_EQ(KeyOrNull(QStringLiteral(" 42 ")), QVariant(qint64(42)));
  EXPECT_TRUE(isTypedNull(NumberOrNull(QStringLiteral(" "))));
  EXPECT_EQ(NumberOrNull(QStringLiteral("1,200,000")), QVariant(qint64(1200000)));
  EXPECT_THROW(NumberOrNull(QStringLiteral("열")), adodb::DbError);
}

TEST(ScreenValues, TagsAndControlsOfAnotherScreen) {
  // A QWidget needs a QApplication, so the test program has to create one before this runs.
  QWidget form;
  auto* label = new QLabel(&form);
  label->setObjectName("LblTotal(2)");
  SetTagOf(label, " 42 ");
  EXPECT_EQ(TagOf(label), " 42 ");  // as stored, untrimmed
  EXPECT_EQ(Child<QLabel>(&form, "LblTotal(2)"), label);
  EXPECT_EQ(Child<QLabel>(&form, "LblTotal(3)"), nullptr);
  EXPECT_EQ(Child<QLabel>(nullptr, "LblTotal(2)"), nullptr);
}

}  // namespace
