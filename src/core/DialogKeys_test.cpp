/*
 * Runs HandleDialogKey over a table of keys, idle and busy, checking its result and the button it
 * presses.
 */
#include "DialogKeys.h"

#include "Globals.h"

#include <Qt>
#include <gtest/gtest.h>

TEST(DialogKeysTest, RunKeysAndEscPressTheirButtonOnlyWhileIdle) {
  const struct {
    const char* what;
    int key;
    bool busy;
    bool handled;
    int pressed;  // -1: none
  } cases[] = {
      {"a run key", Qt::Key_F12, false, true, 0},
      {"the other run key", Qt::Key_F2, false, true, 0},
      {"Esc", Qt::Key_Escape, false, true, 1},
      {"another key", Qt::Key_F6, false, false, -1},
      {"any key while busy", Qt::Key_F2, true, true, -1},
  };
  for (const auto& c : cases) {
    gBusy = c.busy ? -1 : 0;
    // Reset for each case, so -1 afterwards proves that `click` was not called.
    int pressed = -1;
    EXPECT_EQ(HandleDialogKey(c.key, {Qt::Key_F12, Qt::Key_F2}, [&](int i) { pressed = i; }), c.handled) << c.what;
    EXPECT_EQ(pressed, c.pressed) << c.what;
  }
  // The flag is global; later tests must find it idle.
  gBusy = 0;
}
