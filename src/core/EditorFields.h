// Typing helpers of the editors' text boxes, shared by every subsystem.
//
//   InstallFocusTint(txtUpdate(3), PLtxtBack(3));   // kFocusTint while focused
//   InstallNumericKeys(txtUpdate(6));               // digits, "-", "." and "/" only
//   InstallByteLimit(txtUpdate(1), 60);             // at most 60 cp949 bytes
//   InstallWholeWonField(txtUpdate(2));             // "12,345": whole won, digits only
#pragma once
#include <QtGlobal>
#include <optional>

class QFrame;
class QLineEdit;
class QWidget;

// The background tint of a focused white text box, together with its panel.
// Works for line edits and plain-text memos alike; a box with another
// background (read-only keys, fields filled by pickers) keeps it.
void InstallFocusTint(QWidget* box, QWidget* panel);

// The frame panel of an editor field (its PLtxtBack): the box inside a thin
// frame that takes the focus tint together with it.
QFrame* FieldPanel(QWidget* box, QWidget* parent);
// The grey ground of a field that a picker or the calendar fills.
void GreyPickedField(QWidget* box);

// Number fields: only "-", ".", "/", the digits, Enter, Tab and Backspace get through.
void InstallNumericKeys(QLineEdit* box);

// Amounts in whole won: only the digits (and, with `negative`, one leading
// "-"), Enter, Tab and Backspace get through, typed or pasted; each change
// shows "#,##0" with the caret at the end, within 15 cp949 bytes.
void InstallWholeWonField(QLineEdit* box, bool negative = false);
// The amount of such a field: nothing for an empty text or one that is no
// whole number ("-", "1.5").
std::optional<qint64> WholeWonValue(const QString& text);

// Keeps the box within `maxBytes` cp949 bytes while typing, except while busy
// (a loader's text is never cut).
void InstallByteLimit(QLineEdit* box, int maxBytes);
