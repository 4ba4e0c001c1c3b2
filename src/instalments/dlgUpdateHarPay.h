// The editor of one payment on an instalment contract: its day, the
// instalment it settles, its method and amount, and a memo. The save writes
// the payment with its cash-book row (sI_HarPay / sU_HarPay); a new payment
// of the last instalment may mark the contract paid off in the same write.
//
// The opener connects to its save (ConnectOpener), sets pboolAdd, the goods
// name into PLGoodNm, calls SetPaidCnt(contract) and, for an edit,
// Sp_GetHarPay(payment); it shows the editor only when record.key then
// holds the payment's key.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class dlgUpdateHarPay : public EditorForm {
  Q_OBJECT
  Q_PROPERTY(QString pHarCd MEMBER pHarCd)

 public:
  dlgUpdateHarPay();

  QString pHarCd;  // the contract (HarMstCd)

  // Loads a payment; one that is gone is reported and record.key stays empty.
  Q_INVOKABLE void Sp_GetHarPay(qint32 harSubCd);
  // The instalments of contract `nHarCd`, the next one chosen (the last when
  // every one is paid).
  Q_INVOKABLE void SetPaidCnt(const QString& nHarCd);

  void BtnSelect_Click(int index);  // 0 pick the method, 1 clear it
  void BtnDtSelect_Click(int index);
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;  // 0 today, 1 cancel

  QLabel* Label6;
  QLabel* Label5;
  QLabel* LblKey;  // the first section's title
  QLabel* PLGoodNm;
  QComboBox* CbPayType;
  ControlArray<QLineEdit> txtUpdate;  // 0 day, 1 amount, 3 method
  QPlainTextEdit* txtUpdate2;         // the memo, several lines
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  ControlArray<QPushButton> BtnSelect;
  ControlArray<QPushButton> BtnDtSelect;
  ::MonthView* MonthView;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
  void WriteDate(const QDate& date);

  bool paidOff_ = false;  // the last instalment, and the user settles the contract with it
};
