// Parts shared by the sender's borderless dialogs.
#pragma once
#include "platform/forms/ControlArray.h"

#include <QString>
#include <functional>

class Form;
class QFrame;
class QPushButton;

// The title picture: the caption in bold, `top(0)` (no command) and `top(1)`
// (closes the dialog, not while busy). The dialog is dragged by it and by
// its body.
QFrame* SmsDialogTitle(Form* dialog, const QString& caption, ControlArray<QPushButton>& top);
// F12 anywhere in the dialog runs `press`.
void SmsDialogF12(Form* dialog, std::function<void()> press);
