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

  // The list's columns, search fields and date kinds; its query for `f`
  // (each tab after the first: one status, "0" to "3").
  static const listcolumns::Columns& Columns();
  static listquery::Query Query(const Filter& f);

 protected:
  listquery::Query ListQuery(const Filter& f) const override { return Query(f); }
  void OpenEditor(bool add, const QString& key) override;
  QString DeleteQuestion(int row) const override;
  void PrintRow(const QString& key) override;
};
