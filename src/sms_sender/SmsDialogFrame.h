// The frame of the sender's borderless dialogs.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Caption, and a title bar `picture` that drags the window, holding the bold
// title label (index 1) and the close button topFunc(1) (not while busy).
// Returns the dialog's layout for the rest.
QVBoxLayout* BuildSmsDialogFrame(Form* f, const QString& title, QFrame*& picture, ControlArray<QLabel>& titleLabel,
                                 ControlArray<QPushButton>& topFunc);
