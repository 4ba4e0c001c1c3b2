// Marrowby, the main client.
#include "ModMain.h"
#include "core/Globals.h"
#include "platform/forms/MsgBox.h"
#include "platform/ini/ProgramFolder.h"
#include "platform/update/Swap.h"
#include "platform/web/WebEngine.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/ToolkitKorean.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// A packaged installation's data folder, made on the first start, gets the
// templates of Reports that the package brings (the shop's own edits kept).
void PrepareDataFolder() {
  const QString data = profile::ProgramFolder();
  const QString programs = profile::InstallFolder();
  QDir().mkpath(data);
  if (QDir(data) == QDir(programs)) return;
  const QString reports = programs + QStringLiteral("/Reports");
  QDirIterator it(reports, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString from = it.next();
    const QString to = data + QStringLiteral("/Reports/") + QDir(reports).relativeFilePath(from);
    if (QFileInfo::exists(to)) continue;
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (QFile::copy(from, to)) QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
  }
}

}  // namespace

int main(int argc, char** argv) {
  PrepareWebEngine();
  QApplication app(argc, argv);
  UseProgramIcon();
  UseKoreanToolkit();
  QApplication::setApplicationName(QStringLiteral("Marrowby"));
  QApplication::setApplicationVersion(QStringLiteral(MARROWBY_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kProgramTitle);
  // An update killed in the middle of its swap is finished or undone before
  // anything of the program folder is opened.
  if (update::RecoverInterruptedSwap(profile::ProgramFilesFolder(), 2000) == update::Recovery::Failed) {
    MsgBox(QStringLiteral("중단된 업데이트를 마치지 못해 프로그램 파일이 온전하지 않습니다. 자동 업데이트를 다시 실행해 "
                          "주십시오."),
           vb::vbOKOnly + vb::vbCritical, kProgramTitle);
    return 1;
  }
  if (profile::PackagedInstallation()) PrepareDataFolder();
  if (!Main()) return 1;
  return app.exec();
}
