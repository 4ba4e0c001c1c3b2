// The goods list: paging, filters, counters, commands and the column view.
#include "core/DBConnect.h"
#include "core/UserAdminView.h"
#include "goods/dlgGoodFullDelete.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "repair/dlgUpdateAS.h"
#include "goods/frmGood_Sub.h"
#include "instalments/dlgUpdateHar.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/FakeForm.h"
#include "tests/support/ListRows.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <functional>

using namespace vb;

namespace {

// Gives each test the same small shop: a fixed clock, two branches and three categories. The goods
// differ per test and are added through AddGoods or direct SQL, always before the search that
// should find them. Open hands out the list window, Keys and RowOfKey read what its grid shows,
// and KeyOf reads the database.
class GoodsListTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    // Results depend on this day: it decides which goods count as registered this month, the
    // default end of the date range and the receipt date of a new repair case.
    FixClock("2026-12-16 10:00");
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (1, '강남점', '0'), (2, '부산점', '0')");
    // Two large categories and one middle category under the first. The category combos carry the
    // numeric tail as their data, so tests choose 12 for G000000012 and 21 for G000000021.
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
         "('G000000012', '카메라', 1, '1', 1, NULL), ('G000000013', '조명', 1, '1', 2, NULL), "
         "('G000000021', '미러리스', 2, '1', 1, 'G000000012')");
  }
  void TearDown() override {
    // Find is used instead of Get so that a window the test never opened is skipped. The windows
    // go before the base class tears down what they work on.
    for (const char* name : {"dlgUpdateGood_Sub", "frmGood_Sub"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // `count` goods of one name and status, numbered after the stored ones.
  void AddGoods(int count, const QString& name = "상품", const QString& status = "0", const QVariant& agent = {},
                const QString& large = "G000000012") {
    // The item numbers restart at C1 on each call, so two calls store the same GoodMNo twice; only
    // GoodCd tells such goods apart. The seed row comes before the WHERE test, so a count of 0
    // would still insert one item. The fixed RegDt lies in the month of the test clock.
    Exec("INSERT INTO Good_Sub (GoodMNo, GoodNm, GoodStatus, GoodAgentCd, MstCd_1, RegDt) "
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
         "SELECT 'C' || i, ?, ?, ?, ?, '2026-12-01 09:00:00' FROM n",
         {count, name, status, agent, large});
  }
  // Loads and activates the window, which fills the filters but leaves the grid empty. After an
  // Unload it has to be called again and its result used in place of the earlier reference.
  frmGood_Sub& Open() {
    auto& w = forms::Get<frmGood_Sub>();
    w.Load();
    w.Activate();
    return w;
  }
  // Column 1 holds GoodCd. The keys come back in grid order, so comparing them with a list checks
  // the sorting as well as the selection.
  static QList<int> Keys(frmGood_Sub& w) {
    QList<int> keys;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) keys << w.fpSpread->GetText(1, r).toInt();
    return keys;
  }
  // Data rows start at 1, so 0 means that the key is not on the page shown.
  static int RowOfKey(frmGood_Sub& w, int key) {
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      if (w.fpSpread->GetText(1, r).toInt() == key) return r;
    return 0;
  }
  // Meaningful only for a name stored once, since the query does not say which of several equal
  // names it returns.
  int KeyOf(const QString& name) { return Scalar("SELECT GoodCd FROM Good_Sub WHERE GoodNm = ?", {name}).toInt(); }
};

// Walks 95 goods through 30 rows a page, which makes 30 + 30 + 30 + 5 on four pages, then shrinks
// the stock and changes the page size to check that the page, the asked rows and the move buttons
// follow.
TEST_F(GoodsListTest, PagesNinetyFiveItemsThirtyAtATime) {
  AddGoods(95);
  auto& w = Open();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);  // nothing is searched until asked
  // The window starts on tab 1, which lists status 0 only. AddGoods stores that status by default,
  // so all 95 goods match without touching the tab.
  EXPECT_EQ(w.TabControl->Tab(), 1);
  EXPECT_EQ(w.TabControl->tabText(1), "     렌탈중     ");
  EXPECT_EQ(w.CbSerch->currentText(), "상품명칭");
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1 /  1 Page");

  w.BtnSerch_Click();
  ASSERT_EQ(w.cbPage->count(), 4);
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/4 Page");
  EXPECT_EQ(w.fpSpread->MaxRows(), 30);
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());
  EXPECT_EQ(w.PlMain(0)->text(), "전체상품 : 95 개");

  // The list keeps duplicates and the set below drops them. Both reaching 95 shows that no item
  // came twice and none was left out.
  QList<int> seen = Keys(w);
  for (int i = 0; i < 3; ++i) {
    w.cmdMovePage_Click(1);
    seen += Keys(w);
  }
  EXPECT_EQ(w.cbPage->currentIndex(), 3);
  EXPECT_EQ(w.fpSpread->MaxRows(), 5);
  // Page 4 asks for a full page, rows (4 - 1) * 30 + 1 = 91 to 4 * 30 = 120, although only 95
  // exist; the grid gets the 5 that are there.
  EXPECT_EQ(w.AskedFirstRow(), 91);
  EXPECT_EQ(w.AskedLastRow(), 120);
  EXPECT_TRUE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  // Pages never overlap and together hold every item.
  EXPECT_EQ(QSet<int>(seen.begin(), seen.end()).size(), 95);
  EXPECT_EQ(seen.size(), 95);

  // A refresh on page 4 after the items dropped to two pages shows the first.
  Exec("DELETE FROM Good_Sub WHERE GoodCd > 40");
  // The fresh table numbers its goods from 1, so 40 remain and fill two pages. The page shown
  // before, the fourth, no longer exists.
  w.BtnSerch_Click();
  EXPECT_EQ(w.cbPage->count(), 2);
  EXPECT_EQ(w.cbPage->currentIndex(), 0);
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_TRUE(w.cmdMovePage(1)->isEnabled());

  // "전체": one page of every matching row; "70건": pages of 70.
  w.cbViewCount->setCurrentIndex(6);
  w.cbViewCount_Click();
  EXPECT_EQ(w.cbPage->count(), 1);
  EXPECT_EQ(w.fpSpread->MaxRows(), 40);
  EXPECT_EQ(w.AskedLastRow(), 40);
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
  // 40 rows fit on one page of 70, so the last row asked for is the match count, 40, and not 70.
  // With several pages the bound follows the page size, as the 120 above shows.
  w.cbViewCount->setCurrentIndex(2);
  w.cbViewCount_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 40);
  EXPECT_EQ(w.AskedLastRow(), 40);  // one page asks for exactly the matching rows

  // No match: rows 1 to 0, an empty grid, both buttons off.
  w.TxtSerch->setText("없는상품");
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  EXPECT_EQ(w.AskedFirstRow(), 1);
  EXPECT_EQ(w.AskedLastRow(), 0);
  // Zero matches still make one page, so the combo keeps an entry to show.
  EXPECT_EQ(w.cbPage->itemText(0), "   현재 페이지 : 1/1 Page");
  EXPECT_FALSE(w.cmdMovePage(0)->isEnabled());
  EXPECT_FALSE(w.cmdMovePage(1)->isEnabled());
}

// Runs one filter at a time against four goods with fixed keys, then checks the argument list
// behind the filters, and last the branch limit of a logged-in branch user.
TEST_F(GoodsListTest, FiltersSelectTheRowsAndABranchUserSeesOnlyTheOwnBranch) {
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES (501, '12', '세트A', '1', 1)");
  // The values are chosen to separate the cases: keys 1 and 4 share a word in the name and sit on
  // the two ends of the January range, key 2 was bought one day after it, and key 3 has no
  // purchase date. Registration dates fall as keys rise, so the expected 4, 3, 2, 1 proves that
  // the list sorts by key, not by RegDt.
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, BarCode, SerialNo, GoodStatus, MstCd_1, MstCd_2, GoodType, "
       "GoodAgentCd, BuyDt, RegDt) VALUES "
       "(1, 'C1', '캐논 R5', 'B-100', 'S_1', '0', 'G000000012', 'G000000021', 501, NULL, '2026-01-05', '2026-12-01'), "
       "(2, 'C2', '니콘 Z6', 'B-200', 'S-2', '0', 'G000000012', NULL, NULL, 1, '2026-02-01', '2026-11-01'), "
       "(3, 'C3', 'LED 100%', 'B-300', 'S-3', '1', 'G000000013', NULL, NULL, 2, NULL, '2026-10-01'), "
       "(4, 'C4', '캐논 R6', 'B-400', 'S-4', '8', 'G000000012', NULL, NULL, 1, '2026-01-31', '2026-09-01')");
  frmGood_Sub* w = &Open();
  // findData gives -1 for a code the combo does not hold, and that clears the selection instead of
  // failing here; the mistake would show up only as wrong rows.
  auto choose = [](QComboBox* c, int data) { c->setCurrentIndex(c->findData(data)); };
  // Each case names itself for the trace, changes a freshly opened window and gives the expected
  // keys in grid order.
  const struct {
    const char* what;
    std::function<void(frmGood_Sub&)> set;
    QList<int> keys;
  } cases[] = {
      {"status tab 1 lists normal goods", [](frmGood_Sub&) {}, {2, 1}},
      {"tab 전체", [](frmGood_Sub& w) { w.TabControl->SetTab(0); }, {4, 3, 2, 1}},
      {"tab 판매용", [](frmGood_Sub& w) { w.TabControl->SetTab(9); }, {4}},
      {"name contained",
       [](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         // The blanks around the word must be trimmed: no stored name contains a blank before 캐논,
         // so the untrimmed text would find nothing.
         w.TxtSerch->setText(" 캐논 ");
       },
       {4, 1}},
      {"percent taken literally",
       [](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         w.TxtSerch->setText("100%");
       },
       {3}},
      {"bar code",
       [](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         // Field 4 is the bar code. The text only has to be part of the value, so B-2 finds B-200.
         w.CbSerch->setCurrentIndex(4);
         w.TxtSerch->setText("B-2");
       },
       {2}},
      {"bought in January, both ends in",
       [](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         // Date kind 3 is the purchase date. Both limits are days on which an item was bought, so
         // an exclusive comparison at either end would lose key 4 or key 1. An item without a date
         // never falls in the range.
         w.CbDays->setCurrentIndex(3);
         w.DtpDt(0)->SetDate(QDate(2026, 1, 5));
         w.DtpDt(1)->SetDate(QDate(2026, 1, 31));
       },
       {4, 1}},
      {"large and middle category",
       [&](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         choose(w.CbStatus, 12);
         // The middle combo depends on the large category, so this handler runs before 21 is
         // chosen. Key 4 shares the large category but has no middle one, which leaves key 1.
         w.CbStatus_Click();
         choose(w.CbGoods(0), 21);
         w.CbGoods_Click(0);
       },
       {1}},
      {"set type",
       [&](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         choose(w.CbItemCd(0), 501);
       },
       {1}},
      {"branch combo",
       [&](frmGood_Sub& w) {
         w.TabControl->SetTab(0);
         // The combo at index 6 is the branch, the one code filter that Filter keeps apart from
         // its six codes.
         choose(w.CbItemCd(6), 1);
       },
       {4, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new window for each case keeps the filters of one case from narrowing the next.
    w->Unload();
    w = &Open();
    c.set(*w);
    w->BtnSerch_Click();
    EXPECT_EQ(Keys(*w), c.keys);
  }

  // The argument slots: one text slot, dates as eight digits, NULL elsewhere.
  w->Unload();
  w = &Open();
  w->CbSerch->setCurrentIndex(4);
  w->TxtSerch->setText("B-1");
  w->CbDays->setCurrentIndex(3);
  w->DtpDt(0)->SetDate(QDate(2026, 1, 5));
  choose(w->CbStatus, 12);
  // Indexes here start at 0, so a[4] is argument 5. The bar code text sits at the index of its
  // search field, and date kind 3 fills 12 and 13. The end date was left alone and is the clock's
  // day. Tab 1 appears as status 0 at 16, and the combo's 12 becomes the full code G000000012 at
  // 17.
  QVariantList a = w->FilterArguments();
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(i + 1);
    if (i == 4) EXPECT_EQ(a[i].toString(), "B-1");
    else if (i == 12) EXPECT_EQ(a[i].toString(), "20260105");
    else if (i == 13) EXPECT_EQ(a[i].toString(), "20261216");
    else if (i == 16) EXPECT_EQ(a[i].toString(), "0");
    else if (i == 17) EXPECT_EQ(a[i].toString(), "G000000012");
    else EXPECT_TRUE(a[i].isNull());
  }
  // Text of blanks only counts as no text, and date kind 0 as no range, so the text and date
  // arguments are all null. The loop stops at 16 because the status and the large category are
  // still set from before.
  w->TxtSerch->setText("   ");
  w->CbDays->setCurrentIndex(0);
  a = w->FilterArguments();
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(a[i].isNull()) << i + 1;

  // A branch user: argument 27 is the own branch whatever the combo shows.
  w->Unload();
  // The third argument is the user's branch. The combo starts on 2 and is then set to 1 on
  // purpose; key 3, the only item of branch 2, must still be the only row.
  LoginAs(0, "0", 2);
  w = &Open();
  EXPECT_EQ(w->CbItemCd(6)->currentData().toInt(), 2);
  w->TabControl->SetTab(0);
  choose(w->CbItemCd(6), 1);
  w->BtnSerch_Click();
  EXPECT_EQ(Keys(*w), QList<int>{3});
  EXPECT_EQ(w->FilterArguments()[26].toInt(), 2);
}

// Two goods belong to no branch and one to branch 1. Closing the bar resets the combo at once, but
// the grid keeps its single row until the next refresh brings back all three.
TEST_F(GoodsListTest, ClosingTheConditionBarDropsItsFiltersWithoutSearching) {
  AddGoods(2, "본사상품");
  AddGoods(1, "지점상품", "0", 1);
  auto& w = Open();
  w.BtnSerchSub_Click();
  EXPECT_TRUE(w.SubSearchOpen());
  w.CbItemCd(6)->setCurrentIndex(w.CbItemCd(6)->findData(1));
  w.CbItemCd_Click(6);  // a code filter searches at once
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  w.BtnSerchSubClose_Click();
  EXPECT_FALSE(w.SubSearchOpen());
  EXPECT_EQ(w.CbItemCd(6)->currentIndex(), 0);
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);  // no search yet
  w.BtnSerch_Click();
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);
}

// Checks the twelve counters against a known mix of goods, then takes away the read-sum right and
// the read right in turn to show that each hides only its own part.
TEST_F(GoodsListTest, CountersAndTheReadRights) {
  AddGoods(3, "정상품", "0");
  AddGoods(1, "도난품", "6", 1);
  AddGoods(2, "파손품", "7");
  // One second before December starts, so these two goods fall out of the month's count: 6 - 2 =
  // 4.
  Exec("UPDATE Good_Sub SET RegDt = '2026-11-30 23:59:59' WHERE GoodNm = '파손품'");
  frmGood_Sub* w = &Open();
  w->TabControl->SetTab(0);
  w->BtnSerch_Click();
  // Four totals come first, then the statuses. Statuses 6 and 7 share the label at index 10, which
  // is how nine statuses fit into eight labels.
  const QStringList expected = {"전체상품 : 6 개", "당월등록 : 4 개", "본사상품 : 5 개", "지점상품 : 1 개",
                                "정  상 : 3 개",   "수리중 : 0 개",   "매  각 : 0 개",   "폐  기 : 0 개",
                                "제  외 : 0 개",   "내부용 : 0 개",   "도난/파손 : 1 개/2 개", "판매용 : 0 개"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w->PlMain(i)->text(), expected[i]) << i;
  // Status icons follow the status names.
  const int stolen = RowOfKey(*w, KeyOf("도난품"));
  // Qt gives pixmap copies that share their data the same cache key, so equality means the very
  // picture kept for status 6.
  EXPECT_EQ(w->fpSpread->PictureAt(2, stolen).cacheKey(), w->ImgStatus[6].cacheKey());
  w->Unload();

  // Without the read-sum right the counters are hidden after each search; the pages stay the same.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum) VALUES (7, 'B0002', '1', '0')");
  LoginAs(7, "1");
  // Rights are read into memory here, so this call has to follow each change of AdminView or login
  // before the window acts on it.
  LoadRights();
  w = &Open();
  w->TabControl->SetTab(0);
  w->BtnSerch_Click();
  // isHidden reports an explicit hide even when the window itself is not on screen, which
  // isVisible could not tell apart.
  EXPECT_TRUE(w->PlMain(0)->isHidden());
  EXPECT_TRUE(w->PlMain(11)->isHidden());
  EXPECT_EQ(w->fpSpread->MaxRows(), 6);
  EXPECT_TRUE(Messages().isEmpty());

  // Without the read right the counters change and the grid stays empty.
  Exec("UPDATE AdminView SET IsRead = '0', IsReadSum = '1' WHERE AdminCd = 7");
  LoadRights();
  AddGoods(1, "신규", "0");
  w->BtnSerch_Click();
  // The counting still runs without the read right, so the total moves to 7 with the new item;
  // only the rows are refused, with a message.
  EXPECT_EQ(w->PlMain(0)->text(), "전체상품 : 7 개");
  EXPECT_EQ(w->fpSpread->MaxRows(), 0);
  EXPECT_FALSE(Messages().isEmpty());
}

// Follows one item through a refused and a confirmed question, and a second item that a rental
// order holds, so that its deletion is turned down after the user said yes.
TEST_F(GoodsListTest, DeleteAsksThenRemovesOrShowsTheRefusal) {
  AddGoods(1, "카메라A");
  AddGoods(1, "카메라B");
  const int a = KeyOf("카메라A"), b = KeyOf("카메라B");
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (1, '0')");
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (1, 1, ?)", {b});
  auto& w = Open();
  w.BtnSerch_Click();
  w.fpSpread->SetActiveCell(1, RowOfKey(w, a));

  // The reply has to be set before the command, because the question is asked inside
  // BtnFunc_Click.
  Answer(vbNo);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 카메라A을(를) 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().title, "상품 삭제");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Sub").toInt(), 2);

  w.fpSpread->SetActiveCell(1, RowOfKey(w, a));  // the refresh put the cursor back on the first row
  Answer(vbYes);
  w.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 해당 상품을 삭제 하였었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?", {a}).toInt(), 0);
  EXPECT_EQ(Keys(w), QList<int>{b});

  ClearMessages();
  w.fpSpread->SetActiveCell(1, 1);
  Answer(vbYes);
  w.BtnFunc_Click(2);
  // The question and then the refusal. The count is exact because the earlier messages were
  // cleared.
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_TRUE(Messages()[1].text.contains("대여주문 1건에 등록되어 있습니다")) << Messages()[1].text.toStdString();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?", {b}).toInt(), 1);
  EXPECT_EQ(Keys(w), QList<int>{b});
}

// Compares the hidden columns under three influences: the rate flags of the setup, the saved view
// in the ini file and the view check box.
TEST_F(GoodsListTest, ColumnViewAndRateColumns) {
  Exec("INSERT INTO Setup (SetupNo, RentAmt) VALUES (1, '11011111111111111111')");
  GetSetupData();
  auto hidden = [](frmGood_Sub& w) {
    QList<int> cols;
    for (int c = 1; c <= 54; ++c)
      if (w.fpSpread->IsColHidden(c)) cols << c;
    return cols;
  };
  frmGood_Sub* w = &Open();
  EXPECT_EQ(w->fpSpread->MaxCols(), 54);
  EXPECT_EQ(w->fpSpread->HeadingText(0, 30), "6시간");
  // Rate flags start at column 30, so the third flag, 0, hides column 30 + 3 - 1 = 32. Columns 1
  // and 3 to 6 stay hidden in every view below.
  EXPECT_EQ(hidden(*w), (QList<int>{1, 3, 4, 5, 6, 32}));  // the third rate's flag is "0"
  w->Unload();

  // 20 characters decide columns 1 to 20 and show the rest, the rates included.
  WriteRurEzez("[VIEW]\r\nGOOD=11111111011111111110\r\n");
  w = &Open();
  // The zeros stand at positions 9 and 20. A 1 at positions 1 and 3 to 6 does not bring those
  // columns back, and column 32 is visible again because it lies past the 20 flags.
  EXPECT_EQ(hidden(*w), (QList<int>{1, 3, 4, 5, 6, 9, 20}));

  w->ChkView->setChecked(true);
  w->ChkView_Click();
  QList<int> expected{1, 3, 4, 5, 6};
  // The check box hides columns 9 to 29 as a block. Clearing it shows the whole block, so columns
  // 9 and 20 come back even though the ini file had hidden them.
  for (int c = 9; c <= 29; ++c) expected << c;
  EXPECT_EQ(hidden(*w), expected);
  w->ChkView->setChecked(false);
  w->ChkView_Click();
  EXPECT_EQ(hidden(*w), (QList<int>{1, 3, 4, 5, 6}));
}

// Each of the page procedure's fields lands under its own caption, wherever
// it stands in the result; the three category codes are filled but take no room.
TEST_F(GoodsListTest, EachFieldShowsUnderItsCaption) {
  Exec("INSERT INTO Good_Sub (GoodMNo, GoodNm, GoodStatus, MstCd_1, MstCd_2, SerialNo, BarCode, GRemark1, Remark, RegDt) "
       "VALUES ('C1', '미러리스A', '0', 'G000000012', 'G000000021', 'SN-1', 'BC-1', '배터리', '메모', "
       "'2026-12-01 09:00:00')");
  auto& w = Open();
  w.BtnSerch_Click();
  Spread* s = w.fpSpread;
  ASSERT_EQ(s->MaxRows(), 1);
  const QList<QPair<int, QString>> cells = {{4, "C1"},       {5, "G000000012"}, {6, "G000000021"}, {8, "미러리스A"},
                                            {15, "SN-1"},    {16, "BC-1"},      {19, "배터리"},     {50, "메모"},
                                            {52, "2026-12-01 09:00:00"}};
  for (const auto& [col, text] : cells) EXPECT_EQ(s->GetText(col, 1), text) << col;
  EXPECT_EQ((QStringList{s->HeadingText(0, 8), s->HeadingText(0, 15), s->HeadingText(0, 50)}),
            (QStringList{"상품명", "시리얼", "비고사항"}));
  // Column 7 is kept out of sight by its width alone: the hidden lists in the column view test
  // name 5 and 6 but not 7.
  for (int c : {5, 6, 7}) EXPECT_EQ(s->ColWidth(c), 0) << c;
}

// Checks what the list hands to the repair, instalment and sale editors for the chosen row, and
// that a missing right stops the command before an editor opens.
TEST_F(GoodsListTest, SubCommandsStartTheirEditorsForTheChosenItem) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus, BuyAmt) VALUES "
       "(5, 'C000000005', '캐논 R5', 'SN-5', '0', 1200000)");
  auto& w = Open();
  w.BtnSubFunc_Click(1);  // an empty grid: nothing
  EXPECT_TRUE(Messages().isEmpty());
  w.BtnSerch_Click();
  w.fpSpread->SetActiveCell(1, 1);

  // Set inside the handler, because its checks would be skipped silently if the editor never
  // opened.
  bool shown = false;
  // The handler must be registered before the command, as it runs while the editor is open inside
  // BtnSubFunc_Click.
  OnModal("dlgUpdateAS", [&](Form& f) {
    shown = true;
    auto& as = static_cast<dlgUpdateAS&>(f);
    EXPECT_EQ(as.pFrm, "frmGood_Sub");
    EXPECT_TRUE(as.pboolAdd);
    // Loaded as a new case: its receipt date is today.
    EXPECT_EQ(as.txtUpdate(0)->text(), "2026-12-16");
    EXPECT_EQ(as.TxtSerch(1)->text(), "캐논 R5");
    // The field shows the name while its Tag carries GoodCd, so the editor knows the item by key.
    EXPECT_EQ(as.TxtSerch(1)->property("Tag").toString(), "5");
    EXPECT_EQ(as.PLRent(5)->text(), "C000000005");
    EXPECT_EQ(as.PLRent(9)->text(), "SN-5");
    as.Unload();
  });
  w.BtnSubFunc_Click(1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(w.nCurRow, 1);

  OnModal("dlgUpdateHar", [&](Form& f) {
    auto& har = static_cast<dlgUpdateHar&>(f);
    EXPECT_EQ(har.txtUpdate(0)->text(), "자동생성");  // loaded as a new contract
    EXPECT_EQ(har.pFrm, "frmGood_Sub");
    EXPECT_EQ(har.txtUpdate(1)->text(), "캐논 R5");
    EXPECT_EQ(har.txtUpdate(1)->property("Tag").toString(), "5");
    // Commas are removed so that the check holds for the amount with or without digit grouping.
    EXPECT_EQ(har.txtUpdate(5)->text().remove(','), "1200000");
    har.Unload();
  });
  w.BtnSubFunc_Click(2);

  OnModal("dlgUpdateGoodSale", [&](Form& f) { EXPECT_EQ(static_cast<dlgUpdateGoodSale&>(f).pFrm, "frmGood_Sub"); });
  w.BtnSubFunc_Click(0);

  // Without the insert right of the repair module: the no-right message, no editor.
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '김담당', 'kim', '0')");
  // Reading is allowed and only inserting is denied, so the refusal can come from the insert right
  // alone. The window is already open, which shows that the right is checked when the command
  // runs.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsInsert) VALUES (7, 'B0006', '1', '0')");
  LoginAs(7, "1");
  LoadRights();
  ClearMessages();
  w.BtnSubFunc_Click(1);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(LastMessage().text.startsWith("※")) << LastMessage().text.toStdString();
}

TEST_F(GoodsListTest, TheListReloadsAfterTheFullDeletionAndAfterAnEditorSave) {
  AddGoods(3, "상품");
  auto& w = Open();
  w.BtnSerch_Click();
  ASSERT_EQ(w.fpSpread->MaxRows(), 3);
  // The batch deletion of the last row only.
  OnModal("dlgGoodFullDelete", [this](Form& f) {
    auto& d = static_cast<dlgGoodFullDelete&>(f);
    // These clicks take rows 1 and 2 out of the batch. The newest key stands first, so the
    // remaining row 3 is key 1, and keys 3 and 2 survive.
    d.fpSpread_Click(2, 1);
    d.fpSpread_Click(2, 2);
    Answer(vbYes);
    d.BtnFunc_Click(0);
  });
  w.BtnFunc_Click(6);
  // No refresh is called here: the command itself has to reload the list once the dialog returns.
  EXPECT_EQ(Keys(w), (QList<int>{3, 2}));

  // The edit command opens the editor on the row; Esc closes the list and the editor.
  w.fpSpread->SetActiveCell(1, 2);
  // The handler leaves the editor loaded, so the Esc check at the end has both windows to close.
  OnModal("dlgUpdateGood_Sub", [](Form& f) {
    auto& editor = static_cast<dlgUpdateGood_Sub&>(f);
    EXPECT_EQ(editor.Caption(), "상품 수정");
    EXPECT_EQ(editor.txtUpdate(3)->text(), "상품");
    EXPECT_FALSE(editor.pboolAdd);
  });
  w.BtnFunc_Click(1);
  EXPECT_EQ(w.nCurRow, 2);
  // The busy count must be back at 0 after the command.
  EXPECT_EQ(gBusy, 0);
  w.Form_KeyDown(Qt::Key_Escape, {});
  EXPECT_FALSE(IsFormLoaded("frmGood_Sub"));
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGood_Sub"));
}

// A page of the list's procedure read without a window: each value under its
// caption, and a search field and a category narrowing it by their slots.
TEST_F(GoodsListTest, APageOfTheListQueryGivesEachValueUnderItsCaptionWithoutAWindow) {
  AddGoods(2, "카메라바디");
  AddGoods(1, "조명세트", "1", 2, "G000000013");
  Exec("UPDATE Good_Sub SET BarCode = 'B-77', SerialNo = 'S-1' WHERE GoodNm = '조명세트'");
  const listcolumns::Columns table = frmGood_Sub::Columns();
  auto under = [&](const QStringList& row, const QString& caption) {
    return testsupport::CellUnder(table, row, caption);
  };
  auto page = [&](const frmGood_Sub::Filter& f) {
    listquery::Query q = frmGood_Sub::Query(f);
    // Adds one placeholder per filter argument plus two for the first and last row, so 27
    // arguments give 29 marks. This must happen before the two row numbers are appended, because
    // the count is taken from args.
    q.sql += QStringLiteral(" ?") + QStringLiteral(", ?").repeated(int(q.args.size()) + 1);
    q.args << 1 << 30;
    return listquery::Rows(q, table);
  };
  ASSERT_TRUE(DBOpenConnection());
  // A default Filter has tab 0, every status, so the status 1 item is included; the window itself
  // would start on tab 1.
  EXPECT_EQ(page({}).size(), 3);
  frmGood_Sub::Filter barcode;
  barcode.search = {4, QStringLiteral("B-7")};  // 바코드번호
  const QList<QStringList> rows = page(barcode);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(under(rows[0], "상품명"), "조명세트");
  EXPECT_EQ(under(rows[0], "바코드"), "B-77");
  EXPECT_EQ(under(rows[0], "시리얼"), "S-1");
  // The item was added by a call of its own, so its number starts again at C1 although two goods
  // were stored before it.
  EXPECT_EQ(under(rows[0], "상품번호"), "C1");
  EXPECT_EQ(under(rows[0], "영업소"), "부산점");
  frmGood_Sub::Filter category;
  // Filter takes the full category code, not the number that the window's combo carries.
  category.category[0] = QStringLiteral("G000000012");
  EXPECT_EQ(page(category).size(), 2);
  DBCloseAll();
}

}  // namespace
