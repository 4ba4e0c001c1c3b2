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

  // The list's columns, search fields and date kinds; its query for `f`
  // (tab 1: the statements with a tax invoice, 2: those without).
  static const listcolumns::Columns& Columns();
  static listquery::Query Query(const Filter& f);

 protected:
  listquery::Query ListQuery(const Filter& f) const override { return Query(f); }
  void OpenEditor(bool add, const QString& key) override;
  QString DeleteQuestion(int row) const override;
  void PrintRow(const QString& key) override;
  void OtherButton() override;
  const char* ResidentNoField() const override { return "JuminNo"; }
};
