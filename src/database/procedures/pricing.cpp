// The pricing rule (Pricing.h), sGet_RentAmt and sGet_RentAmts.
#include "database/Pricing.h"

#include "database/ProcedureHost.h"
#include "database/RentPeriod.h"

#include <limits>
#include <utility>
#include <vector>

namespace pricing {

const char* const kRateColumns[kTiers] = {"AmtT6", "AmtT12", "AmtT18", "AmtD1",  "AmtD2",  "AmtD3",  "AmtD4",
                                          "AmtD5", "AmtD6",  "AmtD7",  "AmtD10", "AmtD15", "AmtM1",  "AmtM3",
                                          "AmtM5", "AmtM6",  "AmtM10", "AmtY1",  "AmtY2",  "AmtY3"};
// 4 units a day; a month is 30 days, a year 365.
const int kTierUnits[kTiers] = {1,   2,   3,   4,   8,    12,   16,   20,   24,   28,
                                40,  60,  120, 360, 600,  720,  1200, 1460, 2920, 4380};

namespace {

const QString kZeroPeriod = QStringLiteral("대여기간 : 반납일시는 대여일시 이후여야 합니다.");
constexpr qint64 kDay = 24 * 60;

// Cheapest cover of `units` by the set tiers, each usable any number of times.
qint64 CheapestCover(const Rates& rates, qint64 units) {
  constexpr qint64 kNone = std::numeric_limits<qint64>::max();
  std::vector<qint64> best(size_t(units) + 1, kNone);
  best[0] = 0;
  for (qint64 u = 1; u <= units; ++u)
    for (int t = 0; t < kTiers; ++t) {
      if (rates[t] <= 0) continue;
      const qint64 before = best[size_t(qMax<qint64>(0, u - kTierUnits[t]))];
      if (before != kNone && before + rates[t] < best[size_t(u)]) best[size_t(u)] = before + rates[t];
    }
  return best[size_t(units)] == kNone ? 0 : best[size_t(units)];
}

}  // namespace

qint64 RentAmount(const Rates& rates, qint64 minutes, const QString& rentAmtType) {
  if (minutes <= 0) throw adodb::ProcedureError(kZeroPeriod);
  const qint64 units = (minutes + 359) / 360;
  if (rentAmtType.trimmed() == QLatin1String("1")) {
    const qint64 day = rates[3];
    if (minutes < kDay) {
      // Below a day: the cheapest single rate of 6, 12, 18 hours or a day that covers it.
      qint64 best = 0;
      for (int t = 0; t <= 3; ++t)
        if (rates[t] > 0 && kTierUnits[t] >= units && (best == 0 || rates[t] < best)) best = rates[t];
      if (best > 0) return best;
    }
    // Without a one-day rate the general rule prices the period, rather than nothing.
    if (day > 0) return day * ((minutes + kDay - 1) / kDay);
  }
  return CheapestCover(rates, units);
}

QHash<qint64, qint64> RentAmounts(adodb::Connection& conn, const QList<qint64>& goods, const QString& start,
                                  const QString& end, const QString& rentAmtType) {
  const QDateTime s = rentperiod::ToDateTime(start), e = rentperiod::ToDateTime(end);
  if (!s.isValid() || !e.isValid())
    throw adodb::ProcedureError(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
  const qint64 minutes = s.secsTo(e) / 60;
  if (minutes <= 0) throw adodb::ProcedureError(kZeroPeriod);
  QHash<qint64, qint64> amounts;
  QVariantList keys;
  for (const qint64 g : goods)
    if (!amounts.contains(g)) {
      amounts.insert(g, 0);
      keys << g;
    }
  if (keys.isEmpty()) return amounts;
  QString columns;
  for (int t = 0; t < kTiers; ++t) columns += QStringLiteral(", ") + QLatin1String(kRateColumns[t]);
  const adodb::ResultData d =
      conn.Query(QStringLiteral("SELECT GoodCd%1 FROM Good_Sub WHERE GoodCd IN (%2)")
                     .arg(columns, QStringList(keys.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 keys);
  for (const QVariantList& row : d.rows) {
    Rates rates{};
    for (int t = 0; t < kTiers; ++t) rates[t] = qMax<qint64>(0, row.value(t + 1).toLongLong());
    amounts.insert(row.value(0).toLongLong(), RentAmount(rates, minutes, rentAmtType));
  }
  return amounts;
}

qint64 RentAmount(adodb::Connection& conn, qint64 goodCd, const QString& start, const QString& end,
                  const QString& rentAmtType) {
  return RentAmounts(conn, {goodCd}, start, end, rentAmtType).value(goodCd);
}

}  // namespace pricing

namespace {

// The two points of a rent procedure's period, refused when either is missing.
std::pair<QString, QString> RentPeriodOf(database::ProcContext& ctx) {
  const QString start = rentperiod::Point(ctx.Text("@SDt"), ctx.Text("@STime"));
  const QString end = rentperiod::Point(ctx.Text("@EDt"), ctx.Text("@ETime"));
  if (start.isEmpty() || end.isEmpty()) ctx.Refuse(QStringLiteral("대여기간 : 대여일시와 반납일시를 확인하여 주십시오."));
  return {start, end};
}

}  // namespace

// The rent of one item: start date "YYYY-MM-DD", start time "HH:MM", return
// date and time, goods key and rate type; one row, RentAmt in whole won.
PROCEDURE(sGet_RentAmt, "@SDt", "@STime", "@EDt", "@ETime", "@GoodCd", "@RentAmtType") {
  const auto [start, end] = RentPeriodOf(ctx);
  const qint64 amount = pricing::RentAmount(ctx.Connection(), ctx.Int("@GoodCd"), start, end, ctx.Text("@RentAmtType"));
  ctx.result.columns = {QStringLiteral("RentAmt")};
  ctx.result.rows.append(QVariantList{amount});
}

// The rents of several items over one period, their rates read at once:
// @GoodCds the goods keys joined by commas; one row (GoodCd, RentAmt) for
// each key, in the order first given, 0 for a key that does not exist.
PROCEDURE(sGet_RentAmts, "@SDt", "@STime", "@EDt", "@ETime", "@GoodCds", "@RentAmtType") {
  const auto [start, end] = RentPeriodOf(ctx);
  QList<qint64> goods;
  for (const QString& k : ctx.Text("@GoodCds").split(u',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const qint64 key = k.trimmed().toLongLong(&ok);
    if (ok && !goods.contains(key)) goods << key;
  }
  const QHash<qint64, qint64> amounts = pricing::RentAmounts(ctx.Connection(), goods, start, end, ctx.Text("@RentAmtType"));
  ctx.result.columns = {QStringLiteral("GoodCd"), QStringLiteral("RentAmt")};
  for (const qint64 g : goods) ctx.result.rows.append(QVariantList{g, amounts.value(g)});
}
