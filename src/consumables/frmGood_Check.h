// The replacement history: every replacement, current and earlier, newest
// done date first, with a totals row of the costs and four counters. From a
// row the user opens the item, corrects the replacement or deletes it.
#pragma once
#include "consumables/ReplacementList.h"

class frmGood_Check : public ReplacementList {
  Q_OBJECT
 public:
  frmGood_Check();

  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

 protected:
  QStringList TabCaptions() const override;
  int FirstTab() const override { return 2; }
  void WritePeriodOfTab(int tab) override;
  void LoadCounters() override;
  void LoadRows() override;

 private:
  // The active record row (never the totals row), 0 when there is none.
  int RecordRow() const;
  void OpenItem();
  void EditReplacement();
  void DeleteReplacement();
};
