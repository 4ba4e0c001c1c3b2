#include "billing/BillRun.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"
#include "database/procedures/billing.h"

#include <algorithm>

namespace billing {

bool WriteMonthBills(const QString& month, QList<MonthBill> bills, const std::function<void(int)>& progress) {
  // In key order: the bills' index entries and their orders' sums are
  // written where the last ones were, which keeps the run's pages few. The
  // bill is the order's customer's whichever is given.
  std::sort(bills.begin(), bills.end(), [](const MonthBill& a, const MonthBill& b) {
    return a.rentKey < b.rentKey;
  });
  QList<database::billing::MonthCharge> charges;
  charges.reserve(bills.size());
  for (const MonthBill& b : bills) charges.append({b.rentKey, b.amount});
  bool ok = false;
  Trap([&] {
    DBTransaction trans;
    database::billing::WriteMonthCharges(*gAdoConn, month, charges, qint64(gAdminCd), progress);
    trans.Commit();
    ok = true;
  });
  return ok;
}

}  // namespace billing
