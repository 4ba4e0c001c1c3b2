// The fields both instalment editors build alike: frameless boxes in their
// tinted panels, named as openers and tests reach them ("txtUpdate(3)",
// "PLtxtBack(3)"), with the editor watching their keys.
#pragma once
#include "platform/forms/ControlArray.h"

#include <initializer_list>

class QFrame;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QWidget;

namespace instalments {

// The one-line boxes `boxes(i)` in their panels `panels(i)`.
void MakeFieldBoxes(QWidget* editor, ControlArray<QLineEdit>& boxes, ControlArray<QFrame>& panels,
                    std::initializer_list<int> indexes);
// The memo "txtUpdate(index)", three lines high, in its panel `panels(index)`;
// Tab leaves it, and typing keeps it within `maxBytes` cp949 bytes (a
// loader's text is never cut).
QPlainTextEdit* MakeMemo(QWidget* editor, ControlArray<QFrame>& panels, int index, int maxBytes);

}  // namespace instalments
