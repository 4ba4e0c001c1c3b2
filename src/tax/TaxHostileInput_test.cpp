// Hostile text in the tax screens' search and edit fields: nothing is written
// that should not be, wildcards match literally, nothing crashes.
#include "core/ScreenValues.h"
#include "orders/OrderFormTestKit.h"
#include "tax/ETaxTestKit.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tax/dlgSerchTradeList.h"
#include "tax/dlgUpdateTax.h"
#include "tax/dlgUpdateTaxTarget.h"
#include "tax/frmTaxReport.h"
#include "tests/support/HostileInput.h"
#include "tests/support/TypeText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// For each of the two names: an invoice to that firm with that remark, a
// paid rental of that customer, and a trade with that description.
class TaxHostileInputTest : public HostileInputOn<taxtest::TaxFixture> {
 protected:
  void SetUp() override {
    SetUpSupplier();
    int n = 0;
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      // Every searched text column holds the name; the book and serial
      // numbers are digits, as the editor writes them.
      Exec("INSERT INTO TaxMst (TMakeType, BookNo, IndexNo, TMakeDt, TTaxType, TVatType, TPutType, Tar_CorpNm, "
           "Tar_OwnRegNo, Tar_StraffNm, Tar_Email, ETaxNo, Remark, PutAmt, PutVatAmt, PutTAmt, RegDt) VALUES ('1', "
           "'20300003', ?, '2030-03-05', '0', '0', '0', ?, ?, ?, ?, ?, ?, 1000, 100, 1100, '2030-03-05 09:00:00')",
           {QStringLiteral("00001%1").arg(n), name, name, name, name, name, name});
      Exec("INSERT INTO Customer (CustNm) VALUES (?)", {name});
      const QVariant cust = Scalar("SELECT MAX(CustCd) FROM Customer");
      Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt) VALUES ('2', '0', ?, 1000)", {cust});
      Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
           "TaxStatus) VALUES ((SELECT MAX(RentKey) FROM RentOrder), ?, '0', '203003', '2030-03-05', 2, 63, 1000, '0')",
           {cust});
      Exec("INSERT INTO Company (CorpNm, CorpStatus) VALUES (?, '1')", {name});
      Exec("INSERT INTO CompanyTrade (CorpCd, TradeType, TradeDt, TAmt, TradeRemark) "
           "VALUES ((SELECT MAX(CorpCd) FROM Company), '0', '2030-03-05', 1000, ?)",
           {name});
    }
  }
  void TearDown() override {
    gBusy = 0;
    for (const char* name : {"dlgSerchTradeList", "dlgUpdateTaxTarget", "dlgUpdateTax", "frmTaxReport"})
      if (Form* f = forms::Find(name)) f->Unload();
    orderformtest::Fixture::TearDown();
  }
};

TEST_F(TaxHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmTaxReport>({0, 1, 2, 3, 6, 7});  // all but the book and serial numbers
  {
    SCOPED_TRACE("invoice sources");
    auto& d = forms::Get<dlgUpdateTaxTarget>();
    d.pType = 0;  // the payments
    d.Load();
    SearchEach(d.TxtSerch, d.fpSpread, [&] { d.Sp_GetTaxTarget(); });
    d.Unload();
  }
  {
    SCOPED_TRACE("trades");
    auto& d = forms::Get<dlgSerchTradeList>();
    d.Load();
    SearchEach(d.TxtSerch, d.fpSpread, [&] { d.BtnSerch_Click(); });
    d.Unload();
  }
}

// A new sales invoice with its buyer and one line, as the invoice list
// prepares it, so that only the field under test can refuse.
dlgUpdateTax& TaxHostileSale() {
  auto& d = forms::Get<dlgUpdateTax>();
  d.pboolAdd = true;
  d.SetShowTaxType("OUT");
  d.LblOutPutTax(0)->setText("1234567890");
  d.LblOutPutTax(1)->setText("한빛상사");
  SetTagOf(d.BtnItemSelect(1), "12");
  SetTagOf(d.lblCustCorp, "CORP");
  testsupport::TypeText(d.TxtTax1(0), "0315");
  d.TxtTax1(1)->setText("카메라");
  testsupport::TypeText(d.TxtTax1(3), "1");
  testsupport::TypeText(d.TxtTax1(4), "1000");
  return d;
}

TEST_F(TaxHostileInputTest, TheInvoiceEditorStoresEachTextAsItsFieldHoldsItOrRefusesIt) {
  const struct {
    const char* table;
    const char* column;
    std::function<QLineEdit*(dlgUpdateTax&)> field;
    bool takesText = true;
  } fields[] = {
      {"TaxMst", "Tar_OwnRegNo", [](dlgUpdateTax& d) { return d.LblOutPutTax(0); }},
      {"TaxMst", "Tar_CorpNm", [](dlgUpdateTax& d) { return d.LblOutPutTax(1); }},
      {"TaxMst", "Tar_RePreNm", [](dlgUpdateTax& d) { return d.LblOutPutTax(2); }},
      {"TaxMst", "Tar_Address", [](dlgUpdateTax& d) { return d.LblOutPutTax(3); }},
      {"TaxMst", "Tar_UpTae", [](dlgUpdateTax& d) { return d.LblOutPutTax(4); }},
      {"TaxMst", "Tar_JongMok", [](dlgUpdateTax& d) { return d.LblOutPutTax(5); }},
      {"TaxMst", "Self_CorpNm", [](dlgUpdateTax& d) { return d.LblInputTax(1); }},
      {"TaxMst", "Tar_StraffNm", [](dlgUpdateTax& d) { return d.LblStaff; }},
      {"TaxMst", "Tar_Email", [](dlgUpdateTax& d) { return d.LblEmail; }},
      {"TaxMst", "Tar_HTelNo", [](dlgUpdateTax& d) { return d.LblTelNo; }},
      {"TaxMst", "Remark", [](dlgUpdateTax& d) { return d.TxtTax(0); }},
      {"TaxSub", "TaxSubDtNm", [](dlgUpdateTax& d) { return d.TxtTax1(1); }},
      {"TaxSub", "TUnit", [](dlgUpdateTax& d) { return d.TxtTax1(2); }},
      {"TaxSub", "TaxSubDt", [](dlgUpdateTax& d) { return d.TxtTax1(0); }, false},  // the line's month and day
      // The book and serial numbers are digits: the invoice list reads them as numbers.
      {"TaxMst", "BookNo", [](dlgUpdateTax& d) { return d.TxtTaxIndex(0); }, false},
      {"TaxMst", "BookNo", [](dlgUpdateTax& d) { return d.TxtTaxIndex(1); }, false},
      {"TaxMst", "IndexNo", [](dlgUpdateTax& d) { return d.TxtTaxIndex(7); }, false},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const auto field = f.field;
    SaveEach({[field] { return field(TaxHostileSale()); },
              [] { forms::Get<dlgUpdateTax>().BtnTax_Click(); },
              [] {
                gBusy = 0;
                if (Form* d = forms::Find("dlgUpdateTax")) d->Unload();
              },
              // An invoice's one line is found by the invoice's key.
              QString::fromLatin1(f.table), QString::fromLatin1(f.column), QStringLiteral("TaxCd"), QVariant(),
              f.takesText});
  }
}

}  // namespace
