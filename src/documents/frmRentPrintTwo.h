// The quotation list: the quotations of a period found by addressee, phone,
// number, terms or remark, all of them or those of one status, with the
// month's counters; new quotations, changes, deletes, the workbook and the
// print start here.
#pragma once
#include "documents/DocumentList.h"

class frmRentPrintTwo : public DocumentList {
  Q_OBJECT
 public:
  frmRentPrintTwo();

 protected:
  void AddSearchCondition(int item, const QString& plain, const QString& dashless, QStringList& conds,
                          QVariantList& params) override;
  void AddTabCondition(int tab, QStringList& conds, QVariantList& params) override;
  QString ListSelect() const override;
  QString ListOrder() const override;
  void OpenEditor(bool add, const QString& key) override;
  QString DeleteQuestion(int row) const override;
  void PrintRow(const QString& key) override;
};
