// Hostile text in the goods selection's search and in the order form's
// customer name: nothing is written that should not be, wildcards match
// literally, nothing crashes.
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

class OrdersHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    LoginAs(0);
    FixClock("2030-03-10 09:20");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo, AmtD1) VALUES "
         "(1, ?, '0', 'SN-1', 10000), (2, ?, '0', 'SN-2', 5000)",
         {kWildName, kPlainName});
  }
  void TearDown() override {
    gBusy = 0;
    if (auto* f = forms::Existing<dlgUpdateOrderStep2>()) {
      f->fpSpreadRent->SetMaxRows(0);
      f->Unload();
    }
    if (Form* f = forms::Find("dlgUpdateOrderStep1")) f->Unload();
    HostileInputTest::TearDown();
  }
};

TEST_F(OrdersHostileInputTest, TheGoodsSelectionTakesAnySearchTextLiterally) {
  auto& d = forms::Get<dlgUpdateOrderStep1>();
  d.Load();
  d.ShowModeless();
  gBusy = -1;
  const QStringList six{"2030-03-10", "10", "00", "2030-03-11", "10", "00"};
  for (int i = 0; i < 3; ++i) {
    d.txtSDt(i)->setText(six[i]);
    d.txtEDt(i)->setText(six[i + 3]);
  }
  gBusy = 0;
  d.CbSerch->setCurrentIndex(0);  // the name
  SearchEach(d.TxtSerch, d.fpSpreadTarget, [&] { d.BtnSerch_Click(); });
}

// A new order for a customer typed by name: the save refuses the name with a
// message, or writes one order and one customer whose name is what the
// field held.
TEST_F(OrdersHostileInputTest, TheOrderFormStoresACustomerNameAsItsFieldHoldsItOrRefusesIt) {
  for (const auto& h : testsupport::HostileTexts()) {
    SCOPED_TRACE(h.name);
    const int orders = Scalar("SELECT COUNT(*) FROM RentOrder").toInt();
    const int customers = Scalar("SELECT COUNT(*) FROM Customer").toInt();
    auto& f = forms::Get<dlgUpdateOrderStep2>();
    f.pboolAdd = true;
    f.pFrm = "frmOrder";
    f.Load();
    f.ShowModeless();
    f.txtUpdate(0)->setText("2030-03-10");
    f.txtUpdate(2)->setText(h.text);
    const QString held = f.txtUpdate(2)->text();
    // Each order takes the next day, so that the one item is free.
    const int day = 11 + orders;
    const QString s = QStringLiteral("2030-03-%1").arg(day), e = QStringLiteral("2030-03-%1").arg(day + 1);
    const QString period[6] = {s, "10", "00", e, "10", "00"};
    for (int i = 0; i < 3; ++i) {
      f.txtSDt(i)->setText(period[i]);
      f.txtEDt(i)->setText(period[i + 3]);
    }
    f.fpSpreadRent->SetMaxRows(1);
    f.fpSpreadRent->SetText(1, 1, "1");
    f.fpSpreadRent->SetText(2, 1, kWildName);
    f.fpSpreadRent->SetText(3, 1, "SN-1");
    ClearMessages();
    f.BtnFunc_Click(0);
    const int newOrders = Scalar("SELECT COUNT(*) FROM RentOrder").toInt() - orders;
    const int newCustomers = Scalar("SELECT COUNT(*) FROM Customer").toInt() - customers;
    ASSERT_LE(newOrders, 1);
    EXPECT_EQ(newCustomers, newOrders);
    EXPECT_FALSE(Messages().isEmpty());
    if (newOrders == 1) {
      const QString stored =
          Scalar("SELECT CustNm FROM Customer WHERE CustCd = (SELECT MAX(CustCd) FROM Customer)").toString();
      EXPECT_TRUE(testsupport::StoredAsHeld(stored, held)) << stored.left(40).toStdString();
    }
    if (auto* open = forms::Existing<dlgUpdateOrderStep2>()) {
      open->fpSpreadRent->SetMaxRows(0);
      open->Unload();
    }
  }
}

}  // namespace
