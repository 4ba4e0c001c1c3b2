// Quorrel's monthly figures: a year of its message log counted by month
// (logged, successes, failures, receive rate) with the year's totals.
#pragma once
#include <QString>

class Spread;

namespace quorrel {

// The sender's monthly grid with Quorrel's headings ("01월".."12월", "발송건수").
void InitSendSumGridWeb(Spread* grid);
// Fills the grid from SMSLog_<year> in one grouped query; opens and closes
// the tenant database. A year without a table leaves the months empty.
void LoadSendSumWeb(Spread* grid, const QString& year);

}  // namespace quorrel
