// The trade sums by partner: the partner rows of the year by name, the sums
// of the year or a month, the total row, and a branch user's own trades.
#include "partners/PartnerTest.h"
#include "partners/frmCompanyTradeSum.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QLabel>

using namespace vb;

namespace {

class TradeSumTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    FixClock("2026-03-20 10:00");
  }
  frmCompanyTradeSum& Open() {
    auto& f = forms::Get<frmCompanyTradeSum>();
    f.Load();
    f.Activate();
    return f;
  }
  // Columns 1 and 3 to 9 of a row, "|"-joined.
  static QString Row(frmCompanyTradeSum& f, int r) {
    QStringList cells{f.fpSpread->GetText(1, r).trimmed()};
    for (int c = 3; c <= 9; ++c) cells << f.fpSpread->GetText(c, r);
    return cells.join(u'|');
  }
};

}  // namespace

TEST_F(TradeSumTest, AYearWithoutTradesHoldsTheZeroTotalRowAlone) {
  AddTrade(AddPartner("한빛상사"), "0", 1000, 0, "2025-03-02");
  auto& f = Open();
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  EXPECT_EQ(Row(f, 1), "-  합계  -|0|0|0|0|0|0|0");
  EXPECT_EQ(f.PlMain(0)->text(), "거래건수 : 0건");
  EXPECT_EQ(f.PlMain(1)->text(), "거래금액 : 0원");
}

TEST_F(TradeSumTest, OnePartnerIsSummedByYearAndByMonth) {
  const qint64 corp = AddPartner("한빛상사", QVariant(), "123-45-67890");
  AddTrade(corp, "0", 1000, 1000, "2026-03-02");  // a sale: not in the paid and open sums
  AddTrade(corp, "1", 5000, 2000, "2026-03-09");
  AddTrade(corp, "1", 300, QVariant(), "2026-05-01");
  Exec("UPDATE CompanyTrade SET TCnt = 2, TVAmt = 500 WHERE TAmt = 5000");
  auto& f = Open();
  EXPECT_EQ(f.TabControl->Tab(), 3);  // the current month
  ASSERT_EQ(f.fpSpread->MaxRows(), 2);
  EXPECT_EQ(f.fpSpread->GetText(2, 1), "123-45-67890");
  EXPECT_EQ(Row(f, 1), "한빛상사|2|2|6,000|500|6,500|2,000|3,500");
  EXPECT_EQ(Row(f, 2), "-  합계  -|2|2|6,000|500|6,500|2,000|3,500");
  EXPECT_EQ(f.PlMain(1)->text(), "거래금액 : 6,000원");
  EXPECT_EQ(f.PlMain(2)->text(), "부 가 세 : 500원");
  EXPECT_EQ(f.PlMain(4)->text(), "잔여금액 : 3,500원");  // the VAT is owed too

  f.TabControl->ClickTab(0);
  EXPECT_EQ(Row(f, 1), "한빛상사|3|2|6,300|500|6,800|2,000|3,800");
  f.TabControl->ClickTab(4);  // April: the partner stays, its cells empty
  EXPECT_EQ(Row(f, 1), "한빛상사|||||||");
  EXPECT_EQ(Row(f, 2), "-  합계  -|0|0|0|0|0|0|0");

  // A year back keeps the month; tab 0 names the year from then on.
  f.TabControl->ClickTab(3);
  f.BtnMoveMonth_Click(0);
  EXPECT_EQ(f.PlMonth->text(), "2025년");
  EXPECT_EQ(f.TabControl->Tab(), 3);
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
  EXPECT_EQ(f.TabControl->tabText(0), "    2025년도    ");
}

TEST_F(TradeSumTest, TwoBranchesListEveryPartnerButSumTheOwnTrades) {
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('부산점', '1')");
  const int busan = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  Exec("INSERT INTO Agent (AgentNm, AgStatus) VALUES ('대구점', '1')");
  const int daegu = Scalar("SELECT MAX(AgentCd) FROM Agent").toInt();
  const qint64 z = AddPartner("한빛상사");
  const qint64 a = AddPartner("가나물산");
  const qint64 own = AddTrade(z, "1", 1000, 0, "2026-01-05");
  const qint64 other = AddTrade(a, "1", 7000, 0, "2026-01-06");
  Exec("UPDATE CompanyTrade SET AgentCd = ? WHERE CTradeCd = ?", {busan, own});
  Exec("UPDATE CompanyTrade SET AgentCd = ? WHERE CTradeCd = ?", {daegu, other});
  LoginAs(0, "0", busan);
  auto& f = Open();
  f.TabControl->ClickTab(0);
  ASSERT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(Row(f, 1), "가나물산|||||||");  // by name; another branch's trade counts nothing
  EXPECT_EQ(Row(f, 2), "한빛상사|1|0|1,000|0|1,000|0|1,000");
  EXPECT_EQ(Row(f, 3), "-  합계  -|1|0|1,000|0|1,000|0|1,000");
}

// The sums find their partner's row by its key: a trade whose partner is
// not on file lands on no row, and each partner's row keeps its own sums
// whatever its place by name.
TEST_F(TradeSumTest, EachSumLandsOnTheRowOfItsPartnerAlone) {
  const qint64 z = AddPartner("한빛상사");
  const qint64 a = AddPartner("가나물산");
  AddTrade(z, "1", 1000, 0, "2026-03-02");
  AddTrade(a, "1", 7000, 2000, "2026-03-03");
  AddTrade(z + a + 100, "1", 50000, 0, "2026-03-04");
  auto& f = Open();
  ASSERT_EQ(f.fpSpread->MaxRows(), 3);
  EXPECT_EQ(Row(f, 1), "가나물산|1|0|7,000|0|7,000|2,000|5,000");
  EXPECT_EQ(Row(f, 2), "한빛상사|1|0|1,000|0|1,000|0|1,000");
  EXPECT_EQ(Row(f, 3), "-  합계  -|2|0|8,000|0|8,000|2,000|6,000");
  EXPECT_EQ(f.PlMain(1)->text(), "거래금액 : 8,000원");
}

TEST_F(TradeSumTest, ARefreshWithoutADatabaseSaysSoOnceByTheConnection) {
  auto& f = Open();
  ClearMessages();
  LoseTenantDatabase();
  f.BtnSerch_Click();
  ExpectOnlyConnectionFailures(2);  // the open and its retry; no query is tried
}
