// Reads the JSON results that `make bench` writes for each benchmark program
// and prints one table: each measure, our figure, its reference and the ratio.
//   bench_summary RESULTS_DIR
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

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
    {"bench_db", "BM_SharedLayer", "BM_RawSqlite", "one action, 10,000 rows by name", "<= 1.5x"},
    {"bench_goods", "BM_GoodsFirstSearch", "BM_HandWrittenPage", "goods list, first search", "< 100 ms, <= 2x"},
    {"bench_customers", "BM_CustomerFirstSearch", "BM_HandWrittenPage", "customer list, first search",
     "< 100 ms, <= 2x"},
    {"bench_rental_lists", "BM_ReservationList", "BM_HandWrittenReservations", "reservation list, first search",
     "< 100 ms, <= 2x"},
    {"bench_rental_lists", "BM_ContractList", "BM_HandWrittenContracts", "contract list, first search",
     "< 100 ms, <= 2x"},
    {"bench_availability", "Procedure/0", "Reference/0", "free goods, all 50,000 items", "< 20 ms, <= 3x"},
    {"bench_availability", "Procedure/1", "Reference/1", "free goods, a large category", "< 20 ms, <= 3x"},
    {"bench_availability", "Procedure/2", "Reference/2", "free goods, a small category", "< 20 ms, <= 3x"},
    {"bench_availability", "Procedure/3", "Reference/3", "free goods, a name text", "< 20 ms, <= 3x"},
    {"bench_availability", "ProcedureAfterAChange", "Reference/0", "free goods, after a goods change", ""},
    {"bench_cashbook", "BM_CashListWindow/31", "BM_CashListHandWritten/31", "cash book list, a month of ten years", ""},
    {"bench_cashbook", "BM_CashListWindow/365", "BM_CashListHandWritten/365", "cash book list, a year of ten years", ""},
    {"bench_order_save", "BM_SaveTenLineOrder", "BM_HandWrittenTenLineOrder", "saving a ten-line order", "< 50 ms"},
    {"bench_startup", "BM_StartToLogin", "BM_PlainQtWindow", "from start to the login window", "< 0.5 s"},
    {"bench_grid", "BM_SpreadFill", "BM_ReferenceFill", "grid, 100,000 rows filled", ""},
    {"bench_grid", "BM_SpreadScroll", "BM_ReferenceScroll", "grid, scrolled through", ""},
};

// Milliseconds of wall time per iteration, by benchmark name, of one program.
QHash<QString, double> Read(const QString& path) {
  QHash<QString, double> out, medians;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  // A counter's spread over repeats of a constant is written as NaN, which is
  // no JSON: read it as null.
  QByteArray text = f.readAll();
  text.replace(": NaN", ": null").replace(": -Infinity", ": null").replace(": Infinity", ": null");
  const QJsonArray runs = QJsonDocument::fromJson(text).object().value(QStringLiteral("benchmarks")).toArray();
  for (const auto& v : runs) {
    const QJsonObject b = v.toObject();
    // Of repeated runs the median stands; a single run stands for itself.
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
    if (aggregate) medians.insert(key, t);
    else out.insert(key, t);
  }
  out.insert(medians);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  QHash<QString, QHash<QString, double>> results;
  std::printf("\n%-36s %12s %12s %8s   %s\n", "measure", "ours (ms)", "ref (ms)", "ratio", "goal");
  std::printf("%s\n", QByteArray(84, '-').constData());
  for (const Measure& m : kMeasures) {
    const QString program = QString::fromLatin1(m.program);
    if (!results.contains(program)) results.insert(program, Read(dir.filePath(program + QStringLiteral(".json"))));
    const auto& r = results[program];
    const QString ours = QString::fromLatin1(m.ours);
    if (!r.contains(ours)) {
      std::printf("%-36s %12s %12s %8s   %s\n", m.what, "not run", "", "", m.goal);
      continue;
    }
    const double a = r.value(ours);
    const bool hasRef = m.reference && r.contains(QString::fromLatin1(m.reference));
    const double b = hasRef ? r.value(QString::fromLatin1(m.reference)) : 0;
    std::printf("%-36s %12.2f %12s %8s   %s\n", m.what, a, hasRef ? qPrintable(QString::number(b, 'f', 2)) : "",
                hasRef && b > 0 ? qPrintable(QString::number(a / b, 'f', 2) + u'x') : "", m.goal);
  }
  return 0;
}
