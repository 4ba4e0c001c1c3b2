// The sources of a tax invoice line: a customer's rental payments (pType 0,
// sales) or goods bought from a supplier (other pType, purchases). The
// chosen row fills a line of the tax invoice editor and closes the picker.
//
// The editor sets pType before the load, then Tag ("TAX" and the line 1 to
// 4), TxtSerch (the other party's firm name) and pCustCd (the buyer's
// customer key, which narrows the payments when there is no firm name).
#pragma once
#include "tax/TaxLinePicker.h"

class DTPicker;
class QComboBox;
class QLineEdit;

class dlgUpdateTaxTarget : public TaxLinePicker {
  Q_OBJECT
  Q_PROPERTY(int pType MEMBER pType)
  Q_PROPERTY(qint64 pCustCd MEMBER pCustCd)

 public:
  dlgUpdateTaxTarget();

  int pType = 0;
  qint64 pCustCd = 0;

  void Sp_GetTaxTarget();

  QLineEdit* TxtSerch;
  QPushButton* BtnSelect;
  QComboBox* CbStatus;
  QComboBox* CbType;
  ControlArray<::DTPicker> DTPicker;

 protected:
  void Form_Load() override;
  void Form_FirstActivate() override;
  void TakeRow(dlgUpdateTax& editor, int line) override;

 private:
  bool Payments() const { return pType == 0; }
  void InitTargetGrid();
};
