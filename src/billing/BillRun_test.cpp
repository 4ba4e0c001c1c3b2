// The bill run over more bills than one statement writes: every bill and
// every billed customer's totals, or, after a fault anywhere in the run,
// nothing at all and the faulty rental named.
#include "billing/BillRun.h"

#include "core/DBConnect.h"
#include "database/procedures/customers.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

// 250 monthly rentals out since May 2024, of 60 customers, the rent of the
// i-th 1,000 + i; billed for June.
class BillRunTest : public MarrowbyTest {
 protected:
  static constexpr int kRentals = 250, kCustomers = 60;
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-05-10 14:30"));
    for (int c = 0; c < kCustomers; ++c) {
      Exec("INSERT INTO Customer (CustNm) VALUES (?)", {QStringLiteral("고객%1").arg(c)});
      customers_ << Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    }
    for (int i = 0; i < kRentals; ++i) {
      Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, CustCd, RentToTalAmt, RentAmt) "
           "VALUES ('1', '1', ?, '2024-05-01', '2024-05-01', ?, ?, ?)",
           {QStringLiteral("M%1").arg(i), customers_[i % kCustomers], 1000 + i, 1000 + i});
      run_ << billing::MonthBill{Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong(), customers_[i % kCustomers],
                                 1000 + i};
    }
  }
  bool Run(const QList<billing::MonthBill>& bills, QList<int>* steps = nullptr) {
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = billing::WriteMonthBills("202406", bills, [steps](int n) {
      if (steps) *steps << n;
    });
    DBCloseAll();
    return ok;
  }
  QString Bills() {
    return Scalar("SELECT COUNT(*) || '/' || COUNT(DISTINCT RentKey) || '/' || COALESCE(SUM(PaidAmt), 0) "
                  "FROM OrderPayment WHERE ReqMonth = '202406' AND PayStatus = '1' AND PayType = 2 "
                  "AND CashCd IS NULL")
        .toString();
  }
  qint64 Owed() { return Scalar("SELECT COALESCE(SUM(T_DelayAmt), 0) FROM Customer").toLongLong(); }
  QList<qint64> customers_;
  QList<billing::MonthBill> run_;
};

TEST_F(BillRunTest, EveryBillIsWrittenForTheOrdersCustomerAndEachTotalAgrees) {
  // A customer given wrongly: the bill is the order's customer's.
  run_[7].custCd = customers_[0];
  QList<int> steps;
  ASSERT_TRUE(Run(run_, &steps));
  EXPECT_EQ(steps, (QList<int>{100, 200, 250}));
  const qint64 all = kRentals * 1000 + kRentals * (kRentals - 1) / 2;
  EXPECT_EQ(Bills(), QStringLiteral("%1/%1/%2").arg(kRentals).arg(all));
  EXPECT_EQ(Owed(), all);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE ") +
                   database::customers::TotalsDisagreeSql(QStringLiteral("C")))
                .toInt(),
            0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey "
                   "WHERE P.CustCd <> R.CustCd OR P.PaidAmt <> R.RentAmt OR R.BilledAmt <> R.RentAmt")
                .toInt(),
            0);
  // Run again, the month is billed: refused, nothing more written.
  ClearMessages();
  EXPECT_FALSE(Run(run_.mid(0, 1)));
  EXPECT_EQ(Bills(), QStringLiteral("%1/%1/%2").arg(kRentals).arg(all));
}

TEST_F(BillRunTest, AFaultInALaterHundredWritesNoBillOfTheRunAndNamesTheRental) {
  const struct {
    const char* what;
    std::function<void()> fault;
    QString message;
  } cases[] = {
      {"cancelled after the listing",
       [this] { Exec("UPDATE RentOrder SET RStatus = '4' WHERE RentCd = 'M180'"); },
       "☞ : 청구작성 : 계약번호 M180은(는) 해당 월의 청구대상이 아니거나 이미 청구되었습니다."},
      {"rent changed after the listing",
       [this] { Exec("UPDATE RentOrder SET RentAmt = 12345 WHERE RentCd = 'M180'"); },
       "☞ : 청구작성 : 계약번호 M180의 월 대여료가 조회 후 12,345원으로 변경되었습니다. 다시 조회하여 주십시오."},
      {"listed twice", [this] { run_ << run_[180]; },
       "☞ : 청구작성 : 계약번호 M180은(는) 해당 월의 청구대상이 아니거나 이미 청구되었습니다."},
      {"deleted after the listing", [this] { Exec("DELETE FROM RentOrder WHERE RentCd = 'M180'"); },
       "☞ : 청구작성 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."},
  };
  const QList<billing::MonthBill> listed = run_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run_ = listed;
    Exec("UPDATE RentOrder SET RStatus = '1', RentAmt = RentToTalAmt");
    c.fault();
    ClearMessages();
    EXPECT_FALSE(Run(run_));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages()[0].text, c.message);
    EXPECT_EQ(Bills(), "0/0/0");
    EXPECT_EQ(Owed(), 0);
  }
}

}  // namespace
