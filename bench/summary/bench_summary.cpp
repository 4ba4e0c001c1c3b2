// Reads the JSON results that `make bench` writes for each benchmark program
// at both sizes of data (NAME.json and NAME-x2.json) and prints one table:
// each measure, our figure, its reference and the ratio at each size, how
// our figure grows from one size to twice, the goal, which size misses it
// (its time, its ratio to the reference or both), and what the reference
// does (the label the reference sets). A new measure is one row appended to
// kMeasures; its goal is checked when written as the others are.
// With a second folder, the results of the same programs on a PostgreSQL
// server (make bench-postgres), a second table follows: the measures run
// there, with the statements each run sent (ours and the reference's) and
// the time each would take over a link of 5 ms a round trip (the measured
// time plus 5 ms a statement).
//   bench_summary RESULTS_DIR [SERVER_RESULTS_DIR]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Our benchmark beside the reference that does the same work, and the goal.
struct Measure {
  const char* program;
  const char* ours;
  const char* reference;  // nullptr: a figure with no reference
  const char* what;
  const char* goal;
};

const Measure kMeasures[] = {
    {"bench_db", "BM_SharedLayer", "BM_KeptStatement", "one action, 10,000 rows (20,000)", "<= 1.5x"},
    {"bench_db", "BM_SharedLayerRecordset", "BM_KeptStatement", "one action through a recordset", ""},
    {"bench_goods", "BM_GoodsFirstSearch", "BM_HandWrittenPage", "goods list, first search", "< 100 ms, <= 2x"},
    {"bench_customers", "BM_CustomerFirstSearch", "BM_HandWrittenPage", "customer list, first search",
     "< 100 ms, <= 2x"},
    {"bench_rental_lists", "BM_ReservationList", "BM_HandWrittenReservations", "reservation list, first search",
     "< 100 ms, <= 2x"},
    {"bench_rental_lists", "BM_ContractList", "BM_HandWrittenContracts", "contract list, first search, a page",
     "< 100 ms, <= 2x"},
    {"bench_availability", "Procedure/0", "Reference/0", "free goods, all 50,000 items", "< 20 ms, <= 3x"},
    {"bench_availability", "Procedure/1", "Reference/1", "free goods, a large category", "< 20 ms, <= 3x"},
    {"bench_availability", "Procedure/2", "Reference/2", "free goods, a small category", "< 20 ms, <= 2x"},
    {"bench_availability", "Procedure/3", "Reference/3", "free goods, a name text", "< 20 ms, <= 3x"},
    {"bench_availability", "ProcedureAfterAChange", "Reference/0", "free goods, after a goods change", "< 50 ms"},
    {"bench_availability", "FirstSearchOurs/manual_time", "FirstSearchReference/manual_time",
     "free goods, first search in a fresh process", "< 100 ms"},
    {"bench_cashbook", "BM_CashListWindow/31", "BM_CashListHandWritten/31", "cash book list, a month of ten years",
     "< 100 ms, <= 2x"},
    {"bench_cashbook", "BM_CashListWindow/365", "BM_CashListHandWritten/365", "cash book list, a year of ten years", ""},
    {"bench_cashbook", "BM_CashReportWindow/0", "BM_CashReportHandWritten/0", "cash report, this month",
     "< 100 ms, <= 2x"},
    {"bench_cashbook", "BM_CashReportWindow/365", "BM_CashReportHandWritten/365", "cash report, a year", ""},
    {"bench_money", "BM_PaymentsList/0", "BM_PaymentsPageHandWritten/0", "payments list, first search (today), a page",
     "< 100 ms, <= 2x"},
    {"bench_money", "BM_PaymentsList/1", "BM_PaymentsPageHandWritten/1", "payments list, this month, a page", "< 100 ms, <= 2x"},
    {"bench_money", "BM_BillingList", "BM_BillingPageHandWritten", "billing list, last month's bills, a page", "< 100 ms, <= 2x"},
    {"bench_money", "BM_BillGeneration", "BM_BillGenerationHandWritten", "bill generation of a month",
     "< 1 s, <= 1.5x"},
    {"bench_money", "BM_ArrearsList", "BM_ArrearsPageHandWritten", "arrears list, first search, a page", "< 100 ms, <= 2x"},
    {"bench_money", "BM_TradeLedger", "BM_TradesHandWritten", "trade ledger, first search", "< 100 ms, <= 2x"},
    {"bench_money", "BM_TaxInvoiceList", "BM_TaxesHandWritten", "tax invoice list, first search", "< 100 ms, <= 2x"},
    {"bench_occupancy", "BM_DailyBoard", "BM_PlainTableView", "daily board, 30 days of 10,000 goods", "< 100 ms, <= 2x"},
    {"bench_order_save", "BM_SaveTenLineOrder", "BM_HandWrittenTenLineOrder", "saving a ten-line order", "<= 1.5x"},
    {"bench_startup", "BM_StartToLogin", "BM_PlainQtWindow", "from start to the login window", "< 0.5 s"},
    {"bench_grid", "BM_SpreadFill", "BM_ReferenceFill", "grid, 100,000 rows filled", ""},
    {"bench_grid", "BM_SpreadScroll", "BM_ReferenceScroll", "grid, scrolled through", ""},
    {"bench_history", "BM_HistoryByName", "BM_HistoryByNameHandWritten", "history picker, rentals by customer name",
     "< 100 ms, <= 1.5x"},
    {"bench_history", "BM_HistoryByPhone", "BM_HistoryByPhoneHandWritten", "history picker, rentals by phone",
     "< 100 ms, <= 1.5x"},
    {"bench_history", "BM_HistoryPeriod", "BM_HistoryPeriodHandWritten", "history picker, a year's rentals unfiltered",
     "< 1 s, <= 1.5x"},
    {"bench_consumables", "BM_SupplyListSearch/1", "BM_SupplyListHandWritten/1",
     "consumables list, first search with stock", "< 100 ms, <= 2x"},
    {"bench_consumables", "BM_SupplyListSearch/0", "BM_SupplyListHandWritten/0", "consumables list, every item", ""},
    {"bench_consumables", "BM_SupplyListOpens", nullptr, "consumables list, window opened", "< 100 ms"},
    {"bench_consumables", "BM_DueListSearch", "BM_DueListHandWritten", "replacement-due list, first search with counters",
     "< 100 ms, <= 2x"},
    {"bench_consumables", "BM_HistorySearch/0", "BM_HistoryHandWritten/0", "replacement history, first search (this month)",
     "< 100 ms, <= 2x"},
    {"bench_consumables", "BM_HistorySearch/1", "BM_HistoryHandWritten/1", "replacement history, a year", "<= 2x"},
    {"bench_statistics", "BM_GroupSalesWindow/0/0", "BM_GroupSalesHandWritten/0/0", "sales by branch, a year",
     "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_GroupSalesWindow/0/6", "BM_GroupSalesHandWritten/0/6", "sales by branch, a month",
     "<= 1.5x"},
    {"bench_statistics", "BM_GroupSalesWindow/1/0", "BM_GroupSalesHandWritten/1/0", "sales by goods name, a year",
     "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_GroupSalesWindow/1/6", "BM_GroupSalesHandWritten/1/6", "sales by goods name, a month",
     "<= 1.5x"},
    {"bench_counsel", "BM_CounselListWindow/1", "BM_CounselListHandWritten/1", "consultation log, first search (today)",
     "< 100 ms, <= 2x"},
    {"bench_counsel", "BM_CounselListWindow/365", "BM_CounselListHandWritten/365", "consultation log, a year", ""},
    {"bench_counsel", "BM_BlacklistWindow/1", "BM_BlacklistHandWritten/1", "bad-customer list, by a name (its first search)",
     "< 100 ms, <= 2x"},
    {"bench_counsel", "BM_BlacklistWindow/0", "BM_BlacklistHandWritten/0", "bad-customer list, whole", ""},
    {"bench_goods_trade", "BM_GoodsSaleListOpen", "BM_GoodsSaleListOpenHandWritten", "goods sales list, first search",
     "< 100 ms, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsSaleListBuyer", "BM_GoodsSaleListBuyerHandWritten", "goods sales list, by a buyer",
     "<= 1.5x"},
    {"bench_goods_trade", "BM_GoodsLedgerMonth", "BM_GoodsLedgerMonthHandWritten", "purchase ledger, a month",
     "< 100 ms, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsSaleSumYearByGoods", "BM_GoodsSaleSumYearByGoodsHandWritten",
     "goods sales summary, a year by goods", "< 1 s, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsSaleSumYearByCustomer", "BM_GoodsSaleSumYearByCustomerHandWritten",
     "goods sales summary, a year by customer", "< 1 s, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsStockListOpen", "BM_GoodsStockListOpenHandWritten",
     "consumables stock list, first opening, every row", "< 100 ms, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsStockListMonth", "BM_GoodsStockListMonthHandWritten",
     "consumables stock list, a month of receipts", "< 100 ms, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsStockSumYearBySupply", "BM_GoodsStockSumYearBySupplyHandWritten",
     "consumables stock summary, a year by consumable", "< 1 s, <= 1.5x"},
    {"bench_goods_trade", "BM_GoodsStockSumYearByPartner", "BM_GoodsStockSumYearByPartnerHandWritten",
     "consumables stock summary, a year by partner", "< 1 s, <= 1.5x"},
    {"bench_repairs", "BM_RepairListOpen", "BM_RepairListOpenHandWritten", "repair list, first search",
     "< 100 ms, <= 2x"},
    {"bench_repairs", "BM_RepairListYear", "BM_RepairListYearHandWritten", "repair list, all of a year", "<= 2x"},
    {"bench_repairs", "BM_RepairSumYearByBranch", "BM_RepairSumYearByBranchHandWritten",
     "repair statistics, a year by branch", "<= 2x"},
    {"bench_repairs", "BM_RepairSumMonthByGoods", "BM_RepairSumMonthByGoodsHandWritten",
     "repair statistics, a month by goods", "<= 2x"},
    {"bench_sms_file", "BM_SmsFileIntoGroupGrid", "BM_SmsFileHandWritten",
     "SMS recipient file, 50,000 records (100,000)", "< 1 s, <= 2x"},
    {"bench_statistics", "BM_DayGroupWindow/1", "BM_DayGroupHandWritten/1", "sales per day or week by goods, a month",
     "< 500 ms, <= 1.5x"},
    {"bench_statistics", "BM_DayGroupWindow/4", "BM_DayGroupHandWritten/4", "sales per day or week by customer, a month",
     "< 500 ms, <= 1.5x"},
    {"bench_statistics", "BM_RentDetail", "BM_RentDetailHandWritten", "rentals behind a month's branch row",
     "< 100 ms, <= 1.5x"},
    {"bench_instalments", "BM_HarbuListSearch", "BM_HarbuListHandWritten", "instalment contracts, first search",
     "< 100 ms, <= 2x"},
    {"bench_instalments", "BM_HarbuSumSearch/0", "BM_HarbuSumHandWritten/0",
     "instalment payments, first search (this month)", "< 100 ms, <= 2x"},
    {"bench_instalments", "BM_HarbuSumSearch/1", "BM_HarbuSumHandWritten/1", "instalment payments, a year",
     "< 100 ms, <= 2x"},
    {"bench_sms_send", "BM_SmsGroupSend", "BM_SmsGroupSendHandWritten",
     "SMS group send, 10,000 recipients (20,000)", "< 1 s, <= 3x"},
    {"bench_statistics", "BM_MonthSalesWindow/0/1", "BM_MonthSalesHandWritten/0/1",
     "sales by month, a year, all branches, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_MonthSalesWindow/1/1", "BM_MonthSalesHandWritten/1/1",
     "sales by month, a year, one branch, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_MonthSalesWindow/0/2", "BM_MonthSalesHandWritten/0/2",
     "sales by month, a year, all branches, settlement months", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_MonthSalesWindow/1/2", "BM_MonthSalesHandWritten/1/2",
     "sales by month, a year, one branch, settlement months", "< 1 s, <= 1.5x"},
    {"bench_sms_book", "BM_SmsBookAddGroup", "BM_SmsBookAddGroupHandWritten",
     "SMS address book: members view and a group of 10,000 added (20,000)", "< 300 ms, <= 2x"},
    {"bench_sms_records", "BM_SmsHistoryMonth", "BM_SmsHistoryMonthHandWritten",
     "SMS send list, a month of the busiest licensee", "< 100 ms, <= 2x"},
    {"bench_sms_records", "BM_SmsYearSum", "BM_SmsYearSumHandWritten", "SMS statistics, a year's twelve months",
     "< 100 ms, <= 2x"},
    {"bench_sms_records", "BM_SmsExcelImport", "BM_SmsExcelImportHandWritten", "SMS Excel import, 66,000 rows",
     "< 3 s, <= 2x"},
    {"bench_statistics", "BM_PeriodSalesWindow/0/1/0", "BM_PeriodSalesHandWritten/0/1/0",
     "sales by period, days of a month, all branches, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/0/1/1", "BM_PeriodSalesHandWritten/0/1/1",
     "sales by period, days of a month, one branch, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/0/2/0", "BM_PeriodSalesHandWritten/0/2/0",
     "sales by period, days of a month, all branches, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/0/2/1", "BM_PeriodSalesHandWritten/0/2/1",
     "sales by period, days of a month, one branch, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/1/1/0", "BM_PeriodSalesHandWritten/1/1/0",
     "sales by period, weeks of a month, all branches, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/1/1/1", "BM_PeriodSalesHandWritten/1/1/1",
     "sales by period, weeks of a month, one branch, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/1/2/0", "BM_PeriodSalesHandWritten/1/2/0",
     "sales by period, weeks of a month, all branches, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/1/2/1", "BM_PeriodSalesHandWritten/1/2/1",
     "sales by period, weeks of a month, one branch, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/2/1/0", "BM_PeriodSalesHandWritten/2/1/0",
     "sales by period, hours of a day, all branches, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/2/1/1", "BM_PeriodSalesHandWritten/2/1/1",
     "sales by period, hours of a day, one branch, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/2/2/0", "BM_PeriodSalesHandWritten/2/2/0",
     "sales by period, hours of a day, all branches, rental-start basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/2/2/1", "BM_PeriodSalesHandWritten/2/2/1",
     "sales by period, hours of a day, one branch, rental-start basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/3/1/0", "BM_PeriodSalesHandWritten/3/1/0",
     "sales by period, weekdays of a month, all branches, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/3/1/1", "BM_PeriodSalesHandWritten/3/1/1",
     "sales by period, weekdays of a month, one branch, return basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/3/2/0", "BM_PeriodSalesHandWritten/3/2/0",
     "sales by period, weekdays of a month, all branches, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/3/2/1", "BM_PeriodSalesHandWritten/3/2/1",
     "sales by period, weekdays of a month, one branch, paid-date basis", "< 1 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/4/1/0", "BM_PeriodSalesHandWritten/4/1/0",
     "sales by period, seven years, all branches, return basis", "< 3 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/4/1/1", "BM_PeriodSalesHandWritten/4/1/1",
     "sales by period, seven years, one branch, return basis", "< 3 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/4/2/0", "BM_PeriodSalesHandWritten/4/2/0",
     "sales by period, seven years, all branches, paid-date basis", "< 3 s, <= 1.5x"},
    {"bench_statistics", "BM_PeriodSalesWindow/4/2/1", "BM_PeriodSalesHandWritten/4/2/1",
     "sales by period, seven years, one branch, paid-date basis", "< 3 s, <= 1.5x"},
    {"bench_side_start", "BM_PellisetToMainWindow", "BM_PlainQtWindow", "Pelliset, from start to its main window",
     "< 0.5 s"},
    {"bench_side_start", "BM_QuorrelToMainWindow", "BM_PlainQtWindow", "Quorrel, from start to its main window",
     "< 0.5 s"},
    {"bench_side_start", "BM_FennickToMainWindow", "BM_PlainQtWindow", "Fennick, from start to its main window", ""},
    {"bench_side_start", "BM_SallowinToWizard", "BM_PlainQtWindow", "Sallowin, from start to its wizard", ""},
};

// One benchmark's figure: milliseconds of wall time per iteration, and the
// label it set.
struct Figure {
  double ms = 0;
  QString label;
  double peakMb = -1;  // the start benchmarks' peak resident memory, when set
  double statements = -1;  // statements sent a run, when counted
};

// The figures of one program's results file, by benchmark name; empty when
// the file is missing. Of repeated runs the fastest stands, ours and the
// reference's alike: a slower run is the code plus whatever the machine did
// meanwhile, so the least disturbed is the closest to the code's own cost. A
// file of the median alone stands by its median; a single run stands for
// itself.
QHash<QString, Figure> Read(const QString& path) {
  QHash<QString, Figure> out, medians;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  // A counter's spread over repeats of a constant is written as NaN, which is
  // no JSON: read it as null.
  QByteArray text = f.readAll();
  text.replace(": NaN", ": null").replace(": -Infinity", ": null").replace(": Infinity", ": null");
  const QJsonArray runs = QJsonDocument::fromJson(text).object().value(QStringLiteral("benchmarks")).toArray();
  for (const auto& v : runs) {
    const QJsonObject b = v.toObject();
    // A measure skipped (one run on the file only, say) has no figure.
    if (b.value(QStringLiteral("error_occurred")).toBool()) continue;
    const bool aggregate = b.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate");
    if (aggregate && b.value(QStringLiteral("aggregate_name")).toString() != QLatin1String("median")) continue;
    double t = b.value(QStringLiteral("real_time")).toDouble();
    const QString unit = b.value(QStringLiteral("time_unit")).toString();
    if (unit == QLatin1String("ns")) t /= 1e6;
    else if (unit == QLatin1String("us")) t /= 1e3;
    else if (unit == QLatin1String("s")) t *= 1e3;
    // "Name/0/iterations:1" and "Name/0" both answer to "Name/0": the
    // segments that carry a setting ("key:value") are dropped.
    QString name = b.value(QStringLiteral("run_name")).toString();
    if (name.isEmpty()) name = b.value(QStringLiteral("name")).toString();
    QStringList parts = name.split(u'/');
    parts.removeIf([](const QString& part) { return part.contains(u':') || part == u"real_time"; });
    const QString key = parts.join(u'/');
    const Figure figure{t, b.value(QStringLiteral("label")).toString(),
                        b.value(QStringLiteral("peak_rss_MB")).toDouble(-1),
                        b.value(QStringLiteral("statements")).toDouble(-1)};
    if (aggregate) medians.insert(key, figure);
    else if (const auto it = out.find(key); it == out.end() || t < it->ms) out.insert(key, figure);
  }
  for (auto it = medians.cbegin(); it != medians.cend(); ++it)
    if (!out.contains(it.key())) out.insert(it.key(), *it);
  return out;
}

// One measure at one size: our time, the reference's, and whether each ran.
struct Sized {
  bool ran = false;
  bool hasReference = false;
  double ours = 0;
  double reference = 0;
  double Ratio() const { return hasReference && reference > 0 ? ours / reference : -1; }
};

Sized At(const QHash<QString, Figure>& r, const Measure& m) {
  Sized s;
  const QString ours = QString::fromLatin1(m.ours);
  if (!r.contains(ours)) return s;
  s.ran = true;
  s.ours = r.value(ours).ms;
  const QString reference = m.reference ? QString::fromLatin1(m.reference) : QString();
  if (r.contains(reference)) {
    s.hasReference = true;
    s.reference = r.value(reference).ms;
  }
  return s;
}

// Our figure, the reference's and the ratio at one size, as three cells;
// `absent` is what stands for a size that has no figure.
QString Cells(const Sized& s, const QString& absent = QStringLiteral("not run")) {
  if (!s.ran) return QStringLiteral("%1 %2 %3").arg(absent, 10).arg(QString(), 10).arg(QString(), 7);
  if (!s.hasReference) return QStringLiteral("%1 %2 %3").arg(s.ours, 10, 'f', 2).arg(QString(), 10).arg(QString(), 7);
  return QStringLiteral("%1 %2 %3")
      .arg(s.ours, 10, 'f', 2)
      .arg(s.reference, 10, 'f', 2)
      .arg(s.Ratio() >= 0 ? QString::number(s.Ratio(), 'f', 2) + u'x' : QString(), 7);
}

// A goal as the table states it: parts joined by ", ", each "< N ms",
// "< N s" (our time) or "<= Nx" (our time over the reference's). Parts of
// another form are shown and not checked.
struct Goal {
  double underMs = -1;
  double atMostRatio = -1;
};

Goal ReadGoal(const char* text) {
  Goal g;
  for (QString part : QString::fromUtf8(text).split(u',', Qt::SkipEmptyParts)) {
    part = part.trimmed();
    bool ok = false;
    if (part.startsWith(QLatin1String("<=")) && part.endsWith(u'x')) {
      const double v = part.mid(2).chopped(1).trimmed().toDouble(&ok);
      if (ok) g.atMostRatio = v;
    } else if (part.startsWith(u'<')) {
      const QString value = part.mid(1).trimmed();
      if (value.endsWith(QLatin1String(" ms"))) {
        const double v = value.chopped(3).toDouble(&ok);
        if (ok) g.underMs = v;
      } else if (value.endsWith(QLatin1String(" s"))) {
        const double v = value.chopped(2).toDouble(&ok);
        if (ok) g.underMs = v * 1000;
      }
    }
  }
  return g;
}

// What a size misses of the goal: "" when it meets it or did not run, else
// "time", "ratio" or both, after the size's name.
QString Misses(const Goal& g, const Sized& s, const char* size) {
  if (!s.ran) return {};
  QStringList missed;
  if (g.underMs >= 0 && s.ours >= g.underMs) missed << QStringLiteral("time");
  if (g.atMostRatio >= 0 && s.Ratio() > g.atMostRatio) missed << QStringLiteral("ratio");
  if (missed.isEmpty()) return {};
  return QString::fromLatin1(size) + u' ' + missed.join(u'+');
}

// The time of a run over a link of this many milliseconds a round trip.
constexpr double kLinkMs = 5;

// One size of a measure on the server: times, ratio, statements of each
// side and both times over the link, as cells.
QString ServerCells(const QHash<QString, Figure>& r, const Measure& m) {
  const QString ours = QString::fromLatin1(m.ours), ref = m.reference ? QString::fromLatin1(m.reference) : QString();
  if (!r.contains(ours)) return QStringLiteral("%1").arg(QStringLiteral("not run"), 10).leftJustified(71);
  const Figure o = r.value(ours), f = r.value(ref);
  const bool hasRef = r.contains(ref) && f.ms > 0;
  const auto number = [](double v) { return v >= 0 ? QString::number(v, 'f', 0) : QStringLiteral("?"); };
  const double oLink = o.ms + std::max(o.statements, 0.0) * kLinkMs, fLink = f.ms + std::max(f.statements, 0.0) * kLinkMs;
  return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
      .arg(o.ms, 9, 'f', 2)
      .arg(hasRef ? QString::number(f.ms, 'f', 2) : QString(), 9)
      .arg(hasRef ? QString::number(o.ms / f.ms, 'f', 2) + u'x' : QString(), 7)
      .arg(number(o.statements) + u'/' + (hasRef ? number(f.statements) : QString()), 9)
      .arg(oLink, 9, 'f', 1)
      .arg(hasRef ? QString::number(fLink, 'f', 1) : QString(), 9)
      .arg(hasRef && fLink > 0 ? QString::number(oLink / fLink, 'f', 2) + u'x' : QString(), 7);
}

// The measures that ran on the server, at both sizes.
void ServerTable(const QDir& dir, int width) {
  QHash<QString, QHash<QString, Figure>> results;
  const auto figures = [&](const QString& file) -> const QHash<QString, Figure>& {
    if (!results.contains(file)) results.insert(file, Read(dir.filePath(file + QStringLiteral(".json"))));
    return results[file];
  };
  std::printf("\nOn the PostgreSQL server (statements: ours/the reference's a run; link: the time over a link of "
              "%.0f ms a round trip)\n",
              kLinkMs);
  std::printf("%-*s %-71s %-71s\n", width, "", "today's data (x1)", "twice the goods and orders (x2)");
  QByteArray columns;
  for (int i = 0; i < 2; ++i)
    columns += QStringLiteral("%1 %2 %3 %4 %5 %6 %7 ")
                   .arg(QStringLiteral("ours (ms)"), 9)
                   .arg(QStringLiteral("ref (ms)"), 9)
                   .arg(QStringLiteral("ratio"), 7)
                   .arg(QStringLiteral("stmts"), 9)
                   .arg(QStringLiteral("link ours"), 9)
                   .arg(QStringLiteral("link ref"), 9)
                   .arg(QStringLiteral("ratio"), 7)
                   .toLatin1();
  std::printf("%-*s %s  %-16s %s\n", width, "measure", columns.constData(), "goal", "what the reference does");
  std::printf("%s\n", QByteArray(width + 180, '-').constData());
  int shown = 0;
  for (const Measure& m : kMeasures) {
    const QString program = QString::fromLatin1(m.program);
    const QHash<QString, Figure> one = figures(program);
    const QHash<QString, Figure> two = figures(program + QStringLiteral("-x2"));
    if (!one.contains(QString::fromLatin1(m.ours)) && !two.contains(QString::fromLatin1(m.ours))) continue;
    ++shown;
    const QString ref = m.reference ? QString::fromLatin1(m.reference) : QString();
    QString label = one.value(ref).label;
    if (label.isEmpty()) label = two.value(ref).label;
    std::printf("%-*s %s %s  %-16s %s\n", width, m.what, qPrintable(ServerCells(one, m)), qPrintable(ServerCells(two, m)),
                m.goal, qPrintable(label));
  }
  std::printf("\n%d measures ran on the server.\n", shown);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  QHash<QString, QHash<QString, Figure>> results;
  const auto figures = [&](const QString& file) -> const QHash<QString, Figure>& {
    if (!results.contains(file)) results.insert(file, Read(dir.filePath(file + QStringLiteral(".json"))));
    return results[file];
  };
  // The first column as wide as the longest measure's name.
  int width = 7;
  for (const Measure& m : kMeasures) width = std::max(width, int(std::strlen(m.what)));
  std::printf("\n%-*s %-29s %-29s\n", width, "", "today's data (x1)", "twice the goods and orders (x2)");
  std::printf("%-*s %10s %10s %7s %10s %10s %7s %7s   %-16s %-22s %s\n", width, "measure", "ours (ms)", "ref (ms)",
              "ratio", "ours (ms)", "ref (ms)", "ratio", "x1->x2", "goal", "misses", "what the reference does");
  std::printf("%s\n", QByteArray(width + 140, '-').constData());
  int misses = 0;
  for (const Measure& m : kMeasures) {
    const QString program = QString::fromLatin1(m.program);
    // Copies (shared, not deep): reading the second file may grow `results`.
    const QHash<QString, Figure> one = figures(program);
    const QHash<QString, Figure> two = figures(program + QStringLiteral("-x2"));
    const QString reference = m.reference ? QString::fromLatin1(m.reference) : QString();
    QString label = one.value(reference).label;
    if (label.isEmpty()) label = two.value(reference).label;
    const double ourPeak = one.value(QString::fromLatin1(m.ours)).peakMb;
    const double refPeak = one.value(reference).peakMb;
    if (ourPeak >= 0)
      label = QStringLiteral("%1 (peak memory %2 MB, reference %3 MB)")
                  .arg(label, QString::number(ourPeak, 'f', 0), QString::number(refPeak, 'f', 0));
    const Sized x1 = At(one, m), x2 = At(two, m);
    // How our time grows when the data doubles.
    const QString growth = x1.ran && x2.ran && x1.ours > 0 ? QString::number(x2.ours / x1.ours, 'f', 2) + u'x'
                                                           : QString();
    const Goal goal = ReadGoal(m.goal);
    QStringList missed;
    for (const QString& miss : {Misses(goal, x1, "x1"), Misses(goal, x2, "x2")})
      if (!miss.isEmpty()) missed << miss;
    misses += !missed.isEmpty();
    // A program without a twice-size file runs once (work that does not grow).
    const QString noX2 = two.isEmpty() && !one.isEmpty() ? QStringLiteral("once") : QStringLiteral("not run");
    std::printf("%-*s %s %s %7s   %-16s %-22s %s\n", width, m.what, qPrintable(Cells(x1)), qPrintable(Cells(x2, noX2)),
                qPrintable(growth), m.goal, qPrintable(missed.isEmpty() ? QString() : QStringLiteral("MISS ") + missed.join(u' ')),
                qPrintable(label));
  }
  std::printf("\n%d of %d measures miss their goal at one size or both.\n", misses, int(std::size(kMeasures)));
  if (argc > 2) ServerTable(QDir(QString::fromLocal8Bit(argv[2])), width);
  return 0;
}
