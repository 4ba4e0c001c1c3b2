// The quotation editor: one quotation (견적서) for an addressee, with its
// status, terms and goods lines priced without, with or on top of VAT, saved
// with a number per year of its date, printed, or printed once and not kept.
//
// Openers: pboolAdd, ConnectOpener to hear of the save (the quotation list
// refreshes), Sp_GetRentPrintTwo(QuoCd) for a stored quotation, then
// ShowModal(). The goods picker appends the lines it picked.
#pragma once
#include "documents/DocumentEditor.h"

class QComboBox;
class QRadioButton;

class dlgUpdateRentPrintTwo : public DocumentEditor {
  Q_OBJECT
 public:
  dlgUpdateRentPrintTwo();

  // txtUpdate: 0 number, 1 addressee (Tag: CustCd), 2 business name,
  // 3 mobile, 4 remark, 5 delivery date, 6 delivery place, 7 branch (shown
  // only), 8 validity, 9 payment, 10 creator (shown only).
  QComboBox* CbStatus;
  ControlArray<QRadioButton> Option1;  // 0 no VAT, 1 VAT included, 2 VAT added
  ControlArray<QLabel> PlCnt;          // total quantity, supply, VAT, grand total

  Q_INVOKABLE void Sp_GetRentPrintTwo(int nQuoCd);
  Q_INVOKABLE void SetTotalAmt() override;
  void BtnSelect_Click();

 protected:
  bool CheckInput() override;
  qint64 WriteMaster(qint64 key, const QString& number) override;
  QString LineInsertSql() const override;
  QVariantList LineValues(int row) const override;
  bool PrintDocument(const QString& key) override;
  void PickLines() override;
  void InitLineGrid() override;
  void PriceLine(int row, qint64 amount) override;
  QString SavedText() const override;
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* e) override;
};
