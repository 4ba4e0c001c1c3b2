// The batch change of customer level: the customers of one number of rentals,
// all ticked; the ticked ones get the chosen level in one transaction.
#pragma once
#include "platform/forms/Form.h"

#include <QPixmap>

class QComboBox;
class QLabel;
class QPushButton;
class Spread;

class dlgUpdateCustomerLevel : public Form {
  Q_OBJECT
 public:
  dlgUpdateCustomerLevel();

  void CbCnt_Click();
  void Grid_DblClick();
  void BtnExcel_Click();
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

  int TickedCount() const;

  QLabel* PLTitle;
  QLabel* lblCnt;
  QComboBox* CbCnt;
  QComboBox* CbLevel;
  QPushButton* BtnExcel;
  Spread* fpSpread;
  QPixmap ImgStatus[2];  // 0 empty box, 1 ticked

 protected:
  void Form_Load() override;

 private:
  void SetSpreadLayout();
  void LoadCustomerList();
  void ChangeCustomerLevel();
  void ShowCount(int count);
};
