// Hostile text in the billing screens' search and edit fields: nothing is
// written that should not be, wildcards match literally, nothing crashes.
#include "billing/dlgUpdatePaying.h"
#include "billing/dlgUpdatePayment.h"
#include "billing/frmRenterCharge.h"
#include "billing/frmRenterDelay.h"
#include "billing/frmRenterPayment.h"
#include "rental_lists/RentalListTestFixture.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// For each of the two names a monthly rental of that customer with that
// remark, billed for May and paid in part today with that remark.
class BillingHostileInputTest : public HostileInputOn<RentalListTest> {
 protected:
  void SetUp() override {
    HostileInputOn<RentalListTest>::SetUp();
    for (const QString& name : {kWildName, kPlainName}) {
      OrderRow o;
      o.status = QStringLiteral("1");
      o.type = QStringLiteral("1");
      o.cust = AddCustomer(name);
      o.start = QStringLiteral("2024-04-01");
      rentKey_ = AddOrder(o);
      // Every searched column holds the name.
      Exec("UPDATE RentOrder SET Remark = ?, RentCd = ? WHERE RentKey = ?", {name, name, rentKey_});
      Exec("UPDATE Good_Sub SET GoodNm = ? WHERE GoodCd = (SELECT RGoodCd FROM RentOrder WHERE RentKey = ?)",
           {name, rentKey_});
      Exec("UPDATE Customer SET TelNo = ?, HPhoneNo = ?, JuminNo = ?, DepositNm = ?, AccountNo = ? WHERE CustCd = ?",
           {name, name, name, name, name, o.cust});
      for (const char* kind : {"1", "0"})
        Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
             "Remark, AdminCd, RegDt) VALUES (?, ?, ?, '202405', ?, 2, 63, 1000, ?, 0, '2024-05-10 09:00:00')",
             {rentKey_, o.cust, QString::fromLatin1(kind), *kind == '0' ? QVariant("2024-05-10") : QVariant(), name});
    }
  }
  void TearDown() override {
    for (const char* name : {"dlgUpdatePaying", "dlgUpdatePayment", "frmRenterCharge", "frmRenterDelay",
                             "frmRenterPayment"})
      if (Form* f = forms::Find(QString::fromLatin1(name))) f->Unload();
    HostileInputOn<RentalListTest>::TearDown();
  }
  qint64 rentKey_ = 0;  // the plain customer's rental
};

TEST_F(BillingHostileInputTest, SearchFieldsTakeAnyTextLiterally) {
  SearchEachField<frmRenterCharge>({0, 1, 2, 3, 4, 5});
  SearchEachField<frmRenterDelay>({0, 1, 2, 3, 4});
  SearchEachField<frmRenterPayment>({0, 1, 2, 3});
}

// A new payment of 1,000 for the rental, so that only the memo can refuse.
TEST_F(BillingHostileInputTest, ThePaymentEditorStoresTheMemoAsItsFieldHoldsIt) {
  const qint64 key = rentKey_;
  const QString cust = Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {key}).toString();
  SaveEach({[key, cust] {
              auto& d = forms::Get<dlgUpdatePayment>();
              d.pboolAdd = true;
              d.payment = {.rentKey = QString::number(key), .custCd = cust, .custNm = kPlainName};
              d.Load();
              d.txtUpdate(2)->setText("1000");
              d.txtUpdate(1)->setText("계좌입금");
              d.txtUpdate(1)->setProperty("Tag", "63");
              return d.txtMemo;
            },
            [] { forms::Get<dlgUpdatePayment>().BtnFunc_Click(0); },
            [] {
              if (Form* f = forms::Find("dlgUpdatePayment")) f->Unload();
            },
            "OrderPayment", "Remark", "OrderPayID"});
}

// The promised date and its reason of the rental in arrears: a date that is
// no date is refused, the reason is stored as its field holds it.
TEST_F(BillingHostileInputTest, ThePromisedDateEditorRefusesANonDateAndStoresTheReason) {
  const qint64 key = rentKey_;
  const auto open = [key](bool date) {
    auto& d = forms::Get<dlgUpdatePaying>();
    d.pFrm = QStringLiteral("frmRenterDelay");
    d.Load();
    d.record.key = QString::number(key);
    return date ? static_cast<QWidget*>(d.txtUpdate(0)) : static_cast<QWidget*>(d.txtReason);
  };
  const auto save = [] { forms::Get<dlgUpdatePaying>().BtnFunc_Click(0); };
  const auto close = [] {
    if (Form* f = forms::Find("dlgUpdatePaying")) f->Unload();
  };
  SaveEach({[&] { return open(true); }, save, close, "RentOrder", "PayDting", "RentKey", key, false});
  SaveEach({[&] { return open(false); }, save, close, "RentOrder", "PayDtRemark", "RentKey", key});
}

}  // namespace
