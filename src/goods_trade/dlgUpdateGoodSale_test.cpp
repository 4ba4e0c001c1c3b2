// The goods-sale editor as a user drives it: opening, the save checks and
// the save, its lines from both pickers and by typing, the line commands,
// a stored sale loaded and edited, the cash book and the SMS.
#include "goods_trade/dlgUpdateGoodSale.h"
#include "goods_trade/frmGoodSale.h"

#include "cashbook/dlgUpdateCash.h"
#include "codes/CodePickerTargets.h"
#include "core/ModMakeSMS.h"
#include "customers/dlgSerchCustom.h"
#include "goods/dlgGoodSelect.h"
#include "goods_trade/GoodsSaleTest.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/HandBack.h"
#include "platform/grid/Spread.h"
#include "statistics/dlgSerchRentList.h"
#include "tests/support/FakeForm.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vb;
using testsupport::TypeText;

namespace {

class SaleEditorTest : public GoodsSaleTest {
 protected:
  void TearDown() override {
    SetSmsProgramStarter({});
    for (const char* name : {"dlgUpdateGoodSale", "dlgUpdateCash", "dlgGoodSelect", "dlgSerchRentList"})
      if (Form* f = forms::Find(name)) f->Unload();
    GoodsSaleTest::TearDown();
  }
  dlgUpdateGoodSale& OpenNew(const QString& opener = "frmGoodSale") {
    auto& d = forms::Get<dlgUpdateGoodSale>();
    d.pboolAdd = true;
    d.pFrm = opener;
    // The sale list connects to the save as it does when it opens the editor.
    if (auto* list = forms::Existing<frmGoodSale>(); list && opener == "frmGoodSale") list->ConnectEditor(d);
    d.Load();
    return d;
  }
  // What the customer search writes for the buyer.
  static void ChooseBuyer() {
    customerpicker::PickedRow row;
    row.cells = QStringList{"7", "김구매", "123-45-67890", "구매상사", "010-1234-5678"};
    ASSERT_TRUE(customerpicker::HandBack("dlgUpdateGoodSale_2", row));
  }
  // What the goods picker hands back for ticked goods (key, number, name, price).
  static void PickGoods(const QList<int>& goods, qint64 price = 0) {
    goodspicker::PickedGoods picked;
    for (int g : goods) {
      QStringList cells;
      for (int c = 1; c <= 50; ++c) cells << QString();
      cells[0] = QString::number(g);
      cells[3] = QStringLiteral("G-%1").arg(g);
      cells[7] = QStringLiteral("상품") + QChar(u'A' + g - 1);
      cells[10] = QStringLiteral("EA");
      cells[24] = QString::number(price ? price : g * 10000);
      picked.rows << cells;
    }
    ASSERT_TRUE(handback::HandBack(handback::kGoods, QStringLiteral("dlgUpdateGoodSale"), picked));
  }
  static QStringList Amounts(dlgUpdateGoodSale& d, int row) {
    return {d.fpSpread->GetText(7, row), d.fpSpread->GetText(8, row), d.fpSpread->GetText(9, row)};
  }
  static QStringList Totals(dlgUpdateGoodSale& d) {
    return {d.txtUpdate(6)->text(), d.txtUpdate(7)->text(), d.txtUpdate(8)->text(), d.txtUpdate(9)->text()};
  }
};

}  // namespace

TEST_F(SaleEditorTest, ANewSaleIsCheckedAndSaved) {
  auto& list = forms::Get<frmGoodSale>();
  list.Load();
  list.Activate();
  auto& d = OpenNew();
  EXPECT_EQ(d.Caption(), "판매 등록");
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-05");
  EXPECT_EQ(d.txtUpdate(1)->text(), "자동생성");
  EXPECT_EQ(d.PLAdmin->text(), "테스트");
  EXPECT_EQ(d.CbTax->currentText(), "미발행");
  EXPECT_TRUE(d.CbTaxType(0)->isChecked());
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  for (int i : {2, 3, 4}) EXPECT_FALSE(d.BtnFunc(i)->isEnabled()) << i;

  // The three checks, in order.
  d.BtnDtCancel_Click(0);
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "판매일시은(는) 필수항목입니다. 반드시 입력하여 주십시오.");
  EXPECT_EQ(LastMessage().title, "판매일시");
  d.btnMonthView_Click(0);
  d.BtnDtSelect_Click(0);
  d.btnMonthView_Click(0);
  EXPECT_EQ(d.txtUpdate(0)->text(), "2024-03-05");
  // A buyer chosen and then typed over is no buyer.
  ChooseBuyer();
  EXPECT_EQ(d.txtUpdate(3)->text(), "구매상사");
  EXPECT_EQ(d.txtUpdate(5)->text(), "010-1234-5678");
  TypeText(d.txtUpdate(2), "씨");
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "필수항목 : 판매대상은 필수항목입니다. 반드시 선택하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "판매대상");
  ChooseBuyer();
  d.BtnFunc_Click(0);
  EXPECT_EQ(LastMessage().text, "판매상품 선택 : 선택된 판매상품이 없습니다. 상품을 선택하여 주십시오.!!!");
  EXPECT_EQ(LastMessage().title, "상품 판매");

  d.CbTaxType(2)->click();
  PickGoods({1, 2, 3});
  EXPECT_EQ(Totals(d), (QStringList{"3", "60,000", "6,000", "66,000"}));
  TypeText(d.txtUpdate(12), "60000");
  EXPECT_EQ(d.txtUpdate(13)->text(), "6,000");
  TypeText(d.txtUpdate(18), "현장판매");
  ClearMessages();
  Answer(vbOK);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(Messages()[0].text, "정상적으로 상품판매 내역을 등록 하였습니다.");
  EXPECT_EQ(Messages()[0].title, "판매 등록완료");
  EXPECT_EQ(list.fpSpread->MaxRows(), 1);  // the list was refreshed
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGoodSale"));
  const auto head = Query("SELECT SaleNo, Vat, sCnt, sTotalAmt, PaidAmt, Remark, SaleCustCd FROM Sale_Mst");
  ASSERT_EQ(head.rows.size(), 1);
  EXPECT_EQ(head.rows[0][0].toString(), "2024030500001");
  EXPECT_EQ(head.rows[0][1].toString(), "2");
  EXPECT_EQ(head.rows[0][3].toLongLong(), 66000);
  EXPECT_EQ(head.rows[0][4].toLongLong(), 60000);
  EXPECT_EQ(head.rows[0][6].toInt(), 7);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Sub").toInt(), 3);
  EXPECT_EQ(Scalar("SELECT CashIAmt FROM CashPayment").toLongLong(), 60000);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(StatusOf(g), "2");
}

TEST_F(SaleEditorTest, LinesInEachVatMode) {
  auto& d = OpenNew();
  ChooseBuyer();
  const struct {
    qint64 qty, price;
    int mode;
    QStringList amounts;
  } cases[] = {
      {1, 10000, 1, {"9,091", "909", "10,000"}},
      {2, 15000, 2, {"30,000", "3,000", "33,000"}},
      {3, 1000, 0, {"3,000", "0", "3,000"}},
      {1, 12345, 2, {"12,345", "1,235", "13,580"}},  // half a won goes up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    d.BtnGoodSelect_Click(2);
    d.CbTaxType(c.mode)->click();
    PickGoods({1}, c.price);
    d.fpSpread->SetText(5, 1, QString::number(c.qty));
    d.fpSpread_Change(5, 1);
    EXPECT_EQ(Amounts(d, 1), c.amounts);
    EXPECT_EQ(d.txtUpdate(9)->text(), c.amounts[2]);
    // Typed amounts give way to quantity and price.
    EXPECT_TRUE(d.fpSpread->LockAt(7, 1) && d.fpSpread->LockAt(8, 1) && d.fpSpread->LockAt(9, 1));
  }
  // 12,345 added: the goods picker, the history picker and typing agree.
  d.BtnGoodSelect_Click(2);
  PickGoods({1}, 12345);
  EXPECT_EQ(Amounts(d, 1), (QStringList{"12,345", "1,235", "13,580"}));
  rentalhistory::PickedRecord rental;
  rental.goods = {{"2", "G-2", "상품B", "EA", 12345}};
  handback::HandBack(handback::kRentalHistory, QStringLiteral("dlgUpdateGoodSale"), rental);
  EXPECT_EQ(Amounts(d, 2), (QStringList{"12,345", "1,235", "13,580"}));
  d.fpSpread->SetText(6, 2, "12,345");
  d.fpSpread_Change(6, 2);
  EXPECT_EQ(Amounts(d, 2), (QStringList{"12,345", "1,235", "13,580"}));
  // 별도 to 포함 recomputes every line and the totals.
  d.CbTaxType(1)->click();
  EXPECT_EQ(Amounts(d, 1), (QStringList{"11,223", "1,122", "12,345"}));
  EXPECT_EQ(Totals(d), (QStringList{"2", "22,446", "2,244", "24,690"}));
}

TEST_F(SaleEditorTest, LineCommandsAndPickers) {
  auto& d = OpenNew();
  // Without a buyer no line button acts.
  d.BtnGoodSelect_Click(0);
  EXPECT_EQ(LastMessage().text, "판매대상 : 판매대상을 선택하여 주십시오.!");
  EXPECT_EQ(LastMessage().title, "판매대상 선택");
  EXPECT_FALSE(IsFormLoaded("dlgGoodSelect"));
  ChooseBuyer();

  // The goods picker opens for the sale; an item already on it is not added twice.
  OnModal("dlgGoodSelect", [](Form& f) {
    auto& p = static_cast<dlgGoodSelect&>(f);
    EXPECT_EQ(p.nFrm, "dlgUpdateGoodSale");
    EXPECT_TRUE(p.BtnFunc(2)->isHidden());
  });
  d.BtnGoodSelect_Click(0);
  PickGoods({1, 2});
  PickGoods({2, 3});
  ASSERT_EQ(d.fpSpread->MaxRows(), 3);

  // A past rental picked twice adds its lines once.
  OnModal("dlgSerchRentList", [](Form& f) {
    auto& p = static_cast<dlgSerchRentList&>(f);
    EXPECT_EQ(p.pFrmNm, "dlgUpdateGoodSale");
    EXPECT_EQ(p.TxtSerch->text(), "김구매");
  });
  d.BtnGoodSelect_Click(1);
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus) VALUES (4, 'G-4', '상품D', '0')");
  rentalhistory::PickedRecord rental;
  rental.goods = {{"3", "G-3", "상품C", "EA", 30000}, {"4", "G-4", "상품D", "EA", 0}};
  handback::HandBack(handback::kRentalHistory, QStringLiteral("dlgUpdateGoodSale"), rental);
  handback::HandBack(handback::kRentalHistory, QStringLiteral("dlgUpdateGoodSale"), rental);
  ASSERT_EQ(d.fpSpread->MaxRows(), 4);
  EXPECT_EQ(d.fpSpread->GetText(12, 4), "4");

  // "삭제" on line 2 asks with its goods; No keeps it, Yes removes it.
  Answer(vbNo);
  d.fpSpread_ButtonClicked(11, 2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 상품B에 대한 판매상품을 삭제하시겠습니까.?");
  EXPECT_EQ(LastMessage().title, "상품 삭제");
  EXPECT_EQ(d.fpSpread->MaxRows(), 4);
  Answer(vbYes);
  d.fpSpread_ButtonClicked(11, 2);
  ASSERT_EQ(d.fpSpread->MaxRows(), 3);
  EXPECT_EQ(d.fpSpread->GetText(3, 2), "상품C");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(d.fpSpread->GetText(1, r), QString::number(r));
  EXPECT_EQ(d.txtUpdate(6)->text(), "3");

  // The code pickers write the method and the courier.
  codepicker::HandBack("dlgUpdateGoodSale_11", {QString(), "301", "현금", {}});
  codepicker::HandBack("dlgUpdateGoodSale_15", {QString(), "2101", "한진택배", {}});
  EXPECT_EQ(d.txtUpdate(11)->text(), "현금");
  EXPECT_EQ(codepicker::Tag(d.txtUpdate(15)), "2101");

  // "전체삭제" clears every line without a question.
  ClearMessages();
  d.BtnGoodSelect_Click(2);
  EXPECT_EQ(d.fpSpread->MaxRows(), 0);
  EXPECT_EQ(Totals(d), (QStringList{"0", "0", "0", "0"}));
  EXPECT_TRUE(Messages().isEmpty());

  // SMS: an empty number is refused and starts nothing.
  QFile program(Home() + "/Pelliset");
  ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  program.close();
  QStringList started;
  SetSmsProgramStarter([&](const QString& p, const QStringList&) {
    started << p;
    return true;
  });
  d.txtUpdate(5)->clear();
  d.BtnSMS_Click();
  EXPECT_EQ(LastMessage().text, "문자메시지 발송 확인 : 휴대번호가 없거나 발송대상이 없습니다.!!!");
  EXPECT_TRUE(started.isEmpty());
  d.txtUpdate(5)->setText("010-1234-5678");
  d.BtnSMS_Click();
  EXPECT_EQ(started.size(), 1);
}

TEST_F(SaleEditorTest, AStoredSaleIsLoadedEditedAndItsCashRowOpened) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (5, '김등록', 'kim', '0'), (6, '박수정', 'park', '0')");
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (301, '03', '현금', '1')");
  LoginAs(5, "0", 0, "김등록");
  auto& d = OpenNew("frmGood_Sub");
  ChooseBuyer();
  d.CbTaxType(1)->click();
  PickGoods({1, 2});
  // Before a save there is no cash row to open.
  d.BtnFunc_Click(5);
  EXPECT_EQ(LastMessage().text, "현금출납 : 입금금액은 판매내역을 저장하면 현금출납에 등록됩니다.");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateCash"));
  codepicker::HandBack("dlgUpdateGoodSale_11", {QString(), "301", "현금", {}});
  TypeText(d.txtUpdate(12), "30000");
  Answer(vbOK);
  d.BtnFunc_Click(0);
  const qint64 key = Scalar("SELECT SaleID FROM Sale_Mst").toLongLong();

  LoginAs(6, "0", 0, "박수정");
  FixClock("2024-03-06 11:00");
  auto& e = forms::Get<dlgUpdateGoodSale>();
  e.pboolAdd = false;
  e.pFrm = "frmGoodSale";
  e.Sp_GetSale(int(key));
  EXPECT_EQ(e.txtUpdate(1)->text(), "2024030500001");
  EXPECT_TRUE(e.CbTaxType(1)->isChecked());
  EXPECT_EQ(e.txtUpdate(2)->text(), "김구매");
  EXPECT_EQ(codepicker::Tag(e.txtUpdate(11)), "301");
  EXPECT_EQ(e.txtUpdate(12)->text(), "30,000");
  EXPECT_EQ(e.PLAdmin->text(), "김등록");
  EXPECT_EQ(e.LblRegDt(0)->text(), "등록일시 : 2024-03-05 10:00:00, 등록자 : 김등록");
  EXPECT_TRUE(e.LblRegDt(1)->text().isEmpty());
  ASSERT_EQ(e.fpSpread->MaxRows(), 2);
  EXPECT_EQ(e.fpSpread->GetText(3, 2), "상품B");
  EXPECT_EQ(Amounts(e, 1), (QStringList{"9,091", "909", "10,000"}));

  // "현금출납" opens the cash editor on the sale's own row.
  OnModal("dlgUpdateCash", [](Form& f) {
    auto& c = static_cast<dlgUpdateCash&>(f);
    EXPECT_FALSE(c.pboolAdd);
    EXPECT_EQ(c.txtUpdate(2)->text(), "30,000");
  });
  e.BtnFunc_Click(5);

  // Edited to one line and nothing paid: the second item is rentable again, the cash row goes.
  Answer(vbYes);
  e.fpSpread_ButtonClicked(11, 2);
  e.txtUpdate(12)->clear();
  ClearMessages();
  Answer(vbOK);
  e.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1) << MessageTexts().join('\n').toStdString();
  EXPECT_EQ(Messages()[0].text, "정상적으로 상품판매 내역을 수정 하였습니다.");
  EXPECT_EQ(Messages()[0].title, "판매 수정완료");
  EXPECT_EQ(StatusOf(2), "0");
  EXPECT_EQ(CashRows(), 0);

  auto& again = forms::Get<dlgUpdateGoodSale>();
  again.pboolAdd = false;
  Exec("UPDATE Sale_Mst SET Vat = '7'");
  again.Sp_GetSale(int(key));
  EXPECT_TRUE(again.CbTaxType(0)->isChecked());
  EXPECT_EQ(again.PLAdmin->text(), "박수정");
  EXPECT_EQ(again.LblRegDt(1)->text(), "수정일시 : 2024-03-06 11:00:00, 수정자 : 박수정");
}

// A save the server refuses shows its one message and keeps the editor as
// entered; Enter in the remark saves, Esc closes without a question.
TEST_F(SaleEditorTest, ARefusedSaveKeepsTheEditorAndTheKeysSaveOrClose) {
  Exec("INSERT INTO Sale_Mst (SaleID, SaleNo, SaleDt) VALUES (90, '2024030400001', '2024-03-04')");
  Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd) VALUES (90, 1, 2)");
  auto& d = OpenNew();
  ChooseBuyer();
  PickGoods({1, 2});
  ClearMessages();
  d.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"☞ : 판매상품 : 이미 판매된 상품이 있습니다. 확인하여 주십시오."});
  EXPECT_TRUE(IsFormLoaded("dlgUpdateGoodSale"));
  EXPECT_EQ(d.fpSpread->MaxRows(), 2);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 1);
  EXPECT_EQ(StatusOf(1), "0");

  Answer(vbYes);
  d.fpSpread_ButtonClicked(11, 2);
  d.show();
  d.txtUpdate(18)->setFocus();
  ClearMessages();
  Answer(vbOK);
  QTest::keyClick(d.txtUpdate(18), Qt::Key_Return);
  EXPECT_EQ(LastMessage().title, "판매 등록완료");
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGoodSale"));

  auto& again = OpenNew();
  again.show();
  again.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
  QTest::keyClick(again.txtUpdate(2), Qt::Key_Escape);
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGoodSale"));
}

// The totals are the lines' sums: the boxes take no typing, and a total that
// differs reaches neither the stored header nor the unpaid amount.
TEST_F(SaleEditorTest, TheSavedTotalsAreTheLinesSums) {
  auto& d = OpenNew();
  ChooseBuyer();
  PickGoods({1}, 10000);
  d.show();
  for (int i : {7, 8, 9}) EXPECT_TRUE(d.txtUpdate(i)->isReadOnly()) << i;
  d.txtUpdate(9)->selectAll();
  TypeText(d.txtUpdate(9), "4000");
  EXPECT_EQ(d.txtUpdate(9)->text(), "10,000");
  TypeText(d.txtUpdate(12), "4000");
  EXPECT_EQ(d.txtUpdate(13)->text(), "6,000");
  d.txtUpdate(9)->setText("4,000");  // whatever the box holds
  Answer(vbOK);
  d.BtnFunc_Click(0);
  const auto head = Query("SELECT sCnt, sAmt, sVat, sTotalAmt, PaidAmt FROM Sale_Mst");
  ASSERT_EQ(head.rows.size(), 1);
  EXPECT_EQ(head.rows[0][0].toLongLong(), 1);
  EXPECT_EQ(head.rows[0][1].toLongLong(), 10000);
  EXPECT_EQ(head.rows[0][2].toLongLong(), 0);
  EXPECT_EQ(head.rows[0][3].toLongLong(), 10000);
  EXPECT_EQ(head.rows[0][4].toLongLong(), 4000);
}

// Goods in repair ("1"), disposed ("3") or for sale ("8") come back as they
// were, from a deleted sale and from a line an edit removed.
TEST_F(SaleEditorTest, SoldGoodsComeBackAsTheyWere) {
  Exec("INSERT INTO Good_Sub (GoodCd, GoodMNo, GoodNm, GoodStatus) VALUES (4, 'G-4', '상품D', '0')");
  const QStringList before{"1", "3", "8", "0"};
  auto prior = [&] {
    for (int g = 1; g <= 3; ++g) Exec("UPDATE Good_Sub SET GoodStatus = ? WHERE GoodCd = ?", {before[g - 1], g});
  };
  auto statuses = [&] {
    QStringList out;
    for (int g = 1; g <= 4; ++g) out << StatusOf(g);
    return out;
  };
  auto sell = [&](const QList<int>& goods) {
    auto& d = OpenNew();
    ChooseBuyer();
    PickGoods(goods);
    Answer(vbOK);
    d.BtnFunc_Click(0);
    return Scalar("SELECT MAX(SaleID) FROM Sale_Mst").toInt();
  };
  prior();
  const int first = sell({1, 2, 3, 4});
  EXPECT_EQ(statuses(), (QStringList{"2", "2", "2", "2"}));
  EXPECT_EQ(Scalar("SELECT PriorStatus FROM Sale_Sub WHERE SaleCd = 2").toString(), "3");

  // An edit that keeps only the fourth item.
  auto& e = forms::Get<dlgUpdateGoodSale>();
  e.pboolAdd = false;
  e.Sp_GetSale(first);
  for (int i = 0; i < 3; ++i) {
    Answer(vbYes);
    e.fpSpread_ButtonClicked(11, 1);
  }
  ASSERT_EQ(e.fpSpread->MaxRows(), 1);
  Answer(vbOK);
  e.BtnFunc_Click(0);
  EXPECT_EQ(statuses(), (QStringList{"1", "3", "8", "2"}));

  // A sale of the three deleted from the list.
  const int second = sell({1, 2, 3});
  EXPECT_EQ(statuses(), (QStringList{"2", "2", "2", "2"}));
  auto& list = forms::Get<frmGoodSale>();
  list.Load();
  list.Activate();
  for (const int key : {second, first}) {
    list.BtnSerch_Click();
    for (int r = 1; r <= list.fpSpread->MaxRows(); ++r)
      if (list.fpSpread->GetText(1, r).toInt() == key) list.fpSpread->SetActiveCell(1, r);
    Answer(vbYes);
    Answer(vbOK);
    list.BtnFunc_Click(2);
  }
  EXPECT_EQ(statuses(), before);
  list.Unload();
}

// An edit of a sale deleted elsewhere is refused, before the editor shows
// and at its save, and the editor closes: nothing is inserted.
TEST_F(SaleEditorTest, AnEditOfASaleDeletedElsewhereIsRefused) {
  const QString gone = "☞ : 판매 수정 : 수정할 판매내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.";
  auto& d = OpenNew();
  ChooseBuyer();
  PickGoods({1});
  Answer(vbOK);
  d.BtnFunc_Click(0);
  const int key = Scalar("SELECT SaleID FROM Sale_Mst").toInt();
  auto& list = forms::Get<frmGoodSale>();
  list.Load();
  list.Activate();
  list.fpSpread->SetActiveCell(1, 1);

  // Loaded, then deleted by another workstation, then saved.
  bool shown = false;
  OnModal("dlgUpdateGoodSale", [&](Form& f) {
    shown = true;
    auto& e = static_cast<dlgUpdateGoodSale&>(f);
    Exec("DELETE FROM Sale_Sub");
    Exec("DELETE FROM Sale_Mst");
    ClearMessages();
    e.BtnFunc_Click(0);
  });
  list.BtnFunc_Click(1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(MessageTexts(), QStringList{gone});
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGoodSale"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 0);

  // Deleted before the edit opens: the message, and no editor to save from.
  Exec("INSERT INTO Sale_Mst (SaleID, SaleNo, SaleDt, SaleCustCd) VALUES (?, '2024030500009', '2024-03-05', 7)", {key});
  list.BtnSerch_Click();
  list.fpSpread->SetActiveCell(1, 1);
  Exec("DELETE FROM Sale_Mst");
  ClearMessages();
  list.BtnFunc_Click(1);  // a modal shown here would fail the test
  EXPECT_EQ(MessageTexts(), QStringList{gone});
  EXPECT_FALSE(IsFormLoaded("dlgUpdateGoodSale"));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 0);
  list.Unload();
}

// A payment method or courier typed over a chosen one names no code.
TEST_F(SaleEditorTest, ACodeTypedOverAChosenOneIsNoCode) {
  Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (301, '03', '현금', '1'), "
       "(2101, '21', '한진택배', '1')");
  auto& d = OpenNew();
  ChooseBuyer();
  PickGoods({1});
  codepicker::HandBack("dlgUpdateGoodSale_11", {QString(), "301", "현금", {}});
  codepicker::HandBack("dlgUpdateGoodSale_15", {QString(), "2101", "한진택배", {}});
  for (int i : {11, 15}) {
    d.txtUpdate(i)->selectAll();
    TypeText(d.txtUpdate(i), i == 11 ? "카드" : "우체국");
    EXPECT_TRUE(codepicker::Tag(d.txtUpdate(i)).isEmpty()) << i;
  }
  TypeText(d.txtUpdate(12), "10000");
  Answer(vbOK);
  d.BtnFunc_Click(0);
  const auto head = Query("SELECT PaidType, SendCorp FROM Sale_Mst");
  ASSERT_EQ(head.rows.size(), 1);
  EXPECT_TRUE(head.rows[0][0].isNull());
  EXPECT_TRUE(head.rows[0][1].isNull());
  EXPECT_TRUE(Scalar("SELECT CashPayType FROM CashPayment").isNull());
}

// An item out on a monthly rental and one reserved for next week: the
// picker shows them taken, the save asks, No saves nothing, Yes sells; an
// edit of that sale does not ask again.
TEST_F(SaleEditorTest, GoodsOnOpenOrdersAreSoldOnlyWhenTheUserSaysSo) {
  Exec("INSERT INTO Customer (CustCd, CustNm, CustStatus, CustType) VALUES (8, '홍길동', '0', '0'), "
       "(9, '이예약', '0', '0')");
  Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RentCd, CustCd, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min) "
       "VALUES (1, '1', '1', 'M2403001', 8, '2024-03-01', '10', '00', '2024-04-01', '10', '00'), "
       "(2, '0', '0', 'R2403002', 9, '2024-03-12', '09', '00', '2024-03-14', '18', '30'), "
       "(3, '3', '0', 'R2402003', 9, '2024-02-01', '09', '00', '2024-02-02', '09', '00')");
  Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (1, 1, 1), (2, 1, 2), (3, 1, 3)");
  auto& d = OpenNew();
  ChooseBuyer();
  OnModal("dlgGoodSelect", [](Form& f) {
    auto& p = static_cast<dlgGoodSelect&>(f);
    p.BtnSerch_Click();
    ASSERT_EQ(p.fpSpread->MaxRows(), 3);
    EXPECT_FALSE(p.fpSpread->IsColHidden(2));
    QStringList shown;
    for (int r = 1; r <= 3; ++r) shown << p.fpSpread->GetText(1, r) + u':' + p.fpSpread->GetText(2, r);
    EXPECT_EQ(shown, (QStringList{"1:출고중", "2:예약", "3:정상"}));
    p.Unload();
  });
  d.BtnGoodSelect_Click(0);
  PickGoods({1, 2, 3});
  const QString question =
      "판매확인 : 아래 상품은 대여중이거나 예약된 상품입니다.\r\n\r\n"
      "상품A(G-1) : 계약번호 M2403001, 고객 홍길동, 2024-03-01 10:00 ~ 2024-04-01 10:00 (출고중)\r\n"
      "상품B(G-2) : 계약번호 R2403002, 고객 이예약, 2024-03-12 09:00 ~ 2024-03-14 18:30 (예약)\r\n\r\n"
      "그래도 판매하시겠습니까.?";
  ClearMessages();
  Answer(vbNo);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 1);
  EXPECT_EQ(Messages()[0].text, question);
  EXPECT_EQ(Messages()[0].title, "상품 판매");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst").toInt(), 0);
  EXPECT_EQ(StatusOf(1), "0");
  EXPECT_TRUE(IsFormLoaded("dlgUpdateGoodSale"));

  ClearMessages();
  Answer(vbYes);
  Answer(vbOK);
  d.BtnFunc_Click(0);
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages()[1].title, "판매 등록완료");
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(StatusOf(g), "2") << g;

  auto& e = forms::Get<dlgUpdateGoodSale>();
  e.pboolAdd = false;
  e.Sp_GetSale(Scalar("SELECT SaleID FROM Sale_Mst").toInt());
  ClearMessages();
  Answer(vbOK);
  e.BtnFunc_Click(0);
  EXPECT_EQ(MessageTexts(), QStringList{"정상적으로 상품판매 내역을 수정 하였습니다."});
}
