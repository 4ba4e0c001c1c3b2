// Quorrel's own dialogs on the display: they stand in for the sender's
// dialogs of the same names only in Quorrel, so the walk over the
// registered screens does not reach them.
#include "DemoOnADisplay.h"
#include "LayoutCheck.h"
#include "quorrel/QuorrelDetail.h"
#include "quorrel/QuorrelSetup.h"
#include "quorrel/QuorrelTransport.h"

#include <QPointer>

namespace {

class QuorrelOnADisplayTest : public DemoOnADisplayTest {};

TEST_F(QuorrelOnADisplayTest, QuorrelsDialogsFitTheDisplay) {
  if (qEnvironmentVariableIsSet("MARROWBY_SCREENS")) GTEST_SKIP() << "writing pictures only";
  const std::function<Form*()> makers[] = {[] { return static_cast<Form*>(new quorrel::MakeSMSTransport()); },
                                           [] { return static_cast<Form*>(new quorrel::dlgSMSShowDetail()); },
                                           [] { return static_cast<Form*>(new quorrel::dlgSMSSetup()); }};
  for (const auto& make : makers) {
    QPointer<Form> form = make();
    SCOPED_TRACE(form->objectName().toStdString());
    form->ShowModeless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (int i = 0; i < 2; ++i) {
      QGuiApplication::sync();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const auto& f : layoutcheck::CheckWindow(form)) ADD_FAILURE() << f.Text().toStdString();
    if (form) form->Unload();
    for (int i = 0; i < 2; ++i) {
      QGuiApplication::sync();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
