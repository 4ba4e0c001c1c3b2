// The statement editor: one statement (거래명세서) for a customer, its lines
// typed or taken from a rental, a goods sale or a repair case, saved with a
// number per month of its date, printed, or printed once and not kept.
//
// Openers: pboolAdd, ConnectOpener to hear of the save (the statement list
// refreshes), Sp_GetRentPrint(EstCd) for a stored statement, then ShowModal().
// The history picker calls SetTarget(kind, key) after it wrote the record's
// date text into txtUpdate(5); a statement whose lines came from a rental is
// kept as that rental's statement (EstimateMst.RentKey), which the rental's
// payment history lists.
#pragma once
#include "documents/DocumentEditor.h"

class dlgUpdateRentPrint : public DocumentEditor {
  Q_OBJECT
 public:
  dlgUpdateRentPrint();

  // txtUpdate: 0 number, 1 tax invoice number, 2 customer (Tag: CustCd),
  // 3 business name, 4 registration number, 5 remark, 6-9 totals.
  Q_INVOKABLE void Sp_GetRentPrint(int nEstCd);
  // Appends the lines of a rental (0, RentKey), a goods sale (1, SaleID) or
  // a repair case (2, ASKey).
  Q_INVOKABLE void SetTarget(int nType, int nKey);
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
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  qint64 rentKey_ = 0;  // the rental the lines were taken from
};
