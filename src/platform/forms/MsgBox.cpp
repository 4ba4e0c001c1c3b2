#include "MsgBox.h"

#include "Form.h"
#include "TestHooks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace vb;

namespace {

int DefaultAnswer(int buttons, int flags) {
  const int which = (flags & vbDefaultButton3) ? 2 : (flags & vbDefaultButton2) ? 1 : 0;
  static const QList<QList<int>> answers = {
      {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore},
      {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel}};
  const auto& list = answers.value(buttons, {vbOK});
  return list.value(which, list.first());
}

// The window system appends the program's name to every window title, so a
// title that begins with it ("Norvo렌탈관리 - 오류!!!") would name it twice.
QString MsgBoxWindowTitle(const QString& title) {
  const QString program = QApplication::applicationDisplayName();
  const QString lead = program + QStringLiteral(" - ");
  if (!program.isEmpty() && title.startsWith(lead) && title.size() > lead.size()) return title.mid(lead.size());
  return title;
}

}  // namespace

int MsgBox(const QString& prompt, int flags, const QString& title) {
  ShownMessage shown;
  shown.text = prompt;
  shown.title = title.isEmpty() ? QApplication::applicationDisplayName() : title;
  shown.buttons = flags & 0x7;
  shown.icon = flags & 0x70;
  shown.defaultAnswer = DefaultAnswer(shown.buttons, flags);

  int answer = 0;
  if (testhooks::HandleMessage(shown, answer)) return answer;

  // Over the window that asked, not in a corner of the screen.
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(MsgBoxWindowTitle(shown.title));
  // Plain text always: a message may carry a peer's text (a service's error,
  // a server's answer), whose markup must show as it is, never render or link.
  box.setTextFormat(Qt::PlainText);
  box.setText(prompt);
  switch (shown.icon) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
  }
  struct Btn { int answer; const char* text; QMessageBox::ButtonRole role; };
  static const QList<QList<Btn>> layouts = {
      {{vbOK, "확인", QMessageBox::AcceptRole}},
      {{vbOK, "확인", QMessageBox::AcceptRole}, {vbCancel, "취소", QMessageBox::RejectRole}},
      {{vbAbort, "중단", QMessageBox::RejectRole}, {vbRetry, "다시 시도", QMessageBox::AcceptRole},
       {vbIgnore, "무시", QMessageBox::AcceptRole}},
      {{vbYes, "예", QMessageBox::YesRole}, {vbNo, "아니요", QMessageBox::NoRole},
       {vbCancel, "취소", QMessageBox::RejectRole}},
      {{vbYes, "예", QMessageBox::YesRole}, {vbNo, "아니요", QMessageBox::NoRole}},
      {{vbRetry, "다시 시도", QMessageBox::AcceptRole}, {vbCancel, "취소", QMessageBox::RejectRole}}};
  const int def = shown.defaultAnswer;
  QHash<QAbstractButton*, int> map;
  for (const Btn& b : layouts.value(shown.buttons, layouts.first())) {
    QPushButton* pb = box.addButton(QString::fromUtf8(b.text), b.role);
    map.insert(pb, b.answer);
    if (b.answer == def) box.setDefaultButton(pb);
  }
  // A message must be readable even while a screen shows the hourglass.
  const int pointer = MousePointer();
  if (pointer == vbHourglass) QApplication::setOverrideCursor(Qt::ArrowCursor);
  box.exec();
  if (pointer == vbHourglass) QApplication::restoreOverrideCursor();
  return map.value(box.clickedButton(), shown.buttons == vbOKOnly ? vbOK : vbCancel);
}
