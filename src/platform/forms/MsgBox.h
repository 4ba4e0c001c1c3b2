// Message boxes with the classic button/icon flags and answers.
#pragma once
#include <QString>
#include <functional>

namespace vb {
// Buttons
constexpr int vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
              vbYesNo = 4, vbRetryCancel = 5;
// Icons
constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
// Default button
constexpr int vbDefaultButton2 = 256, vbDefaultButton3 = 512;
// Answers
constexpr int vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7;
}  // namespace vb

// Shows a modal message box and returns the answer (vbOK, vbYes ...).
// `flags` is buttons + icon (+ default button), as vbYesNo + vbQuestion.
int MsgBox(const QString& prompt, int flags = vb::vbOKOnly, const QString& title = QString());

// One message as it was shown, for the test scripts.
struct ShownMessage {
  QString title;
  QString text;
  int icon = 0;     // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
  int buttons = 0;  // vbOKOnly, vbYesNo ...
  int defaultAnswer = 0;  // the answer Enter gives (vbYes, vbNo ...)
  int answer = 0;
};
