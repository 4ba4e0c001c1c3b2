/*
 * Checks the whole-won amount field through key events and through text set by the program. The
 * tests look at the grouped text, the selection and the value read back from it.
 */
#include "core/EditorFields.h"
#include "tests/support/MarrowbyTest.h"
#include "tests/support/TypeText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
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
    // Typed text meets the key filter first, while setText is cleaned only by the textChanged
    // handler. With "12-34" typed, the minus is refused because the caret is no longer at the
    // start.
    if (c.typed) testsupport::TypeText(&box, QString::fromUtf8(c.input));
    else box.setText(QString::fromUtf8(c.input));
    EXPECT_EQ(box.text(), QString::fromUtf8(c.shown)) << c.input;
  }
}

// Ctrl+A and the focus select the amount, so typing replaces it: 135,000
// never becomes 51,350,000,000.
TEST_F(WholeWonFieldTest, CtrlAAndTheFocusSelectTheAmountToTypeOver) {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* box = new QLineEdit(&window);
  new QVBoxLayout(&window);
  window.layout()->addWidget(before);
  window.layout()->addWidget(box);
  InstallWholeWonField(box);
  window.show();
  // Focus events need an active window, and the selection tested here depends on them.
  QApplication::setActiveWindow(&window);
  box->setText("135000");
  box->setFocus();
  box->setCursorPosition(0);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->selectedText(), "135,000");
  testsupport::TypeText(box, "50000");
  EXPECT_EQ(box->text(), "50,000");

  // Leaving the box and coming back produces a fresh FocusIn.
  before->setFocus();
  box->setFocus(Qt::MouseFocusReason);
  // The selection is made by a zero timer, so pending events must run before it can be seen.
  QApplication::processEvents();
  EXPECT_EQ(box->selectedText(), "50,000");
  testsupport::TypeText(box, "7");
  EXPECT_EQ(box->text(), "7");
  // More digits than an amount holds are refused.
  testsupport::TypeText(box, "123456789012345");
  // The 7 already there leaves room for 11 more digits, 12345678901; the remaining 2345 is
  // refused.
  EXPECT_EQ(WholeWonValue(box->text()), 712345678901);
}

// Blanks around the number and commas are ignored, while a text without a whole number gives no
// value instead of 0.
TEST_F(WholeWonFieldTest, ValueOfTheField) {
  EXPECT_EQ(WholeWonValue("12,345"), 12345);
  EXPECT_EQ(WholeWonValue(" -1,000 "), -1000);
  EXPECT_EQ(WholeWonValue(""), std::nullopt);
  EXPECT_EQ(WholeWonValue("-"), std::nullopt);
  EXPECT_EQ(WholeWonValue("1.5"), std::nullopt);
}

}  // namespace
