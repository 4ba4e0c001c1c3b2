// Typing helpers of the editors' text boxes, shared by every subsystem.
//
//   InstallFocusTint(txtUpdate(3), PLtxtBack(3));   // kFocusTint while focused
//   InstallNumericKeys(txtUpdate(6));               // digits, "-", "." and "/" only
//   InstallByteLimit(txtUpdate(1), 60);             // at most 60 cp949 bytes
//   InstallWholeWonField(txtUpdate(2));             // "12,345": whole won, digits only
#pragma once
#include "platform/forms/ControlArray.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class MonthView;
class QBoxLayout;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

// The background tint of a focused white text box, together with its panel.
// Works for line edits and plain-text memos alike; a box with another
// background (read-only keys, fields filled by pickers) keeps it.
void InstallFocusTint(QWidget* box, QWidget* panel);

// Number fields: only "-", ".", "/", the digits, Enter, Tab and Backspace get through.
void InstallNumericKeys(QLineEdit* box);
// Phone fields: only the digits and "-" (with Enter, Tab and Backspace).
void InstallPhoneKeys(QLineEdit* box);

// Amounts in whole won: only the digits (and, with `negative`, one leading
// "-"), Enter, Tab and Backspace get through, typed or pasted; each change
// shows "#,##0" with the caret at the end, at most 12 digits (15 characters
// grouped); Ctrl+A and the focus select the whole amount.
void InstallWholeWonField(QLineEdit* box, bool negative = false);
// The amount of such a field: nothing for an empty text or one that is no
// whole number ("-", "1.5").
std::optional<qint64> WholeWonValue(const QString& text);

// A box at least wide enough to show `chars` digits of its font.
void KeepBoxWideFor(QLineEdit* box, int chars);

// Keeps the box within `maxBytes` cp949 bytes while typing, except while busy
// (a loader's text is never cut).
void InstallByteLimit(QLineEdit* box, int maxBytes);

// The panel around a text box (PLtxtBack), which InstallFocusTint tints with it.
QFrame* FieldPanel(QWidget* box, QWidget* parent);
// The grey of the fields that a picker or the calendar fills.
void GreyField(QWidget* box);

// The calendar panel beside an editor's date field (PlMonthView): a framed
// month calendar with "오늘로" and "취소" below it, hidden until the date
// button shows it. It floats over the editor, in no layout of it, so that
// showing it neither squeezes the calendar nor makes the editor grow.
struct CalendarPanel {
  QFrame* frame;
  MonthView* view;
  QPushButton* today;
  QPushButton* cancel;
};
CalendarPanel MakeCalendarPanel(QWidget* parent);
// The date button of such a panel: hides a shown panel, else shows it on the
// field's date "YYYY-MM-DD" (today when it has none) with the focus in it,
// at its own size, below `anchor` (the widget with the focus when none is
// given) or above it where the editor has no room below, inside the editor.
void ToggleCalendarPanel(QFrame* panel, MonthView* view, const QString& isoDate, QWidget* anchor = nullptr);
// Shows the panel so placed, raised, whatever its calendar shows.
void ShowCalendarPanel(QFrame* panel, QWidget* anchor = nullptr);

// Where an editor's save and close buttons go and how Enter treats them.
struct SaveCloseButtons {
  QString close = QStringLiteral("닫기(&E)");
  // At the right of a new row added to `into`; else at the end of `into`.
  bool newRow = true;
  // Named "BtnFunc(0)" and "BtnFunc(1)", as openers and tests reach them, and
  // never pressed by Enter in a field.
  bool named = false;
};
// An editor's save and close buttons, buttons(0) "저장(F2)" and buttons(1)
// `how.close`, each pressing click(i).
void AddSaveCloseButtons(QWidget* owner, QBoxLayout* into, ControlArray<QPushButton>& buttons,
                         const std::function<void(int)>& click, const SaveCloseButtons& how = {});

// A text box on a panel of its own (the box 2 pixels inside it), the panel
// a child of `parent`: gives the box, the panel into `panel`.
QLineEdit* NewPanelBox(QWidget* parent, QFrame*& panel);
