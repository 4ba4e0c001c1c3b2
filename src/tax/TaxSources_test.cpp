// The line sources of the tax invoice editor: a partner's trades, a
// customer's rental payments and goods purchases, each handed to the editor.
#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "orders/OrderFormTestKit.h"
#include "tax/ETaxTestKit.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tax/dlgSerchTradeList.h"
#include "tax/dlgUpdateTax.h"
#include "tax/dlgUpdateTaxTarget.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

class TaxSourceTest : public taxtest::TaxFixture {
 protected:
  void SetUp() override {
    SetUpSupplier();
  }
  void TearDown() override {
    gBusy = 0;
    for (Form* f : {static_cast<Form*>(forms::Existing<dlgSerchTradeList>()),
                    static_cast<Form*>(forms::Existing<dlgUpdateTaxTarget>()),
                    static_cast<Form*>(forms::Existing<dlgUpdateTax>())})
      if (f) f->Unload();
    orderformtest::Fixture::TearDown();
  }
  // A new invoice whose other party is `key`, marked CUST or CORP.
  dlgUpdateTax& Invoice(const QString& kind, const QString& key, const QString& mark, const QString& firm) {
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = true;
    d.SetShowTaxType(kind);
    d.Load();
    const bool sale = kind == "OUT";
    ControlArray<QLineEdit>& block = sale ? d.LblOutPutTax : d.LblInputTax;
    block(0)->setText("1234567890");
    block(1)->setText(firm);
    SetTagOf(d.BtnItemSelect(sale ? 1 : 0), key);
    SetTagOf(d.lblCustCorp, mark);
    return d;
  }
  QStringList Line(dlgUpdateTax& d, int line) {
    QStringList out;
    for (int k = 0; k < 7; ++k) out << d.TxtTax1(7 * (line - 1) + k)->text();
    return out;
  }
  // Picks grid row `row` in the source picker that the line button opens.
  void PickTarget(dlgUpdateTax& d, int line, int row, int expectRows, int status = 1) {
    OnModal("dlgUpdateTaxTarget", [=](Form& f) {
      auto& t = static_cast<dlgUpdateTaxTarget&>(f);
      if (status != 1) {
        t.CbStatus->setCurrentIndex(status);
        t.Sp_GetTaxTarget();
      }
      ASSERT_EQ(t.fpSpread->MaxRows(), expectRows);
      t.fpSpread->SetActiveCell(1, row);
      t.BtnFunc_Click(0);
    });
    d.BtnItemSelect_Click(line + 1);
  }
  int Invoices() { return Scalar("SELECT COUNT(*) FROM TaxMst").toInt(); }
};

// A partner buyer's line fills from its trades of the period; the last day
// is whole, the day after is not; the saved line holds the trade.
TEST_F(TaxSourceTest, PartnerTradeFillsTheChosenLine) {
  Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '대한렌탈'), (42, '한빛상사')");
  Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, TradeDt, TradeCd, TradeRemark, UnitAmt, TCnt, TAmt, TVAmt, InAmt) "
       "VALUES (41, '0', '2030-03-31', NULL, '굴착기 임대', 50000, 2, 100000, 10000, 0), "
       "(41, '0', '2030-04-01', NULL, '다음달', 1, 1, 1, 0, 0), "
       "(42, '0', '2030-03-02', NULL, '다른 거래처', 1, 1, 1, 0, 0)");
  dlgUpdateTax& d = Invoice("OUT", "41", "CORP", "대한렌탈");
  testsupport::TypeText(d.TxtTax1(0), "0301");
  d.TxtTax1(1)->setText("첫 줄");
  d.TxtTax1(16)->setText("EA");
  OnModal("dlgSerchTradeList", [](Form& f) {
    auto& t = static_cast<dlgSerchTradeList&>(f);
    ASSERT_EQ(t.fpSpread->MaxRows(), 1);
    EXPECT_EQ(GetCellText(t.fpSpread, 3, 1), "");
    t.BtnFunc_Click(0);
  });
  d.BtnItemSelect_Click(4);
  EXPECT_EQ(Line(d, 3), QStringList({"03-31", "굴착기 임대", "", "2", "50,000", "100,000", "10,000"}));
  EXPECT_EQ(TagOf(d.TxtTax1(14)), "30-03-31");
  EXPECT_EQ(d.TxtTax1(1)->text(), "첫 줄");
  // Line 3 is the second line kept, as line 2 is empty.
  d.BtnTax_Click();
  ASSERT_EQ(Invoices(), 1);
  EXPECT_EQ(Scalar("SELECT TaxSubDt || ' ' || TaxSubDtNm || ' ' || CAST(TPAmt AS VARCHAR(20)) FROM TaxSub "
                   "WHERE TaxSortIndex = 2")
                .toString(),
            "2030-03-31 굴착기 임대 100000");
}

// A trade without quantity or price keeps the supply and VAT it was picked
// with through the save; a price typed over it computes the line again.
TEST_F(TaxSourceTest, PickedTradeKeepsItsAmounts) {
  Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '대한렌탈')");
  Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, TradeDt, TradeRemark, TAmt, TVAmt, InAmt) "
       "VALUES (41, '0', '2030-03-20', '설치비', 100000, 10000, 0)");
  for (const bool retyped : {false, true}) {
    SCOPED_TRACE(retyped);
    Exec("DELETE FROM TaxSub");
    Exec("DELETE FROM TaxMst");
    Exec("UPDATE CompanyTrade SET TaxCd = NULL");
    dlgUpdateTax& d = Invoice("OUT", "41", "CORP", "대한렌탈");
    OnModal("dlgSerchTradeList", [](Form& f) { static_cast<dlgSerchTradeList&>(f).BtnFunc_Click(0); });
    d.BtnItemSelect_Click(2);
    EXPECT_EQ(Line(d, 1), QStringList({"03-20", "설치비", "", "", "", "100,000", "10,000"}));
    EXPECT_EQ(d.LblTaxTotalAmt->text(), "110,000");
    if (retyped) {
      testsupport::TypeText(d.TxtTax1(3), "2");
      testsupport::TypeText(d.TxtTax1(4), "300");
      EXPECT_EQ(Line(d, 1).mid(5), QStringList({"600", "60"}));
    }
    d.BtnTax_Click();
    ASSERT_EQ(Invoices(), 1);
    EXPECT_EQ(Scalar("SELECT CAST(TPAmt AS VARCHAR(20)) || '/' || CAST(TVAmt AS VARCHAR(20)) FROM TaxSub").toString(),
              retyped ? "600/60" : "100000/10000");
    EXPECT_EQ(Scalar("SELECT PutTAmt FROM TaxMst").toLongLong(), retyped ? 660 : 110000);
  }
  // The trade carries that invoice: a second one for it is refused.
  EXPECT_EQ(Scalar("SELECT TaxCd FROM CompanyTrade").toLongLong(), Scalar("SELECT TaxCd FROM TaxMst").toLongLong());
  dlgUpdateTax& d = Invoice("OUT", "41", "CORP", "대한렌탈");
  d.TxtTaxIndex(7)->setText("9");
  OnModal("dlgSerchTradeList", [](Form& f) { static_cast<dlgSerchTradeList&>(f).BtnFunc_Click(0); });
  d.BtnItemSelect_Click(2);
  ClearMessages();
  d.BtnTax_Click();
  EXPECT_EQ(LastMessage().text, "☞ : 1번째 줄의 거래내역은 이미 세금계산서가 발행되었습니다. 확인하여 주십시오.");
  EXPECT_EQ(Invoices(), 1);
  EXPECT_TRUE(d.IsLoaded());
}

// Every partner without a key; a Tag that names no line 1 to 4 closes
// without writing; an empty list keeps the picker open.
TEST_F(TaxSourceTest, TradePickerGuardsItsLine) {
  Exec("INSERT INTO Company (CorpCd, CorpNm) VALUES (41, '대한렌탈'), (42, '한빛상사')");
  dlgUpdateTax& d = Invoice("OUT", "41", "CORP", "대한렌탈");
  auto& empty = forms::Get<dlgSerchTradeList>();
  empty.Tag = "TAX1";
  empty.Load();
  empty.BtnSerch_Click();
  empty.BtnFunc_Click(0);
  EXPECT_TRUE(empty.IsLoaded());
  empty.Unload();
  Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, TradeDt, TradeRemark, TCnt, UnitAmt) "
       "VALUES (41, '0', '2030-03-05', '가', 1, 10), (42, '0', '2030-02-01', '나', 1, 20)");
  for (const char* tag : {"TAX0", "TAX5", "TAXx", "ABC1"}) {
    SCOPED_TRACE(tag);
    auto& t = forms::Get<dlgSerchTradeList>();
    t.Tag = tag;
    t.Load();
    t.BtnSerch_Click();
    ASSERT_EQ(t.fpSpread->MaxRows(), 2);
    t.BtnFunc_Click(0);
    EXPECT_FALSE(forms::Existing<dlgSerchTradeList>());
    for (int j = 0; j < 28; ++j) EXPECT_EQ(d.TxtTax1(j)->text(), "");
  }
  // The remark search takes its text as written, a "%" included.
  auto& t = forms::Get<dlgSerchTradeList>();
  t.Load();
  for (const auto& [text, rows] : {std::pair{"나", 1}, std::pair{"%", 0}}) {
    t.TxtSerch->setText(QString::fromUtf8(text));
    t.BtnSerch_Click();
    EXPECT_EQ(t.fpSpread->MaxRows(), rows) << text;
  }
}

class TaxPaymentSourceTest : public TaxSourceTest {
 protected:
  void SetUp() override {
    TaxSourceTest::SetUp();
    Exec("INSERT INTO BasicPayCode (PayType, PayTypeNm) VALUES (99, '대여료')");
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (31, '홍길동'), (32, '김철수')");
    Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd, B_CustNm) VALUES (80, '0', 31, '보증인'), (81, '0', 32, '')");
    Exec("INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, PayStatus, PaidDt, PayType, PaidType, PaidAmt, "
         "TaxStatus) VALUES (501, 80, 31, '0', '2030-03-05', 99, 1, 11000, '0'), "
         "(502, 80, 31, '0', '2030-03-06', 1, 64, 22000, '0'), "
         "(503, 80, 31, '2', '2030-03-04', 99, 1, 5000, '0'), "
         "(504, 81, 32, '0', '2030-03-05', 1, 1, 33000, '0')");
  }
  QString Mark(int id) {
    return Scalar("SELECT COALESCE(TaxStatus, '') || '/' || COALESCE(CAST(TaxCd AS VARCHAR(10)), '') FROM "
                  "OrderPayment WHERE OrderPayID = ?",
                  {id})
        .toString();
  }
};

// A buyer with no firm name sees its own payments, never a card payment; a
// payment fills net and VAT, a refund no amounts; the save marks the payment
// with the invoice, and a second invoice cannot take it.
TEST_F(TaxPaymentSourceTest, PaymentsAreInvoicedOnce) {
  dlgUpdateTax& d = Invoice("OUT", "31", "CUST", "");
  PickTarget(d, 1, 2, 2);  // newest first: 501, then the refund 503
  EXPECT_EQ(Line(d, 1), QStringList({"03-04", "대여료", "", "1", "", "", ""}));
  PickTarget(d, 1, 1, 2);
  EXPECT_EQ(Line(d, 1), QStringList({"03-05", "대여료", "", "1", "10,000", "10,000", "1,000"}));
  EXPECT_EQ(d.TxtTax(0)->text(), "보증인");
  d.BtnTax_Click();
  ASSERT_EQ(Invoices(), 1);
  const QString first = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toString();
  EXPECT_EQ(Mark(501), "1/" + first);
  EXPECT_EQ(Mark(503), "0/");

  // The next invoice lists only what is not invoiced; taken from the full
  // list, the invoiced payment refuses the save and nothing is written.
  dlgUpdateTax& again = Invoice("OUT", "31", "CUST", "");
  PickTarget(again, 2, 1, 1);
  EXPECT_EQ(again.TxtTax1(7)->text(), "03-04");
  PickTarget(again, 1, 1, 2, 0);
  EXPECT_EQ(again.TxtTax1(5)->text(), "10,000");
  ClearMessages();
  again.BtnTax_Click();
  EXPECT_EQ(LastMessage().text, "☞ : 1번째 줄의 수납내역은 이미 세금계산서가 발행되었습니다. 확인하여 주십시오.");
  EXPECT_EQ(Invoices(), 1);
  EXPECT_EQ(Mark(501), "1/" + first);
  EXPECT_TRUE(again.IsLoaded());
}

// A buyer's two phones are found by their digits however either side writes
// its dashes; a guarantor's number is its order's own.
TEST_F(TaxPaymentSourceTest, CustomerPhonesMatchWithOrWithoutDashes) {
  Exec("UPDATE Customer SET HPhoneNo = '010-1234-5678', TelNo = '0255512345' WHERE CustCd = 31");
  Exec("UPDATE Customer SET HPhoneNo = '01099998888', TelNo = NULL WHERE CustCd = 32");
  Exec("UPDATE RentOrder SET B_TelNo = '031-777-6666' WHERE RentKey = 81");
  Exec("UPDATE Customer SET JuminNo = '770707-2999990' WHERE CustCd = 32");
  auto& t = forms::Get<dlgUpdateTaxTarget>();
  t.pType = 0;
  t.Load();
  const struct {
    const char* text;
    QStringList ids;
  } cases[] = {{"010-1234-5678", {"501", "503"}}, {"01012345678", {"501", "503"}}, {"1234-56", {"501", "503"}},
               {"02-555-12345", {"501", "503"}}, {"0255512345", {"501", "503"}},  {"010-9999-8888", {"504"}},
               {"01099998888", {"504"}},          {"0317776666", {"504"}},         {"5678-0255", {}}};
  for (const auto& c : cases) {
    t.TxtSerch->setText(QString::fromUtf8(c.text));
    t.Sp_GetTaxTarget();
    QStringList ids;
    for (int r = 1; r <= t.fpSpread->MaxRows(); ++r) ids << GetCellText(t.fpSpread, 1, r);
    EXPECT_EQ(ids, c.ids) << c.text;
  }
  t.TxtSerch->setText("01099998888");
  t.Sp_GetTaxTarget();
  EXPECT_EQ(GetCellText(t.fpSpread, 17, 1), "770707-2******");  // a list masks it
  t.Unload();
}

// A payment is split once, by the picker: 10,004 is 9,095 and 909, and the
// save stores that, not 10% of 9,095 on top.
TEST_F(TaxPaymentSourceTest, PaymentKeepsItsTotal) {
  Exec("UPDATE OrderPayment SET PaidAmt = 10004 WHERE OrderPayID = 501");
  dlgUpdateTax& d = Invoice("OUT", "31", "CUST", "");
  PickTarget(d, 1, 1, 2);
  EXPECT_EQ(Line(d, 1).mid(3), QStringList({"1", "9,095", "9,095", "909"}));
  d.BtnTax_Click();
  ASSERT_EQ(Invoices(), 1);
  EXPECT_EQ(Scalar("SELECT CAST(TPAmt AS VARCHAR(20)) || '/' || CAST(TVAmt AS VARCHAR(20)) FROM TaxSub").toString(),
            "9095/909");
  EXPECT_EQ(Scalar("SELECT PutTAmt FROM TaxMst").toLongLong(), 10004);
}

// A purchase line fills from goods bought: with VAT included the amount is
// the total, without VAT there is none, otherwise it is added on top.
TEST_F(TaxSourceTest, GoodsPurchaseAmountsFollowTheirVatMode) {
  Exec("INSERT INTO Company (CorpCd, CorpNm, TelNo1) VALUES (41, '대한렌탈', '02-555-1234'), (42, '한빛상사', '')");
  Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, BuyDt, BuyCorpCd, BuyAmt, BuyVat) VALUES "
       "(901, '카메라A', '2030-03-03', 41, 55000, '1'), (902, '카메라B', '2030-03-02', 41, 55000, '0'), "
       "(903, '카메라C', '2030-03-01', 41, 55000, '2'), (904, '남의것', '2030-03-01', 42, 1000, '0'), "
       "(905, '공급처 없음', '2030-03-01', NULL, 1000, '0')");
  auto& t = forms::Get<dlgUpdateTaxTarget>();
  t.pType = 1;
  t.Load();
  t.TxtSerch->setText("025551234");  // dashes ignored on both sides
  t.Sp_GetTaxTarget();
  ASSERT_EQ(t.fpSpread->MaxRows(), 3);
  const QStringList want[] = {{"카메라A", "50,000", "5,000", "55,000"},
                              {"카메라B", "55,000", "0", "55,000"},
                              {"카메라C", "55,000", "5,500", "60,500"}};
  for (int r = 1; r <= 3; ++r)
    EXPECT_EQ(QStringList({GetCellText(t.fpSpread, 8, r), GetCellText(t.fpSpread, 12, r),
                           GetCellText(t.fpSpread, 13, r), GetCellText(t.fpSpread, 14, r)}),
              want[r - 1]);
  t.Unload();
  dlgUpdateTax& d = Invoice("IN", "41", "CORP", "대한렌탈");
  d.TxtTax(0)->setText("지울 비고");
  PickTarget(d, 2, 1, 3);
  EXPECT_EQ(Line(d, 2), QStringList({"03-03", "카메라A", "", "1", "50,000", "50,000", "5,000"}));
  EXPECT_EQ(d.TxtTax(0)->text(), "");
  EXPECT_EQ(d.LinePayment(2), 0);
}

// The search box keeps its 100 bytes (two a Hangul syllable) however it is typed.
TEST_F(TaxSourceTest, PickerSearchKeepsItsByteLimit) {
  auto& t = forms::Get<dlgUpdateTaxTarget>();
  t.pType = 1;
  t.Load();
  testsupport::TypeText(t.TxtSerch, QString(52, QChar(u'가')));
  EXPECT_EQ(t.TxtSerch->text(), QString(50, QChar(u'가')));
  t.Unload();
}

}  // namespace
