// The SMS sender's group send: 10,000 selected recipients (20,000 at
// MARROWBY_BENCH_SCALE=2) merged with two tags and queued in the hosted SMS
// database, beside a hand-written loop of prepared inserts into SMSTran in
// one transaction.
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "database/Migrations.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/clock/AppClock.h"
#include "platform/db/Ado.h"
#include "platform/grid/Spread.h"
#include "sms_sender/SmsSend.h"
#include "sms_sender/frmSMSMain.h"

#include <QApplication>
#include <QTemporaryDir>
#include <vector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Queues the same recipients through the sender's own group send and through raw inserts, and
// reports how many messages each put in the queue. main creates the SMS database and sets the
// owner's number before the runs. BenchRecipients builds the list once for both, and after each
// pass the queue is emptied with the clock stopped, so the next pass starts from an empty table
// and the deletion is not timed.
int Recipients() { return 10000 * bench::Scale(); }

// The two bracketed tags are replaced for each recipient. With the name 고객976 and the amount
// 10,000 the text counts 41 bytes, well within the 80 that the hand-written loop allows.
const QString kBenchSmsMessage = QStringLiteral("[받는사람]님 이번달 출금액은 [출금금액]원입니다.");
QString g_smsPath;

struct BenchRecipient {
  QString name, phone, amount;
};

const std::vector<BenchRecipient>& BenchRecipients() {
  // A static filled on the first call, which both benchmarks make before their timed loop, so
  // building the texts is not measured.
  static const std::vector<BenchRecipient> all = [] {
    std::vector<BenchRecipient> out;
    for (int i = 0; i < Recipients(); ++i)
      out.push_back({QStringLiteral("고객%1").arg(i % 977), QStringLiteral("010-%1-%2").arg(1000 + i % 9000).arg(
                                                               i % 10000, 4, 10, QLatin1Char('0')),
                     QStringLiteral("%L1").arg(10000 + i % 90000)});
    return out;
  }();
  return all;
}

void ClearQueue(sqlite3* db) { sqlite3_exec(db, "DELETE FROM SMSTran", nullptr, nullptr, nullptr); }

void BM_SmsGroupSend(benchmark::State& state) {
  Spread grid;
  InitGroupSendGrid(&grid);
  const auto& rows = BenchRecipients();
  grid.SetMaxRows(int(rows.size()));
  // Grid rows count from 1 and the vector from 0. Column 1 holds the selection mark, 4 the name, 5
  // the phone and 8 the amount.
  for (int r = 1; r <= int(rows.size()); ++r) {
    grid.SetText(1, r, QStringLiteral("1"));
    grid.SetText(4, r, rows[r - 1].name);
    grid.SetText(5, r, rows[r - 1].phone);
    grid.SetText(8, r, rows[r - 1].amount);
  }
  adodb::Connection conn;
  conn.Engine = QStringLiteral("QSQLITE");
  conn.ConnectionString = QStringLiteral("Initial Catalog=") + g_smsPath;
  conn.Open();
  // A second connection to the same file, used only to empty the queue between passes.
  sqlite3* raw = bench::OpenLikeLayer(g_smsPath);
  int queued = 0;
  for (auto _ : state) {
    const SmsSendOutcome out = SendGroupGrid(conn, &grid, kBenchSmsMessage, QString(), nullptr);
    queued = out.success;
    state.PauseTiming();
    ClearQueue(raw);
    state.ResumeTiming();
  }
  sqlite3_close(raw);
  conn.Close();
  state.counters["queued"] = queued;
}

void BM_SmsGroupSendHandWritten(benchmark::State& state) {
  sqlite3* db = bench::OpenLikeLayer(g_smsPath);
  const auto& rows = BenchRecipients();
  int queued = 0;
  {
    // Kept in an inner block so that it ends before sqlite3_close, which refuses to close a
    // connection with an unfinalised statement.
    bench::KeptStatement insert(db,
                                "INSERT INTO SMSTran (tran_id, tran_phone, tran_callback, tran_msg, tran_date, "
                                "tran_status, tran_etc1, tran_etc3, tran_regdate) VALUES (?, ?, ?, ?, ?, '1', ?, ?, ?)");
    for (auto _ : state) {
      queued = 0;
      // Taken once a pass, so the rows of one pass carry the same time and owner.
      const QByteArray now = appclock::NowText().toUtf8(), owner = gOwnRegNo.toUtf8();
      sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
      for (const BenchRecipient& r : rows) {
        // The checks the send must make: a mobile number, and a merged text
        // within 80 bytes (two for a Hangul letter, a line break CR LF).
        if (!r.phone.startsWith(QLatin1String("01")) || r.phone.size() < 10) continue;
        QString text = kBenchSmsMessage;
        text.replace(QStringLiteral("[받는사람]"), r.name).replace(QStringLiteral("[출금금액]"), r.amount);
        int bytes = 0;
        for (QChar c : text) bytes += c.unicode() < 0x80 ? (c == u'\n' ? 2 : 1) : 2;
        if (bytes > 80) continue;
        // These buffers are bound with SQLITE_STATIC, which copies nothing, so they have to live
        // until the insert has been stepped and reset at the end of this loop body.
        const QByteArray phone = r.phone.toUtf8(), msg = text.toUtf8(), name = r.name.toUtf8();
        sqlite3_stmt* st = insert.Get();
        sqlite3_bind_text(st, 1, owner.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, phone.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_null(st, 3);
        sqlite3_bind_text(st, 4, msg.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 5, now.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 6, name.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 7, "0", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 8, now.constData(), -1, SQLITE_STATIC);
        if (insert.Step()) ++queued;
        insert.Reset();
      }
      // The pass is committed as a whole, and the commit is part of the measured time.
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      state.PauseTiming();
      ClearQueue(db);
      state.ResumeTiming();
    }
  }
  sqlite3_close(db);
  state.counters["queued"] = queued;
  state.SetLabel("prepared inserts in one transaction, merged and checked by hand");
}

}  // namespace

BENCHMARK(BM_SmsGroupSend)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmsGroupSendHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  g_smsPath = dir.path() + QStringLiteral("/sms.db");
  QString error;
  if (!database::CreateDatabaseFile(database::Kind::Sms, g_smsPath, &error)) {
    std::fprintf(stderr, "bench_sms_send: %s\n", qPrintable(error));
    return 1;
  }
  gOwnRegNo = QStringLiteral("1234567890");
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Closed while the temporary folder still exists; it is removed when main returns.
  adodb::ClosePool();
  return 0;
}
