// The discount rates in force that price an order: the rate of the customer's
// level and the periods that cover the day. Released rows never count.
#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

class QWidget;

namespace codes {

struct PeriodDiscount {
  qint64 key = 0;     // RDiscountKey
  QString name;       // Remark
  QString firstDay;   // DisSDt, "YYYY-MM-DD"
  QString lastDay;    // DisEDt, both days included
  double rate = 0;    // percent; negative raises the price
};

struct DiscountsInForce {
  bool hasLevelRate = false;
  qint64 levelKey = 0;  // CustLevelKey
  double levelRate = 0;
  QList<PeriodDiscount> periods;  // by first day, then last day
};

// Reads on the open tenant connection (its own recordset; gAdoRs is left alone). `day` is
// "YYYY-MM-DD"; a level of 0 has no level rate. False when a query failed;
// the failure has been reported then.
bool ReadDiscountsInForce(const QString& day, qint64 custLevel, DiscountsInForce& out);

// The save of both rate editors: one transaction that counts the rows in
// force that the new one would duplicate (`countSql` returns the count as
// its first column) and inserts it when there are none. `busyOwner` is busy
// during the insert. Failed: reported already, and nothing written.
enum class RateSave { Saved, Duplicate, Failed };
RateSave InsertRateUnlessInForce(const QString& countSql, const QVariantList& countArgs, const QString& insertSql,
                                 const QVariantList& insertArgs, QWidget* busyOwner);

}  // namespace codes
