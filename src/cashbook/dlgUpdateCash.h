// The cash-book entry editor: one income or expense with its date, account
// item, counterpart, amount, VAT, payment means and content.
//
// Openers set pboolAdd (and pFrm, "CASH" from the goods sale, or the fields
// by name: OptType(0), txtUpdate(0) ... txtUpdate(5)), call
// Sp_GetCashPayment(CashCd) for an edit, and show it modally. With pFrm
// empty a save refreshes the cash book list.
#pragma once
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"

class MonthView;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class dlgUpdateCash : public Form {
  Q_OBJECT
  Q_PROPERTY(bool pboolAdd MEMBER pboolAdd)
  Q_PROPERTY(QString pFrm MEMBER pFrm)
 public:
  dlgUpdateCash();

  bool pboolAdd = true;
  QString pFrm;

  // Loads the entry into the fields.
  Q_INVOKABLE void Sp_GetCashPayment(int CashCd);

  QLabel* PLTitle;
  QLabel* LblKey;                       // Tag: the CashCd of the loaded entry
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
  ControlArray<QPushButton> BtnFunc;    // 0 save, 1 close
  QFrame* PlMonthView;
  MonthView* monthView;
  ControlArray<QPushButton> btnMonthView;  // 0 today, 1 cancel

  void BtnFunc_Click(int index);
  void OptType_Click(int index);
  void Check1_Click();
  void BtnDtSelect_Click();
  void BtnSelect_Click();
  void BtnCancel_Click();
  void BtnCashCode_Click();
  void btnMonthView_Click(int index);
  void MonthView_DateClick(const QDate& date);

 protected:
  void Form_Load() override;
  bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetDate(const QDate& date);
  void Save();
  bool WriteEntry();
};
