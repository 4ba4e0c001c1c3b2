// The keys of a dialog with a run button BtnFunc(0) and a close button
// BtnFunc(1):
//
//   bool dlgGoodSelect::Form_KeyDown(int key, Qt::KeyboardModifiers) {
//     return HandleDialogKey(key, {Qt::Key_F2}, [this](int i) { BtnFunc_Click(i); });
//   }
#pragma once
#include <functional>

class Form;
#include <initializer_list>

// While gBusy is set every key is swallowed; a key of `runKeys` presses
// button 0 through `click`, Esc button 1. True when the key was handled.
bool HandleDialogKey(int key, std::initializer_list<int> runKeys, const std::function<void(int)>& click);
// Button `index` of such a dialog: nothing while busy; 1 unloads `dialog`;
// 0 runs `run` in the error trap.
void RunOrClose(Form* dialog, int index, const std::function<void()>& run);
