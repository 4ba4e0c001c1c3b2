// Do the statistics agree with the books? Per month, the figures that the
// statistics and the cash report show, read through their own code (the
// sales measures and revenue of the period windows, the cash report's search
// in its window), beside the same sums taken straight from the rows:
// RentOrder with its OrderPayment rows, CashPayment, Sale_Mst and Good_AS;
// then every view of the statistics windows (each date basis, key and branch
// tab) beside the sums of the same rows by the windows' rules. Every month
// and view row that differs is named with the figure, and the exit code is 1.
//
//   check_books            the ten-year benchmark database (bench.db beside
//                          the program, made by gen/bench_gen on first use)
//   check_books FILE       a tenant's own SQLite file, also while the program
//                          works on it; it is read from a copy taken through
//                          SQLite's backup (the write-ahead log's work
//                          included) and brought to the current schema, the
//                          file is left as it is
//   check_books --engine postgres "host=H port=P dbname=D user=U" [FILE]
//                          the same books copied into the new database D of
//                          a PostgreSQL server, and read there
//
// Not a benchmark: nothing is timed.
#include "BenchDatabase.h"
#include "cashbook/frmCashPaymentReport.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/ModSpread.h"
#include "core/ModfuncModule.h"
#include "core/ScreenValues.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/db/DbError.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/SalesMeasures.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <array>
#include <optional>
#include <functional>
#include <cstdio>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// The figures compared, in the order they are printed.
enum Figure {
  kOrderCount,   // 건수: orders returned in the month (status 1-3)
  kOrderAmount,  // 금액
  kOrderOwed,    // 미수액 by the owed rule
  kOrderVat,     // 부가세, per order in whole won
  kPaid,         // 입금액: payments dated in the month (orders of status 1-3)
  kRefunded,     // 환불: refunds dated in the month
  kSaleCount,
  kSaleAmount,
  kRepairCount,
  kRepairAmount,
  kCashIncome,   // the cash report's 수입 합계
  kCashExpense,  // 지출 합계
  kCashTax,      // 부 가 세
  kRentIncome,   // the cash book's postings of rental payments
  kRentOutgo,    // ... and of refunds
  kFigureCount
};
const char* const kCheckBooksFigureNames[kFigureCount] = {
    "건수", "금액", "미수액", "부가세", "입금액", "환불", "판매건수", "판매액", "수리건수", "수리액",
    "현금수입", "현금지출", "현금부가세", "수납입금", "수납환불"};

using Figures = std::array<qint64, kFigureCount>;
using ByMonth = QMap<QString, Figures>;  // "YYYY-MM"

Figures& MonthOf(ByMonth& m, const QString& month) {
  auto it = m.find(month);
  if (it == m.end()) it = m.insert(month, Figures{});
  return *it;
}

// ---- the books, straight from the rows, on a connection of our own -------

QString Cell(const QVariantList& r, int c) { return r.value(c).isNull() ? QString() : r.value(c).toString().trimmed(); }
qint64 Num(const QVariantList& r, int c) { return r.value(c).isNull() ? 0 : r.value(c).toLongLong(); }

// Plain queries on the rows, on the open tenant connection of either engine.
class Books {
 public:
  // Every row of `sql` to `row`; false after saying why the query failed.
  bool Each(const char* sql, const std::function<void(const QVariantList&)>& row) {
    try {
      for (const QVariantList& r : gAdoConn->Query(QString::fromUtf8(sql)).rows) row(r);
    } catch (const adodb::DbError& e) {
      std::fprintf(stderr, "check_books: %s\n", qPrintable(e.Description()));
      return false;
    }
    return true;
  }
  // Rows of a month (column 0) and sums: each sum is added to its figure.
  bool Sums(const char* sql, ByMonth& out, std::initializer_list<Figure> figures) {
    return Each(sql, [&](const QVariantList& r) {
      Figures& f = MonthOf(out, Cell(r, 0));
      int c = 1;
      for (Figure g : figures) f[g] += Num(r, c++);
    });
  }
};

bool ReadBooks(ByMonth& books) {
  Books b;
  // Each order of status 1-3 by its return month, with what its payments
  // say it was paid, refunded and billed; owed and VAT are worked out here.
  const bool orders = b.Each(
      "SELECT substr(A.E_Dt, 1, 7), A.RType, A.RTaxType, COALESCE(A.RentToTalAmt, 0), "
      "COALESCE(P.Paid, 0), COALESCE(P.Back, 0), COALESCE(P.Billed, 0) FROM RentOrder A "
      "LEFT JOIN (SELECT RentKey, SUM(CASE WHEN PayStatus = '0' THEN PaidAmt ELSE 0 END) AS Paid, "
      "SUM(CASE WHEN PayStatus = '2' THEN PaidAmt ELSE 0 END) AS Back, "
      "SUM(CASE WHEN PayStatus = '1' THEN PaidAmt ELSE 0 END) AS Billed FROM OrderPayment GROUP BY RentKey) P "
      "ON P.RentKey = A.RentKey WHERE A.RStatus IN ('1', '2', '3') AND A.E_Dt IS NOT NULL",
      [&](const QVariantList& r) {
        Figures& f = MonthOf(books, Cell(r, 0));
        const QString rType = Cell(r, 1), taxType = Cell(r, 2);
        const qint64 amount = Num(r, 3);
        const qint64 paid = Num(r, 4), back = Num(r, 5);
        const qint64 billed = Num(r, 6);
        f[kOrderCount] += 1;
        f[kOrderAmount] += amount;
        // Monthly rentals owe their unpaid bills; the others their total less
        // what was paid and not given back.
        f[kOrderOwed] += (rType == u'1' || rType == u'2') ? billed : amount - (paid - back);
        if (taxType == u'1') {
          f[kOrderVat] += VatOnTop(amount);
        } else if (taxType == u'2') {
          qint64 net = 0, vat = 0;
          SplitVatIncluded(amount, net, vat);
          f[kOrderVat] += vat;
        }
      });
  return orders &&
         b.Sums("SELECT substr(P.PaidDt, 1, 7), SUM(CASE WHEN P.PayStatus = '0' THEN P.PaidAmt ELSE 0 END), "
                "SUM(CASE WHEN P.PayStatus = '2' THEN P.PaidAmt ELSE 0 END) FROM OrderPayment P "
                "JOIN RentOrder A ON A.RentKey = P.RentKey WHERE A.RStatus IN ('1', '2', '3') AND P.PaidDt IS NOT NULL "
                "GROUP BY 1",
                books, {kPaid, kRefunded}) &&
         b.Sums("SELECT substr(SaleDt, 1, 7), COUNT(*), SUM(sTotalAmt) FROM Sale_Mst WHERE SaleDt IS NOT NULL GROUP BY 1",
                books, {kSaleCount, kSaleAmount}) &&
         b.Sums("SELECT substr(E_Dt, 1, 7), COUNT(*), SUM(ResultAmt) FROM Good_AS "
                "WHERE E_Dt IS NOT NULL AND ASStatus <> '4' GROUP BY 1",
                books, {kRepairCount, kRepairAmount}) &&
         b.Sums("SELECT substr(CashDt, 1, 7), SUM(CashIAmt), SUM(CashOAmt), SUM(TaxAmt) FROM CashPayment "
                "WHERE CashDt IS NOT NULL GROUP BY 1",
                books, {kCashIncome, kCashExpense, kCashTax}) &&
         // Every payment and refund of a rental, whatever became of the order.
         b.Sums("SELECT substr(PaidDt, 1, 7), SUM(CASE WHEN PayStatus = '0' THEN PaidAmt ELSE 0 END), "
                "SUM(CASE WHEN PayStatus = '2' THEN PaidAmt ELSE 0 END) FROM OrderPayment "
                "WHERE PaidDt IS NOT NULL AND PayStatus IN ('0', '2') GROUP BY 1",
                books, {kRentIncome, kRentOutgo});
}

// ---- the statistics and the cash report, through their own code -----------

// Each figure in one grouped query by month over every year the books hold,
// as the month window reads one year.
bool ReadStatistics(const QString& first, const QString& last, ByMonth& stats) {
  using namespace statistics;
  MeasureQuery q;
  q.key = RowKey::Month;
  q.from = QDate(first.left(4).toInt(), 1, 1);
  q.to = QDate(last.left(4).toInt() + 1, 1, 1);
  // The order's own figures by its return month, the payments by their day.
  SalesFigures returned, paid;
  q.basis = DateBasis::Return;
  if (!LoadSalesMeasures(q, returned)) return false;
  for (const MeasureRow& r : returned.rows) {
    Figures& f = MonthOf(stats, r.key);
    f[kOrderCount] += r.v[TotalCnt];
    f[kOrderAmount] += r.v[TotalAmt];
    f[kOrderOwed] += r.v[TotalDelayAmt];
    f[kOrderVat] += r.v[TotalVatAmt];
  }
  q.basis = DateBasis::PaidDate;
  if (!LoadSalesMeasures(q, paid)) return false;
  for (const MeasureRow& r : paid.rows) {
    Figures& f = MonthOf(stats, r.key);
    f[kPaid] += r.v[TotalPayAmt];
    f[kRefunded] += r.v[TotalBackAmt];
  }
  QHash<QString, Revenue> revenue;
  if (!LoadRevenue(q, revenue)) return false;
  for (auto it = revenue.cbegin(); it != revenue.cend(); ++it) {
    Figures& f = MonthOf(stats, it.key());
    f[kSaleCount] += it->saleCnt;
    f[kSaleAmount] += it->saleAmt;
    f[kRepairCount] += it->repairCnt;
    f[kRepairAmount] += it->repairAmt;
  }
  return true;
}

// The cash report, searched month by month in its window. The rental
// postings are the entries that a rental payment or refund holds.
bool ReadCashReport(const QStringList& months, ByMonth& stats) {
  auto& w = forms::Get<frmCashPaymentReport>();
  w.Load();
  w.Activate();
  for (const QString& month : months) {
    const QDate from = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    w.DtpDt(0)->SetDate(from);
    w.DtpDt(1)->SetDate(from.addMonths(1).addDays(-1));
    w.BtnSerch_Click();
    // The totals row under the account items: 수입, 지출, 부가세.
    Figures& f = MonthOf(stats, month);
    const int total = w.fpSpread->MaxRows();
    if (total == 0) continue;
    f[kCashIncome] = ReadWon(GetCellText(w.fpSpread, 3, total));
    f[kCashExpense] = ReadWon(GetCellText(w.fpSpread, 4, total));
    f[kCashTax] = ReadWon(GetCellText(w.fpSpread, 5, total));
  }
  w.Unload();
  if (!DBOpenConnection()) return false;
  adodb::Recordset rs;
  const bool ok = DBOpenRecordsetInto(
      rs, QStringLiteral("SELECT substr(C.CashDt, 1, 7) AS M, SUM(C.CashIAmt) AS I, SUM(C.CashOAmt) AS O "
                         "FROM CashPayment C JOIN OrderPayment P ON P.CashCd = C.CashCd "
                         "WHERE C.CashDt IS NOT NULL GROUP BY substr(C.CashDt, 1, 7)"));
  for (; ok && !rs.Eof(); rs.MoveNext()) {
    Figures& f = MonthOf(stats, rs.Text(QStringLiteral("M")));
    f[kRentIncome] = rs.Int(QStringLiteral("I"));
    f[kRentOutgo] = rs.Int(QStringLiteral("O"));
  }
  DBCloseAll();
  return ok;
}

// ---- every window's view beside the books -----------------------------------

// The figures of a row of a statistics window: the sales measures of its
// orders and payments, and the goods-sale and repair revenue of the buckets
// and branches.
enum ViewFigure { kVCnt, kVAmt, kVPaid, kVBack, kVOwed, kVVat, kVSaleCnt, kVSaleAmt, kVRepairCnt, kVRepairAmt, kVCount };
const char* const kViewFigureNames[kVCount] = {"건수", "금액", "입금액", "환불", "미수액", "부가세",
                                               "판매건수", "판매액", "수리건수", "수리액"};
using ViewRow = std::array<qint64, kVCount>;
using ViewRows = QMap<QString, ViewRow>;

struct LedgerOrder {
  QString status, sDt, eDt, orderDt, sTime, eTime;
  qint64 agent = 0, amount = 0, owed = 0, vat = 0;
  int firstPayment = 0, payments = 0;  // the order's rows in Ledger::payments
};
struct LedgerPayment {
  qint64 id = 0;
  QString status, paidDt, reqMonth;
  qint64 amount = 0;
};
struct LedgerDated {
  QString dt;
  qint64 agent = 0, amount = 0;
};

// The rows of the books the views are summed from, read once.
struct Ledger {
  QList<LedgerOrder> orders;
  QList<LedgerPayment> payments;  // by order, then entry
  QList<LedgerDated> sales, repairs;
  QList<qint64> branches;
};

bool ReadLedger(Ledger& l) {
  try {
    const adodb::ResultData orders = gAdoConn->Query(QStringLiteral(
        "SELECT A.RentKey, A.RStatus, A.RType, A.RTaxType, COALESCE(A.RentToTalAmt, 0), A.S_Dt, A.E_Dt, A.OrderDt, "
        "A.S_Time, A.E_Time, COALESCE(A.RAgentCd, 0) FROM RentOrder A ORDER BY A.RentKey"));
    const adodb::ResultData payments = gAdoConn->Query(QStringLiteral(
        "SELECT RentKey, OrderPayID, PayStatus, COALESCE(PaidAmt, 0), PaidDt, ReqMonth FROM OrderPayment "
        "ORDER BY RentKey, OrderPayID"));
    int p = 0;
    for (const QVariantList& r : orders.rows) {
      LedgerOrder o;
      const qint64 key = Num(r, 0);
      o.status = Cell(r, 1);
      o.amount = Num(r, 4);
      o.sDt = Cell(r, 5);
      o.eDt = Cell(r, 6);
      o.orderDt = Cell(r, 7);
      o.sTime = Cell(r, 8);
      o.eTime = Cell(r, 9);
      o.agent = Num(r, 10);
      while (p < payments.rows.size() && Num(payments.rows[p], 0) < key) ++p;
      o.firstPayment = int(l.payments.size());
      qint64 paid = 0, back = 0, billed = 0;
      for (; p < payments.rows.size() && Num(payments.rows[p], 0) == key; ++p) {
        const QVariantList& pr = payments.rows[p];
        LedgerPayment pay{Num(pr, 1), Cell(pr, 2), Cell(pr, 4), Cell(pr, 5), Num(pr, 3)};
        (pay.status == u'0' ? paid : pay.status == u'2' ? back : billed) += pay.amount;
        l.payments << pay;
      }
      o.payments = int(l.payments.size()) - o.firstPayment;
      // As the month figures above: monthly rentals owe their unpaid bills.
      const QString rType = Cell(r, 2), taxType = Cell(r, 3);
      o.owed = (rType == u'1' || rType == u'2') ? billed : o.amount - (paid - back);
      if (taxType == u'1') {
        o.vat = VatOnTop(o.amount);
      } else if (taxType == u'2') {
        qint64 net = 0;
        SplitVatIncluded(o.amount, net, o.vat);
      }
      l.orders << o;
    }
    for (const QVariantList& r : gAdoConn->Query(QStringLiteral(
             "SELECT SaleDt, COALESCE(AgentCd, 0), COALESCE(sTotalAmt, 0) FROM Sale_Mst WHERE SaleDt IS NOT NULL")).rows)
      l.sales << LedgerDated{Cell(r, 0), Num(r, 1), Num(r, 2)};
    for (const QVariantList& r : gAdoConn->Query(QStringLiteral(
             "SELECT E_Dt, COALESCE(E_AgentCd, 0), COALESCE(ResultAmt, 0) FROM Good_AS "
             "WHERE E_Dt IS NOT NULL AND ASStatus <> '4'")).rows)
      l.repairs << LedgerDated{Cell(r, 0), Num(r, 1), Num(r, 2)};
    for (const QVariantList& r : gAdoConn->Query(QStringLiteral("SELECT AgentCd FROM Agent ORDER BY AgentCd")).rows)
      l.branches << Num(r, 0);
  } catch (const adodb::DbError& e) {
    std::fprintf(stderr, "check_books: %s\n", qPrintable(e.Description()));
    return false;
  }
  return true;
}

struct View {
  statistics::DateBasis basis;
  statistics::RowKey key;
  std::optional<qint64> tab;  // none: all branches; 0 the head office
};

bool ByPayment(statistics::DateBasis b) {
  return b == statistics::DateBasis::Settlement || b == statistics::DateBasis::PaidDate;
}
bool IsBucket(statistics::RowKey k) {
  return k == statistics::RowKey::Month || k == statistics::RowKey::Day || k == statistics::RowKey::Year;
}
// A date or a settlement month "YYYYMM" as the bucket of the key.
QString BucketOf(statistics::RowKey k, const QString& dateOrMonth, bool month) {
  if (month) return k == statistics::RowKey::Year ? dateOrMonth.left(4) : dateOrMonth.left(4) + u'-' + dateOrMonth.mid(4, 2);
  return dateOrMonth.left(k == statistics::RowKey::Day ? 10 : k == statistics::RowKey::Year ? 4 : 7);
}

// The view's rows as the books give them, by the windows' rules: the orders
// of the basis and period (status 1-3, 0-3 by the reservation date; by a
// payment basis those with a payment in the period), each counted once at its
// home row: its branch, its bucket (by a payment basis the bucket of its first
// payment in the period, where each payment goes to its own), its hour.
ViewRows BooksView(const Ledger& l, const View& v, const QDate& from, const QDate& to) {
  using statistics::DateBasis;
  using statistics::RowKey;
  ViewRows rows;
  const bool settled = v.basis == DateBasis::Settlement, byPayment = ByPayment(v.basis);
  const QString lo = settled ? from.toString(QStringLiteral("yyyyMM")) : from.toString(Qt::ISODate);
  const QString hi = settled ? to.toString(QStringLiteral("yyyyMM")) : to.toString(Qt::ISODate);
  auto in = [&](const QString& d) { return !d.isEmpty() && d >= lo && d < hi; };
  auto tabHolds = [&](qint64 agent) { return !v.tab || *v.tab == agent; };
  for (const LedgerOrder& o : l.orders) {
    const bool reservation = v.basis == DateBasis::Reservation;
    if (!(o.status == u'1' || o.status == u'2' || o.status == u'3' || (reservation && o.status == u'0'))) continue;
    if (!tabHolds(o.agent)) continue;
    auto payCol = [&](const LedgerPayment& p) { return settled ? p.reqMonth : p.paidDt; };
    QString home;
    const LedgerPayment* first = nullptr;
    if (byPayment) {
      for (int i = o.firstPayment; i < o.firstPayment + o.payments; ++i) {
        const LedgerPayment& p = l.payments[i];
        if (in(payCol(p)) && (!first || payCol(p) < payCol(*first))) first = &p;
      }
      if (!first) continue;
    } else {
      const QString d = v.basis == DateBasis::RentStart ? o.sDt : v.basis == DateBasis::Return ? o.eDt : o.orderDt;
      if (!in(d)) continue;
      home = d;
    }
    if (v.key == RowKey::Branch) home = o.agent == 0 ? QString() : QString::number(o.agent);
    else if (v.key == RowKey::Hour) home = v.basis == DateBasis::RentStart ? o.sTime : o.eTime;
    else if (byPayment) home = BucketOf(v.key, payCol(*first), settled);
    else home = BucketOf(v.key, home, false);
    ViewRow& h = rows[home];
    h[kVCnt] += 1;
    h[kVAmt] += o.amount;
    h[kVOwed] += o.owed;
    h[kVVat] += o.vat;
    for (int i = o.firstPayment; i < o.firstPayment + o.payments; ++i) {
      const LedgerPayment& p = l.payments[i];
      if (p.status != u'0' && p.status != u'2') continue;
      if (byPayment && !in(payCol(p))) continue;
      ViewRow& r = byPayment && IsBucket(v.key) ? rows[BucketOf(v.key, payCol(p), settled)] : h;
      r[p.status == u'0' ? kVPaid : kVBack] += p.amount;
    }
  }
  // Sales and repairs by their dates, under the buckets and the branches.
  if (IsBucket(v.key) || v.key == RowKey::Branch) {
    const QString dlo = from.toString(Qt::ISODate), dhi = to.toString(Qt::ISODate);
    auto add = [&](const QList<LedgerDated>& list, ViewFigure cnt, ViewFigure amt) {
      for (const LedgerDated& d : list) {
        if (d.dt < dlo || d.dt >= dhi || !tabHolds(d.agent)) continue;
        ViewRow& r = rows[v.key == RowKey::Branch ? (d.agent == 0 ? QString() : QString::number(d.agent))
                                                  : BucketOf(v.key, d.dt, false)];
        r[cnt] += 1;
        r[amt] += d.amount;
      }
    };
    add(l.sales, kVSaleCnt, kVSaleAmt);
    add(l.repairs, kVRepairCnt, kVRepairAmt);
  }
  return rows;
}

// The same view through the statistics' own queries.
bool StatisticsView(const View& v, const QDate& from, const QDate& to, ViewRows& rows) {
  using namespace statistics;
  MeasureQuery q;
  q.key = v.key;
  q.basis = v.basis;
  q.from = from;
  q.to = to;
  q.branchTab = v.tab;
  SalesFigures f;
  if (!LoadSalesMeasures(q, f)) return false;
  for (const MeasureRow& r : f.rows) {
    ViewRow& row = rows[r.key];
    row[kVCnt] += r.v[TotalCnt];
    row[kVAmt] += r.v[TotalAmt];
    row[kVPaid] += r.v[TotalPayAmt];
    row[kVBack] += r.v[TotalBackAmt];
    row[kVOwed] += r.v[TotalDelayAmt];
    row[kVVat] += r.v[TotalVatAmt];
  }
  if (IsBucket(v.key) || v.key == RowKey::Branch) {
    QHash<QString, Revenue> revenue;
    if (!LoadRevenue(q, revenue)) return false;
    for (auto it = revenue.cbegin(); it != revenue.cend(); ++it) {
      ViewRow& row = rows[it.key()];
      row[kVSaleCnt] += it->saleCnt;
      row[kVSaleAmt] += it->saleAmt;
      row[kVRepairCnt] += it->repairCnt;
      row[kVRepairAmt] += it->repairAmt;
    }
  }
  return true;
}

QString BasisName(statistics::DateBasis b) {
  switch (b) {
    case statistics::DateBasis::RentStart: return QStringLiteral("대여일기준");
    case statistics::DateBasis::Return: return QStringLiteral("반납일기준");
    case statistics::DateBasis::Settlement: return QStringLiteral("정산월기준");
    case statistics::DateBasis::PaidDate: return QStringLiteral("입금일기준");
    case statistics::DateBasis::Reservation: return QStringLiteral("예약일기준");
  }
  return QString();
}
const char* const kKeyNames[] = {"영업소별", "상품명별", "분류별", "직원별", "고객별", "고객등급별", "입금방법별",
                                 "요금구분별", "시리얼별", "보증인별", "월별", "일별", "시간별", "년별"};
QString ViewName(const View& v) {
  const QString tab = !v.tab ? QStringLiteral("전체") : *v.tab == 0 ? QStringLiteral("본사")
                                                                   : QStringLiteral("영업소%1").arg(*v.tab);
  return BasisName(v.basis) + u' ' + QString::fromUtf8(kKeyNames[int(v.key)]) + u' ' + tab;
}

// Every view the statistics windows show over the books' years: each basis
// by month, year, day (not the settlement months, which have no day), hour
// (the rental start and the return) and branch, in every branch tab; the
// group keys of all branches, whose rows add up to the branch view's, each
// order counted once (the goods names keep the amount and VAT per line).
// Adds the differences to `differ`; false when a query failed.
bool CheckViews(const Ledger& l, const QDate& from, const QDate& to, QStringList& differ, int& views) {
  using statistics::DateBasis;
  using statistics::RowKey;
  const DateBasis bases[] = {DateBasis::RentStart, DateBasis::Return, DateBasis::Settlement, DateBasis::PaidDate,
                             DateBasis::Reservation};
  QList<std::optional<qint64>> tabs{std::nullopt, qint64(0)};
  for (qint64 b : l.branches) tabs << b;
  auto report = [&](const View& v, const ViewRows& stats, const ViewRows& books, int figures) {
    ++views;
    QStringList keys = books.keys() + stats.keys();
    keys.removeDuplicates();
    int shown = 0, found = 0;
    for (const QString& k : keys) {
      const ViewRow s = stats.value(k, ViewRow{}), b = books.value(k, ViewRow{});
      for (int g = 0; g < figures; ++g) {
        if (s[g] == b[g]) continue;
        ++found;
        if (shown++ < 10)
          differ << QStringLiteral("%1 [%2] %3: statistics %4, books %5")
                        .arg(ViewName(v), k.isEmpty() ? QStringLiteral("-") : k, QString::fromUtf8(kViewFigureNames[g]))
                        .arg(s[g])
                        .arg(b[g]);
      }
    }
    if (found > shown) differ << QStringLiteral("%1: %2 more").arg(ViewName(v)).arg(found - shown);
    std::printf("%s: %lld rows%s\n", qPrintable(ViewName(v)), qint64(keys.size()),
                found ? qPrintable(QStringLiteral(", %1 figures differ").arg(found)) : "");
  };
  for (DateBasis basis : bases) {
    for (const auto& tab : tabs) {
      QList<RowKey> keys{RowKey::Month, RowKey::Year, RowKey::Branch};
      if (basis != DateBasis::Settlement) keys << RowKey::Day;
      if (basis == DateBasis::RentStart || basis == DateBasis::Return) keys << RowKey::Hour;
      for (RowKey key : keys) {
        const View v{basis, key, tab};
        ViewRows stats;
        if (!StatisticsView(v, from, to, stats)) return false;
        report(v, stats, BooksView(l, v, from, to), kVCount);
      }
    }
    // The group keys add up to the books' totals of all branches.
    ViewRow total{};
    for (const ViewRow& r : BooksView(l, View{basis, RowKey::Branch, std::nullopt}, from, to))
      for (int g = 0; g <= kVVat; ++g) total[g] += r[g];
    for (RowKey key : {RowKey::GoodsName, RowKey::Category, RowKey::Staff, RowKey::Customer, RowKey::CustomerClass,
                       RowKey::PaidMethod, RowKey::FeeType, RowKey::Serial, RowKey::Guarantor}) {
      const View v{basis, key, std::nullopt};
      ViewRows stats;
      if (!StatisticsView(v, from, to, stats)) return false;
      ViewRow sum{};
      for (const ViewRow& r : stats)
        for (int g = 0; g <= kVVat; ++g) sum[g] += r[g];
      if (key == RowKey::GoodsName) sum[kVAmt] = total[kVAmt], sum[kVVat] = total[kVVat];
      report(v, ViewRows{{QStringLiteral("합계"), sum}}, ViewRows{{QStringLiteral("합계"), total}}, kVVat + 1);
    }
  }
  return true;
}

// A whole and consistent copy of a tenant file that may be in use: SQLite's
// backup on a read-only connection of the file takes every page as one read
// transaction sees it, the work still in the write-ahead log included, while
// the program goes on writing; the file itself is never written.
bool CopyWhole(const QString& from, const QString& to, QString* error) {
  if (!QFile::exists(from)) {
    *error = QStringLiteral("no such file");
    return false;
  }
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool ok = sqlite3_open_v2(from.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_open_v2(to.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(src, 5000);
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    if (b) sqlite3_backup_finish(b);
  }
  if (!ok) *error = QString::fromUtf8(sqlite3_errmsg(dst && sqlite3_errcode(dst) != SQLITE_OK ? dst : src));
  sqlite3_close(dst);
  sqlite3_close(src);
  return ok;
}

// ---- a copy of the books on a PostgreSQL server ------------------------------

// One statement on the server; false with the server's message.
bool ServerExec(PGconn* pg, const QByteArray& sql, QString* error, ExecStatusType expect = PGRES_COMMAND_OK) {
  PGresult* r = PQexec(pg, sql.constData());
  const bool ok = PQresultStatus(r) == expect;
  if (!ok) *error = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
  PQclear(r);
  return ok;
}

// A value of a row in COPY's text format: NULL as \N, a backslash, tab, line
// feed and carriage return escaped, a blob as bytea's hex.
void AppendCopyValue(QByteArray& line, sqlite3_stmt* st, int c) {
  switch (sqlite3_column_type(st, c)) {
    case SQLITE_NULL: line += "\\N"; return;
    case SQLITE_BLOB:
      line += "\\\\x";
      line += QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)).toHex();
      return;
    default: break;
  }
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
  for (const char* t = text; t && *t; ++t) {
    switch (*t) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += *t;
    }
  }
}

// The rows of every table of the tenant file, copied into a new database on
// the server (made with the schema, its seed rows replaced) by COPY: the
// triggers are held while the rows go in (the copy brings the sums they keep,
// and its keys refer to rows copied later), and each identity is set after
// its last key. The server's login must be allowed to hold triggers (a
// superuser); the password comes from PGPASSWORD.
bool CopyToServer(const QString& file, const database::ServerDatabase& target, QString* error) {
  if (!database::CreateServerDatabase(database::Kind::Tenant, target, error)) return false;
  const QByteArray host = target.host.toUtf8(), port = QByteArray::number(target.port), db = target.dbname.toUtf8(),
                   user = target.user.toUtf8(), password = target.password.toUtf8();
  const char* keys[] = {"host", "port", "dbname", "user", password.isEmpty() ? nullptr : "password", nullptr};
  const char* values[] = {host.constData(), port.constData(), db.constData(), user.constData(), password.constData(),
                          nullptr};
  PGconn* pg = PQconnectdbParams(keys, values, 0);
  sqlite3* src = nullptr;
  qint64 copied = 0;
  const bool ok = [&] {
    if (PQstatus(pg) != CONNECTION_OK) {
      *error = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
      return false;
    }
    if (sqlite3_open_v2(file.toUtf8().constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      *error = QString::fromUtf8(sqlite3_errmsg(src));
      return false;
    }
    QSet<QString> serverTables;
    PGresult* r = PQexec(pg, "SELECT table_name FROM information_schema.tables "
                             "WHERE table_schema = 'public' AND table_type = 'BASE TABLE'");
    for (int i = 0; i < PQntuples(r); ++i) serverTables << QString::fromUtf8(PQgetvalue(r, i, 0)).toLower();
    PQclear(r);
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(src, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
      // The server keeps its own record of the migrations it applied.
      if (serverTables.contains(t.toLower()) && t.compare(QLatin1String("SchemaVersion"), Qt::CaseInsensitive) != 0)
        tables << t;
    }
    sqlite3_finalize(st);
    if (!ServerExec(pg, "BEGIN", error) || !ServerExec(pg, "SET LOCAL session_replication_role = replica", error))
      return false;
    for (const QString& t : tables) {
      // Table and column names are the schema's own, as the file holds them.
      if (sqlite3_prepare_v2(src, ("SELECT * FROM \"" + t.toUtf8() + "\"").constData(), -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(src));
        return false;
      }
      const int cols = sqlite3_column_count(st);
      QStringList names;
      for (int c = 0; c < cols; ++c) names << QString::fromUtf8(sqlite3_column_name(st, c));
      if (!ServerExec(pg, "DELETE FROM " + t.toUtf8(), error) ||
          !ServerExec(pg, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(t, names.join(QStringLiteral(", "))).toUtf8(),
                      error, PGRES_COPY_IN)) {
        sqlite3_finalize(st);
        return false;
      }
      QByteArray chunk;
      bool sent = true;
      while (sent && sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
          if (c > 0) chunk += '\t';
          AppendCopyValue(chunk, st, c);
        }
        chunk += '\n';
        ++copied;
        if (chunk.size() >= (1 << 20)) {
          sent = PQputCopyData(pg, chunk.constData(), int(chunk.size())) == 1;
          chunk.clear();
        }
      }
      sqlite3_finalize(st);
      if (sent && !chunk.isEmpty()) sent = PQputCopyData(pg, chunk.constData(), int(chunk.size())) == 1;
      PQputCopyEnd(pg, sent ? nullptr : "the copy stopped");
      PGresult* done = PQgetResult(pg);
      const bool copiedAll = PQresultStatus(done) == PGRES_COMMAND_OK;
      if (!copiedAll) *error = t + QStringLiteral(": ") + QString::fromUtf8(PQerrorMessage(pg)).trimmed();
      PQclear(done);
      while (PGresult* more = PQgetResult(pg)) PQclear(more);
      if (!copiedAll) return false;
    }
    r = PQexec(pg, "SELECT table_name, column_name FROM information_schema.columns "
                   "WHERE table_schema = 'public' AND is_identity = 'YES'");
    QList<QPair<QByteArray, QByteArray>> identities;
    for (int i = 0; i < PQntuples(r); ++i) identities.append(qMakePair(QByteArray(PQgetvalue(r, i, 0)), QByteArray(PQgetvalue(r, i, 1))));
    PQclear(r);
    for (const auto& [table, column] : identities)
      if (!ServerExec(pg,
                      "SELECT setval(pg_get_serial_sequence('" + table + "', '" + column + "'), COALESCE((SELECT MAX(" +
                          column + ") FROM " + table + "), 0) + 1, false)",
                      error, PGRES_TUPLES_OK))
        return false;
    return ServerExec(pg, "COMMIT", error) && ServerExec(pg, "ANALYZE", error);
  }();
  sqlite3_close(src);
  PQfinish(pg);
  if (ok) std::printf("check_books: %lld rows copied to the server\n", copied);
  return ok;
}

}  // namespace

// "--engine postgres CONNINFO" anywhere in the arguments: taken out, with the
// server's database named by the libpq connection values.
bool TakeServerOption(int& argc, char** argv, std::optional<database::ServerDatabase>& server) {
  for (int i = 1; i < argc; ++i) {
    if (qstrcmp(argv[i], "--engine") != 0) continue;
    if (i + 2 >= argc || qstrcmp(argv[i + 1], "postgres") != 0) {
      std::fprintf(stderr, "check_books: --engine postgres \"host=H port=P dbname=D user=U\"\n");
      return false;
    }
    database::ServerDatabase target;
    QString error;
    if (!database::ParseServerDatabase(QString::fromLocal8Bit(argv[i + 2]), &target, &error)) {
      std::fprintf(stderr, "check_books: %s\n", qPrintable(error));
      return false;
    }
    server = target;
    for (int j = i; j + 3 <= argc; ++j) argv[j] = argv[j + 3];
    argc -= 3;
    return true;
  }
  return true;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::optional<database::ServerDatabase> server;
  if (!TakeServerOption(argc, argv, server)) return 2;
  // A tenant's own file is read from an upgraded copy.
  QTemporaryDir copyDir;
  QString path;
  if (argc == 2 && argv[1][0] != '-') {
    const QString own = QString::fromLocal8Bit(argv[1]);
    path = copyDir.filePath(QStringLiteral("tenant.db"));
    QString error;
    if (!CopyWhole(own, path, &error)) {
      std::fprintf(stderr, "check_books: cannot read %s: %s\n", qPrintable(own), qPrintable(error));
      return 2;
    }
    if (!database::UpgradeDatabaseFile(database::Kind::Tenant, path, nullptr, &error)) {
      std::fprintf(stderr, "check_books: %s\n", qPrintable(error));
      return 2;
    }
  } else {
    path = bench::Database(argc, argv, QStringLiteral("bench"), {}, "check_books");
    if (path.isEmpty()) return 2;
  }
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  if (server) {
    // The books and the statistics both read from the server's copy.
    QString error;
    if (!CopyToServer(path, *server, &error)) {
      std::fprintf(stderr, "check_books: copying to the server: %s\n", qPrintable(error));
      return 2;
    }
    gDBEngine = QStringLiteral("QPSQL");
    gDBServer = server->host;
    gDBPort = QString::number(server->port);
    gDBUser = server->user;
    gDBPassword = server->password;
    gDBName = server->dbname;
  } else {
    gDBEngine = QStringLiteral("QSQLITE");
    gDBName = path;
  }
  database::Install();

  ByMonth books, stats;
  const bool booksRead = DBOpenConnection() && ReadBooks(books);
  DBCloseAll();
  if (!booksRead) return 2;
  if (books.isEmpty()) {
    std::printf("check_books: %s has no rows to check\n", qPrintable(path));
    return 0;
  }
  const QStringList months = books.keys();
  const QDate from(months.first().left(4).toInt(), 1, 1), to(months.last().left(4).toInt() + 1, 1, 1);
  QStringList differ;
  int views = 0;
  Ledger ledger;
  const bool read = DBOpenConnection() && ReadStatistics(months.first(), months.last(), stats) && ReadLedger(ledger) &&
                    CheckViews(ledger, from, to, differ, views);
  DBCloseAll();
  if (!read || !ReadCashReport(months, stats)) {
    std::fprintf(stderr, "check_books: reading the statistics failed\n");
    return 2;
  }
  adodb::ClosePool();

  // One line per month: each figure as the statistics show it; a figure the
  // books disagree with is followed by "<> books".
  for (auto it = books.cbegin(); it != books.cend(); ++it) {
    const Figures& b = *it;
    const Figures s = stats.value(it.key(), Figures{});
    QString line = it.key();
    for (int g = 0; g < kFigureCount; ++g) {
      line += QStringLiteral("  ") + QString::fromUtf8(kCheckBooksFigureNames[g]) + u' ' + QString::number(s[g]);
      if (s[g] != b[g]) {
        line += QStringLiteral(" <> ") + QString::number(b[g]);
        differ << QStringLiteral("%1 %2: statistics %3, books %4")
                      .arg(it.key(), QString::fromUtf8(kCheckBooksFigureNames[g]))
                      .arg(s[g])
                      .arg(b[g]);
      }
    }
    std::printf("%s\n", qPrintable(line));
  }
  for (auto it = stats.cbegin(); it != stats.cend(); ++it)
    if (!books.contains(it.key()) && *it != Figures{})
      differ << QStringLiteral("%1: statistics show figures, the books have no rows").arg(it.key());
  if (differ.isEmpty()) {
    std::printf("check_books: %d views of the statistics agree with the books\n", views);
    std::printf("check_books: %lld months agree with the books\n", qint64(books.size()));
    return 0;
  }
  for (const QString& d : differ) std::printf("DIFFERS %s\n", qPrintable(d));
  return 1;
}
