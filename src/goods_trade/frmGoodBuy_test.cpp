// The purchase ledger on a few goods bought in March 2024 (clock 2024-03-05).
#include "goods_trade/frmGoodBuy.h"

#include "goods/dlgUpdateGood_Sub.h"
#include "goods_trade/GoodsSaleTest.h"
#include "tests/support/ListRows.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// Starts each test with an empty Good_Sub, two partners and a small category tree. Good() adds
// purchases, OpenLedger() brings the window up, and Rows() and Panels() read back the text a user
// would see.
class GoodBuyTest : public GoodsSaleTest {
 protected:
  void SetUp() override {
    GoodsSaleTest::SetUp();
    Exec("DELETE FROM Good_Sub");
    Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (31, '대한상사'), (32, '한빛유통')");
    // Two large categories: the first leads down to a middle and a small one, the second has a
    // middle one and nothing below it. The cascade test relies on this difference.
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
         "('G000000001', '카메라', 1, '1', 1, NULL), ('G000000002', '조명', 1, '1', 2, NULL), "
         "('G000000011', '미러리스', 2, '1', 1, 'G000000001'), ('G000000021', '바디', 3, '1', 1, 'G000000011'), "
         "('G000000012', 'LED', 2, '1', 1, 'G000000002')");
  }
  void TearDown() override {
    // The editor is unloaded before the ledger that opened it; a form the test did not open is
    // skipped.
    for (const char* name : {"dlgUpdateGood_Sub", "frmGoodBuy"})
      if (Form* f = forms::Find(name)) f->Unload();
    GoodsSaleTest::TearDown();
  }
  // Adds a purchase and returns its code. Unless told otherwise it is bought on 2024-03-04 from
  // partner 31; it has the first large category, no branch, and a registration at 2024-03-01
  // 09:00. An empty QVariant stores NULL.
  int Good(const QString& name, const QVariant& amount, const QVariant& vat, const QVariant& day = "2024-03-04",
           const QVariant& corp = 31) {
    Exec("INSERT INTO Good_Sub (GoodMNo, GoodNm, GoodStatus, MstCd_1, BuyDt, BuyCorpCd, BuyAmt, BuyVat, AdminCd, RegDt) "
         "VALUES (?, ?, '0', 'G000000001', ?, ?, ?, ?, 0, '2024-03-01 09:00:00')",
         {QStringLiteral("M-") + name, name, day, corp, amount, vat});
    // Takes the highest code as the one just inserted, which holds as long as codes grow.
    return Scalar("SELECT MAX(GoodCd) FROM Good_Sub").toInt();
  }
  frmGoodBuy& OpenLedger() {
    auto& w = forms::Get<frmGoodBuy>();
    w.Load();
    w.Activate();
    return w;
  }
  // "name|net|vat|total" of each row.
  static QStringList Rows(const frmGoodBuy& w) {
    // Columns 8, 12, 13 and 14 are name, net, VAT and total; the hidden key and the three columns
    // without room count too. ShownText() gives the formatted text, hence the thousands
    // separators.
    QStringList out;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      out << QStringList{w.fpSpread->ShownText(8, r), w.fpSpread->ShownText(12, r), w.fpSpread->ShownText(13, r),
                         w.fpSpread->ShownText(14, r)}
                 .join(u'|');
    return out;
  }
  static QStringList Panels(const frmGoodBuy& w) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << w.PlMain(i)->text();
    return out;
  }
};

}  // namespace

// Covers the VAT modes: included (a, b), added on top (c), no mode given, which counts as added
// (d), none (e), and an empty amount (f). Net adds up to 10,000 + 9,095 + 3 x 12,345 = 56,130 and
// VAT to 1,000 + 910 + 2 x 1,234 = 4,378.
TEST_F(GoodBuyTest, EachPurchaseIsSplitIntoNetAndVatAndTheTotalsAddUp) {
  Good("a", 11000, "1", "2024-03-04");
  Good("b", 10005, "1", "2024-03-03");
  Good("c", 12345, "2", "2024-03-02");
  Good("d", 12345, QVariant(), "2024-03-02");
  Good("e", 12345, "0", "2024-03-01");
  Good("f", QVariant(), "2", "2024-03-01");
  auto& w = OpenLedger();
  EXPECT_EQ(w.CbDays->currentText(), "구입일시");
  QStringList rows = Rows(w);
  // Sorted by name, so this check does not depend on the list's order; the cells of row 1 below
  // do, as "a" is the newest purchase.
  rows.sort();
  EXPECT_EQ(rows, (QStringList{"a|10,000|1,000|11,000", "b|9,095|910|10,005", "c|12,345|1,234|13,579",
                               "d|12,345|1,234|13,579", "e|12,345|0|12,345", "f||0|0"}));
  EXPECT_EQ(w.fpSpread->ShownText(2, 1), "2024-03-04");
  EXPECT_EQ(w.fpSpread->ShownText(3, 1), "대한상사");
  // 전체금액 = 매입금액 + 매입세액.
  EXPECT_EQ(Panels(w), (QStringList{"전체건수 : 6건", "전체금액 : 60,508원", "매입금액 : 56,130원", "매입세액 : 4,378원"}));
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
}

TEST_F(GoodBuyTest, DaysPartnersCategoriesAndTextsFilterTheLedger) {
  Good("오늘 18시", 1000, "2", "2024-03-05");
  Good("내일", 1000, "2", "2024-03-06");
  Good("날짜없음", 1000, "2", QVariant());
  Good("100% 'A'", 1000, "2", "2024-03-02", 32);
  Exec("UPDATE Good_Sub SET MstCd_1 = 'G000000002', MstCd_2 = 'G000000012' WHERE GoodNm = '내일'");
  Exec("UPDATE Good_Sub SET RegDt = '2024-03-05 18:00:00' WHERE GoodNm = '오늘 18시'");
  Exec("UPDATE Good_Sub SET RegDt = '2024-03-06 00:00:00' WHERE GoodNm = '내일'");
  auto& w = OpenLedger();
  // The good without a purchase date fails the date condition too, which leaves the ones of 5 and
  // 2 March.
  EXPECT_EQ(Rows(w).size(), 2);  // bought on the to-date: in; the next day: out
  // A registration stamp at 18:00 of the to-date is in, midnight after it out.
  w.CbDays->setCurrentIndex(2);
  w.BtnSerch_Click();
  // The good without a purchase date is back, since it does have a registration date.
  EXPECT_EQ(Rows(w).size(), 3);
  w.CbDays->setCurrentIndex(1);
  // The whole list and one tab for each of the two partners, although three of the goods share
  // partner 31.
  ASSERT_EQ(w.TabControl->Tabs(), 3);
  EXPECT_EQ(w.TabControl->tabText(0), "     전  체     ");
  EXPECT_EQ(w.TabControl->tabText(2), "    한빛유통   ");
  w.TabControl->ClickTab(2);
  EXPECT_EQ(Rows(w), QStringList{"100% 'A'|1,000|100|1,100"});
  w.TabControl->ClickTab(0);
  // Day kind 0 sets no date condition, so all four goods are listed, the one without a date
  // included.
  w.CbDays->setCurrentIndex(0);
  w.BtnSerch_Click();
  EXPECT_EQ(Rows(w).size(), 4);
  // The typed "%" and the quote are plain characters.
  for (const char* text : {"%", "'A'"}) {
    // As a wildcard "%" would match all four goods; as a plain character it occurs in one name.
    w.TxtSerch->setText(QString::fromUtf8(text));
    w.BtnSerch_Click();
    EXPECT_EQ(Rows(w).size(), 1) << text;
  }
  w.TxtSerch->clear();
  // The category cascade: a large category lists its middle ones and resets the small one.
  auto choose = [&](int i, const QString& text) {
    w.CbGoods(i)->setCurrentIndex(w.CbGoods(i)->findText(text));
    // setCurrentIndex() does not emit activated, so the handler is called by hand.
    w.CbGoods_Click(i);
  };
  choose(0, "카메라");
  choose(1, "미러리스");
  // The title and one small category.
  EXPECT_EQ(w.CbGoods(2)->count(), 2);
  choose(0, "조명");
  EXPECT_EQ(w.CbGoods(1)->count(), 2);
  EXPECT_EQ(w.CbGoods(1)->itemText(1), "LED");
  // The small combo had an entry under the former parent; now just its title is left.
  EXPECT_EQ(w.CbGoods(2)->count(), 1);
  EXPECT_EQ(w.CbGoods(2)->currentText(), "  -  소분류  -");
  choose(1, "LED");
  w.BtnSerch_Click();
  // The days are still off, so the purchase of 6 March can appear; it is the one good that was
  // moved to this category.
  EXPECT_EQ(Rows(w), QStringList{"내일|1,000|100|1,100"});
}

TEST_F(GoodBuyTest, F3OpensTheItemAndItsSaveRefreshesTheLedgerOnIt) {
  Good("old", 1000, "2", "2024-03-01");
  const int item = Good("new", 2000, "2", "2024-03-04");
  auto& w = OpenLedger();
  ASSERT_EQ(w.fpSpread->CellValue(1, 1).toInt(), item);
  w.fpSpread->SetActiveCell(1, 1);
  // Proves that the handler below ran; without the flag its checks could be skipped unnoticed.
  bool shown = false;
  OnModal("dlgUpdateGood_Sub", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateGood_Sub&>(f);
    EXPECT_EQ(d.Caption(), "상품 수정");
    EXPECT_EQ(d.Label6->text(), "상품 수정");
    EXPECT_FALSE(d.pboolAdd);
    EXPECT_EQ(d.pFrm, "frmGoodBuy");
  });
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  ASSERT_TRUE(shown);
  // Another item's purchase moved meanwhile: the edited one goes down the
  // list after the save, and stays active.
  auto& d = forms::Get<dlgUpdateGood_Sub>();
  // The other item becomes the newest, so the edited one moves from row 1 to row 2 at the next
  // search.
  Exec("UPDATE Good_Sub SET BuyDt = '2024-03-05' WHERE GoodCd <> ?", {item});
  // The answer must be ready before the save, which brings up a message.
  Answer(vbOK);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().title, "렌탈상품 수정완료") << MessageTexts().join('\n').toStdString();
  ASSERT_EQ(w.fpSpread->MaxRows(), 2);
  // Compares the key and not the row number, because the row is what changed.
  EXPECT_EQ(w.fpSpread->CellValue(1, w.fpSpread->ActiveRow()).toInt(), item);
  // Closing the ledger takes the hidden editor with it.
  w.Unload();
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGood_Sub"));
}

// A branch user sees the own branch's goods; another branch chosen lists
// nothing. The head office lists a chosen branch alone.
TEST_F(GoodBuyTest, ABranchUserChoosingAnotherBranchSeesNothing) {
  Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산점', '0'), (4, '대구점', '0')");
  for (const auto& [name, agent] : {std::pair{"부산", 3}, std::pair{"대구", 4}}) {
    const int g = Good(QString::fromUtf8(name), 1000, "2");
    Exec("UPDATE Good_Sub SET GoodAgentCd = ? WHERE GoodCd = ?", {agent, g});
  }
  Good("본사", 1000, "2");
  // In the second case the chosen branch 4 and the own branch 3 are both conditions on the same
  // column, so no row can meet them.
  const struct {
    int agent;
    const char* chosen;  // nullptr: the title row
    QStringList rows;
  } cases[] = {
      {3, nullptr, {"부산|1,000|100|1,100"}},
      {3, "대구점", {}},
      {0, nullptr, {"대구|1,000|100|1,100", "본사|1,000|100|1,100", "부산|1,000|100|1,100"}},
      {0, "대구점", {"대구|1,000|100|1,100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen ? c.chosen : "title");
    // The login comes before the ledger opens, because Filter() takes the own branch from the
    // login at each search.
    LoginAs(0, "0", c.agent);
    auto& w = OpenLedger();
    if (c.chosen) {
      w.CbAgent->setCurrentIndex(w.CbAgent->findText(QString::fromUtf8(c.chosen)));
      w.BtnSerch_Click();
    } else {
      w.CbAgent->setCurrentIndex(0);
      w.BtnSerch_Click();
    }
    QStringList rows = Rows(w);
    rows.sort();
    EXPECT_EQ(rows, c.rows);
    // Closed after each case, so that the next one opens a new window under its own login.
    w.Unload();
  }
}

// The ledger's query read without a window: each value under its caption
// whatever the SELECT's order, and the search field and the partner narrow it.
TEST_F(GoodBuyTest, TheLedgerQueryGivesEachValueUnderItsCaptionWithoutAWindow) {
  Good("a", 11000, "1", "2024-03-04");
  const int b = Good("b", 2000, "2", "2024-03-03", 32);
  Exec("UPDATE Good_Sub SET SerialNo = 'SN-9', Remark = '메모' WHERE GoodCd = ?", {b});
  const listcolumns::Columns& table = goodsbuy::LedgerColumns();
  auto under = [&](const QStringList& row, const QString& caption) {
    return testsupport::CellUnder(table, row, caption);
  };
  auto names = [&](const goodsbuy::LedgerFilter& f) {
    QStringList out;
    for (const QStringList& row : listquery::Rows(goodsbuy::LedgerQuery(f), table)) out << under(row, "상품명");
    return out;
  };
  // No window opens the connection here, so the test opens it and closes it at the end.
  ASSERT_TRUE(DBOpenConnection());
  const QList<QStringList> rows = listquery::Rows(goodsbuy::LedgerQuery({}), table);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(under(rows[1], "상품명"), "b");  // newest purchase first
  EXPECT_EQ(under(rows[1], "구입처"), "한빛유통");
  // Plain values from the query: the separators are added by the grid, so this is "2000" and not
  // "2,000".
  EXPECT_EQ(under(rows[1], "매입금액"), "2000");
  EXPECT_EQ(under(rows[1], "세액"), "200");
  EXPECT_EQ(under(rows[1], "합계금액"), "2200");
  EXPECT_EQ(under(rows[1], "비고사항"), "메모");
  EXPECT_EQ(under(rows[1], "구입일시"), "2024-03-03");
  goodsbuy::LedgerFilter serial;
  // Search fields count from 0 in table order: name, number, feature, serial.
  serial.search = {3, QStringLiteral("SN")};  // 시리얼넘버
  EXPECT_EQ(names(serial), QStringList{"b"});
  goodsbuy::LedgerFilter partner;
  partner.partner = 31;
  EXPECT_EQ(names(partner), QStringList{"a"});
  goodsbuy::LedgerFilter day;
  // Field, text, day kind, from and to. Day kinds count from 1, and the purchase of 3 March falls
  // before the period.
  day.search = {0, {}, 1, QDate(2024, 3, 4), QDate(2024, 3, 5)};  // 구입일시
  EXPECT_EQ(names(day), QStringList{"a"});
  DBCloseAll();
}
