// Workstations of the monthly billing at once, each on its own connection,
// through the program's own writes: the bill generation's run and the
// payment editor's collection of a bill.
//
// Generating only: for each month given, lists the rentals to bill and writes
// their bills in one run, as the bill generation does. Prints
//   runs N written W reruns X failed F
// (reruns: runs rolled back on a refusal of the bill procedure, which the
// workstation then lists and runs again; failed: any other error).
//   billing_run_race --engine QSQLITE|QPSQL --conn TEXT --months 203101,203102
//
// Collecting one bill, as the payment editor does:
//   billing_run_race --engine E --conn TEXT --collect ORDERPAYID
// prints
//   paid P refused R failed F
//
// Deleting one payment row, as the payments list does:
//   billing_run_race --engine E --conn TEXT --delete ORDERPAYID
// prints
//   deleted D refused R failed F
//
// Under load: seeds monthly rentals (some customers with several, some with
// points to pay by), then starts four `--worker` copies of itself that each,
// month after month, generate the month and collect a random half of the
// unpaid bills so far, some by points. Afterwards the database is checked.
//   billing_run_race --engine E --conn TEXT --load --rentals N --months M [--seed S]
// prints
//   runs N written W reruns G paid P refused R failed F unbilled U double D
//   nocash C twocash T overpaid O points X sums S
// (R: collections refused, as a payment by points beyond the balance; U:
// rental-months left unbilled; D: rental-months billed twice, or billed
// outside the rental's period; C: payments without a cash-book row, bills
// with one; T: cash-book rows of a rental held by no payment or by two, or
// of another amount than their payment; O: rental-months paid beyond the
// bill; X: customers whose points spent disagree with their payments by
// points; S: orders or customers whose stored sums disagree with their
// payments).
// Each mode exits 0 only when nothing was found.
#include "billing/BillRun.h"
#include "billing/PaymentWrite.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"
#include "database/procedures/billing.h"
#include "database/procedures/customers.h"
#include "platform/forms/TestHooks.h"
#include "tests/support/RaceMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>

namespace {

struct RaceSession {
  QString engine, conn;
};
RaceSession gRace;

// The writes report through DBErrorMessage, which drops the connection: each
// step opens it again when it is gone.
bool RaceConnected() {
  if (gAdoConn && gAdoConn->State() == adodb::adStateOpen) return true;
  gAdoConn = std::make_unique<adodb::Connection>();
  gAdoConn->Engine = gRace.engine;
  gAdoConn->ConnectionString = gRace.conn;
  try {
    gAdoConn->Open();
  } catch (const adodb::DbError& e) {
    std::fprintf(stderr, "open: %s\n", qPrintable(e.Description()));
    gAdoConn.reset();
    return false;
  }
  return true;
}

// What a failed write showed: a refusal of a procedure (a rule of the data,
// a normal answer under load) or any other error, printed.
bool ShowedRefusal(const char* what) {
  bool refusal = false;
  for (const ShownMessage& m : testhooks::TakeMessages()) {
    if (m.icon == vb::vbInformation && m.text.startsWith(QStringLiteral("☞ : "))) refusal = true;
    else std::fprintf(stderr, "%s: %s\n", what, qPrintable(m.text));
  }
  return refusal;
}

struct RaceCounts {
  int runs = 0, written = 0, reruns = 0, paid = 0, refused = 0, failed = 0;
};

// A moment between two actions, as at a workstation: without it the one
// that holds SQLite's file takes it again at once, and the four never meet.
void RacePause(std::mt19937& rng) { QThread::usleep(std::uniform_int_distribution<int>(0, 3000)(rng)); }

// Generates one month as a workstation does: lists the rentals to bill and
// writes their bills in one run; a run refused because another workstation
// billed one of them meanwhile is listed and run again.
void GenerateMonth(const QString& month, std::mt19937& rng, RaceCounts* n) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (!RaceConnected()) {
      ++n->failed;
      return;
    }
    ++n->runs;
    QList<billing::MonthBill> bills;
    if (!DBOpenRecordset(QStringLiteral("EXEC sGet_ChareTarget ?"), {month})) {
      ++n->failed;
      ShowedRefusal("listing");
      return;
    }
    for (; !gAdoRs->Eof(); gAdoRs->MoveNext()) {
      billing::MonthBill b;
      b.rentKey = gAdoRs->Value(QStringLiteral("RentKey")).toLongLong();
      b.custCd = gAdoRs->Value(QStringLiteral("CustKey")).toLongLong();
      b.amount = gAdoRs->Value(QStringLiteral("PaidAmt")).toLongLong();
      bills << b;
    }
    if (bills.isEmpty()) return;
    // The list is looked at before the run is started.
    RacePause(rng);
    if (billing::WriteMonthBills(month, bills)) {
      n->written += int(bills.size());
      return;
    }
    if (!ShowedRefusal(qPrintable(month))) {
      ++n->failed;
      return;
    }
    ++n->reruns;
  }
  ++n->failed;
  std::fprintf(stderr, "%s: still refused after 20 runs\n", qPrintable(month));
}

// An unpaid bill and its collection as the payment editor writes it: a
// payment of the bill's amount, by bank transfer unless `means` says.
struct RaceBill {
  qint64 id = 0;
  bool customerHasPoints = false;
  cashbook::RentalPayment payment;
};

// The bills that `where` picks (its values in `params`); false after a
// failure, which is counted.
bool ReadBills(const QString& where, const QVariantList& params, QList<RaceBill>* bills, RaceCounts* n) {
  adodb::Recordset rs;
  if (!RaceConnected() ||
      !DBOpenRecordsetInto(rs,
                           QStringLiteral("SELECT P.OrderPayID, P.RentKey, P.CustCd, P.ReqMonth, P.PaidAmt, C.CustNm, "
                                          "COALESCE(C.TPoint, 0) AS TPoint FROM OrderPayment P "
                                          "JOIN Customer C ON C.CustCd = P.CustCd WHERE ") +
                               where + QStringLiteral(" ORDER BY P.OrderPayID"),
                           params)) {
    ++n->failed;
    ShowedRefusal("bills");
    return false;
  }
  for (; !rs.Eof(); rs.MoveNext()) {
    RaceBill b;
    b.id = rs.Value(QStringLiteral("OrderPayID")).toLongLong();
    b.customerHasPoints = rs.Value(QStringLiteral("TPoint")).toLongLong() > 0;
    cashbook::RentalPayment& p = b.payment;
    p.rentKey = rs.Value(QStringLiteral("RentKey")).toLongLong();
    p.payStatus = QStringLiteral("0");
    p.reqMonth = rs.Value(QStringLiteral("ReqMonth")).toString();
    p.paidDt = QDate::fromString(p.reqMonth + QStringLiteral("25"), QStringLiteral("yyyyMMdd")).toString(Qt::ISODate);
    p.payType = 2;
    p.paidType = 63;
    p.paidAmt = rs.Value(QStringLiteral("PaidAmt")).toLongLong();
    p.remark = QStringLiteral("worker %1").arg(gAdminCd);
    *bills << b;
  }
  return true;
}

void Collect(const RaceBill& b, RaceCounts* n) {
  if (!RaceConnected()) ++n->failed;
  else if (billing::UpdateRentalPayment(b.id, b.payment)) ++n->paid;
  else if (ShowedRefusal("payment")) ++n->refused;
  else ++n->failed;
}

// Collects a random half of the unpaid bills up to `month` through the
// payment editor's write, by transfer or card, and every third by points
// where the customer has any.
void CollectBills(const QString& month, std::mt19937& rng, RaceCounts* n) {
  QList<RaceBill> all, bills;
  if (!ReadBills(QStringLiteral("P.PayStatus = '1' AND P.ReqMonth <= ?"), {month}, &all, n)) return;
  for (RaceBill& b : all) {
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) continue;
    const bool points = b.customerHasPoints && std::uniform_int_distribution<int>(0, 2)(rng) == 0;
    b.payment.paidType = points ? database::billing::kPointsMeans : 63 + std::uniform_int_distribution<int>(0, 1)(rng);
    bills << b;
  }
  std::shuffle(bills.begin(), bills.end(), rng);
  for (const RaceBill& b : bills) {
    RacePause(rng);
    Collect(b, n);
  }
}

QStringList MonthsFrom(int count) {
  QStringList months;
  for (int i = 0; i < count; ++i) months << QDate(2031, 1, 1).addMonths(i).toString(QStringLiteral("yyyyMM"));
  return months;
}

void PrintCounts(const RaceCounts& n) {
  std::printf("runs %d written %d reruns %d paid %d refused %d failed %d", n.runs, n.written, n.reruns, n.paid,
              n.refused, n.failed);
}

int BillingWorker(const QStringList& months, unsigned seed) {
  std::mt19937 rng(seed);
  RaceCounts n;
  // The four start together, once each is connected.
  std::printf("ready\n");
  std::fflush(stdout);
  char go[8];
  if (!std::fgets(go, sizeof go, stdin)) return 2;
  for (const QString& month : months) {
    RacePause(rng);
    GenerateMonth(month, rng, &n);
    CollectBills(month, rng, &n);
  }
  PrintCounts(n);
  std::printf("\n");
  std::fflush(stdout);
  return n.failed == 0 ? 0 : 1;
}

// Monthly rentals out from the first months on, a third of them ending
// within the run; customers with one to three rentals, every other one with
// points enough for a few bills, and names that repeat.
void SeedRentals(int rentals, int months, std::mt19937& rng) {
  adodb::Connection& c = *gAdoConn;
  c.BeginTrans();
  qint64 cust = 0;
  int leftOfCustomer = 0;
  for (int r = 0; r < rentals; ++r) {
    if (leftOfCustomer == 0) {
      const qint64 points = cust % 2 == 0 ? 100000 : 0;
      c.Execute(QStringLiteral("INSERT INTO Customer (CustNm, HPhoneNo, TPoint, UsePoint) VALUES (?, '010-0000-0000', ?, 0)"),
                {QStringLiteral("청구고객%1").arg(cust % 7), points});
      cust = c.Query(QStringLiteral("SELECT MAX(CustCd) FROM Customer")).rows.value(0).value(0).toLongLong();
      leftOfCustomer = std::uniform_int_distribution<int>(1, 3)(rng);
    }
    --leftOfCustomer;
    c.Execute(QStringLiteral("INSERT INTO Good_Sub (GoodNm, SerialNo) VALUES (?, ?)"),
              {QStringLiteral("월렌탈%1").arg(r), QStringLiteral("M-%1").arg(r)});
    const qint64 good = c.Query(QStringLiteral("SELECT MAX(GoodCd) FROM Good_Sub")).rows.value(0).value(0).toLongLong();
    const QDate start = QDate(2031, 1, 1).addMonths(std::uniform_int_distribution<int>(0, 2)(rng)).addDays(
        std::uniform_int_distribution<int>(0, 27)(rng));
    const QVariant end = std::uniform_int_distribution<int>(0, 2)(rng) == 0
                             ? QVariant(start.addMonths(std::uniform_int_distribution<int>(1, months)(rng))
                                            .toString(Qt::ISODate))
                             : QVariant();
    const qint64 rent = 1000 * std::uniform_int_distribution<int>(10, 90)(rng);
    c.Execute(QStringLiteral(
                  "INSERT INTO RentOrder (RStatus, RType, RentCd, OrderDt, S_Dt, S_Time, S_Min, E_Dt, E_Time, E_Min, "
                  "CustCd, RGoodCd, RentCnt, RentToTalAmt, RentAmt, RegDt) "
                  "VALUES ('1', '1', ?, ?, ?, '10', '00', ?, '10', '00', ?, ?, 1, ?, ?, '2030-12-01 09:00:00')"),
              {QStringLiteral("M%1").arg(r), start.toString(Qt::ISODate), start.toString(Qt::ISODate), end, cust, good,
               rent, rent});
    const qint64 key = c.Query(QStringLiteral("SELECT MAX(RentKey) FROM RentOrder")).rows.value(0).value(0).toLongLong();
    c.Execute(QStringLiteral("INSERT INTO RentOrderSub (RentKey, RSeq, GoodCd) VALUES (?, 1, ?)"), {key, good});
  }
  c.CommitTrans();
}

qint64 RaceCount(const QString& sql, const QVariantList& params = {}) {
  return gAdoConn->Query(sql, params).rows.value(0).value(0).toLongLong();
}

struct BillingFaults {
  qint64 unbilled = 0, doubled = 0, noCash = 0, twoCash = 0, overpaid = 0, points = 0, sums = 0;
};

BillingFaults CheckBilling(const QStringList& months) {
  BillingFaults f;
  // A rental-month billed: a bill, or the payment it became, of that month.
  const QString billed = QStringLiteral("SELECT RentKey, ReqMonth FROM OrderPayment WHERE PayStatus IN ('0', '1')");
  // The months of a rental's period, as the billing rule reads them.
  const QString inPeriod = QStringLiteral(
      "R.RType = '1' AND R.RStatus = '1' AND substr(R.S_Dt, 1, 4) || substr(R.S_Dt, 6, 2) <= %1 "
      "AND (COALESCE(R.E_Dt, '') = '' OR substr(R.E_Dt, 1, 4) || substr(R.E_Dt, 6, 2) >= %1)");
  for (const QString& month : months)
    f.unbilled += RaceCount(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") + inPeriod.arg(QStringLiteral("?")) +
                                QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM (") + billed +
                                QStringLiteral(") B WHERE B.RentKey = R.RentKey AND B.ReqMonth = ?)"),
                            {month, month, month});
  f.doubled = RaceCount(QStringLiteral("SELECT COUNT(*) FROM (SELECT RentKey FROM (") + billed +
                        QStringLiteral(") B GROUP BY RentKey, ReqMonth HAVING COUNT(*) > 1) D"));
  f.doubled += RaceCount(QStringLiteral("SELECT COUNT(*) FROM (") + billed +
                         QStringLiteral(") B WHERE NOT EXISTS (SELECT 1 FROM RentOrder R WHERE R.RentKey = B.RentKey AND ") +
                         inPeriod.arg(QStringLiteral("B.ReqMonth")) + QStringLiteral(")"));
  // Payments and refunds have their row; bills have none.
  f.noCash = RaceCount(QStringLiteral(
      "SELECT COUNT(*) FROM OrderPayment P WHERE (P.PayStatus IN ('0', '2') AND NOT EXISTS "
      "(SELECT 1 FROM CashPayment C WHERE C.CashCd = P.CashCd)) OR (P.PayStatus = '1' AND P.CashCd IS NOT NULL)"));
  // A rental's cash row that no payment holds, one that two hold, or one
  // whose amount is not its payment's.
  f.twoCash = RaceCount(QStringLiteral("SELECT COUNT(*) FROM CashPayment C WHERE C.RentKey IS NOT NULL AND "
                                       "(SELECT COUNT(*) FROM OrderPayment P WHERE P.CashCd = C.CashCd) <> 1"));
  f.twoCash += RaceCount(QStringLiteral("SELECT COUNT(*) FROM OrderPayment P JOIN CashPayment C ON C.CashCd = P.CashCd "
                                        "WHERE P.PayStatus = '0' AND COALESCE(C.CashIAmt, 0) <> P.PaidAmt"));
  f.overpaid = RaceCount(QStringLiteral(
      "SELECT COUNT(*) FROM (SELECT P.RentKey FROM OrderPayment P JOIN RentOrder R ON R.RentKey = P.RentKey "
      "WHERE P.PayStatus = '0' GROUP BY P.RentKey, P.ReqMonth, R.RentAmt HAVING SUM(P.PaidAmt) > R.RentAmt) D"));
  f.points = RaceCount(QStringLiteral(
                           "SELECT COUNT(*) FROM Customer C WHERE COALESCE(C.UsePoint, 0) <> COALESCE((SELECT SUM(P.PaidAmt) "
                           "FROM OrderPayment P WHERE P.CustCd = C.CustCd AND P.PayStatus = '0' AND P.PaidType = ?), 0) "
                           "OR COALESCE(C.UsePoint, 0) > COALESCE(C.TPoint, 0)"),
                       {database::billing::kPointsMeans});
  f.sums = RaceCount(QStringLiteral("SELECT COUNT(*) FROM RentOrder R WHERE ") +
                     database::customers::StoredSumsDisagreeSql(QStringLiteral("R")));
  f.sums += RaceCount(QStringLiteral("SELECT COUNT(*) FROM Customer C WHERE COALESCE(C.T_DelayAmt, 0) <> "
                                     "COALESCE((SELECT SUM(%1) FROM RentOrder R WHERE R.CustCd = C.CustCd), 0)")
                          .arg(database::customers::OrderOwedSql(QStringLiteral("R"))));
  return f;
}

int BillingLoad(const QString& self, int rentals, int monthCount, unsigned seed) {
  std::mt19937 rng(seed);
  SeedRentals(rentals, monthCount, rng);
  const QStringList months = MonthsFrom(monthCount);
  QList<QProcess*> workers;
  for (int w = 1; w <= 4; ++w) {
    auto* p = new QProcess;
    // Their reports go straight through, so that no full pipe stalls one.
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->setProgram(self);
    p->setArguments({"--engine", gRace.engine, "--conn", gRace.conn, "--worker", QString::number(w), "--months",
                     months.join(u','), "--seed", QString::number(seed * 7 + w)});
    workers << p;
  }
  bool ok = true;
  for (QProcess* p : workers) p->start();
  for (QProcess* p : workers) {
    while (ok && !p->canReadLine()) ok = p->waitForReadyRead(60000);
    p->readLine();
  }
  for (QProcess* p : workers) {
    p->write("go\n");
    ok = p->waitForBytesWritten(60000) && ok;
  }
  RaceCounts n;
  for (QProcess* p : workers) {
    ok = p->waitForFinished(3600 * 1000) && p->exitStatus() == QProcess::NormalExit && ok;
    const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(u' ');
    if (out.size() != 12) ok = false;
    else {
      n.runs += out[1].toInt();
      n.written += out[3].toInt();
      n.reruns += out[5].toInt();
      n.paid += out[7].toInt();
      n.refused += out[9].toInt();
      n.failed += out[11].toInt();
    }
    delete p;
  }
  if (!RaceConnected()) return 2;
  const BillingFaults f = CheckBilling(months);
  PrintCounts(n);
  std::printf(" unbilled %lld double %lld nocash %lld twocash %lld overpaid %lld points %lld sums %lld\n", f.unbilled,
              f.doubled, f.noCash, f.twoCash, f.overpaid, f.points, f.sums);
  std::fflush(stdout);
  const qint64 faults = f.unbilled + f.doubled + f.noCash + f.twoCash + f.overpaid + f.points + f.sums;
  return ok && n.failed == 0 && faults == 0 ? 0 : 1;
}

int RunBillingRace(const QCommandLineParser& p) {
  database::Install();
  gRace.engine = p.value("engine");
  gRace.conn = p.value("conn");
  gDBEngine = gRace.engine;
  // The writes' reports are taken, not shown.
  testhooks::Install([](const QString& what) { std::fprintf(stderr, "unexpected: %s\n", qPrintable(what)); });
  if (!RaceConnected()) return 2;
  const unsigned seed = p.value("seed").toUInt();
  if (p.isSet("load"))
    return BillingLoad(QCoreApplication::applicationFilePath(), p.value("rentals").toInt(), p.value("months").toInt(),
                       seed);
  RaceCounts n;
  if (p.isSet("collect")) {
    // Loaded as a bill before: collected whatever it is now.
    QList<RaceBill> bills;
    if (ReadBills(QStringLiteral("P.OrderPayID = ?"), {p.value("collect").toLongLong()}, &bills, &n))
      for (const RaceBill& b : bills) Collect(b, &n);
    std::printf("paid %d refused %d failed %d\n", n.paid, n.refused, n.failed);
    std::fflush(stdout);
    return n.failed == 0 ? 0 : 1;
  }
  if (p.isSet("delete")) {
    int deleted = 0;
    if (!RaceConnected()) ++n.failed;
    else if (DBExecute(QStringLiteral("EXEC sD_OrderPayment ?"), {p.value("delete").toLongLong()})) ++deleted;
    else if (ShowedRefusal("delete")) ++n.refused;
    else ++n.failed;
    std::printf("deleted %d refused %d failed %d\n", deleted, n.refused, n.failed);
    std::fflush(stdout);
    return n.failed == 0 ? 0 : 1;
  }
  const QStringList months = p.value("months").split(u',', Qt::SkipEmptyParts);
  if (p.isSet("worker")) {
    gAdminCd = p.value("worker").toInt();
    return BillingWorker(months, seed);
  }
  std::mt19937 rng(seed);
  for (const QString& month : months) GenerateMonth(month, rng, &n);
  std::printf("runs %d written %d reruns %d failed %d\n", n.runs, n.written, n.reruns, n.failed);
  std::fflush(stdout);
  return n.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return testsupport::RaceMain(argc, argv,
                               {{"months", "billing months, comma-separated; with --load their number", "list"},
                                {"load", "four workers generating and collecting at once, then the checks"},
                                {"rentals", "monthly rentals to seed for --load", "n", "40"},
                                {"worker", "one worker of --load (its staff key)", "n"},
                                {"collect", "collects this one bill (OrderPayID)", "id"},
                                {"delete", "deletes this one payment row (OrderPayID)", "id"}},
                               RunBillingRace);
}
