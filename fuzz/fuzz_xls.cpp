// The .xls reader: libfreexl in the helper, then the program's reading of
// the helper's output. Each input goes to one served helper that reads file
// after file (restarted whenever it falls), not to a new process an input.
#include "FuzzFile.h"
#include "platform/workbook/XlsExtract.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

class ServedHelper {
 public:
  ~ServedHelper() { Stop(); }

  // The helper's answer for one file: whether it read it, and the stream or
  // the reason. False when the helper fell on it (an unreadable file).
  bool Read(const QString& path, bool* read, QByteArray* answer) {
    if (pid_ < 0 && !Start()) abort();  // the build is broken, not the input
    const QByteArray line = QFile::encodeName(path) + '\n';
    unsigned char head[5];
    if (!WriteAll(line.constData(), line.size()) || !ReadAll(head, 5)) return Fallen();
    const quint32 size = quint32(head[1]) << 24 | quint32(head[2]) << 16 | quint32(head[3]) << 8 | head[4];
    if (head[0] > 1 || size > (1u << 30)) return Fallen();
    answer->resize(qsizetype(size));
    if (!ReadAll(answer->data(), size)) return Fallen();
    *read = head[0] == 0;
    return true;
  }

 private:
  bool Start() {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    char program[] = MARROWBY_XLS_SERVE;
    char* argv[] = {program, nullptr};
    const int rc = posix_spawn(&pid_, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      Stop();
      return false;
    }
    return true;
  }

  void Stop() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    to_ = from_ = -1;
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  bool Fallen() {
    Stop();
    return false;
  }

  bool WriteAll(const char* p, qsizetype n) {
    while (n > 0) {
      const ssize_t k = write(to_, p, size_t(n));
      if (k <= 0) return false;
      p += k;
      n -= k;
    }
    return true;
  }

  bool ReadAll(void* into, size_t n) {
    auto* p = static_cast<char*>(into);
    while (n > 0) {
      const ssize_t k = read(from_, p, n);
      if (k <= 0) return false;
      p += k;
      n -= size_t(k);
    }
    return true;
  }

  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

// Its destructor at exit stops the helper of the last input.
ServedHelper helper;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  signal(SIGPIPE, SIG_IGN);  // a helper that fell is seen at the next read
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bool read = false;
  QByteArray answer;
  if (!helper.Read(FuzzFile(data, size, ".xls"), &read, &answer)) return 0;
  if (!read) {
    (void)QString::fromUtf8(answer).trimmed();
    return 0;
  }
  workbook::XlsWorkbook book;
  if (!workbook::ReadXlsWorkbook(answer, &book)) return 0;
  for (int i = 0; i < book.sheets.size() && i < 8; ++i) (void)book.sheets[i].Text(1, 1);
  return 0;
}
