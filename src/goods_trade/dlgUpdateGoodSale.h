// The goods-sale editor ("판매 등록"): a buyer, the goods sold (from the goods
// picker or a past rental), the VAT mode, payment and delivery, saved with the
// sale's cash-book row in one transaction.
//
// Openers connect to its save (ConnectOpener) and set pboolAdd; for an edit
// they set the captions "판매 수정" and call
// Sp_GetSale(SaleID) before showing it modally, and show it only while it is
// loaded: a sale deleted elsewhere is said and closes the editor, at the load
// as at the save. The totals are the lines' sums, never typed.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class Spread;

class dlgUpdateGoodSale : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateGoodSale();

  // Fills the editor with one stored sale and its lines; nothing while busy.
  // A sale that is gone: its message, and the editor unloads.
  Q_INVOKABLE void Sp_GetSale(int nSaleID);
  // Renumbers the lines and sums them into the totals (and the unpaid amount).
  Q_INVOKABLE void CallCalu();
  // The VAT mode of the option buttons: 0 none, 1 included, 2 added.
  int TaxMode() const;

  QLabel* Label6;
  QLabel* LblKey;
  // 0 sale date, 1 number, 2 buyer (Tag CustCd), 3 business name, 4 reg. no.,
  // 5 mobile, 6-9 totals, 10 payment date, 11 method (Tag), 12 paid,
  // 13 unpaid, 14 delivery date, 15 courier (Tag), 16 cost, 17 waybill, 18 remark
  ControlArray<QLineEdit> txtUpdate;
  ControlArray<QFrame> PLtxtBack;
  QLabel* PLAdmin;
  QComboBox* CbTax;
  ControlArray<QRadioButton> CbTaxType;     // 0 없음, 1 포함, 2 별도
  ControlArray<QPushButton> BtnGoodSelect;  // 0 goods picker, 1 past rental, 2 clear all
  QPushButton* BtnSerchCustom;
  QPushButton* BtnSMS;
  ControlArray<QPushButton> BtnSelect;    // 0 payment method, 1 courier
  ControlArray<QPushButton> BtnCancel;    // clear 11, 15
  ControlArray<QPushButton> BtnDtSelect;  // 0 sale, 1 payment, 2 delivery date
  ControlArray<QPushButton> BtnDtCancel;
  ::MonthView* MonthView;
  ControlArray<QLabel> LblRegDt;           // 0 registration, 1 last edit
  Spread* fpSpread;

  void BtnGoodSelect_Click(int index);
  void BtnSerchCustom_Click();
  void BtnSelect_Click(int index);
  void BtnCancel_Click(int index);
  void BtnDtSelect_Click(int index);
  void BtnDtCancel_Click(int index);
  void BtnSMS_Click();
  void CbTaxType_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;
  void fpSpread_Change(int col, int row);
  void fpSpread_ButtonClicked(int col, int row);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FuncButton(int index) override;  // 2-4 prints (not made here), 5 the cash book
  void InitSaleGrid();
  void LoadSaleLines(int key);
  void CalcSaleLines();
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SayNotWritten() override;
  void SaySaved() override;
  void FollowUnpaid();
  void GridEnter();
  bool BuyerChosen();
  // The message of a sale deleted elsewhere, then the editor closes.
  void CloseOnGoneSale();
  // The question before selling goods on open orders' lines: true to go on.
  bool SellGoodsOnOrders();
  bool saleGone_ = false;  // the last save found its sale gone
};
