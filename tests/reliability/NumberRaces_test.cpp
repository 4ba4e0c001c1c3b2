// Workstations taking numbers at once, each on a thread with a connection of
// its own: goods sales, repair cases and instalment contracts never share a
// number and no write is lost; a reserved SMS cancelled from two senders at
// once is cancelled once. On SQLite the file lets one writer in at a time;
// a write that still finds it busy after the wait is rolled back and tried
// again, as a workstation's user would. make reliability runs them long
// (MARROWBY_RACE_WRITES per connection, MARROWBY_RACE_CANCELS). A bill run,
// a payment and a goods sale on one customer at once leave its totals as
// its orders owe them (MARROWBY_RACE_ROUNDS).
#include "core/DBConnect.h"
#include "core/ModVendorDb.h"
#include "database/procedures/billing.h"
#include "database/procedures/customers.h"
#include "goods_trade/GoodsSale.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"

#include <QDate>
#include <QSet>
#include <atomic>
#include <cstdio>
#include <functional>
#include <latch>
#include <mutex>
#include <random>
#include <thread>

namespace {

// One write on its own connection, inside a transaction; gives the number taken.
using NumberWrite = std::function<QString(adodb::Connection&)>;

struct RaceFigures {
  int written = 0, busy = 0;
  QStringList numbers, errors;
};

// Workstations start together, one a connection, each making `writes` writes
// of its own kind; `alongside`, when given, runs on the calling thread at the
// same start (the program's own connection, for a save that only runs there).
RaceFigures RunRace(const QString& engine, const QString& cs, const QList<NumberWrite>& kinds, int writes,
                    const std::function<void()>& alongside = {}) {
  const int connections = int(kinds.size());
  std::latch start(connections + (alongside ? 1 : 0));
  std::mutex m;
  RaceFigures all;
  std::vector<std::thread> threads;
  for (int w = 0; w < connections; ++w)
    threads.emplace_back([&, w] {
      const NumberWrite& write = kinds[w];
      RaceFigures mine;
      adodb::Connection c;
      c.Pooled = false;
      c.Engine = engine;
      c.ConnectionString = cs;
      try {
        c.Open();
      } catch (const adodb::DbError& e) {
        mine.errors << e.Description();
      }
      std::mt19937 rng(unsigned(std::hash<std::thread::id>()(std::this_thread::get_id())));
      start.arrive_and_wait();
      for (int i = 0; i < writes && mine.errors.isEmpty(); ++i)
        for (int attempt = 0;; ++attempt) {
          // A moment between two writes, as at a workstation: without it the
          // one that holds SQLite's file takes it again at once.
          if (writes > 1) std::this_thread::sleep_for(std::chrono::microseconds(
                              std::uniform_int_distribution<int>(0, 2000)(rng)));
          try {
            c.BeginTrans();
            const QString number = write(c);
            c.CommitTrans();
            mine.numbers << number;
            ++mine.written;
            break;
          } catch (const adodb::DbError& e) {
            try {
              c.RollbackTrans();
            } catch (const adodb::DbError&) {
            }
            // A busy file is the only failure that a second try may mend.
            if (e.Number() == adodb::kErrUnreachable && !c.SqlDialect().IsServer() && attempt < 20) {
              ++mine.busy;
              continue;
            }
            mine.errors << e.Description();
            break;
          }
        }
      std::lock_guard lock(m);
      all.written += mine.written;
      all.busy += mine.busy;
      all.numbers += mine.numbers;
      all.errors += mine.errors;
    });
  if (alongside) {
    start.arrive_and_wait();
    alongside();
  }
  for (std::thread& t : threads) t.join();
  return all;
}

// `connections` workstations start together and each makes `writes` writes.
RaceFigures RunNumberRace(const QString& engine, const QString& cs, int connections, int writes,
                          const NumberWrite& write) {
  return RunRace(engine, cs, QList<NumberWrite>(connections, write), writes);
}

class NumberRacesTest : public MarrowbyTest {
 protected:
  void SetUp() override {
    MarrowbyTest::SetUp();
    FixClock("2031-05-14 10:00:00");
    adodb::Connection probe;
    ConnectTenant(probe);
    engine_ = probe.Engine;
    cs_ = probe.ConnectionString;
  }
  // The race at two and at four connections: every write stored, every
  // number once. `count` counts the stored rows.
  void Race(const char* what, const QString& count, const NumberWrite& write) {
    const int writes = EnvCount("MARROWBY_RACE_WRITES", 40);
    int stored = 0;
    for (int connections : {2, 4}) {
      const RaceFigures f = RunNumberRace(engine_, cs_, connections, writes, write);
      EXPECT_TRUE(f.errors.isEmpty()) << what << ": " << f.errors.join(u'\n').toStdString();
      EXPECT_EQ(f.written, connections * writes) << what;
      const int clashes = int(f.numbers.size() - QSet<QString>(f.numbers.begin(), f.numbers.end()).size());
      EXPECT_EQ(clashes, 0) << what << " at " << connections;
      stored += f.written;
      EXPECT_EQ(Scalar(count).toInt(), stored) << what << ": a write lost";
      std::fprintf(stderr, "race %s %s x%d: attempts %d busy %d clashes %d\n", what, qPrintable(engine_), connections,
                   connections * writes, f.busy, clashes);
    }
  }
  QString engine_, cs_;
};

TEST_F(NumberRacesTest, SalesRepairCasesAndContractsNeverShareANumber) {
  Race("sale", "SELECT COUNT(DISTINCT SaleNo) FROM Sale_Mst", [](adodb::Connection& c) {
    adodb::Command cmd;
    cmd.ActiveConnection = &c;
    cmd.CommandText = QStringLiteral("sI_SaleMst");
    cmd.CommandType = adodb::adCmdStoredProc;
    cmd.Append(cmd.CreateParameter("@SaleID", adodb::adInteger, adodb::adParamOutput));
    cmd.Append(cmd.CreateParameter("@CustCd", adodb::adInteger, adodb::adParamInput, 0, 7));
    cmd.Append(cmd.CreateParameter("@SaleDt", adodb::adChar, adodb::adParamInput, 10, "2031-05-14"));
    cmd.Execute();
    return c.Query(QStringLiteral("SELECT SaleNo FROM Sale_Mst WHERE SaleID = ?"), {cmd.ParamValue("@SaleID")})
        .rows.value(0)
        .value(0)
        .toString();
  });
  Race("repair", "SELECT COUNT(DISTINCT ASNo) FROM Good_AS", [](adodb::Connection& c) {
    QVariantList v{"0", QVariant(), QVariant(), "2031-05-14", "10:00", QVariant(), QVariant(), QVariant(), "소음"};
    while (v.size() < 20) v << QVariant();
    QStringList marks;
    for (int i = 0; i <= 20; ++i) marks << QStringLiteral("?");
    return c.Query(QStringLiteral("EXEC sI_Good_AS ") + marks.join(QStringLiteral(", ")), v + QVariantList{7})
        .rows.value(0)
        .value(1)
        .toString();
  });
  Race("instalment", "SELECT COUNT(DISTINCT HarMstCd) FROM Good_HarMst", [](adodb::Connection& c) {
    c.Execute(QStringLiteral("INSERT INTO Good_HarMst (HarStatus, HarCnt, HarAmt, AdminCd, RegDt) "
                             "VALUES ('0', 12, 1200000, 7, getdate())"));
    return QString::number(c.LastIdentity().toLongLong());
  });
}

// Two and four senders cancel one reserved message at once: the counts they
// are given add up to one, and the message is gone.
TEST_F(NumberRacesTest, AReservedSmsCancelledFromSeveralSendersAtOnceIsCancelledOnce) {
  PutSmsDatabaseOnServer();
  std::unique_ptr<adodb::Connection> sms = OpenSmsDb();
  ASSERT_TRUE(sms);
  const QString engine = sms->Engine, cs = sms->ConnectionString;
  const int rounds = EnvCount("MARROWBY_RACE_CANCELS", 40);
  for (int senders : {2, 4}) {
    int doubled = 0, missed = 0, busy = 0;
    QStringList errors;
    for (int r = 0; r < rounds; ++r) {
      sms->Execute(QStringLiteral("EXEC sI_SMS ?, ?, ?, ?, ?, ?, ?, ?"),
                   {"1234567890", "010-1111-2222", "02-000-0000", "예약 안내", "2031-06-01 09:00", QVariant(),
                    QVariant(), QVariant()});
      const qint64 key = sms->Query(QStringLiteral("SELECT MAX(tran_pr) FROM SMSTran")).rows[0][0].toLongLong();
      std::atomic<int> cancelled{0};
      const RaceFigures f = RunNumberRace(engine, cs, senders, 1, [&](adodb::Connection& c) {
        cancelled += c.Query(QStringLiteral("EXEC sD_SMS ?, ?"), {key, "123-45-67890"}).rows.value(0).value(0).toInt();
        return QString::number(key);
      });
      errors += f.errors;
      busy += f.busy;
      if (cancelled > 1) ++doubled;
      if (cancelled < 1) ++missed;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(doubled, 0) << senders;
    EXPECT_EQ(missed, 0) << senders;
    EXPECT_EQ(Query("SELECT COUNT(*) FROM SMSTran", {}, "sms").rows.value(0).value(0).toInt(), 0);
    std::fprintf(stderr, "race sms-cancel %s x%d: attempts %d busy %d clashes %d\n", qPrintable(engine), senders,
                 rounds, busy, doubled + missed);
  }
}

// Each round a month's bill run (this customer's monthly rental and another
// customer's), a payment of one of this customer's orders (a new payment of
// its one-off rental, or part of the last bill collected) and a goods sale to
// it, paid, start together on three connections: the sale the way its editor
// saves it, on the program's own connection. After each round every
// customer's totals are what its orders owe, and every order's sums are its
// payments'.
TEST_F(NumberRacesTest, ABillRunAPaymentAndASaleAtOnceLeaveTheTotalsAsOwed) {
  Exec("INSERT INTO Customer (CustNm) VALUES ('김동시'), ('이곁들')");
  const qint64 cust = Scalar("SELECT MIN(CustCd) FROM Customer WHERE CustNm = '김동시'").toLongLong();
  const qint64 other = Scalar("SELECT MIN(CustCd) FROM Customer WHERE CustNm = '이곁들'").toLongLong();
  const auto order = [&](qint64 c, const char* type, qint64 total, qint64 rent) {
    Exec("INSERT INTO RentOrder (RStatus, RType, CustCd, RentToTalAmt, RentAmt, S_Dt) VALUES ('1', ?, ?, ?, ?, "
         "'2031-01-01')",
         {type, c, total, rent});
    return Scalar("SELECT MAX(RentKey) FROM RentOrder").toLongLong();
  };
  const qint64 monthly = order(cust, "1", 0, 30000);
  const qint64 oneOff = order(cust, "0", 5000000, 0);
  const qint64 othersMonthly = order(other, "1", 0, 20000);
  ASSERT_TRUE(DBOpenConnection());
  // The orders went in by hand: their customers' totals counted once, as
  // the order save would have kept them.
  database::customers::UpdateAllCustomerTotals(*gAdoConn);
  DBCloseAll();

  const int rounds = EnvCount("MARROWBY_RACE_ROUNDS", 40);
  const QString owedWrong =
      QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE ") + database::customers::TotalsDisagreeSql("C");
  const QString sumsWrong =
      QStringLiteral("SELECT COUNT(*) FROM RentOrder O WHERE ") + database::customers::StoredSumsDisagreeSql("O");
  int mismatches = 0, busy = 0;
  QStringList errors;
  for (int r = 0; r < rounds && errors.isEmpty(); ++r) {
    const QString month = QDate(2031, 1, 1).addMonths(r).toString(QStringLiteral("yyyyMM"));
    const QString day = QDate(2031, 1, 15).addMonths(r).toString(Qt::ISODate);
    const qint64 good = 9001 + r;
    Exec("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)",
         {good, QStringLiteral("동시판매%1").arg(r), QStringLiteral("T-%1").arg(r)});
    // The bill the odd rounds collect part of: last month's, still unpaid.
    const adodb::ResultData last = Query(
        "SELECT OrderPayID, ReqMonth FROM OrderPayment WHERE RentKey = ? AND PayStatus = '1' ORDER BY OrderPayID DESC",
        {monthly});
    const QVariant lastBill = last.rows.isEmpty() ? QVariant() : last.rows[0][0];
    const QVariant lastMonth = last.rows.isEmpty() ? QVariant() : last.rows[0][1];
    const NumberWrite billRun = [&](adodb::Connection& c) {
      database::billing::WriteMonthCharges(c, month, {{monthly, 30000}, {othersMonthly, 20000}}, 0);
      return month;
    };
    const NumberWrite payment = [&](adodb::Connection& c) {
      if (r % 2 == 1 && !lastBill.isNull())
        c.Execute(QStringLiteral("EXEC sU_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                  {lastBill, "0", lastMonth, day, database::billing::kRentFeeType, 3, 1000, "일부수납", 0});
      else
        c.Execute(QStringLiteral("EXEC sI_OrderPayment ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
                  {oneOff, QVariant(), QVariant(), "0", month, day, 2, 3, 7000, "입금", 0});
      return month;
    };
    const auto sale = [&] {
      goodssale::Sale s;
      s.custCd = cust;
      s.custNm = QStringLiteral("김동시");
      s.saleDt = day;
      s.vat = QStringLiteral("2");
      s.lines = {goodssale::SaleLine{good, 1, 10000, 10000, 1000, 11000, QString()}};
      s.totalAmt = s.paidAmt = 11000;
      s.paidType = 3;
      s.paidDt = day;
      for (int attempt = 0;; ++attempt) {
        ClearMessages();
        const bool open = DBOpenConnection();
        const bool stored = open && goodssale::StoreSale(s).has_value();
        DBCloseAll();
        if (stored) return;
        // The file busy past the wait: the user saves again.
        const bool busyFile = !TestOnPostgres() && !Messages().isEmpty() &&
                              Messages().last().text.contains(QStringLiteral("데이터베이스서버 상태"));
        if (!busyFile || attempt >= 20) {
          errors << QStringLiteral("sale: ") + MessageTexts().join(u'\n');
          return;
        }
        ++busy;
      }
    };
    const RaceFigures f = RunRace(engine_, cs_, {billRun, payment}, 1, sale);
    errors += f.errors;
    busy += f.busy;
    const int wrong = Scalar(owedWrong).toInt() + Scalar(sumsWrong).toInt();
    if (wrong > 0) ++mismatches;
    EXPECT_EQ(wrong, 0) << "round " << r;
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
  EXPECT_EQ(mismatches, 0);
  // Every write of every round is stored, each payment and sale with its cash row.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '1' AND PayType = ? AND RentKey = ?",
                   {database::billing::kRentFeeType, othersMonthly})
                .toInt(),
            rounds);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment WHERE PayStatus = '0'").toInt(), rounds);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OrderPayment P JOIN CashPayment K ON K.CashCd = P.CashCd "
                   "WHERE P.PayStatus = '0'")
                .toInt(),
            rounds);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Sale_Mst S JOIN CashPayment K ON K.CashCd = S.CashCd WHERE S.SaleCustCd = ?",
                   {cust})
                .toInt(),
            rounds);
  // The customer owes its bills less what was collected of them, and the
  // one-off rental less its payments.
  const qint64 collected = 1000 * (rounds / 2);
  const qint64 paid = 7000 * (rounds - rounds / 2);
  EXPECT_EQ(Scalar("SELECT T_DelayAmt FROM Customer WHERE CustCd = ?", {cust}).toLongLong(),
            30000LL * rounds - collected + 5000000 - paid);
  std::fprintf(stderr, "race totals %s: rounds %d busy %d mismatches %d\n", qPrintable(engine_), rounds, busy,
               mismatches);
}

}  // namespace
