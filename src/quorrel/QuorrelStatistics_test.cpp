/*
 * Runs the monthly statistics view through the main window and checks what its grid shows. The
 * tests write rows into SMSLog_2013 or leave it empty, pick a year, click the view button and read
 * the grid back column by column. SetUp empties that log first, so the counts come from the test's
 * own rows alone.
 */
#include "quorrel/QuorrelStatistics.h"

#include "platform/grid/Spread.h"
#include "quorrel/QuorrelTestKit.h"
#include "sms_sender/SendHistory.h"

#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class QuorrelStatisticsTest : public QuorrelTest {
 protected:
  void SetUp() override {
    QuorrelTest::SetUp();
    FixClock(QStringLiteral("2013-06-01 10:00"));
    w = StartQuorrel();
    ASSERT_NE(w, nullptr);
    Exec("DELETE FROM SMSLog_2013");
    ClearMessages();
  }
  // `count` rows of the status in the month "2013-MM".
  void Rows(const char* month, const char* status, int count) {
    // RegDt lies in January in every row while SendTime carries the month, so a count made by
    // RegDt would land in column 1.
    for (int i = 0; i < count; ++i)
      Exec("INSERT INTO SMSLog_2013 (SMSStatus, SMSID, SendTime, UserData1, RegDt) VALUES (?, 'shop', ?, '7', "
           "'2013-01-01 00:00:00')",
           {QString::fromLatin1(status), QStringLiteral("2013-%1-10 10-00").arg(QString::fromLatin1(month))});
  }
  // The four cells of a column, "logged|successes|failures|rate".
  QString Column(int col) {
    QStringList cells;
    for (int r = 1; r <= 4; ++r) cells << w->fpSpreadMonth->GetText(col, r);
    return cells.join(u'|');
  }
  void ShowYear(const QString& year) {
    w->CbMonthYear->setCurrentIndex(w->CbMonthYear->findText(year));
    w->BtnToolbarDis(kSmsStatisticsView)->click();
  }
  frmSMSMain* w = nullptr;
};

TEST_F(QuorrelStatisticsTest, EachMonthWithRowsGetsItsCountsAndOneRoundedRate) {
  Rows("03", "1", 2);
  Rows("03", "2", 1);   // 2 of 3: 67%
  Rows("11", "0", 4);   // all "0": 100%
  Rows("05", "2", 2);   // all failed: 0 successes
  Rows("07", "1", 1);
  Rows("07", "2", 2);   // 1 of 3: 33%
  ShowYear(QStringLiteral("2013년"));
  const Spread* s = w->fpSpreadMonth;
  EXPECT_EQ(s->GetText(3, 0), QStringLiteral("03월"));
  EXPECT_EQ(s->GetText(0, 1), QStringLiteral("발송건수"));
  EXPECT_EQ(Column(3), QStringLiteral("3|2|1|67%"));
  EXPECT_EQ(Column(5), QStringLiteral("2|0|2|0%"));
  EXPECT_EQ(Column(7), QStringLiteral("3|1|2|33%"));
  EXPECT_EQ(Column(11), QStringLiteral("4|4|0|100%"));
  for (int m : {1, 2, 4, 6, 8, 9, 10, 12}) EXPECT_EQ(Column(m), QStringLiteral("|||")) << m;
  // The totals: sums of the counts, and the year's own rate (7 of 12).
  EXPECT_EQ(Column(13), QStringLiteral("12|7|5|58%"));
  EXPECT_TRUE(Messages().isEmpty());
  // Rounded once, half away from zero: 12.46% is 12%, 12.5% is 13%.
  EXPECT_EQ(SmsReceiveRateText(623, 5000), QStringLiteral("12%"));
  // Rounding 12.46 first to 12.5 and then to 13 would break the case above; rounding half to even
  // would give 12 here.
  EXPECT_EQ(SmsReceiveRateText(1, 8), QStringLiteral("13%"));
}

// 2013 has its table but no rows, 2027 has no table. Both must look the same: no message, and no
// rate in the totals column, where there is nothing to divide.
TEST_F(QuorrelStatisticsTest, AYearWithoutRowsOrTableShowsEmptyMonths) {
  Exec("DROP TABLE IF EXISTS SMSLog_2027");
  for (const char* year : {"2013년", "2027년"}) {
    SCOPED_TRACE(year);
    ShowYear(QString::fromUtf8(year));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Column(m), QStringLiteral("|||"));
    EXPECT_EQ(w->fpSpreadMonth->GetText(13, 4), QString());
    EXPECT_TRUE(Messages().isEmpty());
  }
}

}  // namespace
