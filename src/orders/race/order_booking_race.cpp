// One workstation of a booking race: saves new orders for one item in a
// loop, each overlapping the one before, on its own connection, and prints
// how many were saved, refused as double bookings, and failed otherwise.
//   order_booking_race --engine QSQLITE|QPSQL --conn TEXT --good N --worker W
//                      --attempts N [--raw]
//   order_booking_race --engine E --conn TEXT --check     (overlapping pairs)
// --raw does the same work with one hand-written transaction per attempt,
// straight on Qt SQL, as a reference for the benchmark.
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "orders/OrderWrite.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.addOptions({{"engine", "Qt SQL driver", "name"},
                {"conn", "connection string", "text"},
                {"good", "goods key", "n"},
                {"worker", "worker number (staff key written)", "n"},
                {"attempts", "number of saves", "n"},
                {"raw", "hand-written transaction instead of the order write"},
                {"check", "print the number of overlapping open bookings"}});
  p.process(app);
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
