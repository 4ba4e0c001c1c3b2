// One workstation of a booking race: saves new orders for one item in a
// loop, each overlapping the one before, on its own connection, and prints
// how many were saved, refused as double bookings, and failed otherwise.
//   order_booking_race --engine QSQLITE|QPSQL --conn TEXT --good N --worker W
//                      --attempts N [--raw]
//   order_booking_race --engine E --conn TEXT --check     (overlapping pairs)
// --raw does the same work with one hand-written transaction per attempt,
// straight on Qt SQL, as a reference for the benchmark.
//
// Under load: four workers book random items over random overlapping periods.
//   order_booking_race --engine E --conn TEXT --load --attempts N [--days D] [--seed S]
// starts four `--booker` copies of itself, then prints
//   attempts A saved S refused R failed F badmsg B clashes C
// (B: refusals that did not show the clash message; C: overlapping pairs).
// The periods start within D days (four days an attempt unless given), so
// that most attempts are saved and the workers' writes, not their refusals,
// meet on the same goods.
//
// Killed during a save: a `--saver` child writes orders (new customers and
// orders, updates that replace the lines, cancellations) until it is killed
// with SIGKILL at a random moment; after each kill the database is opened and
// checked.
//   order_booking_race --engine E --conn TEXT --kill N [--seed S]
// prints
//   kills K orders O lines L integrity I orphan-orders A orphan-lines B totals T
// (I, A, B, T: faults found, each must be 0).
// Both modes exit 0 only when nothing was found.
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/procedures/customers.h"
#include "orders/OrderWrite.h"
#include "tests/support/KillLoop.h"
#include "tests/support/RaceMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <random>

namespace {

// Attempt i books [day i 10:00, day i+1 12:00): it overlaps attempt i+1 by two
// hours, and both workers walk the same days.
struct Slot {
  QString sDt, eDt;
};
Slot SlotOf(int i) {
  const QDate base(2031, 1, 1);
  return {base.addDays(i).toString(QStringLiteral("yyyy-MM-dd")),
          base.addDays(i + 1).toString(QStringLiteral("yyyy-MM-dd"))};
}

orders::OrderWrite OrderOf(int i, qint64 good, int worker) {
  orders::OrderWrite o;
  o.writeCustomer = false;
  const Slot s = SlotOf(i);
  o.header.OrderDt = s.sDt;
  o.header.S_Dt = s.sDt;
  o.header.S_Time = QStringLiteral("10");
  o.header.S_Min = QStringLiteral("00");
  o.header.E_Dt = s.eDt;
  o.header.E_Time = QStringLiteral("12");
  o.header.E_Min = QStringLiteral("00");
  o.header.RentAmt = 10000;
  o.header.RentToTalAmt = 10000;
  o.header.Remark = QStringLiteral("worker %1").arg(worker);
  o.header.AdminCd = worker;
  orders::OrderLine l;
  l.GoodCd = good;
  l.GoodAmt = 10000;
  o.lines << l;
  return o;
}

// The reference: check and write in one transaction, by hand.
bool RawAttempt(QSqlDatabase& db, bool server, int i, qint64 good, int worker, bool* clash) {
  const Slot s = SlotOf(i);
  const QString start = s.sDt + QStringLiteral(" 10:00"), end = s.eDt + QStringLiteral(" 12:00");
  QSqlQuery q(db);
  auto run = [&](const QString& sql, const QVariantList& args) {
    q.prepare(sql);
    for (int k = 0; k < args.size(); ++k) q.bindValue(k, args[k]);
    return q.exec();
  };
  if (!q.exec(server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"))) return false;
  bool ok = true;
  if (server) ok = run(QStringLiteral("SELECT GoodCd FROM Good_Sub WHERE GoodCd = ? FOR UPDATE"), {good});
  ok = ok && run(QStringLiteral("SELECT COUNT(*) FROM RentOrder O JOIN RentOrderSub L ON L.RentKey = O.RentKey "
                                "WHERE L.GoodCd = ? AND O.RStatus IN ('0', '1') "
                                "AND (O.S_Dt || ' ' || O.S_Time || ':' || O.S_Min) < ? "
                                "AND (O.E_Dt || ' ' || O.E_Time || ':' || O.E_Min) > ?"),
                 {good, end, start}) &&
       q.next();
  if (ok && q.value(0).toLongLong() > 0) {
    *clash = true;
    QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
    return true;
  }
  ok = ok && run(QStringLiteral("INSERT INTO RentOrder (RStatus, RType, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, "
                                "E_Min, RentAmt, RentToTalAmt, Remark, AdminCd, RegDt) "
                                "VALUES ('0', '0', ?, ?, '10', '00', ?, '12', '00', 10000, 10000, ?, ?, ?)") +
                     (server ? QStringLiteral(" RETURNING RentKey") : QString()),
                 {s.sDt, s.sDt, s.eDt, QStringLiteral("worker %1").arg(worker), worker,
                  QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
  QVariant key;
  if (ok) {
    if (server && q.next()) key = q.value(0);
    else key = q.lastInsertId();
  }
  ok = ok && run(QStringLiteral("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd, GoodAmt, GoodVat, AdminCd) "
                                "VALUES (?, 1, ?, 10000, 0, ?)"),
                 {key, good, worker});
  ok = ok && QSqlQuery(db).exec(QStringLiteral("COMMIT"));
  if (!ok) QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
  return ok;
}

// Pairs of open orders of one item whose periods overlap.
const char* const kOverlapSql =
    "SELECT COUNT(*) FROM RentOrderSub A JOIN RentOrder OA ON OA.RentKey = A.RentKey "
    "JOIN RentOrderSub B ON B.GoodCd = A.GoodCd AND B.RentKey > A.RentKey "
    "JOIN RentOrder OB ON OB.RentKey = B.RentKey "
    "WHERE OA.RStatus IN ('0', '1') AND OB.RStatus IN ('0', '1') "
    "AND (OA.S_Dt || ' ' || OA.S_Time || ':' || OA.S_Min) < (OB.E_Dt || ' ' || OB.E_Time || ':' || OB.E_Min) "
    "AND (OB.S_Dt || ' ' || OB.S_Time || ':' || OB.S_Min) < (OA.E_Dt || ' ' || OA.E_Time || ':' || OA.E_Min)";


// The goods of the load and kill runs; their keys stay clear of the tests' own.
constexpr qint64 kFirstGood = 7001;
constexpr int kGoods = 12;

void SeedGoods(adodb::Connection& c) {
  for (int g = 0; g < kGoods; ++g) {
    const qint64 key = kFirstGood + g;
    if (c.Query(QStringLiteral("SELECT COUNT(*) FROM Good_Sub WHERE GoodCd = ?"), {key}).rows.value(0).value(0).toInt())
      continue;
    c.Execute(QStringLiteral("INSERT INTO Good_Sub (GoodCd, GoodNm, GoodStatus, SerialNo) VALUES (?, ?, '0', ?)"),
              {key, QStringLiteral("부하%1").arg(g), QStringLiteral("L-%1").arg(g)});
  }
}

orders::OrderLine LineOf(int g) {
  orders::OrderLine l;
  l.GoodCd = kFirstGood + g;
  l.GoodNm = QStringLiteral("부하%1").arg(g);
  l.RSerialNo = QStringLiteral("L-%1").arg(g);
  l.GoodAmt = 10000 + g;
  return l;
}

// A random order of one to three distinct goods; `days` bounds the start day,
// so a small value makes the periods overlap often.
orders::OrderWrite RandomOrder(std::mt19937& rng, int days, int worker) {
  orders::OrderWrite o;
  const QDate start = QDate(2032, 1, 1).addDays(std::uniform_int_distribution<int>(0, days)(rng));
  const QDate end = start.addDays(std::uniform_int_distribution<int>(0, 3)(rng));
  const int sh = std::uniform_int_distribution<int>(0, 11)(rng), eh = sh + std::uniform_int_distribution<int>(1, 12)(rng);
  o.customer.CustNm = QStringLiteral("부하고객%1").arg(worker);
  o.customer.HPhoneNo = QStringLiteral("010-0000-%1").arg(worker, 4, 10, QLatin1Char('0'));
  o.customer.AdminCd = worker;
  o.header.OrderDt = start.toString(QStringLiteral("yyyy-MM-dd"));
  o.header.S_Dt = o.header.OrderDt;
  o.header.S_Time = QStringLiteral("%1").arg(sh, 2, 10, QLatin1Char('0'));
  o.header.S_Min = QStringLiteral("30");
  o.header.E_Dt = end.toString(QStringLiteral("yyyy-MM-dd"));
  o.header.E_Time = QStringLiteral("%1").arg(eh, 2, 10, QLatin1Char('0'));
  o.header.E_Min = QStringLiteral("00");
  o.header.AdminCd = worker;
  QList<int> goods;
  const int n = std::uniform_int_distribution<int>(1, 3)(rng);
  while (goods.size() < n) {
    const int g = std::uniform_int_distribution<int>(0, kGoods - 1)(rng);
    if (!goods.contains(g)) goods << g;
  }
  qint64 sum = 0;
  for (int g : goods) {
    o.lines << LineOf(g);
    sum += o.lines.last().GoodAmt;
  }
  o.header.RentAmt = sum;
  o.header.RentToTalAmt = sum + sum / 10;
  return o;
}

// A refusal must carry the clash message of one of its lines.
bool ShowsClash(const orders::OrderWrite& o, const orders::WriteResult& r) {
  if (r.clashLine > 0 && r.clashLine <= o.lines.size()) {
    const orders::OrderLine& l = o.lines[r.clashLine - 1];
    return r.error == orders::ClashMessage(l.GoodNm, l.RSerialNo.toString());
  }
  for (const orders::OrderLine& l : o.lines)
    if (r.error == orders::ClashMessage(l.GoodNm, l.RSerialNo.toString())) return true;
  return false;
}

int Booker(int worker, int attempts, int days, unsigned seed) {
  std::mt19937 rng(seed);
  int saved = 0, refused = 0, failed = 0, badmsg = 0;
  for (int i = 0; i < attempts; ++i) {
    const orders::OrderWrite o = RandomOrder(rng, days, worker);
    const orders::WriteResult r = orders::WriteOrder(o);
    if (r.ok) ++saved;
    else if (r.clashLine != 0) {
      ++refused;
      if (!ShowsClash(o, r)) {
        ++badmsg;
        std::fprintf(stderr, "attempt %d: refusal without the clash message: %s\n", i, qPrintable(r.error));
      }
    } else {
      ++failed;
      std::fprintf(stderr, "attempt %d: %ld %s\n", i, r.errorNumber, qPrintable(r.error));
    }
  }
  std::printf("saved %d refused %d failed %d badmsg %d\n", saved, refused, failed, badmsg);
  std::fflush(stdout);
  return failed == 0 && badmsg == 0 ? 0 : 1;
}

// Writes until killed: mostly new orders, some updates that replace an
// order's lines, some cancellations and returns.
[[noreturn]] void Saver(unsigned seed) {
  std::mt19937 rng(seed);
  QList<QPair<qint64, qint64>> written;  // order key, customer key
  for (int i = 0;; ++i) {
    orders::OrderWrite o = RandomOrder(rng, 3000, 1 + int(seed % 50));
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (!written.isEmpty() && kind >= 6) {
      const auto& w = written[std::uniform_int_distribution<int>(0, int(written.size()) - 1)(rng)];
      o.isNew = false;
      o.header.RentKey = w.first;
      o.customer.CustCd = w.second;
      o.header.RStatus = kind == 9 ? QStringLiteral("4") : kind == 8 ? QStringLiteral("3") : QStringLiteral("0");
    } else if (!written.isEmpty() && kind >= 4) {
      o.customer.CustCd = written[std::uniform_int_distribution<int>(0, int(written.size()) - 1)(rng)].second;
    }
    const orders::WriteResult r = orders::WriteOrder(o);
    if (r.ok && o.isNew) written << qMakePair(r.rentKey, r.custCd);
    // Ready once the first save is through, so that a loaded machine, where
    // opening and the first save are slow, still has its kills land in saves.
    if (i == 0) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
  }
}

struct Faults {
  qint64 orders = 0, lines = 0;
  int integrity = 0, orphanOrders = 0, orphanLines = 0, totals = 0;
};

// Opens the database afresh and counts what a half-written save would leave.
bool CheckAfterKill(const QString& engine, const QString& conn, Faults* f) {
  adodb::Connection c;
  c.Engine = engine;
  c.ConnectionString = conn;
  try {
    c.Open();
  } catch (const adodb::DbError& e) {
    std::fprintf(stderr, "open after kill: %s\n", qPrintable(e.Description()));
    return false;
  }
  auto count = [&](const QString& sql) { return c.Query(sql).rows.value(0).value(0).toLongLong(); };
  if (!adodb::Dialect::For(engine).IsServer()) {
    QSqlQuery q(c.Database());
    const bool ok = q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == "ok";
    if (!ok) {
      ++f->integrity;
      std::fprintf(stderr, "integrity_check: %s\n", qPrintable(q.value(0).toString() + q.lastError().text()));
    }
  }
  f->orders = count(QStringLiteral("SELECT COUNT(*) FROM RentOrder"));
  f->lines = count(QStringLiteral("SELECT COUNT(*) FROM RentOrderSub"));
  f->orphanOrders += int(count(QStringLiteral(
      "SELECT COUNT(*) FROM RentOrder O WHERE NOT EXISTS (SELECT 1 FROM RentOrderSub L WHERE L.RentKey = O.RentKey)")));
  f->orphanLines += int(count(QStringLiteral(
      "SELECT COUNT(*) FROM RentOrderSub L WHERE NOT EXISTS (SELECT 1 FROM RentOrder O WHERE O.RentKey = L.RentKey)")));
  // The customer totals rule, read back against what is stored.
  f->totals += int(count(QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE ") +
                         database::customers::TotalsDisagreeSql(QStringLiteral("C"))));
  // What is owed reads the sums each order keeps: they agree with its payments.
  f->totals += int(count(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") +
                         database::customers::StoredSumsDisagreeSql(QStringLiteral("R"))));
  c.Close();
  return true;
}

int KillRun(const QString& self, const QString& engine, const QString& conn, int kills, unsigned seed) {
  Faults f;
  int unopened = 0;
  // A random moment within the next few dozen saves.
  const testsupport::KillLoopResult r = testsupport::KillRepeatedly(
      self,
      [&](int k) {
        return QStringList{"--engine", engine, "--conn", conn, "--saver", "--seed", QString::number(seed + k)};
      },
      kills, seed, 60000, [&](int) {
        if (!CheckAfterKill(engine, conn, &f)) ++unopened;
      });
  if (r.unstarted) return 2;
  std::printf("kills %d orders %lld lines %lld unopened %d integrity %d orphan-orders %d orphan-lines %d totals %d\n",
              kills, f.orders, f.lines, unopened, f.integrity, f.orphanOrders, f.orphanLines, f.totals);
  std::fflush(stdout);
  return unopened + f.integrity + f.orphanOrders + f.orphanLines + f.totals == 0 ? 0 : 1;
}

int LoadRun(const QString& self, const QString& engine, const QString& conn, int attempts, int days, unsigned seed) {
  QList<QProcess*> workers;
  for (int w = 1; w <= 4; ++w) {
    auto* p = new QProcess;
    p->setProgram(self);
    p->setArguments({"--engine", engine, "--conn", conn, "--booker", "--worker", QString::number(w), "--attempts",
                     QString::number(attempts), "--days", QString::number(days), "--seed",
                     QString::number(seed * 7 + w)});
    workers << p;
  }
  for (QProcess* p : workers) p->start();
  int saved = 0, refused = 0, failed = 0, badmsg = 0;
  bool ok = true;
  for (QProcess* p : workers) {
    ok = p->waitForFinished(600000) && ok;
    const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u' ');
    std::fputs(p->readAllStandardError().constData(), stderr);
    if (out.size() != 8) ok = false;
    else {
      saved += out[1].toInt();
      refused += out[3].toInt();
      failed += out[5].toInt();
      badmsg += out[7].toInt();
    }
    delete p;
  }
  const qint64 clashes =
      gAdoConn->Query(QString::fromLatin1(kOverlapSql)).rows.value(0).value(0).toLongLong();
  std::printf("attempts %d saved %d refused %d failed %d badmsg %d clashes %lld\n", 4 * attempts, saved, refused,
              failed, badmsg, clashes);
  std::fflush(stdout);
  return ok && failed == 0 && badmsg == 0 && clashes == 0 && saved + refused == 4 * attempts ? 0 : 1;
}

}  // namespace

namespace {
int Run(const QCommandLineParser& p);
}

int main(int argc, char** argv) {
  return testsupport::RaceMain(argc, argv,
                               {{"good", "goods key", "n"},
                                {"worker", "worker number (staff key written)", "n"},
                                {"attempts", "number of saves", "n"},
                                {"days", "with --load: the days within which the periods start", "n"},
                                {"raw", "hand-written transaction instead of the order write"},
                                {"check", "print the number of overlapping open bookings"},
                                {"load", "four random bookers at once, then the overlap check"},
                                {"booker", "one worker of --load"},
                                {"kill", "kill a saver this many times, checking after each", "n"},
                                {"saver", "write orders until killed"}},
                               Run);
}

namespace {

int Run(const QCommandLineParser& p) {
  database::Install();
  gDBEngine = p.value("engine");
  gAdoConn = std::make_unique<adodb::Connection>();
  gAdoConn->Engine = gDBEngine;
  gAdoConn->ConnectionString = p.value("conn");
  try {
    gAdoConn->Open();
  } catch (const adodb::DbError& e) {
    std::fprintf(stderr, "open: %s\n", qPrintable(e.Description()));
    return 2;
  }
  const unsigned seed = p.value("seed").toUInt();
  const QString self = QCoreApplication::applicationFilePath();
  if (p.isSet("saver")) Saver(seed);
  const int days = p.isSet("days") ? p.value("days").toInt() : 4 * p.value("attempts").toInt();
  if (p.isSet("booker")) return Booker(p.value("worker").toInt(), p.value("attempts").toInt(), days, seed);
  if (p.isSet("kill") || p.isSet("load")) {
    SeedGoods(*gAdoConn);
    if (p.isSet("load")) return LoadRun(self, gDBEngine, p.value("conn"), p.value("attempts").toInt(), days, seed);
    gAdoConn->Close();
    return KillRun(self, gDBEngine, p.value("conn"), p.value("kill").toInt(), seed);
  }
  if (p.isSet("check")) {
    const adodb::ResultData d = gAdoConn->Query(QString::fromLatin1(kOverlapSql));
    std::printf("overlaps %lld\n", d.rows.value(0).value(0).toLongLong());
    return 0;
  }
  const qint64 good = p.value("good").toLongLong();
  const int worker = p.value("worker").toInt();
  const int attempts = p.value("attempts").toInt();
  const bool server = adodb::Dialect::For(gDBEngine).IsServer();
  int saved = 0, refused = 0, failed = 0;
  for (int i = 0; i < attempts; ++i) {
    if (p.isSet("raw")) {
      bool clash = false;
      if (!RawAttempt(gAdoConn->Database(), server, i, good, worker, &clash)) ++failed;
      else if (clash) ++refused;
      else ++saved;
      continue;
    }
    const orders::WriteResult r = orders::WriteOrder(OrderOf(i, good, worker));
    if (r.ok) ++saved;
    else if (r.clashLine != 0) ++refused;
    else {
      ++failed;
      std::fprintf(stderr, "attempt %d: %ld %s\n", i, r.errorNumber, qPrintable(r.error));
    }
  }
  std::printf("saved %d refused %d failed %d\n", saved, refused, failed);
  std::fflush(stdout);
  gAdoConn->Close();
  return failed == 0 ? 0 : 1;
}

}  // namespace
