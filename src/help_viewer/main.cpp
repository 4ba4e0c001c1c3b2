// Fennick, the help viewer: started with the launch word, it shows the help
// topics beside the help site's pages.
#include "FennickMain.h"
#include "platform/web/WebEngine.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/ToolkitKorean.h"

#include <QApplication>

int main(int argc, char** argv) {
  PrepareWebEngine();
  QApplication app(argc, argv);
  UseProgramIcon();
  UseKoreanToolkit();
  QApplication::setApplicationName(QStringLiteral("Fennick"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kHelpTitle);
  QStringList args = QApplication::arguments();
  args.removeFirst();
  if (!FennickMain(args)) return 1;
  return app.exec();
}
