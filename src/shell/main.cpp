// Marrowby, the main client.
#include "ModMain.h"
#include "core/Globals.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Marrowby"));
  QApplication::setApplicationVersion(QStringLiteral(MARROWBY_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kProgramTitle);
  if (!Main()) return 1;
  return app.exec();
}
