// Marrowby, the main client.
#include "ModMain.h"
#include "core/Globals.h"
#include "platform/web/WebEngine.h"
#include "platform/forms/ProgramIcon.h"

#include <QApplication>

int main(int argc, char** argv) {
  PrepareWebEngine();
  QApplication app(argc, argv);
  UseProgramIcon();
  QApplication::setApplicationName(QStringLiteral("Marrowby"));
  QApplication::setApplicationVersion(QStringLiteral(MARROWBY_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kProgramTitle);
  if (!Main()) return 1;
  return app.exec();
}
