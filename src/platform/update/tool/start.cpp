// marrowby-start: what the desktop entry runs to start a program of the
// installation.
//
//   marrowby-start <program> [arguments...]
//
// An update killed in the middle of its swap leaves files of two releases in
// the folder, which the programs may not load together. This puts the folder
// right first (finishes the swap or undoes it) and then runs <program> from
// its own folder in its place. It is built from the swap's sources and Qt
// alone and loads no library of the folder, so a half-made swap cannot keep
// it from starting; when the folder cannot be put right it says so in a
// message box instead of leaving the start to fail in the loader.
#include "platform/ini/InstallFolders.h"
#include "platform/update/Swap.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// How long a start waits for an update that is being put in place.
constexpr int kSwapWaitMs = 10000;

QString OwnFolder() {
  char path[PATH_MAX] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return QString();
  return QFileInfo(QFile::decodeName(QByteArray(path, int(n)))).absolutePath();
}

int Refuse(int argc, char** argv, const QString& text) {
  std::fprintf(stderr, "marrowby-start: %s\n", text.toLocal8Bit().constData());
  QApplication app(argc, argv);
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Norvo렌탈관리"), text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.button(QMessageBox::Ok)->setText(QStringLiteral("확인"));
  box.exec();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const QString program = argc > 1 ? QFile::decodeName(argv[1]) : QString();
  if (program.isEmpty() || program.contains(u'/')) {
    std::fprintf(stderr, "usage: marrowby-start <program of its folder> [arguments...]\n");
    return 2;
  }
  const QString folder = OwnFolder();
  if (!profile::IsPackagedInstallation(folder)) {
    const QString updated = profile::ProgramFilesFolderOf(folder);
    switch (update::RecoverInterruptedSwap(updated, kSwapWaitMs)) {
      case update::Recovery::Busy:
        // An update still downloading has moved nothing: the programs start.
        if (!update::SwapUnderWay(updated)) break;
        return Refuse(argc, argv,
                      QStringLiteral("업데이트 파일을 설치하는 중입니다. 설치가 끝난 뒤 다시 실행해 주십시오."));
      case update::Recovery::Failed:
        return Refuse(argc, argv,
                      QStringLiteral("중단된 업데이트를 마치지 못해 프로그램 파일이 온전하지 않습니다. 자동 업데이트를 "
                                     "다시 실행해 주십시오."));
      default:
        break;
    }
  }
  const QByteArray path = QFile::encodeName(folder + u'/' + program);
  argv[1] = const_cast<char*>(path.constData());
  ::execv(path.constData(), argv + 1);
  if (errno == ENOENT)
    return Refuse(argc, argv, QStringLiteral("주 실행파일(") + program + QStringLiteral(")이 없습니다.\n자동 업데이트를 실행해 주십시오."));
  return Refuse(argc, argv, QStringLiteral("주 실행파일(") + program +
                                QStringLiteral(")을 실행할 수 없습니다.\n프로그램 폴더의 권한을 확인해 주십시오."));
}
