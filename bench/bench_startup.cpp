// From start to the login window: the program started as a new process on
// the demo folder, until its login window is shown, beside a plain Qt Widgets
// program that opens a window and a dialog. Both run offscreen.
//   bench_startup [benchmark flags]        (MARROWBY_HOME: the demo folder)
// The same program, started with --child, is the program under measure: it
// starts as Marrowby does and ends when the login window shows.
#include "shell/FrmLogin.h"
#include "shell/ModMain.h"
#include "core/Globals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "startup/StartAndWait.h"

namespace {

QString g_self;
QString g_home;

// Ends the program once the login window has been shown and drawn.
class LoginWatch : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && qobject_cast<FrmLogin*>(o)) {
      QTimer::singleShot(0, qApp, [] {
        // The measure ends here: leave without the program's closing questions.
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return false;
  }
};

int RunChild(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Marrowby"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kProgramTitle);
  LoginWatch watch;
  app.installEventFilter(&watch);
  if (!Main()) return 1;
  return app.exec();
}

// Starts `program` and waits until it ends; false unless it showed its window.
bool StartAndWait(const QString& program, const QStringList& args) {
  return !StartAndWaitShown(program, args, g_home).isEmpty();
}

void Run(benchmark::State& state, const QString& program, const QStringList& args) {
  for (auto _ : state)
    if (!StartAndWait(program, args)) {
      state.SkipWithError("the program did not show its window");
      break;
    }
}

void BM_StartToLogin(benchmark::State& state) { Run(state, g_self, {QStringLiteral("--child")}); }
void BM_PlainQtWindow(benchmark::State& state) { Run(state, QStringLiteral(BENCH_PLAIN_QT), {}); }

BENCHMARK(BM_StartToLogin)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_PlainQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
  QCoreApplication app(argc, argv);
  g_self = QCoreApplication::applicationFilePath();
  g_home = qEnvironmentVariable("MARROWBY_HOME", QStringLiteral(BENCH_DEMO_HOME));
  if (!QFileInfo::exists(g_home + QStringLiteral("/RurEzez.ini"))) {
    std::fprintf(stderr, "bench_startup: no demo folder at %s (make run or scripts/demo-folder makes it)\n",
                 qPrintable(g_home));
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
