/*
 * Runs the sales statistics against a small set of fixture orders and checks the figures to the
 * won. A test builds a query for the year 2024, narrows or regroups it, loads it over a connection
 * of its own, and looks up single rows or adds all rows together. The earlier tests compare with
 * amounts worked out by hand. The later ones load the same query twice, once by the default path
 * and once with fromOrders set, and expect equal figures after writes to the order and payment
 * tables. The text helpers are tested without a database.
 */
#include "statistics/SalesMeasures.h"

#include "core/DBConnect.h"
#include "core/ModfuncModule.h"
#include "statistics/SalesFixture_test.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using statistics::DateBasis;
using statistics::MeasureQuery;
using statistics::RowKey;
using statistics::SalesFigures;
namespace st = statistics;

class SalesMeasuresTest : public SalesFixtureTest {
 protected:
  void SetUp() override {
    // Names the base's SetUp directly, so a SetUp in SalesFixtureTest itself would not run. That
    // is why the login and the fixture orders follow explicitly here.
    MarrowbyTest::SetUp();
    LoginAs(0);
    AddSalesFixture();
  }
  // The period is half-open, so 1 January 2025 itself is out and the query covers exactly the days
  // of 2024. Tests take this as the base and change only the fields they are about.
  static MeasureQuery Year(RowKey key, DateBasis basis = DateBasis::Return) {
    MeasureQuery q;
    q.key = key;
    q.basis = basis;
    q.from = QDate(2024, 1, 1);
    q.to = QDate(2025, 1, 1);
    return q;
  }
  // Opens and closes the connection around the one load, so a test calls it without holding a
  // connection open itself. A failed load is recorded but does not stop the test; whatever was
  // read is still returned.
  SalesFigures Run(const MeasureQuery& q) {
    SalesFigures f;
    EXPECT_TRUE(DBOpenConnection());
    EXPECT_TRUE(st::LoadSalesMeasures(q, f));
    DBCloseAll();
    return f;
  }
  // The pointer leads into the row list of `f`, so keep the figures in a variable and never pass
  // the result of Run directly. A key without a row gives nullptr, which is why callers assert on
  // it before reading a measure.
  static const st::MeasureValues* Row(const SalesFigures& f, const QString& key) {
    for (const auto& r : f.rows)
      if (r.key == key) return &r.v;
    return nullptr;
  }
  // The figures by key, whatever the order of the rows.
  static QMap<QString, QList<qint64>> ByKey(const SalesFigures& f) {
    // QMap sorts by key, so two results compare equal even when their rows came in a different
    // order. If a key came twice, the later row would replace the earlier one.
    QMap<QString, QList<qint64>> m;
    for (const auto& r : f.rows) m[r.key] = QList<qint64>(r.v.begin(), r.v.end());
    return m;
  }
  // Adds every measure over all rows. An empty result gives zeros, so a test that only compares
  // two totals also needs a check that something was counted.
  static st::MeasureValues Totals(const SalesFigures& f) {
    st::MeasureValues t{};
    for (const auto& r : f.rows)
      for (int m = 0; m < st::kMeasureCount; ++m) t[m] += r.v[m];
    return t;
  }
};

TEST_F(SalesMeasuresTest, OrderACountsOnceInItsLeadingItemsCategory) {
  const SalesFigures f = Run(Year(RowKey::Category));
  const auto* x = Row(f, "G000000001");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ((*x)[st::TotalCnt], 1);
  EXPECT_EQ((*x)[st::TotalAmt], 33000);
  EXPECT_EQ((*x)[st::TotalPayAmt], 30000);
  EXPECT_EQ((*x)[st::TotalBackAmt], 3000);
  // Owed is the amount less the payments plus the refunds: 33,000 - 30,000 + 3,000 = 6,000.
  EXPECT_EQ((*x)[st::TotalDelayAmt], 6000);
  EXPECT_EQ((*x)[st::TotalVatAmt], 3000);
  // The count and amount by rental type each take five consecutive places, so the type is added to
  // the first: order A is in place 0, order B in place 1 below.
  EXPECT_EQ((*x)[st::SgCheckCnt0], 1);
  EXPECT_EQ((*x)[st::AddAmt0], 2000);
  EXPECT_EQ((*x)[st::RateAmt], 1000);
  EXPECT_EQ((*x)[st::TotalRentAmt], 33000);
  const auto* y = Row(f, "G000000002");
  ASSERT_NE(y, nullptr);
  EXPECT_EQ((*y)[st::TotalCnt], 2);  // B and E
  // B's 150,000 and E's 12,345. A also has a line in this category's goods, yet adds nothing here,
  // because the whole order sits with its leading item.
  EXPECT_EQ((*y)[st::TotalAmt], 162345);
  EXPECT_EQ((*y)[st::SgCheckCnt0 + 1], 1);
  EXPECT_EQ((*y)[st::SgCheckAmt0 + 1], 150000);
  EXPECT_EQ(f.goodCnt, 3);
}

TEST_F(SalesMeasuresTest, OwedFollowsTheOneRuleAndVatIsPerOrder) {
  const SalesFigures byCustomer = Run(Year(RowKey::Customer));
  ASSERT_NE(Row(byCustomer, "3"), nullptr);
  EXPECT_EQ((*Row(byCustomer, "3"))[st::TotalDelayAmt], 50000);  // B: its one open bill
  EXPECT_EQ((*Row(byCustomer, "3"))[st::TotalPayAmt], 100000);
  const SalesFigures byBranch = Run(Year(RowKey::Branch));
  ASSERT_NE(Row(byBranch, "2"), nullptr);
  EXPECT_EQ((*Row(byBranch, "2"))[st::TotalVatAmt], 1235);  // E: 10 % of 12,345, half up
  EXPECT_EQ((*Row(byBranch, "2"))[st::TotalDelayAmt], 12345);
  ASSERT_NE(Row(byBranch, ""), nullptr);  // the head office: A and B
  EXPECT_EQ((*Row(byBranch, ""))[st::TotalCnt], 2);
  const auto t = Totals(byBranch);
  EXPECT_EQ(t[st::TotalCnt], 3);  // neither the reservation nor the cancelled order
  // The sum of the three orders: A 33,000, B 150,000 and E 12,345. The owed total adds up the same
  // way, 6,000 + 50,000 + 12,345 = 68,345, and the VAT is A's 3,000 and E's 1,235, so B carries
  // none.
  EXPECT_EQ(t[st::TotalAmt], 195345);
  EXPECT_EQ(t[st::TotalPayAmt], 130000);
  EXPECT_EQ(t[st::TotalDelayAmt], 68345);
  EXPECT_EQ(t[st::TotalVatAmt], 4235);
}

TEST_F(SalesMeasuresTest, TotalsAgreeWhateverTheGroupAndBasis) {
  const DateBasis bases[] = {DateBasis::RentStart, DateBasis::Return, DateBasis::Settlement, DateBasis::Reservation};
  for (DateBasis b : bases) {
    const auto branch = Totals(Run(Year(RowKey::Branch, b)));
    // Without this, a basis that found no orders would pass, since zero equals zero for every
    // group.
    EXPECT_GT(branch[st::TotalCnt], 0);
    // The numbers 1 to 9 are the RowKey values from GoodsName to Guarantor, so this loop depends
    // on the order of that enum. A new group key put among them shifts the range.
    for (int g = 1; g <= 9; ++g) {
      const auto t = Totals(Run(Year(RowKey(g), b)));
      // TotalAmt is left out on purpose: the goods names take it from the order lines, which need
      // not add up to the order's own total. The measures listed have to agree under every key.
      for (int m : {st::TotalCnt, st::TotalPayAmt, st::TotalDelayAmt, st::TotalVatAmt, st::TotalBackAmt})
        EXPECT_EQ(t[m], branch[m]) << "gType " << g << " basis " << int(b) << " " << st::MeasureAlias(m).toStdString();
    }
  }
}

TEST_F(SalesMeasuresTest, PaymentRowsGoToTheirOwnMethodAndTheOrderToItsFirst) {
  const SalesFigures f = Run(Year(RowKey::PaidMethod));
  const auto* card = Row(f, "64");
  const auto* cash = Row(f, "900");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ((*card)[st::TotalCnt], 1);  // A, first paid by card
  EXPECT_EQ((*card)[st::TotalPayAmt], 20000);
  EXPECT_EQ((*card)[st::TotalBackAmt], 3000);
  EXPECT_EQ((*cash)[st::TotalCnt], 1);  // B
  // B's 100,000 and the 10,000 that A paid in cash. A's payments are thus split over two rows,
  // 20,000 and 10,000, while its count stays at the card row alone.
  EXPECT_EQ((*cash)[st::TotalPayAmt], 110000);
  ASSERT_NE(Row(f, ""), nullptr);  // E has no payment
  EXPECT_EQ((*Row(f, ""))[st::TotalDelayAmt], 12345);
}

TEST_F(SalesMeasuresTest, SettlementMonthsCountAnOrderOnceWithThePeriodsPayments) {
  MeasureQuery april = Year(RowKey::Branch, DateBasis::Settlement);
  april.from = QDate(2024, 4, 1);
  april.to = QDate(2024, 5, 1);
  const auto t = Totals(Run(april));
  EXPECT_EQ(t[st::TotalCnt], 1);  // A only
  // Only the payment settled in April counts. A's other 20,000 belongs to an earlier month and
  // stays out, although the order itself is counted.
  EXPECT_EQ(t[st::TotalPayAmt], 10000);
  EXPECT_EQ(t[st::TotalBackAmt], 3000);

  const SalesFigures months = Run(Year(RowKey::Month, DateBasis::Settlement));
  ASSERT_NE(Row(months, "2024-01"), nullptr);
  EXPECT_EQ((*Row(months, "2024-01"))[st::TotalCnt], 1);  // B, at its first month
  // B paid 50,000 in each of January and February. Its count stays with the first month, so
  // February has money but no order.
  EXPECT_EQ((*Row(months, "2024-02"))[st::TotalCnt], 0);
  EXPECT_EQ((*Row(months, "2024-02"))[st::TotalPayAmt], 50000);
  EXPECT_EQ((*Row(months, "2024-04"))[st::TotalPayAmt], 10000);
  // A and B. E has no payment and therefore no settlement month, so this basis does not count it.
  EXPECT_EQ(Totals(months)[st::TotalCnt], 2);
}

TEST_F(SalesMeasuresTest, GoodsNamesKeepAmountAndVatPerLine) {
  const SalesFigures f = Run(Year(RowKey::GoodsName));
  const auto* tv = Row(f, "TV");
  const auto* desk = Row(f, "책상");
  ASSERT_NE(tv, nullptr);
  ASSERT_NE(desk, nullptr);
  EXPECT_EQ((*tv)[st::TotalAmt], 20000);
  EXPECT_EQ((*tv)[st::TotalVatAmt], 2000);
  EXPECT_EQ((*tv)[st::TotalCnt], 1);  // A, at its leading item
  // Payments are not divided over the lines: all of A's 30,000 stands at its leading item,
  // although its third line is a desk.
  EXPECT_EQ((*tv)[st::TotalPayAmt], 30000);
  EXPECT_EQ((*desk)[st::TotalAmt], 160000);  // A's third line and B
  EXPECT_EQ((*desk)[st::TotalCnt], 1);
}

// Where the engine groups by sorting, the goods names are summed as they
// are read: the same figures as the statement's, under every filter, for an
// item the orders name but the goods do not, for an order of no item, and
// for two names that are one once trimmed.
TEST_F(SalesMeasuresTest, GoodsNamesSummedAsReadMatchTheStatement) {
  // The trailing space is the point: this item and the fixture's "TV" must end up in one row. The
  // two are in different categories, so the member category case below separates them.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1) VALUES (5, 'TV ', '0', 'G000000002')");
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, S_Dt, E_Dt, OrderDt, "
       "RAgentCd, CustCd, RGoodCd) VALUES (6, '3', '2', '0', 7000, 7000, '2024-06-01', '2024-06-09', '2024-05-30', "
       "2, 1, 5), (7, '2', '4', '1', 4000, 4000, '2024-07-01', '2024-07-02', '2024-06-30', NULL, 2, 99), "
       "(8, '2', '0', '0', 1500, 1500, '2024-07-03', '2024-07-04', '2024-07-03', NULL, 2, NULL)");
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (6, 1, 5, 7000, 0), "
       "(6, 2, 1, 500, 50), (7, 1, 99, 4000, 400)");
  struct Case {
    const char* name;
    std::function<void(MeasureQuery&)> set;
  };
  // Each entry changes one thing in the year's query, so a failure names the filter that made the
  // two ways of summing differ. "One day" picks 9 June, the return date of order 6.
  const Case cases[] = {
      {"whole year", [](MeasureQuery&) {}},
      {"rental start", [](MeasureQuery& q) { q.basis = DateBasis::RentStart; }},
      {"reservation date", [](MeasureQuery& q) { q.basis = DateBasis::Reservation; }},
      {"searched name", [](MeasureQuery& q) { q.search = QStringLiteral("t"); }},
      {"member category", [](MeasureQuery& q) { q.memberCategory = QStringLiteral("G000000002"); }},
      {"orders with a line in a category", [](MeasureQuery& q) { q.category = QStringLiteral("G000000001"); }},
      {"head office tab", [](MeasureQuery& q) { q.branchTab = 0; }},
      {"a branch user", [](MeasureQuery& q) { q.agentCd = 2; }},
      {"one day", [](MeasureQuery& q) { q.days = {QDate(2024, 6, 9)}; }},
  };
  for (const Case& c : cases) {
    MeasureQuery q = Year(RowKey::GoodsName);
    c.set(q);
    MeasureQuery fresh = q;
    fresh.fromOrders = true;
    // The same query by both paths. Besides the figures, the number of query rows must match, so
    // the summing path may not drop or add a row even where the amounts would still agree.
    const SalesFigures summed = Run(q), read = Run(fresh);
    EXPECT_EQ(ByKey(summed), ByKey(read)) << c.name;
    EXPECT_EQ(summed.queryRows, read.queryRows) << c.name;
    EXPECT_EQ(summed.goodCnt, read.goodCnt) << c.name;
  }
  const SalesFigures f = Run(Year(RowKey::GoodsName));
  const auto* tv = Row(f, "TV");
  const auto* none = Row(f, "");
  ASSERT_NE(tv, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ((*tv)[st::TotalCnt], 2);         // A at "TV", order 6 at "TV "
  // 20,000 from A, and 7,000 + 500 from order 6. The 500 line is of item 1 and the 7,000 line of
  // the item with the trailing space.
  EXPECT_EQ((*tv)[st::TotalAmt], 27500);     // A's two lines, order 6's two
  // Order 6 has rental type 2, hence the third place. Its amount by type also follows the lines,
  // 7,500, and not the order's own 7,000.
  EXPECT_EQ((*tv)[st::SgCheckAmt0 + 2], 7500);
  EXPECT_EQ((*none)[st::TotalCnt], 2);       // order 7, whose item is unknown, and 8 of none
  // Only order 7's line. Order 8 has a total of 1,500 but no line, so it is counted here without
  // adding an amount.
  EXPECT_EQ((*none)[st::TotalAmt], 4000);
  EXPECT_EQ((*none)[st::TotalVatAmt], 400);
}

TEST_F(SalesMeasuresTest, ABranchUserSeesTheBranchOnlyAndItsRevenue) {
  MeasureQuery q = Year(RowKey::Branch);
  q.agentCd = 2;
  const SalesFigures f = Run(q);
  ASSERT_EQ(f.rows.size(), 1);
  EXPECT_EQ(f.rows[0].key, "2");
  QHash<QString, st::Revenue> rev;
  // LoadRevenue is called directly, and it needs an open connection, which Run has already closed.
  ASSERT_TRUE(DBOpenConnection());
  ASSERT_TRUE(st::LoadRevenue(q, rev));
  // Checked before the lookups below, because operator[] on a QHash inserts an empty entry for a
  // missing key and would change the size.
  EXPECT_EQ(rev.size(), 1);
  EXPECT_EQ(rev["2"].saleAmt, 7000);
  EXPECT_EQ(rev["2"].repairCnt, 1);  // the cancelled case is no revenue
  EXPECT_EQ(rev["2"].repairAmt, 8000);
  q.agentCd = 0;
  // Under a key that is neither the branch nor time, all revenue comes under the empty key. With
  // the branch limit lifted it is 12,000, of which branch 2 has the 7,000 seen above.
  q.key = RowKey::Customer;
  ASSERT_TRUE(st::LoadRevenue(q, rev));
  DBCloseAll();
  EXPECT_EQ(rev[""].saleCnt, 2);
  EXPECT_EQ(rev[""].saleAmt, 12000);
}

TEST_F(SalesMeasuresTest, SearchIsLiteralAndNarrowsTheFigures) {
  Exec("UPDATE Customer SET CustNm = '10%할인' WHERE CustCd = 3");
  MeasureQuery q = Year(RowKey::Customer);
  // The percent sign has to be matched as a character. As a wildcard it would let in any name
  // containing a 0.
  q.search = "0%";
  SalesFigures f = Run(q);
  ASSERT_EQ(f.rows.size(), 1);
  EXPECT_EQ(f.rows[0].key, "3");
  // As a wildcard the underscore would match every name of at least one character. No row at all
  // shows that it is taken literally.
  q.search = "_";
  EXPECT_TRUE(Run(q).rows.isEmpty());
}

TEST_F(SalesMeasuresTest, StatusAndCategoryFilters) {
  EXPECT_EQ(Totals(Run(Year(RowKey::Branch, DateBasis::RentStart)))[st::TotalCnt], 3);
  EXPECT_EQ(Totals(Run(Year(RowKey::Branch, DateBasis::Reservation)))[st::TotalCnt], 3);  // R in, B ordered in 2023
  MeasureQuery x = Year(RowKey::Month);
  x.category = "G000000001";  // orders with a line in X: A alone
  const SalesFigures f = Run(x);
  ASSERT_EQ(f.rows.size(), 1);
  EXPECT_EQ(f.rows[0].key, "2024-03");
  // The category only selects the orders. The amount is A's full 33,000, including its line in the
  // other category.
  EXPECT_EQ(f.rows[0].v[st::TotalAmt], 33000);
}

TEST_F(SalesMeasuresTest, VatSqlGivesTheHelpersFigures) {
  ASSERT_TRUE(DBOpenConnection());
  // At ten per cent, 5, 15 and 25 give exact halves (0.5, 1.5, 2.5), where rounding rules differ,
  // and 4 and 6 lie on either side. The negative amounts test the same below zero, and the last
  // value does not fit in 32 bits, hence the cast to BIGINT.
  for (qint64 a : {0LL, 1LL, 4LL, 5LL, 6LL, 15LL, 25LL, 10000LL, 11000LL, 12345LL, 33000LL, 99999LL, -5LL, -12345LL,
                   -10000LL, 4000000000123LL}) {
    qint64 net = 0, vat = 0;
    SplitVatIncluded(a, net, vat);
    adodb::Recordset rs;
    const QString x = QStringLiteral("CAST(? AS BIGINT)");
    // Each SQL helper repeats its argument, and every repeat is another placeholder. The seven
    // values match the placeholders of both expressions together, so a helper that uses its
    // argument more or less often needs this list changed.
    ASSERT_TRUE(DBOpenRecordsetInto(rs, "SELECT " + VatOnTopSql(x) + ", " + VatIncludedSql(x), {a, a, a, a, a, a, a}));
    EXPECT_EQ(rs.Value(0).toLongLong(), VatOnTop(a)) << a;
    EXPECT_EQ(rs.Value(1).toLongLong(), vat) << a;
  }
  DBCloseAll();
}

TEST(SalesMeasuresText, RateFormulasAndPanels) {
  // One third is 33.333 per cent, rounded to one decimal as 33.3 and then shown with two, so the
  // last digit is a plain zero.
  EXPECT_EQ(st::RateText(1, 3), "33.30%");
  EXPECT_EQ(st::RateText(2, 3), "66.70%");
  EXPECT_EQ(st::RateText(5, 0), "");
  EXPECT_EQ(st::ColumnLetter(4), "D");
  // After the 26 single letters the second letter starts again: 35 - 26 = 9, the letter I.
  EXPECT_EQ(st::ColumnLetter(35), "AI");
  // With no data rows the range runs backwards, D1 to D0. The text is still built, and the
  // function makes no exception for an empty grid.
  EXPECT_EQ(st::TotalsFormula(4, 0), "SUM(D1:D0)");
  EXPECT_EQ(st::PanelTexts("3", "30,000", "1", "2", "4").join('|'),
            "매출건수 : 3건|매출금액 : 30,000원|입금금액 : 1원|미수금액 : 2원|부 가 세 : 4원");
}

}  // namespace

namespace {

// The period windows' narrower periods: a list of days, a weekday, an hour
// and a branch tab, within the year.
TEST_F(SalesMeasuresTest, DaysWeekdaysHoursAndBranchTabsNarrowThePeriod) {
  // Only order A gets a return hour of nine, so the hour case below finds A alone with its 30,000.
  Exec("UPDATE RentOrder SET E_Time = '09' WHERE RentKey = 1");
  struct Case {
    const char* name;
    std::function<void(MeasureQuery&)> narrow;
    qint64 count, paid;
  } cases[] = {
      {"days", [](MeasureQuery& q) { q.days = {QDate(2024, 3, 10), QDate(2024, 4, 20)}; }, 2, 30000},
      {"Sundays", [](MeasureQuery& q) { q.weekday = 1; }, 2, 130000},  // 10 and 31 March
      {"Saturdays", [](MeasureQuery& q) { q.weekday = 7; }, 1, 0},     // 20 April
      {"nine o'clock", [](MeasureQuery& q) { q.hour = 9; }, 1, 30000},
      {"head office", [](MeasureQuery& q) { q.branchTab = 0; }, 2, 130000},
      {"branch 2", [](MeasureQuery& q) { q.branchTab = 2; }, 1, 0},
      {"a paid day", [](MeasureQuery& q) {
         q.basis = DateBasis::PaidDate;
         q.days = {QDate(2024, 4, 2)};
       }, 1, 10000},
  };
  for (const Case& c : cases) {
    MeasureQuery q = Year(RowKey::Branch);
    c.narrow(q);
    // The weekday numbers in the cases run from 1 for Sunday to 7 for Saturday, unlike
    // QDate::dayOfWeek, where 1 is Monday. A returns on Sunday 10 March, B on Sunday 31 March and
    // E on Saturday 20 April.
    const st::MeasureValues t = Totals(Run(q));
    EXPECT_EQ(t[st::TotalCnt], c.count) << c.name;
    EXPECT_EQ(t[st::TotalPayAmt], c.paid) << c.name;
  }
}

}  // namespace

namespace {

// The sales sums (the day sums of the time buckets, the orders' stored
// figures of the group keys), kept by triggers on the orders and payments,
// against the same figures read from every order, after each kind of write
// on both tables.
TEST_F(SalesMeasuresTest, SalesSumsStayEqualToAFreshCountThroughWrites) {
  // Goes through 5 bases, 7 keys, 4 branch scopes and 2 periods, 280 queries, each loaded both
  // ways. An ASSERT inside a lambda leaves only the lambda, so a failure there ends this step and
  // the later steps still run.
  auto check = [&](const char* step) {
    int withFigures = 0;
    for (DateBasis basis : {DateBasis::Return, DateBasis::RentStart, DateBasis::PaidDate, DateBasis::Settlement,
                            DateBasis::Reservation})
      for (RowKey key : {RowKey::Day, RowKey::Month, RowKey::Year, RowKey::Branch, RowKey::GoodsName,
                         RowKey::Customer, RowKey::Hour})
        for (int scope = 0; scope < 4; ++scope)
          for (int period = 0; period < 2; ++period) {
            MeasureQuery q = Year(key, basis);
            if (period == 1) {  // from February: orders paid before it and within it
              // The period ends within April, after the 5th, so a month row must hold only part of
              // its month. B paid in January and February: for this period its count has to move
              // to February, so daily counts cannot simply be added up.
              q.from = QDate(2024, 2, 1);
              q.to = QDate(2024, 4, 6);
            }
            if (scope == 1) q.branchTab = 0;
            if (scope == 2) q.branchTab = 2;
            if (scope == 3) q.agentCd = 2;
            // Hour is not among these keys: for it, as for the group keys, ReadsDaySums has to
            // answer false.
            const bool bucket = key == RowKey::Day || key == RowKey::Month || key == RowKey::Year;
            ASSERT_EQ(st::ReadsDaySums(q), bucket && basis != DateBasis::Reservation);
            MeasureQuery fresh = q;
            fresh.fromOrders = true;
            const SalesFigures summed = Run(q);
            EXPECT_EQ(ByKey(summed), ByKey(Run(fresh)))
                << step << " basis " << int(basis) << " key " << int(key) << " scope " << scope << " period " << period;
            // Counts the queries that returned rows, so that the step cannot pass by comparing
            // empty results with each other.
            withFigures += summed.rows.isEmpty() ? 0 : 1;
          }
    EXPECT_GT(withFigures, 150) << step;
  };
  check("fixture");
  const char* pay =
      "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
  // B paid before the period as well; E paid by cheque in two parts, one an
  // other charge; a payment of an order that does not exist yet.
  Exec(pay, {2, 3, "0", "202312", "2023-12-28", 2, 900, 7000});
  Exec(pay, {5, 2, "1", "202401", QVariant(), 2, 900, 1000});
  Exec(pay, {5, 2, "0", "202404", "2024-04-21", 9, 900, 2345});
  Exec(pay, {5, 2, "0", "202404", "2024-04-21", 4, 900, 10000});
  Exec(pay, {9, 2, "0", "202403", "2024-03-03", 1, 900, 4000});
  check("payments added");
  Exec("UPDATE OrderPayment SET PaidDt = '2024-02-03' WHERE RentKey = 2 AND PaidDt = '2024-02-29'");
  // Turns a payment into a refund, so 10,000 that was added is now subtracted: the order's net
  // paid falls by 20,000.
  Exec("UPDATE OrderPayment SET PayStatus = '2' WHERE RentKey = 5 AND PayType = 4");
  // The payment changes its order, so the sums of both order 5 and order 1 have to change from one
  // update.
  Exec("UPDATE OrderPayment SET RentKey = 1 WHERE RentKey = 5 AND PayType = 9");
  // Puts all of A's payments on one date, so that its first payment has to be chosen among rows
  // with equal dates.
  Exec("UPDATE OrderPayment SET PaidAmt = PaidAmt + 1, PaidDt = '2024-03-09' WHERE RentKey = 1");
  // The open bill of 1,000 becomes a payment, which moves the amount from billed to paid and gives
  // it a date it did not have.
  Exec("UPDATE OrderPayment SET ReqMonth = '202402', PayStatus = '0', PaidDt = '2024-02-10' WHERE RentKey = 5 "
       "AND ReqMonth = '202401'");
  check("payments changed");
  // Amount, tax type, branch and return date change together. The order must leave the sums of its
  // old day and branch with its old figures and enter the new ones with the new figures.
  Exec("UPDATE RentOrder SET RentToTalAmt = 44000, RTaxType = '1', RAgentCd = 2, E_Dt = '2024-03-12' WHERE RentKey = 1");
  Exec("UPDATE RentOrder SET RStatus = '4' WHERE RentKey = 2");
  Exec("UPDATE RentOrder SET RStatus = '3', OrderAddChk1 = '1', OrderAddAmt1 = 500 WHERE RentKey = 4");
  Exec("UPDATE RentOrder SET S_Dt = '2024-02-11', OverMoney = 900, BilledAmt = 700 WHERE RentKey = 5");
  check("orders changed");
  // Order 9 arrives after its payment of 4,000 was stored, so inserting an order has to pick up
  // payments that are already there.
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, RateAmt, S_Dt, E_Dt, "
       "RAgentCd, CustCd) VALUES (9, '2', '2', '2', 7700, 7700, 0, '2024-03-01', '2024-03-20', 2, 2)");
  // Removes B's first payment of the year. Its count under the paid date must move on to the next
  // one, now 3 February.
  Exec("DELETE FROM OrderPayment WHERE RentKey = 2 AND PaidDt = '2024-01-31'");
  Exec("DELETE FROM RentOrder WHERE RentKey = 4");
  check("rows added and removed");
  Exec("DELETE FROM OrderPayment");
  Exec("DELETE FROM RentOrder");
  // A day whose orders are all gone must lose its row, not keep one with zeros.
  EXPECT_EQ(Query("SELECT COUNT(*) FROM SalesDaySums").rows.at(0).at(0).toLongLong(), 0);
}

// Statements that write many orders or payments at once, where only some
// rows change a counted column or a payment moves between two orders of
// the same statement, and several such statements in one transaction: the
// stored sums (and each order's paid and billed amounts) against a fresh
// count of every order after each.
TEST_F(SalesMeasuresTest, SalesSumsFollowStatementsOfManyRows) {
  auto expectFresh = [&](const QString& step) {
    // Each stored table is compared with its Source counterpart in both directions: the first
    // query finds stored rows that are wrong or too many, the second finds rows that are absent.
    // One direction alone would miss the other kind.
    for (const char* table : {"SalesDaySums", "SalesOrderSums", "SalesOrderPaidDays"})
      for (const char* sql : {"SELECT COUNT(*) FROM (SELECT * FROM %1 EXCEPT SELECT * FROM %1Source) D",
                              "SELECT COUNT(*) FROM (SELECT * FROM %1Source EXCEPT SELECT * FROM %1) D"})
        EXPECT_EQ(Scalar(QString::fromLatin1(sql).arg(table)).toInt(), 0)
            << qPrintable(step) << ": " << sql << " " << table;
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SalesDayChange").toInt(), 0) << qPrintable(step);
    // Status 0 adds to the net paid amount and status 2 subtracts; status 1 makes up the billed
    // amount. COALESCE gives 0 for an order without payments, so such an order must store 0 in
    // both columns.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder R WHERE NetPaidAmt <> (SELECT COALESCE(SUM(CASE P.PayStatus "
                     "WHEN '0' THEN P.PaidAmt WHEN '2' THEN -P.PaidAmt ELSE 0 END), 0) FROM OrderPayment P WHERE "
                     "P.RentKey = R.RentKey) OR BilledAmt <> (SELECT COALESCE(SUM(P.PaidAmt), 0) FROM OrderPayment P "
                     "WHERE P.RentKey = R.RentKey AND P.PayStatus = '1')")
                  .toInt(),
              0)
        << qPrintable(step);
  };
  // The order of the steps matters, as each works on what the one before left. The first two copy
  // orders and payments to keys 100 higher, with one payment of no order. The fifth swaps the
  // payments of 101 and 102 in a single statement, so both orders lose and gain rows at once.
  const QStringList steps = {
      // The fixture's orders again under keys 101 to 105, and their payments.
      "INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, RateAmt, OverMoney, "
      "OrderAddChk0, OrderAddAmt0, S_Dt, E_Dt, OrderDt, RAgentCd, CustCd) SELECT RentKey + 100, RStatus, RType, "
      "RTaxType, RentToTalAmt, RentAmt, RateAmt, OverMoney, OrderAddChk0, OrderAddAmt0, S_Dt, E_Dt, OrderDt, "
      "RAgentCd, CustCd FROM RentOrder",
      "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt) "
      "SELECT RentKey + 100, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt FROM OrderPayment "
      "UNION ALL SELECT 105, 2, '0', '202404', '2024-04-22', 4, 900, 700 "
      "UNION ALL SELECT NULL, 2, '0', '202404', '2024-04-22', 1, 900, 800",
      // Counted columns of the even keys only; every row's name.
      "UPDATE RentOrder SET B_CustNm = '일괄', E_Dt = CASE WHEN RentKey % 2 = 0 THEN '2024-06-30' ELSE E_Dt END, "
      "RentToTalAmt = RentToTalAmt + CASE WHEN RentKey % 2 = 0 THEN 10 ELSE 0 END WHERE RentKey > 100",
      "UPDATE RentOrder SET RAgentCd = 3, RStatus = '2' WHERE RentKey IN (2, 101, 105)",
      "UPDATE OrderPayment SET RentKey = CASE RentKey WHEN 101 THEN 102 ELSE 101 END WHERE RentKey IN (101, 102)",
      "UPDATE OrderPayment SET PaidDt = '2024-05-01', PayStatus = '0' WHERE RentKey > 100 AND PaidDt IS NULL",
      "DELETE FROM OrderPayment WHERE RentKey > 100 AND PayType = 1",
      "DELETE FROM RentOrder WHERE RentKey IN (1, 103, 104)",
  };
  for (const QString& sql : steps) {
    Exec(sql);
    expectFresh(sql);
  }

  // One transaction of several such statements: the day rows stay as they
  // were until its commit on the server, where workstations meet at them.
  const auto before = Query("SELECT * FROM SalesDaySums ORDER BY Basis, Dt, RStatus, AgentCd").rows;
  ASSERT_TRUE(DBOpenConnection());
  gAdoConn->BeginTrans();
  gAdoConn->Execute("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, S_Dt, E_Dt, RAgentCd) "
                    "SELECT RentKey + 200, RStatus, RType, RTaxType, RentToTalAmt, S_Dt, E_Dt, RAgentCd "
                    "FROM RentOrder WHERE RentKey < 100");
  gAdoConn->Execute("UPDATE RentOrder SET RStatus = '4' WHERE RentKey > 200 OR RentKey = 102");
  gAdoConn->Execute("DELETE FROM OrderPayment WHERE RentKey = 105");
  if (TestOnPostgres())
    EXPECT_EQ(gAdoConn->Query("SELECT * FROM SalesDaySums ORDER BY Basis, Dt, RStatus, AgentCd").rows, before);
  gAdoConn->CommitTrans();
  DBCloseAll();
  // Orders 2, 3, 4 and 5 were copied to 202 to 205. Order 1 was deleted by the last step above,
  // and the keys from 101 up are excluded.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder WHERE RentKey > 200").toInt(), 4);
  expectFresh("one transaction");
  // What was held back during the transaction must have been worked into the day rows by the
  // commit, with nothing left over.
  if (TestOnPostgres()) EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SalesDayPending").toInt(), 0);
}

}  // namespace
