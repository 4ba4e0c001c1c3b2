// The statement list: the statements of a period found by customer,
// registration number, number, tax invoice number or remark, all of them or
// only those with or without a tax invoice, with the month's counters; new
// statements, changes, deletes, the workbook and the print start here.
#pragma once
#include "documents/DocumentList.h"

class frmRentPrint : public DocumentList {
  Q_OBJECT
 public:
  frmRentPrint();

 protected:
  void AddSearchCondition(int item, const QString& plain, const QString& dashless, QStringList& conds,
                          QVariantList& params) override;
  void AddTabCondition(int tab, QStringList& conds, QVariantList& params) override;
  QString ListSelect() const override;
  QString ListOrder() const override;
  void OpenEditor(bool add, const QString& key) override;
  QString DeleteQuestion(int row) const override;
  void PrintRow(const QString& key) override;
  void OtherButton(int index) override;
  int ResidentNoColumn() const override { return 7; }
};
