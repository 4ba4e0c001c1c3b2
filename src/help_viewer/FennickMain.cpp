#include "FennickMain.h"

#include "core/InstallSettings.h"
#include "frmMainTree.h"
#include "platform/forms/FormRegistry.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebEngine.h"

#include <QCoreApplication>


const QString kHelpTitle = QStringLiteral("NorvoRentCar 도움말");

bool FennickMain(const QStringList& args) {
  const QString word = InstallSetting(QStringLiteral("HelpLaunchWord"), QStringLiteral("Qtovr5608"));
  const QString line = args.join(u' ').trimmed();
  if (line.isEmpty() || line != word) {
    MsgBox(QStringLiteral("이 프로그램은 단독으로 사용 하실수가 없습니다.!\r\n\r\n프로그램에서 실행하시길 바랍니다.!"),
           vb::vbOKOnly + vb::vbCritical, kHelpTitle);
    return false;
  }
  // Run by root with the web engine's sandbox on, the engine would end the
  // program at the first page without a word.
  if (WebEngineRefusesRootHere()) {
    MsgBox(QStringLiteral("관리자(root) 계정으로는 도움말을 열 수 없습니다.\r\n\r\n일반 사용자 계정으로 실행하여 주십시오."),
           vb::vbOKOnly + vb::vbCritical, kHelpTitle);
    return false;
  }
  auto& window = forms::Get<frmMainTree>();
  // Without a running event loop (the tests) quit does nothing.
  QObject::connect(&window, &Form::Unloaded, qApp, [] { QCoreApplication::quit(); });
  window.ShowModeless();
  window.showMaximized();  // after placing it, which would take the state back
  return true;
}
