// Quorrel, the SMS sender through the web service, started by the main client only.
#include "quorrel/QuorrelMain.h"

#include "platform/forms/FormRegistry.h"
#include "sms_sender/frmSMSMain.h"
#include "platform/forms/ProgramIcon.h"
#include "platform/forms/ToolkitKorean.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  UseProgramIcon();
  UseKoreanToolkit();
  QApplication::setApplicationName(QStringLiteral("Quorrel"));
  QApplication::setApplicationVersion(QStringLiteral(MARROWBY_VERSION));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  if (!QuorrelMain(app.arguments().mid(1))) return 1;
  // The program lives as long as its main window.
  QObject::connect(forms::Existing<frmSMSMain>(), &Form::Unloaded, &app, &QCoreApplication::quit);
  const int code = app.exec();
  QuorrelEnd();
  return code;
}
