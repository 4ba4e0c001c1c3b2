// The goods sales list on a few sales at a fixed clock (2024-03-05 10:00).
#include "goods_trade/frmGoodSale.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "goods_trade/GoodsSaleTest.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace vb;

namespace {

// The defaults make a sale of the fixed day with one piece of goods, nothing paid, no branch and
// no send date. A test names only the fields it is about; a variant left null is stored as NULL.
struct SaleRow {
  QString day = QStringLiteral("2024-03-05");
  // Goods codes, one sale line each. An empty list makes a sale without lines and without a first
  // goods code.
  QList<int> goods{1};
  qint64 total = 10000;
  QVariant paid;
  QVariant agent;
  QVariant sendDt;
  QString remark;
};

class GoodSaleListTest : public GoodsSaleTest {
 protected:
  void SetUp() override {
    GoodsSaleTest::SetUp();
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (3, '부산점', '0'), (4, '대구점', '0')");
    // The name holds a "%" to show that a search takes it literally. One phone is stored without
    // dashes and the other with them, so that searches can be tried both ways.
    Exec("INSERT INTO Customer (CustCd, CustNm, HPhoneNo, TelNo, CustStatus, CustType) "
         "VALUES (8, '할인%고객', '01099998888', '02-333-4444', '0', '0')");
  }
  void TearDown() override {
    // The editor is unloaded before the list that opens it.
    for (const char* name : {"dlgUpdateGoodSale", "frmGoodSale"})
      if (Form* f = forms::Find(name)) f->Unload();
    GoodsSaleTest::TearDown();
  }
  qint64 Add(const SaleRow& r, int cust = 7) {
    // The next id makes the sale number: the first sale gets 2024030500001, which the search for
    // "00001" relies on.
    const int n = Scalar("SELECT COALESCE(MAX(SaleID), 0) + 1 FROM Sale_Mst").toInt();
    Exec("INSERT INTO Sale_Mst (SaleNo, SaleCustCd, SaleDt, SGoodCd, sCnt, sAmt, sVat, sTotalAmt, PaidAmt, SendDt, "
         "Remark, AgentCd, AdminCd, RegDt) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?)",
         {QStringLiteral("20240305%1").arg(n, 5, 10, QChar(u'0')), cust, r.day, r.goods.isEmpty() ? QVariant() : QVariant(r.goods.first()), r.goods.size(), r.total,
          r.total, r.paid, r.sendDt, r.remark, r.agent, r.day + QStringLiteral(" 09:00:00")});
    const qint64 id = Scalar("SELECT MAX(SaleID) FROM Sale_Mst").toLongLong();
    int seq = 0;
    for (int g : r.goods) {
      // The lines carry no amount, so the sums that the tests expect come from the sale's own row.
      Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, STAmt) VALUES (?, ?, ?, 1, 0)", {id, ++seq, g});
      // Status '2' is set here so that a delete which puts back '0' can be seen.
      Exec("UPDATE Good_Sub SET GoodStatus = '2' WHERE GoodCd = ?", {g});
    }
    return id;
  }
  frmGoodSale& OpenList() {
    auto& w = forms::Get<frmGoodSale>();
    w.Load();
    w.Activate();
    return w;
  }
  // Column 1 holds the SaleID. The keys come in grid order, so a comparison checks the sorting as
  // well as the choice.
  static QList<qint64> Keys(const frmGoodSale& w) {
    QList<qint64> out;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r) out << w.fpSpread->CellValue(1, r).toLongLong();
    return out;
  }
  static QStringList Counters(const frmGoodSale& w) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << w.PlMain(i)->text();
    return out;
  }
  // The field and the text stay in the search bar afterwards and go into later searches until they
  // are changed.
  void Search(frmGoodSale& w, int field, const QString& text) {
    w.CbSerch->setCurrentIndex(field);
    w.TxtSerch->setText(text);
    w.BtnSerch_Click();
  }
};

}  // namespace

TEST_F(GoodSaleListTest, TheArgumentsFollowTheSearchBarAndTheTab) {
  const QVariant null;
  // Builds the expected list from argument numbers counted from 1, with null for those not named:
  // {7, x} puts x at index 6.
  auto args = [](std::initializer_list<std::pair<int, QVariant>> set) {
    QVariantList a;
    for (int i = 0; i < 18; ++i) a << QVariant();
    for (const auto& [n, v] : set) a[n - 1] = v;
    return a;
  };
  auto& w = OpenList();
  EXPECT_EQ(w.CbDays->currentText(), "판매일시");
  EXPECT_EQ(w.TabControl->Tab(), 0);
  // The period starts as the first of the month up to the fixed day, sent as arguments 7 and 8
  // without dashes.
  EXPECT_EQ(w.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}}));
  // A blank text sends nothing; a text goes to its field only.
  Search(w, 2, "   ");
  EXPECT_EQ(w.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}}));
  // Field 4 goes to argument 5, since the fields count from 0, and the blanks around the text are
  // dropped.
  Search(w, 4, " 123 ");
  EXPECT_EQ(w.SaleListArgs(), args({{5, "123"}, {7, "20240301"}, {8, "20240305"}}));
  w.TxtSerch->clear();
  // Each date criterion has its own pair of arguments: choice 1 fills 7 and 8, choice 3 fills 11
  // and 12.
  w.CbDays->setCurrentIndex(3);
  // Choice 2, issued, is sent as "1"; choice 0 sends nothing.
  w.CbSend->setCurrentIndex(2);
  EXPECT_EQ(w.SaleListArgs(), args({{11, "20240301"}, {12, "20240305"}, {15, "1"}}));
  w.CbDays->setCurrentIndex(0);
  EXPECT_EQ(w.SaleListArgs(), args({{15, "1"}}));
  w.CbSend->setCurrentIndex(0);
  // The unpaid tab drops the date criterion; the first tab takes it back.
  w.CbDays->setCurrentIndex(1);
  w.TabControl->SetTab(2);
  w.TabControl_Click();
  EXPECT_EQ(w.CbDays->currentText(), "- 일시검색 -");
  EXPECT_EQ(w.SaleListArgs(), args({{18, "2"}}));
  w.TabControl->SetTab(1);
  w.TabControl_Click();
  EXPECT_EQ(w.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}, {18, "1"}}));
  // A seller chosen is a condition, code 0 too; the title row is none.
  w.CbAdmin->addItem(QStringLiteral("본사판매"), qint64(0));
  w.CbAdmin->setCurrentIndex(w.CbAdmin->count() - 1);
  // Code 0 has to arrive as a value. Treating it as empty would list the sales of all sellers.
  EXPECT_EQ(w.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}, {16, qint64(0)}, {18, "1"}}));
  w.CbAdmin->setCurrentIndex(0);
  EXPECT_EQ(w.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}, {18, "1"}}));
  w.Unload();

  // A branch user sends the own branch, whatever the branch combo shows.
  LoginAs(0, "0", 3);
  auto& b = OpenList();
  EXPECT_EQ(b.CbAgent->currentText(), "부산점");
  b.CbAgent->setCurrentIndex(b.CbAgent->findText("대구점"));
  // The form was opened anew, so the tab condition is gone and the dates are back at their start
  // values.
  EXPECT_EQ(b.SaleListArgs(), args({{7, "20240301"}, {8, "20240305"}, {17, qint64(3)}}));
  (void)null;
}

TEST_F(GoodSaleListTest, TheListShowsTheSalesOfTheFilterWithTheirCounters) {
  // Sale a is paid in full and has three goods. Sale b is paid in part and has no lines. The next
  // lies in February, outside the period, and the last is unpaid and belongs to a branch.
  const qint64 a = Add({.day = "2024-03-05", .goods = {1, 2, 3}, .total = 1000000, .paid = 1000000});
  const qint64 b = Add({.day = "2024-03-02", .goods = {}, .total = 234000, .paid = 34000, .sendDt = "2024-03-03"}, 8);
  Add({.day = "2024-02-28", .goods = {}, .total = 5000});
  Add({.day = "2024-03-01", .goods = {}, .total = 7000, .agent = 3, .remark = "택배 50%"});
  auto& w = OpenList();
  // The to-date is included; February is not this month.
  EXPECT_EQ(Keys(w).size(), 3);
  EXPECT_EQ(Keys(w).first(), a);
  // The total is 1,000,000 + 234,000 + 7,000. The paid sum is 1,000,000 + 34,000, and the owed sum
  // 200,000 + 7,000. Sale b is paid in part, so it counts under both.
  EXPECT_EQ(Counters(w), (QStringList{"전체현황 : 3건/1,241,000원", "당일현황 : 1건/1,000,000원",
                                      "입금현황 : 2건/1,034,000원", "미수현황 : 2건/207,000원"}));
  Spread* s = w.fpSpread;
  EXPECT_EQ(s->MaxCols(), 26);
  EXPECT_EQ(s->ShownText(3, 1), "완납");
  EXPECT_EQ(s->ShownText(4, 1), "김구매");
  EXPECT_EQ(s->ShownText(7, 1), "상품A");
  // The first goods name has its own column; this one counts the other two lines.
  EXPECT_EQ(s->ShownText(8, 1), "외 2건");
  EXPECT_EQ(s->ShownText(16, 1), "미배송");
  EXPECT_EQ(s->ShownText(21, 1), "본사");
  // Row 2 is sale b: a part payment still shows as unpaid, with 234,000 - 34,000 = 200,000 owed.
  EXPECT_EQ(s->ShownText(3, 2), "미납");
  EXPECT_EQ(s->ShownText(8, 2), "");
  EXPECT_EQ(s->ShownText(14, 2), "200,000");
  EXPECT_EQ(s->ShownText(16, 2), "배송");
  EXPECT_EQ(s->ShownText(21, 3), "부산점");

  // Searches: contained texts, "%" literal, a phone by its digits, goods on any line.
  const struct {
    int field;
    const char* text;
    // The keys expected, not a number. The last entry calls Keys while the table is being built,
    // before a search has narrowed the list, so it means the sale of 1 March.
    QList<qint64> count;
  } searches[] = {{0, "%", {b}},          {1, "3334444", {b}},     {1, "02-333-4444", {b}},
                  {1, "9999-8888", {b}},  {1, "01099998888", {b}}, {1, "010-9999-8888", {b}},
                  {2, "상품C", {a}},     {3, "00001", {a}},       {5, "50%", {Keys(w).last()}}};
  // The dates stay at this month throughout, so the February sale cannot turn up.
  for (const auto& c : searches) {
    Search(w, c.field, QString::fromUtf8(c.text));
    EXPECT_EQ(Keys(w), c.count) << c.text;
  }
  w.TxtSerch->clear();
  // The unpaid tab, over all days.
  w.TabControl->SetTab(2);
  w.TabControl_Click();
  // Without the dates the February sale joins in, and its 5,000 raises the owed sum from 207,000
  // to 212,000.
  EXPECT_EQ(Keys(w).size(), 3);
  EXPECT_FALSE(Keys(w).contains(a));
  EXPECT_EQ(w.PlMain(3)->text(), "미수현황 : 3건/212,000원");
  EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join('\n').toStdString();
}

// The grid, filled as the statement steps, holds what the procedure gives,
// every column, null and empty cells and the made texts alike.
TEST_F(GoodSaleListTest, TheGridHoldsTheRowsOfTheProcedure) {
  Add({.day = "2024-03-05", .goods = {1, 2, 3}, .total = 1000000, .paid = 1000000, .remark = "메모"});
  Add({.day = "2024-03-02", .goods = {}, .total = 234000, .paid = 34000, .sendDt = "2024-03-03"}, 8);
  Add({.day = "2024-03-01", .goods = {2}, .total = 7000, .agent = 3});
  auto& w = OpenList();
  // Runs the procedure with the form's present arguments and binds the result to a grid of its
  // own, so both sides are read as cell values in the same way. The arguments are taken at each
  // call and follow the latest search.
  auto procedureRows = [&] {
    Spread bound;
    bound.SetMaxCols(26);
    EXPECT_TRUE(DBOpenConnection());
    // Seventeen times "?, " and a last "?" make the 18 places for the arguments.
    EXPECT_TRUE(DBOpenRecordset(QStringLiteral("EXEC sR_Sale ") + QStringLiteral("?, ").repeated(17) + u'?',
                                w.SaleListArgs()));
    bound.SetDataSource(gAdoRs->Data());
    DBCloseAll();
    QStringList rows;
    for (int r = 1; r <= bound.MaxRows(); ++r)
      for (int c = 1; c <= 26; ++c) rows << bound.CellValue(c, r);
    return rows;
  };
  auto gridRows = [&] {
    QStringList rows;
    for (int r = 1; r <= w.fpSpread->MaxRows(); ++r)
      for (int c = 1; c <= 26; ++c) rows << w.fpSpread->CellValue(c, r);
    return rows;
  };
  // Checked first, since two empty results would also be equal.
  EXPECT_EQ(w.fpSpread->MaxRows(), 3);
  EXPECT_EQ(gridRows(), procedureRows());
  // A buyer's search, and one that finds nothing.
  for (const char* text : {"할인", "없는고객"}) {
    Search(w, 0, QString::fromUtf8(text));
    EXPECT_EQ(gridRows(), procedureRows()) << text;
  }
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
}

TEST_F(GoodSaleListTest, WithoutTheReadSumRightTheCountersStay) {
  Add({});
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID) VALUES (9, '김판매', 'kim')");
  // The user may read the list but not its sums.
  Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsReadSum) VALUES (9, 'B0003', '1', '0')");
  LoginAs(9, "1");
  // The rights are loaded after the login and before the form opens.
  LoadRights();
  auto& w = OpenList();
  EXPECT_EQ(w.fpSpread->MaxRows(), 1);
  // The one sale is listed, yet the counters keep their bare captions.
  EXPECT_EQ(Counters(w), (QStringList{"전체현황 : ", "당일현황 : ", "입금현황 : ", "미수현황 : "}));
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GoodSaleListTest, ADeleteAsksThenGivesTheGoodsBack) {
  const qint64 id = Add({.goods = {1, 2}});
  auto& w = OpenList();
  w.fpSpread->SetActiveCell(1, 1);
  // The statement and the tax invoice check the print right and say that
  // they are not offered.
  for (int index : {4, 6}) {
    EXPECT_TRUE(w.BtnFunc(index)->isEnabled());
    // The answer is queued before the click, as the message box opens during it.
    Answer(vbOK);
    w.BtnFunc(index)->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, "준비중 : 해당 기능은 지원되지 않습니다.");
    EXPECT_EQ(Messages()[0].title, index == 4 ? "명세서" : "계산서");
    ClearMessages();
  }
  Answer(vbNo);
  // F4 leads to the same question as button 2 below. Answered with no, the sale stays.
  w.Form_KeyDown(Qt::Key_F4, Qt::NoModifier);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text,
            "삭제확인 : 2024-03-05일에 판매된 내역을 삭제하시겠습니까.?\r\n\r\n"
            "※ 삭제시 해당 상품의 상태가 렌탈가능으로 자동 변경 됩니다.");
  EXPECT_EQ(Messages()[0].title, "판매 삭제");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 1);
  ClearMessages();
  // Two boxes follow each other and take the answers in this order: yes to the question, OK to the
  // report.
  Answer(vbYes);
  Answer(vbOK);
  w.BtnFunc_Click(2);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].text, "삭제완료 : 정상적으로 해당 상품에 대한 판매내역이 삭제 되었습니다.");
  EXPECT_EQ(Messages()[1].title, "삭제완료");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst WHERE SaleID = ?", {id}).toInt(), 0);
  EXPECT_EQ(StatusOf(1), "0");
  EXPECT_EQ(StatusOf(2), "0");
  // The list has searched again by itself after the delete.
  EXPECT_EQ(w.fpSpread->MaxRows(), 0);
  // Nothing to delete or edit: no word.
  ClearMessages();
  w.BtnFunc_Click(2);
  w.BtnFunc_Click(1);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(GoodSaleListTest, AnEditThatResortsTheListKeepsTheSameSaleActive) {
  Add({.day = "2024-03-04", .goods = {1}});
  // The later day stands on top, so this sale starts in row 2.
  const qint64 older = Add({.day = "2024-03-02", .goods = {2}});
  auto& w = OpenList();
  ASSERT_EQ(Keys(w).last(), older);
  w.fpSpread->SetActiveCell(1, 2);
  // Shows that the callback ran; without it the checks inside could be skipped unnoticed.
  bool shown = false;
  // The callback is set before F3 because the editor is modal: the key call returns only after the
  // callback has unloaded it.
  OnModal("dlgUpdateGoodSale", [&](Form& f) {
    shown = true;
    auto& d = static_cast<dlgUpdateGoodSale&>(f);
    EXPECT_EQ(d.Caption(), "판매 수정");
    EXPECT_EQ(d.Label6->text(), "판매 수정");
    EXPECT_FALSE(d.pboolAdd);
    EXPECT_EQ(d.pFrm, "frmGoodSale");
    EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-02");
    // Saved elsewhere meanwhile: the sale moves to the top.
    Exec("UPDATE Sale_Mst SET SaleDt = '2024-03-05' WHERE SaleID = ?", {older});
    d.Unload();
    // Refreshes the list while the edit call is still running, as a save in the editor would. The
    // sale moves from row 2 to row 1 before that call goes on.
    w.BtnSerch_Click();
  });
  w.Form_KeyDown(Qt::Key_F3, Qt::NoModifier);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Keys(w).first(), older);
  // The active row has followed the sale's key; keeping the row number would have left the other
  // sale active.
  EXPECT_EQ(w.fpSpread->ActiveRow(), 1);
}
