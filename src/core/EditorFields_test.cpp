#include "core/EditorFields.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class WholeWonFieldTest : public MarrowbyTest {};

TEST_F(WholeWonFieldTest, KeepsWholeWonAsTypedOrWritten) {
  const struct {
    bool negative;
    bool typed;
    const char* input;
    const char* shown;
  } cases[] = {
      {false, true, "1a2.3-45", "12,345"}, {false, true, "-5", "5"},          {true, true, "-1234", "-1,234"},
      {true, true, "12-34", "1,234"},      {false, false, "₩1,2a3", "123"},   {true, false, "-7,000", "-7,000"},
      {false, false, "-7,000", "7,000"},
  };
  for (const auto& c : cases) {
    QLineEdit box;
    InstallWholeWonField(&box, c.negative);
    if (c.typed) testsupport::TypeText(&box, QString::fromUtf8(c.input));
    else box.setText(QString::fromUtf8(c.input));
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown)) << c.input;
  }
}

TEST_F(WholeWonFieldTest, ValueOfTheField) {
  EXPECT_EQ(WholeWonValue("12,345"), 12345);
  EXPECT_EQ(WholeWonValue(" -1,000 "), -1000);
  EXPECT_EQ(WholeWonValue(""), std::nullopt);
  EXPECT_EQ(WholeWonValue("-"), std::nullopt);
  EXPECT_EQ(WholeWonValue("1.5"), std::nullopt);
}

}  // namespace
