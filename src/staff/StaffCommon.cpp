/*
 * Small helpers for the staff forms: one turns box text into a database value, the others let the
 * keyboard move between input boxes. The key handling is done by event filters installed on a box
 * and owned by it, so they need no clean-up. The arrow filter asks CaretOf whether the caret is at
 * an edge, and Neighbour for the box to go to.
 */
#include "staff/StaffCommon.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "platform/forms/CallByName.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace staff {

// Blank text becomes a null that still has the string type: "  " gives null, " a " gives "a".
QVariant TextOrNull(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant(QMetaType::fromType<QString>());
  return t;
}

namespace {

QWidget* Neighbour(QWidget* from, bool forward) {
  QWidget* w = from;
  // The focus chain is a ring, so coming back to the start ends the search. The limit of 500 steps
  // ends it in case the start is not met again.
  for (int guard = 0; guard < 500; ++guard) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == from) return nullptr;
    // Passes over what Tab could not reach either: widgets of another window, disabled or hidden
    // ones, and those without tab focus.
    if (w->window() == from->window() && w->isEnabled() && w->isVisibleTo(from->window()) &&
        (w->focusPolicy() & Qt::TabFocus))
      return w;
  }
  return nullptr;
}

// Where the caret of a box stands: at the start, at the end (or over a
// selection), for a single-line field and a memo alike.
struct Caret {
  bool atStart;
  bool atEndOrSelection;
};

// An empty field is at its start and its end at once, so arrows leave it both ways. A selection
// counts as the end but not as the start. Any other widget gives false twice and keeps its arrows.
Caret CaretOf(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box))
    return {line->cursorPosition() == 0 && !line->hasSelectedText(),
            line->cursorPosition() == line->text().size() || line->hasSelectedText()};
  if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
    const QTextCursor c = memo->textCursor();
    return {c.position() == 0 && !c.hasSelection(), c.atEnd() || c.hasSelection()};
  }
  return {false, false};
}

class ArrowKeys : public QObject {
 public:
  explicit ArrowKeys(QWidget* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    const Caret caret = CaretOf(box_);
    bool forward;
    if ((key == Qt::Key_Left || key == Qt::Key_Up) && caret.atStart)
      forward = false;
    else if ((key == Qt::Key_Right || key == Qt::Key_Down) && caret.atEndOrSelection)
      forward = true;
    else
      return false;
    if (QWidget* next = Neighbour(box_, forward)) next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // The key is used up even when there is no neighbour to go to.
    return true;
  }

 private:
  QWidget* box_;
};

// Enter of the main keys and of the keypad on a combo box whose list is
// closed; an open list keeps Enter for its choice.
class ComboEnter : public QObject {
 public:
  ComboEnter(QComboBox* combo, std::function<void()> next) : QObject(combo), combo_(combo), next_(std::move(next)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (combo_->view() && combo_->view()->isVisible()) return false;
    // While busy, Enter is swallowed without moving on.
    if (gBusy == 0) next_();
    return true;
  }

 private:
  QComboBox* combo_;
  std::function<void()> next_;
};

}  // namespace

void InstallArrowKeys(QWidget* box) { box->installEventFilter(new ArrowKeys(box)); }

// The combo keeps next for as long as it lives, so whatever next captures must last that long.
void InstallComboEnter(QComboBox* combo, std::function<void()> next) {
  combo->installEventFilter(new ComboEnter(combo, std::move(next)));
}

}  // namespace staff
