// Moving a borderless window: pressing a mouse button on one of its handles
// (a title picture, the window's own background) and dragging moves the
// window, as a title bar would.
//
//   forms::DragWindowBy(this, {Picture1, this});
#pragma once
#include <initializer_list>

class QWidget;

namespace forms {

// Each handle moves the top-level window of `window`. A control on a handle
// that takes its own presses (a button, a field) keeps them; a press on a
// label passes through to the handle.
void DragWindowBy(QWidget* window, std::initializer_list<QWidget*> handles);

}  // namespace forms
