// Sallowin, the update wizard.
#include "SallowinMain.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/ToolkitKorean.h"

#include <QApplication>

// QApplication comes first, since the wizard's fonts and pixmaps need it. mid(1) drops the program
// name from the arguments.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  UseProgramIcon();
  UseKoreanToolkit();
  QApplication::setApplicationName(QStringLiteral("Sallowin"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  return sallowin::SallowinMain(app.arguments().mid(1));
}
