// The replacement-due list: the current replacement of each consumable on
// each item whose next date has passed or falls in the chosen period, most
// overdue first, with the counts due today and this month. From a row the
// user opens the item or records its next replacement.
#pragma once
#include "consumables/ReplacementList.h"

class QDate;

namespace consumables {
// "남은일수" of a next date "YYYY-MM-DD...": the days from `today` with "일"
// ("-3일" when overdue), empty for no date. The main window's pane counts
// the same way.
QString RemainingDays(const QDate& today, QStringView due);
}  // namespace consumables

class frmGood_Check_Tk : public ReplacementList {
  Q_OBJECT
 public:
  frmGood_Check_Tk();

  // The overdue tab lists what is overdue on the filter's day; the others
  // also what falls due in the search bar's period.
  static listquery::Query Query(const Filter& f);
  static const listcolumns::Columns& Columns();

 protected:
  QStringList TabCaptions() const override;
  int FirstTab() const override { return 0; }
  void WritePeriodOfTab(int tab) override;
  void LoadCounters() override;
  void LoadRows() override;

 private:
  void OpenItem();
  void RecordReplacement();
};
