#include "core/DBConnect.h"
#include "database/procedures/customers.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>

namespace {

class PaymentProcTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    LoginAs(0);
    FixClock(QStringLiteral("2024-05-10 14:30"));
    Exec("INSERT INTO Customer (CustNm) VALUES ('홍길동')");
    cust_ = Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
    Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt) VALUES ('1', '0', ?, 50000)", {cust_});
    key_ = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  }
  // The eleven arguments of a paid claim deposit, with one of them replaced.
  QVariantList Args(int index = -1, const QVariant& value = {}) const {
    QVariantList a{key_, QVariant(), QVariant(), "0", "202405", "2024-05-20", 2, 63, 10200, "P-100", 7};
    if (index >= 0) a[index] = value;
    return a;
  }
  // The refusal's text, empty when the call went through.
  QString Call(const QVariantList& args) {
    ClearMessages();
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = DBExecute(QStringLiteral("EXEC sI_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"), args);
    DBCloseAll();
    if (ok) return QString();
    return Messages().isEmpty() ? QStringLiteral("?") : Messages().last().text;
  }
  qint64 cust_ = 0, key_ = 0;
};

TEST_F(PaymentProcTest, InsertsTheRowWithTheOrdersCustomerAndTheTime) {
  ASSERT_EQ(Call(Args()), QString());
  const auto rows = Query("SELECT RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
                          "Remark, AdminCd, RegDt FROM OrderPayment");
  ASSERT_EQ(rows.rows.size(), 1);
  const QVariantList& r = rows.rows[0];
  EXPECT_EQ(r[0].toLongLong(), key_);
  EXPECT_EQ(r[1].toLongLong(), cust_);  // none given: the order's
  // The payment's cash-book row, written with it.
  const auto cash = Query("SELECT CashType, CashIAmt, CashTypeCd, CashPayType, CashTargetNm, RentKey, Remark "
                          "FROM CashPayment WHERE CashCd = ?",
                          {r[2]})
                        .rows;
  ASSERT_EQ(cash.size(), 1);
  EXPECT_EQ(cash[0][0].toString(), "0");
  EXPECT_EQ(cash[0][1].toLongLong(), 10200);
  EXPECT_EQ(cash[0][2].toInt(), 2);
  EXPECT_EQ(cash[0][3].toInt(), 63);
  EXPECT_EQ(cash[0][4].toString(), "홍길동");
  EXPECT_EQ(cash[0][5].toLongLong(), key_);
  EXPECT_EQ(cash[0][6].toString(), "P-100");
  EXPECT_EQ(r[3].toString(), "0");
  EXPECT_EQ(r[4].toString(), "202405");
  EXPECT_EQ(r[5].toString(), "2024-05-20");
  EXPECT_EQ(r[6].toInt(), 2);
  EXPECT_EQ(r[7].toInt(), 63);
  EXPECT_EQ(r[8].toLongLong(), 10200);
  EXPECT_EQ(r[9].toString(), "P-100");
  EXPECT_EQ(r[10].toInt(), 7);
  EXPECT_EQ(r[11].toString().left(16), "2024-05-10 14:30");
}

TEST_F(PaymentProcTest, RefusesWhatNoListCouldRead) {
  const struct {
    int index;
    QVariant value;
    const char* text;
  } cases[] = {
      {0, 999999, "☞ : 수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."},
      {0, QVariant(), "☞ : 수납저장 : 해당 대여건이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오."},
      {3, "5", "☞ : 수납저장 : 수납구분이 올바르지 않습니다."},
      {4, "2024-5", "☞ : 수납저장 : 정산월이 올바르지 않습니다."},
      {4, "202413", "☞ : 수납저장 : 정산월이 올바르지 않습니다."},
      {8, -1, "☞ : 수납저장 : 금액은 0보다 커야 합니다."},
      {8, 0, "☞ : 수납저장 : 금액은 0보다 커야 합니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Call(Args(c.index, c.value)), QString::fromUtf8(c.text));
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(), 0);
}

// The order row keeps its paid and billed sums through every kind of change
// to its payments, and a payment moved to another order moves its amount.
TEST_F(PaymentProcTest, TheOrderKeepsItsPaidAndBilledSums) {
  Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt) VALUES ('1', '1', ?, 90000)", {cust_});
  const qint64 other = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  const auto sums = [&](qint64 key) {
    const auto r = Query("SELECT NetPaidAmt, BilledAmt FROM RentOrder WHERE RentKey = ?", {key});
    return std::pair<qint64, qint64>(r.rows[0][0].toLongLong(), r.rows[0][1].toLongLong());
  };
  using Sums = std::pair<qint64, qint64>;
  const struct {
    const char* sql;
    Sums first, second;
  } steps[] = {
      {"INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (:k, '0', 30000)", {30000, 0}, {0, 0}},
      {"INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (:k, '1', 20000)", {30000, 20000}, {0, 0}},
      {"INSERT INTO OrderPayment (RentKey, PayStatus, PaidAmt) VALUES (:k, '2', 5000)", {25000, 20000}, {0, 0}},
      // the bill is paid
      {"UPDATE OrderPayment SET PayStatus = '0' WHERE PayStatus = '1'", {45000, 0}, {0, 0}},
      {"UPDATE OrderPayment SET PaidAmt = 7000 WHERE PayStatus = '2'", {43000, 0}, {0, 0}},
      {"UPDATE OrderPayment SET RentKey = :o WHERE PayStatus = '2'", {50000, 0}, {-7000, 0}},
      {"DELETE FROM OrderPayment WHERE RentKey = :k", {0, 0}, {-7000, 0}},
      {"DELETE FROM OrderPayment", {0, 0}, {0, 0}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.sql);
    QString sql = QString::fromUtf8(s.sql);
    sql.replace(QStringLiteral(":k"), QString::number(key_)).replace(QStringLiteral(":o"), QString::number(other));
    Exec(sql);
    EXPECT_EQ(sums(key_), s.first);
    EXPECT_EQ(sums(other), s.second);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") +
                     database::customers::StoredSumsDisagreeSql(QStringLiteral("R")))
                  .toInt(),
              0);
  }
}

// An edit keeps the order, the customer and the cash-book link, stamps who
// changed it, refuses a row that is gone and checks its fields as an insert.
TEST_F(PaymentProcTest, AnEditKeepsTheLinksAndRefusesARowThatIsGone) {
  // A cash-book row posted elsewhere would have two owners.
  EXPECT_EQ(Call(Args(2, 55)), "☞ : 수납저장 : 수납내역의 현금출납은 수납내역과 함께 등록됩니다.");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment").toInt(), 0);
  ASSERT_EQ(Call(Args()), QString());
  const qint64 cashCd = Scalar("SELECT CashCd FROM OrderPayment").toLongLong();
  const qint64 id = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  const auto update = [&](const QVariantList& args) {
    ClearMessages();
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"), args);
    DBCloseAll();
    return ok ? QString() : Messages().last().text;
  };
  FixClock(QStringLiteral("2024-05-11 09:00"));
  EXPECT_EQ(update({id, "2", "202406", "", 3, QVariant(), 4000, " ", 9}), QString());
  const auto r = Query("SELECT RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PayType, PaidType, PaidAmt, "
                       "Remark, AdminCd, UpdateAdminCd, EditDt FROM OrderPayment")
                     .rows;
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0][0].toLongLong(), key_);
  EXPECT_EQ(r[0][1].toLongLong(), cust_);
  EXPECT_EQ(r[0][2].toLongLong(), cashCd);
  EXPECT_EQ(Scalar("SELECT CashOAmt FROM CashPayment WHERE CashCd = ?", {cashCd}).toLongLong(), 4000);
  EXPECT_EQ(r[0][3].toString(), "2");
  EXPECT_EQ(r[0][4].toString(), "202406");
  EXPECT_TRUE(r[0][5].isNull());
  EXPECT_EQ(r[0][6].toInt(), 3);
  EXPECT_TRUE(r[0][7].isNull());
  EXPECT_EQ(r[0][8].toLongLong(), 4000);
  EXPECT_TRUE(r[0][9].isNull());
  EXPECT_EQ(r[0][10].toInt(), 7);
  EXPECT_EQ(r[0][11].toInt(), 9);
  EXPECT_EQ(r[0][12].toString().left(16), "2024-05-11 09:00");
  EXPECT_EQ(Scalar("SELECT NetPaidAmt FROM RentOrder WHERE RentKey = ?", {key_}).toLongLong(), -4000);

  EXPECT_EQ(update({id, "0", "202406", "", 3, QVariant(), 0, "", 9}), "☞ : 수납저장 : 금액은 0보다 커야 합니다.");
  EXPECT_EQ(update({id + 1, "0", "202406", "", 3, QVariant(), 10, "", 9}),
            "☞ : 수납저장 : 해당 수납내역이 없습니다. 다른 곳에서 삭제되었는지 확인하여 주십시오.");
  EXPECT_EQ(Scalar("SELECT PaidAmt FROM OrderPayment").toLongLong(), 4000);
}

// A rental payment's cash row stays in the branch where it was taken: an
// edit from another branch that changes no amount, means or day leaves it
// there; one that changes the amount or the day books it where it is taken
// now.
TEST_F(PaymentProcTest, AnEditFromAnotherBranchMovesTheCashRowOnlyWithItsMoney) {
  Exec("INSERT INTO Admin (AdminCd, AdminNm, AgentCd) VALUES (7, '부산직원', 3), (9, '대구직원', 4)");
  ASSERT_EQ(Call(Args()), QString());
  const qint64 id = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  const qint64 cashCd = Scalar("SELECT CashCd FROM OrderPayment").toLongLong();
  const auto branch = [&] { return Scalar("SELECT AgentCd FROM CashPayment WHERE CashCd = ?", {cashCd}); };
  EXPECT_EQ(branch().toInt(), 3);
  const struct {
    const char* what;
    QVariantList args;  // @PayStatus ... @AdminCd
    QVariant branch;    // after the edit
  } cases[] = {
      {"the memo only, from branch 4", {"0", "202405", "2024-05-20", 2, 63, 10200, "확인함", 9}, 3},
      {"the memo only, from the head office", {"0", "202405", "2024-05-20", 2, 63, 10200, "본사", 0}, 3},
      {"the amount, from branch 4", {"0", "202405", "2024-05-20", 2, 63, 12000, "본사", 9}, 4},
      {"the day, from the head office", {"0", "202405", "2024-05-21", 2, 63, 12000, "본사", 0}, QVariant()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearMessages();
    ASSERT_TRUE(DBOpenConnection());
    EXPECT_TRUE(DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"), QVariantList{id} + c.args));
    DBCloseAll();
    EXPECT_EQ(branch().isNull(), c.branch.isNull());
    if (!c.branch.isNull()) EXPECT_EQ(branch().toInt(), c.branch.toInt());
    EXPECT_EQ(Scalar("SELECT CashCd FROM OrderPayment").toLongLong(), cashCd);
  }
}

// One unpaid bill per order and month: a second, new or by an edit, is refused.
TEST_F(PaymentProcTest, AnOrderHasOneUnpaidBillAMonth) {
  const QString second = "☞ : 수납저장 : 해당 정산월의 미수(청구)내역이 이미 있습니다. 확인하여 주십시오.";
  ASSERT_EQ(Call(Args(3, "1")), QString());
  const qint64 bill = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  EXPECT_EQ(Call(Args(3, "1")), second);
  EXPECT_EQ(Call(Args()), QString());  // a payment of the month is no bill
  QVariantList june = Args(3, "1");
  june[4] = "202406";
  ASSERT_EQ(Call(june), QString());
  const qint64 juneBill = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  const auto update = [&](qint64 id, const QString& month) {
    ClearMessages();
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                              {id, "1", month, "", 2, QVariant(), 9000, "", 9});
    DBCloseAll();
    return ok ? QString() : Messages().last().text;
  };
  EXPECT_EQ(update(juneBill, "202405"), second);
  EXPECT_EQ(update(bill, "202405"), QString());  // the bill itself may change
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1'").toInt(), 2);
}

// Points paid are taken from the balance inside the procedure, for a new row
// and an edit alike, and go back when the row stops being a points payment
// or is deleted.
TEST_F(PaymentProcTest, PointsAreBookedAndCheckedAgainstTheBalance) {
  Exec("UPDATE Customer SET TPoint = 10000, UsePoint = 2000 WHERE CustCd = ?", {cust_});
  const auto used = [&] { return Scalar("SELECT UsePoint FROM Customer WHERE CustCd = ?", {cust_}).toLongLong(); };
  const QString refused = "☞ : 포인트 부족 : 정산하실 금액이 포인트 잔액보다 많습니다. 확인하여 주십시오.!!!";
  QVariantList a = Args(7, 65);
  a[8] = 8001;
  EXPECT_EQ(Call(a), refused);
  EXPECT_EQ(used(), 2000);
  a[8] = 8000;
  EXPECT_EQ(Call(a), QString());
  EXPECT_EQ(used(), 10000);
  const qint64 id = Scalar("SELECT MAX(OrderPayID) FROM OrderPayment").toLongLong();
  const auto update = [&](const QString& status, const QVariant& means, qint64 amount) {
    ClearMessages();
    EXPECT_TRUE(DBOpenConnection());
    const bool ok = DBExecute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                              {id, status, "202405", "2024-05-20", 2, means, amount, QVariant(), 7});
    DBCloseAll();
    return ok ? QString() : Messages().last().text;
  };
  // An edit is checked on the balance with its own points given back.
  EXPECT_EQ(update("0", 65, 8001), refused);
  EXPECT_EQ(used(), 10000);
  EXPECT_EQ(update("0", 65, 5000), QString());
  EXPECT_EQ(used(), 7000);
  EXPECT_EQ(update("1", 65, 8000), QString());  // a bill takes no points
  EXPECT_EQ(used(), 2000);
  EXPECT_EQ(update("0", 65, 8000), QString());
  EXPECT_EQ(used(), 10000);
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_TRUE(DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {id}));
  DBCloseAll();
  EXPECT_EQ(used(), 2000);
}

}  // namespace
