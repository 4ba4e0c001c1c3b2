// The payment editor: one bill, received payment or refund of a rental
// order, saved with its cash-book entry.
//
// Openers (the order form, the billing and payments lists) connect to saved
// (ConnectOpener) and call OpenForRow with the row's order, customer and
// payment; the record's key is the payment's OrderPayID.
#pragma once
#include "core/EditorForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class dlgUpdatePayment : public EditorForm {
  Q_OBJECT
 public:
  dlgUpdatePayment();

  // Loads the row into the fields.
  Q_INVOKABLE void Sp_GetPayment(int nOrderPayID);
  // Shows the editor modally for one row of the screen `opener`: an edit of
  // the payment `orderPayId`, or with 0 a new payment of the order `rentKey`
  // whose amount is preset with `owed` (no refund then).
  Q_INVOKABLE void OpenForRow(const QString& opener, const QString& rentKey, const QString& custCd,
                              const QString& custNm, int orderPayId, const QString& owed = QString());

  // What the opener hands over and the load reads beside the fields.
  struct Payment {
    QString rentKey;
    QString custCd;
    QString custNm;
    QString payType;   // of the loaded row
    QString cashCd;    // of the loaded row
    qint64 points = 0;  // the customer's balance; none read holds none
  } payment;

  QLabel* Label6;                        // the title
  // Hints and captions, named as openers and tests reach them.
  QLabel* lblRentKey;
  QLabel* LblCustCd;
  QLabel* lblCustNm;
  QLabel* LblCashCd;
  QLabel* PlOrderPayID;
  QLabel* PlPayType;
  QLabel* PlPoint;                       // the customer's points
  QLabel* LblDelayAmt;                   // the order's outstanding amount
  ControlArray<QLabel> LblTitle;         // 0 the date's caption, 2 the amount's
  ControlArray<QLabel> LblRegDt;         // 0 registered, 1 last changed
  ControlArray<QComboBox> CbMonth;       // 0 year, 1 month
  ControlArray<QRadioButton> OptType;    // 0 payment, 1 bill, 2 refund
  ControlArray<QLineEdit> txtUpdate;     // 0 date (Tag "YYYY-MM-DD"), 1 payment means (Tag BasicCd), 2 amount
  QPlainTextEdit* txtMemo;               // the memo, named "txtUpdate(3)"
  ControlArray<QFrame> PLtxtBack;        // the panels of 2 and 3
  QComboBox* CbPayType;                  // fee types; title row 9999
  ControlArray<QPushButton> BtnDtSelect;  // 0 the calendar
  ControlArray<QPushButton> BtnSelect;    // 0 the code picker, 1 clears the means
  MonthView* monthView;

  void OptType_Click(int index);
  void BtnDtSelect_Click();
  void BtnSelect_Click(int index);
  void btnMonthView_Click(int index) override;
  void MonthView_DateClick(const QDate& date);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void SetDate(const QDate& date);
  void ShowPoints();
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;

};
