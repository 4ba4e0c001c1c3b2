#include "codes/DiscountRates.h"

#include "core/DBConnect.h"

namespace codes {

bool ReadDiscountsInForce(const QString& day, qint64 custLevel, DiscountsInForce& out) {
  out = DiscountsInForce{};
  if (custLevel != 0) {
    // A level has at most one row in force; the priority settles any other case.
    if (!DBOpenRecordset(QStringLiteral("SELECT CustLevelKey, LevelRate FROM RentCharge_CustLevel "
                                        "WHERE RStatus = '1' AND CustLevel = ? ORDER BY OrderKey, CustLevelKey"),
                         {custLevel}))
      return false;
    if (!gAdoRs->Eof()) {
      out.hasLevelRate = true;
      out.levelKey = gAdoRs->Int("CustLevelKey");
      out.levelRate = gAdoRs->Dbl("LevelRate");
    }
  }
  if (!DBOpenRecordset(QStringLiteral("SELECT RDiscountKey, Remark, DisSDt, DisEDt, DiscountRate FROM RentCharge_Discount "
                                      "WHERE RDStatus = '1' AND DisSDt <= ? AND DisEDt >= ? "
                                      "ORDER BY DisSDt, DisEDt, RDiscountKey"),
                       {day, day}))
    return false;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext())
    out.periods.append({gAdoRs->Int("RDiscountKey"), gAdoRs->Text("Remark"), gAdoRs->Text("DisSDt"),
                        gAdoRs->Text("DisEDt"), gAdoRs->Dbl("DiscountRate")});
  return true;
}

}  // namespace codes
