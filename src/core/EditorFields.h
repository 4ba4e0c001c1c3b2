// Typing helpers of the editors' text boxes, shared by every subsystem.
//
//   InstallFocusTint(txtUpdate(3), PLtxtBack(3));   // kFocusTint while focused
//   InstallNumericKeys(txtUpdate(6));               // digits, "-", "." and "/" only
//   InstallByteLimit(txtUpdate(1), 60);             // at most 60 cp949 bytes
#pragma once

class QLineEdit;
class QWidget;

// The background tint of a focused white text box, together with its panel.
// Works for line edits and plain-text memos alike; a box with another
// background (read-only keys, fields filled by pickers) keeps it.
void InstallFocusTint(QWidget* box, QWidget* panel);

// Number fields: only "-", ".", "/", the digits, Enter, Tab and Backspace get through.
void InstallNumericKeys(QLineEdit* box);

// Keeps the box within `maxBytes` cp949 bytes while typing, except while busy
// (a loader's text is never cut).
void InstallByteLimit(QLineEdit* box, int maxBytes);
