/*
 * Asks for one line of text in a modal dialog, or takes a queued answer under the test hooks, then
 * treats cancelling alike for both.
 */
#include "InputBox.h"

#include "TestHooks.h"

#include <QInputDialog>
#include <QLineEdit>

namespace forms {

QString InputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText,
                 bool* cancelled) {
  QString text;
  bool ok = false;
  if (testhooks::Active()) {
    ok = testhooks::TakeInputAnswer(ShownMessage{title, prompt, 0, vb::vbOKCancel, 0}, text);
  } else {
    text = QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, defaultText, &ok);
  }
  if (!ok) text.clear();
  // Null when the caller does not ask.
  if (cancelled) *cancelled = !ok;
  return text;
}

}  // namespace forms
