// The frame of the two discount-rate editors (dlgUpdateDiscount1 for a
// customer level, dlgUpdateDiscount2 for a period): the heading, the use
// choice, save and close with F2 and Esc, and the end of a save.
#pragma once
#include "codes/DiscountRates.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class QFormLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class RateEditor : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
 public:
  bool pboolAdd = false;

  ControlArray<QRadioButton> OptUseType;  // 1 " 사  용", 0 " 안  함"
  ControlArray<QPushButton> BtnFunc;      // 0 save, 1 close

  void BtnFunc_Click(int index);
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 protected:
  explicit RateEditor(const QString& name);

  // The heading; the editor's own rows go into the form returned.
  QFormLayout* BeginLayout();
  // The use row, the note on the required fields and the buttons; "사용" chosen.
  void EndLayout(QFormLayout* form);
  // The row's status as the use choice gives it: "0" for " 안  함", else "1".
  QString UseStatus() const;
  // After the insert: a duplicate is refused with its message; a saved rate
  // is announced, frmDiscount's list `listIndex` reloaded and the editor closed.
  void FinishSave(codes::RateSave saved, const QString& duplicate, const QString& duplicateTitle, const QString& done,
                  const QString& doneTitle, int listIndex);

  virtual void Save() = 0;

 private:
  QVBoxLayout* root_ = nullptr;
};
