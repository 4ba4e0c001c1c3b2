#include "tax/dlgUpdateTax.h"

#include "core/ScreenValues.h"
#include "customers/dlgSerchCustom.h"
#include "orders/OrderFormTestKit.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tax/ETaxTestKit.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QXmlStreamReader>
#include <functional>

using namespace vb;

namespace {

class TaxEditorTest : public taxtest::ETaxFixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(false);
    Exec("UPDATE Setup SET OwnRegNo = '2208112345', CompanyNm = '마로비렌탈', RepreNm = '김대표', "
         "Address1 = '서울 중구 ', Address2 = '1층', Uptae = '서비스', JongMok = '렌탈'");
  }
  void TearDown() override {
    if (auto* f = forms::Existing<dlgUpdateTax>()) {
      gBusy = 0;
      f->Unload();
    }
    taxtest::ETaxFixture::TearDown();
  }
  // A new invoice of the kind, prepared as the invoice list prepares it.
  dlgUpdateTax& Prepare(const QString& kind) {
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = true;
    d.SetShowTaxType(kind);
    return d;
  }
  // A sales invoice with a buyer and one line typed by the user.
  dlgUpdateTax& SaleWithLine(const QString& quantity = "2", const QString& price = "10000") {
    dlgUpdateTax& d = Prepare("OUT");
    d.LblOutPutTax(0)->setText("1234567890");
    d.LblOutPutTax(1)->setText("한빛상사");
    SetTagOf(d.BtnItemSelect(1), "12");
    SetTagOf(d.lblCustCorp, "CORP");
    TypeLine(d, 0, "0315", "카메라", quantity, price);
    return d;
  }
  void TypeLine(dlgUpdateTax& d, int line, const QString& day, const QString& item, const QString& quantity,
                const QString& price) {
    testsupport::TypeText(d.TxtTax1(7 * line), day);
    d.TxtTax1(7 * line + 1)->setText(item);
    testsupport::TypeText(d.TxtTax1(7 * line + 3), quantity);
    testsupport::TypeText(d.TxtTax1(7 * line + 4), price);
  }
  QStringList LineAmounts(dlgUpdateTax& d, int line) {
    return {d.TxtTax1(7 * line + 5)->text(), d.TxtTax1(7 * line + 6)->text()};
  }
  QString Cells(const ControlArray<QLabel>& cells, int from, int to) {
    QString out;
    for (int i = from; i <= to; ++i) out += cells(i)->text().isEmpty() ? QStringLiteral("_") : cells(i)->text();
    return out;
  }
  // The rows of a query as texts, NULL as "NULL".
  QList<QStringList> Texts(const QString& sql, const QVariantList& params = {}) {
    QList<QStringList> out;
    for (const QVariantList& r : Query(sql, params).rows) {
      QStringList t;
      for (const QVariant& v : r) t << (v.isNull() ? QStringLiteral("NULL") : v.toString());
      out << t;
    }
    return out;
  }
  int Invoices() { return Scalar("SELECT COUNT(*) FROM TaxMst").toInt(); }
  int Lines() { return Scalar("SELECT COUNT(*) FROM TaxSub").toInt(); }
  // A stored invoice of the kind ("0" purchase), with two lines.
  qint64 StoreInvoice(const QString& type, const QVariant& corpCd, const QVariant& custCd) {
    Exec("INSERT INTO TaxMst (TMakeType, OwnRegNo, CorpCd, CustCd, Self_OwnRegNo, Self_CorpNm, Tar_OwnRegNo, "
         "Tar_CorpNm, Tar_HTelNo, BookNo, IndexNo, TMakeDt, TVatType, TPutType, TTaxType, PutAmt, PutVatAmt, PutTAmt, "
         "CashAmt1, CashAmt2, CashAmt3, CashAmt4, AdminCd, RegDt) VALUES (?, '220-81-12345', ?, ?, '220-81-12345', "
         "'마로비렌탈', '123-45-67890', '한빛상사', '010-1111-2222', '20300003', '000007', '2030-03-05', '0', '0', '0', "
         "1234567, 123457, 1358024, 0, 0, 0, 1358024, 0, '2030-03-05 10:00:00')",
         {type, corpCd, custCd});
    const qint64 key = Scalar("SELECT MAX(TaxCd) FROM TaxMst").toLongLong();
    Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDt, TaxSubDtNm, TCnt, TDAmt, TPAmt, TVAmt) VALUES "
         "(?, 2, '2030-03-06', '조명', 1, 100, 100, 10), (?, 1, '2030-03-05', '카메라', 2, 50, 100, 10)",
         {key, key});
    return key;
  }
};

const QVariant kNoKey = QVariant(QMetaType::fromType<qint64>());

// The order form prepares the sales invoice of its order; saved, the order
// holds the invoice's number.
TEST_F(TaxEditorTest, TheOrderFormPreparesTheInvoiceOfItsOrder) {
  Exec("INSERT INTO Customer (CustCd, CustNm, CustType, JuminNo, CorpNm, Address1, Address2, UpTae, JongMok, "
       "BCustNm, MailAddr, BTelNo) VALUES (21, '홍길동', '1', '1234567890', '한빛상사', '서울', '2층', '도소매', "
       "'렌탈', '이담당', 'lee@example.com', '010-1234-5678')");
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (80, '0')");
  auto& order = orderformtest::OpenNew("frmOrder", "홍길동", {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
  SetTagOf(order.txtUpdate(2), "21");
  order.SetRentKeyTag("80");
  order.txtUpdate(17)->setText("110,000");
  order.CbTax->setCurrentIndex(1);
  bool shown = false;
  OnModal("dlgUpdateTax", [&](Form& form) {
    auto& d = static_cast<dlgUpdateTax&>(form);
    shown = true;
    EXPECT_EQ(d.pFrm, "80");
    EXPECT_EQ(d.LblInputTax(0)->text(), "220-81-12345");
    EXPECT_EQ(d.LblInputTax(3)->text(), "서울 중구 1층");
    EXPECT_EQ(d.LblOutPutTax(0)->text(), "1234567890");
    // A firm customer is still a customer.
    EXPECT_EQ(TagOf(d.lblCustCorp), "CUST");
    EXPECT_EQ(TagOf(d.BtnItemSelect(1)), "21");
    EXPECT_TRUE(d.Option2(0)->isChecked());
    EXPECT_EQ(d.TxtTax1(4)->text(), "110,000");
    EXPECT_EQ(LineAmounts(d, 0), (QStringList{"100,000", "10,000"}));
    EXPECT_EQ(d.LblTaxTotalAmt->text(), "110,000");
    d.BtnTax_Click();
  });
  order.OtherCommand(2);
  ASSERT_TRUE(shown);
  EXPECT_EQ(LastMessage().title, "세금계산서 등록");
  EXPECT_EQ(LastMessage().text, "정상적으로 2030-03-10일자의 세금계산서를 정상적으로 등록하였습니다.");
  EXPECT_EQ(Texts("SELECT CustCd, CorpCd, PutAmt, PutVatAmt, PutTAmt, TVatType FROM TaxMst"),
            (QList<QStringList>{{"21", "NULL", "100000", "10000", "110000", "0"}}));
  EXPECT_EQ(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").toString(), "2030권-0003호-000001");
  EXPECT_EQ(order.LblTaxNo->text(), "2030권-0003호-000001");
  EXPECT_EQ(Scalar("SELECT TaxSubDt || '/' || TaxSubDtNm || '/' || TCnt || '/' || TDAmt || '/' || TPAmt || '/' || TVAmt "
                   "FROM TaxSub")
                .toString(),
            "2030-03-10/대여요금/1/110000/100000/10000");
}

// The number goes to the order form that opened the editor, never to an
// order form that is merely open: this invoice names the order, yet the form
// shows the number only at its next load.
TEST_F(TaxEditorTest, AnInvoiceTheOrderFormDidNotOpenLeavesTheFormAsItIs) {
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (80, '0')");
  auto& order = orderformtest::OpenNew("frmOrder", "홍길동", {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
  order.SetRentKeyTag("80");
  dlgUpdateTax& d = SaleWithLine();
  d.pFrm = "80";
  d.BtnTax_Click();
  EXPECT_EQ(LastMessage().title, "세금계산서 등록");
  EXPECT_EQ(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").toString(), "2030권-0003호-000001");
  EXPECT_EQ(order.LblTaxNo->text(), "");
}

// An order without VAT still makes a taxable tax invoice: its total split
// with VAT included, 과세 and 영수 chosen as on a new invoice.
TEST_F(TaxEditorTest, AnOrderWithoutVatMakesATaxableInvoice) {
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (80, '0')");
  auto& order = orderformtest::OpenNew("frmOrder", "홍길동", {"2030-03-11", "10", "00", "2030-03-12", "10", "00"});
  order.SetRentKeyTag("80");
  order.txtUpdate(17)->setText("110,000");
  order.CbTax->setCurrentIndex(0);  // 없음
  bool shown = false;
  OnModal("dlgUpdateTax", [&](Form& form) {
    auto& d = static_cast<dlgUpdateTax&>(form);
    shown = true;
    EXPECT_TRUE(d.Option1(0)->isChecked());
    EXPECT_FALSE(d.Option1(1)->isChecked());
    EXPECT_TRUE(d.Option2(0)->isChecked());
    EXPECT_TRUE(d.OptTaxType(1)->isChecked());
    EXPECT_EQ(LineAmounts(d, 0), (QStringList{"100,000", "10,000"}));
    EXPECT_EQ(d.LblTaxTotalAmt->text(), "110,000");
    d.Unload();
  });
  order.OtherCommand(2);
  ASSERT_TRUE(shown);
}

// Quantity and price make the amounts under the options; what the user typed
// into the amount boxes gives way to them.
TEST_F(TaxEditorTest, AmountsFollowQuantityPriceAndOptions) {
  dlgUpdateTax& d = SaleWithLine();
  EXPECT_EQ(LineAmounts(d, 0), (QStringList{"20,000", "2,000"}));
  d.Option2(0)->setChecked(true);  // VAT included
  EXPECT_EQ(LineAmounts(d, 0), (QStringList{"18,182", "1,818"}));
  d.Option1(1)->setChecked(true);  // tax-exempt
  EXPECT_EQ(LineAmounts(d, 0), (QStringList{"20,000", ""}));
  d.Option1(0)->setChecked(true);
  d.Option2(1)->setChecked(true);
  // A typed VAT is replaced at the next calculation.
  d.TxtTax1(6)->setText("5,000");
  d.SetTaxCalcu();
  EXPECT_EQ(LineAmounts(d, 0), (QStringList{"20,000", "2,000"}));
  // A line without a unit price has no amounts, typed or not.
  TypeLine(d, 1, "0316", "조명", "1", "");
  testsupport::TypeText(d.TxtTax1(12), "7000");
  d.SetTaxCalcu();
  EXPECT_EQ(LineAmounts(d, 1), (QStringList{"", ""}));
  // Nor one whose product is past what the amount box holds.
  d.TxtTax1(10)->clear();
  d.TxtTax1(11)->clear();
  testsupport::TypeText(d.TxtTax1(10), "9999999");
  testsupport::TypeText(d.TxtTax1(11), "999999999999999");
  EXPECT_EQ(LineAmounts(d, 1), (QStringList{"", ""}));
  // 1,234,567 and 123,457 in the digit cells.
  d.TxtTax1(10)->clear();
  d.TxtTax1(11)->clear();
  testsupport::TypeText(d.TxtTax1(10), "1");
  testsupport::TypeText(d.TxtTax1(11), "1214567");
  EXPECT_EQ(Cells(d.LblTaxAmt, 1, 11), "____1234567");
  EXPECT_EQ(d.LblTaxAmt(0)->text(), "4");
  EXPECT_EQ(Cells(d.LblTaxVatAmt, 1, 10), "____123457");
  EXPECT_EQ(d.LblTaxTotalAmt->text(), "1,358,024");
  EXPECT_EQ(TagOf(d.LblTaxAmt(1)), "1,234,567");
  // All lines empty: the units cells show 0 and the totals are blank.
  for (int i = 2; i <= 5; ++i) d.BtnSelectCancel_Click(i);
  EXPECT_EQ(Cells(d.LblTaxAmt, 1, 11), "__________0");
  EXPECT_EQ(d.LblTaxAmt(0)->text(), "10");
  EXPECT_EQ(d.LblTaxTotalAmt->text(), "");
}

// A month-day of four digits takes the issue date's year.
TEST_F(TaxEditorTest, MonthDaysTakeTheIssueDatesYear) {
  dlgUpdateTax& d = Prepare("OUT");
  d.DTPMakeDt->SetDate(QDate(2031, 1, 5));
  testsupport::TypeText(d.TxtTax1(0), "1228");
  EXPECT_EQ(d.TxtTax1(0)->text(), "12-28");
  EXPECT_EQ(TagOf(d.TxtTax1(0)), "2031-12-28");
  testsupport::TypeText(d.TxtTax1(7), "1345");
  EXPECT_EQ(d.TxtTax1(7)->text(), "1345");
  EXPECT_EQ(TagOf(d.TxtTax1(7)), "");
  // Enter on an item with no day takes the issue date.
  d.TxtTax1(15)->setFocus();
  d.TxtTax1(15)->returnPressed();
  EXPECT_EQ(d.TxtTax1(14)->text(), "01-05");
  EXPECT_EQ(TagOf(d.TxtTax1(14)), "2031-01-05");
}

// Each save: what stands in the editor and what it shows and leaves.
TEST_F(TaxEditorTest, TheSaveChecksThenWritesHeaderAndLinesTogether) {
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt) VALUES ('0', '20300003', '000001', '2030-03-02')");
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt) VALUES ('1', '20300003', '000002', '2030-02-20')");
  const struct {
    const char* what;
    std::function<void(dlgUpdateTax&)> arrange;
    const char* title;
    const char* text;
    int invoices, lines;
  } cases[] = {
      {"no buyer", [](dlgUpdateTax& d) { d.LblOutPutTax(0)->clear(); }, "공급 받는자",
       "공급 받는자가 없습니다. 공급 받는자를 선택 또는 기재를 하여 주십시오.", 2, 0},
      {"a serial cell empty", [](dlgUpdateTax& d) { d.TxtTaxIndex(7)->clear(); }, "책번호 및 일련번호",
       "책번호 및 일련번호가 없습니다. 확인하여 주십시오.", 2, 0},
      {"no first line", [](dlgUpdateTax& d) { d.BtnSelectCancel_Click(2); }, "발행내역",
       "세금계산서를 발행할 내역이 없습니다. 확인하여 주십시오.", 2, 0},
      {"a line whose day holds no date",
       [](dlgUpdateTax& d) { testsupport::TypeText(d.TxtTax1(7), "1345"); }, "발행내역",
       "2번째 줄의 월일이 올바르지 않습니다. 월일을 4자리 숫자로 입력하여 주십시오. (예: 0315)", 2, 0},
      {"a day changed after its date was set",
       [](dlgUpdateTax& d) { d.TxtTax1(0)->setText("03-16"); }, "발행내역",
       "1번째 줄의 월일이 올바르지 않습니다. 월일을 4자리 숫자로 입력하여 주십시오. (예: 0315)", 2, 0},
      {"the number of this month's invoice",
       [](dlgUpdateTax& d) {
         for (int k = 2; k < 8; ++k) d.TxtTaxIndex(k)->setText(QString("000001").mid(k - 2, 1));
       },
       "세금계산서", "이미 등록된 책번호 또는 일련번호가 있습니다. 확인하여 주십시오.!", 2, 0},
      {"a line beyond the stored range",
       [](dlgUpdateTax& d) {
         d.TxtTax1(4)->setText("3,000,000,000");
       },
       "발행내역", "1번째 줄의 금액이 너무 큽니다. 한 줄의 수량과 금액은 2,147,483,647을 넘을 수 없습니다.", 2, 0},
      {"another month's number, lines 1 and 3",
       [](dlgUpdateTax& d) {
         for (int k = 2; k < 8; ++k) d.TxtTaxIndex(k)->setText(QString("000002").mid(k - 2, 1));
         testsupport::TypeText(d.TxtTax1(14), "0317");
         d.TxtTax1(15)->setText("조명");
       },
       "세금계산서 등록", "정상적으로 2030-03-10일자의 세금계산서를 정상적으로 등록하였습니다.", 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dlgUpdateTax& d = SaleWithLine();
    c.arrange(d);
    ClearMessages();
    d.BtnTax_Click();
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(LastMessage().title, c.title);
    EXPECT_EQ(LastMessage().text, c.text);
    EXPECT_EQ(Invoices(), c.invoices);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(forms::Existing<dlgUpdateTax>() != nullptr, c.invoices == 2);
    if (auto* open = forms::Existing<dlgUpdateTax>()) open->Unload();
  }
  EXPECT_EQ(Texts("SELECT TMakeType, OwnRegNo, CorpCd, CustCd, Self_OwnRegNo, Tar_CorpNm, BookNo, IndexNo, TMakeDt, "
                  "TVatType, TPutType, TTaxType, PutAmt, PutVatAmt, PutTAmt, CashAmt1, AgentCd, Remark "
                  "FROM TaxMst WHERE IndexNo = '000002' AND TMakeDt = '2030-03-10'"),
            (QList<QStringList>{{"1", "220-81-12345", "12", "NULL", "220-81-12345", "한빛상사", "20300003", "000002",
                                 "2030-03-10", "1", "1", "0", "20000", "2000", "22000", "0", "NULL", "NULL"}}));
  EXPECT_EQ(Texts("SELECT TaxSortIndex, TaxSubDt, TaxSubDtNm, TUnit FROM TaxSub ORDER BY TaxSortIndex"),
            (QList<QStringList>{{"1", "2030-03-15", "카메라", "NULL"}, {"2", "2030-03-17", "조명", "NULL"}}));
}

// A failure part-way takes the whole save back: no header and no line of a
// new invoice, the old lines of an edited one.
TEST_F(TaxEditorTest, AFailedLineLeavesNothingOfTheSave) {
  const qint64 key = StoreInvoice("1", 12, kNoKey);
  FailWhen("TaxSubFail", "INSERT", "TaxSub", "NEW.TaxSortIndex = 2");
  dlgUpdateTax& d = SaleWithLine();
  TypeLine(d, 1, "0316", "조명", "1", "500");
  d.pFrm = "80";
  Exec("INSERT INTO RentOrder (RentKey, RStatus) VALUES (80, '0')");
  ClearMessages();
  d.BtnTax_Click();
  EXPECT_EQ(Invoices(), 1);
  EXPECT_EQ(Lines(), 2);
  EXPECT_TRUE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());
  EXPECT_NE(LastMessage().title, "세금계산서 등록");
  EXPECT_TRUE(forms::Existing<dlgUpdateTax>());
  d.Unload();

  // An edit keeps its stored lines.
  auto& e = forms::Get<dlgUpdateTax>();
  e.pboolAdd = false;
  OnModal("dlgUpdateTax", [&](Form&) {
    e.TxtTax1(1)->setText("새 품목");
    e.BtnTax_Click();
  });
  e.Sp_GetTax(key);
  EXPECT_EQ(Texts("SELECT TaxSubDtNm FROM TaxSub WHERE TaxCd = ? ORDER BY TaxSortIndex", {key}),
            (QList<QStringList>{{"카메라"}, {"조명"}}));
}

// An edit replaces the lines, keeps who made it, and is tested against the
// other invoices' numbers; an invoice deleted meanwhile is not saved.
TEST_F(TaxEditorTest, AnEditReplacesItsLinesAndIsTestedToo) {
  const qint64 key = StoreInvoice("1", 12, kNoKey);
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt) VALUES ('0', '20300003', '000008', '2030-03-20')");
  LoginAs(5, "0", 3);
  auto edit = [&](std::function<void(dlgUpdateTax&)> change) {
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = false;
    OnModal("dlgUpdateTax", [&](Form&) {
      change(d);
      ClearMessages();
      d.BtnTax_Click();
      if (forms::Existing<dlgUpdateTax>()) d.Unload();
    });
    d.Sp_GetTax(key);
  };
  edit([](dlgUpdateTax& d) { d.TxtTaxIndex(7)->setText("8"); });
  EXPECT_EQ(LastMessage().text, "이미 등록된 책번호 또는 일련번호가 있습니다. 확인하여 주십시오.!");
  edit([](dlgUpdateTax& d) { d.BtnSelectCancel_Click(3); });
  EXPECT_EQ(LastMessage().title, "세금계산서 수정");
  EXPECT_EQ(Texts("SELECT TaxSubDtNm FROM TaxSub WHERE TaxCd = ?", {key}), (QList<QStringList>{{"카메라"}}));
  // The stored line keeps the 100 and 10 it was issued with, though 2 x 50
  // with VAT included would make 91 and 9.
  EXPECT_EQ(Texts("SELECT AdminCd, UpdateAdminCd, AgentCd, CorpCd, PutAmt, PutVatAmt FROM TaxMst WHERE TaxCd = ?", {key}),
            (QList<QStringList>{{"0", "5", "3", "12", "100", "10"}}));
  // Deleted by another workstation while open: nothing is written.
  edit([&](dlgUpdateTax&) { Exec("DELETE FROM TaxMst WHERE TaxCd = ?", {key}); });
  EXPECT_TRUE(LastMessage().text.contains("세금계산서 정보를 찾을 수 없습니다."));
  EXPECT_EQ(Invoices(), 1);
  EXPECT_EQ(Lines(), 1);
}

// A stored purchase loads with the other party on the supplier's side.
TEST_F(TaxEditorTest, ALoadShowsTheStoredInvoiceByItsKind) {
  const qint64 key = StoreInvoice("0", 12, kNoKey);
  auto& d = forms::Get<dlgUpdateTax>();
  d.pboolAdd = false;
  bool shown = false;
  OnModal("dlgUpdateTax", [&](Form&) {
    shown = true;
    EXPECT_EQ(d.TaxKind(), "IN");
    EXPECT_EQ(d.LblKey->text(), "(매입 계산서)");
    EXPECT_EQ(d.ImgTax->property("Picture").toString(), "TaxInput");
    EXPECT_TRUE(d.BtnItemSelect(0)->isVisibleTo(&d));
    EXPECT_FALSE(d.BtnItemSelect(1)->isVisibleTo(&d));
    EXPECT_EQ(d.LblInputTax(1)->text(), "한빛상사");
    EXPECT_EQ(d.LblOutPutTax(1)->text(), "마로비렌탈");
    EXPECT_EQ(TagOf(d.BtnItemSelect(0)), "12");
    EXPECT_EQ(TagOf(d.lblCustCorp), "CORP");
    EXPECT_EQ(d.LblTelNo->text(), "010-1111-2222");
    EXPECT_EQ(Cells(d.LblTaxAmt, 1, 11), "____1234567");
    EXPECT_EQ(d.LblTaxAmt(0)->text(), "4");
    EXPECT_EQ(TagOf(d.LblTaxVatAmt(1)), "123,457");
    EXPECT_EQ(d.TxtTax(1)->text(), "0");
    EXPECT_EQ(d.TxtETaxNo->text(), "");
    EXPECT_EQ(d.TxtTax1(0)->text(), "03-05");
    EXPECT_EQ(TagOf(d.TxtTax1(0)), "2030-03-05");
    EXPECT_EQ(d.TxtTax1(8)->text(), "조명");
    EXPECT_TRUE(d.BtnFuncPrint->isVisibleTo(&d));
  });
  d.Sp_GetTax(key);
  EXPECT_TRUE(shown);
  // A key without an invoice shows no editor.
  d.Sp_GetTax(key + 100);
  EXPECT_TRUE(LastMessage().text.contains("세금계산서 정보를 찾을 수 없습니다."));
}

// A new invoice gets the month's book number and the next serial of either kind.
TEST_F(TaxEditorTest, PreparingNumbersTheInvoiceOfTheMonth) {
  FixClock("2024-07-15 10:00");
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt) VALUES ('0', '20240007', '000041', '2024-07-01'), "
       "('1', '20240007', '000009', '2024-07-02'), ('1', '20240006', '000077', '2024-06-30')");
  dlgUpdateTax& d = Prepare("in");  // anything but "IN" is a sale
  EXPECT_EQ(d.TaxKind(), "OUT");
  EXPECT_EQ(d.TxtTaxIndex(0)->text() + "/" + d.TxtTaxIndex(1)->text(), "2024/0007");
  QString serial;
  for (int k = 2; k < 8; ++k) serial += d.TxtTaxIndex(k)->text();
  EXPECT_EQ(serial, "000042");
  EXPECT_EQ(d.LblInputTax(0)->text(), "220-81-12345");
  EXPECT_FALSE(d.BtnItemSelect(0)->isVisibleTo(&d));
  d.Unload();

  Exec("DELETE FROM Setup");
  ClearMessages();
  dlgUpdateTax& e = Prepare("IN");
  EXPECT_EQ(LastMessage().text, "환경설정에 귀사의 정보를 입력하신후 세금계산서를 발행하시길 바랍니다.!");
  EXPECT_TRUE(e.BtnItemSelect(0)->isVisibleTo(&e));
  EXPECT_TRUE(e.BtnItemSelect(1)->isVisibleTo(&e));
  EXPECT_EQ(e.LblOutPutTax(0)->text(), "");
  EXPECT_EQ(e.TxtTaxIndex(7)->text(), "2");
}

// The search hands a customer back as "CUST" and a trade partner as "CORP".
TEST_F(TaxEditorTest, TheSearchMarksCustomersAndPartners) {
  Exec("INSERT INTO Customer (CustCd, CustNm, CustType, JuminNo, CorpNm, HPhoneNo, CustStatus, OK_SMS, OK_Mail, "
       "OK_Point) VALUES (31, '홍길동', '1', '1234567890', '한빛상사', '010-1234-5678', '0', '1', '1', '1')");
  Exec("INSERT INTO Company (CorpCd, CorpNm, OwnRegNo, RepreNm, Address1, UpTae, JongMok, staffNm, staffTelNo, EMail, "
       "CorpStatus) VALUES (41, '대한렌탈', '111-22-33333', '박대표', '부산', '임대', '장비', '최담당', '02-555-1234', "
       "'c@example.com', '1')");
  dlgUpdateTax& d = Prepare("OUT");
  d.Load();
  const struct {
    int kind;
    const char* text;
    const char* key;
    const char* mark;
    const char* number;
    const char* firm;
    const char* staff;
  } cases[] = {{0, "홍길동", "31", "CUST", "123-45-67890", "한빛상사", "홍길동"},
               {1, "대한", "41", "CORP", "111-22-33333", "대한렌탈", "최담당"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    OnModal("dlgSerchCustom", [&](Form& f) {
      auto& s = static_cast<dlgSerchCustom&>(f);
      s.CbSerch->setCurrentIndex(c.kind);
      s.TxtSerch->setText(QString::fromUtf8(c.text));
      s.BtnSerch_Click();
      ASSERT_EQ(s.fpSpread->MaxRows(), 1);
      s.BtnFunc_Click(0);
    });
    d.BtnItemSelect_Click(1);
    EXPECT_EQ(TagOf(d.BtnItemSelect(1)), c.key);
    EXPECT_EQ(TagOf(d.lblCustCorp), c.mark);
    EXPECT_EQ(d.LblOutPutTax(0)->text(), c.number);
    EXPECT_EQ(d.LblOutPutTax(1)->text(), QString::fromUtf8(c.firm));
    EXPECT_EQ(d.LblStaff->text(), QString::fromUtf8(c.staff));
  }
}

// The buttons besides the save.
TEST_F(TaxEditorTest, TheOtherButtons) {
  dlgUpdateTax& d = SaleWithLine();
  // Enter on the claim option saves, except while the program is busy.
  gBusy = -1;
  d.OptTaxType(0)->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(d.OptTaxType(0), &enter);
  gBusy = 0;
  EXPECT_EQ(Invoices(), 0);
  // No stored invoice, nothing to print.
  ClearMessages();
  d.BtnFuncPrint_Click();
  EXPECT_TRUE(Messages().isEmpty());
  // Start over keeps the own firm and the numbers.
  d.BtnFonts_Click();
  EXPECT_EQ(d.LblOutPutTax(1)->text(), "");
  EXPECT_EQ(TagOf(d.BtnItemSelect(1)), "");
  EXPECT_EQ(d.TxtTax1(0)->text(), "");
  EXPECT_EQ(d.LblInputTax(1)->text(), "마로비렌탈");
  EXPECT_EQ(d.TxtTaxIndex(0)->text(), "2030");
  // A line source needs the buyer first.
  d.BtnItemSelect_Click(2);
  EXPECT_EQ(LastMessage().text, "공급자받는자가 선택되지 않았습니다. 선택하여 주십시오.");
  QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  SaleWithLine();
  QCoreApplication::sendEvent(d.OptTaxType(1), &enter2);
  EXPECT_EQ(Invoices(), 1);
}

// --- the electronic issue ----------------------------------------------------------------

// Element by element, as the service reads the document.
QString TaxBillElements(const QList<std::pair<const char*, QString>>& elements) {
  QString out;
  for (const auto& [tag, content] : elements) {
    const QString name = QString::fromUtf8(tag);
    out += u'<' + name + u'>' + content + QStringLiteral("</") + name + u'>';
  }
  return out;
}

// The invoice is checked and recomputed before it is sent, goes out element
// by element, and is saved with the number the service gave; an empty
// e-mail is asked for first.
TEST_F(TaxEditorTest, TheIssueSendsWhatTheSaveStoresThenSavesItWithItsNumber) {
  UseETaxAccount();
  dlgUpdateTax& d = SaleWithLine();
  TypeLine(d, 2, "0320", "조명", "1", "5000");
  d.TxtTax1(16)->setText("EA");
  d.TxtTax(0)->setText(" 3월분 ");
  testsupport::TypeText(d.TxtTax(1), "27500");
  d.OptTaxType(0)->setChecked(true);
  d.LblStaff->setText("이담당");
  d.LblTelNo->setText("010-1234-5678");
  // A supply amount and total written over without a recalculation.
  gBusy = -1;
  d.TxtTax1(5)->setText("1");
  SetTagOf(d.LblTaxAmt(1), "1");
  gBusy = 0;
  testhooks::QueueInputAnswer("buyer@example.com");
  service.QueueReply(taxtest::rec::kSendBill, "0000|E-2030-0001");
  ClearMessages();
  d.BtnETax_Click();

  ASSERT_EQ(service.Operations(), QStringList{"SendBill"});
  const QStringList args = service.Calls().at(0).Args;
  EXPECT_EQ(args.mid(0, 4), (QStringList{"rent.example", "link-key", "norvo", "A1234"}));
  const QString line1 = TaxBillElements({{"mm", "03"}, {"dd", "15"}, {"subject", "카메라"}, {"form", ""}, {"count", "2"},
                                         {"oneprice", "10000"}, {"price", "20000"}, {"tax_row", "2000"}, {"etc", ""},
                                         {"sum", " 22000"}});
  const QString line3 = TaxBillElements({{"mm", "03"}, {"dd", "20"}, {"subject", "조명"}, {"form", "EA"}, {"count", "1"},
                                         {"oneprice", "5000"}, {"price", "5000"}, {"tax_row", "500"}, {"etc", ""},
                                         {"sum", " 5500"}});
  const QString expected =
      "<HiworksBillData><service_info_array><s_number>220-81-12345</s_number><s_name>마로비렌탈</s_name>"
      "<s_master>김대표</s_master><s_address><![CDATA[서울 중구 1층]]></s_address><s_condition>서비스</s_condition>"
      "<s_item>렌탈</s_item></service_info_array><service_info_array><r_number>123-45-67890</r_number>"
      "<r_name>한빛상사</r_name><r_master></r_master><r_address></r_address><r_condition></r_condition><r_item></r_item>"
      "</service_info_array><service_account_array>" + line1 + "</service_account_array><service_account_array>" + line3 +
      "</service_account_array>" +
      TaxBillElements({{"kind", "A"}, {"d_type", "A"}, {"sendtype", "S"}, {"book_no", "20300003"}, {"serial", "000001"},
                       {"issue_date", "2030-03-10"}, {"supplyprice", " 25000"}, {"tax", " 2500"}, {"remark", "3월분"},
                       {"p_type", "C"}, {"total", " 27500"}, {"money", "27500"}, {"moneycheck", "0"}, {"bill", "0"},
                       {"uncollect", " 0"}, {"c_email", "buyer@example.com"}, {"c_name", "이담당"},
                       {"c_cell", "010-1234-5678"}, {"memo", ""}}) +
      "</HiworksBillData>";
  EXPECT_EQ(args.at(4), expected);

  QStringList shown;
  for (const ShownMessage& m : Messages()) shown << m.title + u'|' + m.text;
  EXPECT_EQ(shown, (QStringList{"필수 : 이메일주소|전자세금계산서 발행 : 수신하신 발행처에 대한 이메일 주소가 없습니다. "
                                "[확인]후 이메일 주소를 기재하여 주십시오!",
                                "전자세금계산서|전자세금계산서를 수신하실 이메일 주소를 기재하여 주십시오.!",
                                "세금계산서 등록|정상적으로 2030-03-10일자의 세금계산서를 정상적으로 등록하였습니다."}));
  EXPECT_EQ(Texts("SELECT ETaxNo, Tar_Email, PutAmt, PutVatAmt, PutTAmt FROM TaxMst"),
            (QList<QStringList>{{"E-2030-0001", "buyer@example.com", "25000", "2500", "27500"}}));
  EXPECT_FALSE(forms::Existing<dlgUpdateTax>());
}

// Text that would break the document: the service's own form for "&", "%",
// "@" and "#" in the escaped fields, entities for markup everywhere else,
// and a "]]>" in the supplier's address split over two sections. Refused,
// the service's message is shown and nothing changes.
TEST_F(TaxEditorTest, HostileTextCannotBreakTheDocument) {
  UseETaxAccount();
  const QString hostile = QStringLiteral(" A&%@#<>]]>\"'B ");
  dlgUpdateTax& d = Prepare("IN");
  d.LblInputTax(0)->setText("1234567890");
  for (int i = 1; i < 6; ++i) d.LblInputTax(i)->setText(hostile);
  for (int i = 1; i < 6; ++i) d.LblOutPutTax(i)->setText(hostile);
  d.Option1(1)->setChecked(true);
  TypeLine(d, 0, "0315", hostile, "2", "10000");
  d.TxtTax1(2)->setText("<&>");
  d.TxtTax(0)->setText(hostile);
  for (QLineEdit* box : {d.LblEmail, d.LblStaff, d.LblTelNo}) box->setText(hostile);
  service.QueueReply(taxtest::rec::kSendBill, "1207 수량 오류");
  ClearMessages();
  d.BtnETax_Click();
  ASSERT_EQ(service.Operations(), QStringList{"SendBill"});
  const QString doc = service.Calls().at(0).Args.at(4);

  const QString text = QStringLiteral("A&amp;%@#&lt;&gt;]]&gt;\"'B");
  const QString escaped = QStringLiteral("A <![CDATA[&]]> <![CDATA[%]]> <![CDATA[@]]> <![CDATA[#]]>&lt;&gt;]]&gt;\"'B");
  const QString expected =
      "<HiworksBillData><service_info_array>" +
      TaxBillElements({{"s_number", "123-45-67890"}, {"s_name", escaped}, {"s_master", text},
                       {"s_address", "<![CDATA[A&%@#<>]]]]><![CDATA[>\"'B]]>"}, {"s_condition", text}, {"s_item", text}}) +
      "</service_info_array><service_info_array>" +
      TaxBillElements({{"r_number", "220-81-12345"}, {"r_name", escaped}, {"r_master", text}, {"r_address", escaped},
                       {"r_condition", text}, {"r_item", text}}) +
      "</service_info_array><service_account_array>" +
      TaxBillElements({{"mm", "03"}, {"dd", "15"}, {"subject", escaped}, {"form", "&lt;&amp;&gt;"}, {"count", "2"},
                       {"oneprice", "10000"}, {"price", "20000"}, {"tax_row", "0"}, {"etc", ""}, {"sum", " 20000"}}) +
      "</service_account_array>" +
      TaxBillElements({{"kind", "B"}, {"d_type", "A"}, {"sendtype", "R"}, {"book_no", "20300003"}, {"serial", "000001"},
                       {"issue_date", "2030-03-10"}, {"supplyprice", " 20000"}, {"tax", " 0"}, {"remark", text},
                       {"p_type", "R"}, {"total", " 20000"}, {"money", "0"}, {"moneycheck", "0"}, {"bill", "0"},
                       {"uncollect", " 0"}, {"c_email", text}, {"c_name", escaped}, {"c_cell", text}, {"memo", ""}}) +
      "</HiworksBillData>";
  EXPECT_EQ(doc, expected);
  // Read as XML, every element is whole and the plain fields read back as typed.
  QXmlStreamReader xml(doc);
  QStringList plain;
  QString address;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString name = xml.name().toString();
    if (name == "s_master" || name == "r_item" || name == "remark" || name == "c_cell") plain << xml.readElementText();
    else if (name == "s_address") address = xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(plain, QStringList(4, hostile.trimmed()));
  EXPECT_EQ(address, hostile.trimmed());

  EXPECT_EQ(LastMessage().title, "전자세금계산서 - 오류!!!");
  EXPECT_EQ(LastMessage().text, "전송실패 : 오류번호(1207),  오류메시지 : 수량 * 단가 계산이 일치하지 않습니다.");
  EXPECT_EQ(LastMessage().icon, vbCritical);
  EXPECT_EQ(Invoices(), 0);
  EXPECT_EQ(TagOf(d.TxtETaxNo), "");
}

// What stops an issue, and what it shows: the settings and the save's own
// checks before anything is sent; a transport failure through the error
// reporter; a success reply without a number saves nothing.
TEST_F(TaxEditorTest, AnIssueStopsWithoutASaveWhereItCannotGoOn) {
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt) VALUES ('1', '20300003', '000001', '2030-03-02')");
  const struct {
    const char* what;
    bool account;
    std::function<void(dlgUpdateTax&, taxtest::rec::RecordingETaxClient&)> arrange;
    int sends;
    const char* title;
    const char* text;
  } cases[] = {
      {"no account", false, [](dlgUpdateTax&, auto&) {}, 0, "Norvo렌탈관리",
       "전자세금계산서 : 하이웍스빌(전자세금계산서)에 가입하지 않았거나 \r\n\r\n가입하신 도메인정보가 프로그램에 반영 되지 "
       "않았습니다.\r\n\r\n[환경설정]-[전자세금계산서]에 기재하여 주십시오.!"},
      {"no buyer", true, [](dlgUpdateTax& d, auto&) { d.LblOutPutTax(0)->clear(); }, 0, "공급 받는자",
       "공급 받는자가 없습니다. 공급 받는자를 선택 또는 기재를 하여 주십시오."},
      {"numbers of this month's invoice", true,
       [](dlgUpdateTax& d, auto&) { d.TxtTaxIndex(7)->setText("1"); }, 0, "세금계산서",
       "이미 등록된 책번호 또는 일련번호가 있습니다. 확인하여 주십시오.!"},
      {"no answer from the service", true,
       [](dlgUpdateTax&, auto& s) { s.QueueError(taxtest::rec::kSendBill, "전자세금계산서 서비스에 연결할 수 없습니다."); },
       1, "Norvo렌탈관리 - 오류!!!", "☞ : 전자세금계산서 서비스에 연결할 수 없습니다."},
      {"success without a number", true,
       [](dlgUpdateTax&, auto& s) { s.QueueReply(taxtest::rec::kSendBill, "0000"); }, 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.account) UseETaxAccount();
    dlgUpdateTax& d = SaleWithLine();
    d.TxtTaxIndex(7)->setText("2");
    d.LblEmail->setText("buyer@example.com");
    service.Clear();
    c.arrange(d, service);
    ClearMessages();
    d.BtnETax_Click();
    EXPECT_EQ(service.CallsOf(taxtest::rec::kSendBill).size(), c.sends);
    if (*c.text) {
      ASSERT_EQ(Messages().size(), 1);
      EXPECT_EQ(LastMessage().title, c.title);
      EXPECT_EQ(LastMessage().text, c.text);
    } else {
      EXPECT_TRUE(Messages().isEmpty()) << MessageTexts().join(u'|').toStdString();
      EXPECT_EQ(d.TxtETaxNo->text(), "문서번호 : ");
    }
    EXPECT_EQ(Invoices(), 1);
    EXPECT_EQ(gBusy, 0);
    ASSERT_TRUE(forms::Existing<dlgUpdateTax>());
    d.Unload();
  }
  // A cancelled e-mail prompt still goes on to the issue.
  UseETaxAccount();
  dlgUpdateTax& d = SaleWithLine();
  d.TxtTaxIndex(7)->setText("2");
  testhooks::QueueInputAnswer(QString(), true);
  service.Clear();
  service.QueueReply(taxtest::rec::kSendBill, "1053");
  d.BtnETax_Click();
  ASSERT_EQ(service.CallsOf(taxtest::rec::kSendBill).size(), 1);
  EXPECT_TRUE(service.CallsOf(taxtest::rec::kSendBill).at(0).Args.at(4).contains("<c_email></c_email>"));
  EXPECT_EQ(LastMessage().text, "전송실패 : 오류번호(1053),  오류메시지 : 이메일 형식이 잘못되었습니다.");
}

// Issued, then the save fails: the number stays in the editor and the user
// is told it; the next save stores it without a second issue.
TEST_F(TaxEditorTest, AnIssuedInvoiceWhoseSaveFailsKeepsItsNumber) {
  UseETaxAccount();
  FailWhen("TaxSubFail", "INSERT", "TaxSub", "NEW.TaxSortIndex = 1");
  dlgUpdateTax& d = SaleWithLine();
  d.LblEmail->setText("buyer@example.com");
  service.QueueReply(taxtest::rec::kSendBill, "0000|E-77");
  ClearMessages();
  d.BtnETax_Click();
  ASSERT_EQ(Messages().size(), 2);
  EXPECT_EQ(Messages().at(0).title, "Norvo렌탈관리 - 오류!!!");
  EXPECT_EQ(LastMessage().title, "전자세금계산서");
  EXPECT_EQ(LastMessage().text,
            "전자발행 확인 : 전자세금계산서는 발행되었으나(문서번호 : E-77) 세금계산서를 저장하지 못하였습니다. 다시 "
            "전자발행하지 마시고 [발행(F2)]으로 저장하여 주십시오.!");
  EXPECT_EQ(Invoices(), 0);
  EXPECT_EQ(d.TxtETaxNo->text(), "문서번호 : E-77");
  // A second press issues nothing: the number is named and kept for F2.
  ClearMessages();
  d.BtnETax_Click();
  EXPECT_EQ(MessageTexts(), QStringList{"전자발행 확인 : 이미 전자세금계산서가 발행된 세금계산서입니다.(문서번호 : E-77) "
                                        "다시 전자발행할 수 없습니다."});
  EXPECT_EQ(service.CallsOf(taxtest::rec::kSendBill).size(), 1);
  DropFailure("TaxSubFail", "TaxSub");
  d.BtnTax_Click();
  EXPECT_EQ(LastMessage().title, "세금계산서 등록");
  EXPECT_EQ(Texts("SELECT ETaxNo FROM TaxMst"), (QList<QStringList>{{"E-77"}}));
  EXPECT_EQ(service.CallsOf(taxtest::rec::kSendBill).size(), 1);
}

// A stored invoice with an e-tax number, or one another workstation issued
// while it was open, is never sent again; the edit keeps the stored number.
TEST_F(TaxEditorTest, AnIssuedInvoiceIsNeverIssuedAgain) {
  UseETaxAccount();
  const qint64 key = StoreInvoice("1", kNoKey, 12);
  for (const bool elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere);
    Exec("UPDATE TaxMst SET ETaxNo = ?, Tar_Email = 'buyer@example.com' WHERE TaxCd = ?",
         {elsewhere ? QVariant() : QVariant("E-1"), key});
    auto& d = forms::Get<dlgUpdateTax>();
    d.pboolAdd = false;
    OnModal("dlgUpdateTax", [&](Form&) {
      if (elsewhere) Exec("UPDATE TaxMst SET ETaxNo = 'E-2' WHERE TaxCd = ?", {key});
      d.LblEmail->setText("buyer@example.com");
      ClearMessages();
      d.BtnETax_Click();
      EXPECT_EQ(LastMessage().text, QString("전자발행 확인 : 이미 전자세금계산서가 발행된 세금계산서입니다.(문서번호 : ") +
                                        (elsewhere ? "E-2" : "E-1") + ") 다시 전자발행할 수 없습니다.");
      d.BtnTax_Click();
    });
    d.Sp_GetTax(key);
    EXPECT_TRUE(service.CallsOf(taxtest::rec::kSendBill).isEmpty());
    EXPECT_EQ(Scalar("SELECT ETaxNo FROM TaxMst WHERE TaxCd = ?", {key}).toString(), elsewhere ? "E-2" : "E-1");
  }
}

}  // namespace
