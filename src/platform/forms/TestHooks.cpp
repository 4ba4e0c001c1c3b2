/*
 * Keeps one script for the whole process: queues of prepared answers, handlers for modal forms,
 * and records of what was shown. A test installs it and fills the queues; the dialog functions
 * then take from them instead of waiting for a user. An interaction nobody prepared goes to Fail,
 * except an OK-only message or a popup menu, and still gets a result so that the caller can go on.
 */
#include "TestHooks.h"

#include "Form.h"

#include <QHash>
#include <QQueue>
#include <utility>

namespace testhooks {
namespace {

struct ModalEntry {
  ModalHandler handler;
  bool once = true;
};

struct State {
  bool active = false;
  std::function<void(const QString&)> failure;
  QQueue<int> answers;
  QList<ShownMessage> messages;
  QHash<QString, QList<ModalEntry>> modals;
  QQueue<QString> files;
  QQueue<std::pair<QString, bool>> inputs;  // text, cancelled
  QQueue<int> menuChoices;
  QStringList menus;
  std::function<void(const ShownMessage&)> whileShown;
};

State& S() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static State s;
  return s;
}

// Picks the declining answer: No, Cancel or Abort where the box has one.
int DefaultFor(int buttons) {
  switch (buttons) {
    case vb::vbOKCancel: return vb::vbCancel;
    case vb::vbYesNo: return vb::vbNo;
    case vb::vbYesNoCancel: return vb::vbCancel;
    case vb::vbRetryCancel: return vb::vbCancel;
    case vb::vbAbortRetryIgnore: return vb::vbAbort;
    default: return vb::vbOK;
  }
}

}  // namespace

bool Active() { return S().active; }

void Install(std::function<void(const QString&)> failure) {
  // Answers, handlers and records left by an earlier test are dropped before this one starts.
  S() = State{};
  S().active = true;
  S().failure = std::move(failure);
}

void Uninstall() { S() = State{}; }

void QueueAnswer(int answer) { S().answers.enqueue(answer); }
QList<ShownMessage> Messages() { return S().messages; }
QList<ShownMessage> TakeMessages() {
  QList<ShownMessage> m;
  m.swap(S().messages);
  return m;
}
void ClearMessages() { S().messages.clear(); }

bool HandleMessage(const ShownMessage& shown, int& answer) {
  if (!S().active) return false;
  ShownMessage m = shown;
  // A queued answer goes to any box, OK-only ones included, so a notice shown before a question
  // uses up the answer meant for the question.
  if (!S().answers.isEmpty()) {
    m.answer = S().answers.dequeue();
  } else if (m.buttons == vb::vbOKOnly) {
    m.answer = vb::vbOK;
  } else {
    m.answer = DefaultFor(m.buttons);
    Fail(QStringLiteral("unexpected question: [%1] %2").arg(m.title, m.text));
  }
  S().messages.append(m);
  answer = m.answer;
  // The action is taken out before it runs, so a message box it opens itself does not start it
  // again. The answer is already fixed and the message recorded by then.
  if (auto act = std::exchange(S().whileShown, {})) act(m);
  return true;
}

void WhileNextMessage(std::function<void(const ShownMessage&)> act) { S().whileShown = std::move(act); }

void OnModal(const QString& formName, ModalHandler handler, bool once) {
  S().modals[formName].append({std::move(handler), once});
}

bool HandleModal(Form& form) {
  auto it = S().modals.find(form.Name());
  // The list stays in the hash, empty, once its one-time handlers are used up.
  if (it == S().modals.end() || it->isEmpty()) {
    Fail(QStringLiteral("unexpected modal dialog: %1 (%2)").arg(form.Name(), form.Caption()));
    return false;
  }
  // Copied and removed before the call: the handler may register others or open the same form
  // again, which could invalidate `it`.
  ModalEntry entry = it->first();
  if (entry.once) it->removeFirst();
  entry.handler(form);
  return true;
}

void QueueFileAnswer(const QString& path) { S().files.enqueue(path); }
bool TakeFileAnswer(QString& path) {
  if (S().files.isEmpty()) return false;
  path = S().files.dequeue();
  return true;
}

void QueueInputAnswer(const QString& text, bool cancelled) { S().inputs.enqueue({text, cancelled}); }
bool TakeInputAnswer(const ShownMessage& shown, QString& text) {
  ShownMessage m = shown;
  bool ok = false;
  if (S().inputs.isEmpty()) {
    // `text` is left as the caller passed it here.
    Fail(QStringLiteral("unexpected input box: [%1] %2").arg(m.title, m.text));
  } else {
    const auto [typed, cancelled] = S().inputs.dequeue();
    ok = !cancelled;
    text = ok ? typed : QString();
  }
  m.answer = ok ? vb::vbOK : vb::vbCancel;
  S().messages.append(m);
  return ok;
}

void QueueMenuChoice(int index) { S().menuChoices.enqueue(index); }
int TakeMenuChoice(const QString& title) {
  S().menus << title;
  return S().menuChoices.isEmpty() ? -1 : S().menuChoices.dequeue();
}
QStringList ShownMenus() { return S().menus; }
void ClearMenus() { S().menus.clear(); }

void Fail(const QString& what) {
  if (S().failure) S().failure(what);
}

}  // namespace testhooks
