/*
 * Checks rental pricing at two levels. The first tests call RentAmount on rate tables built in
 * memory, covering the cheapest combination of tiers, the day-rate type "1" and the refusal of
 * empty periods. The fixture tests then store goods rows, open the connection and run the two
 * procedures through the recordset layer, so argument order, row order and refusal messages are
 * covered too.
 */
#include "database/Pricing.h"

#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

// Tier positions in Rates.
enum { T6, T12, T18, D1, D2, D3, D4, D5, D6, D7, D10, D15, M1, M3, M5, M6, M10, Y1, Y2, Y3 };
constexpr qint64 kHour = 60, kDay = 24 * 60;

// The enumerators index Rates directly, so their order must stay that of kTierUnits and
// kRateColumns. Tiers not named keep 0, which pricing treats as unset.
pricing::Rates Only(std::initializer_list<std::pair<int, qint64>> set) {
  pricing::Rates r{};
  for (auto [tier, amount] : set) r[size_t(tier)] = amount;
  return r;
}

struct PriceCase {
  const char* what;
  pricing::Rates rates;
  qint64 minutes;
  const char* type;
  qint64 expected;
};

TEST(Pricing, TableOfCases) {
  // Eight days are 32 six-hour units: the 7-day rate covers 28 and the 1-day rate the other 4,
  // giving 60000 + 10000 = 70000. Type "1" ignores the longer tiers, so the same period costs 8 *
  // 10000 = 80000.
  const auto example = Only({{D1, 10000}, {D3, 25000}, {D7, 60000}});
  const PriceCase cases[] = {
      {"6 hours alone", Only({{T6, 3000}}), 6 * kHour, "0", 3000},
      {"12 hours alone", Only({{T12, 5000}}), 12 * kHour, "0", 5000},
      {"18 hours alone", Only({{T18, 7000}}), 18 * kHour, "0", 7000},
      {"1 day alone", Only({{D1, 10000}}), kDay, "0", 10000},
      {"15 days alone", Only({{D15, 90000}}), 15 * kDay, "0", 90000},
      {"1 month alone (30 days)", Only({{M1, 150000}}), 30 * kDay, "0", 150000},
      {"10 months alone", Only({{M10, 900000}}), 300 * kDay, "0", 900000},
      {"1 year alone (365 days)", Only({{Y1, 1000000}}), 365 * kDay, "0", 1000000},
      {"3 years alone", Only({{Y3, 2500000}}), 3 * 365 * kDay, "0", 2500000},
      {"example: 8 days = 7 days + 1 day", example, 8 * kDay, "0", 70000},
      {"example: 2 days = 1 day twice", example, 2 * kDay, "0", 20000},
      {"example: 3 days 2 hours = 3 days + 1 day", example, 3 * kDay + 2 * kHour, "0", 35000},
      {"example: 3 days", example, 3 * kDay, "0", 25000},
      {"a longer tier covers 6 days more cheaply than 3 + 3", Only({{D3, 30000}, {D7, 50000}}), 6 * kDay, "0", 50000},
      {"a rate used more than once", Only({{D2, 15000}}), 6 * kDay, "0", 45000},
      {"unset tiers are skipped", Only({{T6, 0}, {D1, 10000}, {D2, 0}}), 2 * kDay, "0", 20000},
      {"rounded up to the next 6-hour unit", Only({{T6, 3000}, {T12, 5000}}), 6 * kHour + 10, "0", 5000},
      {"10 minutes is one unit", Only({{T6, 3000}}), 10, "0", 3000},
      {"no rate at all", pricing::Rates{}, 5 * kDay, "0", 0},
      {"unknown type is the default", example, 8 * kDay, "7", 70000},
      {"type 1: started days times the day rate", example, 3 * kDay + 10, "1", 40000},
      {"type 1: whole days", example, 8 * kDay, "1", 80000},
      {"type 1: below a day the hour rates", Only({{T6, 3000}, {T12, 5000}, {D1, 10000}}), 7 * kHour, "1", 5000},
      {"type 1: below a day, no hour rate", Only({{D1, 10000}}), 7 * kHour, "1", 10000},
      {"type 1: no day rate falls back to the cheapest cover", Only({{D2, 15000}}), 3 * kDay, "1", 30000},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pricing::RentAmount(c.rates, c.minutes, QString::fromLatin1(c.type)), c.expected) << c.what;
}

// Every tier alone prices exactly its own span, and one unit more takes it twice.
TEST(Pricing, EachTierAlonePricesItsSpan) {
  for (int t = 0; t < pricing::kTiers; ++t) {
    pricing::Rates rates{};
    rates[size_t(t)] = 1000 + t;
    // A unit is 360 minutes. For AmtD1 the span is 4 * 360 = 1440 minutes; 1441 rounds up to 5
    // units, which the only set tier covers by being used twice.
    const qint64 span = qint64(pricing::kTierUnits[t]) * 360;
    EXPECT_EQ(pricing::RentAmount(rates, span, "0"), 1000 + t) << pricing::kRateColumns[t];
    EXPECT_EQ(pricing::RentAmount(rates, span + 1, "0"), 2 * (1000 + t)) << pricing::kRateColumns[t];
  }
}

TEST(Pricing, NeverMoreThanALongerPeriodAndZeroRefused) {
  const auto rates = Only({{T6, 4000}, {D1, 10000}, {D3, 25000}, {D7, 60000}, {M1, 200000}});
  qint64 previous = 0;
  // Steps one pricing unit at a time, well past the 30-day tier. Any cover of a longer period also
  // covers a shorter one, so the price may stay level but must not drop.
  for (qint64 m = 360; m <= 70 * kDay; m += 360) {
    const qint64 price = pricing::RentAmount(rates, m, "0");
    EXPECT_GE(price, previous) << m;
    previous = price;
  }
  // Zero and negative lengths both have to throw; the error is caught by its base type and
  // recognised by its number.
  for (qint64 minutes : {0LL, -60LL}) {
    try {
      pricing::RentAmount(rates, minutes, "0");
      ADD_FAILURE() << "not refused: " << minutes;
    } catch (const adodb::DbError& e) {
      EXPECT_EQ(e.Number(), adodb::kErrProcedure);
    }
  }
}

class RentAmtProcedure : public MarrowbyTest {};

TEST_F(RentAmtProcedure, PricesTheItemOverThePeriod) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, AmtD1, AmtD3, AmtD7) VALUES (1, '카메라', 10000, 25000, 60000)");
  ASSERT_TRUE(DBOpenConnection());
  // A failed open gives an invalid QVariant, which lets the refusal check below tell a refused
  // call from a priced one.
  auto rent = [](const QVariantList& args) -> QVariant {
    if (!DBOpenRecordset(QStringLiteral("EXEC sGet_RentAmt ?, ?, ?, ?, ?, ?"), args)) return QVariant();
    return gAdoRs->Value(0);
  };
  EXPECT_EQ(rent({"2024-05-01", "10:00", "2024-05-09", "10:00", 1, "0"}).toLongLong(), 70000);
  // 74 hours round up to 13 units: the 3-day rate covers 12 and a further day rate the last one,
  // 25000 + 10000. With type "1" the same period is four started days, 40000.
  EXPECT_EQ(rent({"2024-05-01", "10:00", "2024-05-04", "12:00", 1, "0"}).toLongLong(), 35000);
  EXPECT_EQ(rent({"2024-05-01", "10:00", "2024-05-04", "12:00", 1, "1"}).toLongLong(), 40000);
  EXPECT_EQ(rent({"2024-05-01", "10:00", "2024-05-02", "10:00", 99, "0"}).toLongLong(), 0);  // no such item
  ClearMessages();
  // A zero period is refused with the procedure's message.
  EXPECT_FALSE(rent({"2024-05-01", "10:00", "2024-05-01", "10:00", 1, "0"}).isValid());
  ASSERT_FALSE(Messages().isEmpty());
  EXPECT_TRUE(LastMessage().text.contains("반납일시는 대여일시 이후여야 합니다.")) << LastMessage().text.toStdString();
}

// Every chosen item priced by one call: a row a key in the order given, once
// each, a key of no item at 0, what is no key left out.
TEST_F(RentAmtProcedure, PricesEveryChosenItemInOneCall) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, AmtD1, AmtD3, AmtD7) VALUES (1, '카메라', 10000, 25000, 60000)");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, AmtD1) VALUES (2, '삼각대', 3000)");
  ASSERT_TRUE(DBOpenConnection());
  // The key list mixes a space, a non-number and a repeat on purpose. Over these 8 days item 2 has
  // only a day rate, so 8 * 3000 = 24000.
  ASSERT_TRUE(DBOpenRecordset(QStringLiteral("EXEC sGet_RentAmts ?, ?, ?, ?, ?, ?"),
                              {"2024-05-01", "10:00", "2024-05-09", "10:00", "2, 1,99,x,2", "0"}));
  QList<QVariantList> rows;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) rows.append({gAdoRs->Value(0).toLongLong(), gAdoRs->Value(1).toLongLong()});
  EXPECT_EQ(rows, (QList<QVariantList>{{2LL, 24000LL}, {1LL, 70000LL}, {99LL, 0LL}}));
}

}  // namespace
