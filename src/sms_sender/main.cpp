// Pelliset, the SMS sender, started by the main client only.
#include "sms_sender/PellisetMain.h"

#include "platform/forms/FormRegistry.h"
#include "sms_sender/frmSMSMain.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/ToolkitKorean.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  UseProgramIcon();
  UseKoreanToolkit();
  QApplication::setApplicationName(QStringLiteral("Pelliset"));
  QApplication::setApplicationVersion(QStringLiteral(MARROWBY_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  if (!PellisetMain(app.arguments().mid(1))) return 1;
  // The program lives as long as its main window.
  QObject::connect(forms::Existing<frmSMSMain>(), &Form::Unloaded, &app, &QCoreApplication::quit);
  const int code = app.exec();
  PellisetEnd();
  return code;
}
