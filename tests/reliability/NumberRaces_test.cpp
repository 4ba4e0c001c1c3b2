// Workstations taking numbers at once, each on a thread with a connection of
// its own: goods sales, repair cases and instalment contracts never share a
// number and no write is lost; a reserved SMS cancelled from two senders at
// once is cancelled once. On SQLite the file lets one writer in at a time;
// a write that still finds it busy after the wait is rolled back and tried
// again, as a workstation's user would. make reliability runs them long
// (MARROWBY_RACE_WRITES per connection, MARROWBY_RACE_CANCELS).
#include "core/ModVendorDb.h"
#include "platform/db/DbError.h"
#include "tests/support/MarrowbyTest.h"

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

// `connections` workstations start together and each makes `writes` writes.
RaceFigures RunNumberRace(const QString& engine, const QString& cs, int connections, int writes,
                          const NumberWrite& write) {
  std::latch start(connections);
  std::mutex m;
  RaceFigures all;
  std::vector<std::thread> threads;
  for (int w = 0; w < connections; ++w)
    threads.emplace_back([&] {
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
  for (std::thread& t : threads) t.join();
  return all;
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

}  // namespace
