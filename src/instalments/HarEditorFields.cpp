/*
 * Builds an editor's input boxes and memo, each set in a panel and stored in the caller's control
 * array under its index.
 */
#include "instalments/HarEditorFields.h"

#include "core/EditorFields.h"
#include "core/Globals.h"
#include "core/ModFuncPublic.h"
#include "platform/forms/CallByName.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace instalments {

void MakeFieldBoxes(QWidget* editor, ControlArray<QLineEdit>& boxes, ControlArray<QFrame>& panels,
                    std::initializer_list<int> indexes) {
  for (int i : indexes) {
    // Stored first, because the lines below reach the box through the array.
    boxes.Set(i, new QLineEdit(editor));
    boxes(i)->setObjectName(forms::ControlName("txtUpdate", i));
    boxes(i)->setFrame(false);
    panels.Set(i, FieldPanel(boxes(i), editor));
    panels(i)->setObjectName(forms::ControlName("PLtxtBack", i));
    boxes(i)->installEventFilter(editor);
  }
}

QPlainTextEdit* MakeMemo(QWidget* editor, ControlArray<QFrame>& panels, int index, int maxBytes) {
  auto* memo = new QPlainTextEdit(editor);
  memo->setObjectName(forms::ControlName("txtUpdate", index));
  memo->setFrameShape(QFrame::NoFrame);
  memo->setTabChangesFocus(true);
  // Room for three text lines, plus 8 pixels for the margins around them.
  memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 8);
  memo->installEventFilter(editor);
  QObject::connect(memo, &QPlainTextEdit::textChanged, editor, [memo, maxBytes] {
    // textChanged also fires for text set by code, so gBusy must be non-zero while a loader fills
    // the memo, or its text would be limited like typed text.
    if (gBusy == 0) LimitBytes(memo, maxBytes);
  });
  panels.Set(index, FieldPanel(memo, editor));
  panels(index)->setObjectName(forms::ControlName("PLtxtBack", index));
  return memo;
}

}  // namespace instalments
