// The consumables stock editor ("입고 등록" / "출고 등록"): one receipt or
// issue of a consumable with its partner, price, quantity and VAT.
//
// Openers connect to its save (ConnectOpener) and set pboolAdd and
// pInOutType (0 receipt, 1 issue); for an edit they call
// Sp_GetStock(SKey), which sets pInOutType from the row, then show it modally.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateGoodStock : public EditorForm {
  Q_OBJECT
  Q_PROPERTY(int pInOutType MEMBER pInOutType)
 public:
  dlgUpdateGoodStock();

  int pInOutType = 0;

  // Fills the editor with one stored movement; nothing while busy.
  Q_INVOKABLE void Sp_GetStock(int nSKey);

  QLabel* Label6;
  QLabel* Label5;
  QLabel* LblKey;  // "1. 입고정보" or "1. 출고정보"; the row's SKey is record.key
  ControlArray<QLabel> LblTitle;  // 0 the date caption
  QComboBox* CbType;   // category (code group 20)
  QComboBox* CbGoods;  // consumable, item data SupplyID
  QComboBox* CbTax;    // 0 없음, 1 별도, 2 포함
  // 0 partner (Tag CorpCd), 1 date, 2 unit price, 3 quantity, 4 amount,
  // 5 VAT, 6 total (not stored)
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtRemark;  // the remarks (txtUpdate(7) of the layout)
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QPushButton> BtnSelect;  // 0 partner lookup, 1 clear
  QPushButton* BtnDtSelect;
  QPushButton* BtnDtCancel;
  ::MonthView* MonthView;

  void BtnSelect_Click(int index);
  void BtnDtSelect_Click();
  void BtnDtCancel_Click();
  void btnMonthView_Click(int index) override;
  void MonthView_DateClick(const QDate& date);
  void CbType_Click();

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetCaptions();
  void PriceTyped();
  void AmountTyped();
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
};
