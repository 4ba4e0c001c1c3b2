// The database a benchmark runs on: the file named by --db, or one made by
// gen/bench_gen beside the program in a folder of the run.
#pragma once
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

namespace bench {

// Takes "--db PATH" out of the arguments, before the benchmark library reads
// the rest; empty when it is not given.
inline QString TakeDbOption(int& argc, char** argv) {
  QString path;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--db") == 0 && i + 1 < argc) {
      path = QString::fromLocal8Bit(argv[++i]);
      continue;
    }
    argv[kept++] = argv[i];
  }
  argc = kept;
  return path;
}

// Makes `path` with bench_gen and the given sizes ("--goods", "5000", ...);
// false after saying why.
inline bool MakeDatabase(const QString& path, const QStringList& sizes, const char* who) {
  const QString gen = QCoreApplication::applicationDirPath() + QStringLiteral("/gen/bench_gen");
  const int rc = QProcess::execute(gen, QStringList{path} + sizes);
  if (rc == 0) return true;
  std::fprintf(stderr, "%s: %s failed (%d)\n", who, qPrintable(gen), rc);
  return false;
}

}  // namespace bench
