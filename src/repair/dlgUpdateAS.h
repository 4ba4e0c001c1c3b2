// The repair case editor ("수리내역 등록"): a case of one rental item from its
// receipt through its processing to its charge and payment.
//
// Openers connect to its save (ConnectOpener, which names them in pFrm) and
// set pboolAdd before the editor loads, may preset the
// item (TxtSerch(1) text and Tag, PLRent(5), PLRent(9)), and for an edit set
// the caption and PLTitle "수리내역 수정" and call Sp_Get_AS(ASKey) before
// showing it modally.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace repair {

// Prints the receipt of the stored case through the template of ours
// ("접 수 증"); reports every failure itself. The copy opened, or empty.
QString PrintReceipt(int nASKey);

}  // namespace repair

class dlgUpdateAS : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateAS();

  // Fills the editor with one stored case; nothing while busy.
  Q_INVOKABLE void Sp_Get_AS(int nASKey);
  // Prints the receipt of a stored case.
  Q_INVOKABLE QString PrintReceipt(int nASKey) { return repair::PrintReceipt(nASKey); }

  QLabel* PLTitle;
  QLabel* Label5;
  QLabel* LblKey;                          // the first section's title; record.key: the loaded ASKey
  ControlArray<QLabel> LblTitle11;         // 2 "접수번호", shown for a loaded case
  ControlArray<QRadioButton> OptStatus;    // 0 접수, 1 진행중, 2 완료, 3 보류, 4 취소
  ControlArray<QLineEdit> TxtSerch;        // 0 customer, 1 item (Tag: the key)
  ControlArray<QPushButton> BtnSerch;      // 0 customer search, 1 goods search
  ControlArray<QLabel> PLRent;             // 0 number, 3 5 6 7 8 9 10 customer and item
  QPushButton* BtnSMS;
  // 0 receipt date, 1 time, 2 receipt item (Tag its code), 4 processing date,
  // 5 time, 6 result (Tag), 8 charge, 9 payment method (Tag), 10 unpaid,
  // 11 payment date, 12 paid, 13 remark; 3 and 7 are the memos below.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtReceipt;              // "txtUpdate(3)"
  QPlainTextEdit* txtResult;               // "txtUpdate(7)"
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QComboBox> CbAdmin;         // 0 receiving, 1 processing staff
  ControlArray<QComboBox> CbAgent;         // 0 receiving, 1 processing branch
  ControlArray<QPushButton> BtnDtSelect;   // 0 receipt, 1 payment, 2 processing date
  ControlArray<QPushButton> BtnDtCancel;   // empties 0, 11, 4
  ControlArray<QPushButton> PlTime;        // current time into 1, 5
  ControlArray<QPushButton> BtnSelect;     // code pickers of 2, 6, 9
  ControlArray<QPushButton> BtnCancel;     // clear 2, 6, 9
  ControlArray<QLabel> LblRegDt;           // 0 registration, 1 last update
  ::MonthView* MonthView;

  void BtnSerch_Click(int index);
  void BtnSelect_Click(int index);
  void BtnCancel_Click(int index);
  void BtnDtSelect_Click(int index);
  void BtnDtCancel_Click(int index);
  void PlTime_Click(int index);
  void BtnSMS_Click();
  void MonthView_DateClick(const QDate& date);
  void btnMonthView_Click(int index) override;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
  void FuncButton(int index) override;  // 2 the receipt
  bool ValuesValid();
  bool CompletionValid();
  void AskCompletion(const QString& text);
  int StatusIndex() const;
  void FollowUnpaid();
  void TypedDate(int index);
  void TypedTime(int index);
};
