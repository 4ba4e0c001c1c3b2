// The SMS sender's address book: the members view filled, then a group of
// 10,000 members (20,000 at MARROWBY_BENCH_SCALE=2) added to the target list,
// beside a hand-written query that puts the members' normalised phones in a
// hash set and appends the new ones to a vector.
#include "BenchDatabase.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/Migrations.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/grid/Spread.h"
#include "sms_sender/dlgSMSGroupSelect.h"
#include "platform/forms/FormRegistry.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Moves one large group into the target list in two ways on the same database file, the dialog's
// click handlers against plain SQLite reads. main creates the file and FillBook writes the group
// before a benchmark runs, since both find it through g_bookPath. Each reports how many members it
// viewed and how many targets it ended with, so the two can be compared for equal work. One number
// in fifty repeats another, which leaves 9,800 of 10,000 phones distinct.
int BookMembers() { return 10000 * bench::Scale(); }
QString g_bookPath;

void FillBook(const QString& path) {
  sqlite3* db = bench::OpenRaw(path, SQLITE_OPEN_READWRITE);
  // One transaction spans the inserts, so they are committed together at the end. The member
  // insert names group 1 and so does the hand-written query, so this row has to be the one with
  // that code.
  sqlite3_exec(db, "BEGIN; INSERT INTO SMSGroupMst (GroupNm) VALUES ('전체고객');", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO SMSGroupSub (GroupCd, GSubNm, GSPhone) VALUES (1, ?, ?)", -1, &st, nullptr);
  for (int i = 0; i < BookMembers(); ++i) {
    const QByteArray name = QStringLiteral("고객%1").arg(i).toUtf8();
    // Every 50th number repeats an earlier one written with dots.
    const int n = i % 50 == 49 ? i - 1 : i;
    // For i = 49, n is 48 and the text is 010.1000.0048, beside 010-1000-0048 written for i = 48:
    // the same digits, told apart only by their separators.
    const QByteArray phone =
        QString::fromLatin1(i % 50 == 49 ? "010.%1.%2" : "010-%1-%2").arg(1000 + n / 10000).arg(n % 10000, 4, 10, QLatin1Char('0')).toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, phone.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

void BM_SmsBookAddGroup(benchmark::State& state) {
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = g_bookPath;
  auto& d = forms::Get<dlgSMSGroupSelect>();
  d.Load();
  d.Activate();
  int targets = 0, members = 0;
  for (auto _ : state) {
    d.OptType_Click(0);  // the members view, filled
    // Read before the next click switches the view, because members and groups are shown in the
    // same grid.
    members = d.fpSpreadMst->MaxRows();
    d.OptType_Click(1);
    // Emptied for each pass, so the group is added to a bare list and not beside the rows of the
    // pass before.
    d.fpSpread->SetMaxRows(0);
    d.fpSpreadMst_Click(2, 1);  // the group
    d.BtnFuncAdd(0)->click();
    targets = d.fpSpread->MaxRows();
  }
  state.counters["members"] = members;
  state.counters["targets"] = targets;
  d.Unload();
}

// Leaves out hyphens, slashes, dots and white space, so 010.1000.0048 and 010-1000-0048 both give
// 01010000048.
QString BenchPhoneKey(const QString& phone) {
  QString key;
  key.reserve(phone.size());
  for (QChar c : phone)
    if (c != u'-' && c != u'/' && c != u'.' && !c.isSpace()) key += c;
  return key;
}

void BM_SmsBookAddGroupHandWritten(benchmark::State& state) {
  sqlite3* db = bench::OpenRaw(g_bookPath);
  struct Row {
    QString key, group, name, phone;
  };
  int targets = 0, members = 0;
  for (auto _ : state) {
    std::vector<Row> view;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT P.GSubCd, CASE WHEN P.GroupCd IS NULL THEN '기타' ELSE G.GroupNm END, P.GSubNm, P.GSPhone "
                       "FROM SMSGroupSub P LEFT JOIN SMSGroupMst G ON G.GroupCd = P.GroupCd",
                       -1, &st, nullptr);
    // Captures st by reference, so it also reads the second statement prepared below. A NULL
    // column gives an empty text.
    auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
    while (sqlite3_step(st) == SQLITE_ROW) view.push_back({text(0), text(1), text(2), text(3)});
    sqlite3_finalize(st);
    members = int(view.size());
    std::vector<Row> list;
    QSet<QString> present;
    sqlite3_prepare_v2(db, "SELECT GSubCd, GSubNm, GSPhone FROM SMSGroupSub WHERE GroupCd = ?", -1, &st, nullptr);
    sqlite3_bind_int(st, 1, 1);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const QString phone = text(2);
      // The first row with a number is kept and later ones are dropped, in the order the query
      // yields them.
      if (!present.contains(BenchPhoneKey(phone))) {
        present.insert(BenchPhoneKey(phone));
        list.push_back({text(0), QString(), text(1).trimmed(), phone.trimmed()});
      }
    }
    sqlite3_finalize(st);
    targets = int(list.size());
    benchmark::DoNotOptimize(list.data());
  }
  sqlite3_close(db);
  state.counters["members"] = members;
  state.counters["targets"] = targets;
  state.SetLabel("raw selects, a hash set of normalised phones, rows in vectors");
}

}  // namespace

BENCHMARK(BM_SmsBookAddGroup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmsBookAddGroupHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_bookPath = dir.path() + QStringLiteral("/tenant.db");
  QString error;
  if (!database::CreateDatabaseFile(database::Kind::Tenant, g_bookPath, &error)) {
    std::fprintf(stderr, "bench_sms_book: %s\n", qPrintable(error));
    return 1;
  }
  FillBook(g_bookPath);
  qputenv("MARROWBY_HOME", dir.path().toLocal8Bit());
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Closed before main returns, when the temporary folder and the database file in it are removed.
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
