// The goods picker: its search arguments, layouts, ticks and hand-overs.
#include "goods/dlgGoodSelect.h"
#include "database/ProcedureHost.h"
#include "documents/dlgUpdateRentPrintTwo.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "repair/dlgUpdateAS.h"
#include "goods/dlgUpdateGood_Sub.h"
#include "instalments/dlgUpdateHar.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/FakeForm.h"
#include "tests/support/MarrowbyTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <algorithm>

namespace {

using goodspicker::PickedGoods;


// The picker is opened here the way its openers do it, against a small set of stored goods, and
// the checks read its grid and the editors it writes into.
class GoodsPickerTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (1, '강남점')");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey, ParentCd) VALUES "
         "('G000000012', '카메라', 1, '1', 1, NULL), ('G000000021', '미러리스', 2, '1', 1, 'G000000012')");
    // Items 1 and 2 have status 0 and item 3 has status 1, so a search with the default status
    // finds two rows. Item 2 alone belongs to branch 1. The price of 10,005 is there for the
    // rounding of VAT, and the zero rates show what an empty rate looks like.
    Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, SerialNo, GoodStatus, MstCd_1, GoodAgentCd, SaleAmt1, AmtT6, "
         "AmtD1, AmtY3) VALUES "
         "(1, 'C000000001', '캐논 R5', 'SN-1', '0', 'G000000012', NULL, 10000, 0, 30000, 900000), "
         "(2, 'C000000002', '니콘 Z6', 'SN-2', '0', 'G000000012', 1, 10005, 5000, 20000, 0), "
         "(3, 'C000000003', '소니 A7', 'SN-3', '1', 'G000000012', NULL, 0, 0, 0, 0)");
  }
  void TearDown() override {
    // The last test puts in a dispatcher that counts into one of its local variables. The normal
    // one has to come back before anything else runs a procedure, as that variable is gone by now.
    adodb::SetProcedureDispatcher(database::DispatchProcedure);
    for (const char* name :
         {"dlgGoodSelect", "dlgUpdateGood_Sub", "dlgUpdateRentPrintTwo", "dlgUpdateAS", "dlgUpdateGoodSale", "dlgUpdateHar"})
      if (Form* f = forms::Find(name)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // nFrm and nType are set before Load, so that the layout and the search arguments already follow
  // them when the form comes up.
  dlgGoodSelect& Open(const QString& nFrm, qint16 nType) {
    auto& p = forms::Get<dlgGoodSelect>();
    p.nFrm = nFrm;
    p.nType = nType;
    p.Load();
    return p;
  }
  // Gives 0 when the key is not in the grid; real rows count from 1.
  static int RowOf(dlgGoodSelect& p, int key) {
    for (int r = 1; r <= p.fpSpread->MaxRows(); ++r)
      if (p.fpSpread->GetText(1, r).toInt() == key) return r;
    return 0;
  }
  static QList<int> HiddenColumns(dlgGoodSelect& p) {
    QList<int> cols;
    for (int c = 1; c <= 50; ++c)
      if (p.fpSpread->IsColHidden(c)) cols << c;
    return cols;
  }
};

TEST_F(GoodsPickerTest, SearchArgumentsAndTheTwoLayouts) {
  auto& p = Open("dlgUpdateHar", 0);
  EXPECT_EQ(p.Caption(), "상품 찾기");
  EXPECT_EQ(p.CbStatus->currentText(), "렌탈상품");
  EXPECT_EQ(p.CbGoods(0)->itemText(0), "     --   대분류   --");
  EXPECT_TRUE(p.Check1->isHidden());
  QList<int> general{1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 14, 17, 19, 20, 21, 22, 23, 27, 28, 29};
  for (int c = 30; c <= 49; ++c) general << c;
  std::sort(general.begin(), general.end());
  EXPECT_EQ(HiddenColumns(p), general);

  // Status, one text slot, the category codes and the branch (NULL for the head office).
  p.CbStatus->setCurrentIndex(1);
  p.CbSerch->setCurrentIndex(3);
  p.TxtSerch->setText(" SN ");
  p.CbGoods(0)->setCurrentIndex(p.CbGoods(0)->findData(12));
  // Called by hand so that the middle list holds the children of category 12 before the next line
  // looks for 21 in it.
  p.CbGoods_Click(0);
  p.CbGoods(1)->setCurrentIndex(p.CbGoods(1)->findData(21));
  QVariantList a = p.SearchArguments();
  ASSERT_EQ(a.size(), 13);
  // Four of the 13 arguments carry a value here: status, the trimmed serial number, and the two
  // category codes. The rest have to be null, the branch in the last place included, because the
  // user belongs to the head office.
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i + 1);
    if (i == 0) EXPECT_EQ(a[i].toString(), "1");
    else if (i == 4) EXPECT_EQ(a[i].toString(), "SN");
    else if (i == 9) EXPECT_EQ(a[i].toString(), "G000000012");
    else if (i == 10) EXPECT_EQ(a[i].toString(), "G000000021");
    else EXPECT_TRUE(a[i].isNull());
  }
  p.BtnClear_Click();
  EXPECT_TRUE(p.SearchArguments()[4].isNull());
  EXPECT_EQ(p.SearchArguments()[0].toString(), "0");
  p.BtnSerch_Click();
  EXPECT_EQ(p.fpSpread->MaxRows(), 2);  // status 0 of every branch
  p.Unload();

  // Now a user of branch 1. The third character of RentAmt is 0, and the rates start at column 30,
  // so column 32 joins the hidden ones while the other rate columns stay visible.
  LoginAs(0, "0", 1);
  Exec("INSERT INTO Setup (SetupNo, RentAmt) VALUES (1, '11011111111111111111')");
  GetSetupData();
  auto& r = Open("dlgUpdateGood_Sub", 1);
  EXPECT_EQ(r.SearchArguments()[12].toInt(), 1);
  QList<int> rates{1, 2, 3, 4, 5, 6, 7};
  for (int c = 9; c <= 29; ++c) rates << c;
  rates << 32;  // the third rate's flag is "0"
  EXPECT_EQ(HiddenColumns(r), rates);
  r.BtnSerch_Click();
  EXPECT_EQ(r.fpSpread->MaxRows(), 1);  // the branch's own goods
  EXPECT_EQ(r.fpSpread->GetText(1, 1), "2");
}

TEST_F(GoodsPickerTest, TicksStartAfreshAndTheSaleTakesOnlyTickedItemsOnce) {
  auto& sale = forms::Get<dlgUpdateGoodSale>();
  sale.Load();
  sale.CbTaxType(1)->setChecked(true);
  Spread* lines = sale.fpSpread;
  auto& p = Open("dlgUpdateGoodSale", 0);
  EXPECT_FALSE(p.Check1->isHidden());
  EXPECT_FALSE(p.fpSpread->IsColHidden(5));
  p.BtnSerch_Click();
  ASSERT_EQ(p.fpSpread->MaxRows(), 2);
  p.Check1->setChecked(true);
  p.Check1_Click();
  EXPECT_EQ(p.fpSpread->GetText(6, 2), "1");
  // A new search unticks everything: flags, pictures and the tick-all box.
  p.BtnSerch_Click();
  EXPECT_FALSE(p.Check1->isChecked());
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(p.fpSpread->GetText(6, r), "0");
    // Copies of a pixmap share their cache key, so equal keys show that the cell holds the
    // unticked picture itself.
    EXPECT_EQ(p.fpSpread->PictureAt(5, r).cacheKey(), p.ImgSelect[0].cacheKey());
  }
  const int first = RowOf(p, 1);
  p.fpSpread_Click(8, first);
  EXPECT_EQ(p.fpSpread->PictureAt(5, first).cacheKey(), p.ImgSelect[1].cacheKey());
  p.BtnFunc_Click(0);
  EXPECT_FALSE(IsFormLoaded("dlgGoodSelect"));
  ASSERT_EQ(lines->MaxRows(), 1);
  EXPECT_EQ(lines->GetText(3, 1), "캐논 R5");
  EXPECT_EQ(lines->GetText(5, 1), "1");
  // With VAT included, 10,000 / 1.1 is 9,090.9, which rounds to 9,091; the VAT is the remaining
  // 909, so both parts add up to the price again.
  EXPECT_EQ(lines->GetText(7, 1), "9,091");
  EXPECT_EQ(lines->GetText(8, 1), "909");
  EXPECT_EQ(lines->GetText(9, 1), "10,000");
  EXPECT_EQ(lines->GetText(12, 1), "1");
  EXPECT_EQ(sale.txtUpdate(9)->text(), "10,000");  // the editor's totals follow

  // The same item again is not added; an untouched row is never handed over.
  auto& again = Open("dlgUpdateGoodSale", 0);
  again.BtnSerch_Click();
  // Ticks both rows, although item 1 is on the sale already. The expected second line is therefore
  // item 2, with line number 2.
  again.Check1->setChecked(true);
  again.Check1_Click();
  again.BtnFunc_Click(0);
  ASSERT_EQ(lines->MaxRows(), 2);
  EXPECT_EQ(lines->GetText(12, 2), "2");
  EXPECT_EQ(lines->GetText(1, 2), "2");
}

TEST_F(GoodsPickerTest, SaleLinesSplitTheirVatInWholeWon) {
  // Halves go up (the money rule where no Part states another rounding).
  const struct {
    // In mode 1 the supply is rounded and the VAT is the rest: 10,005 / 1.1 = 9,095.45 gives 9,095
    // and 910. In mode 2 the VAT itself is rounded: a tenth of 25 is 2.5 and becomes 3, for a
    // total of 28. Mode 0 leaves the VAT cell empty.
    const char* price;
    int mode;
    const char* supply;
    const char* vat;
    const char* total;
  } cases[] = {
      {"10,000", 1, "9,091", "909", "10,000"}, {"10,000", 2, "10,000", "1,000", "11,000"},
      {"10,005", 1, "9,095", "910", "10,005"}, {"10,005", 2, "10,005", "1,001", "11,006"},
      {"12,345", 2, "12,345", "1,235", "13,580"}, {"25", 2, "25", "3", "28"},
      {"10,000", 0, "10,000", "", "10,000"},
  };
  auto& sale = forms::Get<dlgUpdateGoodSale>();
  sale.Load();
  Spread* lines = sale.fpSpread;
  for (const auto& c : cases) {
    // Each case uses the same key 7, and a key already on the sale is skipped, so the line of the
    // case before has to go first.
    lines->SetMaxRows(0);
    QStringList row;
    for (int col = 1; col <= 50; ++col) row << QString();
    row[0] = QStringLiteral("7");
    // The list counts from 0 and Cell from 1: index 24 is grid column 25, the sale price.
    row[24] = QString::fromLatin1(c.price);
    ASSERT_EQ(goodspicker::AppendSaleLines(lines, PickedGoods{{row}}, c.mode), 1);
    EXPECT_EQ(lines->GetText(7, 1), c.supply) << c.price << " mode " << c.mode;
    EXPECT_EQ(lines->GetText(8, 1), c.vat) << c.price << " mode " << c.mode;
    EXPECT_EQ(lines->GetText(9, 1), c.total) << c.price << " mode " << c.mode;
  }
  sale.Unload();
}

TEST_F(GoodsPickerTest, EachKeyWritesIntoItsOpener) {
  auto& as = forms::Get<dlgUpdateAS>();
  as.pboolAdd = true;
  as.Load();
  auto& har = forms::Get<dlgUpdateHar>();
  har.pboolAdd = true;
  har.Load();
  auto& quote = forms::Get<dlgUpdateRentPrintTwo>();
  quote.pboolAdd = true;
  quote.Load();
  auto& editor = forms::Get<dlgUpdateGood_Sub>();
  editor.pboolAdd = true;
  editor.Load();
  editor.show();

  // Searches, makes the wanted item the current row and presses the choose button. The rates
  // layout, type 1, goes with the plain editor key; the key with the added 0 opens the general
  // one.
  auto pick = [&](const QString& key, int goodCd) {
    auto& p = Open(key, key == "dlgUpdateGood_Sub" ? 1 : 0);
    p.BtnSerch_Click();
    p.fpSpread->SetActiveCell(1, RowOf(p, goodCd));
    p.BtnFunc_Click(0);
    EXPECT_FALSE(IsFormLoaded("dlgGoodSelect")) << key.toStdString();
  };
  pick("dlgUpdateAS", 2);
  EXPECT_EQ(as.TxtSerch(1)->text(), "니콘 Z6");
  EXPECT_EQ(as.TxtSerch(1)->property("Tag").toString(), "2");
  EXPECT_EQ(as.PLRent(5)->text(), "C000000002");
  EXPECT_EQ(as.PLRent(9)->text(), "SN-2");
  pick("dlgUpdateHar", 1);
  EXPECT_EQ(har.txtUpdate(1)->text(), "캐논 R5");
  EXPECT_EQ(har.txtUpdate(1)->property("Tag").toString(), "1");
  pick("dlgUpdateRentPrintTwo", 1);
  Spread* q = quote.fpSpread;
  ASSERT_EQ(q->MaxRows(), 1);
  EXPECT_EQ(q->GetText(1, 1), "1");
  EXPECT_EQ(q->GetText(2, 1), "1");
  EXPECT_EQ(q->GetText(3, 1), "C000000001");
  EXPECT_EQ(q->GetText(4, 1), "캐논 R5");
  // The rates, also of columns that the flags hide; a rate of 0 leaves its field empty.
  pick("dlgUpdateGood_Sub", 1);
  // Rate fields follow the order of the columns: AmtT6 is 0 and leaves field 0 empty, AmtD1 lands
  // in field 3 and AmtY3 in field 19.
  EXPECT_EQ(editor.txtAmt(0)->text(), "");
  EXPECT_EQ(editor.txtAmt(3)->text(), "30,000");
  EXPECT_EQ(editor.txtAmt(19)->text(), "900,000");
  // The template copy loads the chosen item into the new record.
  pick("dlgUpdateGood_Sub0", 2);
  EXPECT_EQ(editor.txtUpdate(3)->text(), "니콘 Z6");
  EXPECT_TRUE(editor.pboolAdd);
  // An unknown key writes nothing and closes the picker; an empty grid does nothing.
  auto& p = Open("dlgSomewhere", 0);
  p.BtnFunc_Click(0);
  EXPECT_TRUE(IsFormLoaded("dlgGoodSelect"));
  p.BtnSerch_Click();
  p.BtnFunc_Click(0);
  EXPECT_FALSE(IsFormLoaded("dlgGoodSelect"));
}

// The keys and the mouse as a user presses them: F2, Enter in the grid and a
// double-click hand the current row over and close; Esc closes and hands
// nothing. Another status searches at once; the status already chosen does not.
TEST_F(GoodsPickerTest, KeysHandTheRowOverAndOnlyAnotherStatusSearches) {
  // The instalment editor takes the item handed over into txtUpdate(1).
  auto& har = forms::Get<dlgUpdateHar>();
  har.pboolAdd = true;
  har.Load();
  const auto handedKey = [&] { return har.txtUpdate(1)->property("Tag").toString(); };
  int searches = 0;
  // Counts the searches and passes each call on to the normal dispatcher, so the picker still gets
  // real rows.
  adodb::SetProcedureDispatcher([&](adodb::Connection& conn, const QString& name, QList<adodb::Parameter>& params,
                                    adodb::ResultData& out) {
    if (name.compare("sR_Serch_Good", Qt::CaseInsensitive) == 0) ++searches;
    return database::DispatchProcedure(conn, name, params, out);
  });
  auto open = [&]() -> dlgGoodSelect& {
    auto& p = Open("dlgUpdateHar", 0);
    p.show();
    p.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&p));
    p.BtnSerch_Click();
    EXPECT_EQ(p.fpSpread->MaxRows(), 2);
    // Row 2 is made current, not row 1, so that handing over the first row by mistake would show.
    p.fpSpread->SetActiveCell(8, 2);
    return p;
  };
  const struct {
    const char* what;
    std::function<void(dlgGoodSelect&)> press;
    bool hands;
  } cases[] = {
      {"F2", [](dlgGoodSelect& p) { QTest::keyClick(&p, Qt::Key_F2); }, true},
      {"Enter in the grid", [](dlgGoodSelect& p) { QTest::keyClick(p.fpSpread->View(), Qt::Key_Return); }, true},
      {"double-click",
       [](dlgGoodSelect& p) {
         QTableView* v = p.fpSpread->View();
         // The model counts rows from 0, so its row 1 is grid row 2, the row whose key is
         // expected.
         QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 8)).center());
       },
       true},
      {"Esc", [](dlgGoodSelect& p) { QTest::keyClick(&p, Qt::Key_Escape); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied before each case; otherwise the key left by the double-click would still stand there
    // when Esc has to hand over nothing.
    har.txtUpdate(1)->clear();
    har.txtUpdate(1)->setProperty("Tag", QString());
    auto& p = open();
    const QString second = p.fpSpread->GetText(1, 2);
    c.press(p);
    EXPECT_FALSE(IsFormLoaded("dlgGoodSelect"));
    EXPECT_EQ(handedKey(), c.hands ? second : QString());
  }

  auto& p = open();
  searches = 0;
  p.CbStatus->setFocus();
  QTest::keyClick(p.CbStatus, Qt::Key_Down);  // "수리중"
  // One key press moves the list from status 0 to status 1 and has to search by itself; item 3 is
  // the one row with that status.
  EXPECT_EQ(searches, 1);
  EXPECT_EQ(p.fpSpread->MaxRows(), 1);
  EXPECT_EQ(p.fpSpread->GetText(1, 1), "3");
  emit p.CbStatus->activated(p.CbStatus->currentIndex());  // the same status chosen again
  EXPECT_EQ(searches, 1);
}

}  // namespace

