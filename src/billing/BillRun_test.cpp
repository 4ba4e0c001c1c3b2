// The bill run over more bills than one statement writes: every bill and
// every billed customer's totals, or, after a fault anywhere in the run,
// nothing at all and the faulty rental named.
#include "billing/BillRun.h"

#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/procedures/billing.h"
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
    CountCustomerTotals();
  }
  // The orders go in by hand: their customers' totals counted as the order
  // save keeps them, for the run to add its bills to.
  void CountCustomerTotals() {
    ASSERT_TRUE(DBOpenConnection());
    database::customers::UpdateAllCustomerTotals(*gAdoConn);
    DBCloseAll();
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
  // Every row of every table, each table's rows sorted, without the
  // payments' own keys: whatever a bill run writes or changes, directly or
  // by a trigger.
  QStringList Written() {
    QStringList out;
    const char* const tables =
        TestOnPostgres() ? "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                           "AND table_type = 'BASE TABLE' ORDER BY 1"
                         : "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY 1";
    for (const QVariantList& t : Query(tables).rows) {
      const adodb::ResultData all = Query(QStringLiteral("SELECT * FROM %1").arg(t[0].toString()));
      QStringList rows;
      for (const QVariantList& row : all.rows) {
        QStringList cells;
        for (int c = 0; c < row.size(); ++c)
          if (all.columns.value(c).compare(u"OrderPayID", Qt::CaseInsensitive) != 0)
            cells << (row[c].isNull() ? QStringLiteral("-") : row[c].toString());
        rows << cells.join(u'|');
      }
      rows.sort();
      for (const QString& r : rows) out << t[0].toString().toLower() + u':' + r;
    }
    return out;
  }
  // The sales sums as a fresh count from the orders and payments has them.
  void ExpectSalesSumsOfAFreshCount() {
    for (const char* fresh :
         {"SELECT COUNT(*) FROM (SELECT * FROM SalesDaySums EXCEPT SELECT * FROM SalesDaySumsSource) D",
          "SELECT COUNT(*) FROM (SELECT * FROM SalesDaySumsSource EXCEPT SELECT * FROM SalesDaySums) D",
          "SELECT COUNT(*) FROM (SELECT * FROM SalesOrderSums EXCEPT SELECT * FROM SalesOrderSumsSource) D"})
      EXPECT_EQ(Scalar(fresh).toInt(), 0) << fresh;
  }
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

// The run holds the payment trigger and adds each hundred's bills to their
// orders' sums itself: the rows come out as those of billing each rental
// alone, where the trigger adds them, over orders already paid and billed.
TEST_F(BillRunTest, TheRunWritesWhatBillingEachRentalAloneWrites) {
  for (int i = 0; i < kRentals; i += 7) {
    const qint64 key = run_[i].rentKey;
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt, PaidDt) "
         "VALUES (?, ?, '1', '202405', 2, ?, NULL)", {key, customers_[i % kCustomers], 1000 + i});
    Exec("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt, PaidDt) "
         "VALUES (?, ?, ?, '202405', 1, ?, '2024-05-09')", {key, customers_[i % kCustomers], i % 2 ? "0" : "2", 300 + i});
  }
  ASSERT_TRUE(DBOpenConnection());
  database::customers::UpdateAllCustomerTotals(*gAdoConn);
  DBCloseAll();
  const QStringList before = Written();
  ASSERT_TRUE(Run(run_));
  const QStringList byRun = Written();
  ASSERT_NE(byRun, before);
  // The run recounts its orders' sales sums itself, and the comparison
  // below covers them: the bills change the orders' rows and the day sums
  // (not the paid days, which hold no unpaid bill).
  for (const char* sales : {"salesordersums:", "salesdaysums:"})
    EXPECT_NE(byRun.filter(QLatin1String(sales)), before.filter(QLatin1String(sales))) << sales;
  EXPECT_TRUE(byRun.filter(QLatin1String("salesdaychange:")).isEmpty());
  // Taken back through the delete trigger, the orders are as they were.
  Exec("DELETE FROM OrderPayment WHERE ReqMonth = '202406'");
  ASSERT_TRUE(DBOpenConnection());
  database::customers::UpdateAllCustomerTotals(*gAdoConn);
  ASSERT_EQ(Written(), before);
  for (const billing::MonthBill& b : run_)
    ASSERT_TRUE(DBExecute("EXEC sI_Charge ?, ?, ?, ?, ?", {b.rentKey, QVariant(), "202406", b.amount, 0}));
  DBCloseAll();
  EXPECT_EQ(Written(), byRun);
}

// A refused run whose transaction goes on leaves the triggers keeping the
// sums, and the sales sums, of the payments written after it.
TEST_F(BillRunTest, ARefusedRunLeavesTheTriggerKeepingTheSums) {
  Exec("UPDATE RentOrder SET RStatus = '4' WHERE RentCd = 'M180'");
  CountCustomerTotals();
  QList<database::billing::MonthCharge> charges;
  for (const billing::MonthBill& b : run_) charges.append({b.rentKey, b.amount});
  ASSERT_TRUE(DBOpenConnection());
  gAdoConn->BeginTrans();
  EXPECT_THROW(database::billing::WriteMonthCharges(*gAdoConn, "202406", charges, 0), adodb::DbError);
  gAdoConn->Execute("INSERT INTO OrderPayment (RentKey, CustCd, PayStatus, ReqMonth, PayType, PaidAmt) "
                    "VALUES (?, ?, '1', '202407', 2, 555)",
                    {run_[3].rentKey, customers_[3]});
  gAdoConn->CommitTrans();
  DBCloseAll();
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PaymentSumsHeld").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT BilledAmt FROM RentOrder WHERE RentKey = ?", {run_[3].rentKey}).toLongLong(),
            run_[3].amount + 555);
  EXPECT_EQ(Scalar("SELECT LastReqMonth FROM SalesOrderSums WHERE RentKey = ?", {run_[3].rentKey}).toString(),
            QStringLiteral("202407"));
  // The first hundred's bills stay, and so do their sales sums, as a fresh
  // count has them, and their customers' totals (but the one whose bill
  // went in by hand).
  ExpectSalesSumsOfAFreshCount();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE C.CustCd <> ? AND ") +
                       database::customers::TotalsDisagreeSql(QStringLiteral("C")),
                   {customers_[3]})
                .toInt(),
            0);
}

// A run of more bills than one recount takes (a thousand orders): those
// past the first thousand are summed and recounted too, and the changes of
// orders of the same days, statuses and branches add up onto their day rows.
TEST_F(BillRunTest, ARunOfMoreThanAThousandBillsKeepsEverySum) {
  for (int i = kRentals; i < 1050; ++i) {
    const QString start = QStringLiteral("2024-05-0%1").arg(1 + i % 7);
    Exec("INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, E_Dt, CustCd, RentToTalAmt, RentAmt) "
         "VALUES ('1', '1', ?, ?, ?, ?, ?, ?, ?)",
         {QStringLiteral("M%1").arg(i), start, start, i % 3 ? QVariant() : QVariant("2024-12-31"),
          customers_[i % kCustomers], 1000 + i, 1000 + i});
    run_ << billing::MonthBill{Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong(), customers_[i % kCustomers],
                               1000 + i};
  }
  QList<int> steps;
  ASSERT_TRUE(Run(run_, &steps));
  EXPECT_EQ(steps.size(), 11);
  const qint64 all = 1050 * 1000 + 1050 * 1049 / 2;
  EXPECT_EQ(Bills(), QStringLiteral("1050/1050/%1").arg(all));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RentOrder WHERE BilledAmt <> RentAmt").toInt(), 0);
  EXPECT_EQ(Owed(), all);
  ExpectSalesSumsOfAFreshCount();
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
