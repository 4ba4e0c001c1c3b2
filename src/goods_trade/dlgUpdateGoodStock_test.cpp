// The consumables stock editor as a user drives it: captions by kind, the
// amount, VAT and total figures, the two required fields, and saves that keep
// the row's branch and refuse a row deleted meanwhile.
#include "goods_trade/dlgUpdateGoodStock.h"

#include "core/DBConnect.h"
#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "goods_trade/GoodsStockTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/grid/Spread.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace vb;
using testsupport::TypeText;

namespace {

// New and Edit play the part of the opening screen and follow the order of calls the editor
// expects.
class StockEditorTest : public GoodsStockTest {
 protected:
  void TearDown() override {
    // A test whose save is refused, or that never saves, leaves the editor registered; unloading
    // it keeps its state out of the next test.
    if (Form* f = forms::Find("dlgUpdateGoodStock")) f->Unload();
    GoodsStockTest::TearDown();
  }
  dlgUpdateGoodStock& New(int inOut) {
    auto& d = forms::Get<dlgUpdateGoodStock>();
    d.pboolAdd = true;
    // Set before Load, because Form_Load words the captions and decides which lists to fill from
    // these two members.
    d.pInOutType = inOut;
    d.Load();
    d.show();
    return d;
  }
  dlgUpdateGoodStock& Edit(qint64 key) {
    auto& d = forms::Get<dlgUpdateGoodStock>();
    d.pboolAdd = false;
    // pInOutType is left alone here on purpose: the row has to supply it.
    d.Sp_GetStock(int(key));
    d.show();
    return d;
  }
};

TEST_F(StockEditorTest, ANewReceiptOpensOnTodayWithItsCaptions) {
  auto& d = New(0);
  EXPECT_EQ(d.Caption(), "입고 등록");
  EXPECT_EQ(d.Label6->text(), "입고 등록");
  EXPECT_EQ(d.LblKey->text(), "1. 입고정보");
  EXPECT_EQ(d.LblTitle(0)->text(), "입고일시");
  // Relies on the application clock standing at 2024-03-05, since the form takes its first date
  // from there.
  EXPECT_EQ(d.txtUpdate(1)->text(), "2024-03-05");
  EXPECT_EQ(d.CbTax->currentText(), "없음");
  // Just the title, as no category has been chosen yet.
  EXPECT_EQ(d.CbGoods->count(), 1);
  EXPECT_EQ(d.CbType->itemText(0), "      --  분   류 --");
  EXPECT_GT(d.CbType->findText("필터류"), 0);
}

TEST_F(StockEditorTest, AmountsVatAndTotalFollowPriceQuantityAndMode) {
  struct Case {
    const char* price;
    const char* count;
    const char* mode;
    const char* amount;
    const char* vat;
    const char* total;
  };
  // 1,500 x 7 is 10,500. Separate VAT is a tenth, 1,050, and is added; included VAT is an
  // eleventh, 954.5 rounded to 955, and leaves the total alone. A tenth of 1,005 is 100.5, which
  // rounds up to 101.
  const Case cases[] = {
      {"1500", "7", "별도", "10,500", "1,050", "11,550"},
      {"1500", "7", "포함", "10,500", "955", "10,500"},
      {"1500", "7", "없음", "10,500", "", "10,500"},
      {"1005", "1", "별도", "1,005", "101", "1,106"},
      {"1500", "", "별도", "", "", ""},
  };
  auto& d = New(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.price) + " x " + c.count + " " + c.mode);
    d.CbTax->setCurrentIndex(d.CbTax->findText(c.mode));
    // Emptied before typing so that digits of the previous case do not stay in front of the new
    // ones.
    d.txtUpdate(2)->clear();
    d.txtUpdate(3)->clear();
    TypeText(d.txtUpdate(2), c.price);
    TypeText(d.txtUpdate(3), c.count);
    EXPECT_EQ(d.txtUpdate(4)->text(), c.amount);
    EXPECT_EQ(d.txtUpdate(5)->text(), c.vat);
    EXPECT_EQ(d.txtUpdate(6)->text(), c.total);
  }
  // The last case, an empty quantity, is saved as NULLs.
  Choose(d.CbType, "필터류");
  // Has to follow the category, whose choice fills this list.
  Choose(d.CbGoods, "에어필터");
  Answer(vbOK);
  d.BtnFunc_Click(0);
  const auto row = Query("SELECT SCnt, SAmt, SVat, VatType, SUnit FROM Good_Stock");
  ASSERT_EQ(row.rows.size(), 1);
  EXPECT_TRUE(row.rows[0][0].isNull());
  EXPECT_TRUE(row.rows[0][1].isNull());
  EXPECT_TRUE(row.rows[0][2].isNull());
  // The mode is stored even though there is no VAT figure to go with it.
  EXPECT_EQ(row.rows[0][3].toString(), "1");
  EXPECT_EQ(row.rows[0][4].toLongLong(), 1500);
}

TEST_F(StockEditorTest, TheDateAndTheConsumableAreRequired) {
  auto& d = New(0);
  // A new row opens with today's date, so it must be cleared to reach the required-date message.
  d.BtnDtCancel_Click();
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "입고일시은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(Messages()[0].title, "입고일시");
  ClearMessages();
  d.MonthView_DateClick(QDate(2024, 3, 4));
  EXPECT_EQ(d.txtUpdate(1)->text(), "2024-03-04");
  // With the date back in place the same save now gets as far as the consumable check.
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "필수항목 : 입출고하실 물품은 필수항목입니다. 반드시 선택하여 주십시오!!!");
  EXPECT_EQ(Messages()[0].title, "입출고 물품");
  EXPECT_EQ(Messages()[0].icon, vbCritical);
  // Neither refused save may have written a row.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Good_Stock").toInt(), 0);
}

TEST_F(StockEditorTest, ANewIssueIsStoredWithItsKindPartnerAndBranch) {
  // The user 3 and the branch 2 of this login come back below as AdminCd and AgentCd.
  LoginAs(3, "0", 2);
  auto& d = New(1);
  EXPECT_EQ(d.Caption(), "출고 등록");
  EXPECT_EQ(d.LblTitle(0)->text(), "출고일시");
  Choose(d.CbType, "필터류");
  EXPECT_EQ(d.CbGoods->findText("구형필터"), -1);  // retired: not offered for a new row
  Choose(d.CbGoods, "에어필터");
  // The partner from the lookup; a name typed over it is no partner.
  TypeText(d.txtUpdate(0), "필터");
  // Registered before the button is pressed, because the click does not return until the modal
  // lookup has closed.
  OnModal("dlgSerchCustom", [](Form& f) {
    auto& s = static_cast<dlgSerchCustom&>(f);
    EXPECT_EQ(s.nType, "dlgUpdateGoodStock");
    // The typed name had no key behind it, so it was handed over as the search word.
    EXPECT_EQ(s.TxtSerch->text(), "필터");
    EXPECT_EQ(s.CbSerch->currentIndex(), 1);
    s.BtnSerch_Click();
    ASSERT_EQ(s.fpSpread->MaxRows(), 1);
    s.BtnFunc_Click(0);
  });
  d.BtnSelect_Click(0);
  EXPECT_EQ(d.txtUpdate(0)->text(), "필터상사");
  EXPECT_EQ(TagOf(d.txtUpdate(0)), "5");
  // A single typed letter is enough to drop the key, though most of the partner's name is still in
  // the field.
  TypeText(d.txtUpdate(0), "x");
  EXPECT_EQ(TagOf(d.txtUpdate(0)), "");
  // Empties the field so that the second search starts from "필터" and not from the leftover name.
  d.BtnSelect_Click(1);
  OnModal("dlgSerchCustom", [](Form& f) {
    auto& s = static_cast<dlgSerchCustom&>(f);
    s.BtnSerch_Click();
    s.BtnFunc_Click(0);
  });
  TypeText(d.txtUpdate(0), "필터");
  d.BtnSelect_Click(0);
  EXPECT_EQ(TagOf(d.txtUpdate(0)), "5");
  TypeText(d.txtUpdate(2), "2000");
  TypeText(d.txtUpdate(3), "3");
  d.txtRemark->setPlainText("  창고 A  ");
  Answer(vbOK);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "정상적으로 입출고 내용을 등록 하였습니다.");
  EXPECT_EQ(Messages()[0].title, "입출고 등록완료");
  const auto row = Query("SELECT InOut, StockDt, StockCd, S_CustCd, SAmt, AgentCd, AdminCd, Remark FROM Good_Stock");
  ASSERT_EQ(row.rows.size(), 1);
  // In the order of the SELECT above. The amount is 2,000 x 3, and the remark has lost its outer
  // spaces.
  const QVariantList want = {"1", "2024-03-05", 11, 5, 6000, 2, 3, "창고 A"};
  for (int i = 0; i < want.size(); ++i) EXPECT_EQ(row.rows[0][i].toString(), want[i].toString()) << i;
  // A successful save closes and unloads the editor.
  EXPECT_EQ(forms::Find("dlgUpdateGoodStock"), nullptr);
}

TEST_F(StockEditorTest, AnEditLoadsTheRowKeepsItsBranchAndSaysWhenItIsGone) {
  // The row combines a mode outside the list, "7", with a retired consumable, 12, so the load has
  // to cope with both.
  const qint64 key = AddStock("1", "2024-03-01", 12, 2, 10500, "7", 955, 1, 5);
  auto& d = Edit(key);
  EXPECT_EQ(d.Caption(), "출고 수정");
  EXPECT_EQ(d.pInOutType, 1);
  EXPECT_EQ(d.txtUpdate(0)->text(), "필터상사");
  EXPECT_EQ(d.txtUpdate(1)->text(), "2024-03-01");
  EXPECT_EQ(d.txtUpdate(4)->text(), "10,500");
  EXPECT_EQ(d.CbTax->currentText(), "없음");  // a stored "7" loads as none
  EXPECT_EQ(d.CbGoods->currentText(), "구형필터");
  EXPECT_EQ(d.CbGoods->currentIndex(), 1);  // retired, listed first
  EXPECT_EQ(d.CbType->currentText(), "필터류");
  // The odd mode and the retired consumable load without a message to the user.
  EXPECT_TRUE(Messages().isEmpty());
  // Moving from none to included recalculates the VAT from 10,500, which gives the 955 checked in
  // the saved row.
  d.CbTax->setCurrentIndex(2);
  EXPECT_EQ(d.txtUpdate(6)->text(), "10,500");
  Answer(vbOK);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, "정상적으로 입출고 내용을 수정 하였습니다.");
  EXPECT_EQ(Messages()[0].title, "입출고 수정완료");
  const auto row = Query("SELECT InOut, AgentCd, VatType, SVat, StockCd FROM Good_Stock WHERE SKey = ?", {key});
  EXPECT_EQ(row.rows[0][0].toString(), "1");
  EXPECT_EQ(row.rows[0][1].toInt(), 1);  // the head office's edit keeps the branch
  EXPECT_EQ(row.rows[0][2].toString(), "2");
  EXPECT_EQ(row.rows[0][3].toInt(), 955);
  EXPECT_EQ(row.rows[0][4].toInt(), 12);

  // Deleted by another user while open: the no-row message, no success.
  ClearMessages();
  auto& again = Edit(key);
  // The row goes after the editor has loaded it, so it is the update that finds nothing to change.
  Exec("DELETE FROM Good_Stock WHERE SKey = ?", {key});
  Answer(vbOK);
  again.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_TRUE(Messages()[0].text.endsWith(kNoRowChangedMessage)) << Messages()[0].text.toStdString();
  // After the refusal the editor stays open with what the user entered.
  EXPECT_NE(forms::Find("dlgUpdateGoodStock"), nullptr);
}

}  // namespace
