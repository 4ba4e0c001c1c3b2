/*
 * Splits text into whole code points and sends each straight to the given widget, with a key code
 * worked out for ASCII alone.
 */
#include "TypeText.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

namespace testsupport {

namespace {

// The key a keyboard would report: the letter or digit key for ASCII, none otherwise.
Qt::Key KeyOf(char32_t c) {
  // Qt's letter keys carry the capitals' codes: 'c' gives Key_A + 2, Key_C, as 'C' does below.
  if (c >= 'a' && c <= 'z') return Qt::Key(Qt::Key_A + int(c - 'a'));
  if (c >= 0x20 && c < 0x7F) return Qt::Key(int(c));
  return Qt::Key_unknown;
}

}  // namespace

void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString one(text.at(i));
    // Skips the low half, which would otherwise be sent again.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      one += text.at(++i);
    const char32_t code = one.toUcs4().value(0);
    QTest::sendKeyEvent(QTest::Click, widget, KeyOf(code), one, Qt::NoModifier);
  }
}

void PressReturnAtStart(QPlainTextEdit* memo) {
  memo->setFocus();
  QTextCursor start = memo->textCursor();
  start.movePosition(QTextCursor::Start);
  // textCursor() returned a copy, so the move counts only once set back.
  memo->setTextCursor(start);
  QTest::keyClick(memo, Qt::Key_Return);
}

}  // namespace testsupport
