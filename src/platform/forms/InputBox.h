// The classic input box: a prompt, one line of text, OK and Cancel.
//
//   bool cancelled = false;
//   const QString mail = forms::InputBox(this, "이메일 주소를 기재하여 주십시오.", "전자세금계산서", {}, &cancelled);
//
// Under a test script no dialog opens: the box is recorded among the shown
// messages (its prompt as the text, vbOKCancel as the buttons) and takes the
// next answer the test queued with testhooks::QueueInputAnswer; an unexpected
// box fails the test and is cancelled.
#pragma once
#include <QString>

class QWidget;

namespace forms {

// The text typed, or the empty text when cancelled (`cancelled` tells which).
QString InputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& defaultText = QString(),
                 bool* cancelled = nullptr);

}  // namespace forms
