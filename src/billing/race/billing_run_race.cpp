// One workstation generating monthly bills: for each month given, lists the
// rentals to bill and writes their bills in one transaction, as the bill
// generation does, on its own connection. Prints
//   runs N written W refused R failed F
// (refused: runs rolled back on a refusal of the bill procedure; failed:
// any other error).
//   billing_run_race --engine QSQLITE|QPSQL --conn TEXT --months 202406,202407
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/ProcedureHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {

int RunBillingRace(const QCommandLineParser& p) {
  database::Install();
  adodb::Connection c;
  c.Engine = p.value("engine");
  c.ConnectionString = p.value("conn");
  try {
    c.Open();
  } catch (const adodb::DbError& e) {
    std::fprintf(stderr, "open: %s\n", qPrintable(e.Description()));
    return 2;
  }
  int runs = 0, written = 0, refused = 0, failed = 0;
  for (const QString& month : p.value("months").split(u',', Qt::SkipEmptyParts)) {
    ++runs;
    int bills = 0;
    try {
      c.BeginTrans();
      const adodb::ResultData targets = c.Query(QStringLiteral("EXEC sGet_ChareTarget ?"), {month});
      for (const QVariantList& row : targets.rows) {
        c.Execute(QStringLiteral("EXEC sI_Charge ?, ?, ?, ?, ?"), {row.value(0), row.value(13), month, row.value(7), 0});
        ++bills;
      }
      c.CommitTrans();
      written += bills;
    } catch (const adodb::DbError& e) {
      c.RollbackTrans();
      if (e.Number() == 50000) ++refused;
      else {
        ++failed;
        std::fprintf(stderr, "%s: %s\n", qPrintable(month), qPrintable(e.Description()));
      }
    }
  }
  c.Close();
  std::printf("runs %d written %d refused %d failed %d\n", runs, written, refused, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser p;
  p.addOptions({{"engine", "Qt SQL driver", "name"}, {"conn", "connection string", "text"},
                {"months", "billing months, comma-separated", "list"}});
  p.process(app);
  const int rc = RunBillingRace(p);
  adodb::ClosePool();
  return rc;
}
