#include "billing/BillRun.h"

#include "core/DBConnect.h"
#include "core/ErrorTrap.h"
#include "core/Globals.h"

#include <algorithm>

namespace billing {

bool WriteMonthBills(const QString& month, QList<MonthBill> bills, const std::function<void(int)>& progress) {
  // Every save takes a rental's row before its customer's (a payment locks
  // its order through the paid sums, then the customer's totals). A run that
  // held one customer while it waited for that customer's next rental would
  // deadlock against such a payment, so the run takes all its rentals first,
  // in key order, and then bills customer by customer.
  std::sort(bills.begin(), bills.end(), [](const MonthBill& a, const MonthBill& b) {
    return a.custCd != b.custCd ? a.custCd < b.custCd : a.rentKey < b.rentKey;
  });
  bool ok = false;
  Trap([&] {
    DBTransaction trans;
    // SQLite's transaction holds the whole file already.
    if (DBDialect().IsServer()) {
      QList<qint64> keys;
      for (const MonthBill& b : bills) keys << b.rentKey;
      std::sort(keys.begin(), keys.end());
      keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
      for (qint64 key : keys) {
        adodb::Recordset rs;
        if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT RentKey FROM RentOrder WHERE RentKey = ?") + DBDialect().ForUpdate(),
                                 {key}))
          return;
      }
    }
    int written = 0;
    for (const MonthBill& b : bills) {
      adodb::Command& cmd = DBNewProcedure(QStringLiteral("sI_Charge"));
      cmd.Append(cmd.CreateParameter(QStringLiteral("@RentKey"), adodb::adInteger, adodb::adParamInput, 0, b.rentKey));
      cmd.Append(cmd.CreateParameter(QStringLiteral("@CustCd"), adodb::adInteger, adodb::adParamInput, 0, b.custCd));
      cmd.Append(cmd.CreateParameter(QStringLiteral("@PayMonth"), adodb::adChar, adodb::adParamInput, 6, month));
      cmd.Append(cmd.CreateParameter(QStringLiteral("@PaidAmt"), adodb::adInteger, adodb::adParamInput, 0, b.amount));
      cmd.Append(cmd.CreateParameter(QStringLiteral("@AdminCd"), adodb::adInteger, adodb::adParamInput, 0, qint64(gAdminCd)));
      cmd.Execute();
      if (progress) progress(++written);
    }
    trans.Commit();
    ok = true;
  });
  return ok;
}

}  // namespace billing
