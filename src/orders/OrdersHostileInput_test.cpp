// Hostile text in the goods selection's search, in the order form's
// customer name and in every text field of the client firm's reservation
// form: nothing is written that should not be, wildcards match literally,
// nothing crashes.
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "orders/OrderFormTestKit.h"
#include "orders/dlgUpdateOrderCorlin.h"
#include "orders/dlgUpdateOrderStep1.h"
#include "orders/dlgUpdateOrderStep2.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "settings/ModGetSetupData.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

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
  auto& d = orderformtest::OpenGoodsSelection({"2030-03-10", "10", "00", "2030-03-11", "10", "00"});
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
    auto& f = orderformtest::OpenBlank("frmOrder");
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

// The client firm's reservation form, as a branch user of the firm opens it.
class CorlinHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    SetInstallSetting(QStringLiteral("CorlinRegNo"), QStringLiteral("220-81-12345"));
    gOwnRegNo = QStringLiteral("2208112345");
    LoginAs(0, "1", 7, "김지점");
    FixClock("2030-03-10 09:20");
    Exec("DELETE FROM Setup");
    Exec("INSERT INTO Setup (SetupNo, CompanyNm, StpType2, RentAmtType) VALUES (1, '코린렌탈', '0', '0')");
    GetSetupData();
    GetSetupSMS();
    DBCloseAll();
    Exec("INSERT INTO Agent (AgentCd, AgentNm) VALUES (7, '강남점')");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, GoodAgentCd, AmtD1) VALUES (1, '카메라', '0', NULL, 10000)");
  }
  void TearDown() override {
    CloseForm();
    HostileInputTest::TearDown();
  }
  static void CloseForm() {
    if (auto* f = forms::Existing<dlgUpdateOrderCorlin>()) {
      gBusy = 0;
      f->CbStatus->setCurrentIndex(1);  // no question about an empty goods list
      f->Unload();
    }
  }
  // A new reservation of the head office's camera for 홍길동 (user 사용자A),
  // each on a day of its own so that the camera is free.
  dlgUpdateOrderCorlin& NewReservation() {
    const QDate start = QDate(2030, 3, 11).addDays(Scalar("SELECT COUNT(*) FROM RentOrder").toInt());
    auto& f = forms::Get<dlgUpdateOrderCorlin>();
    f.pboolAdd = true;
    f.pFrm.clear();
    f.Load();
    f.ShowModeless();
    gBusy = -1;
    const QString period[6] = {start.toString(Qt::ISODate), "10", "00", start.addDays(1).toString(Qt::ISODate), "10",
                               "00"};
    for (int i = 0; i < 3; ++i) {
      f.txtSDt(i)->setText(period[i]);
      f.txtEDt(i)->setText(period[i + 3]);
    }
    f.txtUpdate(0)->setText(QStringLiteral("홍길동"));
    f.txtUpdate(2)->setText(QStringLiteral("사용자A"));
    gBusy = 0;
    f.fpSpreadRent->SetMaxRows(1);
    f.fpSpreadRent->SetText(1, 1, "1");
    f.fpSpreadRent->SetText(2, 1, QStringLiteral("카메라"));
    f.GoodsHandedBack();
    return f;
  }
};

// Each text field of a new reservation: the customer's go to the new
// customer, the order's to the order.
TEST_F(CorlinHostileInputTest, TheReservationFormStoresEachTextAsItsFieldHoldsItOrRefusesIt) {
  const struct {
    int field;  // txtUpdate's index; 10 and 50 are the memos
    const char* table;
    const char* column;
    const char* key;
  } fields[] = {{0, "Customer", "CustNm", "CustCd"},         {1, "Customer", "CorpNm", "CustCd"},
                {2, "Customer", "RePreNm", "CustCd"},        {3, "Customer", "TelNo", "CustCd"},
                {4, "Customer", "HPhoneNo", "CustCd"},       {5, "Customer", "Zipcode", "CustCd"},
                {6, "Customer", "Address1", "CustCd"},       {7, "Customer", "Address2", "CustCd"},
                {8, "Customer", "MailAddr", "CustCd"},       {9, "RentOrder", "UseRemark1", "RentKey"},
                {10, "RentOrder", "UseRemark2", "RentKey"},  {50, "RentOrder", "Remark", "RentKey"}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.column);
    const int field = f.field;
    SaveEach({[this, field]() -> QWidget* {
                auto& d = NewReservation();
                if (field == 10) return d.txtUpdate10;
                if (field == 50) return d.txtUpdate50;
                return d.txtUpdate(field);
              },
              [] { forms::Get<dlgUpdateOrderCorlin>().BtnFunc_Click(0); }, [] { CloseForm(); },
              QString::fromLatin1(f.table), QString::fromLatin1(f.column), QString::fromLatin1(f.key)});
  }
}

}  // namespace
