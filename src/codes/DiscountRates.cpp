/*
 * Reads the level rate and the period discounts that apply on a day, and inserts a new rate only
 * when a count finds none it would duplicate. Both functions use recordsets of their own and tell
 * the outcome by their return value, which callers must check first.
 */
#include "codes/DiscountRates.h"

#include "core/ModFuncPublic.h"

#include "core/DBConnect.h"

namespace codes {

// Clears `out` first. When the period query fails, the level rate may already be filled in, so
// `out` counts only if true comes back; true with no level rate and no periods means no discount
// applies.
bool ReadDiscountsInForce(const QString& day, qint64 custLevel, DiscountsInForce& out) {
  out = DiscountsInForce{};
  adodb::Recordset rs;
  if (custLevel != 0) {
    // A level has at most one row in force; the priority settles any other case.
    if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT CustLevelKey, LevelRate FROM RentCharge_CustLevel "
                                        "WHERE RStatus = '1' AND CustLevel = ? ORDER BY OrderKey, CustLevelKey"),
                         {custLevel}))
      return false;
    if (!rs.Eof()) {
      out.hasLevelRate = true;
      out.levelKey = rs.Int("CustLevelKey");
      out.levelRate = rs.Dbl("LevelRate");
    }
  }
  // Both ends are inclusive: a period whose DisSDt or DisEDt equals `day` is read.
  if (!DBOpenRecordsetInto(rs, QStringLiteral("SELECT RDiscountKey, Remark, DisSDt, DisEDt, DiscountRate FROM RentCharge_Discount "
                                      "WHERE RDStatus = '1' AND DisSDt <= ? AND DisEDt >= ? "
                                      "ORDER BY DisSDt, DisEDt, RDiscountKey"),
                       {day, day}))
    return false;
  for (; !rs.Eof(); rs.MoveNext())
    out.periods.append({rs.Int("RDiscountKey"), rs.Text("Remark"), rs.Text("DisSDt"),
                        rs.Text("DisEDt"), rs.Dbl("DiscountRate")});
  return true;
}

RateSave InsertRateUnlessInForce(const QString& countSql, const QVariantList& countArgs, const QString& insertSql,
                                 const QVariantList& insertArgs, QWidget* busyOwner) {
  DBTransaction trans;
  adodb::Recordset rs;
  if (!DBOpenRecordsetInto(rs, countSql, countArgs)) return RateSave::Failed;
  if (!rs.Eof() && rs.Value(0).toLongLong() > 0) return RateSave::Duplicate;  // rolled back
  bool ok;
  {
    // The block ends the busy state as soon as the insert returns, before the commit.
    BusyGuard busy(busyOwner);
    ok = DBExecute(insertSql, insertArgs);
  }
  if (!ok) return RateSave::Failed;  // the reporter dropped the connection and its transaction
  trans.Commit();
  return RateSave::Saved;
}

}  // namespace codes
