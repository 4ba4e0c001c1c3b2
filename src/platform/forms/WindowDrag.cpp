/*
 * An event filter on each handle widget turns a button press into a move of the top-level window,
 * offering it to the window system first and otherwise following the pointer until release.
 */
#include "platform/forms/WindowDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

// Hands the move to the window system where it can take it; elsewhere
// (an offscreen or a virtual display) follows the pointer itself.
class WindowDragger : public QObject {
 public:
  WindowDragger(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (!window_) return false;
    QWidget* top = window_->window();
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (QWindow* w = top->windowHandle(); w && w->startSystemMove()) return true;
        // Kept for the whole drag: a press at (110, 60) on a frame at (100, 50) stores (10, 10),
        // so a pointer at (210, 160) puts the frame at (200, 150).
        offset_ = me->globalPosition().toPoint() - top->frameGeometry().topLeft();
        dragging_ = true;
        return true;
      }
      case QEvent::MouseMove:
        if (!dragging_) return false;
        top->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - offset_);
        return true;
      case QEvent::MouseButtonRelease:
        if (!dragging_) return false;
        dragging_ = false;
        return true;
      default: return false;
    }
  }

 private:
  // Turns null if the window is destroyed before a handle.
  QPointer<QWidget> window_;
  QPoint offset_;
  bool dragging_ = false;
};

}  // namespace

void DragWindowBy(QWidget* window, std::initializer_list<QWidget*> handles) {
  for (QWidget* handle : handles) {
    if (!handle) continue;
    // The handle owns its filter, so both are deleted together.
    handle->installEventFilter(new WindowDragger(window, handle));
  }
}

}  // namespace forms
