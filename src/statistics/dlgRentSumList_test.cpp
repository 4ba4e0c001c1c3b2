#include "statistics/dlgRentSumList.h"

#include "core/DBConnect.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "statistics/SalesFixture_test.h"
#include "statistics/frmRentSum.h"

#include <QComboBox>
#include <QSet>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class RentSumListTest : public SalesWindowTest {
 protected:
  RentSumListTest() : SalesWindowTest({"dlgRentSumList", "frmRentSum"}) {}
  frmRentSum& OpenYear(qint16 type, int basis) {
    auto& w = forms::Get<frmRentSum>();
    w.setProperty("gType", QVariant::fromValue(type));
    w.Load();
    w.Activate();
    w.CbType->setCurrentIndex(basis);
    w.TabControl->setCurrentIndex(0);
    w.BtnSerch_Click();
    return w;
  }
  static dlgRentSumList* Detail() { return qobject_cast<dlgRentSumList*>(forms::Find("dlgRentSumList")); }
  // The order keys the detail lists, in its order.
  static QStringList Keys() {
    QStringList k;
    Spread* s = Detail()->fpSpreadRent;
    for (int r = 1; r < s->MaxRows(); ++r) k << s->GetText(1, r);
    return k;
  }
};

// Every row with a count lists exactly that many orders, each once.
TEST_F(RentSumListTest, TheDetailListsTheOrdersOfTheRowsCount) {
  // Bases 0 rental start, 1 return, 3 reservation.
  for (qint16 g : {0, 1, 2, 3, 4, 5, 8, 9}) {
    for (int basis : {0, 1, 3}) {
      auto& w = OpenYear(g, basis);
      Spread* s = w.fpSpread;
      int listed = 0;
      for (int row = 1; row < s->MaxRows(); ++row) {
        const QString count = s->GetText(4, row);
        w.fpSpread_DblClick(1, row);
        if (count.isEmpty()) continue;  // the year window opens nothing for it
        ASSERT_NE(Detail(), nullptr) << g << " " << basis << " " << row;
        const QStringList keys = Keys();
        EXPECT_EQ(keys.size(), count.toInt()) << g << " " << basis << " " << s->GetText(1, row).toStdString();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        listed += int(keys.size());
      }
      EXPECT_EQ(QString::number(listed), s->GetText(4, s->MaxRows())) << g << " " << basis;
      w.Unload();
    }
  }
}

TEST_F(RentSumListTest, RowsAmountsAndTheTotals) {
  // The hidden minutes from the start to the return, over a midnight.
  const QDate start = QDate::fromString(Scalar("SELECT S_Dt FROM RentOrder WHERE RentKey = 2").toString(), Qt::ISODate);
  Exec("UPDATE RentOrder SET S_Time = '22', S_Min = '30', OutDt = ? WHERE RentKey = 2",
       {start.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 01:15")});
  auto& w = OpenYear(3, 1);  // staff, return basis: 이반납 returned A, B and E
  Spread* s = w.fpSpread;
  w.fpSpread_DblClick(1, 2);
  ASSERT_EQ(s->GetText(1, 2), "이반납");
  ASSERT_NE(Detail(), nullptr);
  Spread* d = Detail()->fpSpreadRent;
  EXPECT_EQ(Detail()->Caption(), "대여 내역");
  ASSERT_EQ(d->MaxRows(), 4);
  EXPECT_EQ(Keys(), (QStringList{"2", "1", "5"}));  // by rental start
  EXPECT_EQ(d->GetText(5, 2), "일반렌탈");
  EXPECT_EQ(d->GetText(6, 2), "TV");
  EXPECT_EQ(d->GetText(15, 1), "165");
  EXPECT_EQ(d->GetText(15, 2), "");  // not returned
  EXPECT_EQ(d->GetText(10, 2), "김고객");
  EXPECT_EQ(d->GetText(16, 2), "33,000");
  EXPECT_EQ(d->GetText(18, 2), "2,000");
  EXPECT_EQ(d->GetText(20, 2), "27,000");  // paid less the refund
  EXPECT_EQ(d->GetText(21, 2), "6,000");
  EXPECT_EQ(d->GetText(21, 1), "50,000");  // B's third bill
  EXPECT_EQ(d->GetText(21, 3), "12,345");
  EXPECT_EQ(d->GetText(1, 4), "                 --  합 계  -- ");
  d->SetCol(16);
  d->SetRow(4);
  EXPECT_EQ(d->Formula(), "SUM(P1:P3)");
  EXPECT_EQ(d->GetText(16, 4), "195,345");
  EXPECT_EQ(d->GetText(21, 4), "68,345");
  w.Unload();

  // The reservation under its own basis; the head office without E.
  auto& r = OpenYear(0, 3);
  r.fpSpread_DblClick(1, 1);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Keys(), (QStringList{"1", "3"}));
  EXPECT_EQ(Detail()->fpSpreadRent->GetText(7, 1), "단품");
}

// The period and the return in the setting's date form.
TEST_F(RentSumListTest, ThePeriodAndTheReturnInTheDateFormOfTheSetting) {
  Exec("UPDATE RentOrder SET S_Dt = '2024-03-02', S_Time = '22', S_Min = '30', E_Dt = '2024-03-04', E_Time = '09', "
       "E_Min = '05', OutDt = '2024-03-04 09:05' WHERE RentKey = 2");
  if (Scalar("SELECT COUNT(*) FROM Setup").toInt() == 0) Exec("INSERT INTO Setup (StpType3) VALUES ('0')");
  const struct {
    const char* setting;
    const char *period, *returned;
  } cases[] = {{"0", "24년 03월 02일 22시 30분~24년 03월 04일 09시 05분", "24년 03월 04일 09시 05분"},
               {"1", "2024-03-02 22:30~2024-03-04 09:05", "2024-03-04 09:05"},
               {"2", "24-03-02 22:30~24-03-04 09:05", "24-03-04 09:05"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Exec("UPDATE Setup SET StpType3 = ?", {QString::fromLatin1(c.setting)});
    ReadSetup();
    auto& w = OpenYear(3, 1);
    w.fpSpread_DblClick(1, 2);
    ASSERT_NE(Detail(), nullptr);
    const int row = int(Keys().indexOf(QStringLiteral("2"))) + 1;
    ASSERT_GT(row, 0);
    EXPECT_EQ(Detail()->fpSpreadRent->GetText(8, row), QString::fromUtf8(c.period));
    EXPECT_EQ(Detail()->fpSpreadRent->GetText(14, row), QString::fromUtf8(c.returned));
    Detail()->Unload();
    w.Unload();
  }
}

TEST_F(RentSumListTest, TheRestRowListsTheOrdersOfNoListedMember) {
  auto& w = OpenYear(5, 1);  // E's customer has no class
  const int rest = w.fpSpread->MaxRows() - 1;
  w.fpSpread_DblClick(1, rest);
  ASSERT_NE(Detail(), nullptr);
  EXPECT_EQ(Keys(), QStringList{"5"});
  // A search narrows the goods rows; the detail keeps it.
  w.Unload();
  auto& g = OpenYear(1, 1);
  g.TxtSerch->setText("T");
  g.BtnSerch_Click();
  g.fpSpread_DblClick(1, 1);
  ASSERT_EQ(g.fpSpread->GetText(1, 1), "TV");
  EXPECT_EQ(Keys(), QStringList{"1"});
}

TEST_F(RentSumListTest, TheItemConditionListsTheRentalsOfAnItem) {
  auto& d = forms::Get<dlgRentSumList>();
  d.Load();
  d.Sp_ShowRentData(statistics::ItemCondition("3"));
  EXPECT_EQ(Keys(), (QStringList{"2", "1"}));
  d.Sp_ShowRentData(statistics::ItemCondition("9"));
  EXPECT_EQ(d.fpSpreadRent->MaxRows(), 0);  // no orders: no rows at all
}

// A list longer than the grid's first room grows as its rows come: every
// order once, in its order, the totals row right after the last. Each list
// starts afresh, with nothing of the one before.
TEST_F(RentSumListTest, ALongListGrowsAndEachListStartsAfresh) {
  auto& d = forms::Get<dlgRentSumList>();
  d.Load();
  Spread* s = d.fpSpreadRent;
  d.Sp_ShowRentData(statistics::ItemCondition("3"));
  ASSERT_EQ(Keys(), (QStringList{"2", "1"}));
  QStringList keys{"2", "1"};
  for (int key = 100; key < 250; ++key) {
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RentToTalAmt, S_Dt, S_Time, S_Min, CustCd, RGoodCd) "
         "VALUES (?, '3', '0', 1000, ?, '10', '00', 1, 3)",
         {key, QDate(2024, 3, 2).addDays(key - 100).toString(Qt::ISODate)});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, 3)", {key});
    keys << QString::number(key);
  }
  d.Sp_ShowRentData(statistics::ItemCondition("3"));
  EXPECT_EQ(Keys(), keys);
  ASSERT_EQ(s->MaxRows(), 153);
  EXPECT_EQ(s->GetText(16, 3), "1,000");  // the last list's totals row is an order's now
  EXPECT_FALSE(s->SpanAt(1, 3).IsSpan());
  EXPECT_EQ(s->GetText(7, 152), "단품");
  EXPECT_EQ(s->GetText(16, 153), "333,000");
  EXPECT_TRUE(s->SpanAt(1, 153).IsSpan());
  d.Sp_ShowRentData(statistics::ItemCondition("1"));
  EXPECT_EQ(Keys(), QStringList{"1"});
  EXPECT_EQ(s->GetText(16, 2), "33,000");
}

}  // namespace
