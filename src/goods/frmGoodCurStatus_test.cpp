/*
 * Drives the goods status window against a test database and checks what the user would see in the
 * grid, the summary labels and the messages. The fixture seeds two large categories and a branch,
 * AddGoods puts in stock and rentals, and Open shows one of the three views. The tests expect the
 * name in column 1, goods in 3, rented goods in 4 and the rental rate in 19, with a totals row
 * below the names.
 */
#include "goods/frmGoodCurStatus.h"

#include "core/DBConnect.h"
#include "core/UserAdminView.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/MarrowbyTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class GoodsStatusTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES ('G000000001', '가전', 1, '1', 0), "
         "('G000000002', '사무', 1, '1', 1)");
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산지점', '0')");
  }
  void TearDown() override {
    // The window goes before the base class tears down its own part. Find gives null when no
    // window is open.
    if (auto* f = forms::Find("frmGoodCurStatus")) f->Unload();
    MarrowbyTest::TearDown();
  }
  // `count` goods of one name and status; the first `rented` of them on a
  // dispatched order.
  void AddGoods(const QString& name, int count, int rented, const QString& status = "0",
                const QString& large = "G000000001", const QVariant& agent = {}) {
    const int before = Scalar("SELECT COALESCE(MAX(GoodCd), 0) FROM Good_Sub").toInt();
    // The recursive query numbers rows from 1 up to `count`. Its first row comes without a test,
    // so a count of 0 would still insert one item.
    Exec("INSERT INTO Good_Sub (GoodNm, GoodStatus, MstCd_1, GoodAgentCd) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT ?, ?, ?, ? FROM n",
         {count, name, status, large, agent});
    if (rented == 0) return;
    Exec("INSERT INTO RentOrder (RStatus, RType) VALUES ('1', '2')");
    const int order = Scalar("SELECT MAX(RentKey) FROM RentOrder").toInt();
    // The rented goods are the codes just above `before`: with `before` 8 and `rented` 32, codes 9
    // to 40 go on the order. This relies on new codes rising without gaps.
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) SELECT ?, GoodCd, GoodCd FROM Good_Sub "
         "WHERE GoodCd > ? AND GoodCd <= ?",
         {order, before, before + rented});
  }
  frmGoodCurStatus& Open(qint16 type) {
    auto& w = forms::Get<frmGoodCurStatus>();
    w.setProperty("gType", QVariant::fromValue(type));
    w.Load();
    w.Activate();
    return w;
  }
  static int RowOf(frmGoodCurStatus& w, const QString& name) {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r).trimmed() == name) return r;
    // Row 0 holds the headings, so 0 can stand for not found.
    return 0;
  }
};

TEST_F(GoodsStatusTest, RatesAndTotalsByGoodsName) {
  AddGoods("A", 8, 1);
  AddGoods("B", 257, 32);
  AddGoods("C", 3, 1);
  AddGoods("D", 2, 0);
  // An item on a second dispatched order still counts once.
  Exec("INSERT INTO RentOrder (RStatus, RType) VALUES ('1', '0')");
  // Goods code 1 is the first item of A and already stands on the order AddGoods made. Counting
  // order lines instead of goods would give A 2 rented items.
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES ((SELECT MAX(RentKey) FROM RentOrder), 1, 1)");
  auto& w = Open(2);
  EXPECT_EQ(w.Caption(), "상품별 재고");
  EXPECT_EQ(w.TabControl->currentIndex(), 2);
  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 5);
  // Rates are rounded to whole percents, halves upwards: 1 of 8 is 12.5 and shows 13%, 32 of 257
  // is about 12.45 and shows 12%.
  const struct {
    const char* name;
    const char* rate;
    const char* goods;
    const char* rented;
  } cases[] = {{"A", "13%", "8", "1"}, {"B", "12%", "257", "32"}, {"C", "33%", "3", "1"}, {"D", "0%", "2", "0"}};
  for (const auto& c : cases) {
    const int r = RowOf(w, c.name);
    ASSERT_NE(r, 0) << c.name;
    EXPECT_EQ(s->GetText(19, r), c.rate) << c.name;
    EXPECT_EQ(s->GetText(3, r), c.goods) << c.name;
    EXPECT_EQ(s->GetText(4, r), c.rented) << c.name;
  }
  EXPECT_EQ(s->ForeColorAt(19, RowOf(w, "D")), QColor(255, 0, 0));
  // Item 1's latest order is the general one.
  EXPECT_EQ(s->GetText(6, RowOf(w, "A")), "1");
  // AddGoods writes orders of type 2, counted here in column 8. The later order of type 0 moves
  // item 1 to column 6.
  EXPECT_EQ(s->GetText(8, RowOf(w, "A")), "0");
  EXPECT_EQ(s->GetText(5, RowOf(w, "A")), "7");   // waiting
  EXPECT_EQ(s->GetText(18, RowOf(w, "A")), "7");

  EXPECT_EQ(s->GetText(1, 5), "            -  합계  -");
  s->SetCol(3);
  s->SetRow(5);
  // Column C is grid column 3, and rows 1 to 4 hold 8 + 257 + 3 + 2 = 270.
  EXPECT_EQ(s->Formula(), "SUM(C1:C4)");
  EXPECT_EQ(s->GetText(3, 5), "270");
  EXPECT_EQ(w.PlMain(0)->text(), "전체상품 : 270개");
  EXPECT_EQ(w.PlMain(1)->text(), "렌 탈 중 : 34개");
  EXPECT_EQ(s->HeadingText(1, 6), "일반");
  EXPECT_EQ(s->HeadingText(0, 6), "출고 현황");
}

TEST_F(GoodsStatusTest, NamesEqualOnceTrimmedShareOneRowAndFiltersApplyToCounts) {
  AddGoods(" 복사기", 2, 1, "0", "G000000002");
  AddGoods("복사기 ", 1, 0, "1", "G000000002");
  AddGoods("냉장고", 4, 0, "0", "G000000001");
  AddGoods("폐기품", 1, 0, "4", "G000000001");  // only excluded goods: not listed
  auto& w = Open(2);
  Spread* s = w.fpSpread;
  // Two names and the totals row. The copier row joins 2 goods of status 0 and 1 of status 1,
  // hence a count of 3.
  ASSERT_EQ(s->MaxRows(), 3);
  const int copier = RowOf(w, "복사기");
  EXPECT_EQ(s->GetText(3, copier), "3");
  EXPECT_EQ(s->GetText(12, copier), "1");  // in repair
  EXPECT_EQ(RowOf(w, "폐기품"), 0);

  w.CbGoods(0)->setCurrentIndex(w.CbGoods(0)->findData(1));
  w.CbGoods_Click(0);
  w.BtnSerch_Click();
  ASSERT_EQ(s->MaxRows(), 2);
  EXPECT_NE(RowOf(w, "냉장고"), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "전체상품 : 4개");

  // An empty view resets the summary.
  w.TxtSerch->setText("없는상품");
  w.BtnSerch_Click();
  EXPECT_EQ(s->MaxRows(), 0);
  EXPECT_EQ(w.PlMain(0)->text(), "전체상품 : 0개");
}

TEST_F(GoodsStatusTest, ABranchUserCountsOnlyTheOwnBranch) {
  AddGoods("TV", 3, 1, "0", "G000000001", 2);
  AddGoods("TV", 5, 0, "0", "G000000001");
  LoginAs(0, "0", 2);
  auto& w = Open(1);
  Spread* s = w.fpSpread;
  // The head office row stays listed, but its five goods are left out and its count is blank. The
  // branch has 3 goods with 1 rented, hence 33%.
  ASSERT_EQ(s->MaxRows(), 3);
  EXPECT_EQ(s->GetText(1, 1), "본사");
  EXPECT_EQ(s->GetText(3, 1), "");
  EXPECT_EQ(s->GetText(1, 2), "부산지점");
  EXPECT_EQ(s->GetText(3, 2), "3");
  EXPECT_EQ(s->GetText(19, 2), "33%");

  // Changing the tab is enough to switch the view and reload the rows; no search is called.
  w.TabControl->setCurrentIndex(0);
  EXPECT_EQ(w.gType, 0);
  EXPECT_EQ(w.Caption(), "분류별 재고");
  ASSERT_EQ(s->MaxRows(), 3);
  EXPECT_EQ(s->GetText(3, 1), "3");
  EXPECT_EQ(s->GetText(3, 2), "");  // 사무: no goods
}

TEST_F(GoodsStatusTest, WithoutTheReadRightNoRowIsListed) {
  AddGoods("TV", 3, 1);
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  // The print right is granted, so the refusal comes from the missing read right.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsPrint) VALUES (7, 'A0005', '0', '1')");
  LoginAs(7, "1");
  DBOpenConnection();
  LoadUserRights();
  DBCloseAll();
  auto& w = Open(2);
  // One no-right message; neither the goods names nor their counts are shown.
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.contains("[조회권한]")) << LastMessage().text.toStdString();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  w.BtnSerch_Click();
  EXPECT_EQ(Messages().size(), 2);
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

}  // namespace

namespace {

// A count that fails is reported once and ends the search: the rows stay
// listed, and neither totals nor counters stand for counts never made.
TEST_F(GoodsStatusTest, AFailedCountLeavesTheRowsAndShowsNoCounters) {
  AddGoods("A", 3, 1);
  AddGoods("B", 2, 0);
  auto& w = Open(2);
  ASSERT_EQ(w.PlMain(0)->text(), "전체상품 : 5개");
  // The goods table is untouched, so the names still load while the rental count fails. The first
  // search ran with the table in place, so counters left over from it would show up here.
  Exec("ALTER TABLE RentOrderSub RENAME TO RentOrderSub_Gone");
  ClearMessages();
  w.BtnSerch_Click();
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("☞")) << LastMessage().text.toStdString();
  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 3);
  EXPECT_NE(RowOf(w, "A"), 0);
  EXPECT_EQ(s->GetText(3, RowOf(w, "A")), "");
  s->SetCol(3);
  s->SetRow(3);
  EXPECT_EQ(s->Formula(), "");
  EXPECT_EQ(s->GetText(3, 3), "");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.PlMain(i)->text(), "") << i;
  EXPECT_FALSE(w.DataLoading->isVisible());
  EXPECT_EQ(gBusy, 0);
}

TEST_F(GoodsStatusTest, TheLoadingNoticeShowsInTheMiddleOfTheWindow) {
  auto& w = Open(0);
  w.resize(900, 600);
  w.show();
  w.DataLoading->show();
  // The distance adds the horizontal and vertical offsets, and 2 pixels leave room for rounding.
  // The second size checks that the notice follows a resize while it is shown.
  EXPECT_LE((w.DataLoading->geometry().center() - w.rect().center()).manhattanLength(), 2);
  w.resize(700, 500);
  EXPECT_LE((w.DataLoading->geometry().center() - w.rect().center()).manhattanLength(), 2);
  w.DataLoading->hide();
}

}  // namespace
