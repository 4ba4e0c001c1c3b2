// The SMS sender's records on bench_gen's hosted SMS file (ten years of five
// licensees' queue; the busiest, measured here, sends about 2,500 messages a
// month, 5,000 at MARROWBY_BENCH_SCALE=2): a whole month's send list searched
// as the history view does it, a year's monthly counts as the statistics view
// loads them, and a workbook of 66,000 recipients imported into the per-person
// list. Beside each, a hand-written reference on the same file: the month's
// rows with their texts worked out in SQL and kept behind a QTableView, one
// grouped query for the year, and the workbook reader into a plain table.
//
//   bench_sms_records [--db PATH]   (without --db, sms_records.db beside the
//                                    program, sms_records-x2.db at scale 2, made
//                                    once by bench_gen with the SMS file
//                                    sms_records-sms.db beside it)
#include "BenchDatabase.h"
#include "KeptStatement.h"
#include "TextTableModel.h"
#include "core/DBConnect.h"
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "database/ProcedureHost.h"
#include "database/TenantDb.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/TestHooks.h"
#include "platform/grid/Spread.h"
#include "platform/workbook/WorkbookReader.h"
#include "platform/workbook/WorkbookWriter.h"
#include "sms_sender/MakeSMSExcel.h"
#include "sms_sender/SendHistory.h"
#include "sms_sender/frmSMSMain.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

QString g_recordsSmsPath;
// The busiest licensee of bench_gen's SMS file.
const char* const kRecordsOwner = "1234567890";

QDate RecordsMonthFirst() {
  const QDate today = QDate::currentDate();
  return QDate(today.year(), today.month(), 1).addMonths(-1);
}

frmSMSMain& RecordsWindow() {
  auto& w = forms::Get<frmSMSMain>();
  if (!w.IsLoaded()) w.Load();
  return w;
}

// Last month, whole: the search button of the history view.
void BM_SmsHistoryMonth(benchmark::State& state) {
  frmSMSMain& w = RecordsWindow();
  w.DTPSendDt(0)->SetDate(RecordsMonthFirst());
  w.DTPSendDt(1)->SetDate(RecordsMonthFirst().addMonths(1).addDays(-1));
  for (auto _ : state) w.BtnSendListSerch_Click();
  state.counters["rows"] = double(w.fpSpreadSendList->MaxRows());
}

// The reference's list: the 14 texts of each row (the key and the codes
// hidden, as the window keeps them) behind a QTableView. A list that keeps
// what it shows pays for the texts it keeps, so the reference does too.
class SendListModel : public bench::TextTableModel {
 public:
  static constexpr int kCols = 14;
  SendListModel() : TextTableModel(kCols) {}
  void Read(sqlite3_stmt* st, const QList<QByteArray>& binds) {
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    for (int i = 0; i < binds.size(); ++i) sqlite3_bind_text(st, i + 1, binds[i].constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < kCols; ++c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        texts_.push_back(t ? QString::fromUtf8(t, sqlite3_column_bytes(st, c)) : QString());
      }
      ++rows_;
    }
    sqlite3_reset(st);
    endResetModel();
  }
};

void BM_SmsHistoryMonthHandWritten(benchmark::State& state) {
  const char* list =
      "SELECT tran_pr, CASE WHEN tran_status = '1' AND tran_date > ?4 THEN '0' ELSE '' END, "
      "CASE tran_status WHEN '1' THEN '예약중' WHEN '2' THEN '전송중' ELSE "
      "CASE WHEN tran_rslt = '0' THEN '전송완료' ELSE '전송실패' END END, tran_status, tran_rslt, tran_etc1, "
      "tran_phone, tran_date, CASE WHEN tran_status <> '3' THEN '' WHEN tran_rslt = '0' THEN '성공' ELSE '실패' END, "
      "tran_callback, tran_msg, tran_etc2, tran_etc3, "
      "CASE WHEN tran_status <> '3' OR tran_rslt = '0' THEN '' ELSE CASE tran_rslt WHEN '1' THEN '결번 또는 없는 번호' "
      "WHEN '2' THEN '단말기 전원꺼짐' WHEN '3' THEN '음영지역' WHEN '4' THEN '단말기 메시지 저장공간 부족' "
      "WHEN '5' THEN '수신거부' ELSE '기타 전송오류 (코드 ' || tran_rslt || ')' END END "
      "FROM SMSTran WHERE tran_id = ?1 AND tran_date >= ?2 AND tran_date <= ?3 ORDER BY tran_date, tran_pr";
  const QByteArray from = RecordsMonthFirst().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
  const QByteArray to =
      RecordsMonthFirst().addMonths(1).addDays(-1).toString(QStringLiteral("yyyy-MM-dd 23:59:59")).toUtf8();
  const QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_recordsSmsPath);
  {
    bench::KeptStatement st(db, list);
    if (!st.Ok()) state.SkipWithError(sqlite3_errmsg(db));
    SendListModel model;
    QTableView view;
    view.setModel(&model);
    for (auto _ : state) {
      model.Read(st.Get(), {kRecordsOwner, from, to, now});
      benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows"] = double(model.rowCount());
  }
  sqlite3_close(db);
  state.SetLabel("kept raw statement: the month's rows by the owner's index, texts in SQL, into a QTableView's model");
}

QString RecordsYear() { return QString::number(QDate::currentDate().year() - 1); }

// Last year's twelve months into the statistics grid, as the year combo does.
void BM_SmsYearSum(benchmark::State& state) {
  frmSMSMain& w = RecordsWindow();
  for (auto _ : state) {
    InitSendSumGrid(w.fpSpreadMonth);
    LoadSendSum(w.fpSpreadMonth, RecordsYear());
  }
  state.counters["sent"] = w.fpSpreadMonth->GetText(13, 1).toDouble();
}

void BM_SmsYearSumHandWritten(benchmark::State& state) {
  const char* sums =
      "SELECT substr(tran_date, 6, 2), COUNT(*), SUM(tran_status = '3' AND tran_rslt = '0'), "
      "SUM(tran_status = '3' AND COALESCE(tran_rslt, '') <> '0') FROM SMSTran "
      "WHERE tran_id = ?1 AND tran_date >= ?2 AND tran_date < ?3 GROUP BY 1";
  const QByteArray from = (RecordsYear() + QStringLiteral("-01-01")).toUtf8();
  const QByteArray before = (QString::number(QDate::currentDate().year()) + QStringLiteral("-01-01")).toUtf8();
  sqlite3* db = bench::OpenLikeLayer(g_recordsSmsPath);
  qint64 sum = 0;
  {
    bench::KeptStatement st(db, sums);
    for (auto _ : state) sum += st.Read({kRecordsOwner, from, before});
  }
  sqlite3_close(db);
  benchmark::DoNotOptimize(sum);
  state.SetLabel("kept raw connection: one query grouped by month");
}

constexpr int kRecordsWorkbookRows = 66000;

// 66,000 recipients, one in twenty a landline, with a note in column C.
const QString& RecordsWorkbook() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString p = dir.path() + QStringLiteral("/recipients.xlsx");
    workbook::WorkbookWriter wb;
    const int s = wb.AddSheet(QStringLiteral("Sheet1"));
    for (int r = 1; r <= kRecordsWorkbookRows; ++r) {
      wb.SetText(s, r, 1, QStringLiteral("고객%1").arg(r));
      wb.SetText(s, r, 2, r % 20 == 0 ? QStringLiteral("02-555-%1").arg(r % 10000, 4, 10, QLatin1Char('0'))
                                      : QStringLiteral("010-%1-%2").arg(1000 + r % 9000).arg(r % 10000, 4, 10,
                                                                                               QLatin1Char('0')));
      wb.SetText(s, r, 3, QStringLiteral("메모%1").arg(r % 100));
    }
    if (!wb.Save(p)) std::fprintf(stderr, "bench_sms_records: %s\n", qPrintable(wb.ErrorText()));
    return p;
  }();
  return path;
}

void BM_SmsExcelImport(benchmark::State& state) {
  const QString& path = RecordsWorkbook();
  frmSMSMain& w = RecordsWindow();
  for (auto _ : state) {
    auto& d = forms::Get<MakeSMSExcel>();
    d.Load();
    d.ImportWorkbook(path);
    if (d.IsLoaded()) d.Unload();
  }
  state.counters["rows"] = double(w.fpSpread->MaxRows());
}

// The reference: the workbook reader's first sheet, its rows up to the first
// blank name, the mobile ones kept as texts behind a QTableView.
class RecordsRecipientModel : public bench::TextTableModel {
 public:
  RecordsRecipientModel() : TextTableModel(4) {}
  void Read(const QString& path) {
    beginResetModel();
    texts_.clear();
    rows_ = 0;
    workbook::WorkbookReader reader;
    workbook::SheetData sheet;
    if (reader.Open(path) && reader.ReadSheet(0, sheet)) {
      texts_.reserve(size_t(sheet.RowCount()) * 4);
      for (int r = 1; r <= sheet.RowCount(); ++r) {
        QString name = sheet.Text(r, 1);
        if (name.isEmpty()) break;
        QString phone = sheet.Text(r, 2);
        if (phone.size() < 10 || !phone.startsWith(QLatin1String("01"))) continue;
        ++rows_;
        texts_.push_back(QString::number(rows_ % 100));
        texts_.push_back(std::move(name));
        texts_.push_back(std::move(phone));
        texts_.push_back(sheet.Text(r, 3));
      }
    }
    endResetModel();
  }
};

void BM_SmsExcelImportHandWritten(benchmark::State& state) {
  bench::ReadIntoTableView<RecordsRecipientModel>(state, RecordsWorkbook(),
                                                  "workbook reader's first sheet into a QTableView's model of the texts");
}

}  // namespace

BENCHMARK(BM_SmsHistoryMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmsHistoryMonthHandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmsYearSum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmsYearSumHandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmsExcelImport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SmsExcelImportHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The hosted SMS file is what is measured; the tenant file beside it is kept small.
  const QString tenant = bench::Database(
      argc, argv, QStringLiteral("sms_records"),
      {"--goods", "100", "--customers", "100", "--orders", "100", "--lines", "200", "--payments", "100", "--cash", "100",
       "--monthly", "10", "--trades", "10", "--taxes", "10", "--statements", "10", "--sms", "2500"},
      "bench_sms_records");
  if (tenant.isEmpty()) return 1;
  g_recordsSmsPath = tenant;
  if (g_recordsSmsPath.endsWith(QStringLiteral(".db"))) g_recordsSmsPath.chop(3);
  g_recordsSmsPath += QStringLiteral("-sms.db");
  QString error;
  if (!QFile::exists(g_recordsSmsPath) ||
      !database::UpgradeDatabaseFile(database::Kind::Sms, g_recordsSmsPath, nullptr, &error)) {
    std::fprintf(stderr, "bench_sms_records: %s: %s\n", qPrintable(g_recordsSmsPath),
                 error.isEmpty() ? "missing (made by gen/bench_gen --sms with its tenant file)" : qPrintable(error));
    return 1;
  }
  // A program folder of its own, whose settings name the SMS file.
  QTemporaryDir home;
  qputenv("MARROWBY_HOME", home.path().toLocal8Bit());
  SetInstallSetting(QStringLiteral("SmsDbName"), g_recordsSmsPath);
  gDBEngine = QStringLiteral("QSQLITE");
  gDBName = tenant;
  gOwnRegNo = QStringLiteral("123-45-67890");
  // The import's reports are answered; anything else unexpected is said on the way.
  testhooks::Install([](const QString& what) { std::fprintf(stderr, "bench_sms_records: %s\n", qPrintable(what)); });
  database::Install();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (Form* f = forms::Find("MakeSMSExcel")) f->Unload();
  if (Form* f = forms::Find("frmSMSMain")) {
    testhooks::QueueAnswer(vb::vbYes);  // the window asks before it ends
    f->Unload();
  }
  testhooks::Uninstall();
  DBCloseAll();
  adodb::ClosePool();
  return 0;
}
