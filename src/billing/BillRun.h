// The bill generation's write: the bills of one month for the rentals chosen,
// written in one run, all or none. The bill generation dialog calls it, and
// so do the load runs of several workstations at once.
#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace billing {

// One bill to write: the rental, its customer and the amount.
struct MonthBill {
  qint64 rentKey = 0;
  qint64 custCd = 0;
  qint64 amount = 0;
};

// Writes the bills of `month` ("YYYYMM") on the open connection, in one
// transaction, with the checks of sI_Charge (database::billing::
// WriteMonthCharges); `progress` is told how many are written after each
// hundred. False after a failure, which DBErrorMessage has reported: then
// none of the run's bills is written.
bool WriteMonthBills(const QString& month, QList<MonthBill> bills, const std::function<void(int)>& progress = {});

}  // namespace billing
