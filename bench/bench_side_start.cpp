// From start to the main window of each side program, on the demo folder and
// the argument the main client hands over, until the window is shown, beside
// the plain Qt Widgets program of the start-up benchmark. All run offscreen.
// Each run also reports the program's peak resident memory at that moment
// (counter peak_rss_MB, the largest of the runs).
//   bench_side_start [benchmark flags]     (MARROWBY_HOME: the demo folder)
#include "core/Globals.h"
#include "core/InstallSettings.h"
#include "core/ModIni.h"
#include "core/ModMakeSMS.h"
#include "shell/ModMain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "startup/StartAndWait.h"

namespace {

QString g_home;

// Starts `program` and waits until it ends; the peak resident memory in kB
// it reported once its window showed, or -1 when it showed none.
long StartAndWait(const QString& program, const QStringList& args) {
  const QByteArray out = StartAndWaitShown(program, args, g_home);
  if (out.isEmpty()) return -1;
  return out.mid(out.indexOf("shown") + 5).trimmed().split('\n').value(0).toLong();
}

void Run(benchmark::State& state, const QString& program, const QStringList& args) {
  long peakKb = 0;
  for (auto _ : state) {
    const long kb = StartAndWait(program, args);
    if (kb < 0) {
      state.SkipWithError("the program did not show its window");
      return;
    }
    peakKb = std::max(peakKb, kb);
  }
  state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
}

// The one argument the main client hands the SMS sender it starts, for the
// demo's licensee logged in as the master login.
QString SenderArgument(bool webService) {
  LoadStartValues();
  gAdminCd = 0;
  gAdminNm = QStringLiteral("Master");
  return SmsCommandLine(webService);
}

void BM_PellisetToMainWindow(benchmark::State& state) {
  Run(state, QStringLiteral(BENCH_SIDE_PELLISET), {SenderArgument(false)});
}
void BM_QuorrelToMainWindow(benchmark::State& state) {
  Run(state, QStringLiteral(BENCH_SIDE_QUORREL), {SenderArgument(true)});
}
void BM_FennickToMainWindow(benchmark::State& state) {
  Run(state, QStringLiteral(BENCH_SIDE_FENNICK),
      {InstallSetting(QStringLiteral("HelpLaunchWord"), QStringLiteral("Qtovr5608"))});
}
void BM_SallowinToWizard(benchmark::State& state) {
  // Without "noauto" the wizard would first ask the update server.
  Run(state, QStringLiteral(BENCH_SIDE_SALLOWIN), {QStringLiteral("noauto")});
}
void BM_PlainQtWindow(benchmark::State& state) {
  Run(state, QStringLiteral(BENCH_PLAIN_QT), {});
  state.SetLabel("an empty Qt window and a dialog, offscreen");
}

BENCHMARK(BM_PellisetToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_QuorrelToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_FennickToMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_SallowinToWizard)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_PlainQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  g_home = qEnvironmentVariable("MARROWBY_HOME", QStringLiteral(BENCH_DEMO_HOME));
  if (!QFileInfo::exists(g_home + QStringLiteral("/RurEzez.ini"))) {
    std::fprintf(stderr, "bench_side_start: no demo folder at %s (make run or scripts/demo-folder makes it)\n",
                 qPrintable(g_home));
    return 1;
  }
  // The argument is made from the demo folder's settings, as the main client makes it.
  qputenv("MARROWBY_HOME", g_home.toUtf8());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
