// A small business worked out by hand, shared by the statistics tests. All
// in 2024, return basis unless told:
//   A  general, "포함" 33,000 (VAT 3,000), returned 2024-03-10, head office,
//      customer 1 (class 53); lines: items 1 and 2 (TV, category X, item 1
//      leading) and item 3 (책상, Y), 10,000 each with 1,000 VAT; payments
//      20,000 by card for 202403, 10,000 in cash for 202404, a 3,000 card
//      refund in 202404; other charge 0 of 2,000, a discount of 1,000.
//      Paid 30,000, refunded 3,000, owes 33,000 - 27,000 = 6,000.
//   B  monthly, no VAT, 150,000, returned 2024-03-31, head office, customer
//      3; line item 3 (책상, Y, leading); bills of 50,000 for 202401-202403,
//      the first two collected in cash: owes the third, 50,000.
//   R  a reservation (OrderDt 2024-02-15), 20,000, customer 1, item 4.
//   C  a cancelled order, returned 2024-03-05, 99,000.
//   E  general, "별도" 12,345 (VAT 1,235), returned 2024-04-20, branch 2,
//      customer 2 (no class), guarantor 박보증; line item 4 (의자, Y), unpaid.
// Goods in status "0": items 1 to 3. Sales: 5,000 at the head office in
// March, 7,000 at branch 2 in June; repairs: 8,000 at branch 2 in April and
// a cancelled one of 9,000.
#pragma once
#include "platform/forms/FormRegistry.h"
#include "tests/support/MarrowbyTest.h"

#include <initializer_list>
#include <vector>

class SalesFixtureTest : public MarrowbyTest {
 protected:
  void AddSalesFixture() {
    Exec("INSERT INTO Agent (AgentCd, AgentNm, AgStatus) VALUES (2, '부산지점', '0'), (3, '대구지점', '0')");
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (11, '김출고', 'kim', '0'), "
         "(12, '이반납', 'lee', '0')");
    Exec("INSERT INTO BasicCode (BasicCd, BasicType, Value1, IsUse) VALUES (900, '03', '현금', '1')");
    Exec("INSERT INTO Good_Mst (MstCd, MstNm, MstLevel, IsUse, OrderKey) VALUES ('G000000001', '가전', 1, '1', 0), "
         "('G000000002', '사무', 1, '1', 1)");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, MstCd_1, SerialNo) VALUES "
         "(1, 'TV', '0', 'G000000001', 'S-1'), (2, 'TV', '0', 'G000000001', 'S-2'), "
         "(3, '책상', '0', 'G000000002', NULL), (4, '의자', '1', 'G000000002', 'S-4')");
    Exec("INSERT INTO Customer (CustCd, CustNm, CustLevel) VALUES (1, '김고객', 53), (2, '이고객', NULL), "
         "(3, '박고객', 53)");
    const char* order =
        "INSERT INTO RentOrder (RentKey, RStatus, RType, RTaxType, RentToTalAmt, RentAmt, RateAmt, OverMoney, "
        "OrderAddChk0, OrderAddAmt0, S_Dt, E_Dt, OrderDt, RAgentCd, CustCd, B_CustNm, RGoodCd, InAdminCd, "
        "OutAdminCd, AdminCd) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 11, 12, 11)";
    const QVariant none;
    Exec(order, {1, "3", "0", "2", 33000, 34000, 1000, "1", 2000, "2024-03-01", "2024-03-10", "2024-02-20", none, 1,
                 none, 1});
    Exec(order, {2, "3", "1", "0", 150000, 150000, 0, "0", 0, "2024-01-01", "2024-03-31", "2023-12-20", none, 3,
                 none, 3});
    Exec(order, {3, "0", "0", "0", 20000, 20000, 0, "0", 0, "2024-05-01", "2024-05-03", "2024-02-15", none, 1, none,
                 4});
    Exec(order, {4, "4", "0", "0", 99000, 99000, 0, "0", 0, "2024-03-01", "2024-03-05", "2024-02-01", none, 1, none,
                 1});
    Exec(order, {5, "3", "0", "1", 12345, 12345, 0, "0", 0, "2024-04-10", "2024-04-20", "2024-04-01", 2, 2,
                 "박보증", 4});
    Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat) VALUES (1, 1, 1, 10000, 1000), "
         "(1, 2, 2, 10000, 1000), (1, 3, 3, 10000, 1000), (2, 1, 3, 150000, 0), (3, 1, 4, 20000, 0), "
         "(4, 1, 1, 99000, 0), (5, 1, 4, 12345, 1235)");
    const char* pay =
        "INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    Exec(pay, {1, 1, "0", "202403", "2024-03-10", 1, 64, 20000});
    Exec(pay, {1, 1, "0", "202404", "2024-04-02", 1, 900, 10000});
    Exec(pay, {1, 1, "2", "202404", "2024-04-05", 1, 64, 3000});
    Exec(pay, {2, 3, "0", "202401", "2024-01-31", 2, 900, 50000});
    Exec(pay, {2, 3, "0", "202402", "2024-02-29", 2, 900, 50000});
    Exec(pay, {2, 3, "1", "202403", none, 2, none, 50000});
    Exec("INSERT INTO Sale_Mst (SaleNo, SaleDt, sTotalAmt, AgentCd) VALUES ('S1', '2024-03-05', 5000, NULL), "
         "('S2', '2024-06-01', 7000, 2)");
    Exec("INSERT INTO Good_AS (ASNo, ASStatus, E_Dt, ResultAmt, E_AgentCd, RegDt) VALUES "
         "('A1', '3', '2024-04-01', 8000, 2, '2024-03-30'), ('A2', '4', '2024-04-02', 9000, 2, '2024-03-30')");
  }
};

// A window test on the business above: the clock stands at 2024-03-17 10:00,
// the head office's user is logged in, and the windows named are unloaded
// after each test, in that order.
class SalesWindowTest : public SalesFixtureTest {
 protected:
  explicit SalesWindowTest(std::initializer_list<const char*> windows) : windows_(windows) {}
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2024-03-17 10:00");
    LoginAs(0);
    AddSalesFixture();
  }
  void TearDown() override {
    for (const char* n : windows_)
      if (auto* f = forms::Find(n)) f->Unload();
    MarrowbyTest::TearDown();
  }
  // Logs in staff member 7 (박담당) with the rights of `values`, rows of
  // AdminView (AdminCd, ModuleCd, IsRead, IsPrint).
  void LoginWithRights(const QString& values) {
    Exec("INSERT INTO Admin (AdminCd, AdminNm, LoginID, UseType) VALUES (7, '박담당', 'park', '0')");
    Exec("INSERT INTO AdminView (AdminCd, ModuleCd, IsRead, IsPrint) VALUES " + values);
    LoginAs(7, "1");
    LoadRights();
  }

 private:
  std::vector<const char*> windows_;
};
