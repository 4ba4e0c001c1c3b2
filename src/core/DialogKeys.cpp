/*
 * Routes the keys and buttons of a two-button dialog to run or close, doing neither while gBusy is
 * nonzero.
 */
#include "DialogKeys.h"

#include "ErrorTrap.h"
#include "Globals.h"
#include "platform/forms/Form.h"

#include <Qt>
#include <algorithm>

bool HandleDialogKey(int key, std::initializer_list<int> runKeys, const std::function<void(int)>& click) {
  if (gBusy != 0) return true;
  if (std::find(runKeys.begin(), runKeys.end(), key) != runKeys.end()) {
    click(0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    click(1);
    return true;
  }
  return false;
}

void RunOrClose(Form* dialog, int index, const std::function<void()>& run) {
  if (gBusy != 0) return;
  if (index == 1) {
    dialog->Unload();
    return;
  }
  // An index other than 0 or 1 does nothing.
  if (index == 0) Trap(run);
}
