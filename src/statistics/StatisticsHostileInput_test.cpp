// Hostile text in the statistics windows' member search and in the history
// picker's search: nothing is written, wildcards match literally, nothing
// crashes.
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/dlgSerchRentList.h"
#include "statistics/frmRentDayCodeSum.h"
#include "statistics/frmRentSum.h"
#include "tests/support/HostileInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>

using namespace vb;
using testsupport::kPlainName;
using testsupport::kWildName;

namespace {

// The same records are planted twice, once under kWildName and once under kPlainName, so that a
// search for one can be seen not to bring up the other.
class StatisticsHostileInputTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    FixClock("2024-03-17 10:00");
    LoginAs(0);
    int n = 0;
    // n is 1 for the wild name and 2 for the plain one. Rows that refer to each other repeat the
    // same arithmetic on it, so an offset changed in one insert must change in the others.
    for (const QString& name : {kWildName, kPlainName}) {
      ++n;
      // A member of every searched group key holds the name, and a rental,
      // a sale and a repair case of March hold it in every searched column.
      Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (?, ?, '0')", {n, name});
      // Staff keys are 11 and 12. The order below carries the same key as InAdminCd, OutAdminCd
      // and AdminCd, so it belongs to this member whichever of the three is grouped by.
      Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (?, ?, ?, '0')",
           {10 + n, name, QStringLiteral("user%1").arg(n)});
      // Codes 901 and 902 come back as the payment's PaidType, 951 and 952 as the customer's
      // CustLevel.
      Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (?, '03', ?, '1'), (?, '15', ?, '1')",
           {900 + n, name, 950 + n, name});
      Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES (?, ?, 1, '1', ?)",
           {QStringLiteral("G00000000%1").arg(n), name, n});
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1, SerialNo) VALUES (?, ?, '0', ?, ?)",
           {n, name, QStringLiteral("G00000000%1").arg(n), name});
      // HPhoneNo differs in its last digit and does not hold the name, so the picker's phone
      // search below expects no match.
      Exec("INSERT INTO Customer (CustCd, CustNm, CustLevel, HPhoneNo) VALUES (?, ?, ?, ?)",
           {n, name, 950 + n, QStringLiteral("0101234000%1").arg(n)});
      Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, S_Dt, S_Time, S_Min, "
           "E_Dt, E_Time, E_Min, OrderDt, CustCd, B_CustNm, RGoodCd, Remark, InAdminCd, OutAdminCd, AdminCd) "
           "VALUES (?, '3', '0', '0', 10000, 10000, '2024-03-01', '10', '00', '2024-03-10', '10', '00', "
           "'2024-02-20', ?, ?, ?, ?, ?, ?, ?)",
           {n, n, name, n, name, 10 + n, 10 + n, 10 + n});
      Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (?, 1, ?, 10000, 0)", {n, n});
      Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt) "
           "VALUES (?, ?, '0', '202403', '2024-03-10', 1, ?, 10000)",
           {n, n, 900 + n});
      Exec("INSERT INTO Sale_Mst (SaleNo, SaleCustCd, SaleDt, sTotalAmt, Remark) VALUES (?, ?, '2024-03-05', 5000, ?)",
           {QStringLiteral("S%1").arg(n), n, name});
      // SaleID is not given in the header's insert, so it is read back as the highest one; this
      // has to follow that insert directly.
      Exec("INSERT INTO Sale_Sub (SaleID, SaleSeq, SaleCd, SCnt, STAmt) VALUES ((SELECT MAX(SaleID) FROM Sale_Mst), "
           "1, ?, 1, 5000)",
           {n});
      Exec("INSERT INTO Good_AS (ASNo, ASStatus, CustCd, GoodCd, S_Dt, S_Time, Remark, RegDt) "
           "VALUES (?, '0', ?, ?, '2024-03-05', '09:00', ?, '2024-03-05 09:00:00')",
           {QStringLiteral("A%1").arg(n), n, n, name});
    }
  }
  // A failed assertion can leave a window loaded, so those still found are unloaded here, before
  // the base class takes down its own setup.
  void TearDown() override {
    for (const char* name : {"dlgSerchRentList", "frmRentSum", "frmRentDayCodeSum"})
      if (Form* f = forms::Find(name)) f->Unload();
    HostileInputTest::TearDown();
  }
  // Each group key with a member search (the fee types have none), on the
  // whole period of the window's first tab.
  template <class W>
  void SearchEachGroup() {
    for (qint16 type : {0, 1, 2, 3, 4, 5, 6, 8, 9}) {
      SCOPED_TRACE(QStringLiteral("%1, group %2").arg(W::staticMetaObject.className()).arg(type).toStdString());
      auto& w = forms::Get<W>();
      // gType is set before Load so that the window comes up as this group's, and Unload ends each
      // turn so that the next group loads afresh.
      w.setProperty("gType", QVariant::fromValue(type));
      w.Load();
      w.Activate();
      w.TabControl->setCurrentIndex(0);
      SearchEach(w.TxtSerch, w.fpSpread, [&] { w.BtnSerch_Click(); });
      w.Unload();
    }
  }
};

TEST_F(StatisticsHostileInputTest, TheMemberSearchOfEveryGroupTakesAnyTextLiterally) {
  SearchEachGroup<frmRentSum>();
  SearchEachGroup<frmRentDayCodeSum>();
}

TEST_F(StatisticsHostileInputTest, TheHistoryPickerTakesAnySearchTextLiterally) {
  for (int kind : {0, 1, 2}) {
    for (int field : {0, 1, 2, 3, 4}) {
      // A phone search takes only the digits, which no hostile text holds:
      // it finds nothing.
      const bool wild = field != 1;
      SCOPED_TRACE(QStringLiteral("kind %1, field %2").arg(kind).arg(field).toStdString());
      auto& d = forms::Get<dlgSerchRentList>();
      d.pFrmNm = QStringLiteral("dlgUpdateGoodSale");
      d.Load();
      d.CbOrderType->setCurrentIndex(kind);
      // Qt raises activated for a user's choice but not for setCurrentIndex, so it is emitted by
      // hand to run what the dialog does on a change of kind.
      emit d.CbOrderType->activated(kind);
      d.CbSerch->setCurrentIndex(field);
      SearchEach(d.TxtSerch, d.fpSpread, [&] { d.BtnSerch_Click(); }, wild);
      d.Unload();
    }
  }
}

}  // namespace
