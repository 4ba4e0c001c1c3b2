// Hostile text in the sales, purchase and stock screens' search and edit
// fields: nothing is written that should not be, wildcards match literally,
// nothing crashes.
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "goods_trade/dlgUpdateGoodSale.h"
#include "goods_trade/dlgUpdateGoodStock.h"
#include "goods_trade/frmGoodBuy.h"
#include "goods_trade/frmGoodSale.h"
#include "goods_trade/frmGoodStock.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Goods 100 on are in stock for the sale editor, one a save.
constexpr int kGoodsTradeFreeGoods = 100;

// Seeds two parallel sets of rows, one under the wildcard name and one under a plain name. A
// search that treated a wildcard as a pattern would then also show the plain row.
class GoodsTradeHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2024-03-05 10:00");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse, OrderKey) VALUES (70, '20', '필터류', '1', 1)");
    int n = 0;
    // The wildcard name gets number 1 and the plain name number 2. Items and partners are offset
    // to 11 and 12, and 31 and 32, so the keys of one set are easy to tell apart.
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      // Every searched column of every list holds the name.
      Exec("INSERT INTO Customer (CustCd, CustNm, CorpNm, HPhoneNo, CustStatus, CustType) VALUES (?, ?, ?, ?, '0', '0')",
           {n, name, name, QStringLiteral("0101111000%1").arg(n)});
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodRemark, SerialNo, BarCode, GRemark1, GRemark2, Remark, "
           "GoodStatus, BuyDt, BuyAmt, RegDt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '2', '2024-03-04', 1000, "
           "'2024-03-01 09:00:00')",
           {n, name, name, name, name, name, name, name, name});
      Exec("INSERT INTO Sale_Mst (SaleNo, SaleCustCd, SaleDt, SGoodCd, sCnt, sAmt, sVat, sTotalAmt, SendNo, Remark, "
           "AdminCd, RegDt) VALUES (?, ?, '2024-03-05', ?, 1, 1000, 0, 1000, ?, ?, 0, '2024-03-05 09:00:00')",
           {name, n, n, name, name});
      // The subselect picks up the header inserted just before, so this statement has to follow it
      // directly.
      Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, STAmt) VALUES ((SELECT MAX(SaleID) FROM Sale_Mst), "
           "1, ?, 1, 1000)",
           {n});
      Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (?, ?)", {30 + n, name});
      Exec("INSERT INTO Good_Supply (SupplyID, SpStatus, SpCategory, SpNm, RegDt) VALUES (?, '1', 70, ?, "
           "'2024-01-01 09:00:00')",
           {10 + n, name});
      Exec("INSERT INTO Good_Stock (InOut, StockDt, StockCd, S_CustCd, SCnt, SAmt, VatType, Remark, RegDt) "
           "VALUES ('0', '2024-03-05', ?, ?, 1, 1000, '0', ?, '2024-03-05 09:00:00')",
           {10 + n, 30 + n, name});
    }
    // Makes thirty goods, keys 100 to 129. Each opening of the sale editor uses up one, so more
    // hostile texts or more tested fields may need a larger range.
    for (int g = kGoodsTradeFreeGoods; g < kGoodsTradeFreeGoods + 30; ++g)
      Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus, SaleAmt1) VALUES (?, ?, '판매상품', '0', 1000)",
           {g, QStringLiteral("S-%1").arg(g)});
  }
  void TearDown() override {
    // Forms live in a registry that outlasts a single test, so those left open are unloaded before
    // the base fixture is torn down. Find gives null for a form that is not there.
    for (const char* name :
         {"dlgUpdateGoodSale", "dlgUpdateGoodStock", "dlgGoodSelect", "frmGoodSale", "frmGoodBuy", "frmGoodStock"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(GoodsTradeHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  // The numbers are positions in each screen's search field box. Position 1 of the sales list is
  // the phone, which follows other rules and is tested on its own below.
  SearchEachField<frmGoodSale>({0, 2, 3, 4, 5});
  SearchEachField<frmGoodBuy>({0, 1, 2, 3, 4, 5, 6, 7});
  SearchEachField<frmGoodStock>({0, 1, 2});
  SCOPED_TRACE("sales list, phone");
  // Only the digits of a phone search count: no hostile text holds one, so
  // none may find a sale.
  auto& w = forms::Get<frmGoodSale>();
  w.Load();
  w.Activate();
  // Position 1 selects the phone search that the first call left out.
  w.CbSerch->setCurrentIndex(1);
  SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); }, /*wild=*/false);
  EXPECT_FALSE(testsupport::GridShows(w.fpSpread, kWildName));
}

// The sale's waybill and remark, on a sale of one item in stock to a chosen
// buyer, so that only the field under test can refuse.
TEST_F(GoodsTradeHostileInputTest, TheSaleEditorStoresItsTextsAsItsFieldsHoldThem) {
  int next = kGoodsTradeFreeGoods;
  // Each pair ties a text box of the editor to the Sale_Mst column it is stored in.
  for (const auto& [field, column] : {std::pair{17, "SendNo"}, std::pair{18, "Remark"}}) {
    SCOPED_TRACE(column);
    // A structured binding cannot be captured by a lambda in C++17, so the index is copied to a
    // plain variable first.
    const int index = field;
    // The three callbacks open a filled editor and return the field under test, press save, and
    // close the editor. The table, column and key column after them say where the stored text is
    // read back.
    SaveEach({[&next, index]() -> QWidget* {
                auto& d = forms::Get<dlgUpdateGoodSale>();
                d.pboolAdd = true;
                d.pFrm = QStringLiteral("frmGoodSale");
                d.Load();
                customerpicker::PickedRow buyer;
                // The buyer goes through the same hand-back target as a real pick, so the editor
                // gets the hidden key 1 and not just a name. Without that key the save would be
                // refused for lack of a buyer.
                buyer.cells = QStringList{"1", kWildName, "", kWildName, "01011110001"};
                EXPECT_TRUE(customerpicker::HandBack("dlgUpdateGoodSale_2", buyer));
                goodspicker::PickedGoods picked;
                // The row is made 50 cells wide so that positions 0, 7 and 24 exist; the others
                // stay empty.
                QStringList cells(50);
                // The counter is captured by reference, so it keeps rising across saves and across
                // both fields, and no item is sold twice.
                cells[0] = QString::number(next++);
                cells[7] = QStringLiteral("판매상품");
                cells[24] = QStringLiteral("1000");
                picked.rows << cells;
                EXPECT_TRUE(handback::HandBack(handback::kGoods, QStringLiteral("dlgUpdateGoodSale"), picked));
                return d.txtUpdate(index);
              },
              [] { forms::Get<dlgUpdateGoodSale>().BtnFunc_Click(0); },
              [] {
                if (Form* f = forms::Find("dlgUpdateGoodSale")) f->Unload();
              },
              "Sale_Mst", QString::fromLatin1(column), "SaleID"});
  }
}

TEST_F(GoodsTradeHostileInputTest, TheStockEditorStoresItsRemarkAsItsFieldHoldsIt) {
  SaveEach({[]() -> QWidget* {
              auto& d = forms::Get<dlgUpdateGoodStock>();
              d.pboolAdd = true;
              d.pInOutType = 0;
              d.Load();
              d.show();
              const int category = d.CbType->findText(QStringLiteral("필터류"));
              d.CbType->setCurrentIndex(category);
              // The category is activated before the item is looked up, because the item box is
              // expected to follow the category. Setting the index alone would not run the
              // handler.
              emit d.CbType->activated(category);
              // Item 11 is the one seeded under the wildcard name, in category 70.
              const int item = d.CbGoods->findData(11);
              d.CbGoods->setCurrentIndex(item);
              emit d.CbGoods->activated(item);
              return d.txtRemark;
            },
            [] { forms::Get<dlgUpdateGoodStock>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdateGoodStock")) f->Unload();
            },
            "Good_Stock", "Remark", "SKey"});
}

}  // namespace
