// Hostile text in the customer screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "customers/dlgAddressSerch.h"
#include "customers/dlgSerchCustom.h"
#include "customers/dlgUpdateCustomer.h"
#include "customers/frmCustomer.h"
#include "customers/frmCustomerType.h"
#include "customers/frmRenterPoint.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// Stores one name with wildcard characters and one plain name, so a wildcard that is not taken
// literally shows up as a row too many.
class CustomersHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2026-12-16 10:00");
    Exec("INSERT INTO Customer (CustNm, CustStatus, CustType, OK_SMS, OK_Mail, RegDt) VALUES "
         "(?, '0', '0', '1', '1', '2026-12-01 09:00:00'), (?, '0', '0', '1', '1', '2026-12-01 09:00:00')",
         {kWildName, kPlainName});
  }
  // Looks the forms up with Find, which leaves a form that was never loaded alone. Whatever a
  // failed test left open is closed before the base class cleans up.
  void TearDown() override {
    for (const char* name :
         {"dlgUpdateCustomer", "dlgSerchCustom", "dlgAddressSerch", "frmCustomer", "frmCustomerType", "frmRenterPoint"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
};

// Every screen passes its own field, grid and way of starting a search to the same SearchEach, so
// all meet the same texts.
TEST_F(CustomersHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  {
    SCOPED_TRACE("customer list");
    auto& w = forms::Get<frmCustomer>();
    w.Load();
    w.Activate();
    w.CbSerch->setCurrentIndex(0);  // the name
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
  {
    SCOPED_TRACE("customer search");
    auto& d = forms::Get<dlgSerchCustom>();
    d.nType = QStringLiteral("dlgUpdateGood_Sub");
    // The body runs while the dialog is shown, so it is registered before ShowModal.
    OnModal("dlgSerchCustom", [&](Form& f) {
      auto& s = static_cast<dlgSerchCustom&>(f);
      s.CbSerch->setCurrentIndex(0);
      SearchEach(s.TxtSerch, s.fpSpread, [&] { s.BtnSerch_Click(); });
    });
    d.ShowModal();
    if (Form* f = forms::Find("dlgSerchCustom")) f->Unload();
  }
  {
    SCOPED_TRACE("address search");
    auto& d = forms::Get<dlgAddressSerch>();
    OnModal("dlgAddressSerch", [&](Form& f) {
      auto& s = static_cast<dlgAddressSerch&>(f);
      // Started by F5 instead of the button, which takes the key handler into the test too.
      SearchEach(s.txtAddress, s.fpSpread1, [&] { s.Form_KeyDown(Qt::Key_F5, Qt::NoModifier); }, false);
    });
    d.ShowModal();
    if (Form* f = forms::Find("dlgAddressSerch")) f->Unload();
  }
}

// The lists by level and the point history build their LIKE conditions
// themselves: a wildcard typed is a character sought.
TEST_F(CustomersHostileInputTest, TheLevelAndPointListsTakeWildcardsLiterally) {
  // Gives both customers a level and, below, one point entry each, before either list loads, so
  // that both names can turn up in them.
  Exec("UPDATE Customer SET CustLevel = 53");
  Exec("INSERT INTO RentPoint (CustCd, PType, PointDt, PContent, PPoint) "
       "SELECT CustCd, '0', '2026-12-02 10:00:00', '적립', 100 FROM Customer");
  {
    SCOPED_TRACE("flat-rate list");
    auto& w = forms::Get<frmCustomerType>();
    // Set before Load, so that the form knows which list it is when it builds itself.
    w.nType = 0;
    w.Load();
    w.Activate();
    w.CbSerch->setCurrentIndex(0);  // the name
    SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
    w.Unload();
  }
  SearchEachField<frmRenterPoint>({0});  // the name
}

TEST_F(CustomersHostileInputTest, TheEditorStoresANameAsItsFieldHoldsItOrRefusesIt) {
  // The three functions open a new editor and return its name field, save, and close what is still
  // open. The last one uses Find because a successful save may already have closed the editor. The
  // texts name the table, the column and the key by which the stored name is read back.
  SaveEach({[] {
              auto& d = forms::Get<dlgUpdateCustomer>();
              d.pboolAdd = true;
              d.Load();
              return d.txtUpdate(1);
            },
            [] { forms::Get<dlgUpdateCustomer>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdateCustomer")) f->Unload();
            },
            "Customer", "CustNm", "CustCd"});
}

}  // namespace
