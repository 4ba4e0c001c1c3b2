// Parts shared by the sender's borderless dialogs.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QList>
#include <QString>
#include <functional>

class Form;
class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

// The title picture: the caption in bold, `top(0)` (no command) and `top(1)`
// (closes the dialog, not while busy). The dialog is dragged by it and by
// its body.
QFrame* SmsDialogTitle(Form* dialog, const QString& caption, ControlArray<QPushButton>& top);
// F12 anywhere in the dialog runs `press`.
void SmsDialogF12(Form* dialog, std::function<void()> press);
// The arrow keys of a text box among the dialog's fields: Left or Up with
// the caret at the start gives the focus to `before`, Right or Down with the
// caret at the end (or over a selection) to `after`. True when the key moved
// the focus; a null neighbour leaves the key to the box.
bool SmsFieldArrowWalk(QLineEdit* box, int key, QWidget* before, QWidget* after);

// One account field of the settings dialogs: its box, its column in the
// account row, and its name in the required-field message (empty when the
// field may stay empty).
struct SmsAccountField {
  QLineEdit* box;
  QString column;
  QString required;
};
// Fills the boxes from the current row of gAdoRs, each value trimmed and
// then passed through `shown` where given (a sealed password opened).
void LoadSmsAccountFields(const QList<SmsAccountField>& fields,
                          const std::function<QString(const SmsAccountField&, const QString&)>& shown = {});
// The save's check: the required fields in order, the first empty one
// reported (CheckRequired) and false.
bool CheckSmsAccountFields(const QList<SmsAccountField>& fields);
