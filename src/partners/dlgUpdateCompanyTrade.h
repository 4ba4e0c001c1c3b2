// The editor of one trade with a partner: a sale or a purchase with its item,
// amounts, settlement and payment method. Every save posts the trade's
// cash-book entry with it, in one transaction.
//
// Openers: OpenNew for a new trade of a saved partner (the partner editor),
// OpenEdit for an existing one (the partner editor and the trade ledger).
#pragma once
#include "core/EditorForm.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class dlgUpdateCompanyTrade : public EditorForm {
  Q_OBJECT
  Q_PROPERTY(QString pFrmNm MEMBER pFrmNm)

 public:
  dlgUpdateCompanyTrade();

  // Who opened the editor: "" the partner editor, "frmCompanyTrade" the
  // trade ledger; the key of the opener's connection to saved.
  QString pFrmNm;

  // Loads the trade into the fields.
  Q_INVOKABLE void Sp_GetCorpTrade(qint32 nCTradeCd);

  // A new trade of partner `corpCd`, from the partner editor.
  static void OpenNew(qint64 corpCd, const QString& partnerNm);
  // An existing trade; `opener` as pFrmNm. A trade that is gone has been
  // reported by the load and the editor does not open.
  static void OpenEdit(qint64 tradeCd, const QString& partnerNm, const QString& opener);

  void OptType_Click(int index);  // 0 sale, 1 purchase
  void Option1_Click(int index);  // 0 manual, 1 paid in full, 2 all open
  void Check1_Click();
  void BtnSelect_Click();   // trade item
  void BtnCancel_Click();
  void BtnSelect1_Click();  // payment method
  void BtnCancel1_Click();
  void BtnCashCode_Click();
  void BtnDtSelect_Click();
  void MonthView_DateClick();
  void btnMonthView_Click(int index) override;  // 0 today, 1 cancel

  QString partnerKey;    // the partner of a new trade
  QLabel* PLTitle;
  QLabel* lblCompanyNm;  // the partner's name
  QLabel* LblKey;
  ControlArray<QRadioButton> OptType;
  QLineEdit* txtUpdateDt;  // Tag "YYYY-MM-DD"
  QPushButton* BtnDtSelect;
  // 0 item (Tag its code), 1 unit price, 2 quantity, 3 amount, 4 VAT, 5 paid,
  // 6 open, 8 payment method (Tag its code), 9 unit, 10 size.
  ControlArray<QLineEdit> txtUpdate;
  QPlainTextEdit* txtUpdate7;  // the description
  ControlArray<QFrame> PLtxtBack;
  ControlArray<QLabel> LblTitle;
  QComboBox* CbType;
  QPushButton* BtnCashCode;
  QCheckBox* Check1;
  ControlArray<QRadioButton> Option1;
  QPushButton* BtnSelect;
  QPushButton* BtnCancel;
  QPushButton* BtnSelect1;
  QPushButton* BtnCancel1;
  ::MonthView* MonthView;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  QString& OpenerKey() override { return pFrmNm; }

 private:
  void SetTradeDate(const QString& isoDate);
  void ShowKind(bool sale);
  void FillAccounts(const QString& selectCd, bool sale, bool inUseOnly);
  void AmountTyped(int index);
  qint64 TotalAmount() const;
  qint64 OpenAmount() const;
  void ShowOpenAmount();
  bool CheckRecord() override;
  bool WriteRecord() override;
  void SaySaved() override;
  // The trade's cash-book entry; the key of a new one, 0 for an edit, nothing
  // after a failure.
  std::optional<qint64> SaveTradeCash(qint64 cashCd, bool newEntry);
};
