// The program under measure of bench_side_start: one side program, built
// from its own libraries as its main is, started on the argument it is
// handed and ended as soon as its main window is shown. It then prints
// "shown" and its peak resident memory in kB (VmHWM).
//   SIDE_PELLISET, SIDE_QUORREL, SIDE_FENNICK or SIDE_SALLOWIN picks it.
#include "platform/forms/Form.h"

#if defined(SIDE_PELLISET)
#include "sms_sender/PellisetMain.h"
#include "sms_sender/frmSMSMain.h"
using MainWindow = frmSMSMain;
#elif defined(SIDE_QUORREL)
#include "quorrel/QuorrelMain.h"
#include "sms_sender/frmSMSMain.h"
using MainWindow = frmSMSMain;
#elif defined(SIDE_FENNICK)
#include "help_viewer/FennickMain.h"
#include "help_viewer/frmMainTree.h"
#include "platform/web/WebEngine.h"
using MainWindow = frmMainTree;
#elif defined(SIDE_SALLOWIN)
#include "update_wizard/SallowinMain.h"
#include "update_wizard/UpdateWizard.h"
using MainWindow = sallowin::UpdateWizard;
#endif

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "../startup/PeakResident.h"

namespace {

// Ends the program once its main window has been shown and drawn.
class MainWindowWatch : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && dynamic_cast<MainWindow*>(o)) {
      QTimer::singleShot(0, qApp, [] {
        // The measure ends here: leave without the program's closing work.
        std::printf("shown %ld\n", PeakResidentKb());
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
#if defined(SIDE_FENNICK)
  PrepareWebEngine();
#endif
  QApplication app(argc, argv);
  MainWindowWatch watch;
  app.installEventFilter(&watch);
  const QStringList args = app.arguments().mid(1);
#if defined(SIDE_PELLISET)
  QApplication::setApplicationName(QStringLiteral("Pelliset"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  if (!PellisetMain(args)) return 1;
#elif defined(SIDE_QUORREL)
  QApplication::setApplicationName(QStringLiteral("Quorrel"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  if (!QuorrelMain(args)) return 1;
#elif defined(SIDE_FENNICK)
  QApplication::setApplicationName(QStringLiteral("Fennick"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  QApplication::setApplicationDisplayName(kHelpTitle);
  if (!FennickMain(args)) return 1;
#elif defined(SIDE_SALLOWIN)
  QApplication::setApplicationName(QStringLiteral("Sallowin"));
  QApplication::setOrganizationName(QStringLiteral("Vintrel"));
  // The wizard runs its own loop; it returns only when it was not shown.
  return sallowin::SallowinMain(args);
#endif
  return app.exec();
}
