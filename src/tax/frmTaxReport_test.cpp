#include "tax/frmTaxReport.h"

#include "core/ModSpread.h"
#include "core/ScreenValues.h"
#include "orders/OrderFormTestKit.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TabControl.h"
#include "platform/grid/Spread.h"
#include "tax/dlgUpdateTax.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;

namespace {

class TaxListTest : public orderformtest::Fixture {
 protected:
  void SetUp() override {
    SetUpOrderForm(false);
    Exec("UPDATE Setup SET OwnRegNo = '2208112345', CompanyNm = '마로비렌탈', RepreNm = '김대표'");
  }
  void TearDown() override {
    gBusy = 0;
    if (auto* e = forms::Existing<dlgUpdateTax>()) e->Unload();
    if (auto* f = forms::Existing<frmTaxReport>()) f->Unload();
    orderformtest::Fixture::TearDown();
  }
  frmTaxReport& Open() {
    auto& f = forms::Get<frmTaxReport>();
    f.Load();
    f.BtnSerch_Click();
    return f;
  }
  QString Names(frmTaxReport& f) {
    QStringList out;
    for (int r = 1; r <= f.fpSpread->MaxRows(); ++r) out << GetCellText(f.fpSpread, 5, r);
    return out.join(u',');
  }
};

// The kind tab, the period on the chosen date column, the code filters and
// the text search, each narrowing the same invoices.
TEST_F(TaxListTest, FiltersNarrowTheList) {
  Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TTaxType, TVatType, TPutType, Tar_CorpNm, Tar_Email, "
       "PutAmt, PutVatAmt, PutTAmt, RegDt) VALUES "
       "('1', '20300003', '000012', '2030-03-10', '0', '1', '0', '한빛상사', 'a@x.kr', 10000, 1000, 11000, "
       "'2030-03-10 09:00:00'), "
       "('1', '20300003', '000013', '2030-03-01', '1', '0', '1', '대한렌탈', 'b@y.kr', 20000, 0, 20000, "
       "'2030-02-27 10:00:00'), "
       "('1', NULL, '000014', '2030-02-28', '0', '0', '1', '늦은상사', NULL, 1, 0, 1, '2030-02-28 10:00:00'), "
       "('0', '20300003', '000015', '2030-03-05', '0', '0', '1', '매입처', NULL, 5, 0, 5, '2030-03-05 10:00:00')");
  Exec("INSERT INTO TaxSub (TaxCd, TaxSortIndex, TaxSubDtNm) SELECT TaxCd, 1, '카메라' FROM TaxMst WHERE IndexNo = "
       "'000012'");
  frmTaxReport& f = Open();
  EXPECT_EQ(Names(f), "한빛상사,대한렌탈");
  EXPECT_EQ(QStringList({GetCellText(f.fpSpread, 1, 1), GetCellText(f.fpSpread, 9, 1), GetCellText(f.fpSpread, 13, 1),
                         GetCellText(f.fpSpread, 15, 1)}),
            QStringList({"2030-3-12", "카메라", "청구", "본사"}));
  EXPECT_EQ(QStringList({f.PlMain(0)->text(), f.PlMain(1)->text(), f.PlMain(2)->text(), f.PlMain(3)->text()}),
            QStringList({"발행건수 : 2건", "공급가액 : 30,000원", "부 가 세 : 1,000원", "합계금액 : 31,000원"}));
  const struct {
    int tab, field;
    const char* text;
    int codes[3];
    int days;
    const char *from, *to, *names;
  } cases[] = {
      {0, 0, "", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "매입처"},
      {1, 0, "", {0, 0, 0}, 0, "2030-03-01", "2030-03-10", "한빛상사,대한렌탈,늦은상사"},
      {1, 0, "", {0, 0, 0}, 2, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "", {0, 0, 0}, 1, "2030-03-01", "2030-03-01", "대한렌탈"},
      {1, 0, "", {2, 0, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 0, "", {0, 1, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 0, "", {0, 0, 1}, 1, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "   ", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "한빛상사,대한렌탈"},
      {1, 0, "대한", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "대한렌탈"},
      {1, 3, "a@x", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", "한빛상사"},
      {1, 0, "%", {0, 0, 0}, 1, "2030-03-01", "2030-03-10", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    f.TabControl->SetTab(c.tab);
    f.CbSerch->setCurrentIndex(c.field);
    f.TxtSerch->setText(QString::fromUtf8(c.text));
    for (int i = 0; i < 3; ++i) f.CbType(i)->setCurrentIndex(c.codes[i]);
    f.CbDays->setCurrentIndex(c.days);
    f.DtpDt(0)->SetDate(QDate::fromString(c.from, Qt::ISODate));
    f.DtpDt(1)->SetDate(QDate::fromString(c.to, Qt::ISODate));
    f.BtnSerch_Click();
    EXPECT_EQ(Names(f), QString::fromUtf8(c.names));
  }
  // An invoice without a book number is not deleted from the list.
  f.TabControl->SetTab(1);
  f.TxtSerch->setText("늦은");
  f.CbDays->setCurrentIndex(0);
  f.BtnSerch_Click();
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제 : 삭제하실 대상을 선택하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 4);
}

// An invoice made for an order from a payment: No keeps it; Yes removes the
// header and its lines, clears the order's number and frees the payment.
TEST_F(TaxListTest, DeleteRemovesTheInvoiceAndFreesItsSources) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (31, '홍길동')");
  Exec("INSERT INTO RentOrder (RentKey, RStatus, CustCd) VALUES (80, '0', 31), (81, '0', 31)");
  Exec("UPDATE RentOrder SET RTaxNo = '다른 계산서' WHERE RentKey = 81");
  Exec("INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, PayStatus, PaidDt, PaidAmt, TaxStatus) "
       "VALUES (501, 80, 31, '0', '2030-03-05', 11000, '0')");
  auto& d = forms::Get<dlgUpdateTax>();
  d.pboolAdd = true;
  d.pFrm = "80";
  d.SetShowTaxType("OUT");
  d.Load();
  d.LblOutPutTax(0)->setText("1234567890");
  d.LblOutPutTax(1)->setText("홍길동");
  SetTagOf(d.BtnItemSelect(1), "31");
  SetTagOf(d.lblCustCorp, "CUST");
  for (int line = 0; line < 2; ++line) {
    testsupport::TypeText(d.TxtTax1(7 * line), "0305");
    d.TxtTax1(7 * line + 1)->setText("대여료");
    testsupport::TypeText(d.TxtTax1(7 * line + 3), "1");
    testsupport::TypeText(d.TxtTax1(7 * line + 4), "10000");
  }
  d.SetLinePayment(1, 501);
  d.BtnTax_Click();
  ASSERT_EQ(Scalar("SELECT COUNT(*) FROM TaxSub").toInt(), 2);
  ASSERT_EQ(Scalar("SELECT TaxStatus FROM OrderPayment").toString(), "1");
  ASSERT_FALSE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());

  frmTaxReport& f = Open();
  ASSERT_EQ(f.fpSpread->MaxRows(), 1);
  // The edit opens the stored invoice.
  OnModal("dlgUpdateTax", [](Form& e) {
    auto& editor = static_cast<dlgUpdateTax&>(e);
    EXPECT_FALSE(editor.pboolAdd);
    EXPECT_EQ(editor.LblOutPutTax(1)->text(), "홍길동");
    editor.Unload();
  });
  f.BtnFunc_Click(1);
  Answer(vbNo);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제확인 : 홍길동에 대한 2030-03-10일에 발행된 세금계산서를 삭제하시겠습니까.?");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 1);
  Answer(vbYes);
  f.BtnFunc_Click(2);
  EXPECT_EQ(LastMessage().text, "삭제완료 : 정상적으로 선택한 세금계산서가 삭제 되었습니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxMst").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TaxSub").toInt(), 0);
  EXPECT_TRUE(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 80").isNull());
  EXPECT_EQ(Scalar("SELECT RTaxNo FROM RentOrder WHERE RentKey = 81").toString(), "다른 계산서");
  EXPECT_EQ(Scalar("SELECT TaxStatus || COALESCE(CAST(TaxCd AS VARCHAR(10)), '-') FROM OrderPayment").toString(), "0-");
  EXPECT_EQ(f.fpSpread->MaxRows(), 0);
  EXPECT_EQ(f.PlMain(0)->text(), "발행건수 : 0건");
}

}  // namespace
