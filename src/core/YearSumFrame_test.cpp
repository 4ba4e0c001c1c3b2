// What the year's summary frame decides for every summary: the first
// activation reads, the refresh reads again, and a database that cannot
// be reached is said once, by the connection, however many queries the
// summary runs.
#include "YearSumFrame.h"

#include "DBConnect.h"
#include "Globals.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

using namespace vb;

namespace {

// A summary of two queries, as a summary of rows and then of their sums.
class TwoQuerySum : public YearSumFrame {
 public:
  TwoQuerySum()
      : YearSumFrame({.name = QStringLiteral("TwoQuerySum"), .title = QStringLiteral("합계"),
                      .module = QStringLiteral("A0010")}) {}
  int reads = 0;

 protected:
  void LayoutGrid() override {
    fpSpread->SetMaxCols(1);
    fpSpread->SetMaxRows(0);
  }
  void SearchList() override {
    ++reads;
    if (DBOpenRecordset(QStringLiteral("SELECT 1 AS N"))) fpSpread->SetMaxRows(1);
    DBOpenRecordset(QStringLiteral("SELECT 2 AS N"));
  }
};

class YearSumFrameTest : public MarrowbyTest {
 protected:
  TwoQuerySum& Open() {
    auto* f = new TwoQuerySum;
    f->Load();
    f->Activate();
    return *f;
  }
};

}  // namespace

TEST_F(YearSumFrameTest, TheFirstActivationReadsAndTheRefreshReadsAgain) {
  auto& f = Open();
  EXPECT_EQ(f.reads, 1);
  EXPECT_EQ(f.ActivateCount, 1);
  EXPECT_EQ(f.fpSpread->MaxRows(), 1);
  f.BtnSerch_Click();
  EXPECT_EQ(f.reads, 2);
  EXPECT_FALSE(gAdoConn);  // nothing left open between refreshes
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(YearSumFrameTest, ARefreshWithoutADatabaseShowsTheTwoBoxesOfTheConnectionInKorean) {
  auto& f = Open();
  ClearMessages();
  gDBName = Home() + QStringLiteral("/missing/folder/tenant.db");
  f.BtnSerch_Click();
  EXPECT_EQ(f.reads, 1);  // no query ran
  const auto m = Messages();
  ASSERT_EQ(m.size(), 2);
  for (const auto& shown : m) EXPECT_TRUE(shown.text.startsWith("★ 데이터베이스서버 상태를 확인하여 주십시오.!"));
  EXPECT_EQ(gBusy, 0);
}
