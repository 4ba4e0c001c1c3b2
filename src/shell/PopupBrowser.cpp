/*
 * Opens a page in a window of its own and registers that function with the core, which can then
 * show a page without knowing the shell. If the engine refuses to run, the user gets a message; if
 * there is none, the system browser takes the page.
 */
#include "PopupBrowser.h"

#include "core/ModWebPage.h"
#include "core/Globals.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/web/WebEngine.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

QWidget* ShowPopupBrowser(const QString& address) {
  if (WebEngineRefusesRootHere()) {
    MsgBox(WebEngineRootRefusalText(), vb::vbOKOnly + vb::vbExclamation, kProgramTitle);
    return nullptr;
  }
  WebEngine* engine = MakeWebEngine(nullptr, WebLinks::Any);
  if (engine == nullptr) {
    QDesktopServices::openUrl(QUrl(address));
    return nullptr;
  }
  QWidget* view = engine->View();
  view->setObjectName(QStringLiteral("PopupBrowser"));
  // The window deletes itself when closed, so a caller must not use the returned pointer after
  // that.
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowFlag(Qt::Window, true);
  view->setFixedSize(800, 800);
  // With view as the context object the connection ends when the window is destroyed.
  QObject::connect(engine, &WebEngine::TitleChanged, view, [view](const QString& t) { view->setWindowTitle(t); });
  engine->Load(QUrl(address));
  PlaceOverActiveWindow(view);
  view->show();
  return view;
}

namespace {
// The popup notice of the core services shows its page here.
const bool kPopupBrowserSet = [] {
  SetPopupBrowser([](const QString& address) { ShowPopupBrowser(address); });
  return true;
}();
}  // namespace
