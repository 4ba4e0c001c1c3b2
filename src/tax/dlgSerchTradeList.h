// The trades of one trade partner in a period, optionally of one trade item
// and with a text in the remark; the chosen trade fills a line of the tax
// invoice editor.
//
// The opener sets Tag to "TAX" and the line 1 to 4, and the partner key as
// the tag of TxtSerch (empty: every partner), then shows it modally.
#pragma once
#include "tax/TaxLinePicker.h"

class DTPicker;
class QComboBox;
class QLineEdit;

class dlgSerchTradeList : public TaxLinePicker {
  Q_OBJECT
 public:
  dlgSerchTradeList();

  void BtnSerch_Click();
  void Sp_ShowTradeData();

  ControlArray<DTPicker> DtpDt;
  QComboBox* CbBasicCd;
  QComboBox* CbSerch;
  QLineEdit* TxtSerch;
  QPushButton* BtnSerch;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  // F5 searches; the rest as the frame's.
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool CanChoose() const override;
  void TakeRow(dlgUpdateTax& editor, int line) override;

 private:
  void InitTradeGrid();
};
