// The order row's writers on their own: the period they move must find its
// goods free, and the contract numbers they give out are unique.
#include "core/DBConnect.h"
#include "database/procedures/order_write.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"

#include <gtest/gtest.h>
#include <random>

namespace {

class OrderRowWriters : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2030-03-10 09:00:00");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (1, '캠코더', '0', 'S-1'), "
         "(2, '삼각대', '0', 'S-2')");
    ASSERT_TRUE(DBOpenConnection());
  }
  // An order with one line per item; start and end as "YYYY-MM-DD HH:MM".
  qint64 AddOrder(const QString& status, const QString& start, const QString& end, const QList<int>& goods) {
    Exec("INSERT INTO RentOrder (RStatus, RType, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, RentCd) "
         "VALUES (?, '0', ?, ?, ?, ?, ?, ?, ?)",
         {status, start.left(10), start.mid(11, 2), start.mid(14, 2), end.left(10), end.mid(11, 2), end.mid(14, 2),
          QStringLiteral("T-%1").arg(++orders_)});
    const qint64 key = Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
    int seq = 0;
    for (int g : goods) Exec("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, RSerialNo) VALUES (?, ?, ?, ?)",
                             {key, ++seq, g, QStringLiteral("S-%1").arg(g)});
    return key;
  }
  // Calls a procedure with named arguments; the refusal's text, empty when
  // the call went through.
  QString Call(const QString& name, const QList<QPair<QString, QVariant>>& args, QVariant* rentKey = nullptr) {
    adodb::Command& cmd = DBNewProcedure(name);
    for (const auto& [n, v] : args)
      cmd.Append(cmd.CreateParameter(n, adodb::adVarChar, n == "@RentKey" ? adodb::adParamInputOutput : adodb::adParamInput,
                                     255, v));
    try {
      cmd.Execute();
    } catch (const adodb::DbError& e) {
      return e.Description();
    }
    if (rentKey) *rentKey = cmd.ParamValue(QStringLiteral("@RentKey"));
    return QString();
  }
  // The order form's save of the order row alone, as sU_Reserve (or
  // sI_Reserve without a key) receives it.
  QString WriteRow(const QVariant& key, const QString& status, const QString& start, const QString& end,
                   const QVariant& rentCd = {}, QVariant* newKey = nullptr, const QVariant& cust = {}) {
    return Call(key.isNull() ? "sI_Reserve" : "sU_Reserve",
                {{"@RentKey", key},
                 {"@CustCd", cust},
                 {"@RStatus", status},
                 {"@RType", "0"},
                 {"@RentCd", rentCd},
                 {"@S_Dt", start.left(10)},
                 {"@S_Time", start.mid(11, 2)},
                 {"@S_Min", start.mid(14, 2)},
                 {"@E_Dt", end.left(10)},
                 {"@E_Time", end.mid(11, 2)},
                 {"@E_Min", end.mid(14, 2)},
                 {"@AdminCd", 7}},
                newKey);
  }
  QString Period(qint64 key) {
    return Scalar("SELECT S_Dt || ' ' || S_Time || ':' || S_Min || ' - ' || E_Dt || ' ' || E_Time || ':' || E_Min "
                  "FROM RentOrder WHERE RentKey = ?",
                  {key})
        .toString();
  }
  int orders_ = 0;
};

const QString kClash = database::orders::ClashMessage(QStringLiteral("캠코더"), QStringLiteral("S-1"));

TEST_F(OrderRowWriters, TheOrderRowAloneRefusesAPeriodOrAReopeningThatClashes) {
  const qint64 other = AddOrder("0", "2030-03-20 10:00", "2030-03-22 10:00", {1});
  const qint64 own = AddOrder("0", "2030-03-15 10:00", "2030-03-17 10:00", {1, 2});

  // Moved onto the other booking: refused, nothing written.
  EXPECT_EQ(WriteRow(own, "0", "2030-03-15 10:00", "2030-03-21 10:00"), kClash);
  EXPECT_EQ(Period(own), "2030-03-15 10:00 - 2030-03-17 10:00");
  // Moved up to it, touching: free.
  EXPECT_EQ(WriteRow(own, "0", "2030-03-15 10:00", "2030-03-20 10:00"), QString());
  EXPECT_EQ(Period(own), "2030-03-15 10:00 - 2030-03-20 10:00");

  // A cancelled order over the other booking is taken back: refused.
  const qint64 cancelled = AddOrder("4", "2030-03-21 10:00", "2030-03-23 10:00", {1});
  EXPECT_EQ(WriteRow(cancelled, "0", "2030-03-21 10:00", "2030-03-23 10:00"), kClash);
  EXPECT_EQ(Scalar("SELECT RStatus FROM RentOrder WHERE RentKey = ?", {cancelled}).toString(), "4");
  // Staying cancelled, it may be edited; once the other booking is gone it may come back.
  EXPECT_EQ(WriteRow(cancelled, "4", "2030-03-21 10:00", "2030-03-24 10:00"), QString());
  Exec("UPDATE RentOrder SET RStatus = '4' WHERE RentKey = ?", {other});
  EXPECT_EQ(WriteRow(cancelled, "0", "2030-03-21 10:00", "2030-03-24 10:00"), QString());
}

TEST_F(OrderRowWriters, TheClaimPostingsReturnDateRefusesAClashAndStampsTheOrder) {
  LoginAs(7);
  const qint64 out = AddOrder("1", "2030-03-01 10:00", "2030-03-12 10:00", {1});
  const qint64 next = AddOrder("0", "2030-03-20 10:00", "2030-03-22 10:00", {1});
  auto post = [&](qint64 key, const char* day) {
    return Call("sU_RentOrder_SuSU_EDt", {{"@RentKey", key}, {"@E_Dt", day}, {"@AdminCd", 7}});
  };
  EXPECT_EQ(post(out, "2030-03-25"), kClash);
  EXPECT_EQ(Period(out), "2030-03-01 10:00 - 2030-03-12 10:00");
  EXPECT_TRUE(Scalar("SELECT EditDt FROM RentOrder WHERE RentKey = ?", {out}).isNull());

  EXPECT_EQ(post(out, "2030-03-18"), QString());
  EXPECT_EQ(Period(out), "2030-03-01 10:00 - 2030-03-18 10:00");
  const auto stamp = Query("SELECT UpdateAdminCd, EditDt FROM RentOrder WHERE RentKey = ?", {out}).rows.value(0);
  EXPECT_EQ(stamp.value(0).toInt(), 7);
  EXPECT_EQ(stamp.value(1).toString().left(16), "2030-03-10 09:00");
  // Only forward, and only while out.
  EXPECT_EQ(post(out, "2030-03-15"), QString());
  EXPECT_EQ(post(next, "2030-03-30"), QString());
  EXPECT_EQ(Period(out), "2030-03-01 10:00 - 2030-03-18 10:00");
  EXPECT_EQ(Period(next), "2030-03-20 10:00 - 2030-03-22 10:00");
}

TEST_F(OrderRowWriters, AutomaticNumbersSkipEveryNumberInUse) {
  const struct {
    const char* typed;
    const char* next[2];  // the automatic numbers of that day after it
  } cases[] = {
      {"020300310A0001", {"02030031000001", "02030031000002"}},
      // A letter among the last five, above every automatic number of the day.
      {"0203003105000X", {"02030031000003", "02030031000004"}},
      {"0-20300310-00033", {"02030031000034", "02030031000035"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The server's column holds 14 characters: a whole number with hyphens
    // is kept out there before any numbering.
    if (TestOnPostgres() && qstrlen(c.typed) > 14) continue;
    QVariant key;
    ASSERT_EQ(WriteRow(QVariant(), "0", "2030-03-15 10:00", "2030-03-17 10:00", c.typed, &key), QString());
    for (const char* want : c.next) {
      ASSERT_EQ(WriteRow(QVariant(), "0", "2030-03-15 10:00", "2030-03-17 10:00", {}, &key), QString());
      EXPECT_EQ(Scalar("SELECT RentCd FROM RentOrder WHERE RentKey = ?", {key}).toString(), want);
    }
  }
  const auto dupes = Query("SELECT REPLACE(RentCd, '-', ''), COUNT(*) FROM RentOrder GROUP BY REPLACE(RentCd, '-', '') "
                           "HAVING COUNT(*) > 1");
  EXPECT_TRUE(dupes.rows.isEmpty()) << dupes.rows.value(0).value(0).toString().toStdString();
}

// --- points of an order moved to another customer ----------------------------

class MovedPoints : public OrderRowWriters {
 protected:
  // A customer with `total` points, none spent.
  qint64 AddCustomer(qint64 total) {
    Exec("INSERT INTO Customer (CustNm, TPoint, UsePoint) VALUES ('고객', ?, 0)", {total});
    return Scalar("SELECT MAX(CustCd) FROM Customer").toLongLong();
  }
  qint64 OrderOf(qint64 cust, int good) {
    const qint64 key = AddOrder("1", "2030-03-10 10:00", "2030-03-12 10:00", {good});
    Exec("UPDATE RentOrder SET CustCd = ? WHERE RentKey = ?", {cust == 0 ? QVariant() : QVariant(cust), key});
    return key;
  }
  QString Move(qint64 key, qint64 cust) {
    return WriteRow(key, "1", "2030-03-10 10:00", "2030-03-12 10:00", {}, nullptr,
                    cust == 0 ? QVariant() : QVariant(cust));
  }
  // The refusal's text of a statement, empty when it went through.
  QString Run(const QString& sql, const QVariantList& args) {
    try {
      gAdoConn->Execute(sql, args);
    } catch (const adodb::DbError& e) {
      return e.Description();
    }
    return QString();
  }
  QString Pay(qint64 key, qint64 amount, int means = 65) {
    return Run("EXEC sI_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?",
               {key, QVariant(), QVariant(), "0", "203003", "2030-03-10", 2, means, amount, QVariant(), 7});
  }
  // Every customer's spent points against the points payments kept for them:
  // empty when they agree and none spent more than they have.
  QString PointsOutOfBooks() {
    QString out;
    const auto rows = Query("SELECT C.CustCd, COALESCE(C.UsePoint, 0), COALESCE(C.TPoint, 0), "
                            "(SELECT COALESCE(SUM(P.PaidAmt), 0) FROM OrderPayment P WHERE P.CustCd = C.CustCd "
                            "AND P.PayStatus = '0' AND P.PaidType = 65) FROM Customer C ORDER BY C.CustCd");
    for (const auto& r : rows.rows) {
      const qint64 used = r[1].toLongLong(), total = r[2].toLongLong(), paid = r[3].toLongLong();
      if (used != paid || used > total)
        out += QStringLiteral("customer %1: UsePoint %2, points payments %3, TPoint %4; ")
                   .arg(r[0].toLongLong()).arg(used).arg(paid).arg(total);
    }
    return out;
  }
};

// A move takes the points along only where the new customer's balance holds
// them; otherwise the move is refused, naming the points, and nothing moves.
TEST_F(MovedPoints, AMovedOrderTakesItsPointsOnlyWithinTheNewCustomersBalance) {
  const struct {
    const char* what;
    qint64 total, used;
    const char* refusal;  // nullptr: moved
  } cases[] = {
      {"no points", 0, 0, "포인트 부족 : 이 대여건의 포인트 결제 3,402을(를) 옮길 고객의 포인트 잔액(0)이 부족합니다. "
                          "고객을 확인하여 주십시오.!!!"},
      {"a balance one short", 5000, 1599, "포인트 부족 : 이 대여건의 포인트 결제 3,402을(를) 옮길 고객의 포인트 잔액(3,401)이 "
                                          "부족합니다. 고객을 확인하여 주십시오.!!!"},
      {"the balance exactly", 5000, 1598, nullptr},
  };
  int good = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int g : {10 + good, 11 + good})
      Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, '조명', '0', ?)",
           {g, QStringLiteral("S-%1").arg(g)});
    const qint64 from = AddCustomer(5000), to = AddCustomer(c.total);
    // What the new customer has spent, on an order of their own.
    if (c.used > 0) ASSERT_EQ(Pay(OrderOf(to, 11 + good), c.used), QString());
    const qint64 key = OrderOf(from, 10 + good);
    good += 2;
    ASSERT_EQ(Pay(key, 3402), QString());
    ASSERT_EQ(Pay(key, 1000, 63), QString());  // cash moves with the order, taking no points
    EXPECT_EQ(Move(key, to), c.refusal ? QString::fromUtf8(c.refusal) : QString());
    const qint64 owner = c.refusal ? from : to;
    EXPECT_EQ(Scalar("SELECT CustCd FROM RentOrder WHERE RentKey = ?", {key}).toLongLong(), owner);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE RentKey = ? AND CustCd = ?", {key, owner}).toInt(), 2);
    EXPECT_EQ(Scalar("SELECT UsePoint FROM Customer WHERE CustCd = ?", {from}).toLongLong(), c.refusal ? 3402 : 0);
    EXPECT_EQ(Scalar("SELECT UsePoint FROM Customer WHERE CustCd = ?", {to}).toLongLong(),
              c.used + (c.refusal ? 0 : 3402));
    EXPECT_EQ(PointsOutOfBooks(), QString());
  }
}

// Points payments written, changed and deleted, and their orders moved
// between customers and to none, at random: after every write each
// customer's UsePoint is the sum of their points payments and within TPoint.
TEST_F(MovedPoints, AWalkOfPointsWritesKeepsUsePointTheSumOfThePointsPayments) {
  const qint64 customers[] = {AddCustomer(0), AddCustomer(3000), AddCustomer(20000)};
  QList<qint64> orders;
  for (int i = 0; i < 3; ++i) {
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, '조명', '0', ?)",
         {20 + i, QStringLiteral("S-%1").arg(20 + i)});
    orders << OrderOf(customers[1 + i % 2], 20 + i);
  }
  std::mt19937 random(128);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  int written = 0;
  for (int step = 0; step < 400; ++step) {
    const QList<qint64> payments = [&] {
      QList<qint64> ids;
      for (const auto& r : Query("SELECT OrderPayID FROM OrderPayment ORDER BY OrderPayID").rows) ids << r[0].toLongLong();
      return ids;
    }();
    const qint64 amount = 100 * (1 + pick(40));
    const int means = pick(3) == 0 ? 63 : 65;
    QString refusal;
    switch (payments.isEmpty() ? 0 : pick(4)) {
      case 0: refusal = Pay(orders[pick(3)], amount, means); break;
      case 1:
        refusal = Run("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?",
                      {payments[pick(int(payments.size()))], "0", "203003", "2030-03-11", 2, means, amount, QVariant(), 7});
        break;
      case 2: refusal = Run("EXEC sD_OrderPayment ?", {payments[pick(int(payments.size()))]}); break;
      default: {
        const int to = pick(4);
        refusal = Move(orders[pick(3)], to == 3 ? 0 : customers[to]);
      }
    }
    if (refusal.isEmpty()) ++written;
    const QString out = PointsOutOfBooks();
    ASSERT_EQ(out, QString()) << "step " << step << (refusal.isEmpty() ? "" : ", refused: ") << refusal.toStdString();
  }
  EXPECT_GT(written, 100);  // the walk wrote, not only refused
}

}  // namespace
