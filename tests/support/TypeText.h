// Types text into a widget as real key events, one per character.
//
// QTest::keyClicks turns each character into Latin-1 and so cannot type
// Hangul (it aborts). TypeText sends every character, Hangul and symbols
// included, as a key press and release carrying the character as the event's
// text, which is what line edits, masks and input filters read.
#pragma once
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace testsupport {

// Sends each character (a surrogate pair counts as one) of `text` to `widget`.
void TypeText(QWidget* widget, const QString& text);
// Puts the caret at the start of `memo`, which takes the focus, and presses Return there.
void PressReturnAtStart(QPlainTextEdit* memo);

}  // namespace testsupport
