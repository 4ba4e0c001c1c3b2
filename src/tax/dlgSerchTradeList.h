// The trades of one trade partner in a period, optionally of one trade item
// and with a text in the remark; the chosen trade fills a line of the tax
// invoice editor.
//
// The opener sets Tag to "TAX" and the line 1 to 4, and the partner key as
// the tag of TxtSerch (empty: every partner), then shows it modally.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class DTPicker;
class QComboBox;
class QLineEdit;
class QPushButton;
class Spread;

class dlgSerchTradeList : public Form {
  Q_OBJECT
 public:
  dlgSerchTradeList();

  void BtnSerch_Click();
  void Sp_ShowTradeData();
  void BtnFunc_Click(int index);  // 0 pick, 1 close

  ControlArray<DTPicker> DtpDt;
  QComboBox* CbBasicCd;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;
  Spread* fpSpread;
  ControlArray<QPushButton> BtnFunc;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;

 private:
  void InitTradeGrid();
  void PickTrade();
};
