/*
 * Saves orders through WriteOrder on a test database, then reads the tables to see what was stored
 * or left alone. A test takes a ready order from Order, changes what it is about, saves it on the
 * shared connection opened in SetUp and compares rows and the WriteResult. The tests with
 * competing or killed programs close that connection and judge helper programs by the counts they
 * print. A second fixture calls the payment and blacklist procedures directly.
 */
#include "orders/OrderWrite.h"

#include "core/DBConnect.h"
#include "core/ModVendorDb.h"
#include "database/procedures/order_write.h"
#include "tests/support/MarrowbyTest.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

class OrderWriteTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    // Fixed before the connection opens, since that is when the server takes the clock over; the
    // expected stamps and the day inside the contract numbers come from this time.
    FixClock("2031-03-02 09:15:00");
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (1, '캠코더', '0', 'S-1'), "
         "(2, '삼각대', '0', 'S-2'), (3, '조명', '0', 'S-3')");
    ASSERT_TRUE(DBOpenConnection());
  }

  // The times are cut by position: "2031-03-10 10:00" gives the day from its first ten characters,
  // hour "10" from position 11 and minute "00" from 14. The status stays "0", so the goods are
  // checked for clashes, and without a CustCd the save inserts a new customer. The header's
  // amounts are fixed and equal the lines' sum for three goods only.
  static orders::OrderWrite Order(const QString& start, const QString& end, const QList<int>& goods) {
    orders::OrderWrite o;
    o.customer.CustNm = QStringLiteral("홍길동");
    o.customer.HPhoneNo = QStringLiteral("010-1234-5678");
    o.customer.AdminCd = 7;
    o.header.OrderDt = QStringLiteral("2031-03-02");
    o.header.S_Dt = start.left(10);
    o.header.S_Time = start.mid(11, 2);
    o.header.S_Min = start.mid(14, 2);
    o.header.E_Dt = end.left(10);
    o.header.E_Time = end.mid(11, 2);
    o.header.E_Min = end.mid(14, 2);
    o.header.RentAmt = 30000;
    o.header.RentToTalAmt = 33000;
    o.header.AdminCd = 7;
    for (int g : goods) {
      orders::OrderLine l;
      l.GoodCd = g;
      l.RSerialNo = QStringLiteral("S-%1").arg(g);
      l.GoodAmt = 10000;
      l.GoodVat = 1000;
      o.lines << l;
    }
    return o;
  }
  static orders::OrderWrite Order(const QList<int>& goods) {
    return Order(QStringLiteral("2031-03-10 10:00"), QStringLiteral("2031-03-12 10:00"), goods);
  }

  qint64 Count(const char* table) { return Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }
  QList<QVariantList> Lines(qint64 key) {
    return Query("SELECT RSeq, GoodCd, GoodAmt FROM RentOrderSub WHERE RentKey = ? ORDER BY RSeq", {key}).rows;
  }
  // The server takes the program's clock when a connection opens.
  void Later(const char* when) {
    // Reopening carries the new time to the server. A failed ASSERT_TRUE returns from this helper
    // only; the calling test runs on.
    FixClock(when);
    ASSERT_TRUE(DBOpenConnection());
  }
  void ManualNumbers() { Exec("INSERT INTO Setup (SetupNo, AutoOrderNo) VALUES (1, '0')"); }
};

// "02031030200001" reads as type 0, day 20310302 and serial 00001. The last save comes after the
// clock has moved to 3 March, so its serial starts at 00001 again although another order is
// already stored.
TEST_F(OrderWriteTest, NewOrderThenItsUpdate) {
  orders::OrderWrite o = Order({1, 2, 3});
  const orders::WriteResult r = orders::WriteOrder(o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_GT(r.rentKey, 0);
  EXPECT_GT(r.custCd, 0);
  // Automatic numbering: rental type, the day and the day's first serial.
  EXPECT_EQ(r.rentCd, "02031030200001");
  auto row = Query("SELECT CustCd, RentCd, RegDt, AdminCd, RGoodCd, RentCnt, EditDt, RAgentCd, InShip "
                   "FROM RentOrder WHERE RentKey = ?", {r.rentKey}).rows.value(0);
  EXPECT_EQ(row.value(0).toLongLong(), r.custCd);
  EXPECT_EQ(row.value(2).toString(), "2031-03-02 09:15:00");
  EXPECT_EQ(row.value(3).toInt(), 7);
  // Order leaves RGoodCd and RentCnt null, so WriteHeader derives them from the lines: the first
  // line's key, 1, and the number of lines, 3.
  EXPECT_EQ(row.value(4).toInt(), 1);
  EXPECT_EQ(row.value(5).toInt(), 3);
  EXPECT_TRUE(row.value(6).isNull());
  EXPECT_TRUE(row.value(7).isNull());
  EXPECT_TRUE(row.value(8).isNull());
  EXPECT_EQ(Lines(r.rentKey).size(), 3);
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = ?", {r.custCd}).toString(), "홍길동");

  // Saved again without the second line, by another user: the lines are
  // numbered 1 and 2, the number stays, the change is stamped.
  Later("2031-03-03 11:00:00");
  o.isNew = false;
  o.header.RentKey = r.rentKey;
  o.header.AdminCd = 8;
  o.customer.CustCd = r.custCd;
  o.lines.removeAt(1);
  const orders::WriteResult u = orders::WriteOrder(o);
  ASSERT_TRUE(u.ok) << u.error.toStdString();
  EXPECT_EQ(u.rentKey, r.rentKey);
  // The header's RentCd is still null here; the update keeps the stored number and hands it back
  // instead of drawing a new one.
  EXPECT_EQ(u.rentCd, "02031030200001");
  const auto lines = Lines(r.rentKey);
  ASSERT_EQ(lines.size(), 2);
  // The old lines are deleted and the new ones numbered by position: goods 1 and 3 remain, so good
  // 3 moves from RSeq 3 to 2.
  EXPECT_EQ(lines[0].value(0).toInt(), 1);
  EXPECT_EQ(lines[1].value(0).toInt(), 2);
  EXPECT_EQ(lines[1].value(1).toInt(), 3);
  row = Query("SELECT UpdateAdminCd, EditDt, RentCnt FROM RentOrder WHERE RentKey = ?", {r.rentKey}).rows.value(0);
  EXPECT_EQ(row.value(0).toInt(), 8);
  EXPECT_EQ(row.value(1).toString(), "2031-03-03 11:00:00");
  EXPECT_EQ(row.value(2).toInt(), 2);
  EXPECT_EQ(Count("Customer"), 1);

  // The next order of the day takes the next serial.
  EXPECT_EQ(orders::WriteOrder(Order(QStringLiteral("2031-04-01 10:00"), QStringLiteral("2031-04-02 10:00"), {1})).rentCd,
            "02031030300001");
}

// The hook runs after the customer, the removal of the old lines and the header have been written,
// so these are what the rollback has to undo. Both refused orders need two lines, since the hook
// throws at the second.
TEST_F(OrderWriteTest, AFailedLineRollsBackHeaderAndCustomer) {
  const orders::WriteResult first = orders::WriteOrder(Order({1}));
  ASSERT_TRUE(first.ok);
  const qint64 orders0 = Count("RentOrder"), customers0 = Count("Customer"), lines0 = Count("RentOrderSub");
  auto old = orders::testing::SetLineHook([](int seq) {
    if (seq == 2) throw adodb::DbError(adodb::kErrIntegrity, QStringLiteral("line refused"));
  });
  // A new order with a new customer, and the edit of the stored order.
  orders::OrderWrite fresh = Order(QStringLiteral("2031-05-01 10:00"), QStringLiteral("2031-05-02 10:00"), {2, 3});
  fresh.customer.CustNm = QStringLiteral("김철수");
  const orders::WriteResult r = orders::WriteOrder(fresh);
  orders::OrderWrite edit = Order({1, 2});
  edit.isNew = false;
  edit.header.RentKey = first.rentKey;
  edit.header.RentToTalAmt = 99000;
  edit.customer.CustCd = first.custCd;
  edit.customer.CustNm = QStringLiteral("홍길순");
  const orders::WriteResult e = orders::WriteOrder(edit);
  // Restored so that the final save goes through. An ASSERT placed between setting and restoring
  // the hook could return early and leave it active for later tests.
  orders::testing::SetLineHook(old);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "line refused");
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(Count("RentOrder"), orders0);
  EXPECT_EQ(Count("Customer"), customers0);
  EXPECT_EQ(Count("RentOrderSub"), lines0);
  // 33,000 is the total first stored, not the 99,000 of the refused edit. The single line had
  // already been deleted in the transaction and is back too.
  EXPECT_EQ(Scalar("SELECT RentToTalAmt FROM RentOrder WHERE RentKey = ?", {first.rentKey}).toLongLong(), 33000);
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = ?", {first.custCd}).toString(), "홍길동");
  EXPECT_EQ(Lines(first.rentKey).size(), 1);
  // The connection is usable again: nothing is left open.
  EXPECT_TRUE(orders::WriteOrder(fresh).ok);
}

TEST_F(OrderWriteTest, CustomerTotalsFollowTheOrder) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (501, '갑'), (502, '을')");
  auto totals = [&](int cust) {
    const auto r = Query("SELECT RENT_CNT, RENT_AMT, T_DelayAmt FROM Customer WHERE CustCd = ?", {cust}).rows.value(0);
    return QList<qint64>{r.value(0).toLongLong(), r.value(1).toLongLong(), r.value(2).toLongLong()};
  };
  orders::OrderWrite o = Order({1});
  o.customer.CustCd = 501;
  const orders::WriteResult r = orders::WriteOrder(o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  // One order, its RentToTalAmt of 33,000, and the same amount owed because nothing has been paid.
  EXPECT_EQ(totals(501), (QList<qint64>{1, 33000, 33000}));

  // Moved to another customer: both rows follow in the same save.
  o.isNew = false;
  o.header.RentKey = r.rentKey;
  o.customer.CustCd = 502;
  o.customer.CustNm = QStringLiteral("을");
  ASSERT_TRUE(orders::WriteOrder(o).ok);
  // The update has to recount the customer the order left as well as the one it now belongs to;
  // counting the new one alone would leave 1 and 33,000 here.
  EXPECT_EQ(totals(501), (QList<qint64>{0, 0, 0}));
  EXPECT_EQ(totals(502), (QList<qint64>{1, 33000, 33000}));

  // Cancelled: it counts nowhere, and the cancellation is stamped.
  Later("2031-03-04 08:00:00");
  o.header.RStatus = QStringLiteral("4");
  ASSERT_TRUE(orders::WriteOrder(o).ok);
  EXPECT_EQ(totals(502), (QList<qint64>{0, 0, 0}));
  EXPECT_EQ(Scalar("SELECT CancelDt FROM RentOrder WHERE RentKey = ?", {r.rentKey}).toString(), "2031-03-04 08:00:00");
}

// A coupon rental takes one of the customer's coupon rentals in its save and
// gives it back when cancelled; with none left the save writes nothing.
TEST_F(OrderWriteTest, CouponRentalsUseTheCustomersCoupons) {
  // Two coupon rentals in all and one used, so exactly one is left.
  Exec("INSERT INTO Customer (CustCd, CustNm, TCpCnt, CurCpCnt) VALUES (501, '갑', 2, 1)");
  auto used = [&] { return Scalar("SELECT CurCpCnt FROM Customer WHERE CustCd = 501").toInt(); };
  orders::OrderWrite o = Order({1});
  o.customer.CustCd = 501;
  o.header.RType = QStringLiteral("3");
  const orders::WriteResult r = orders::WriteOrder(o);
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(used(), 2);

  // The last one is gone: the next coupon rental is refused and writes nothing.
  orders::OrderWrite next = Order(QStringLiteral("2031-03-20 10:00"), QStringLiteral("2031-03-21 10:00"), {2});
  next.customer.CustCd = 501;
  next.header.RType = QStringLiteral("3");
  // The variable hides the namespace of the same name in plain use, but before :: the language
  // looks up namespaces and types only, so orders::WriteResult still compiles.
  const qint64 orders = Count("RentOrder");
  const orders::WriteResult refused = orders::WriteOrder(next);
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.error.startsWith(QStringLiteral("쿠폰제 : 이용 쿠폰의 사용 횟수를 초과"))) << refused.error.toStdString();
  EXPECT_EQ(Count("RentOrder"), orders);
  EXPECT_EQ(used(), 2);

  // Re-saving the first takes nothing more; cancelling it gives its use back.
  o.isNew = false;
  o.header.RentKey = r.rentKey;
  ASSERT_TRUE(orders::WriteOrder(o).ok);
  // The coupon stays counted once: taking it again would have made 3 or been refused.
  EXPECT_EQ(used(), 2);
  o.header.RStatus = QStringLiteral("4");
  ASSERT_TRUE(orders::WriteOrder(o).ok);
  EXPECT_EQ(used(), 1);
  EXPECT_TRUE(orders::WriteOrder(next).ok);
  EXPECT_EQ(used(), 2);
}

TEST_F(OrderWriteTest, ContractNumbersTypedByHand) {
  ManualNumbers();
  orders::OrderWrite a = Order({1});
  a.header.RentCd = QStringLiteral("2031-0007");
  const orders::WriteResult first = orders::WriteOrder(a);
  ASSERT_TRUE(first.ok) << first.error.toStdString();
  EXPECT_EQ(first.rentCd, "2031-0007");

  struct Case {
    const char* what;
    const char* typed;
    bool ok;
  };
  // Numbers are compared without their hyphens: "2031-0007" and "203-10-007" both become 20310007
  // and collide, while "2031-0008" becomes 20310008. The accepted orders stay stored for the cases
  // that follow.
  const Case cases[] = {
      {"the same number without hyphens", "20310007", false},
      {"with other hyphens", "203-10-007", false},
      {"another number", "2031-0008", true},
      {"none: stored without a number", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 before = Count("RentOrder");
    // Every case books good 2 for the same period; as open orders the last would clash with the
    // one saved before it, so the status below is needed.
    orders::OrderWrite b = Order(QStringLiteral("2031-06-01 10:00"), QStringLiteral("2031-06-02 10:00"), {2});
    b.header.RentCd = QString::fromUtf8(c.typed);
    b.header.RStatus = QStringLiteral("3");  // settled: no booking in the way
    const orders::WriteResult r = orders::WriteOrder(b);
    EXPECT_EQ(r.ok, c.ok) << r.error.toStdString();
    EXPECT_EQ(Count("RentOrder"), before + (c.ok ? 1 : 0));
    if (!c.ok) {
      EXPECT_EQ(r.errorNumber, adodb::kErrProcedure);
      EXPECT_EQ(r.error, "계약번호 중복!!! : 이미 등록된 계약번호입니다. 다시 확인하여 주십시오.!");
    } else if (QString::fromUtf8(c.typed).isEmpty()) {
      EXPECT_TRUE(Scalar("SELECT RentCd FROM RentOrder WHERE RentKey = ?", {r.rentKey}).isNull());
    }
  }
  // Saving the order with its own number is no duplicate.
  a.isNew = false;
  a.header.RentKey = first.rentKey;
  a.customer.CustCd = first.custCd;
  // The same digits without the hyphen; the duplicate check has to pass over the order's own row,
  // known by its RentKey.
  a.header.RentCd = QStringLiteral("20310007");
  EXPECT_TRUE(orders::WriteOrder(a).ok);
}

// Another workstation changes the type of a column that the order's insert
// hands back, between two saves: the next save stores its order all the
// same, its kept statement prepared afresh.
TEST_F(OrderWriteTest, AColumnChangedBetweenTwoSavesCostsNoSave) {
  // The saves lie in periods that do not overlap, so good 1 is free each time. Two go first, so
  // that a kept insert statement exists when the table changes.
  ASSERT_TRUE(orders::WriteOrder(Order(QStringLiteral("2031-03-10 10:00"), QStringLiteral("2031-03-11 10:00"), {1})).ok);
  ASSERT_TRUE(orders::WriteOrder(Order(QStringLiteral("2031-03-12 10:00"), QStringLiteral("2031-03-13 10:00"), {1})).ok);
  DBCloseAll();
  adodb::Connection other;
  ConnectTenant(other);
  other.Open();
  if (TestOnPostgres()) other.Execute("ALTER TABLE RentOrder ALTER COLUMN ReNewRentKey TYPE BIGINT");
  other.Execute("ALTER TABLE RentOrder ADD COLUMN Widened VARCHAR(10)");
  other.Close();
  ASSERT_TRUE(DBOpenConnection());
  const orders::WriteResult r =
      orders::WriteOrder(Order(QStringLiteral("2031-03-14 10:00"), QStringLiteral("2031-03-15 10:00"), {1}));
  EXPECT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_EQ(Count("RentOrder"), 3);
  EXPECT_EQ(Count("RentOrderSub"), 3);
}

TEST_F(OrderWriteTest, AnOrderThatIsGoneIsNotUpdated) {
  Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (501, '갑')");
  orders::OrderWrite o = Order({1});
  o.isNew = false;
  o.header.RentKey = 4242;
  o.customer.CustCd = 501;
  o.customer.CustNm = QStringLiteral("바뀐이름");
  const orders::WriteResult r = orders::WriteOrder(o);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorNumber, adodb::kErrProcedure);
  EXPECT_TRUE(r.error.startsWith("대여수정 : 해당 대여건이 없습니다.")) << r.error.toStdString();
  EXPECT_EQ(Count("RentOrderSub"), 0);
  // The customer is written before the order, so the new name was already stored in the
  // transaction and had to be rolled back when the header found no row.
  EXPECT_EQ(Scalar("SELECT CustNm FROM Customer WHERE CustCd = 501").toString(), "갑");
}

TEST_F(OrderWriteTest, ADoubleBookingWritesNothing) {
  const orders::WriteResult held = orders::WriteOrder(Order({2}));
  ASSERT_TRUE(held.ok);
  const qint64 orders0 = Count("RentOrder"), customers0 = Count("Customer");

  struct Case {
    const char* what;
    const char* start;
    const char* end;
    QList<int> goods;
    const char* status;
    int clashLine;  // 0: saved
  };
  // Good 2 is held from 10 March 10:00 to 12 March 10:00. The second case shares just two hours
  // with that, which is enough. The fourth starts at the minute the booking ends, and an end does
  // not count as taken. The fifth overlaps, but status "2" is not open.
  const Case cases[] = {
      {"overlapping, second line", "2031-03-11 10:00", "2031-03-13 10:00", {1, 2}, "0", 2},
      {"overlapping, dispatched", "2031-03-09 10:00", "2031-03-10 12:00", {2}, "1", 1},
      {"one item twice on the order", "2031-07-01 10:00", "2031-07-02 10:00", {3, 3}, "0", 2},
      {"touching the booking", "2031-03-12 10:00", "2031-03-13 10:00", {2}, "0", 0},
      {"overlapping but returned", "2031-03-11 10:00", "2031-03-13 10:00", {2}, "2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orders::OrderWrite o = Order(QString::fromUtf8(c.start), QString::fromUtf8(c.end), c.goods);
    o.header.RStatus = QString::fromUtf8(c.status);
    const orders::WriteResult r = orders::WriteOrder(o);
    EXPECT_EQ(r.ok, c.clashLine == 0) << r.error.toStdString();
    EXPECT_EQ(r.clashLine, c.clashLine);
    // Picks the first case alone; testing clashLine first keeps goods[1] from being read in lists
    // of one item. The name in the text comes from Good_Sub.
    if (c.clashLine == 2 && c.goods[1] == 2) {
      EXPECT_EQ(r.error,
                "대여불가! : 변경된 일시(시간)에 해당 상품이 예약 또는 대여가 되어 있습니다. (중복 예약)     "
                "\r\n\r\n※ 예약불가 상품 : 삼각대, 시리얼넘버 : S-2");
    }
    if (c.clashLine) {
      EXPECT_EQ(Count("RentOrder"), orders0);
      // WriteCustomer has already run when the lines are refused, so an unchanged count shows its
      // insert undone. Customers of saved cases are not removed below, so refused cases have to
      // stand before the saved ones.
      EXPECT_EQ(Count("Customer"), customers0);
    } else {
      Exec("DELETE FROM RentOrderSub WHERE RentKey = ?", {r.rentKey});
      Exec("DELETE FROM RentOrder WHERE RentKey = ?", {r.rentKey});
    }
  }
  // The order's own booking does not stand in its way.
  orders::OrderWrite own = Order({2});
  // An update removes its own old lines before the new ones are checked, so the same item and
  // period are free for it.
  own.isNew = false;
  own.header.RentKey = held.rentKey;
  own.customer.CustCd = held.custCd;
  EXPECT_TRUE(orders::WriteOrder(own).ok);
  // An open order needs its whole period.
  orders::OrderWrite open = Order(QStringLiteral("2031-08-01 10:00"), QStringLiteral("2031-08-02 10:00"), {3});
  open.header.E_Min = QVariant();
  const orders::WriteResult r = orders::WriteOrder(open);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "대여기간 : 대여일시와 반납일시를 확인하여 주십시오.");
}

// Two workstations, each a process with its own connection, book one item for
// overlapping periods at the same time; no two open bookings may overlap.
TEST_F(OrderWriteTest, TwoProgramsBookingOneItem) {
  DBCloseAll();
  adodb::Connection probe;
  ConnectTenant(probe);
  const int attempts = 150;
  QList<QProcess*> workers;
  for (int w = 1; w <= 2; ++w) {
    auto* p = new QProcess;
    p->setProgram(QStringLiteral(ORDER_BOOKING_RACE));
    p->setArguments({"--engine", probe.Engine, "--conn", probe.ConnectionString, "--good", "1", "--worker",
                     QString::number(w), "--attempts", QString::number(attempts)});
    workers << p;
  }
  // Started together once both are set up, so that their attempts overlap in time.
  for (QProcess* p : workers) p->start();
  int saved = 0, refused = 0;
  for (QProcess* p : workers) {
    ASSERT_TRUE(p->waitForFinished(120000));
    const QString out = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
    EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << p->readAllStandardError().toStdString();
    const QStringList f = out.split(u' ');
    ASSERT_EQ(f.size(), 6) << out.toStdString();
    saved += f[1].toInt();
    refused += f[3].toInt();
    delete p;
  }
  // Every attempt ends as saved or refused: 2 * 150 = 300. Without a single refusal the two
  // programs would not have met on the item.
  EXPECT_EQ(saved + refused, 2 * attempts);
  EXPECT_GT(saved, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(Count("RentOrder"), saved);
  // Counts pairs of open orders holding one item; B's larger RentKey counts a pair once and keeps
  // an order from meeting itself. Joined day, hour and minute sort as text in order of time
  // because the parts have fixed widths, and the strict < allows touching periods.
  const qint64 overlaps =
      Scalar("SELECT COUNT(*) FROM RentOrderSub A JOIN RentOrder OA ON OA.RentKey = A.RentKey "
             "JOIN RentOrderSub B ON B.GoodCd = A.GoodCd AND B.RentKey > A.RentKey "
             "JOIN RentOrder OB ON OB.RentKey = B.RentKey "
             "WHERE OA.RStatus IN ('0', '1') AND OB.RStatus IN ('0', '1') "
             "AND (OA.S_Dt || ' ' || OA.S_Time || ':' || OA.S_Min) < (OB.E_Dt || ' ' || OB.E_Time || ':' || OB.E_Min) "
             "AND (OB.S_Dt || ' ' || OB.S_Time || ':' || OB.S_Min) < (OA.E_Dt || ' ' || OA.E_Time || ':' || OA.E_Min)")
          .toLongLong();
  EXPECT_EQ(overlaps, 0);
}

// A save killed with SIGKILL at random moments leaves a database that opens,
// passes its integrity check, and holds no order without lines, no line
// without its order and no customer total that disagrees with the orders.
TEST_F(OrderWriteTest, KilledDuringSaves) {
  DBCloseAll();
  const int kills = EnvCount("MARROWBY_KILLS", 50);
  int rc = -1;
  const QStringList f = RunRaceProgram(ORDER_BOOKING_RACE, {"--kill", QString::number(kills)}, &rc).split(u' ');
  ASSERT_EQ(f.size(), 16) << f.join(u' ').toStdString();
  EXPECT_EQ(f[1].toInt(), kills);
  EXPECT_GT(f[3].toLongLong(), 0);  // the saves got somewhere before the kills
  // The output alternates names and values. Fields 6 to 15 are five such pairs whose values have
  // to be 0; the name is shown when one is not.
  for (int i = 6; i < 16; i += 2) EXPECT_EQ(f[i + 1].toInt(), 0) << f[i].toStdString();
  EXPECT_EQ(rc, 0);
}

// Four programs book random items over random overlapping periods: no item
// ends up on two open orders that overlap, and every refusal is the clash.
// At least half of the attempts are saved, so that the programs' writes meet
// on the same goods, not only their refusals.
TEST_F(OrderWriteTest, FourProgramsBookingRandomItems) {
  DBCloseAll();
  const int attempts = EnvCount("MARROWBY_LOAD_ATTEMPTS", 40);
  int rc = -1;
  const QStringList f =
      RunRaceProgram(ORDER_BOOKING_RACE, {"--load", "--attempts", QString::number(attempts)}, &rc).split(u' ');
  ASSERT_EQ(f.size(), 12) << f.join(u' ').toStdString();
  EXPECT_EQ(f[1].toInt(), 4 * attempts);
  EXPECT_EQ(f[3].toInt() + f[5].toInt(), 4 * attempts);
  // With 40 attempts each the four programs make 160, so at least 80 have to be saved.
  EXPECT_GE(2 * f[3].toInt(), 4 * attempts);  // saved
  EXPECT_GT(f[5].toInt(), 0);  // the periods are dense enough to clash
  EXPECT_EQ(f[7].toInt(), 0);   // failed otherwise
  EXPECT_EQ(f[9].toInt(), 0);   // refused without the clash message
  EXPECT_EQ(f[11].toInt(), 0);  // overlapping open bookings
  EXPECT_EQ(rc, 0);
}

class OrderPaymentTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    Exec("INSERT INTO Customer (CustCd, CustNm) VALUES (501, '갑')");
    Exec("INSERT INTO RentOrder (RentKey, RStatus, RType, CustCd, RentToTalAmt) VALUES (10, '3', '0', 501, 50000)");
    Exec("INSERT INTO CashPayment (CashCd, CashDt, CashIAmt, RentKey) VALUES (900, '2031-03-01', 30000, 10)");
    Exec("INSERT INTO OrderPayment (OrderPayID, RentKey, CustCd, CashCd, PayStatus, ReqMonth, PaidDt, PaidAmt) "
         "VALUES (1, 10, 501, 900, '0', '203103', '2031-03-01', 30000), "
         "(2, 10, 501, NULL, '2', '203103', '2031-03-02', 5000), (3, 10, 501, NULL, '1', '203104', NULL, 20000)");
    ASSERT_TRUE(DBOpenConnection());
  }
};

// Deleting payment 1 takes its cash entry along. The refund of 5,000 is then all that counts, so
// 50,000 - 0 + 5,000 = 55,000 is owed; the open 20,000 is no payment and changes nothing.
TEST_F(OrderPaymentTest, ListsTheKindsAndDeletesWithTheCashEntry) {
  ASSERT_TRUE(DBOpenRecordset("EXEC sGet_OrderPayment ?", {10}));
  ASSERT_EQ(gAdoRs->FieldCount(), 12);
  QStringList kinds;
  for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) kinds << gAdoRs->Text(2);
  // Payments 1, 2 and 3 carry PayStatus 0, 2 and 1.
  EXPECT_EQ(kinds, (QStringList{"입금", "환불", "미수"}));

  ASSERT_TRUE(DBExecute("EXEC sD_OrderPayment ?", {1}));
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE OrderPayID = 1").toInt(), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CashPayment WHERE CashCd = 900").toInt(), 0);
  // Owed now: 50,000 less nothing paid, the refund given back.
  EXPECT_EQ(Scalar("SELECT T_DelayAmt FROM Customer WHERE CustCd = 501").toLongLong(), 55000);

  // A payment deleted elsewhere is a failure, not a success.
  ASSERT_TRUE(DBOpenConnection());
  EXPECT_FALSE(DBExecute("EXEC sD_OrderPayment ?", {1}));
}

TEST_F(OrderPaymentTest, BadCustomerListByTheKeptPrefix) {
  Exec("INSERT INTO Blacklist (RegType, RegDt, Bname, BJuminNo, RegNm, Remark) VALUES "
       "('11', '2031-01-01 10:00:00', '홍길동', '800101-1', '갑상회', '연체'), "
       "('11', '2031-01-02 10:00:00', '김갑', '800101-2', '을상회', '분실'), "
       "('11', '2031-01-03 10:00:00', '박사업', '123-45-6', '병상회', '미반납')",
       {}, "central");
  struct Case {
    const char* number;
    const char* name;  // nullptr: NULL
    int rows;
  };
  // Thirteen digits, with or without the hyphen, are searched as "800101-1" and ten digits as
  // "123-45-6"; "8001" is too short to match. A null name is left out of the search, while a given
  // one has to match too, so the name registered under "800101-2" finds nothing here.
  const Case cases[] = {
      {"800101-1234567", nullptr, 1}, {"8001011234567", nullptr, 1}, {"800101-1", nullptr, 1},
      {"800101-3234567", nullptr, 0}, {"1234567890", nullptr, 1},    {"8001", nullptr, 0},
      {"800101-1234567", "홍길동", 1}, {"800101-1234567", "김갑", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_TRUE(DBOpenCentral());
    ASSERT_TRUE(DBOpenRecordset("EXEC sGet_CheckBlacklist ?, ?",
                                {QString::fromUtf8(c.number), c.name ? QVariant(QString::fromUtf8(c.name)) : QVariant()}));
    EXPECT_EQ(gAdoRs->RecordCount(), c.rows);
    // Checked for the cases without rows too: an empty result still has its columns.
    EXPECT_TRUE(gAdoRs->HasField("RegNm"));
    DBCloseAll();
  }
  // Outer blanks are trimmed and dots count as separators: "123.45.67890" keeps its first six
  // digits, grouped as three, two and one.
  EXPECT_EQ(database::orders::BlacklistPrefix(" 800101-1234567 "), "800101-1");
  EXPECT_EQ(database::orders::BlacklistPrefix("123.45.67890"), "123-45-6");
}

}  // namespace
