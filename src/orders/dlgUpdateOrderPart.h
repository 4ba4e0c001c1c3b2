// The partial extension of an order ("대여 연장처리"): some goods of a stored
// order are rented on under a new order, from the old order's return to a
// new return. The order form writes the old return into txtSDt(0..2), calls
// Sp_GetOrderSub(key) and shows the dialog modally; the dialog writes nothing
// to the old order (OrderExtension).
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

#include <QPixmap>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Spread;

class dlgUpdateOrderPart : public Form {
  Q_OBJECT
 public:
  dlgUpdateOrderPart();

  // Loads the order's goods lines, every one chosen.
  Q_INVOKABLE void Sp_GetOrderSub(int nRentKey);

  QLabel* lblRentKey;  // Tag: the old order's key; the new one's once saved
  QLabel* Label5;
  ControlArray<QLineEdit> txtSDt, txtEDt;  // 0 date, 1 hour, 2 minute
  ControlArray<QFrame> PlSDt, PlEDt;
  QLabel* PlOrderDate;  // Tag: the period's length as text
  ControlArray<QLineEdit> txtUpdate;  // 17: the extension total
  QComboBox* CbTax;     // 0 "없음", 1 "별도", 2 "포함"
  QCheckBox* Check1;    // all lines or none
  Spread* fpSpread;
  QLabel* lblCnt;
  ControlArray<QPushButton> BtnFunc;  // 0 save, 1 close
  QPixmap ImgStatus[2];  // not chosen, chosen

  int nSelectCnt = 0;

  // Handlers, as the controls run them.
  void BtnFunc_Click(int index);
  void Check1_Click();
  void CbTax_Click();
  void fpSpread_Click(int col, int row);
  void PeriodBox_Change(bool start, int index);
  void PeriodBox_GotFocus(bool start, int index);
  void PeriodBox_LostFocus(bool start, int index);
  // Key filter and Enter chain; keyAscii 0 swallows the key.
  void PeriodBox_KeyPress(bool start, int index, int& keyAscii);
  void txtUpdate_Change(int index);
  void txtUpdate_KeyPress(int index, int& keyAscii);

  // Checks the three return boxes; false (with the box emptied and focused)
  // on the first that is wrong.
  bool CheckReturnTime();
  // Checks the chosen lines for clashes and prices them; the refusal text,
  // one paragraph per line that cannot be booked, or empty.
  QString CheckAndPriceExtension();

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void InitExtensionGrid();
  void ShowCount();
  bool IsChosenPicture(int row) const;
  void SetChoice(int row, bool chosen);
  bool PeriodFilled() const;
  bool SaveExtensionOrder();
  // A clash: the message, then the return date emptied and focused.
  void ShowClash(const QString& refusal);
};
