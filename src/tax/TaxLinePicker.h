// The frame of the two pickers of a tax invoice line's source (a partner's
// trades; the payments or purchases): their grid, the choose and close
// buttons under it with a note at their left, and their keys. A double-click
// or Enter on a row, F2 or the choose button hands the active row to the
// editor's line that Tag names ("TAX" and the line 1 to 4) and closes; a Tag
// that names no line closes without writing. Esc closes.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QPushButton;
class QVBoxLayout;
class Spread;
class dlgUpdateTax;

class TaxLinePicker : public Form {
 public:
  void BtnFunc_Click(int index);  // 0 choose, 1 close; nothing while busy

  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;

 protected:
  explicit TaxLinePicker(const QString& name);

  // The grid, taking the room, and the buttons' row with `note`, under `root`.
  void AddGridAndButtons(QVBoxLayout* root, const QString& note);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  // Whether the choose button does anything now.
  virtual bool CanChoose() const { return true; }
  // The active row into line `line` of `editor`.
  virtual void TakeRow(dlgUpdateTax& editor, int line) = 0;
};
