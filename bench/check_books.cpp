// Do the statistics agree with the books? Per month, the figures that the
// statistics and the cash report show, read through their own code (the
// sales measures and revenue of the period windows, the cash report's search
// in its window), beside the same sums taken straight from the rows:
// RentOrder with its OrderPayment rows, CashPayment, Sale_Mst and Good_AS.
// Every month that differs is named with the figure, and the exit code is 1.
//
//   check_books            the ten-year benchmark database (bench.db beside
//                          the program, made by gen/bench_gen on first use)
//   check_books FILE       a tenant's own SQLite file, also while the program
//                          works on it; it is read from a copy taken through
//                          SQLite's backup (the write-ahead log's work
//                          included) and brought to the current schema, the
//                          file is left as it is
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
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/grid/Spread.h"
#include "statistics/SalesMeasures.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <cstdio>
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

class Books {
 public:
  explicit Books(const QString& path) { sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr); }
  ~Books() { sqlite3_close(db_); }
  Books(const Books&) = delete;
  Books& operator=(const Books&) = delete;

  // Every row of `sql` to `row`; false after saying why the query failed.
  bool Each(const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "check_books: %s\n", sqlite3_errmsg(db_));
      return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return true;
  }
  // Rows of a month (column 0) and sums: each sum is added to its figure.
  bool Sums(const char* sql, ByMonth& out, std::initializer_list<Figure> figures) {
    return Each(sql, [&](sqlite3_stmt* st) {
      Figures& f = MonthOf(out, Text(st, 0));
      int c = 1;
      for (Figure g : figures) f[g] += sqlite3_column_int64(st, c++);
    });
  }
  static QString Text(sqlite3_stmt* st, int c) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
  }

 private:
  sqlite3* db_ = nullptr;
};

bool ReadBooks(const QString& path, ByMonth& books) {
  Books b(path);
  // Each order of status 1-3 by its return month, with what its payments
  // say it was paid, refunded and billed; owed and VAT are worked out here.
  const bool orders = b.Each(
      "SELECT substr(A.E_Dt, 1, 7), A.RType, A.RTaxType, COALESCE(A.RentToTalAmt, 0), "
      "COALESCE(P.Paid, 0), COALESCE(P.Back, 0), COALESCE(P.Billed, 0) FROM RentOrder A "
      "LEFT JOIN (SELECT RentKey, SUM(CASE WHEN PayStatus = '0' THEN PaidAmt ELSE 0 END) AS Paid, "
      "SUM(CASE WHEN PayStatus = '2' THEN PaidAmt ELSE 0 END) AS Back, "
      "SUM(CASE WHEN PayStatus = '1' THEN PaidAmt ELSE 0 END) AS Billed FROM OrderPayment GROUP BY RentKey) P "
      "ON P.RentKey = A.RentKey WHERE A.RStatus IN ('1', '2', '3') AND A.E_Dt IS NOT NULL",
      [&](sqlite3_stmt* st) {
        Figures& f = MonthOf(books, Books::Text(st, 0));
        const QString rType = Books::Text(st, 1), taxType = Books::Text(st, 2);
        const qint64 amount = sqlite3_column_int64(st, 3);
        const qint64 paid = sqlite3_column_int64(st, 4), back = sqlite3_column_int64(st, 5);
        const qint64 billed = sqlite3_column_int64(st, 6);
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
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
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = path;
  gAdminCd = 0;
  gAgentCd = 0;
  gLoggedIn = -1;
  database::Install();

  ByMonth books, stats;
  if (!ReadBooks(path, books)) return 2;
  if (books.isEmpty()) {
    std::printf("check_books: %s has no rows to check\n", qPrintable(path));
    return 0;
  }
  const QStringList months = books.keys();
  const bool read = DBOpenConnection() && ReadStatistics(months.first(), months.last(), stats);
  DBCloseAll();
  if (!read || !ReadCashReport(months, stats)) {
    std::fprintf(stderr, "check_books: reading the statistics failed\n");
    return 2;
  }
  adodb::ClosePool();

  // One line per month: each figure as the statistics show it; a figure the
  // books disagree with is followed by "<> books".
  QStringList differ;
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
    std::printf("check_books: %lld months agree with the books\n", qint64(books.size()));
    return 0;
  }
  for (const QString& d : differ) std::printf("DIFFERS %s\n", qPrintable(d));
  return 1;
}
