// The cash-book entry editor: one income or expense with its date, account
// item, counterpart, amount, VAT, payment means and content.
//
// Openers set pboolAdd (and pFrm, "CASH" from the goods sale, or the fields
// by name: OptType(0), txtUpdate(0) ... txtUpdate(5)), call
// Sp_GetCashPayment(CashCd) for an edit (the record's key then the CashCd),
// and show it modally; the cash book list connects to its save.
#pragma once
#include "cashbook/CashBook.h"
#include "core/EditorForm.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class dlgUpdateCash : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdateCash();

  // Loads the entry into the fields.
  Q_INVOKABLE void Sp_GetCashPayment(int CashCd);

  QLabel* PLTitle;
  QLabel* LblKey;
  ControlArray<QLabel> LblTitle;        // 2 "수입금액" / "지출금액"
  ControlArray<QLineEdit> txtUpdate;    // 0 date (Tag "YYYY-MM-DD"), 1 counterpart, 2 amount, 3 VAT,
                                        // 4 payment means (Tag its BasicCd)
  QPlainTextEdit* txtRemark;            // the content, named "txtUpdate(5)"
  ControlArray<QFrame> PLtxtBack;       // the panels of 1, 2, 3 and 5
  ControlArray<QRadioButton> OptType;   // 0 income, 1 expense
  QComboBox* CbType;                    // account items; title row 9999
  QCheckBox* Check1;                    // VAT 10 %
  ControlArray<QPushButton> BtnDtSelect;  // 0 the calendar
  QPushButton* BtnCashCode;
  ControlArray<QPushButton> BtnSelect;  // 1 payment means
  ControlArray<QPushButton> BtnCancel;  // 1 clears the payment means
  MonthView* monthView;

  void OptType_Click(int index);
  void Check1_Click();
  void BtnDtSelect_Click();
  void BtnSelect_Click();
  void BtnCancel_Click();
  void BtnCashCode_Click();
  void btnMonthView_Click(int index) override;
  void MonthView_DateClick(const QDate& date);

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetDate(const QDate& date);
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SayNotWritten() override;
  void SaySaved() override;

  std::optional<cashbook::CashOwner> refused_;  // who holds the entry the write refused
};
