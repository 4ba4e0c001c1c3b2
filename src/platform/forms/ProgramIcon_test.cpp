#include "platform/forms/ProgramIcon.h"

#include <QApplication>
#include <gtest/gtest.h>

// The icon is a picture the programs carry: without it every title bar
// shows the toolkit's badge.
TEST(ProgramIconTest, EveryWindowOfTheProgramShowsTheSuitesIcon) {
  ASSERT_FALSE(ProgramIcon().isNull());
  EXPECT_EQ(ProgramIcon().pixmap(256, 256).size(), QSize(256, 256));
  UseProgramIcon();
  EXPECT_FALSE(QApplication::windowIcon().pixmap(32, 32).isNull());
}
